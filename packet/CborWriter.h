#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>
#include <QtCborCommon>
#include <QtEndian>

#include <cstddef>

namespace vosk::packet {

// A CBOR writer that appends straight to a byte array, for large packets: the same bytes
// QCborStreamWriter writes (shortest heads, definite lengths, 64-bit floats, UTF-8 texts),
// without a QIODevice call per item. It offers the subset of QCborStreamWriter the packet
// codec uses, so the codec writes through either.
class CborWriter
{
public:
    static constexpr qsizetype maxHeadSize = 9;

    explicit CborWriter(QByteArray &out)
        : m_out(out)
    { }

    void append(std::nullptr_t) { byte(0xF6); }
    void append(bool b) { byte(b ? 0xF5 : 0xF4); }
    void append(quint64 n) { head(0, n); }
    void append(qint64 n) { n >= 0 ? head(0, quint64(n)) : head(1, quint64(-1 - n)); }
    void append(double d);
    void append(QCborTag tag) { head(6, quint64(tag)); }
    void append(QStringView text);
    void append(const QString &text) { append(QStringView(text)); }
    void append(const QByteArray &bytes);
    void startArray(quint64 n) { head(4, n); }
    void endArray() { }

    // The `n` bytes written from `from` on, written again at the end.
    void repeat(qsizetype from, qsizetype n);
    // Items encoded before (by another writer), copied as they are.
    void appendEncoded(QByteArrayView items);

    // A text string whose bytes are already UTF-8.
    void appendUtf8(QByteArrayView utf8);

    // A list whose length is known only once its items are written: `openList` leaves room
    // for the head and gives its place; `closeList` writes the shortest head there.
    qsizetype openList();
    void closeList(qsizetype mark, quint64 n);

    // Room for `n` more bytes, to write in place; `advance(end)` keeps those before `end`.
    // Within the array's room both only move its end (and its terminating zero, as
    // QByteArray::resize does): a packet's many small items cost no call into Qt each.
    char *reserve(qsizetype n)
    {
        QByteArray::DataPointer &d = m_out.data_ptr();
        if (d.needsDetach() || d.freeSpaceAtEnd() < n)
            return grow(n);
        char *p = d.data() + d.size;
        d.size += n;
        p[n] = '\0';
        return p;
    }
    void advance(char *end)
    {
        QByteArray::DataPointer &d = m_out.data_ptr();
        d.size = end - d.data();
        *end = '\0';
    }
    // Bytes written so far into the output (with what it held before).
    qsizetype size() const { return m_out.size(); }

    void head(int majorType, quint64 n)
    {
        char *p = reserve(maxHeadSize);
        advance(p + headAt(p, majorType, n));
    }
    // The shortest head of major type `majorType` and argument `n` written at `p` (room for 9
    // bytes); gives the bytes written.
    static int headAt(char *p, int majorType, quint64 n)
    {
        const uchar major = uchar(majorType << 5);
        if (n < 24) {
            p[0] = char(major | n);
            return 1;
        }
        if (n <= 0xFF) {
            p[0] = char(major | 24);
            p[1] = char(n);
            return 2;
        }
        if (n <= 0xFFFF) {
            p[0] = char(major | 25);
            qToBigEndian(quint16(n), p + 1);
            return 3;
        }
        if (n <= 0xFFFFFFFFu) {
            p[0] = char(major | 26);
            qToBigEndian(quint32(n), p + 1);
            return 5;
        }
        p[0] = char(major | 27);
        qToBigEndian(n, p + 1);
        return 9;
    }

private:
    void byte(uchar b) { *reserve(1) = char(b); }
    char *grow(qsizetype n);

    QByteArray &m_out;
};

} // namespace vosk::packet
