/*
 * Serves the read calls that take no data provider. Select checks a client's query twice, by its
 * text and then by the engine's prepared type, and streams its rows into the packet. MaxValue runs
 * a query built from its three arguments and returns a single 32-bit integer. GetConexao copies
 * the connection monitor's table.
 */
#include "packet/DatasetWriter.h"
#include "packet/PacketCodec.h"
#include "remote/Argumentos.h"
#include "remote/Erros.h"
#include "remote/Mensagens.h"
#include "server/AmbienteServidor.h"
#include "server/MonitorConexoes.h"
#include "server/SqlSeguro.h"
#include "server/VOSKRdmTransacao.h"
#include "server/firebird/Descricao.h"
#include "server/firebird/Statement.h"
#include "server/providers/Provedores.h"
#include "server/providers/TextoSql.h"

namespace vosk::server {

namespace {

qint32 inteiro32(const packet::Value &v)
{
    // Every branch narrows to 32 bits without a range check. The double branch truncates toward
    // zero, so 41.9 becomes 41.
    if (const auto *n = std::get_if<qint64>(&v))
        return qint32(*n);
    if (const auto *d = std::get_if<Decimal>(&v))
        return qint32(d->comEscala(0).unidades);
    if (const auto *r = std::get_if<double>(&v))
        return qint32(*r);
    return 0; // null: an empty table, or no row matched
}

} // namespace

void TVOSKObjectServer::Select(const QCborArray &args, packet::DatasetWriter &escritor)
{
    const remote::Argumentos a(QStringLiteral("Select"), args);
    a.exigirQuantidade(2); // SQL, Data (in/out: what the client holds is not read)
    const QString sql = a.texto(0);
    // A query in its text, read as the engine reads it, and in its type.
    const QString naoConsulta
        = QStringLiteral("Select aceita somente consultas (SELECT); o comando foi recusado.");
    const providers::SqlCliente cliente = providers::lerSqlCliente(sql);
    // A specific refusal text from the reader goes to the client as it is. The generic text, or
    // any form that is not a query, gets naoConsulta instead.
    if (!cliente.recusa.isEmpty() && cliente.recusa != providers::textoSqlNaoAceito())
        throw remote::ErroChamada(cliente.recusa);
    if (!cliente.recusa.isEmpty() || cliente.forma != providers::FormaSqlCliente::Consulta)
        throw remote::ErroChamada(naoConsulta);
    naTransacao([&](fb::Transaction &t) {
        // Prepared once: its kind, then its rows, into the packet as they are fetched.
        fb::Statement comando(t, sql, false);
        // This second check uses the engine's own statement type, so text that reads as a query
        // but prepares as something else is refused before any row is fetched.
        if (comando.tipo() != fb::TipoComandoSql::Consulta)
            throw remote::ErroChamada(naoConsulta);
        // The rows written are capped by the environment's maxResponse limit.
        comando.escrever(escritor, m_ambiente.limites().maxResposta);
        return true;
    });
}

QCborArray TVOSKObjectServer::MaxValue(const QCborArray &args)
{
    const remote::Argumentos a(QStringLiteral("MaxValue"), args);
    a.exigirQuantidade(3);
    ConsultaMaxima consulta;
    QString erro;
    // On failure, montarMaxValue's error text goes to the client unchanged.
    if (!montarMaxValue(a.texto(0), a.texto(1), a.texto(2), &consulta, &erro))
        throw remote::ErroChamada(erro);
    const packet::Dataset d = naTransacao(
        [&](fb::Transaction &t) { return fb::consultar(t, consulta.sql, consulta.parametros); });
    const qint32 maximo
        = d.rows.empty() || d.rows.front().empty() ? 0 : inteiro32(d.rows.front().at(0));
    return {maximo};
}

void TVOSKObjectServer::GetConexao(const QCborArray &args, packet::DatasetWriter &escritor)
{
    // The single argument is only counted. The table comes from the monitor, not from the
    // database, so no transaction is opened.
    remote::Argumentos(QStringLiteral("GetConexao"), args).exigirQuantidade(1);
    escritor.write(m_ambiente.monitor().tabela());
}

} // namespace vosk::server
