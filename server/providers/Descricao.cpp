/*
 * Prepares an SQL text in a transaction without running it, to learn the statement's kind and, for
 * each output column, its alias, source table, source column and whether it is a blob. Named
 * parameters are translated and the text is encoded in the connection's character set before the
 * prepare. The prepared statement and its metadata are released before returning, and Firebird
 * errors come out as fb::Erro carrying the database's formatted message.
 */
#include "Descricao.h"

#include "Conjunto.h"
#include "ErroFb.h"
#include "SqlNomeado.h"
#include "Transaction.h"

#include <firebird/Interface.h>

namespace vosk::providers {

namespace {

const unsigned DialetoSql = 3;

QString mensagemDe(Firebird::IMaster *master, const Firebird::IStatus *status)
{
    char texto[2048];
    // formatStatus takes a non-const status, hence the cast; the text is written into the fixed
    // buffer.
    master->getUtilInterface()->formatStatus(
        texto, sizeof texto, const_cast<Firebird::IStatus *>(status));
    return QString::fromUtf8(texto);
}

TipoComandoSql tipoDe(unsigned tipo)
{
    switch (tipo) {
    case isc_info_sql_stmt_select:
    // A SELECT ... FOR UPDATE still returns rows, so it counts as a query.
    case isc_info_sql_stmt_select_for_upd:
        return TipoComandoSql::Consulta;
    case isc_info_sql_stmt_exec_procedure:
        return TipoComandoSql::Procedimento;
    case isc_info_sql_stmt_insert:
    case isc_info_sql_stmt_update:
    case isc_info_sql_stmt_delete:
        return TipoComandoSql::Alteracao;
    default:
        return TipoComandoSql::Outro;
    }
}

QString texto(const char *s)
{
    // Null gives an empty string, and trimming drops surrounding spaces so the names compare with
    // plain ones.
    return s ? QString::fromUtf8(s).trimmed() : QString();
}

std::vector<OrigemCampo> origensDe(
    Firebird::IMessageMetadata *meta, Firebird::ThrowStatusWrapper *st)
{
    std::vector<OrigemCampo> r;
    const unsigned n = meta->getCount(st);
    for (unsigned i = 0; i < n; ++i)
        r.push_back({texto(meta->getAlias(st, i)), texto(meta->getRelation(st, i)),
            texto(meta->getField(st, i)), (meta->getType(st, i) & ~1u) == SQL_BLOB});
    return r;
}

} // namespace

DescricaoComando descrever(fb::Transaction &transacao, const QString &sql)
{
    Firebird::IMaster *master = Firebird::fb_get_master_interface();
    Firebird::IStatus *status = master->getStatus();
    Firebird::ThrowStatusWrapper st(status);
    Firebird::IStatement *comando = nullptr;
    Firebird::IMessageMetadata *meta = nullptr;
    const QByteArray bytes = fb::codificar(fb::traduzirParametros(sql).sql, transacao.conjunto());
    DescricaoComando d;
    try {
        comando = transacao.anexo()->prepare(&st, transacao.interface(), unsigned(bytes.size()),
            bytes.constData(), DialetoSql, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        d.tipo = tipoDe(comando->getType(&st));
        meta = comando->getOutputMetadata(&st);
        d.campos = origensDe(meta, &st);
        meta->release();
        meta = nullptr;
        comando->free(&st);
        comando = nullptr;
    } catch (const Firebird::FbException &e) {
        // The message is read before anything is released, and the status is disposed on both
        // paths because every call made here shares it.
        const QString mensagem = mensagemDe(master, e.getStatus());
        if (meta)
            meta->release();
        if (comando)
            comando->release();
        status->dispose();
        throw fb::Erro(mensagem);
    }
    status->dispose();
    return d;
}

} // namespace vosk::providers
