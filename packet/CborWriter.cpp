/*
 * Appends CBOR items to a QByteArray in place. Each item reserves its worst-case size, is written
 * through a raw pointer, and advance() then trims the array to what was written. Texts without
 * surrogates are encoded to UTF-8 here. A list of unknown length gets nine bytes of room, which
 * closeList shrinks to the shortest head.
 */
#include "packet/CborWriter.h"

#include <QtEndian>

#include <cstring>

namespace vosk::packet {

namespace {

// UTF-8 bytes of a text with no surrogate; -1 when it holds one (left to Qt's encoder).
qsizetype utf8Size(QStringView text)
{
    // A surrogate makes this return -1 and sends the text to Qt's encoder, so writeUtf8 never
    // meets a surrogate.
    qsizetype n = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            n += 1;
        else if (u < 0x800)
            n += 2;
        else if (c.isSurrogate())
            return -1;
        else
            n += 3;
    }
    return n;
}

char *writeUtf8(QStringView text, char *p)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            *p++ = char(u);
        } else if (u < 0x800) {
            *p++ = char(0xC0 | (u >> 6));
            *p++ = char(0x80 | (u & 0x3F));
        } else {
            *p++ = char(0xE0 | (u >> 12));
            *p++ = char(0x80 | ((u >> 6) & 0x3F));
            *p++ = char(0x80 | (u & 0x3F));
        }
    }
    return p;
}

} // namespace

void CborWriter::append(double d)
{
    char *p = reserve(9);
    // 0xFB is major type 7 with the eight-byte float argument, followed by the value in big-endian
    // order.
    p[0] = char(0xFB);
    qToBigEndian(d, p + 1);
    advance(p + 9);
}

void CborWriter::append(QStringView text)
{
    const qsizetype size = utf8Size(text);
    if (size < 0)
        return appendUtf8(text.toUtf8());
    // Example: "ação" needs 6 UTF-8 bytes. 15 bytes are reserved, and advance() keeps the one-byte
    // head plus the 6.
    char *p = reserve(maxHeadSize + size);
    p += headAt(p, 3, quint64(size));
    advance(writeUtf8(text, p));
}

void CborWriter::append(const QByteArray &bytes)
{
    head(2, quint64(bytes.size()));
    m_out.append(bytes);
}

void CborWriter::appendUtf8(QByteArrayView utf8)
{
    char *p = reserve(maxHeadSize + utf8.size());
    p += headAt(p, 3, quint64(utf8.size()));
    if (!utf8.isEmpty())
        std::memcpy(p, utf8.data(), size_t(utf8.size()));
    advance(p + utf8.size());
}

void CborWriter::repeat(qsizetype from, qsizetype n)
{
    char *p = reserve(n); // may move the bytes: read them after
    std::memcpy(p, m_out.constData() + from, size_t(n));
}

void CborWriter::appendEncoded(QByteArrayView items)
{
    if (!items.isEmpty())
        std::memcpy(reserve(items.size()), items.data(), size_t(items.size()));
}

qsizetype CborWriter::openList()
{
    const qsizetype mark = m_out.size();
    m_out.resize(mark + maxHeadSize);
    return mark;
}

void CborWriter::closeList(qsizetype mark, quint64 n)
{
    char head[maxHeadSize];
    const int used = headAt(head, 4, n);
    char *start = m_out.data() + mark;
    std::memcpy(start, head, size_t(used));
    const qsizetype after = mark + maxHeadSize;
    // The items move down over the unused room. Example: n = 3 writes the single head byte 0x83,
    // and the array shrinks by 8 bytes.
    std::memmove(start + used, m_out.constData() + after, size_t(m_out.size() - after));
    m_out.resize(m_out.size() - (maxHeadSize - used));
}

// reserve() past the array's room, or on an array shared or not yet allocated.
char *CborWriter::grow(qsizetype n)
{
    const qsizetype used = m_out.size();
    if (m_out.capacity() - used < n)
        m_out.reserve(std::max(used * 2, used + n + 256));
    m_out.resize(used + n);
    return m_out.data() + used;
}

} // namespace vosk::packet
