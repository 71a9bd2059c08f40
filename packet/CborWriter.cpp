#include "packet/CborWriter.h"

#include <QtEndian>

#include <cstring>

namespace vosk::packet {

namespace {

constexpr qsizetype maxHeadSize = 9;

// UTF-8 bytes of a text with no surrogate; -1 when it holds one (left to Qt's encoder).
qsizetype tamanhoUtf8(QStringView texto)
{
    qsizetype n = 0;
    for (const QChar c : texto) {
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

char *paraUtf8(QStringView texto, char *p)
{
    for (const QChar c : texto) {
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

int CborWriter::headAt(char *p, int majorType, quint64 n)
{
    const uchar maior = uchar(majorType << 5);
    if (n < 24) {
        p[0] = char(maior | n);
        return 1;
    }
    if (n <= 0xFF) {
        p[0] = char(maior | 24);
        p[1] = char(n);
        return 2;
    }
    if (n <= 0xFFFF) {
        p[0] = char(maior | 25);
        qToBigEndian(quint16(n), p + 1);
        return 3;
    }
    if (n <= 0xFFFFFFFFu) {
        p[0] = char(maior | 26);
        qToBigEndian(quint32(n), p + 1);
        return 5;
    }
    p[0] = char(maior | 27);
    qToBigEndian(n, p + 1);
    return 9;
}

void CborWriter::head(int majorType, quint64 n)
{
    char *p = reserve(maxHeadSize);
    advance(p + headAt(p, majorType, n));
}

void CborWriter::append(qint64 n)
{
    if (n >= 0)
        head(0, quint64(n));
    else
        head(1, quint64(-1 - n));
}

void CborWriter::append(double d)
{
    char *p = reserve(9);
    p[0] = char(0xFB);
    qToBigEndian(d, p + 1);
    advance(p + 9);
}

void CborWriter::append(QStringView texto)
{
    const qsizetype tamanho = tamanhoUtf8(texto);
    if (tamanho < 0)
        return appendUtf8(texto.toUtf8());
    char *p = reserve(maxHeadSize + tamanho);
    p += headAt(p, 3, quint64(tamanho));
    advance(paraUtf8(texto, p));
}

void CborWriter::append(const QByteArray &bytes)
{
    head(2, quint64(bytes.size()));
    m_out.append(bytes);
}

void CborWriter::appendUtf8(QByteArrayView utf8)
{
    head(3, quint64(utf8.size()));
    m_out.append(utf8.data(), utf8.size());
}

qsizetype CborWriter::openList()
{
    const qsizetype marca = m_out.size();
    m_out.resize(marca + maxHeadSize);
    return marca;
}

void CborWriter::closeList(qsizetype marca, quint64 n)
{
    char cabeca[maxHeadSize];
    const int usados = headAt(cabeca, 4, n);
    char *inicio = m_out.data() + marca;
    std::memcpy(inicio, cabeca, size_t(usados));
    const qsizetype depois = marca + maxHeadSize;
    std::memmove(inicio + usados, m_out.constData() + depois, size_t(m_out.size() - depois));
    m_out.resize(m_out.size() - (maxHeadSize - usados));
}

char *CborWriter::reserve(qsizetype n)
{
    const qsizetype usado = m_out.size();
    if (m_out.capacity() - usado < n)
        m_out.reserve(std::max(usado * 2, usado + n + 256));
    m_out.resize(usado + n);
    return m_out.data() + usado;
}

} // namespace vosk::packet
