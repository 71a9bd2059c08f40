#pragma once

#include <QString>

namespace vosk::server {

// Section "FIREBIRD" of vosk_svr.ini: how the sessions attach to the database.
struct ConfigBanco
{
    QString databaseName; // never empty: the embedded default when the file leaves it empty
    QString userName;
    QString password; // never logged, never shown
    QString lcCtype;
};

// Section "SERVIDOR": where the server listens.
struct ConfigRede
{
    quint16 porta = 2110;
    QString endereco; // empty: every address
};

// The settings file beside the program.
QString caminhoIni(const QString &pastaPrograma);

// The embedded default database: the program's folder less its last 4 characters (the "bin"
// folder's parent) followed by "database/db_vosk.gdb".
QString bancoPadrao(const QString &pastaPrograma);

ConfigBanco lerConfigBanco(const QString &arquivoIni, const QString &pastaPrograma);
ConfigRede lerConfigRede(const QString &arquivoIni);

// Writes "DatabaseName" when it differs from what the file holds; false, with the reason, when
// the file could not be written.
bool gravarDatabaseName(const QString &arquivoIni, const QString &nome, QString *erro);

} // namespace vosk::server
