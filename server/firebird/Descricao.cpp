/*
 * Prepares a statement without running it, and reports its kind and where each output column comes
 * from. descrever encodes the translated SQL for the transaction's character set and prepares it
 * on the attachment. It then maps the engine's statement type through tipoDoComando and reads the
 * output metadata into OrigemCampo records.
 */
#include "server/firebird/Descricao.h"

#include "server/firebird/Conjunto.h"
#include "server/firebird/FbInterno.h"
#include "server/firebird/SqlNomeado.h"
#include "server/firebird/Transaction.h"

namespace vosk::fb {

using namespace interno;

namespace {

const unsigned DialetoSql = 3;

} // namespace

TipoComandoSql tipoDoComando(unsigned tipo)
{
    // Plain selects and FOR UPDATE selects are both queries; any type not listed here, such as a
    // definition, is Outro.
    switch (tipo) {
    case isc_info_sql_stmt_select:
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

namespace {

QString texto(const char *s)
{
    // A null pointer gives an empty string rather than a crash, and names are trimmed of
    // surrounding spaces.
    return s ? interno::textoDoMotor(s).trimmed() : QString();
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

DescricaoComando descrever(Transaction &transacao, const QString &sql)
{
    // The text prepared is the .sql of traduzirParametros's result rather than the raw text; for
    // WIN1252, codificarSql throws before the engine sees a character that the set lacks.
    const QByteArray bytes = codificarSql(traduzirParametros(sql).sql, transacao.conjunto());
    Referencia<Firebird::IStatement> comando;
    DescricaoComando d;
    protegido([&](Firebird::ThrowStatusWrapper *st) {
        comando = transacao.anexo()->prepare(st, transacao.interface(), unsigned(bytes.size()),
            bytes.constData(), DialetoSql, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        d.tipo = tipoDoComando(comando->getType(st));
        const Referencia<Firebird::IMessageMetadata> meta(comando->getOutputMetadata(st));
        d.campos = origensDe(meta.get(), st);
    });
    // The handle is taken out of comando and handed to encerrar, whose callback calls free on it.
    Firebird::IStatement *livre = comando.soltar();
    encerrar(livre, [](Firebird::IStatement *c, Firebird::ThrowStatusWrapper *st) { c->free(st); });
    return d;
}

} // namespace vosk::fb
