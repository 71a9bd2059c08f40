#include "remote/Argumentos.h"
#include "remote/Erros.h"
#include "server/AmbienteServidor.h"
#include "server/DireitosBanco.h"
#include "server/VOSKRdm.h"
#include "server/ValidacaoScript.h"
#include "server/firebird/Attachment.h"
#include "server/firebird/ErroFb.h"
#include "server/firebird/ExecutarScript.h"
#include "server/firebird/Transaction.h"

namespace vosk::server {

namespace {

const QString ScriptInvalido
    = QStringLiteral("O Script contém erros, portanto nào será executado, favor entrar em contato "
                     "com o suporte técnico.");

} // namespace

// Scripts change the database's structure: only an administrator runs them (and the support
// account while the installation has no administrator, for the first-run set-up). A script runs
// on an attachment of its own, as the database's owner, in one transaction: everything or
// nothing, whatever COMMIT or ROLLBACK it holds. The session's attachment and its bracket are
// not touched.
QCborArray TVOSKObjectServer::ExecuteScript(const QCborArray &args)
{
    const remote::Argumentos a(QStringLiteral("ExecuteScript"), args);
    a.exigirQuantidade(2); // Script, Status (in/out)
    const QString script = a.texto(0);
    if (m_perfil != QLatin1String("ro_admin"))
        throw remote::ErroChamada(QStringLiteral(
            "Somente o perfil Administrador (ro_admin) tem o direito de executar scripts no "
            "banco de dados; nada foi executado."));
    if (!scriptValido(script))
        return {ScriptInvalido};

    fb::Attachment dono = fb::Attachment::conectar(*m_parametrosDono); // errors: an error answer
    const EmUso emUso(*this, dono);
    fb::Transaction t(dono);
    const fb::ResultadoScript r = fb::executarScript(t, script);
    if (!r.ok)
        return {r.mensagem}; // `t` rolls back everything as it goes
    try {
        t.commit();
    } catch (const fb::Erro &e) {
        return {e.mensagem()};
    }
    // A column the script added is held to its digits at once.
    limitarDigitosDoBanco(dono);
    // The sessions' prepared statements and the applies' descriptions may no longer fit.
    ++m_ambiente.versaoEsquema();
    return {QStringLiteral("OK")};
}

} // namespace vosk::server
