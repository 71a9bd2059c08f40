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

// What the set-up finds in the database before it asks. The central installation (tb_config
// names "VOSK" as default source and "DUVAK" as first index, as "vosk_svr --instalacao-central"
// or a generated base leave it) keeps "VOSK" as its own source: the dialog shows it, fixed, with
// the description tb_fonte holds, and asks for the administrator's password.
struct InstalacaoEncontrada
{
    bool central = false;
    QString descricaoFonte; // the central installation's: "VOSK"'s description, when stored
};

// The own source of the central installation.
inline const QString FonteCentral = QStringLiteral("VOSK");

// The first-run set-up as one script: the administrator "vosk" (created, or its password
// replaced) with the password's stored hash, the installation's own source, and that source as
// the default one. Typed texts go in through QuotedStr only.
QString ScriptInicializacao(
    const DadosInicializacao &dados, const QString &hashSenha, bool firebird = true);

} // namespace vosk::shell
