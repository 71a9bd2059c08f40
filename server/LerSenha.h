#pragma once

#include <QString>

namespace vosk::server {

// One line from standard input, without its line break. On a terminal the typed text is not
// echoed and `pergunta` is written to standard error first.
QString lerSenha(const QString &pergunta);

// True when standard input is a terminal.
bool entradaEhTerminal();

} // namespace vosk::server
