/*
 * Converts between UTF-16 text and WIN1252 bytes, one code unit per byte. byteDe gives the byte
 * for a character, and faixa80 is the only table for bytes 0x80 to 0x9F. PrimeiroForaDoWin1252
 * uses the same function to find the first character with no byte.
 */
#include "core/Win1252.h"

namespace vosk {

namespace {

// Bytes 0x80..0x9F; every other byte is the Unicode character of the same number.
constexpr char16_t faixa80[32] = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021, //
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F, //
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014, //
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

char byteDe(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i) {
        if (faixa80[i] == c)
            return char(0x80 + i);
    }
    // The marker for no byte, which is also the byte of a real '?'.
    return '?';
}

} // namespace

QByteArray ParaWin1252(QStringView texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (const QChar c : texto)
        bytes.append(byteDe(c.unicode()));
    return bytes;
}

qsizetype PrimeiroForaDoWin1252(QStringView texto)
{
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        // A real '?' encodes to itself, so only other characters that give '?' count.
        if (byteDe(c) == '?' && c != u'?')
            return i;
    }
    return -1;
}

QString DeWin1252(QByteArrayView bytes)
{
    QString texto;
    texto.reserve(bytes.size());
    for (const char b : bytes) {
        const uchar u = uchar(b);
        // Each byte becomes exactly one character, so the text has as many characters as there
        // were bytes.
        texto.append(QChar(u >= 0x80 && u < 0xA0 ? faixa80[u - 0x80] : char16_t(u)));
    }
    return texto;
}

} // namespace vosk
