#pragma once

#include <QString>

class QDateTime;

namespace vosk::server::windows {

// Where the database of "DatabaseName" lives: on this machine (`servidor` empty, opened by the
// embedded engine) or on the Firebird server `servidor`, under the path `caminho` there.
struct LocalBanco
{
    QString servidor;
    QString caminho;

    bool remoto() const { return !servidor.isEmpty(); }
};

// No ":" or a drive path ("C:\dados\db_vosk.gdb"): a local file; otherwise "host:path".
LocalBanco localDoBanco(const QString &databaseName);

// The backup file of `momento` in `pasta`: "db_vosk_" + year, month, day, minutes and hours
// ("yyyymmddnnhh") + ".gbk". When a file of that name already exists there (names compared
// regardless of case), "_2", "_3"... goes before the extension, so a second backup in the
// same minute never overwrites the first.
QString nomeArquivoBackup(const QString &pasta, const QDateTime &momento);

// The database restored beside the live one: its path without the last 4 characters +
// "_RESTORED.GDB".
QString nomeRestaurado(const QString &banco);

// Whether `pasta` holds a file called `nome`, regardless of case.
bool existeSemCaixa(const QString &pasta, const QString &nome);

} // namespace vosk::server::windows
