#pragma once

// Internal to the apply: how one level of a delta maps onto its table.

#include "packet/Packet.h"
#include "server/firebird/Descricao.h"
#include "server/providers/Catalogo.h"
#include "server/providers/DescricoesConsultas.h"
#include "server/providers/SqlAplicacao.h"

#include <map>
#include <memory>

namespace vosk::fb {
class Transaction;
}

namespace vosk::providers {

// What the database tells of a query: asked once per apply, or kept by the server
// (DescricoesConsultas).
struct InfoConsulta
{
    QStringList campos; // the query's field names, as the packets carry them
    std::vector<fb::OrigemCampo> origens;
    ColunasAlvo tabela; // the target table and all its columns
};

struct Nivel
{
    const Consulta *consulta = nullptr;
    ColunasAlvo alvo; // per delta field
    std::vector<int> onde; // the fields of the WHERE clause
    int versao = -1; // the query's save counter among them (Consulta::versao)
    bool semChave = false; // key-only with no key fields: modifications and deletes refused
    int senha = -1; // the user password field, stored as a hash
    std::map<int, const Consulta *> detalhes; // dataset field of the delta -> nested query
};

class MapaNiveis
{
public:
    // `descricoes` keeps the queries' descriptions of its database from one apply to the next.
    MapaNiveis(
        fb::Transaction &transacao, ModoAtualizacao modo, const DescricoesDoBanco &descricoes = {})
        : m_transacao(transacao)
        , m_modo(modo)
        , m_descricoes(descricoes.descricoes)
        , m_banco(descricoes.banco)
        , m_versao(descricoes.versao)
    { }

    // Checks the whole delta against the provider's query and its nested queries, and maps
    // every level. Throws Recusa naming what does not fit (by the database's structure of
    // now: a delta that does not fit descriptions kept is checked again against new ones).
    void mapear(const Consulta &consulta, const QString &sql, const packet::Delta &delta);
    // The database refused a row: the descriptions kept may no longer hold.
    void duvidar();

    const Nivel &nivel(const packet::Delta &delta) const { return m_niveis.at(&delta); }

private:
    void mapearNivel(const Consulta &consulta, const QString &sql, const packet::Delta &delta);
    InfoConsulta descrever(const Consulta &consulta, const QString &sql);
    const InfoConsulta &info(const Consulta &consulta, const QString &sql);
    Nivel montar(const Consulta &consulta, const InfoConsulta &info, const packet::Delta &delta);

    fb::Transaction &m_transacao;
    ModoAtualizacao m_modo;
    DescricoesConsultas *m_descricoes;
    QString m_banco;
    quint64 m_versao;
    bool m_guardadas = false; // a description came from m_descricoes
    std::map<const Consulta *, std::shared_ptr<const InfoConsulta>> m_infos;
    std::map<const packet::Delta *, Nivel> m_niveis;
    // Per query, the first delta mapped for it: the nested deltas of one query (one per
    // master row) mostly carry the same fields, and share its level.
    std::map<const Consulta *, const packet::Delta *> m_primeiros;
};

} // namespace vosk::providers
