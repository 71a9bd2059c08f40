/*
 * Checks datasets read from imported packet files against the columns the program expects, and
 * builds the messages the import shows when a file is refused. ConferirPacote drives the check:
 * Correspondencia pairs each column read with the expected column of the same name, ignoring case,
 * and enforces the RegraCampos rule and the kind of each column. Then every row's values are
 * tested against their read type, the expected text size and, where ConferirNumeros asks for it,
 * the expected column's range through CabeNaColuna and ValorNaColuna. Nested datasets are checked
 * by recursion with the nested rule. LerArquivoImportado, ConferirTamanho and Celulas bound the
 * size of what is read, and ErroImportacao puts the file's name before a reason.
 */
#include "client/budget-io/ConferenciaPacote.h"

#include "client/budget-io/calc/LimitesOrcamento.h"
#include "core/ArquivoComum.h"
#include "core/Decimal.h"
#include "core/DigitosNumeric.h"
#include "core/Erro.h"
#include "packet/PacketFile.h"
#include "packet/PacketVariant.h"
#include "packet/Table.h"

#include <QFileInfo>

#include <cmath>
#include <limits>
#include <vector>

namespace vosk::budgetio {

using packet::FieldDef;
using packet::FieldType;

// Groups column types into families, so a column read as Integer matches an expected Numeric.
// Width and scale are judged later, value by value. An enum value that no case names falls through
// to Binario.
FamiliaTipo FamiliaDe(FieldType tipo)
{
    switch (tipo) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt:
    case FieldType::Float:
    case FieldType::Numeric:
        return FamiliaTipo::Numero;
    case FieldType::String:
    case FieldType::Memo:
        return FamiliaTipo::Texto;
    case FieldType::Date:
        return FamiliaTipo::Data;
    case FieldType::Time:
        return FamiliaTipo::Hora;
    case FieldType::DateTime:
        return FamiliaTipo::DataHora;
    case FieldType::Boolean:
        return FamiliaTipo::Logico;
    case FieldType::Blob:
        return FamiliaTipo::Binario;
    case FieldType::Dataset:
        return FamiliaTipo::Conjunto;
    }
    return FamiliaTipo::Binario;
}

namespace {

// The family names used in the messages shown to the user.
QString NomeFamilia(FamiliaTipo f)
{
    switch (f) {
    case FamiliaTipo::Numero:
        return QStringLiteral("número");
    case FamiliaTipo::Texto:
        return QStringLiteral("texto");
    case FamiliaTipo::Data:
        return QStringLiteral("data");
    case FamiliaTipo::Hora:
        return QStringLiteral("hora");
    case FamiliaTipo::DataHora:
        return QStringLiteral("data e hora");
    case FamiliaTipo::Logico:
        return QStringLiteral("lógico");
    case FamiliaTipo::Binario:
        return QStringLiteral("binário");
    case FamiliaTipo::Conjunto:
        return QStringLiteral("tabela");
    }
    return QString();
}

// Per column of the file, the expected column of its name (null for an unknown one), the
// columns checked as the rule says.
std::vector<const FieldDef *> Correspondencia(const QList<FieldDef> &lidos,
    const QList<FieldDef> &esperados, const QString &tabela, RegraCampos regra)
{
    // Entries start null, so an unknown column that the rule lets through stays null and
    // ConferirPacote skips its values. The first expected column whose name matches wins.
    std::vector<const FieldDef *> c(size_t(lidos.size()), nullptr);
    for (qsizetype i = 0; i < lidos.size(); ++i) {
        const FieldDef &f = lidos[i];
        for (const FieldDef &e : esperados) {
            if (e.name.compare(f.name, Qt::CaseInsensitive) == 0) {
                c[size_t(i)] = &e;
                break;
            }
        }
        const FieldDef *e = c[size_t(i)];
        if (!e && regra.recusarDesconhecidos)
            throw Erro(QStringLiteral("a tabela %1 traz a coluna %2, que o VOSK não conhece.")
                           .arg(tabela, f.name.toLower()));
        // Only the families are compared here. A BIGINT read where an INTEGER is expected passes
        // this step, and its values are checked later.
        if (e && FamiliaDe(e->type) != FamiliaDe(f.type))
            throw Erro(QStringLiteral("a coluna %1 da tabela %2 é do tipo %3, mas deveria ser "
                                      "do tipo %4.")
                           .arg(f.name.toLower(), tabela, NomeFamilia(FamiliaDe(f.type)),
                               NomeFamilia(FamiliaDe(e->type))));
    }
    // Runs after the whole per-column pass, so an unknown or mismatched column is reported before
    // a missing one.
    if (regra.exigirTodos) {
        for (const FieldDef &e : esperados) {
            bool achou = false;
            for (const FieldDef &f : lidos)
                achou = achou || e.name.compare(f.name, Qt::CaseInsensitive) == 0;
            if (!achou)
                throw Erro(QStringLiteral("falta a coluna %1 na tabela %2.")
                               .arg(e.name.toLower(), tabela));
        }
    }
    return c;
}

// Whether the values of a column read as `lido` must be converted to be judged against the
// expected column: numbers of another type or width, and whole numbers narrower than 64 bits.
// A NUMERIC read at the expected scale, a BIGINT, and every other kind are held as they are.
bool ConferirNumeros(const FieldDef &lido, const FieldDef &esperado)
{
    // Example: read BigInt, expected Integer gives true because the types differ. Read BigInt,
    // expected BigInt gives false and the values are kept as they are. Read Float, expected Float
    // gives true, so a non-finite value is still refused.
    if (FamiliaDe(esperado.type) != FamiliaTipo::Numero)
        return false;
    if (lido.type != esperado.type)
        return true;
    return esperado.type == FieldType::SmallInt || esperado.type == FieldType::Integer
        || esperado.type == FieldType::Float || esperado.type == FieldType::Numeric;
}

bool CabeNaColuna(const packet::Value &v, const FieldDef &e)
{
    // A null value fits any column.
    if (packet::isNull(v))
        return true;
    // A Decimal already at the column's scale only needs its digit count checked. At another
    // scale, for instance 4 decimals for a scale-2 column, it is converted through ValorNaColuna
    // first.
    if (const auto *d = std::get_if<Decimal>(&v); d && e.type == FieldType::Numeric)
        return d->escala == e.scale ? CabeNosDigitosNumeric(*d)
                                    : ValorNaColuna(packet::toVariant(v), e).has_value();
    return ValorNaColuna(packet::toVariant(v), e).has_value();
}

} // namespace

std::optional<packet::Value> ValorNaColuna(const QVariant &valor, const FieldDef &coluna)
{
    // Returns nullopt when fromVariant cannot turn the value into the column's type and scale.
    // Each later test can only narrow what passes.
    std::optional<packet::Value> v = packet::fromVariant(valor, coluna.type, coluna.scale);
    if (!v)
        return std::nullopt;
    // Whole numbers are held as qint64, so the SmallInt and Integer ranges are tested here.
    // Example: 40000 is refused for SmallInt, whose maximum is 32767, but kept for Integer.
    if (const auto *i = std::get_if<qint64>(&*v)) {
        const auto dentro
            = [i](auto menor, auto maior) { return *i >= qint64(menor) && *i <= qint64(maior); };
        if (coluna.type == FieldType::SmallInt
            && !dentro(std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()))
            return std::nullopt;
        if (coluna.type == FieldType::Integer
            && !dentro(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()))
            return std::nullopt;
    }
    if (const auto *d = std::get_if<double>(&*v); d && !std::isfinite(*d))
        return std::nullopt;
    if (const auto *d = std::get_if<Decimal>(&*v); d && !CabeNosDigitosNumeric(*d))
        return std::nullopt;
    // A String column of size 0 puts no bound on the text's length.
    if (const auto *s = std::get_if<QString>(&*v);
        s && coluna.type == FieldType::String && coluna.size > 0 && s->size() > coluna.size)
        return std::nullopt;
    return v;
}

Erro ErroImportacao(const QString &arquivo, const QString &motivo)
{
    // With an empty name, the message leaves the file unnamed.
    return Erro(
        (arquivo.isEmpty() ? QStringLiteral("O arquivo não pode ser importado: ")
                           : QStringLiteral("O arquivo %1 não pode ser importado: ").arg(arquivo))
        + motivo);
}

void ConferirArquivoPacote(const QByteArray &bytes)
{
    // Only bytes that look like a packet file must carry the digest. Any other content passes this
    // check.
    if (packet::looksLikePacketFile(bytes) && !packet::carriesDigest(bytes))
        throw Erro(QStringLiteral("ele não traz o resumo de seu conteúdo, que todo arquivo do "
                                  "VOSK traz, e não pode ser conferido."));
}

qint64 Celulas(const packet::Table &t, qint64 limite)
{
    // Each row counts as its columns plus two. Example: 10 rows of 5 columns give 70. The loops
    // stop as soon as the total passes limite, so past the limit the result is only a lower count.
    // Each nested table gets the budget that remains.
    qint64 total = t.rowCount() * (t.columnCount() + 2);
    for (int c = 0; c < t.columnCount() && total <= limite; ++c) {
        if (t.fields()[c].type != FieldType::Dataset)
            continue;
        for (qsizetype r = 0; r < t.rowCount() && total <= limite; ++r) {
            if (const packet::Table *n = t.nestedAt(r, c))
                total += Celulas(*n, limite - total);
        }
    }
    return total;
}

QString NomeArquivoImportado(const QString &caminho)
{
    return QFileInfo(caminho).fileName();
}

void ConferirTamanho(qint64 tamanho, qint64 limite)
{
    if (tamanho > limite)
        throw Erro(QStringLiteral("ele tem %1 bytes, acima do limite de %2 bytes.")
                       .arg(QString::number(tamanho), QString::number(limite)));
}

QByteArray LerArquivoImportado(const QString &caminho, qint64 limite)
{
    qint64 tamanho = 0;
    // The size is judged after the read, against the size that LerArquivoComum reports. On failure
    // the message names only the file, not its path.
    QByteArray bytes = LerArquivoComum(caminho, limite, tamanho);
    try {
        ConferirTamanho(tamanho, limite);
    } catch (const Erro &e) {
        throw ErroImportacao(NomeArquivoImportado(caminho), e.mensagem());
    }
    return bytes;
}

void ConferirPacote(const packet::Dataset &lido, const QList<FieldDef> &esperados,
    const QString &tabela, RegraCampos regra, RegraCampos regraAninhados)
{
    const std::vector<const FieldDef *> esperado
        = Correspondencia(lido.fields, esperados, tabela, regra);
    // Computed once per column, so the type test is not repeated for every row.
    std::vector<bool> numeros(esperado.size(), false);
    for (size_t c = 0; c < esperado.size(); ++c)
        numeros[c] = esperado[c] && ConferirNumeros(lido.fields[qsizetype(c)], *esperado[c]);
    for (size_t r = 0; r < lido.rows.size(); ++r) {
        const packet::Row &linha = lido.rows[r];
        for (qsizetype c = 0; c < lido.fields.size(); ++c) {
            const FieldDef &f = lido.fields[c];
            const packet::Value &v = linha[size_t(c)];
            // Tested against the type the file declares, even for unknown columns, before anything
            // is compared with the expected columns.
            if (!packet::fitsType(v, f.type))
                throw Erro(QStringLiteral("a linha %1 da tabela %2 traz na coluna %3 um valor "
                                          "que não é do tipo da coluna.")
                               .arg(QString::number(r + 1), tabela, f.name.toLower()));
            const FieldDef *e = esperado[size_t(c)];
            if (!e)
                continue;
            if (const QString *s = std::get_if<QString>(&v);
                s && e->type == FieldType::String && e->size > 0 && s->size() > e->size)
                throw Erro(QStringLiteral("a linha %1 da tabela %2 traz na coluna %3 um texto "
                                          "de %4 caracteres, acima dos %5 da coluna.")
                               .arg(QString::number(r + 1), tabela, f.name.toLower(),
                                   QString::number(s->size()), QString::number(e->size)));
            // Only columns flagged in numeros are converted and range-checked. The offending value
            // is quoted in the message.
            if (numeros[size_t(c)] && !CabeNaColuna(v, *e))
                throw Erro(QStringLiteral("a linha %1 da tabela %2 traz na coluna %3 o valor %4, "
                                          "que a coluna não comporta.")
                               .arg(QString::number(r + 1), tabela, f.name.toLower(),
                                   TextoDoValor(packet::toVariant(v))));
            // A null nested pointer is skipped. Nested rows are checked against the expected
            // column's own fields, and the column's name serves as the table name in the messages.
            if (const packet::DatasetPtr *d = std::get_if<packet::DatasetPtr>(&v); d && *d)
                ConferirPacote(**d, e->fields, e->name, regraAninhados, regraAninhados);
        }
    }
}

} // namespace vosk::budgetio
