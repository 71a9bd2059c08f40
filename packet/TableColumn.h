#pragma once

// Internal to packet/: how a Table keeps a column, shared by the table and the decoder that
// fills it.

#include "packet/Table.h"

#include <QString>

#include <array>

namespace vosk::packet {

// What a column's cells hold, from its field's type.
enum class CellKind : quint8 {
    Integer, // SmallInt, Integer, BigInt: the integer
    Numeric, // the units at the field's scale
    Float, // the double's bits
    Date, // days since 1970-01-01
    Time, // milliseconds since midnight
    DateTime, // milliseconds since 1970-01-01 00:00 of the wall clock
    Boolean, // 0 or 1
    Text, // String, Memo: a place in the arena (see textCell)
    Bytes, // Blob: a place in the arena
    Nested, // Dataset: an index into the table's nested tables
};

CellKind cellKindOf(FieldType type);

// A text or blob cell: its offset in the arena and its length, in one integer. Longer or
// farther bytes are kept aside.
inline constexpr int lengthBits = 24;
inline constexpr qint64 maxCellLength = (qint64(1) << lengthBits) - 1;
inline constexpr qint64 maxCellOffset = (qint64(1) << (62 - lengthBits)) - 1;
inline qint64 bytesCell(qint64 offset, qint64 length)
{
    return (offset << lengthBits) | length;
}
inline qint64 cellOffset(qint64 cell)
{
    return cell >> lengthBits;
}
inline qint64 cellLength(qint64 cell)
{
    return cell & maxCellLength;
}

inline bool bitAt(const std::vector<quint64> &bits, qsizetype i)
{
    const size_t word = size_t(i) >> 6;
    return word < bits.size() && (bits[word] >> (i & 63)) & 1;
}

inline void setBit(std::vector<quint64> &bits, qsizetype i, bool on)
{
    const size_t word = size_t(i) >> 6;
    if (word >= bits.size()) {
        if (!on)
            return;
        bits.resize(word + 1, 0);
    }
    const quint64 mask = quint64(1) << (i & 63);
    bits[word] = on ? bits[word] | mask : bits[word] & ~mask;
}

struct Table::Column
{
    CellKind kind = CellKind::Integer;
    int scale = 0; // Numeric
    CellBlocks cells;
    std::vector<quint64> nulls; // one bit per row: null
    std::vector<quint64> aside; // one bit per row: the cell is an index into the values aside

    // The last texts read, by cell: repeated texts give the same QString.
    struct Cached
    {
        qint64 cell = -1;
        QString text;
    };
    mutable std::array<Cached, 8> cache;
};

} // namespace vosk::packet
