#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>
#include <QtCborCommon>

#include <cstddef>

namespace vosk::packet {

// A CBOR writer that appends straight to a byte array, for large packets: the same bytes
// QCborStreamWriter writes (shortest heads, definite lengths, 64-bit floats, UTF-8 texts),
// without a QIODevice call per item. It offers the subset of QCborStreamWriter the packet
// codec uses, so the codec writes through either.
class CborWriter
{
public:
    explicit CborWriter(QByteArray &out)
        : m_out(out)
    { }

    void append(std::nullptr_t) { byte(0xF6); }
    void append(bool b) { byte(b ? 0xF5 : 0xF4); }
    void append(quint64 n) { head(0, n); }
    void append(qint64 n);
    void append(double d);
    void append(QCborTag tag) { head(6, quint64(tag)); }
    void append(QStringView text);
    void append(const QString &text) { append(QStringView(text)); }
    void append(const QByteArray &bytes);
    void startArray(quint64 n) { head(4, n); }
    void endArray() { }

    // The `n` bytes written from `from` on, written again at the end.
    void repeat(qsizetype from, qsizetype n);

    // A text string whose bytes are already UTF-8.
    void appendUtf8(QByteArrayView utf8);

    // A list whose length is known only once its items are written: `openList` leaves room
    // for the head and gives its place; `closeList` writes the shortest head there.
    qsizetype openList();
    void closeList(qsizetype mark, quint64 n);

    // Room for `n` more bytes, to write in place; `advance(end)` keeps those before `end`.
    char *reserve(qsizetype n);
    void advance(char *end) { m_out.resize(end - m_out.data()); }
    // Bytes written so far into the output (with what it held before).
    qsizetype size() const { return m_out.size(); }

    void head(int majorType, quint64 n);
    // The shortest head of major type `majorType` and argument `n` written at `p` (room for 9
    // bytes); gives the bytes written.
    static int headAt(char *p, int majorType, quint64 n);

private:
    void byte(uchar b) { m_out.append(char(b)); }

    QByteArray &m_out;
};

} // namespace vosk::packet
