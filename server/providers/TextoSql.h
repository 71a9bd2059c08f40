#pragma once

#include <QString>
#include <QStringList>

namespace vosk::providers {

// The first table named after FROM in a statement (outside parentheses when there is such a
// FROM), as the database names it: an unquoted name in upper case, a quoted one as written.
// Empty when there is none (no FROM, or a derived table). Literals and comments are skipped.
QString primeiraTabelaDepoisDeFrom(const QString &sql);

// The statement's first word, outside comments, is SELECT or WITH: a query in its text.
bool comecaComoConsulta(const QString &sql);

// The text holds EXECUTE STATEMENT or ON EXTERNAL as keywords (not in a literal, a comment or a
// quoted name): dynamic SQL, which could reach another database, or this one as another user.
// No SQL from a client may use it.
bool usaSqlDinamico(const QString &sql);

// The table a data-changing statement writes: INSERT INTO t, UPDATE t, DELETE FROM t,
// UPDATE OR INSERT INTO t, MERGE INTO t; empty for any other statement.
QString tabelaAlterada(const QString &sql);

// A name between double quotes, inner quotes doubled, for generated SQL.
QString entreAspas(const QString &nome);

// Field names made unique as the packets carry them: a name met before (regardless of case)
// gets "_1", "_2"... after it.
QStringList nomesUnicos(const QStringList &nomes);

} // namespace vosk::providers
