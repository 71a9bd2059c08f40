#pragma once

#include "packet/Packet.h"

#include <QMetaType>
#include <QVariant>

#include <optional>

Q_DECLARE_METATYPE(vosk::packet::DatasetPtr)

namespace vosk::packet {

// True when the value is null or of the C++ type that fields of this type hold
// (docs/packets.md): qint64 for the integers, QString for String and Memo, and so on.
bool fitsType(const Value &value, FieldType type);

// The value as a QVariant: null gives an invalid QVariant, a Decimal a vosk::Decimal, a
// nested dataset a DatasetPtr; the others their own type (qint64 as qlonglong).
QVariant toVariant(const Value &value);

// The value a field of the type holds for the QVariant: a null or invalid QVariant gives null;
// numbers, texts and dates convert as QVariant converts them; a Numeric is rounded half away
// from zero to the scale. Nothing when the QVariant does not convert (text that is not a
// number, a number out of range, a date that is not valid).
std::optional<Value> fromVariant(const QVariant &variant, FieldType type, int scale = 0);

} // namespace vosk::packet
