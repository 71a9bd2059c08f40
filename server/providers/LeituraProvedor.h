#pragma once

#include "packet/Packet.h"

namespace vosk::fb {
class Transaction;
}

namespace vosk::providers {

struct Consulta;

// Runs `sql` (the query's own, or the client's command text) with `params` bound by name and
// returns every row with its metadata, also when there are none. Each nested query of
// `consulta` runs once per row with the row's fields of the same names as its parameters; its
// rows fill a dataset field named after it, to any depth. The key fields of each level are
// flagged; a name the query returns twice gets "_1", "_2"... after it. Throws fb::Erro with
// the database's message (a parameter missing or of the wrong kind is named in it).
// `limiteBytes` (when positive) bounds the answer before it is built: once the rows read, of
// every level, would take more than that in the packet, the reading stops and
// RespostaExcedida is thrown.
packet::Dataset lerConsulta(fb::Transaction &transacao, const Consulta &consulta,
    const QString &sql, const packet::Params &params, qint64 limiteBytes = 0);

// Thrown by lerConsulta when the answer passes its limit.
struct RespostaExcedida
{ };

// The same, without running anything: the fields only.
QList<packet::FieldDef> camposDaConsulta(
    fb::Transaction &transacao, const Consulta &consulta, const QString &sql);

} // namespace vosk::providers
