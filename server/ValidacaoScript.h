#pragma once

#include <QString>

namespace vosk::server {

// A database script that may be run: it splits into statements (no literal, quoted name or
// comment left open), at least one of them is to be executed, and the parentheses of every
// statement pair up. Nothing runs.
bool scriptValido(const QString &script);

} // namespace vosk::server
