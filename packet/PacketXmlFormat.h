#pragma once

// Value texts of the XML data-packet form, shared by its writer and its reader.

#include "packet/Packet.h"

namespace vosk::packet::xml {

// "string", "i4", "fixed", ... as the writer names each type (Memo and Blob are "bin.hex").
QString typeName(FieldType type);
// The type a "fieldtype" (and, for "bin.hex", its SUBTYPE) stands for; false when unknown.
bool typeFromName(const QString &fieldtype, const QString &subtype, FieldType *type);

QString dateText(const QDate &date); // "20240131"
QString timeText(const QTime &time); // "14:30:05007"
QString dateTimeText(const QDateTime &date); // "20240131T14:30:05007"
bool readDate(const QString &text, QDate *date);
bool readTime(const QString &text, QTime *time);
bool readDateTime(const QString &text, QDateTime *dateTime);

} // namespace vosk::packet::xml
