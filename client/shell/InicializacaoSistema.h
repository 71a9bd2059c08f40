#pragma once

#include <QString>

namespace vosk::shell {

// What the first-run set-up dialog asks for.
struct DadosInicializacao
{
    QString sigla; // the installation's own price source, upper case, trimmed
    QString descricao;
    QString senha; // the administrator's password
};

// The first-run set-up as one script: the administrator "vosk" (created, or its password
// replaced) with the password's stored hash, the installation's own source, and that source as
// the default one. Typed texts go in through QuotedStr only.
QString ScriptInicializacao(
    const DadosInicializacao &dados, const QString &hashSenha, bool firebird = true);

} // namespace vosk::shell
