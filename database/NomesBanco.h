#pragma once

#include <QString>

namespace vosk::database {

// Names of database objects that differ between the two database kinds: Firebird
// identifiers are at most 31 characters, so some tables, views and procedures have
// a shorter name there. Names are matched regardless of case; a name that is the
// same in both kinds comes back unchanged.

// The name of the object called nomeFirebird on Firebird, in the kind asked for:
// the Firebird name itself when firebird is true, else the SQL Server name.
QString nomeObjeto(const QString &nomeFirebird, bool firebird);

// The Firebird name of the object called nomeSqlServer on SQL Server.
QString nomeFirebird(const QString &nomeSqlServer);

} // namespace vosk::database
