#pragma once

#include "packet/Packet.h"

#include <QString>
#include <QStringList>

#include <QHash>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "server/firebird/Descricao.h"

namespace vosk::packet {
class DatasetWriter;
}

namespace vosk::fb {

class Transaction;

// What a column or a parameter holds, as the database describes it. Two columns of one type
// hold a value in the same bytes, and a value read from one is written unchanged to the other.
struct TipoColuna
{
    unsigned tipo = 0;
    int escala = 0;
    unsigned comprimento = 0;
    int subtipo = 0;
    unsigned conjunto = 0;
    bool naLinha = true; // the value lies in the row itself (not a blob or an array)
    bool operator==(const TipoColuna &) const = default;
};

// Rows that a query reading the rows of several masters at once returned, kept by master
// while those masters' rows are written (Statement::guardarPorMestre).
class LinhasPorMestre
{
public:
    // False before a read, or when the rows did not come master by master (every row of one
    // master after the other): then they must not be used.
    bool validas() const { return m_validas; }
    // Lets the rows go (the next read keeps new ones).
    void esvaziar() { *this = LinhasPorMestre(); }

private:
    friend class Statement;
    // The rows' messages, in blocks that never move (a large read is not copied as it grows):
    // row r is message r % m_porBloco of block r / m_porBloco.
    std::vector<std::unique_ptr<qint64[]>> m_blocos;
    size_t m_palavras = 0; // one message's size, in qint64
    size_t m_porBloco = 0;
    const qint64 *mensagem(size_t linha) const
    {
        return m_blocos[linha / m_porBloco].get() + (linha % m_porBloco) * m_palavras;
    }
    size_t m_desde = 0; // the row's first column
    QHash<QByteArray, std::pair<size_t, size_t>> m_grupos; // master's values -> rows [from, to)
    bool m_validas = false;
};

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
    // The fields of the output row (a SELECT's columns, a procedure's output parameters).
    QList<packet::FieldDef> campos() const;

    // A statement that changes the database's structure (CREATE, ALTER, DROP...).
    bool ehDefinicao() const;
    // What kind of statement it is (a query, a procedure, a change...), as prepared.
    TipoComandoSql tipo() const;
    // The types of the output columns and of the parameters.
    std::vector<TipoColuna> tiposDosCampos() const;
    std::vector<TipoColuna> tiposDosParametros() const;

    // Every named parameter from `valores` (extra names are ignored).
    void definir(const packet::Params &valores);
    void definir(int posicao, const packet::Value &valor);

    // Runs a statement that returns no rows; the rows it inserted, changed or deleted.
    qint64 executar();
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
        // Those columns' values as stored, byte for byte (a text's padding and accents as
        // they are); none when one of them is null or is not in the row (a blob).
        std::function<std::optional<QByteArray>(const std::vector<int> &colunas)> chave;
    };
    void escreverLinhas(packet::DatasetWriter &escritor, const std::vector<bool> &nulos,
        const std::function<void(const LinhaLida &)> &depois, qint64 limiteBytes = 0);

    // For a query that reads the rows of several masters at once: its first column is the
    // master row's RDB$DB_KEY, the second the row's own (null: a master with no rows), the next
    // `chave` the master's values the rows go with, the rest the row. Runs it and keeps every
    // row in `linhas` under the master's values (LinhaLida::chave), each master's rows in the
    // order they came; of two masters with the same values, the rows of the first.
    void guardarPorMestre(LinhasPorMestre &linhas, int chave);
    // The rows kept for the master whose values are `mestre`, written as escreverLinhas
    // writes its rows (the columns after the master's values); none for no master.
    void escreverGuardadas(packet::DatasetWriter &escritor, const LinhasPorMestre &linhas,
        const std::optional<QByteArray> &mestre,
        const std::function<void(const LinhaLida &)> &depois, qint64 limiteBytes = 0);

private:
    struct Dados;
    std::unique_ptr<Dados> d;
};

// One statement, prepared, run and freed.
packet::Dataset consultar(
    Transaction &transacao, const QString &sql, const packet::Params &valores = {});
qint64 executar(Transaction &transacao, const QString &sql, const packet::Params &valores = {});

} // namespace vosk::fb
