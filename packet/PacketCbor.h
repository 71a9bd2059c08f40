#pragma once

// Tags and codes of the CBOR packet form, shared by its writer and its reader.

#include <QtGlobal>

namespace vosk::packet {
struct FieldDef;
}

namespace vosk::packet::cbor {

// RFC 8949 decimal fraction [exponent, mantissa] and RFC 8943 days since 1970-01-01.
inline constexpr quint64 tagDecimal = 4;
inline constexpr quint64 tagDays = 100;
// The packet's own tags ("VSK" and a number).
inline constexpr quint64 tagTime = 0x56534B01;
inline constexpr quint64 tagDateTime = 0x56534B02;
inline constexpr quint64 tagDataset = 0x56534B03;
inline constexpr quint64 tagDelta = 0x56534B04;
inline constexpr quint64 tagParams = 0x56534B05;
// RFC 8949 self-described CBOR, in front of a packet file.
inline constexpr quint64 tagSelfDescribed = 55799;

// Julian day of 1970-01-01.
inline constexpr qint64 epochJulianDay = 2440588;
inline constexpr qint64 msPerDay = 86400000;
// Days are bounded to years 1 to 9999 around the epoch, well inside what QDate holds.
inline constexpr qint64 minDays = -719162;
inline constexpr qint64 maxDays = 2932896;

// Flags of a field definition.
inline constexpr quint64 flagRequired = 1;
inline constexpr quint64 flagKey = 2;
inline constexpr quint64 flagReadOnly = 4;

inline constexpr int maxScale = 18;

// A field's type, size, scale and flags from the numbers read for them, already checked.
void fillField(FieldDef *field, qint64 type, qint64 size, qint64 scale, qint64 flags);

} // namespace vosk::packet::cbor
