#pragma once

#include <QString>

namespace vosk::fb {

// Creates an embedded database at `caminho` (and its missing folders) and runs every schema
// script on it. A failure throws Erro naming the script and statement, and removes the
// half-made file; an existing file is never touched (that too is an Erro).
void criarBanco(const QString &caminho, const QString &usuario, const QString &senha);

} // namespace vosk::fb
