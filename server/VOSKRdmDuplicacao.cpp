/*
 * Runs the duplication calls. Each one executes a single stored procedure through naTransacao, in
 * the open bracket or in a transaction of its own, and returns the procedure's output row as CBOR
 * values. DuplicateServico and DuplicateInsumo share duplicarPrecificavel and differ only in the
 * procedure name.
 */
#include "remote/Argumentos.h"
#include "remote/Erros.h"
#include "server/VOSKRdmTransacao.h"
#include "server/firebird/Statement.h"

namespace vosk::server {

namespace {

// An in/out argument: null, or a value of the expected kind.
packet::Value entradaSaida(const remote::Argumentos &a, qsizetype posicao, bool texto)
{
    // A null argument becomes an SQL null. Any other value must be text or a 32-bit integer, and
    // the integer is widened to qint64.
    if (a.nulo(posicao))
        return std::monostate {};
    if (texto)
        return a.texto(posicao);
    return qint64(a.inteiro32(posicao));
}

QCborValue cbor(const packet::Value &v)
{
    // Only text and integers are mapped. A column of any other type comes back to the client as
    // null.
    if (const auto *t = std::get_if<QString>(&v))
        return *t;
    if (const auto *n = std::get_if<qint64>(&v))
        return *n;
    return QCborValue(nullptr);
}

packet::Dataset executarProcedimento(
    fb::Transaction &t, const QString &sql, const packet::Params &parametros)
{
    // The statement is prepared, its parameters are set, and its output row is returned as a
    // dataset.
    fb::Statement comando(t, sql);
    comando.definir(parametros);
    return comando.abrir();
}

} // namespace

// DuplicateServico and DuplicateInsumo: source, code, period, new period, then the target
// source and code (in/out); the procedure's output row is the new source and code.
QCborArray TVOSKObjectServer::duplicarPrecificavel(
    const QString &metodo, const QString &procedimento, const QCborArray &args)
{
    const remote::Argumentos a(metodo, args);
    // Argument 0 is the source, arguments 1 to 7 are the integers, and 8 and 9 are the in/out
    // target. For example, i = 0 reads argument 1 into codigo, and i = 6 reads argument 7 into
    // ordem_new.
    a.exigirQuantidade(10);
    packet::Params p;
    p.emplace_back(QStringLiteral("fonte_destino"), entradaSaida(a, 8, true));
    p.emplace_back(QStringLiteral("codigo_destino"), entradaSaida(a, 9, false));
    p.emplace_back(QStringLiteral("fonte"), a.texto(0));
    const char *inteiros[] = {"codigo", "ano", "mes", "ordem", "ano_new", "mes_new", "ordem_new"};
    for (int i = 0; i < 7; ++i)
        p.emplace_back(QString::fromLatin1(inteiros[i]), qint64(a.inteiro32(i + 1)));
    const QString sql
        = QStringLiteral("EXECUTE PROCEDURE %1(:fonte_destino, :codigo_destino, :fonte, :codigo, "
                         ":ano, :mes, :ordem, :ano_new, :mes_new, :ordem_new)")
              .arg(procedimento);
    const packet::Dataset d
        = naTransacao([&](fb::Transaction &t) { return executarProcedimento(t, sql, p); });
    // An output row with fewer than two columns is treated as a failure, and the error names the
    // procedure.
    if (d.rows.empty() || d.rows.front().size() < 2)
        throw remote::ErroChamada(
            QStringLiteral("%1 não devolveu o novo código.").arg(procedimento));
    return {cbor(d.rows.front().at(0)), cbor(d.rows.front().at(1))};
}

QCborArray TVOSKObjectServer::DuplicateServico(const QCborArray &args)
{
    return duplicarPrecificavel(
        QStringLiteral("DuplicateServico"), QStringLiteral("SP_DUPLICATE_SERVICO"), args);
}

QCborArray TVOSKObjectServer::DuplicateInsumo(const QCborArray &args)
{
    return duplicarPrecificavel(
        QStringLiteral("DuplicateInsumo"), QStringLiteral("SP_DUPLICATE_INSUMO"), args);
}

QCborArray TVOSKObjectServer::DuplicateEmpreendimento(const QCborArray &args)
{
    const remote::Argumentos a(QStringLiteral("DuplicateEmpreendimento"), args);
    a.exigirQuantidade(2);
    // Argument 1 is only validated as null or an integer. Its value is never sent, because the
    // procedure takes just the code.
    entradaSaida(a, 1, false);
    const packet::Params p {{QStringLiteral("codigo"), qint64(a.inteiro32(0))}};
    const packet::Dataset d = naTransacao([&](fb::Transaction &t) {
        return executarProcedimento(
            t, QStringLiteral("EXECUTE PROCEDURE SP_DUPLICATE_EMPREENDIMENTO(:codigo)"), p);
    });
    // A missing row or an empty row raises an error that names the procedure, instead of returning
    // nothing.
    if (d.rows.empty() || d.rows.front().empty())
        throw remote::ErroChamada(
            QStringLiteral("SP_DUPLICATE_EMPREENDIMENTO não devolveu o novo código."));
    return {cbor(d.rows.front().at(0))};
}

} // namespace vosk::server
