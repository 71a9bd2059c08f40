#include "core/Win1252.h"
#include "packet/CborWriter.h"
#include "packet/PacketCbor.h"
#include "packet/PacketCodec.h"
#include "server/firebird/Colunas.h"
#include "server/firebird/DatasFb.h"
#include "server/firebird/FbInterno.h"

#include <array>

namespace vosk::fb::interno {

namespace {

using packet::CborWriter;
namespace cbor = packet::cbor;

// The UTF-8 bytes of each WIN1252 byte, so a text goes from the message to the packet without
// a QString on the way.
struct TabelaUtf8
{
    std::array<std::array<char, 3>, 256> bytes {};
    std::array<quint8, 256> tamanho {};
};

TabelaUtf8 montarTabela()
{
    TabelaUtf8 t;
    for (int b = 0; b < 256; ++b) {
        const char c = char(b);
        const QByteArray utf8 = DeWin1252(QByteArrayView(&c, 1)).toUtf8();
        t.tamanho[b] = quint8(utf8.size());
        std::copy(utf8.begin(), utf8.end(), t.bytes[b].begin());
    }
    return t;
}

const TabelaUtf8 &tabelaWin1252()
{
    static const TabelaUtf8 tabela = montarTabela();
    return tabela;
}

void textoWin1252(CborWriter &w, const uchar *bytes, qsizetype n)
{
    const TabelaUtf8 &t = tabelaWin1252();
    qsizetype tamanho = 0;
    for (qsizetype i = 0; i < n; ++i)
        tamanho += t.tamanho[bytes[i]];
    w.head(3, quint64(tamanho));
    char *p = w.reserve(tamanho + 2); // each byte writes up to three; the last may go over
    for (qsizetype i = 0; i < n; ++i) {
        const auto &u = t.bytes[bytes[i]];
        p[0] = u[0];
        if (bytes[i] >= 0x80) {
            p[1] = u[1];
            p[2] = u[2];
        }
        p += t.tamanho[bytes[i]];
    }
    w.advance(p);
}

void inteiro(CborWriter &w, qint64 valor, const Coluna &c)
{
    if (c.escala < 0) {
        w.append(QCborTag(cbor::tagDecimal));
        w.startArray(2);
        w.append(qint64(c.escala));
    }
    w.append(valor);
}

qint64 diasDesdeEpoca(int diaFb)
{
    return qint64(diaFb) + diaZeroJuliano - cbor::epochJulianDay;
}

// False when the time is not a time of day (written then through the general path).
bool momento(CborWriter &w, const ISC_TIMESTAMP &ts)
{
    const qint64 ms = ts.timestamp_time / 10u;
    if (ms >= cbor::msPerDay)
        return false;
    w.append(QCborTag(cbor::tagDateTime));
    w.startArray(2);
    w.append(diasDesdeEpoca(ts.timestamp_date));
    w.append(ms);
    return true;
}

bool hora(CborWriter &w, ISC_TIME decimos)
{
    const qint64 ms = decimos / 10u;
    if (ms >= cbor::msPerDay)
        return false;
    w.append(QCborTag(cbor::tagTime));
    w.append(ms);
    return true;
}

// The kinds the price base and the budgets are made of; false leaves the value to lerValor.
bool direto(CborWriter &w, const Coluna &c, const unsigned char *m)
{
    const auto *dados = m + c.deslocamento;
    const bool win1252 = conjuntoDe(c) == Conjunto::Win1252 && !ehOctetos(c);
    switch (c.tipo) {
    case SQL_TEXT:
        // In WIN1252 a CHAR has as many characters as bytes: no padding to drop.
        if (!win1252)
            return false;
        textoWin1252(w, dados, c.comprimento);
        return true;
    case SQL_VARYING:
        if (!win1252)
            return false;
        textoWin1252(w, dados + 2, valorEm<quint16>(m, c));
        return true;
    case SQL_SHORT:
        inteiro(w, valorEm<qint16>(m, c), c);
        return true;
    case SQL_LONG:
        inteiro(w, valorEm<qint32>(m, c), c);
        return true;
    case SQL_INT64:
        inteiro(w, valorEm<qint64>(m, c), c);
        return true;
    case SQL_DOUBLE:
        w.append(valorEm<double>(m, c));
        return true;
    case SQL_TYPE_DATE:
        w.append(QCborTag(cbor::tagDays));
        w.append(diasDesdeEpoca(valorEm<ISC_DATE>(m, c)));
        return true;
    case SQL_TYPE_TIME:
        return hora(w, valorEm<ISC_TIME>(m, c));
    case SQL_TIMESTAMP:
        return momento(w, valorEm<ISC_TIMESTAMP>(m, c));
    case SQL_BOOLEAN:
        w.append(valorEm<FB_BOOLEAN>(m, c) != 0);
        return true;
    default:
        return false;
    }
}

} // namespace

void escreverValor(CborWriter &w, const Coluna &c, const unsigned char *m, const Contexto &ctx)
{
    if (ehNulo(m, c))
        w.append(nullptr);
    else if (!direto(w, c, m))
        packet::writeValue(w, lerValor(c, m, ctx));
}

} // namespace vosk::fb::interno
