#include "remote/Argumentos.h"
#include "server/VOSKRdm.h"
#include "server/ValidacaoScript.h"
#include "server/firebird/ErroFb.h"
#include "server/firebird/ExecutarScript.h"
#include "server/firebird/Transaction.h"

namespace vosk::server {

namespace {

const QString ScriptInvalido
    = QStringLiteral("O Script contém erros, portanto nào será executado, favor entrar em contato "
                     "com o suporte técnico.");

} // namespace

// The script runs on a fresh attachment in one transaction of its own: everything or nothing.
// A COMMIT inside it does not split it.
QCborArray TVOSKObjectServer::ExecuteScript(const QCborArray &args)
{
    const remote::Argumentos a(QStringLiteral("ExecuteScript"), args);
    a.exigirQuantidade(2); // Script, Status (in/out)
    const QString script = a.texto(0);

    conectarBanco(); // its errors travel back as an error answer
    if (!scriptValido(script))
        return {ScriptInvalido};

    fb::Transaction t(anexo(), opcoesTransacao());
    const fb::ResultadoScript r = fb::executarScript(t, script);
    if (!r.ok)
        return {r.mensagem}; // `t` rolls back everything as it goes
    try {
        t.commit();
    } catch (const fb::Erro &e) {
        return {e.mensagem()};
    }
    return {QStringLiteral("OK")};
}

} // namespace vosk::server
