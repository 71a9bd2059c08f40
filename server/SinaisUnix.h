#pragma once

class QCoreApplication;

namespace vosk::server {

// SIGINT and SIGTERM end the application's event loop (QCoreApplication::quit on its own
// thread), so the program stops the way it stops when its window closes.
void encerrarComSinais(QCoreApplication &app);

} // namespace vosk::server
