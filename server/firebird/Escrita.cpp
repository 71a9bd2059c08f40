/*
 * Writes packet values into a Firebird input message buffer. gravarValor sets the null indicator,
 * then dispatches on the column's type to a writer that converts the value through the Conversao
 * functions and copies the bytes at the column's offset. Each refusal throws Erro naming the table
 * column, or the parameter label when campo is empty, and quoting the value when it is a number.
 * Text is checked for its character count and the WIN1252 code page, then for its byte length,
 * before anything is copied.
 */
#include "core/DigitosNumeric.h"
#include "core/Win1252.h"
#include "server/firebird/Colunas.h"
#include "server/firebird/Conversao.h"
#include "server/firebird/DatasFb.h"
#include "server/firebird/FbInterno.h"
#include "server/firebird/RecusaRestricao.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace vosk::fb::interno {

namespace {

// memcpy writes T at any offset, without a typed store into the byte buffer.
template<class T> void por(unsigned char *mensagem, const Coluna &c, T valor)
{
    std::memcpy(mensagem + c.deslocamento, &valor, sizeof valor);
}

void marcarNulo(unsigned char *mensagem, const Coluna &c, bool nulo)
{
    // -1 marks null and 0 marks not null; ehNulo reads any non-zero value as null.
    const short indicador = nulo ? -1 : 0;
    std::memcpy(mensagem + c.deslocamentoNulo, &indicador, sizeof indicador);
}

// Where a refused value was going, as its message names it: the table's column behind the
// parameter when the statement knows it (an apply's), else the parameter.
QString destino(const Coluna &c, const QString &rotulo)
{
    return c.campo.isEmpty() ? QStringLiteral("do parâmetro %1").arg(rotulo)
                             : QStringLiteral("da coluna %1").arg(c.campo.toLower());
}

// A number is named in its refusal; any other value only by where it was going.
QString comValor(const packet::Value &v)
{
    const double *real = std::get_if<double>(&v);
    const bool numero = std::holds_alternative<qint64>(v) || std::holds_alternative<Decimal>(v)
        || (real && std::isfinite(*real));
    // The number is followed by a space so that the message reads "O valor 12 do parâmetro ...";
    // other values give an empty string.
    return numero ? packet::toText(v) + QLatin1Char(' ') : QString();
}

[[noreturn]] void recusar(
    const Coluna &c, const packet::Value &v, const QString &rotulo, const QString &tipo)
{
    throw Erro(QStringLiteral("O valor %1%2 não pode ser gravado como %3.")
                   .arg(comValor(v), destino(c, rotulo), tipo));
}

template<class T>
T exigir(const std::optional<T> &valor, const Coluna &c, const packet::Value &v,
    const QString &rotulo, const QString &tipo)
{
    if (!valor)
        recusar(c, v, rotulo, tipo);
    return *valor;
}

// A NUMERIC or DECIMAL stored in a BIGINT holds DigitosNumeric digits: its precision, 10 to 18,
// is not in the message's metadata, every one of the schema is NUMERIC(18,s), and the engine
// itself checks no more than the BIGINT.
void exigirDigitos(const Coluna &c, const Decimal &d, const QString &rotulo)
{
    constexpr int subtipoNumeric = 1, subtipoDecimal = 2;
    // Only BIGINT columns are checked: those with a scale, and scale-0 ones whose sub-type marks
    // them NUMERIC or DECIMAL; a plain BIGINT keeps its full range.
    if (c.tipo != SQL_INT64
        || (c.escala == 0 && c.subtipo != subtipoNumeric && c.subtipo != subtipoDecimal)
        || CabeNosDigitosNumeric(d))
        return;
    throw Erro(c.campo.isEmpty()
            ? QStringLiteral("O valor %1 do parâmetro %2 tem mais de %3 dígitos, decimais "
                             "incluídos, e o campo não o comporta.")
                  .arg(d.toString(), rotulo, QString::number(DigitosNumeric))
            : mensagemDeDigitos(d.toString(), c.campo));
}

// SMALLINT, INTEGER and BIGINT, also as the storage of NUMERIC(p,s).
template<class T>
void gravarInteiro(const Coluna &c, const packet::Value &v, unsigned char *m, const QString &rotulo)
{
    // Firebird's negative scale becomes a count of decimals, so a column with escala -2 parses
    // 12.345 at scale 2 and stores 1235 units.
    const int escala = -c.escala;
    const std::optional<Decimal> valor = comoDecimal(v, escala);
    if (!valor) // the type's name is made only for the message
        recusar(c, v, rotulo,
            escala > 0 ? QStringLiteral("número com %1 decimais").arg(escala)
                       : QStringLiteral("número inteiro"));
    const Decimal d = *valor;
    // The units must fit the storage type, so 40000 is refused for a SMALLINT, whose maximum is
    // 32767.
    if (d.unidades < std::numeric_limits<T>::min() || d.unidades > std::numeric_limits<T>::max())
        throw Erro(QStringLiteral("O valor %1 %2 excede o limite do campo.")
                       .arg(d.toString(), destino(c, rotulo)));
    // The digit check comes after the range check, so a value beyond the BIGINT gets the limit
    // message first.
    exigirDigitos(c, d, rotulo);
    por<T>(m, c, T(d.unidades));
}

// A text is stored as written or refused: WIN1252 would put '?' in place of a character it
// does not have.
QByteArray codificarTexto(const QString &texto, const Coluna &c, const QString &rotulo)
{
    // Only WIN1252 columns can lose characters; UTF8 holds every QString.
    if (conjuntoDe(c) == Conjunto::Win1252) {
        const qsizetype i = PrimeiroForaDoWin1252(texto);
        if (i >= 0) {
            const qsizetype n = texto.at(i).isHighSurrogate() ? 2 : 1;
            const QString nome = c.campo.isEmpty() ? rotulo : c.campo.toLower();
            throw Erro(QStringLiteral("O texto de %1 tem o caractere \"%2\", que o banco de dados "
                                      "(WIN1252) não guarda; troque-o e tente de novo. Nada foi "
                                      "gravado.")
                           .arg(nome, texto.mid(i, n)));
        }
    }
    return codificar(texto, conjuntoDe(c));
}

QByteArray bytesDoTexto(const Coluna &c, const packet::Value &v, const QString &rotulo)
{
    // Raw bytes pass with no character count and no code-page check; only gravarTexto's byte limit
    // applies to them.
    if (const QByteArray *b = std::get_if<QByteArray>(&v))
        return *b;
    const QString texto = exigir(comoTexto(v), c, v, rotulo, QStringLiteral("texto"));
    // OCTETS columns take the text's UTF-8 bytes and are limited only by bytes.
    if (ehOctetos(c))
        return texto.toUtf8();
    // Characters are counted as the database will count them, so a UTF8 column of length 40
    // accepts 10 emoji even though each one is two UTF-16 units.
    const int caracteres = contarCaracteres(texto, conjuntoDe(c));
    if (caracteres > caracteresDe(c))
        throw Erro(QStringLiteral("O texto %1 tem %2 caracteres; o campo aceita no máximo %3.")
                       .arg(destino(c, rotulo), QString::number(caracteres),
                           QString::number(caracteresDe(c))));
    return codificarTexto(texto, c, rotulo);
}

void gravarTexto(const Coluna &c, const packet::Value &v, unsigned char *m, const QString &rotulo)
{
    const QByteArray bytes = bytesDoTexto(c, v, rotulo);
    // This is the length check that applies to raw QByteArray values and to OCTETS text, which
    // skip the character count.
    if (bytes.size() > qsizetype(c.comprimento))
        throw Erro(QStringLiteral("O valor %1 tem %2 bytes; o campo aceita no máximo %3.")
                       .arg(destino(c, rotulo), QString::number(bytes.size()),
                           QString::number(c.comprimento)));
    unsigned char *destino = m + c.deslocamento;
    // A VARCHAR gets a 2-byte length before its bytes; a CHAR uses its whole length, with the text
    // at the start.
    if (c.tipo == SQL_VARYING) {
        por<quint16>(m, c, quint16(bytes.size()));
        destino += 2;
    } else {
        std::memset(destino, ' ', c.comprimento); // CHAR is padded with spaces
    }
    std::memcpy(destino, bytes.constData(), size_t(bytes.size()));
}

void gravarBlobDe(const Coluna &c, const packet::Value &v, unsigned char *m, const Contexto &ctx,
    const QString &rotulo)
{
    QByteArray dados;
    if (const QByteArray *b = std::get_if<QByteArray>(&v))
        dados = *b;
    else
        dados = codificarTexto(
            exigir(comoTexto(v), c, v, rotulo, QStringLiteral("texto")), c, rotulo);
    // Blob text is checked against WIN1252 but not against a character limit; gravarBlob is given
    // the column's slot in the message as the place for the id.
    gravarBlob(ctx, dados, m + c.deslocamento);
}

void gravarMomento(const Coluna &c, const packet::Value &v, unsigned char *m, const QString &rotulo)
{
    // Both parts are converted to Firebird's day number and its ten-thousandths of a second.
    const auto [data, hora] = exigir(comoMomento(v), c, v, rotulo, QStringLiteral("data e hora"));
    ISC_TIMESTAMP ts;
    ts.timestamp_date = diaFb(data);
    ts.timestamp_time = horaFb(hora);
    por(m, c, ts);
}

} // namespace

void gravarValor(const Coluna &c, const packet::Value &v, unsigned char *m, const Contexto &ctx,
    const QString &rotulo)
{
    // The indicator is written first, so a null value leaves the data area untouched.
    marcarNulo(m, c, packet::isNull(v));
    // A SQL_NULL column has no data to write, so only the indicator is set, even for a non-null
    // value.
    if (packet::isNull(v) || c.tipo == SQL_NULL)
        return;
    switch (c.tipo) {
    case SQL_TEXT:
    case SQL_VARYING:
        return gravarTexto(c, v, m, rotulo);
    case SQL_SHORT:
        return gravarInteiro<qint16>(c, v, m, rotulo);
    case SQL_LONG:
        return gravarInteiro<qint32>(c, v, m, rotulo);
    case SQL_INT64:
        return gravarInteiro<qint64>(c, v, m, rotulo);
    case SQL_FLOAT:
        // FLOAT narrows the double, so precision beyond what a float holds is lost.
        return por(m, c, float(exigir(comoReal(v), c, v, rotulo, QStringLiteral("número"))));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return por(m, c, exigir(comoReal(v), c, v, rotulo, QStringLiteral("número")));
    case SQL_TYPE_DATE:
        return por<ISC_DATE>(
            m, c, diaFb(exigir(comoData(v), c, v, rotulo, QStringLiteral("data"))));
    case SQL_TYPE_TIME:
        return por<ISC_TIME>(
            m, c, horaFb(exigir(comoHora(v), c, v, rotulo, QStringLiteral("hora"))));
    case SQL_TIMESTAMP:
        return gravarMomento(c, v, m, rotulo);
    case SQL_BOOLEAN:
        return por<FB_BOOLEAN>(
            m, c, exigir(comoLogico(v), c, v, rotulo, QStringLiteral("lógico")) ? 1 : 0);
    case SQL_BLOB:
        return gravarBlobDe(c, v, m, ctx, rotulo);
    default:
        // Types not handled above are refused, naming the type's number.
        throw Erro(QStringLiteral("O parâmetro %1 tem um tipo que o sistema não grava (%2).")
                       .arg(rotulo, QString::number(c.tipo)));
    }
}

} // namespace vosk::fb::interno
