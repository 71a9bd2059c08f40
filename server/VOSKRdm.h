#pragma once

#include "remote/Despachante.h"
#include "remote/Sessao.h"

#include "packet/Packet.h"

#include <QCborArray>
#include <QString>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

namespace vosk::fb {
class Attachment;
class Transaction;
struct OpcoesTransacao;
struct ParametrosConexao;
} // namespace vosk::fb

namespace vosk::packet {
class DatasetWriter;
}

namespace vosk::providers {
class Provedores;
}

namespace vosk::server {

class AmbienteServidor;

// The server object of one client connection: its own database attachment and its own
// explicit transaction, living on the connection's thread. It answers only Login until a
// login has succeeded.
//
// Transactions: StartTransaction opens a bracket (rolling back one that is open) that Commit
// or Rollback closes. Outside it a read runs in and ends its own transaction and a write
// commits at once. A session that ends with its bracket open rolls it back. Sessions of the
// role "ro_consulta" run read-only transactions.
class TVOSKObjectServer : public remote::Sessao
{
public:
    TVOSKObjectServer(AmbienteServidor &ambiente, const remote::InfoConexao &info);
    ~TVOSKObjectServer() override;

    QCborArray chamar(const QString &metodo, const QCborArray &args) override;
    // A call that answers a data packet (Select, GetRecords, GetConexao) writes its rows into
    // the answer as they are fetched, and a large answer leaves in parts as it is written.
    void responder(
        const QString &metodo, const QCborArray &args, remote::SaidaQuadros &saida) override;
    void encerrar() override;
    // The client left during a call: the statements running for it are cancelled, and the
    // call starts no other (from the watch's thread).
    void cancelar() override;
    bool autenticada() const override { return m_autenticado; }

    // The interface methods: arguments in the order of the interface (in/out ones as the
    // client sent them), results the out values in order (docs/server.md). Those that answer
    // a data packet write it through `escritor`.
    QCborArray Login(const QCborArray &args);
    QCborArray StartTransaction(const QCborArray &args);
    QCborArray Commit(const QCborArray &args);
    QCborArray Rollback(const QCborArray &args);
    void Select(const QCborArray &args, packet::DatasetWriter &escritor);
    QCborArray MaxValue(const QCborArray &args);
    QCborArray ExecuteScript(const QCborArray &args);
    void GetConexao(const QCborArray &args, packet::DatasetWriter &escritor);
    QCborArray DuplicateServico(const QCborArray &args);
    QCborArray DuplicateInsumo(const QCborArray &args);
    QCborArray DuplicateEmpreendimento(const QCborArray &args);
    QCborArray AlteraGrupoLogin(const QCborArray &args);
    QCborArray ExcluiLogin(const QCborArray &args);
    // The provider calls, served by the catalogue of server/providers (VOSKRdmProvedores.cpp).
    void GetRecords(const QCborArray &args, packet::DatasetWriter &escritor);
    QCborArray ApplyUpdates(const QCborArray &args);
    QCborArray Execute(const QCborArray &args);
    QCborArray GetParams(const QCborArray &args);

    bool autenticado() const { return m_autenticado; }
    const QString &perfil() const { return m_perfil; } // lower case

    // The transaction rule, for every method that reads or writes (VOSKRdmTransacao.h):
    // `f(transaction)` runs inside the bracket when one is open, else in a transaction of its
    // own, committed when `f` returns (and, in the second form, `confirmar(result)` is true),
    // rolled back otherwise and when `f` throws.
    template<class F> auto naTransacao(F &&f);
    template<class F, class C> auto naTransacao(F &&f, C &&confirmar);
    // The same, the transaction of its own (if the call needs one) taken from `adiantada`.
    class TransacaoAdiantada;
    template<class F, class C> auto naTransacao(F &&f, C &&confirmar, TransacaoAdiantada adiantada);
    // A transaction of its own for the call, begun on a pooled thread while the call does work
    // that needs no database (an apply decodes its delta): a start waits on the engine's
    // writes. None (invalid) when the bracket is open or the database is not attached yet:
    // naTransacao then starts one as usual. Unused, it is rolled back.
    TransacaoAdiantada adiantarTransacao();

private:
    // An attachment a call is running statements on, for as long as it lives: cancelar()
    // reaches it. Refuses to start when the call was already cancelled.
    class EmUso
    {
    public:
        EmUso(TVOSKObjectServer &sessao, fb::Attachment &anexo);
        ~EmUso();
        EmUso(const EmUso &) = delete;
        EmUso &operator=(const EmUso &) = delete;

    private:
        TVOSKObjectServer &m_sessao;
        fb::Attachment &m_anexo;
    };

    void registrarMetodos();
    // Runs a call with the checks and the error texts of every method.
    template<class F> auto protegido(const QString &metodo, F &&f);
    void exigirSuporteSemAdministrador(const QString &metodo);
    bool gravarSenhaPropria(const QString &provedor, const packet::Delta &delta);
    // Rolls back the bracket, detaches and releases the monitor row: the state before a login.
    void desconectar();
    void encerrarTransacao();
    void conectarBanco();
    // The statements the providers keep prepared are freed: before their attachment ends.
    void descartarLeituras();

    fb::Attachment &anexo();
    fb::OpcoesTransacao opcoesTransacao() const;
    bool somenteLeitura() const;

    // The duplications share their shape: one executable procedure, its output row.
    QCborArray duplicarPrecificavel(
        const QString &metodo, const QString &procedimento, const QCborArray &args);

    // The session's providers, under the current role.
    providers::Provedores &provedores();

    AmbienteServidor &m_ambiente;
    remote::Despachante m_metodos;
    std::unique_ptr<fb::Attachment> m_anexo;
    std::unique_ptr<fb::Transaction> m_transacao; // the explicit bracket
    std::unique_ptr<fb::ParametrosConexao> m_parametros; // the session's, of the last login
    // The database owner's: the password writes and the scripts attach with them.
    std::unique_ptr<fb::ParametrosConexao> m_parametrosDono;
    QString m_endereco; // the peer's real address
    qint64 m_limiteRequisicao; // of a request once logged in, told at the login
    QString m_login; // the logged-in user
    QString m_perfil; // the user's role, trimmed and in lower case
    bool m_suporte = false; // logged in with the support account
    bool m_autenticado = false;
    int FConexaoID = 0;
    bool m_encerrada = false;
    // Keeps dspSQL's last command text and the providers' query trees, prepared on m_anexo.
    std::unique_ptr<providers::Provedores> m_provedores;
    std::mutex m_mutexEmUso; // guards m_emUso: the watch's thread reads it
    std::vector<fb::Attachment *> m_emUso;
    std::atomic<bool> m_cancelada = false;
    // What a call decoded and its answer no longer needs (an apply's delta): freed once the
    // answer is sent, so the client does not wait for it.
    std::shared_ptr<const void> m_soltarDepois;
};

// A transaction begun on a pooled thread. Its holder takes it on its own thread, and one left
// unused is waited for and rolled back there when the holder goes: the attachment it began
// on is never reached from the pooled thread after that.
class TVOSKObjectServer::TransacaoAdiantada
{
public:
    TransacaoAdiantada() = default;
    explicit TransacaoAdiantada(std::future<std::unique_ptr<fb::Transaction>> inicio)
        : m_inicio(std::move(inicio))
    { }
    TransacaoAdiantada(TransacaoAdiantada &&) = default;
    TransacaoAdiantada &operator=(TransacaoAdiantada &&) = delete;
    ~TransacaoAdiantada();

    bool valid() const { return m_inicio.valid(); }
    // Waits for the start; rethrows its error.
    std::unique_ptr<fb::Transaction> get() { return m_inicio.get(); }

private:
    std::future<std::unique_ptr<fb::Transaction>> m_inicio;
};

} // namespace vosk::server
