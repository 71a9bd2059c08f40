/*
 * Implements the server object of one client connection. It registers the interface methods with
 * the dispatcher, checks authentication and the support-account rule before every call, and turns
 * database errors into call errors. A call reaches its method through chamar for plain answers, or
 * through responder for data packets streamed in parts; both paths go through protegido. The
 * session owns one attachment, opened on demand from the last login's parameters, plus an optional
 * explicit transaction. EmUso lists the attachments that are running statements, so cancelar can
 * reach them from the watch's thread.
 */
#include "server/VOSKRdm.h"

#include "remote/Argumentos.h"
#include "remote/Erros.h"
#include "remote/Quadros.h"
#include "remote/RespostaPacote.h"
#include "server/AmbienteServidor.h"
#include "server/MensagemBanco.h"
#include "server/MonitorConexoes.h"
#include "server/Perfis.h"
#include "server/VOSKRdmTransacao.h"
#include "server/firebird/Attachment.h"
#include "server/firebird/ErroFb.h"
#include "server/firebird/Transaction.h"
#include "server/providers/Provedores.h"

#include <QScopeGuard>
#include <QThreadPool>

#include <algorithm>

namespace vosk::server {

namespace {

// Thrown for any call before a successful login, and by conectarBanco when no login has left
// connection parameters behind.
const QString NaoAutenticada = QStringLiteral("Sessão não autenticada: faça o login primeiro.");

} // namespace

// The request limit is only stored here; Login appends it to its answer once the session is
// authenticated.
TVOSKObjectServer::TVOSKObjectServer(AmbienteServidor &ambiente, const remote::InfoConexao &info)
    : m_ambiente(ambiente)
    , m_endereco(info.endereco)
    , m_limiteRequisicao(info.limiteRequisicao)
{
    registrarMetodos();
}

TVOSKObjectServer::~TVOSKObjectServer()
{
    // encerrar runs its body only once because of m_encerrada, so an explicit encerrar before
    // destruction does not detach a second time.
    encerrar();
}

void TVOSKObjectServer::registrarMetodos()
{
    using Metodo = QCborArray (TVOSKObjectServer::*)(const QCborArray &);
    const std::pair<const char *, Metodo> metodos[] = {
        {"Login", &TVOSKObjectServer::Login},
        {"StartTransaction", &TVOSKObjectServer::StartTransaction},
        {"Commit", &TVOSKObjectServer::Commit},
        {"Rollback", &TVOSKObjectServer::Rollback},
        {"MaxValue", &TVOSKObjectServer::MaxValue},
        {"ExecuteScript", &TVOSKObjectServer::ExecuteScript},
        {"DuplicateServico", &TVOSKObjectServer::DuplicateServico},
        {"DuplicateInsumo", &TVOSKObjectServer::DuplicateInsumo},
        {"DuplicateEmpreendimento", &TVOSKObjectServer::DuplicateEmpreendimento},
        {"AlteraGrupoLogin", &TVOSKObjectServer::AlteraGrupoLogin},
        {"ExcluiLogin", &TVOSKObjectServer::ExcluiLogin},
        {"ApplyUpdates", &TVOSKObjectServer::ApplyUpdates},
        {"Execute", &TVOSKObjectServer::Execute},
        {"GetParams", &TVOSKObjectServer::GetParams},
    };
    // Each lambda captures this, which works because the dispatcher is a member and dies with the
    // session.
    for (const auto &[nome, metodo] : metodos)
        m_metodos.registrar(QString::fromLatin1(nome),
            [this, metodo](const QCborArray &args) { return (this->*metodo)(args); });
    // The calls that answer a data packet: one road, from the fetch into the answer.
    using MetodoPacote = void (TVOSKObjectServer::*)(const QCborArray &, packet::DatasetWriter &);
    const std::pair<const char *, MetodoPacote> pacotes[] = {
        {"Select", &TVOSKObjectServer::Select},
        {"GetConexao", &TVOSKObjectServer::GetConexao},
        {"GetRecords", &TVOSKObjectServer::GetRecords},
    };
    for (const auto &[nome, metodo] : pacotes)
        m_metodos.registrarPacote(QString::fromLatin1(nome),
            [this, metodo](const QCborArray &args, packet::DatasetWriter &escritor) {
                (this->*metodo)(args, escritor);
            });
}

template<class F> auto TVOSKObjectServer::protegido(const QString &metodo, F &&f)
{
    // Login is matched without regard to case, so any spelling of it skips both the authentication
    // check and the support check.
    const bool login = metodo.compare(QLatin1String("Login"), Qt::CaseInsensitive) == 0;
    if (!m_autenticado && !login)
        throw remote::ErroChamada(NaoAutenticada);
    // Only fb::Erro is rewritten into user text; a remote::ErroChamada thrown by the checks or by
    // f reaches the caller unchanged.
    try {
        if (m_suporte && !login)
            exigirSuporteSemAdministrador(metodo);
        return f();
    } catch (const fb::Erro &e) {
        throw remote::ErroChamada(mensagemAoUsuario(e));
    }
}

// The support account serves only the first-run set-up: once the administrator exists, its
// session keeps nothing but the end of its bracket.
void TVOSKObjectServer::exigirSuporteSemAdministrador(const QString &metodo)
{
    // Commit and Rollback stay open to the support account, so a bracket it opened can still be
    // closed after the administrator appears.
    for (const char *livre : {"Commit", "Rollback"}) {
        if (metodo.compare(QLatin1String(livre), Qt::CaseInsensitive) == 0)
            return;
    }
    // naTransacao runs the check inside the open bracket when there is one, so rows written
    // earlier in that bracket already count.
    if (naTransacao([](fb::Transaction &t) { return haAdministrador(t); }))
        throw remote::ErroChamada(QStringLiteral(
            "A conta de suporte serve somente à configuração inicial, e o administrador do "
            "sistema já existe: entre com o usuário vosk. Nada foi feito."));
}

QCborArray TVOSKObjectServer::chamar(const QString &metodo, const QCborArray &args)
{
    return protegido(metodo, [&] { return m_metodos.chamar(metodo, args); });
}

void TVOSKObjectServer::responder(
    const QString &metodo, const QCborArray &args, remote::SaidaQuadros &saida)
{
    // Calls without a packet answer go to the base class. The guard clears m_soltarDepois when
    // that call returns or throws, so data a call parked there is freed only after the answer has
    // been written.
    if (!m_metodos.respondePacote(metodo)) {
        const auto soltar = qScopeGuard([this] { m_soltarDepois.reset(); });
        return Sessao::responder(metodo, args, saida);
    }
    // The lambda returns true only because protegido returns f's result. terminar is skipped when
    // writing the packet throws.
    protegido(metodo, [&] {
        remote::RespostaPacote resposta(
            saida, remote::TamanhoPartePadrao, remote::TamanhoPrimeiraParte);
        m_metodos.escreverPacote(metodo, args, resposta.escritor());
        resposta.terminar();
        return true;
    });
}

void TVOSKObjectServer::encerrar()
{
    if (m_encerrada)
        return;
    m_encerrada = true;
    desconectar();
}

TVOSKObjectServer::EmUso::EmUso(TVOSKObjectServer &sessao, fb::Attachment &anexo)
    : m_sessao(sessao)
    , m_anexo(anexo)
{
    // This check runs before registration, so a call that starts after cancelar throws at once
    // instead of running statements.
    if (m_sessao.m_cancelada)
        throw remote::ErroChamada(QStringLiteral("A chamada foi cancelada: o cliente saiu."));
    const std::lock_guard trava(m_sessao.m_mutexEmUso);
    m_sessao.m_emUso.push_back(&m_anexo);
}

TVOSKObjectServer::EmUso::~EmUso()
{
    // One entry: an outer call may hold the same attachment.
    const std::lock_guard trava(m_sessao.m_mutexEmUso);
    auto &emUso = m_sessao.m_emUso;
    emUso.erase(std::find(emUso.begin(), emUso.end(), &m_anexo));
}

void TVOSKObjectServer::cancelar()
{
    // The flag is set before the lock is taken, so any EmUso built afterwards refuses to start.
    // The attachments already listed are cancelled here.
    m_cancelada = true;
    const std::lock_guard trava(m_mutexEmUso);
    for (fb::Attachment *anexo : m_emUso)
        anexo->cancelar();
}

void TVOSKObjectServer::encerrarTransacao()
{
    // Only an active transaction is rolled back, but the pointer is cleared in every case.
    if (m_transacao && m_transacao->ativa()) {
        try {
            m_transacao->rollback();
        } catch (const fb::Erro &) {
            // the attachment is going away: the database rolls it back by itself
        }
    }
    m_transacao.reset();
}

void TVOSKObjectServer::descartarLeituras()
{
    if (m_provedores)
        m_provedores->descartarLeituras();
}

void TVOSKObjectServer::desconectar()
{
    // The order matters: prepared statements are freed and the transaction is ended while the
    // attachment still exists. Errors from detaching are swallowed so that teardown also finishes
    // in the destructor.
    descartarLeituras();
    encerrarTransacao();
    if (m_anexo) {
        try {
            m_anexo->desconectar();
        } catch (const fb::Erro &) { }
        m_anexo.reset();
    }
    // Nothing of the former login stays for the next: not even dspSQL's remembered text.
    m_provedores.reset();
    m_soltarDepois.reset();
    m_parametros.reset();
    m_parametrosDono.reset();
    m_login.clear();
    m_autenticado = false;
    m_suporte = false;
    m_perfil.clear();
    // A positive id means Login created a monitor row. Setting it to zero keeps a second
    // desconectar from releasing that row again.
    if (FConexaoID > 0)
        m_ambiente.monitor().liberada(FConexaoID);
    FConexaoID = 0;
}

// Attaches with the parameters of the last login, dropping the current attachment first.
void TVOSKObjectServer::conectarBanco()
{
    // Unlike desconectar, this method lets an error from detaching propagate to its caller.
    // m_parametros is kept, so a later reconnect uses the same login.
    descartarLeituras();
    encerrarTransacao();
    if (m_anexo) {
        m_anexo->desconectar();
        m_anexo.reset();
    }
    if (!m_parametros)
        throw remote::ErroChamada(NaoAutenticada);
    m_anexo = std::make_unique<fb::Attachment>(fb::Attachment::conectar(*m_parametros));
}

fb::Attachment &TVOSKObjectServer::anexo()
{
    // Reconnecting goes through conectarBanco, which ends any open bracket. The work in that
    // bracket is lost without an error.
    if (!m_anexo || !m_anexo->conectado())
        conectarBanco();
    return *m_anexo;
}

TVOSKObjectServer::TransacaoAdiantada TVOSKObjectServer::adiantarTransacao()
{
    // This method never calls anexo(), so it never connects by itself; it only prepares a start on
    // an attachment that already exists.
    if ((m_transacao && m_transacao->ativa()) || !m_anexo || !m_anexo->conectado())
        return {};
    // A pooled thread: making one per call costs a fifth of a millisecond.
    auto inicio = std::make_shared<std::packaged_task<std::unique_ptr<fb::Transaction>()>>(
        [&anexo = *m_anexo, opcoes = opcoesTransacao()] {
            return std::make_unique<fb::Transaction>(anexo, opcoes);
        });
    TransacaoAdiantada adiantada(inicio->get_future());
    // std::packaged_task cannot be copied, so it is shared through a pointer to give the pool a
    // copyable callable.
    QThreadPool::globalInstance()->start([inicio] { (*inicio)(); });
    return adiantada;
}

TVOSKObjectServer::TransacaoAdiantada::~TransacaoAdiantada()
{
    // A default-constructed holder, or one whose transaction was already taken with get(), has
    // nothing to wait for.
    if (!m_inicio.valid())
        return;
    try {
        // get() blocks until the pooled start finishes. The returned temporary is destroyed at the
        // end of this statement.
        m_inicio.get(); // rolled back here, on the holder's thread
    } catch (...) {
        // it did not start: nothing to undo
    }
}

bool TVOSKObjectServer::somenteLeitura() const
{
    // Any role the database does not know reads only too (it has no rights anyway).
    return m_perfil == QLatin1String("ro_consulta") || !ehPerfilConhecido(m_perfil);
}

fb::OpcoesTransacao TVOSKObjectServer::opcoesTransacao() const
{
    fb::OpcoesTransacao o;
    o.isolamento = fb::Isolamento::LeituraConfirmada;
    // With no wait, a lock conflict fails at once instead of blocking the connection's thread.
    o.esperar = false;
    o.somenteLeitura = somenteLeitura();
    return o;
}

QCborArray TVOSKObjectServer::StartTransaction(const QCborArray &args)
{
    // Any open bracket is rolled back first, and anexo() may reconnect. If the start throws,
    // m_transacao stays empty.
    remote::Argumentos(QStringLiteral("StartTransaction"), args).exigirQuantidade(0);
    encerrarTransacao();
    m_transacao = std::make_unique<fb::Transaction>(anexo(), opcoesTransacao());
    return {};
}

QCborArray TVOSKObjectServer::Commit(const QCborArray &args)
{
    remote::Argumentos(QStringLiteral("Commit"), args).exigirQuantidade(0);
    // Commit with no active bracket does nothing and succeeds.
    if (m_transacao && m_transacao->ativa()) {
        // A failed commit leaves the bracket open for the client's Rollback.
        m_transacao->commit();
    }
    // This line is reached only after a successful commit, or when no bracket was active.
    m_transacao.reset();
    return {};
}

QCborArray TVOSKObjectServer::Rollback(const QCborArray &args)
{
    remote::Argumentos(QStringLiteral("Rollback"), args).exigirQuantidade(0);
    // If the rollback throws, the pointer is kept and the error goes through protegido.
    if (m_transacao && m_transacao->ativa())
        m_transacao->rollback();
    m_transacao.reset();
    return {};
}

QCborArray TVOSKObjectServer::AlteraGrupoLogin(const QCborArray &)
{
    return {};
}

QCborArray TVOSKObjectServer::ExcluiLogin(const QCborArray &)
{
    return {};
}

} // namespace vosk::server
