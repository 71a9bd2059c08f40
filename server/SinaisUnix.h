#pragma once

class QCoreApplication;

namespace vosk::server {

// SIGINT and SIGTERM end the application's event loop (on its own thread, without asking the
// windows), so the program stops the way it stops when its window closes.
void encerrarComSinais(QCoreApplication &app);

} // namespace vosk::server
