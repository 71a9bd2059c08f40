#pragma once

#include <QString>

#include <functional>

namespace vosk::server::windows {

// What the backup and restore dialogs need of the program that opens them.
struct ContextoBanco
{
    QString arquivoIni; // vosk_svr.ini
    QString pastaPrograma; // for the default database when "DatabaseName" is empty
    std::function<int()> sessoesAbertas; // open server sessions; empty in vosk_restore
};

} // namespace vosk::server::windows
