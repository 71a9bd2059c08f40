#pragma once

// Internal to packet/: the growing arrays of the row store, kept in blocks.
//
// A table read from the wire grows row by row without knowing how many rows will come. A
// contiguous array that doubles copies what it holds at each step and, once large, maps a new
// region and unmaps the old one (each unmapping stops every thread of the process to flush
// its address translations). Blocks of a fixed size never move: a block is added when the
// last one is full. The first block grows by doubling up to the full size, so a small table
// (a nested detail of a few rows) stays small.

#include <QByteArrayView>
#include <QtGlobal>

#include <memory>
#include <vector>

namespace vosk::packet {

// One 64-bit cell per row, addressed by the row's number.
class CellBlocks
{
public:
    static constexpr int blockBits = 10; // 1,024 cells, 8 KiB a block
    static constexpr qsizetype blockSize = qsizetype(1) << blockBits;

    CellBlocks() = default;
    CellBlocks(const CellBlocks &other);
    CellBlocks &operator=(const CellBlocks &other);
    CellBlocks(CellBlocks &&other) noexcept;
    CellBlocks &operator=(CellBlocks &&other) noexcept;
    ~CellBlocks() = default;

    qsizetype size() const { return m_size; }
    qsizetype capacity() const { return m_capacity; }
    qint64 &operator[](size_t i)
    {
        return i < size_t(blockSize) ? m_first[i]
                                     : m_more[(i >> blockBits) - 1][i & (blockSize - 1)];
    }
    const qint64 &operator[](size_t i) const
    {
        return i < size_t(blockSize) ? m_first[i]
                                     : m_more[(i >> blockBits) - 1][i & (blockSize - 1)];
    }
    void push_back(qint64 cell)
    {
        if (m_size == m_capacity)
            grow(m_size + 1);
        (*this)[size_t(m_size++)] = cell;
    }
    void reserve(qsizetype n)
    {
        if (n > m_capacity)
            grow(n);
    }

private:
    void grow(qsizetype least);

    // The first block apart from the others: a small table (a nested detail) allocates it
    // alone.
    std::unique_ptr<qint64[]> m_first;
    std::vector<std::unique_ptr<qint64[]>> m_more;
    qsizetype m_size = 0;
    qsizetype m_capacity = 0;
};

// The bytes of a table's texts and blobs, each kept whole in one block and found by an offset
// that never changes. Offsets count in slots of `blockSize` bytes: a block fills one slot, a
// value longer than a block gets a block of its own spanning as many slots as it needs, and a
// value that does not fit what is left of the current block begins the next one.
class ByteArena
{
public:
    static constexpr int blockBits = 16; // 64 KiB
    static constexpr qint64 blockSize = qint64(1) << blockBits;

    ByteArena() = default;
    ByteArena(const ByteArena &other);
    ByteArena &operator=(const ByteArena &other);
    ByteArena(ByteArena &&other) noexcept;
    ByteArena &operator=(ByteArena &&other) noexcept;
    ~ByteArena() = default;

    // The offset the next value would take at the least: what the arena spans so far.
    qint64 end() const { return m_end; }
    // The bytes at the offset; null past what was stored (where an empty value may point).
    const char *at(qint64 offset) const
    {
        const size_t slot = size_t(offset >> blockBits);
        return slot < m_slots.size() ? m_slots[slot] + (offset & (blockSize - 1)) : nullptr;
    }
    // Copies the bytes in; their offset.
    qint64 store(QByteArrayView bytes);
    // Bytes allocated.
    qint64 capacity() const { return m_capacity; }

private:
    struct Block
    {
        std::unique_ptr<char[]> bytes;
        qint64 size = 0;
    };
    void growFirst(qint64 least);
    void newBlock(qint64 length);

    std::vector<Block> m_blocks;
    std::vector<char *> m_slots; // the block's bytes each slot of offsets begins at
    qint64 m_end = 0; // the offset the current block is filled to
    qint64 m_room = 0; // bytes left in the current block
    qint64 m_capacity = 0;
};

} // namespace vosk::packet
