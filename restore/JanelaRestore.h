#pragma once

#include <QString>

#include <memory>

namespace vosk::server::windows {
class TRestoreForm;
}

// The one window of vosk_restore: the server's restore dialog over the vosk_svr.ini of
// `pastaPrograma` (with no server sessions to count).
std::unique_ptr<vosk::server::windows::TRestoreForm> criarJanelaRestore(
    const QString &pastaPrograma);

// The title of the program's taskbar entry and message boxes.
QString tituloRestore();
