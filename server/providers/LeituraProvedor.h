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

// How the nested queries of a nested query are read. `Agrupados`: where the catalogue wrote
// both queries' SQL (Consulta::selecaoSimples), a nested query's rows for all the rows of its
// master that one row of the level above has are read with one statement, a join of the two
// tables on the same conditions, and handed to each master row; the packet is the same, byte
// for byte. `PorLinha`: every nested query runs once per master row, the general road.
enum class LeituraDetalhes { Agrupados, PorLinha };

// A provider's query tree, prepared once: `sql` (the query's own, or the client's command
// text) and each nested query of `consulta`. The key fields of each level are flagged; a name
// the query returns twice gets "_1", "_2"... after it. Throws fb::Erro with the database's
// message when a statement does not prepare.
class LeituraConsulta
{
public:
    LeituraConsulta(fb::Transaction &transacao, const Consulta &consulta, const QString &sql,
        LeituraDetalhes detalhes = LeituraDetalhes::Agrupados);
    ~LeituraConsulta();

    // The tree runs from now on in `transacao`, a later transaction of the attachment it was
    // prepared in, with no parameter set: a session keeps a provider's tree prepared and runs
    // it again in each call's transaction.
    void vincular(fb::Transaction &transacao);

    // The kind of the top statement, as prepared.
    fb::TipoComandoSql tipo() const;
    // Every level's fields: a nested query's rows fill a dataset field named after it.
    const QList<packet::FieldDef> &campos() const;
    // The nested queries read for all the rows of their master at once (LeituraDetalhes).
    QStringList agrupados() const;

    // Runs the query with `params` bound by name and writes every row with its metadata (also
    // when there are none) as they are fetched: each nested query's rows are those of its
    // SQL with the row's fields of the same names as its parameters, written into the row, to
    // any depth. `nulos`: top-level columns written as null. Past `limiteBytes` (when positive) the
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
