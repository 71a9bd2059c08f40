#pragma once

#include "packet/Packet.h"

namespace vosk::packet {

// The XML data-packet form (DATAPACKET, METADATA/FIELDS, ROWDATA/ROW; docs/packets.md), for
// the list of published packages and the per-table XML export. Field definitions (the key
// flag included, as our own attribute "key") and nested datasets are carried, so a dataset
// read back equals the one written, as in the packet form. Writing fails when a field name cannot
// be an XML attribute or a text holds a character XML cannot carry. Reading tolerates unknown
// attributes and elements; malformed XML and values that do not fit their field give false
// and a message for the user.
bool datasetToXml(const Dataset &dataset, QByteArray *xml, QString *error);
bool datasetFromXml(const QByteArray &xml, Dataset *dataset, QString *error);

// Writes atomically, as saveFile does, and refuses the same destinations.
bool saveXml(const QString &path, const Dataset &dataset, QString *error = nullptr);
bool loadXml(const QString &path, Dataset *dataset, QString *error = nullptr);

} // namespace vosk::packet
