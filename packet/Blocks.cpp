/*
 * Implements the copies, moves and growth of the two block stores declared in Blocks.h. Each grows
 * its first block by doubling up to one full block, then adds full blocks that never move, so cell
 * indexes and byte offsets already handed out keep addressing the same data. A moved-from object
 * is left empty, with zero size and capacity, and copy assignment builds a copy and moves it in.
 */
#include "packet/Blocks.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vosk::packet {

CellBlocks::CellBlocks(const CellBlocks &other)
    : m_size(other.m_size)
    , m_capacity(other.m_capacity)
{
    const auto copy = [&](const qint64 *from, qsizetype start, qsizetype n) {
        auto block = std::make_unique_for_overwrite<qint64[]>(size_t(n));
        // Only cells below m_size are copied. Example: with m_size 1500, the first extra block
        // starts at 1024 and gets clamp(476, 0, 1024) = 476 cells.
        std::copy_n(from, std::clamp(m_size - start, qsizetype(0), n), block.get());
        return block;
    };
    if (other.m_first)
        m_first = copy(other.m_first.get(), 0, std::min(blockSize, m_capacity));
    m_more.reserve(other.m_more.size());
    for (size_t b = 0; b < other.m_more.size(); ++b)
        m_more.push_back(copy(other.m_more[b].get(), qsizetype(b + 1) * blockSize, blockSize));
}

CellBlocks &CellBlocks::operator=(const CellBlocks &other)
{
    if (this != &other)
        *this = CellBlocks(other);
    return *this;
}

CellBlocks::CellBlocks(CellBlocks &&other) noexcept
    : m_first(std::move(other.m_first))
    , m_more(std::move(other.m_more))
    , m_size(std::exchange(other.m_size, 0))
    , m_capacity(std::exchange(other.m_capacity, 0))
{ }

CellBlocks &CellBlocks::operator=(CellBlocks &&other) noexcept
{
    m_first = std::move(other.m_first);
    m_more = std::move(other.m_more);
    m_size = std::exchange(other.m_size, 0);
    m_capacity = std::exchange(other.m_capacity, 0);
    return *this;
}

void CellBlocks::grow(qsizetype least)
{
    // operator[] sends every index under blockSize to m_first, so the first block reallocates only
    // until it is full, and extra blocks come only after that.
    if (m_capacity < blockSize) {
        // The first block, doubling up to its full size.
        qsizetype n = std::max<qsizetype>(8, m_capacity * 2);
        while (n < least && n < blockSize)
            n *= 2;
        n = std::min(n, blockSize);
        auto block = std::make_unique_for_overwrite<qint64[]>(size_t(n));
        if (m_first)
            std::copy_n(m_first.get(), m_size, block.get());
        m_first = std::move(block);
        m_capacity = n;
    }
    // Example: reserve(3000) on an empty object doubles the first block from 8 to 1024 cells, then
    // adds two blocks, for a capacity of 3072.
    while (m_capacity < least) {
        m_more.push_back(std::make_unique_for_overwrite<qint64[]>(size_t(blockSize)));
        m_capacity += blockSize;
    }
}

ByteArena::ByteArena(const ByteArena &other)
    : m_end(other.m_end)
    , m_room(other.m_room)
    , m_capacity(other.m_capacity)
{
    m_blocks.reserve(other.m_blocks.size());
    m_slots.reserve(other.m_slots.size());
    for (const Block &b : other.m_blocks) {
        // Slots are rebuilt to point into the copies. A first block smaller than blockSize still
        // gets one slot, and a large block gets one slot per blockSize bytes.
        Block copy {std::make_unique<char[]>(size_t(b.size)), b.size};
        std::memcpy(copy.bytes.get(), b.bytes.get(), size_t(b.size));
        // A block spans one slot, or as many as its size fills.
        for (qint64 at = 0; at < std::max(b.size, blockSize); at += blockSize)
            m_slots.push_back(copy.bytes.get() + at);
        m_blocks.push_back(std::move(copy));
    }
}

ByteArena &ByteArena::operator=(const ByteArena &other)
{
    if (this != &other)
        *this = ByteArena(other);
    return *this;
}

ByteArena::ByteArena(ByteArena &&other) noexcept
    : m_blocks(std::move(other.m_blocks))
    , m_slots(std::move(other.m_slots))
    , m_end(std::exchange(other.m_end, 0))
    , m_room(std::exchange(other.m_room, 0))
    , m_capacity(std::exchange(other.m_capacity, 0))
{ }

ByteArena &ByteArena::operator=(ByteArena &&other) noexcept
{
    m_blocks = std::move(other.m_blocks);
    m_slots = std::move(other.m_slots);
    m_end = std::exchange(other.m_end, 0);
    m_room = std::exchange(other.m_room, 0);
    m_capacity = std::exchange(other.m_capacity, 0);
    return *this;
}

qint64 ByteArena::store(QByteArrayView bytes)
{
    const qint64 length = bytes.size();
    // An empty value stores nothing and takes the current end, where at() may give null.
    if (length == 0)
        return m_end;
    // A value is always kept whole in one block. The first block grows, keeping its offsets, while
    // everything fits under blockSize; otherwise the value starts a new block.
    if (length > m_room) {
        if (m_blocks.size() <= 1 && m_end + length <= blockSize)
            growFirst(m_end + length);
        else
            newBlock(length);
    }
    const qint64 offset = m_end;
    // The high bits pick the slot and the low bits the byte within it. A value spanning several
    // slots stays contiguous because its block was allocated whole.
    std::memcpy(m_slots[size_t(offset >> blockBits)] + (offset & (blockSize - 1)), bytes.data(),
        size_t(length));
    m_end += length;
    m_room -= length;
    return offset;
}

// The first block, doubling up to a full block: its offsets stay as they were.
void ByteArena::growFirst(qint64 least)
{
    const qint64 old = m_blocks.empty() ? 0 : m_blocks.front().size;
    // Example: the first store of 10 bytes allocates 256 bytes and leaves 246 bytes of room.
    qint64 n = std::max<qint64>(256, old * 2);
    while (n < least)
        n *= 2;
    n = std::min(n, blockSize);
    Block block {std::make_unique_for_overwrite<char[]>(size_t(n)), n};
    if (m_end > 0)
        std::memcpy(block.bytes.get(), m_blocks.front().bytes.get(), size_t(m_end));
    m_slots.assign(1, block.bytes.get());
    if (m_blocks.empty())
        m_blocks.push_back(std::move(block));
    else
        m_blocks.front() = std::move(block);
    m_capacity += n - old;
    m_room = n - m_end;
}

// A block of its own from the next slot on, for a value that does not fit the current one.
void ByteArena::newBlock(qint64 length)
{
    // Bytes between m_end and the next slot boundary stay unused. Example: with m_end at 65436, a
    // 300-byte value starts at 65536 in a new 64 KiB block, and a 200000-byte value gets 262144
    // bytes, which is four slots.
    const qint64 start = (m_end + blockSize - 1) & ~(blockSize - 1);
    const qint64 n = std::max(blockSize, (length + blockSize - 1) & ~(blockSize - 1));
    Block block {std::make_unique_for_overwrite<char[]>(size_t(n)), n};
    for (qint64 at = 0; at < n; at += blockSize)
        m_slots.push_back(block.bytes.get() + at);
    m_blocks.push_back(std::move(block));
    m_capacity += n;
    m_end = start;
    m_room = n;
}

} // namespace vosk::packet
