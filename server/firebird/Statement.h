#pragma once

#include "packet/Packet.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "server/firebird/Descricao.h"

namespace vosk::packet {
class DatasetWriter;
}

namespace vosk::fb {

class Transaction;

// A statement prepared in a transaction, run in it or, once rebound, in a later one of the same
// attachment. Parameters are written ":nome" (the same name may
// appear several times, names match regardless of case) or '?' (set by position). Values are
// converted to each parameter's type; a text longer than its column, a number beyond its
// column or a parameter left without a value is an Erro, never a silent cut or a null.
class Statement
{
public:
    // `nomeados` false sends the text as it stands (a PSQL body whose ":variavel" is its own).
    Statement(Transaction &transacao, const QString &sql, bool nomeados = true);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // From now on runs in `transacao`, another transaction of the same attachment, with every
    // parameter unset again: a statement prepared once serves the attachment's later
    // transactions, each seeing what its own transaction sees.
    void vincular(Transaction &transacao);

    // The parameter of each position: its name, or empty for a '?'.
    const QStringList &parametros() const;
    // The table's column behind each parameter, in order, where the statement's description
    // does not give it (a generated INSERT's values, an UPDATE's SET): a value refused there is
    // named by its column.
    void nomearColunas(const QStringList &colunas);
    // The fields of the output row (a SELECT's columns, a procedure's output parameters).
    QList<packet::FieldDef> campos() const;

    // A statement that changes the database's structure (CREATE, ALTER, DROP...).
    bool ehDefinicao() const;
    // What kind of statement it is (a query, a procedure, a change...), as prepared.
    TipoComandoSql tipo() const;

    // Every named parameter from `valores` (extra names are ignored).
    void definir(const packet::Params &valores);
    void definir(int posicao, const packet::Value &valor);

    // Runs a statement that returns no rows; the rows it inserted, changed or deleted.
    qint64 executar();
    // The same when the count is not wanted (an insert's): asking the engine for it costs as
    // much as a fraction of a simple statement.
    void executarSemContar();
    // Every row of a SELECT, or the one output row of EXECUTE PROCEDURE / ... RETURNING.
    packet::Dataset abrir();
    // The same rows one at a time, for results too large to hold; `porLinha` returns false to
    // stop early.
    void percorrer(const std::function<bool(const packet::Row &)> &porLinha);
    // The rows as one dataset packet, the bytes encodeDataset(abrir()) gives, written as they
    // are fetched: no row is held (with the writer's parts, not even the packet). Past
    // `limiteBytes` (when positive) the fetch stops with an Erro: a larger answer is refused,
    // not built.
    void escrever(packet::DatasetWriter &escritor, qint64 limiteBytes = 0);
    // The rows one at a time into a packet being written (begun by the caller): each row's
    // values in field order, then `depois(linha)` before the row closes, where a caller adds
    // values of its own (nested datasets). `nulos`: columns written as null.
    struct LinhaLida
    {
        std::function<packet::Value(int coluna)> valor; // a value of the row just written
    };
    void escreverLinhas(packet::DatasetWriter &escritor, const std::vector<bool> &nulos,
        const std::function<void(const LinhaLida &)> &depois, qint64 limiteBytes = 0);

private:
    struct Dados;
    std::unique_ptr<Dados> d;
};

// One statement, prepared, run and freed.
packet::Dataset consultar(
    Transaction &transacao, const QString &sql, const packet::Params &valores = {});
qint64 executar(Transaction &transacao, const QString &sql, const packet::Params &valores = {});
// A command without parameters or rows (SAVEPOINT, RELEASE SAVEPOINT...) run in `transacao`
// at once, with no statement of ours prepared, described and freed around it.
void executarImediato(Transaction &transacao, const char *sql);

} // namespace vosk::fb
