#pragma once

// Internal to packet/: how a Table keeps a column, shared by the table and the decoder that
// fills it.

#include "packet/Table.h"

#include <QString>

#include <array>
#include <memory>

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

// One bit per row. The first 64 rows' bits are held in place, so a small table (a nested
// detail of a few rows) allocates nothing for them; the others' words are allocated as rows
// come.
class RowBits
{
public:
    bool at(qsizetype i) const
    {
        if (i < 64)
            return (m_first >> i) & 1;
        const size_t word = size_t(i >> 6) - 1;
        return word < m_more.size() && (m_more[word] >> (i & 63)) & 1;
    }
    void set(qsizetype i, bool on)
    {
        const quint64 mask = quint64(1) << (i & 63);
        quint64 *word = &m_first;
        if (i >= 64) {
            const size_t w = size_t(i >> 6) - 1;
            if (w >= m_more.size()) {
                if (!on)
                    return;
                m_more.resize(w + 1, 0);
            }
            word = &m_more[w];
        }
        *word = on ? *word | mask : *word & ~mask;
    }
    // Words allocated.
    size_t capacity() const { return m_more.capacity(); }

private:
    quint64 m_first = 0;
    std::vector<quint64> m_more;
};

inline bool bitAt(const RowBits &bits, qsizetype i)
{
    return bits.at(i);
}

inline void setBit(RowBits &bits, qsizetype i, bool on)
{
    bits.set(i, on);
}

struct Table::Column
{
    CellKind kind = CellKind::Integer;
    int scale = 0; // Numeric
    CellBlocks cells;
    RowBits nulls; // null
    RowBits aside; // the cell is an index into the values aside

    // The last texts read, by cell: repeated texts give the same QString. Made at the first
    // text read, so a column never read as text (and a nested table never reached) costs
    // nothing for it; a copy of the column starts without it.
    struct Cached
    {
        qint64 cell = -1;
        QString text;
    };
    using Cache = std::array<Cached, 8>;
    struct LazyCache
    {
        std::unique_ptr<Cache> entries;
        LazyCache() = default;
        LazyCache(const LazyCache &) { }
        LazyCache &operator=(const LazyCache &)
        {
            entries.reset();
            return *this;
        }
        LazyCache(LazyCache &&) noexcept = default;
        LazyCache &operator=(LazyCache &&) noexcept = default;
    };
    mutable LazyCache cache;
};

} // namespace vosk::packet
