#pragma once

#include <QString>

namespace vosk::fb {

class Attachment;

// Runs every schema script, in order, on the attachment: the database as the scripts alone make
// it. Throws Erro naming the script and statement.
void rodarEsquema(Attachment &anexo);

// Creates an embedded database at `caminho` (and its missing folders), runs every schema
// script on it and holds its NUMERIC columns to their digits (limitarDigitos). A failure throws
// Erro naming the script and statement (or the table), and removes the half-made file; an
// existing file is never touched (that too is an Erro).
void criarBanco(const QString &caminho, const QString &usuario, const QString &senha);

} // namespace vosk::fb
