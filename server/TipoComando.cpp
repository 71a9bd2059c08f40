/*
 * Finds a statement's type by preparing it without executing it, so callers can tell a query that
 * returns rows from other statements. The prepared statement is freed at once, and the status
 * object is disposed on both the normal and the failing path. A failed preparation becomes
 * fb::Erro carrying Firebird's formatted message.
 */
#include "TipoComando.h"

#include "Conjunto.h"
#include "ErroFb.h"
#include "Transaction.h"

#include <firebird/Interface.h>

namespace vosk::server {

namespace {

const unsigned DialetoSql = 3;

QString mensagemDe(Firebird::IMaster *master, const Firebird::IStatus *status)
{
    char texto[2048];
    master->getUtilInterface()->formatStatus(
        texto, sizeof texto, const_cast<Firebird::IStatus *>(status));
    return QString::fromUtf8(texto);
}

} // namespace

bool ehConsulta(fb::Transaction &transacao, const QString &sql)
{
    Firebird::IMaster *master = Firebird::fb_get_master_interface();
    Firebird::IStatus *status = master->getStatus();
    Firebird::ThrowStatusWrapper st(status);
    Firebird::IStatement *comando = nullptr;
    const QByteArray texto = fb::codificar(sql, transacao.conjunto());
    unsigned tipo = 0;
    try {
        // PREPARE_PREFETCH_TYPE asks for the statement type in the prepare reply.
        comando = transacao.anexo()->prepare(&st, transacao.interface(), unsigned(texto.size()),
            texto.constData(), DialetoSql, Firebird::IStatement::PREPARE_PREFETCH_TYPE);
        tipo = comando->getType(&st);
        comando->free(&st);
        comando = nullptr;
    } catch (const Firebird::FbException &e) {
        const QString mensagem = mensagemDe(master, e.getStatus());
        // After a failure the handle is released rather than freed, since free itself may be what
        // threw.
        if (comando)
            comando->release();
        status->dispose();
        throw fb::Erro(mensagem);
    }
    status->dispose();
    // SELECT ... FOR UPDATE counts as a query too.
    return tipo == isc_info_sql_stmt_select || tipo == isc_info_sql_stmt_select_for_upd;
}

} // namespace vosk::server
