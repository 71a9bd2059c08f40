/*
 * Writes CBOR items straight into a caller's QByteArray: heads in their shortest form, 64-bit
 * floats, and texts encoded to UTF-8 in place. Most writes go through reservar, which grows the
 * array and returns a pointer to write at, then avancar, which trims the array to the bytes
 * actually written. A list of unknown length gets nine bytes of room from abrirLista. fecharLista
 * later writes the real head there and moves the items back over the unused room.
 */
#include "packet/EscritorCbor.h"

#include <QtEndian>

#include <cstring>

namespace vosk::packet {

namespace {

// The longest head is one byte plus an 8-byte argument.
constexpr qsizetype cabecalhoMaximo = 9;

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

// Relies on tamanhoUtf8 having found no surrogate, so each UTF-16 unit is one code point of one to
// three bytes: U+00E9 becomes C3 A9.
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

int EscritorCbor::cabecalhoEm(char *p, int tipoMaior, quint64 n)
{
    const uchar maior = uchar(tipoMaior << 5);
    // For n = 300, which is above 0xFF, the head is the major byte with info 25 followed by 01 2C:
    // three bytes.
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

void EscritorCbor::cabecalho(int tipoMaior, quint64 n)
{
    char *p = reservar(cabecalhoMaximo);
    avancar(p + cabecalhoEm(p, tipoMaior, n));
}

void EscritorCbor::append(qint64 n)
{
    // A negative n is written as major type 1 with argument -1 - n, which cannot overflow: -1
    // gives 0, and the smallest qint64 gives the largest.
    if (n >= 0)
        cabecalho(0, quint64(n));
    else
        cabecalho(1, quint64(-1 - n));
}

void EscritorCbor::append(double d)
{
    char *p = reservar(9);
    p[0] = char(0xFB);
    qToBigEndian(d, p + 1);
    avancar(p + 9);
}

void EscritorCbor::append(QStringView texto)
{
    const qsizetype tamanho = tamanhoUtf8(texto);
    // A text holding a surrogate goes through Qt's encoder and is then written as already-encoded
    // bytes.
    if (tamanho < 0)
        return appendUtf8(texto.toUtf8());
    // Reserves the largest head plus the exact UTF-8 size; avancar then drops whatever the head
    // did not use.
    char *p = reservar(cabecalhoMaximo + tamanho);
    p += cabecalhoEm(p, 3, quint64(tamanho));
    avancar(paraUtf8(texto, p));
}

void EscritorCbor::append(const QByteArray &bytes)
{
    cabecalho(2, quint64(bytes.size()));
    m_destino.append(bytes);
}

void EscritorCbor::appendUtf8(QByteArrayView utf8)
{
    cabecalho(3, quint64(utf8.size()));
    m_destino.append(utf8.data(), utf8.size());
}

qsizetype EscritorCbor::abrirLista()
{
    const qsizetype marca = m_destino.size();
    m_destino.resize(marca + cabecalhoMaximo);
    return marca;
}

void EscritorCbor::fecharLista(qsizetype marca, quint64 n)
{
    char cabeca[cabecalhoMaximo];
    // Three items need a one-byte head, so the items written after the reserved room move back
    // eight bytes and the array shrinks by eight.
    const int usados = cabecalhoEm(cabeca, 4, n);
    char *inicio = m_destino.data() + marca;
    std::memcpy(inicio, cabeca, size_t(usados));
    const qsizetype depois = marca + cabecalhoMaximo;
    std::memmove(
        inicio + usados, m_destino.constData() + depois, size_t(m_destino.size() - depois));
    m_destino.resize(m_destino.size() - (cabecalhoMaximo - usados));
}

char *EscritorCbor::reservar(qsizetype n)
{
    const qsizetype usado = m_destino.size();
    // Grows to at least double the size, or by the need plus 256, so many small writes do not each
    // reallocate. resize then makes the n bytes part of the array until avancar cuts them back.
    if (m_destino.capacity() - usado < n)
        m_destino.reserve(std::max(usado * 2, usado + n + 256));
    m_destino.resize(usado + n);
    return m_destino.data() + usado;
}

} // namespace vosk::packet
