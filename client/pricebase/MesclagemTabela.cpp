/*
 * Compares a view of package rows with the database rows of one provider scope, matching rows by a
 * text built from their key fields. The result is a Delta of deletes, inserts and modifies.
 * Corresponder maps each database field that is not a nested dataset to the package field of the
 * same name, and can mark fields the installation keeps as its own. Every delta row follows that
 * field list. VistaImportacao holds only a pointer, so its dataset must outlive every merge that
 * uses it. EmPartes cuts a finished delta into slices to be applied in order.
 */
#include "client/pricebase/MesclagemTabela.h"

#include "core/Erro.h"

#include <QHash>
#include <QSet>

namespace vosk::pricebase {

namespace {

using packet::Dataset;
using packet::Delta;
using packet::DeltaRow;
using packet::Row;
using packet::Value;

// Positions follow the order of chaves, so key texts from the database and from the package are
// built field by field in the same order.
std::vector<int> PosicoesDasChaves(const Dataset &d, const QStringList &chaves)
{
    std::vector<int> p;
    for (const QString &c : chaves) {
        const int i = d.indexOf(c);
        if (i < 0)
            throw Erro(QStringLiteral("A tabela não tem o campo %1 de sua chave.").arg(c));
        p.push_back(i);
    }
    return p;
}

// The key values of a row as one text: each value's plain text, a null told apart.
QString TextoChave(const Row &r, const std::vector<int> &posicoes)
{
    QString t;
    for (int p : posicoes) {
        // One control character stands for null and another ends each value. So a null differs
        // from an empty text, and the keys ("a", "bc") and ("ab", "c") give different texts.
        t += packet::isNull(r[size_t(p)]) ? QStringLiteral("\x1e") : packet::toText(r[size_t(p)]);
        t += u'\x1f';
    }
    return t;
}

// The database's fields that a delta carries (nested datasets are the database's own business),
// and where the package has each of them (-1: it has not).
struct Correspondencia
{
    // These two vectors run in parallel: entry k of banco is a database field position, and entry
    // k of importacao is where the package has that field.
    std::vector<int> banco;
    std::vector<int> importacao;
    std::vector<std::pair<size_t, Value>> proprios; // position in `banco`, value of a new row
};

Correspondencia Corresponder(
    const Dataset &banco, const Dataset *importacao, const CamposProprios &proprios = {})
{
    Correspondencia c;
    for (int i = 0; i < banco.fields.size(); ++i) {
        // Nested dataset fields are left out of both the mapping and the delta.
        if (banco.fields[i].type == packet::FieldType::Dataset)
            continue;
        // This is -1 when the package lacks the field, and for every field when no package is
        // given.
        int daImportacao = importacao ? importacao->indexOf(banco.fields[i].name) : -1;
        for (const auto &[nome, valor] : proprios) {
            // An own field records its value for inserts and loses its link to the package, so
            // Inserir and Alterar never copy it from the package.
            if (nome.compare(banco.fields[i].name, Qt::CaseInsensitive) == 0) {
                c.proprios.emplace_back(c.banco.size(), valor);
                daImportacao = -1;
            }
        }
        c.banco.push_back(i);
        c.importacao.push_back(daImportacao);
    }
    return c;
}

Delta DeltaVazio(const Dataset &banco, const Correspondencia &c)
{
    Delta d;
    // The delta's fields are the database's fields, in the same order as Correspondencia.
    for (int i : c.banco)
        d.fields.append(banco.fields[i]);
    return d;
}

Row Projetar(const Row &r, const Correspondencia &c)
{
    Row p;
    p.reserve(c.banco.size());
    for (int i : c.banco)
        p.push_back(r[size_t(i)]);
    return p;
}

void Excluir(Delta &delta, Row original)
{
    DeltaRow r;
    r.change = packet::Change::Delete;
    // A delete flags no field as changed and carries the database row's projected values as its
    // original.
    r.changed.assign(original.size(), false);
    r.original = std::move(original);
    delta.rows.push_back(std::move(r));
}

void Inserir(Delta &delta, const Row &importada, const Correspondencia &c)
{
    DeltaRow r;
    r.change = packet::Change::Insert;
    r.current.reserve(c.banco.size());
    for (int i : c.importacao)
        r.current.push_back(i >= 0 ? importada[size_t(i)] : Value {});
    for (const auto &[k, valor] : c.proprios)
        r.current[k] = valor;
    r.changed.reserve(r.current.size());
    for (const Value &v : r.current)
        r.changed.push_back(!packet::isNull(v));
    delta.rows.push_back(std::move(r));
}

// Writes each field the package has that differs; nothing when none does.
void Alterar(Delta &delta, const Row &existente, const Row &importada, const Correspondencia &c)
{
    DeltaRow r;
    r.change = packet::Change::Modify;
    r.original = Projetar(existente, c);
    r.current = r.original;
    r.changed.assign(r.original.size(), false);
    bool alterada = false;
    for (size_t k = 0; k < c.importacao.size(); ++k) {
        const int i = c.importacao[k];
        // A field is skipped when the package lacks it, own fields included, or when the values
        // are equal. A package null that differs from a stored value is written, which clears the
        // stored value.
        if (i < 0 || importada[size_t(i)] == r.original[k])
            continue;
        r.current[k] = importada[size_t(i)];
        r.changed[k] = true;
        alterada = true;
    }
    // A row with no differences adds nothing to the delta.
    if (alterada)
        delta.rows.push_back(std::move(r));
}

void Avancar(const AoAvancar &aoAvancar, qint64 posicao, qint64 total)
{
    if (aoAvancar)
        aoAvancar(posicao, total);
}

} // namespace

VistaImportacao VistaImportacao::Todas(const packet::Dataset &dados)
{
    VistaImportacao v;
    v.dados = &dados;
    v.linhas.reserve(dados.rows.size());
    for (size_t i = 0; i < dados.rows.size(); ++i)
        v.linhas.push_back(qsizetype(i));
    return v;
}

VistaImportacao VistaImportacao::Filtrada(
    const packet::Dataset &dados, const QString &campo, const QString &valor)
{
    VistaImportacao v;
    v.dados = &dados;
    const int p = dados.indexOf(campo);
    // When the field is missing, the view is empty. Only text values that equal valor exactly
    // (same case, no trimming) are kept.
    for (size_t i = 0; p >= 0 && i < dados.rows.size(); ++i) {
        const QString *s = std::get_if<QString>(&dados.rows[i][size_t(p)]);
        if (s && *s == valor)
            v.linhas.push_back(qsizetype(i));
    }
    return v;
}

packet::Delta MesclarTabela(const VistaImportacao &importacao, const packet::Dataset &banco,
    const QStringList &chaves, bool substituirInteira, const AoAvancar &aoAvancar,
    const CamposProprios &proprios)
{
    const Dataset &dados = *importacao.dados;
    const std::vector<int> chaveBanco = PosicoesDasChaves(banco, chaves);
    const std::vector<int> chaveImportacao = PosicoesDasChaves(dados, chaves);
    const Correspondencia c = Corresponder(banco, &dados, proprios);
    Delta delta = DeltaVazio(banco, c);

    // Maps each key text to its database row. If two database rows share a key, insert keeps the
    // later one.
    QHash<QString, qsizetype> existentes;
    existentes.reserve(qsizetype(banco.rows.size()));
    for (size_t i = 0; i < banco.rows.size(); ++i)
        existentes.insert(TextoChave(banco.rows[i], chaveBanco), qsizetype(i));

    // Deletes are added first, so the delta lists them ahead of all inserts and modifies.
    if (substituirInteira) {
        QSet<QString> importadas;
        for (qsizetype i : importacao.linhas)
            importadas.insert(TextoChave(dados.rows[size_t(i)], chaveImportacao));
        for (const Row &r : banco.rows) {
            // Only rows in the view count as present, so in a filtered view every database row
            // outside that scope's keys is deleted.
            if (!importadas.contains(TextoChave(r, chaveBanco)))
                Excluir(delta, Projetar(r, c));
        }
    }

    const qint64 total = qint64(importacao.linhas.size());
    qint64 posicao = 0;
    for (qsizetype i : importacao.linhas) {
        const Row &importada = dados.rows[size_t(i)];
        // A key not in the database gives an insert of the package's values; a key that is found
        // gives a modify of only the fields that differ.
        const auto existente = existentes.constFind(TextoChave(importada, chaveImportacao));
        if (existente == existentes.cend())
            Inserir(delta, importada, c);
        else
            Alterar(delta, banco.rows[size_t(*existente)], importada, c);
        // Progress is reported once for each package row, from 1 up to the view's size.
        Avancar(aoAvancar, ++posicao, total);
    }
    return delta;
}

packet::Delta SincronizarTabela(const VistaImportacao &importacao, const packet::Dataset &banco,
    const QStringList &chaves, const AoAvancar &aoAvancar)
{
    const Dataset &dados = *importacao.dados;
    const std::vector<int> chaveBanco = PosicoesDasChaves(banco, chaves);
    const std::vector<int> chaveImportacao = PosicoesDasChaves(dados, chaves);
    // No package mapping is needed, because a delete only carries the database's own values.
    const Correspondencia c = Corresponder(banco, nullptr);
    Delta delta = DeltaVazio(banco, c);

    QSet<QString> importadas;
    importadas.reserve(qsizetype(importacao.linhas.size()));
    for (qsizetype i : importacao.linhas)
        importadas.insert(TextoChave(dados.rows[size_t(i)], chaveImportacao));
    // Progress here counts database rows, not package rows.
    const qint64 total = qint64(banco.rows.size());
    qint64 posicao = 0;
    for (const Row &r : banco.rows) {
        if (!importadas.contains(TextoChave(r, chaveBanco)))
            Excluir(delta, Projetar(r, c));
        Avancar(aoAvancar, ++posicao, total);
    }
    return delta;
}

std::vector<packet::Delta> EmPartes(packet::Delta delta, qsizetype tamanho)
{
    std::vector<packet::Delta> partes;
    // With a positive tamanho, 2500 rows and a size of 1000 give three parts of 1000, 1000 and 500
    // rows. An empty delta gives no parts.
    for (size_t inicio = 0; inicio < delta.rows.size(); inicio += size_t(tamanho)) {
        packet::Delta parte;
        parte.fields = delta.fields;
        const size_t fim = std::min(delta.rows.size(), inicio + size_t(tamanho));
        // Rows are moved out of the delta that was taken by value; each part gets its own copy of
        // the field list.
        parte.rows.assign(std::make_move_iterator(delta.rows.begin() + qsizetype(inicio)),
            std::make_move_iterator(delta.rows.begin() + qsizetype(fim)));
        partes.push_back(std::move(parte));
    }
    return partes;
}

} // namespace vosk::pricebase
