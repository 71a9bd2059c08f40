#pragma once

#include <QString>
#include <QStringList>

namespace vosk::providers {

// The first table named after FROM in a statement (outside parentheses when there is such a
// FROM), as the database names it: an unquoted name in upper case, a quoted one as written.
// Empty when there is none (no FROM, or a derived table). Literals and comments are skipped.
QString primeiraTabelaDepoisDeFrom(const QString &sql);

// What SQL text from a client may be, read as the engine reads it (server/firebird/LexicoSql.h).
enum class FormaSqlCliente {
    Consulta, // SELECT or WITH
    Alteracao, // INSERT, UPDATE, DELETE, UPDATE OR INSERT, MERGE
    Procedimento, // EXECUTE PROCEDURE name
};
struct SqlCliente
{
    FormaSqlCliente forma = FormaSqlCliente::Consulta;
    QString procedimento; // EXECUTE PROCEDURE's name as the database names it
    QString recusa; // why the text is refused; empty when it may go on to be prepared
};
// Refused: a character WIN1252 lacks; a q'...' literal whose delimiter is not ASCII (in UTF-8
// the engine would read its bytes otherwise); EXECUTE BLOCK, EXECUTE STATEMENT, ON EXTERNAL and
// AS USER (dynamic SQL could reach another database, or this one as another user) and EXECUTE
// anywhere but at the start; any statement of another form. The prepared statement's kind must
// still agree with the form, and a procedure must be one of the database's own.
SqlCliente lerSqlCliente(const QString &sql);
// The refusals: dynamic SQL or a block; a statement of another form.
QString textoSqlDinamico();
QString textoSqlNaoAceito();

// The table a data-changing statement writes: INSERT INTO t, UPDATE t, DELETE FROM t,
// UPDATE OR INSERT INTO t, MERGE INTO t; empty for any other statement.
QString tabelaAlterada(const QString &sql);

// A name between double quotes, inner quotes doubled, for generated SQL.
QString entreAspas(const QString &nome);

// Field names made unique as the packets carry them: a name met before (regardless of case)
// gets "_1", "_2"... after it.
QStringList nomesUnicos(const QStringList &nomes);

} // namespace vosk::providers
