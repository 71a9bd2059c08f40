#pragma once

#include <QString>

#include <vector>

namespace vosk::fb {

class Transaction;

enum class TipoComandoSql {
    Consulta, // SELECT, also of a selectable procedure
    Procedimento, // EXECUTE PROCEDURE: at most one output row
    Alteracao, // INSERT, UPDATE, DELETE, UPDATE OR INSERT, MERGE
    Outro, // definitions, transaction control, EXECUTE BLOCK without output...
};

// Where an output column comes from: the table and column behind its alias, when the
// database knows them (not for expressions, nor always through unions).
struct OrigemCampo
{
    QString nome; // the alias, as the database returns it
    QString tabela;
    QString coluna;
    bool grande = false; // BLOB: large text or binary, never compared in a WHERE
};

struct DescricaoComando
{
    TipoComandoSql tipo = TipoComandoSql::Outro;
    std::vector<OrigemCampo> campos;
};

// The kind of a prepared statement, from the type the database gives it.
TipoComandoSql tipoDoComando(unsigned tipoFirebird);

// Prepares the statement (":nome" parameters allowed) in `transacao` and describes it;
// nothing runs. Throws fb::Erro with the database's message when it does not prepare.
DescricaoComando descrever(Transaction &transacao, const QString &sql);

} // namespace vosk::fb
