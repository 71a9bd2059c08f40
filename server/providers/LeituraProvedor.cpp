/*
 * Builds a tree of prepared statements that mirrors a provider query and its nested queries, then
 * streams their rows into a DatasetWriter. The constructor prepares every level at once, renames
 * repeated field names, flags keys and links each nested query's parameters to its master's
 * fields. Each nested query runs again for every master row while the master's cursor is open.
 */
#include "server/providers/LeituraProvedor.h"

#include "packet/DatasetWriter.h"
#include "server/firebird/ErroFb.h"
#include "server/firebird/Statement.h"
#include "server/providers/Catalogo.h"
#include "server/providers/TextoSql.h"

namespace vosk::providers {

namespace {

// Repeated names get a suffix, position by position, and the nested queries' parameters are then
// matched against these new names.
void tornarUnicos(QList<packet::FieldDef> &campos)
{
    QStringList nomes;
    for (const packet::FieldDef &f : campos)
        nomes.append(f.name);
    nomes = providers::nomesUnicos(nomes);
    for (int i = 0; i < campos.size(); ++i)
        campos[i].name = nomes.at(i);
}

int posicao(const QList<packet::FieldDef> &campos, const QString &nome)
{
    for (int i = 0; i < campos.size(); ++i) {
        if (campos.at(i).name.compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

// One query of the tree, prepared once and run for every master row.
struct LeituraConsulta::No
{
    std::unique_ptr<fb::Statement> comando;
    QList<packet::FieldDef> campos; // its own fields, then one dataset field per detail
    // Filled in by the master's constructor: each pair holds a detail parameter's index and the
    // position of the master field that supplies its value.
    std::vector<std::pair<int, int>> ligacao; // parameter position -> master field position
    std::vector<No> filhos;

    No(fb::Transaction &t, const Consulta &c, const QString &sql)
        : comando(std::make_unique<fb::Statement>(t, sql))
        , campos(comando->campos())
    {
        tornarUnicos(campos);
        for (packet::FieldDef &f : campos)
            f.key = c.chaves.contains(f.name, Qt::CaseInsensitive);
        for (const Consulta &d : c.detalhes) {
            No filho(t, d, d.sql);
            const QStringList &parametros = filho.comando->parametros();
            for (int i = 0; i < parametros.size(); ++i) {
                // Parameters match fields by name regardless of case; one without a matching field
                // makes the whole tree fail to build.
                const int p = posicao(campos, parametros.at(i));
                if (p < 0)
                    throw fb::Erro(QStringLiteral("A consulta %1 não tem o campo %2 que %3 pede.")
                                       .arg(c.nome, parametros.at(i), d.nome));
                filho.ligacao.emplace_back(i, p);
            }
            packet::FieldDef campo;
            campo.name = d.nome;
            campo.type = packet::FieldType::Dataset;
            // The child is already fully built, so its fields include its own details' dataset
            // fields, to any depth.
            campo.fields = filho.campos;
            // Dataset fields go after the query's own fields, so the positions of its own fields
            // stay those of the statement's row values that the links read.
            campos.append(campo);
            filhos.push_back(std::move(filho));
        }
    }

    void vincular(fb::Transaction &t)
    {
        comando->vincular(t);
        for (No &filho : filhos)
            filho.vincular(t);
    }

    // The rows, each with its details written into it while its own cursor is open: every
    // query of the tree is a statement of its own, with one cursor open at a time.
    void escrever(packet::DatasetWriter &w, const std::vector<bool> &nulos, qint64 limite)
    {
        // Runs for each fetched master row: it copies the linked values into the child's
        // parameters and writes the child's rows as a nested dataset inside that row.
        const auto detalhes = [&](const fb::Statement::LinhaLida &linha) {
            for (No &filho : filhos) {
                for (const auto &[parametro, campo] : filho.ligacao)
                    filho.comando->definir(parametro, linha.valor(campo));
                w.beginDataset(filho.campos);
                // Only the top level gets the null-column list, while every level shares the byte
                // limit.
                filho.escrever(w, {}, limite);
                w.endDataset();
            }
        };
        comando->escreverLinhas(w, nulos,
            filhos.empty() ? std::function<void(const fb::Statement::LinhaLida &)>() : detalhes,
            limite);
    }
};

LeituraConsulta::LeituraConsulta(
    fb::Transaction &transacao, const Consulta &consulta, const QString &sql)
    : m_raiz(std::make_unique<No>(transacao, consulta, sql))
{ }

LeituraConsulta::~LeituraConsulta() = default;

void LeituraConsulta::vincular(fb::Transaction &transacao)
{
    m_raiz->vincular(transacao);
}

fb::TipoComandoSql LeituraConsulta::tipo() const
{
    return m_raiz->comando->tipo();
}

const QList<packet::FieldDef> &LeituraConsulta::campos() const
{
    return m_raiz->campos;
}

void LeituraConsulta::escrever(packet::DatasetWriter &escritor, const packet::Params &params,
    const std::vector<bool> &nulos, qint64 limiteBytes)
{
    // Only the top statement takes the caller's parameters; the nested ones are set from rows.
    m_raiz->comando->definir(params);
    escritor.begin(m_raiz->campos);
    m_raiz->escrever(escritor, nulos, limiteBytes);
    escritor.end();
}

QList<packet::FieldDef> camposDaConsulta(
    fb::Transaction &transacao, const Consulta &consulta, const QString &sql)
{
    // Prepares the whole tree, copies the top-level fields out and frees every statement when the
    // temporary is destroyed.
    return LeituraConsulta(transacao, consulta, sql).campos();
}

} // namespace vosk::providers
