#pragma once

#include "packet/Packet.h"
#include "server/firebird/Descricao.h"

#include <memory>
#include <vector>

namespace vosk::fb {
class Transaction;
}

namespace vosk::packet {
class DatasetWriter;
}

namespace vosk::providers {

struct Consulta;

// A provider's query tree, prepared once: `sql` (the query's own, or the client's command
// text) and each nested query of `consulta`. The key fields of each level are flagged; a name
// the query returns twice gets "_1", "_2"... after it. Throws fb::Erro with the database's
// message when a statement does not prepare.
class LeituraConsulta
{
public:
    LeituraConsulta(fb::Transaction &transacao, const Consulta &consulta, const QString &sql);
    ~LeituraConsulta();

    // The tree runs from now on in `transacao`, a later transaction of the attachment it was
    // prepared in, with no parameter set: a session keeps a provider's tree prepared and runs
    // it again in each call's transaction.
    void vincular(fb::Transaction &transacao);

    // The kind of the top statement, as prepared.
    fb::TipoComandoSql tipo() const;
    // Every level's fields: a nested query's rows fill a dataset field named after it.
    const QList<packet::FieldDef> &campos() const;

    // Runs the query with `params` bound by name and writes every row with its metadata (also
    // when there are none) as they are fetched: each nested query runs once per row, with the
    // row's fields of the same names as its parameters, its rows written into the row, to any
    // depth. `nulos`: top-level columns written as null. Past `limiteBytes` (when positive) the
    // fetch stops with an fb::Erro. Throws fb::Erro with the database's message (a parameter
    // missing or of the wrong kind is named in it).
    void escrever(packet::DatasetWriter &escritor, const packet::Params &params,
        const std::vector<bool> &nulos = {}, qint64 limiteBytes = 0);

private:
    struct No;
    std::unique_ptr<No> m_raiz;
};

// The fields of the query tree, without running anything.
QList<packet::FieldDef> camposDaConsulta(
    fb::Transaction &transacao, const Consulta &consulta, const QString &sql);

} // namespace vosk::providers
