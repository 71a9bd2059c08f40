#pragma once

#include <QStringList>

namespace vosk::database {

// File names of the schema scripts ("01_tabelas_administracao.sql", ...), in the
// order they must run: the lexical order of the names.
QStringList nomesScriptsDoEsquema();

// The texts of the schema scripts, in the order of nomesScriptsDoEsquema().
// Statements end with ";"; a PSQL block is wrapped in "SET TERM ^ ;" ... "SET TERM ; ^".
QStringList scriptsDoEsquema();

} // namespace vosk::database
