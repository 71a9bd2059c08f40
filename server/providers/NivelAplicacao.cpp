/*
 * Maps each level of a client's delta onto a database table, deciding for every delta field which
 * column it writes and which fields locate a row. A level's description comes from preparing its
 * query and reading the target table's columns. It is reused within one apply and, for catalogue
 * queries, shared with the server-wide DescricoesConsultas. mapear walks the delta tree, building
 * a Nivel for each delta and checking that its rows fit its fields. When a refusal meets a
 * server-kept description, that cache and this apply's maps are dropped and the tree is mapped
 * again.
 */
#include "server/providers/NivelAplicacao.h"

#include "server/firebird/ErroFb.h"
#include "server/firebird/Statement.h"
#include "server/providers/AplicacaoDelta.h"
#include "server/providers/DescricoesConsultas.h"
#include "server/providers/TextoSql.h"

#include <algorithm>

namespace vosk::providers {

namespace {

int acharNome(const QStringList &nomes, const QString &nome)
{
    // Names of other lengths never match, even regardless of case: only the same length is
    // compared, which spares most of a level's pairs the comparison.
    for (int i = 0; i < nomes.size(); ++i) {
        if (nomes.at(i).size() == nome.size()
            && nomes.at(i).compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString nomeDaTabela(const Consulta &consulta, const QString &sql)
{
    // An explicit table name is upper-cased, so "obra" becomes "OBRA"; otherwise the first table
    // after FROM in the text is used.
    const QString tabela
        = consulta.tabela.isEmpty() ? primeiraTabelaDepoisDeFrom(sql) : consulta.tabela.toUpper();
    if (tabela.isEmpty())
        throw Recusa(QStringLiteral("A consulta %1 não nomeia a tabela que recebe as alterações.")
                         .arg(consulta.nome));
    return tabela;
}

QStringList colunasDaTabela(fb::Transaction &t, const QString &tabela)
{
    // The name is compared as stored, which is why nomeDaTabela upper-cases it, and the columns
    // come back in the table's own order.
    const packet::Dataset d = fb::consultar(t,
        QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                       "WHERE RDB$RELATION_NAME = :TABELA ORDER BY RDB$FIELD_POSITION"),
        {{QStringLiteral("TABELA"), tabela}});
    QStringList colunas;
    for (const packet::Row &r : d.rows)
        colunas.append(std::get<QString>(r.at(0)));
    if (colunas.isEmpty())
        throw Recusa(QStringLiteral("A tabela %1 não existe no banco de dados.").arg(tabela));
    return colunas;
}

// The column of the target table a query field writes, or empty when it is not the table's.
QString colunaDe(const fb::OrigemCampo &origem, const ColunasAlvo &tabela)
{
    if (origem.tabela.compare(tabela.tabela, Qt::CaseInsensitive) == 0)
        return origem.coluna;
    // A field with no source table is still written when its name is one of the table's columns:
    // "preco" with no table, against a table that has PRECO, gives "PRECO".
    if (origem.tabela.isEmpty() && tabela.colunas.contains(origem.nome, Qt::CaseInsensitive))
        return origem.nome.toUpper();
    return {};
}

// Whether two deltas' fields map to the same level: the same names and kinds, in order.
bool mesmosCampos(const QList<packet::FieldDef> &a, const QList<packet::FieldDef> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i).type != b.at(i).type || a.at(i).name != b.at(i).name)
            return false;
    }
    return true;
}

bool ehSenha(const ColunasAlvo &alvo, int campo)
{
    return alvo.tabela == QLatin1String("TB_USUARIO")
        && alvo.colunas.at(campo) == QLatin1String("USER_TX_PASSWORD");
}

} // namespace

InfoConsulta MapaNiveis::descrever(const Consulta &consulta, const QString &sql)
{
    InfoConsulta info;
    fb::DescricaoComando d = fb::descrever(m_transacao, sql);
    info.origens = std::move(d.campos);
    for (const fb::OrigemCampo &o : info.origens)
        info.campos.append(o.nome);
    // campos holds the names of origens by position, made unique by nomesUnicos, so an index found
    // in one serves the other.
    info.campos = nomesUnicos(info.campos);
    info.tabela.tabela = nomeDaTabela(consulta, sql);
    info.tabela.colunas = colunasDaTabela(m_transacao, info.tabela.tabela);
    return info;
}

// A catalogue query's description is kept by the server; a client's command text (dspSQL) is
// described for its apply only.
const InfoConsulta &MapaNiveis::info(const Consulta &consulta, const QString &sql)
{
    // Keyed only by the query, so within one apply a query is described once.
    auto it = m_infos.find(&consulta);
    if (it != m_infos.end())
        return *it->second;
    const bool guardavel = m_descricoes && sql == consulta.sql;
    DescricoesConsultas::Descricao d
        = guardavel ? m_descricoes->achar(m_banco, consulta, m_versao) : nullptr;
    if (d) {
        // Records that a server-kept description was used, which is what lets mapear retry after a
        // refusal.
        m_guardadas = true;
    } else {
        d = std::make_shared<const InfoConsulta>(descrever(consulta, sql));
        if (guardavel)
            m_descricoes->guardar(m_banco, consulta, m_versao, d);
    }
    return *m_infos.emplace(&consulta, std::move(d)).first->second;
}

Nivel MapaNiveis::montar(
    const Consulta &consulta, const InfoConsulta &info, const packet::Delta &delta)
{
    Nivel n;
    n.consulta = &consulta;
    n.alvo.tabela = info.tabela.tabela;
    std::vector<bool> grande;
    QStringList nomesDoDelta;
    for (const packet::FieldDef &f : delta.fields) {
        nomesDoDelta.append(f.name);
        QString coluna;
        bool ehGrande = false;
        if (f.type == packet::FieldType::Dataset) {
            const Consulta *d = acharDetalhe(consulta, f.name);
            if (!d)
                throw Recusa(QStringLiteral("O pacote de alterações traz o conjunto %1, que %2 "
                                            "não tem; nada foi aplicado.")
                                 .arg(f.name, consulta.nome));
            // Every delta field appends exactly one entry to colunas, so the current size is this
            // field's position.
            n.detalhes[int(n.alvo.colunas.size())] = d;
        } else {
            const int i = acharNome(info.campos, f.name);
            if (i < 0)
                throw Recusa(QStringLiteral("O campo %1 do pacote de alterações não pertence a "
                                            "%2; nada foi aplicado.")
                                 .arg(f.name, consulta.nome));
            coluna = colunaDe(info.origens.at(i), info.tabela);
            if (n.alvo.colunas.contains(coluna) && !coluna.isEmpty())
                coluna.clear(); // a column reached twice is written once
            ehGrande = info.origens.at(i).grande;
        }
        n.alvo.colunas.append(coluna);
        grande.push_back(ehGrande);
        if (!coluna.isEmpty() && ehSenha(n.alvo, int(n.alvo.colunas.size()) - 1))
            n.senha = int(n.alvo.colunas.size()) - 1;
    }
    // The save counter, when the delta carries it (a client that does not knows no counter).
    const int versao = consulta.versao.isEmpty() ? -1 : acharNome(nomesDoDelta, consulta.versao);
    // In key-only mode every key must be in the delta and map to a column. Example: keys [ID],
    // counter VERSAO and fields ID, NOME, VERSAO give onde {0, 2}.
    if (m_modo == ModoAtualizacao::SoChave) {
        for (const QString &chave : consulta.chaves) {
            const int i = acharNome(nomesDoDelta, chave);
            if (i < 0 || n.alvo.colunas.at(i).isEmpty())
                throw Recusa(QStringLiteral("O campo-chave %1 de %2 não está no pacote de "
                                            "alterações; nada foi aplicado.")
                                 .arg(chave.toUpper(), consulta.nome));
            n.onde.push_back(i);
        }
        // Set when the query declares no keys, which leaves onde with at most the counter.
        n.semChave = n.onde.empty();
        if (versao >= 0 && !n.alvo.colunas.at(versao).isEmpty())
            n.onde.push_back(versao);
    } else {
        // Otherwise every written column except blobs and the password locates the row.
        for (int i = 0; i < n.alvo.colunas.size(); ++i) {
            if (!n.alvo.colunas.at(i).isEmpty() && !grande[i] && i != n.senha)
                n.onde.push_back(i);
        }
    }
    // The counter is used only when it is among the fields that locate the row.
    if (versao >= 0 && std::find(n.onde.begin(), n.onde.end(), versao) != n.onde.end())
        n.versao = versao;
    return n;
}

void MapaNiveis::mapear(const Consulta &consulta, const QString &sql, const packet::Delta &delta)
{
    try {
        mapearNivel(consulta, sql, delta);
    } catch (const Recusa &) {
        // There is only one retry: after forgetting, achar misses, m_guardadas stays false and a
        // second refusal propagates.
        if (!m_guardadas)
            throw;
        // The delta may follow a structure newer than the descriptions kept.
        m_descricoes->esquecer();
        m_infos.clear();
        m_niveis.clear();
        m_primeiros.clear();
        m_guardadas = false;
        mapearNivel(consulta, sql, delta);
    }
}

void MapaNiveis::duvidar()
{
    // Only the server-kept descriptions are forgotten; this apply's maps stay as they are.
    if (m_descricoes)
        m_descricoes->esquecer();
}

void MapaNiveis::mapearNivel(
    const Consulta &consulta, const QString &sql, const packet::Delta &delta)
{
    const auto primeiro = m_primeiros.find(&consulta);
    // A later delta of the same query with identical fields copies the first delta's level instead
    // of building a new one.
    const bool comoPrimeiro = primeiro != m_primeiros.end() && primeiro->second != &delta
        && mesmosCampos(primeiro->second->fields, delta.fields);
    const Nivel &n = m_niveis
                         .emplace(&delta,
                             comoPrimeiro ? m_niveis.at(primeiro->second)
                                          : montar(consulta, info(consulta, sql), delta))
                         .first->second;
    // emplace leaves an existing entry in place, so only the first delta of each query is
    // recorded.
    m_primeiros.emplace(&consulta, &delta);
    const size_t largura = size_t(delta.fields.size());
    for (const packet::DeltaRow &r : delta.rows) {
        // Inserts carry no original values and deletes no current ones, so only the sides present
        // are checked against the field count.
        const bool temAtual = r.change != packet::Change::Delete;
        const bool temOriginal = r.change != packet::Change::Insert;
        if ((temAtual && (r.current.size() != largura || r.changed.size() != largura))
            || (temOriginal && r.original.size() != largura))
            throw Recusa(QStringLiteral("O pacote de alterações de %1 tem linhas que não "
                                        "correspondem aos seus campos; nada foi aplicado.")
                             .arg(consulta.nome));
        for (const auto &[campo, detalhe] : r.details) {
            auto it = n.detalhes.find(campo);
            // A nested delta must be non-null and sit at a position that montar recorded as a
            // dataset field.
            if (it == n.detalhes.end() || !detalhe)
                throw Recusa(QStringLiteral("O pacote de alterações de %1 traz alterações "
                                            "aninhadas fora de um campo de conjunto; nada foi "
                                            "aplicado.")
                                 .arg(consulta.nome));
            // Detail levels use the catalogue's text, so their descriptions can be kept
            // server-wide.
            mapearNivel(*it->second, it->second->sql, *detalhe);
        }
    }
}

} // namespace vosk::providers
