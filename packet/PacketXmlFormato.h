#pragma once

// Value texts of the XML data-packet form, shared by its writer and its reader.

#include "packet/Packet.h"

namespace vosk::packet::xml {

// "string", "i4", "fixed", ... as the writer names each type (Memo and Blob are "bin.hex").
QString nomeDoTipo(FieldType type);
// The type a "fieldtype" (and, for "bin.hex", its SUBTYPE) stands for; false when unknown.
bool tipoDoNome(const QString &fieldtype, const QString &subtype, FieldType *type);

QString textoData(const QDate &data); // "20240131"
QString textoHora(const QTime &hora); // "14:30:05007"
QString textoDataHora(const QDateTime &data); // "20240131T14:30:05007"
bool lerData(const QString &texto, QDate *data);
bool lerHora(const QString &texto, QTime *hora);
bool lerDataHora(const QString &texto, QDateTime *dataHora);

} // namespace vosk::packet::xml
