/*
 * Turns one column of a fetched message buffer into a packet::Value, dispatching on the column's
 * SQL type. The null indicator is checked first. Integers with a negative scale become Decimal.
 * Text is decoded in the column's character set, while octet columns stay bytes. CHAR padding past
 * the column's size is trimmed. Blobs are read through the context, and sub-type 1 is decoded as
 * text. An unhandled type raises an Erro naming the column.
 */
#include "server/firebird/Colunas.h"
#include "server/firebird/DatasFb.h"
#include "server/firebird/FbInterno.h"

namespace vosk::fb::interno {

namespace {

packet::Value inteiro(qint64 valor, const Coluna &c)
{
    // A negative scale marks fixed point: raw 12345 at scale -2 becomes Decimal {12345, 2}, that
    // is 123.45.
    if (c.escala < 0)
        return Decimal {valor, -c.escala};
    return valor;
}

// A CHAR comes padded with spaces to its length in bytes; in a multi-byte set that is more
// characters than the column holds, so the padding beyond the column's size is dropped.
QString aparado(QString texto, const Coluna &c)
{
    const int limite = caracteresDe(c);
    // Only spaces beyond the character limit go, so trailing spaces within the column's own size
    // are kept.
    while (texto.size() > limite && texto.endsWith(QLatin1Char(' ')))
        texto.chop(1);
    return texto;
}

packet::Value texto(QByteArrayView bytes, const Coluna &c, bool fixo)
{
    // Octet columns are returned as raw bytes and never decoded.
    if (ehOctetos(c))
        return bytes.toByteArray();
    const QString t = decodificar(bytes, conjuntoDe(c));
    return fixo ? aparado(t, c) : t;
}

packet::Value blob(const unsigned char *mensagem, const Coluna &c, const Contexto &ctx)
{
    const QByteArray dados = lerBlob(ctx, mensagem + c.deslocamento);
    if (c.subtipo == 1)
        return decodificar(dados, conjuntoDe(c));
    return dados;
}

} // namespace

packet::Value lerValor(const Coluna &c, const unsigned char *m, const Contexto &ctx)
{
    if (ehNulo(m, c))
        return {};
    const auto *dados = reinterpret_cast<const char *>(m + c.deslocamento);
    switch (c.tipo) {
    case SQL_TEXT:
        // A CHAR fills its whole byte length in the buffer.
        return texto(QByteArrayView(dados, c.comprimento), c, true);
    case SQL_VARYING:
        // The text follows the 2-byte length at the column's start.
        return texto(QByteArrayView(dados + 2, valorEm<quint16>(m, c)), c, false);
    case SQL_SHORT:
        return inteiro(valorEm<qint16>(m, c), c);
    case SQL_LONG:
        return inteiro(valorEm<qint32>(m, c), c);
    case SQL_INT64:
        return inteiro(valorEm<qint64>(m, c), c);
    case SQL_FLOAT:
        return double(valorEm<float>(m, c));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return valorEm<double>(m, c);
    case SQL_TYPE_DATE:
        return dataDeFb(valorEm<ISC_DATE>(m, c));
    case SQL_TYPE_TIME:
        return horaDeFb(valorEm<ISC_TIME>(m, c));
    case SQL_TIMESTAMP: {
        const auto ts = valorEm<ISC_TIMESTAMP>(m, c);
        return momentoDeFb(ts.timestamp_date, ts.timestamp_time);
    }
    case SQL_BOOLEAN:
        return valorEm<FB_BOOLEAN>(m, c) != 0;
    case SQL_BLOB:
        return blob(m, c, ctx);
    // A column typed NULL has no storage and always reads as null.
    case SQL_NULL:
        return {};
    default:
        throw Erro(QStringLiteral("A coluna \"%1\" tem um tipo que o sistema não lê (%2).")
                       .arg(c.nome, QString::number(c.tipo)));
    }
}

} // namespace vosk::fb::interno
