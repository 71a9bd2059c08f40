#pragma once

#include "packet/Packet.h"
#include "server/providers/AplicacaoDelta.h"
#include "server/providers/TextoSql.h"

#include <QString>

#include <atomic>
#include <map>
#include <memory>

namespace vosk::fb {
class Transaction;
}

namespace vosk::packet {
class DatasetWriter;
}

namespace vosk::providers {

struct Provedor;
class LeituraConsulta;

// The version of the database's structure in one process, shared by its sessions: whatever
// changes the structure (a script, a definition run through Execute) makes it newer, and every
// session drops the statements it kept prepared before its next read, the applies the queries'
// descriptions (DescricoesConsultas) before their next.
using VersaoEsquema = std::atomic<quint64>;

// The four provider calls of one session, over the session's transaction and under its role.
// Each runs in the transaction it is given and neither commits nor rolls it back (the
// session's rule: inside a bracket it stays there, outside the caller commits). A request that
// can't be served throws Recusa (unknown provider, command text where none is allowed, a
// missing right, a delta that does not fit) or fb::Erro with the database's message (a
// statement it refuses, a parameter missing or of the wrong kind).
class Provedores
{
public:
    // `versao`: the process's (its sessions share it); none: the structure changes only
    // through this object's Execute.
    explicit Provedores(const QString &perfil = {}, VersaoEsquema *versao = nullptr);
    ~Provedores();
    Provedores(const Provedores &) = delete;
    Provedores &operator=(const Provedores &) = delete;

    // The session's role, lower case ("ro_admin", "ro_consulta"...).
    void definirPerfil(const QString &perfil) { m_perfil = perfil.toLower(); }
    const QString &perfil() const { return m_perfil; }
    // Where the applies keep the descriptions of the catalogue's queries (the server's, shared
    // by its sessions); none by default.
    void definirDescricoes(const DescricoesDoBanco &descricoes) { m_descricoes = descricoes; }

    // Every row of the provider's query with `params` bound by name, nested details included,
    // with the metadata, also when there are no rows. `commandText` replaces the SQL of dspSQL
    // and is refused by every other provider.
    packet::Dataset GetRecords(fb::Transaction &transacao, const QString &provedor,
        const packet::Params &params, const QString &commandText = {});
    // The same rows written as they are fetched, the SQL prepared once (the answer's road:
    // nothing is held). Past `limiteBytes` (when positive) the fetch stops with fb::Erro.
    // The query tree of a provider with its own SQL stays prepared for the next reads of the
    // same attachment, each in its own transaction; a read that fails drops it.
    void GetRecords(fb::Transaction &transacao, const QString &provedor,
        const packet::Params &params, const QString &commandText, packet::DatasetWriter &escritor,
        qint64 limiteBytes = 0);

    // Applies the client's changes; the per-row errors come back in the result. For dspSQL
    // the table is the first after FROM in `commandText`, or when it is empty, in the last
    // command text this session opened or executed through dspSQL.
    ResultadoAplicacao ApplyUpdates(fb::Transaction &transacao, const QString &provedor,
        const packet::Delta &delta, int maxErrors, const QString &commandText = {});

    // Runs the provider's statement (dspLimpaCronograma, a procedure, DML through dspSQL);
    // the rows it changed.
    qint64 Execute(fb::Transaction &transacao, const QString &provedor,
        const packet::Params &params, const QString &commandText = {});

    // The provider's parameters by name, without values.
    packet::Params GetParams(fb::Transaction &transacao, const QString &provedor);

    // Frees the statements kept prepared (reads and applies): before the attachment they
    // belong to ends.
    void descartarLeituras();

private:
    const Provedor &achar(const QString &nome) const;
    // The provider's SQL; for dspSQL the client's text, checked (with its form in `cliente`).
    QString sqlDe(const Provedor &p, const QString &commandText, SqlCliente *cliente = nullptr);

    // Drops what was kept prepared for another attachment or an older schema.
    void conferirGuardados(const fb::Transaction &transacao);
    std::unique_ptr<LeituraConsulta> leituraDe(
        fb::Transaction &transacao, const Provedor &p, const QString &sql);
    void esquemaAlterado();

    QString m_perfil;
    DescricoesDoBanco m_descricoes;
    QString m_textoSql; // the last command text of dspSQL
    VersaoEsquema m_versaoPropria {0};
    VersaoEsquema *m_versao = &m_versaoPropria;
    // The prepared query trees, by provider, and the applies' statements, of one attachment
    // and one version of the schema.
    std::map<QString, std::unique_ptr<LeituraConsulta>> m_leituras;
    ComandosAplicacao m_aplicacoes;
    const void *m_anexoLeituras = nullptr;
    quint64 m_versaoLeituras = 0;
};

} // namespace vosk::providers
