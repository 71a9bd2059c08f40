#pragma once

#include "core/Erro.h"
#include "packet/Packet.h"
#include "server/providers/DescricoesConsultas.h"

#include <QStringList>

#include <memory>
#include <unordered_map>
#include <vector>

namespace vosk::fb {
class Statement;
class Transaction;
} // namespace vosk::fb

namespace vosk::providers {

struct Provedor;

// A request refused as a whole (a delta that does not fit the provider, a missing right...):
// nothing of it was applied. The text is what the user is shown.
class Recusa : public vosk::Erro
{
public:
    using vosk::Erro::Erro;
};

// A row the database (or the update rule) refused.
struct ErroLinha
{
    QString caminho; // "" for the top level; "3/qryInsumoPreco" for the nested rows of row 3
    int linha = 0; // the row's position in its delta
    QString mensagem;
    qint64 codigo = 0; // the database's error code, 0 for the server's own refusals
    // A rule of the database the row broke (fb::RecusaRestricao): its kind and the columns, so
    // the client names them as its window does; "versao" and the save counter's column for a row
    // another session changed or deleted since it was read (Consulta::versao); empty for other
    // refusals.
    QString tipo;
    QStringList campos;
};

struct ResultadoAplicacao
{
    int erros = 0;
    std::vector<ErroLinha> linhas;
    bool desfeita = false; // errors went past the maximum: nothing of the delta stays
};

// The per-row errors as a packet: CAMINHO, LINHA, MENSAGEM, CODIGO.
packet::Dataset comoPacote(const ResultadoAplicacao &resultado);

// The statements applies prepared (their INSERTs, UPDATEs and DELETEs), by their exact SQL
// text, all of one attachment: a session keeps them from one apply to its next and drops them
// before its attachment ends or when the database's structure may have changed.
using ComandosAplicacao = std::unordered_map<QString, std::unique_ptr<fb::Statement>>;

// Applies `delta` to the provider's table with generated INSERT, UPDATE and DELETE statements,
// row by row in the delta's order; nested deltas after their master row's insert or change and
// before its delete (a cascading provider leaves the nested rows of a deleted master to the
// database). `sql` is the provider's query (for dspSQL the client's command text), whose
// fields the delta's must be: a field name from the packet reaches the SQL only after it is
// found there. Key-only mode finds a row by the key fields' original values, all-fields mode
// by every field's (large text and binary columns left out); only changed fields are set.
// Runs under a savepoint of `transacao`: when the errors pass `maxErros` (-1: no limit) the
// whole delta is undone. Neither commits nor rolls back the transaction. Throws Recusa when
// the delta does not fit the provider, with nothing applied. `guardados`: statements kept by
// earlier applies in `transacao`'s attachment, reused and added to (none: each apply prepares
// its own); a row the database refuses drops them, as what it was prepared for may be gone.
ResultadoAplicacao aplicarDelta(fb::Transaction &transacao, const Provedor &provedor,
    const QString &sql, const packet::Delta &delta, int maxErros,
    const DescricoesDoBanco &descricoes = {}, ComandosAplicacao *guardados = nullptr);

} // namespace vosk::providers
