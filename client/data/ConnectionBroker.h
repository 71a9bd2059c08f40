#pragma once

#include "packet/Table.h"
#include "remote/Conexao.h"

#include <QCborArray>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace vosk::data {

class ClientDataSet;

// One refused row of an apply, as the server reports it: the nested delta it is in (`caminho`:
// empty for the top level, else the master row's index and the dataset field's name, repeated
// for each level: {"3", "qryInsumoPreco"}), its index there (`linha`) and the message.
struct ErroAplicacao
{
    QStringList caminho;
    int linha = -1;
    QString mensagem;
    qint64 codigo = 0;
    // A rule of the database the row broke: "chave", "referencia", "referenciado",
    // "obrigatorio" or "verificacao", and the columns concerned (MensagemRecusa.h); empty for
    // any other refusal.
    QString tipo;
    QStringList campos;
};

struct ResultadoAplicacao
{
    int erros = 0;
    std::vector<ErroAplicacao> linhas;
};

// The connection broker: the one connection to the application server that every dataset of
// every window uses. It calls the server's interface methods by name and the provider calls
// (docs/client-data.md gives the message shapes).
//
// Transactions: StartTransaction, Commit and Rollback (by any of these names, in any case)
// go to the server, and the broker keeps the datasets in step with them. A dataset applied
// inside the bracket keeps its change log until Commit has succeeded; then every such
// dataset merges what it sent. Rollback, a new StartTransaction or a lost connection leave
// every change pending, to be sent again.
class ConnectionBroker : public QObject
{
    Q_OBJECT
public:
    explicit ConnectionBroker(QObject *parent = nullptr);
    ~ConnectionBroker() override;

    // Throws remote::ErroConexao. AfterConnect runs after a connection is made (the login);
    // when it throws, the connection is closed again.
    void conectar(const QString &host, quint16 porta);
    void desconectar();
    bool conectado() const;
    std::function<void(ConnectionBroker &)> AfterConnect;
    void definirTempoChamada(int timeoutMs);
    // TLS for the connections made afterwards (remote::Conexao): when, and the look at the
    // server's certificate before any call.
    void definirTls(remote::Conexao::ModoTls modo);
    void definirConferencia(remote::Conexao::ConferirCertificado conferir);

    // Any method of the server by name: the result array (return value and out parameters).
    // Throws remote::ErroChamada with the server's text, remote::ErroConexao when the
    // connection is lost (the bracket is then gone: every change stays pending). A request past
    // the server's limit is refused before it is sent (remote::Conexao), as an ErroChamada.
    QCborArray chamar(const QString &metodo, const QCborArray &args = {});

    // The body of a request the server takes: what its login's answer told (its MaxRequisicao,
    // docs/protocol.md), the default until then and when an older server does not tell. Every
    // call is held to it; a reader of outside files holds what it would import to it.
    qint64 limiteRequisicao() const;

    void StartTransaction();
    void Commit();
    void Rollback();
    bool emTransacao() const { return m_transacao; }

    // The rows of a query, decoded as they arrive into the row store: what
    // ClientDataSet::setData keeps as it is, and what a caller that reads values reads them from
    // (each text made into a QString only when read).
    packet::Table Select(const QString &sql);
    qint32 MaxValue(const QString &tabela, const QString &campo, const QString &condicao);
    packet::Dataset GetConexao();

    // The provider calls.
    packet::Dataset GetRecords(
        const QString &provider, const packet::Params &params, const QString &commandText = {});
    packet::Table GetRecordsTable(
        const QString &provider, const packet::Params &params, const QString &commandText = {});
    ResultadoAplicacao ApplyUpdates(const QString &provider, const packet::Delta &delta,
        int maxErrors, const QString &commandText = {});
    // The same, the delta written by `escrever` straight into the request.
    ResultadoAplicacao ApplyUpdates(const QString &provider,
        const std::function<void(packet::CborWriter &)> &escrever, int maxErrors,
        const QString &commandText = {});
    // The rows the statement changed, when the server tells (-1 otherwise).
    qint64 Execute(
        const QString &provider, const packet::Params &params, const QString &commandText = {});
    packet::Params GetParams(const QString &provider);

    // Calls sent ahead (remote::Conexao::adiantar): each request goes at once, and its answer
    // is taken later by the matching Receber call, in the order sent, while the server works
    // and the client goes on with its own. The receiving calls throw as the plain calls do;
    // DescartarAdiantadas reads and drops every answer still due (a job stopped midway), so
    // the connection can go on. No other call may run while answers are due.
    void AdiantarGetRecords(
        const QString &provider, const packet::Params &params, const QString &commandText = {});
    packet::Table ReceberTabela();
    void AdiantarApplyUpdates(const QString &provider,
        const std::function<void(packet::CborWriter &)> &escrever, int maxErrors,
        const QString &commandText = {});
    ResultadoAplicacao ReceberAplicacao();
    void DescartarAdiantadas();
    int adiantadas() const;

signals:
    // The connection ended without desconectar(): a call found it lost or timed out, or the
    // server closed it while the client waited for the user (noticed by the event loop).
    void conexaoPerdida(const QString &mensagem);

private:
    friend class ClientDataSet;
    void registrar(ClientDataSet *dataSet); // applied inside the bracket
    void esquecer(ClientDataSet *dataSet);
    void descartarAplicados();
    void mesclarAplicados();
    packet::Dataset pacote(const QCborArray &resultado, int posicao, const QString &metodo);
    // A call whose only result is a dataset packet, decoded from the answer as it comes.
    packet::Table lerTabela(const QString &metodo, const QCborArray &args);
    // The packet answer that `receber` hands slice by slice, decoded into a table.
    packet::Table tabelaDe(const QString &metodo,
        const std::function<void(const remote::Conexao::AoReceberFatia &)> &receber);
    ResultadoAplicacao aplicacaoDe(const QCborArray &resposta);
    template<class F> auto naConexao(F &&f) -> decltype(f());

    std::unique_ptr<remote::Conexao> m_conexao;
    bool m_transacao = false;
    std::vector<QPointer<ClientDataSet>> m_aplicados;
};

} // namespace vosk::data
