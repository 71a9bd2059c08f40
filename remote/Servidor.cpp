/*
 * Accepts TCP connections on a listener thread and runs each one on a CanalServidor that lives on
 * a QThread of its own. Privado keeps, under one mutex, the counts that the connection limits are
 * judged by. An accepted descriptor goes from Ouvinte to Privado::aceitar, which picks a refusal
 * reason and starts the channel, refused ones included, so those can be told why. Channels report
 * from their own threads through aoMudarLogin and aoTerminar. recolherEncerradas joins the
 * finished threads at the next accept or in parar, which closes the listener, asks every active
 * channel to close and waits on semConexoes.
 */
#include "remote/Servidor.h"

#include "remote/CanalServidor.h"
#include "remote/Erros.h"
#include "remote/Sessao.h"
#include "remote/VigiaSaidas.h"

#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <sys/socket.h>

#include <condition_variable>
#include <future>
#include <map>
#include <mutex>
#include <vector>

namespace vosk::remote {

namespace {

// Hands each accepted descriptor over unopened, so its socket is created on the connection's
// own thread.
class Ouvinte : public QTcpServer
{
public:
    explicit Ouvinte(std::function<void(qintptr)> aceitar)
        : m_aceitar(std::move(aceitar))
    { }

protected:
    // m_aceitar is Privado::aceitar, which takes the mutex, so accepts are judged one at a time on
    // the listener's thread.
    void incomingConnection(qintptr descritor) override { m_aceitar(descritor); }

private:
    std::function<void(qintptr)> m_aceitar;
};

// One accepted connection's bookkeeping, kept in conexoes from iniciarCanal until
// recolherEncerradas; once ativa turns false in aoTerminar, canal is null and the entry only waits
// for its thread to be joined.
struct EntradaConexao
{
    QThread *thread = nullptr;
    CanalServidor *canal = nullptr;
    bool ativa = true;
    QString endereco;
    bool autenticada = false;
    bool recusada = false; // turned away by the limits, with an answer
};

// Connections turned away by the limits that are told why at once; past them, the others are
// closed without a word, so a flood costs no more than this many threads.
constexpr int MaxRecusasRespondidas = 64;

// The peer's address of an accepted descriptor, before any socket object is made for it.
QString enderecoDoPar(qintptr descritor)
{
    sockaddr_storage endereco {};
    socklen_t tamanho = sizeof endereco;
    if (::getpeername(int(descritor), reinterpret_cast<sockaddr *>(&endereco), &tamanho) != 0)
        return QString();
    QHostAddress h(reinterpret_cast<const sockaddr *>(&endereco));
    bool ipv4 = false;
    const quint32 v4 = h.toIPv4Address(&ipv4);
    return ipv4 ? QHostAddress(v4).toString() : h.toString();
}

// Why a listen failed, in the user's language.
QString motivoDaEscuta(QAbstractSocket::SocketError erro, const QString &textoQt)
{
    // Only three errors get a wording of their own; any other falls back to Qt's own text.
    switch (erro) {
    case QAbstractSocket::AddressInUseError:
        return QStringLiteral("a porta já está em uso (outro servidor VOSK já está em execução "
                              "nesta máquina?)");
    case QAbstractSocket::SocketAccessError:
        return QStringLiteral("o sistema não permite escutar nesta porta");
    case QAbstractSocket::SocketAddressNotAvailableError:
        return QStringLiteral("o endereço não pertence a esta máquina");
    default:
        return textoQt;
    }
}

// Adopting the descriptor into a local socket lets abort() drop the connection at once, on the
// listener's thread, with no thread or session spent on it.
void recusar(qintptr descritor)
{
    QTcpSocket socket;
    if (socket.setSocketDescriptor(descritor))
        socket.abort();
}

} // namespace

struct Servidor::Privado
{
    Fabrica fabrica;
    qint64 limiteQuadro = LimitePadraoRequisicao;
    LimitesCbor limites;
    Servidor::LimitesConexao limitesConexao;
    Servidor::ConfigTls tls;
    VigiaSaidas vigia; // outlives every connection: the server waits for them all
    std::map<QString, int> porEndereco; // open connections per peer address
    std::map<QString, int> antesLoginPorEndereco; // of them, those not authenticated
    int antesLogin = 0; // connections not authenticated, in all
    int recusadas = 0; // connections turned away, waiting to be told why

    // Null while not listening; ativo() tests exactly this.
    std::unique_ptr<QThread> threadOuvinte;
    Ouvinte *ouvinte = nullptr; // lives on threadOuvinte
    quint16 porta = 0;

    // Plain standard primitives: thread checkers see through them.
    mutable std::mutex mutex;
    std::condition_variable semConexoes;
    std::map<quint64, EntradaConexao> conexoes;
    int ativas = 0;
    quint64 ultimoId = 0;
    // Set for the span of parar, so an accept already under way closes its descriptor instead of
    // starting a channel.
    bool parando = false;

    void aceitar(qintptr descritor);
    QString motivoDaRecusa(const QString &endereco) const;
    void iniciarCanal(CanalServidor::Config config, const QString &endereco, bool recusada);
    bool recusarAntesDoLogin(const QString &endereco) const;
    void contarAntesLogin(const QString &endereco, int mais);
    void aoMudarLogin(quint64 id, bool autenticada);
    void aoTerminar(quint64 id);
    void recolherEncerradas();
};

void Servidor::Privado::aceitar(qintptr descritor)
{
    // Threads of connections that ended are reaped first, outside the lock, since waiting on them
    // must not hold up other connections' callbacks.
    recolherEncerradas();
    std::unique_lock trava(mutex);
    if (parando) {
        recusar(descritor);
        return;
    }
    const QString endereco = enderecoDoPar(descritor);
    const QString motivo = motivoDaRecusa(endereco);
    // A refused connection still gets a thread to answer with the reason, but only while fewer
    // than MaxRecusasRespondidas are open; the 65th refused at once is closed silently.
    if (!motivo.isEmpty() && recusadas >= MaxRecusasRespondidas) {
        recusar(descritor);
        return;
    }
    CanalServidor::Config config;
    config.descritor = descritor;
    config.id = ++ultimoId;
    config.fabrica = fabrica;
    config.limiteQuadro = limiteQuadro;
    // The pre-login limit can only tighten the frame limit: maxRequisicaoAntesLogin 65536 with
    // limiteQuadro 16777216 gives 65536, and a value above limiteQuadro gives limiteQuadro.
    config.limiteAntesLogin = limitesConexao.maxRequisicaoAntesLogin > 0
        ? qMin(limitesConexao.maxRequisicaoAntesLogin, limiteQuadro)
        : limiteQuadro;
    config.tempoLogin = limitesConexao.tempoLogin;
    config.limites = limites;
    config.tls = tls.identidade;
    config.exigirTlsSempre = tls.exigirSempre;
    config.vigia = &vigia;
    // The callbacks capture Privado, which outlives every channel because parar waits for all of
    // them before Servidor is destroyed.
    config.aoTerminar = [this](quint64 id) { aoTerminar(id); };
    config.aoMudarLogin = [this](quint64 id, bool autenticada) { aoMudarLogin(id, autenticada); };
    // An empty recusa lets the connection in; a non-empty one is the text the channel answers
    // with.
    config.recusa = motivo;
    iniciarCanal(std::move(config), endereco, !motivo.isEmpty());
}

// Why a new connection from that address is turned away; empty when it is let in (under the
// lock).
QString Servidor::Privado::motivoDaRecusa(const QString &endereco) const
{
    const auto doEndereco = porEndereco.find(endereco);
    // maxConexoes is checked against authenticated connections only (ativas minus antesLogin), and
    // maxPorEndereco against every open one from that address; a refused connection counts in
    // neither.
    if ((limitesConexao.maxConexoes > 0 && ativas - antesLogin >= limitesConexao.maxConexoes)
        || (limitesConexao.maxPorEndereco > 0 && doEndereco != porEndereco.end()
            && doEndereco->second >= limitesConexao.maxPorEndereco))
        return QStringLiteral("O servidor de aplicações do VOSK atingiu o número máximo de "
                              "conexões. Tente entrar de novo mais tarde.");
    // The pre-login bound comes after the hard limits, so a full server always answers with the
    // first message.
    if (recusarAntesDoLogin(endereco))
        return QStringLiteral("O servidor de aplicações do VOSK está recebendo muitas conexões "
                              "ao mesmo tempo. Tente entrar de novo em alguns instantes.");
    return QString();
}

void Servidor::Privado::iniciarCanal(
    CanalServidor::Config config, const QString &endereco, bool recusada)
{
    auto *thread = new QThread;
    thread->setObjectName(QStringLiteral("vosk-conexao-%1").arg(config.id));
    const quint64 id = config.id;
    auto *canal = new CanalServidor(std::move(config));
    // The channel is moved onto its thread before start, so iniciar and its socket live there.
    canal->moveToThread(thread);
    QObject::connect(thread, &QThread::started, canal, &CanalServidor::iniciar);
    // Deferred deletions of a finishing thread run on that thread: the socket goes with it.
    QObject::connect(thread, &QThread::finished, canal, &QObject::deleteLater);
    // The entry is added under the caller's lock before the thread starts, so aoTerminar and
    // aoMudarLogin from the new thread always find it.
    conexoes.emplace(id, EntradaConexao {thread, canal, true, endereco, false, recusada});
    // Refused connections count only in recusadas, not in ativas, porEndereco or the pre-login
    // counts, so they never push other peers over a limit.
    if (recusada) {
        ++recusadas;
    } else {
        ++ativas;
        ++porEndereco[endereco];
        contarAntesLogin(endereco, 1);
    }
    thread->start();
}

// Past the threshold, a new unauthenticated connection is refused at random, the more likely
// the nearer the count is to its maximum (under the lock).
bool Servidor::Privado::recusarAntesDoLogin(const QString &endereco) const
{
    const LimitesConexao &l = limitesConexao;
    // Hard caps come first: at maxAntesLogin in all, or maxAntesLoginPorEndereco from this
    // address, the refusal is certain.
    if (l.maxAntesLogin > 0 && antesLogin >= l.maxAntesLogin)
        return true;
    const auto it = antesLoginPorEndereco.find(endereco);
    const int doEndereco = it == antesLoginPorEndereco.end() ? 0 : it->second;
    if (l.maxAntesLoginPorEndereco > 0 && doEndereco >= l.maxAntesLoginPorEndereco)
        return true;
    // Below inicioAntesLogin, or for an address with no unauthenticated connection, nothing is
    // refused at random.
    if (l.inicioAntesLogin <= 0 || antesLogin < l.inicioAntesLogin || doEndereco == 0)
        return false;
    // Example: inicioAntesLogin 10, maxAntesLogin 30, taxaAntesLogin 30, with 20 pending, gives
    // teto 30 and chance 0.3 + 0.7 × 10/20 = 0.65. With maxAntesLogin 0, teto is 11, so the chance
    // is taxa at 10 pending and 1 at 11.
    const int teto = qMax(l.maxAntesLogin, l.inicioAntesLogin + 1);
    const double taxa = qBound(0, l.taxaAntesLogin, 100) / 100.0;
    const double chance
        = taxa + (1 - taxa) * double(antesLogin - l.inicioAntesLogin) / (teto - l.inicioAntesLogin);
    return QRandomGenerator::global()->generateDouble() < chance;
}

void Servidor::Privado::contarAntesLogin(const QString &endereco, int mais)
{
    antesLogin += mais;
    // Entries that fall to zero are erased, so antesLoginPorEndereco holds only addresses with a
    // pending login, and recusarAntesDoLogin reads 0 for the rest.
    if ((antesLoginPorEndereco[endereco] += mais) <= 0)
        antesLoginPorEndereco.erase(endereco);
}

void Servidor::Privado::aoMudarLogin(quint64 id, bool autenticada)
{
    std::unique_lock trava(mutex);
    const auto it = conexoes.find(id);
    // Repeated reports of the same state, and reports after aoTerminar, change nothing, so the
    // pre-login counts move only on a real change.
    if (it == conexoes.end() || !it->second.ativa || it->second.autenticada == autenticada)
        return;
    it->second.autenticada = autenticada;
    contarAntesLogin(it->second.endereco, autenticada ? -1 : 1);
}

void Servidor::Privado::aoTerminar(quint64 id)
{
    std::unique_lock trava(mutex);
    const auto it = conexoes.find(id);
    // A second call for the same id does nothing: ativa keeps the counts from being decremented
    // twice.
    if (it == conexoes.end() || !it->second.ativa)
        return;
    it->second.ativa = false;
    // canal is cleared because the channel is deleted with its thread after this; parar queues
    // fechar only to entries still active.
    it->second.canal = nullptr;
    if (it->second.recusada) {
        --recusadas;
        // notify_all wakes parar, which waits for ativas and recusadas to reach zero.
        semConexoes.notify_all();
        return;
    }
    --ativas;
    if (!it->second.autenticada)
        contarAntesLogin(it->second.endereco, -1);
    if (--porEndereco[it->second.endereco] <= 0)
        porEndereco.erase(it->second.endereco);
    semConexoes.notify_all();
}

void Servidor::Privado::recolherEncerradas()
{
    std::vector<QThread *> encerradas;
    {
        std::unique_lock trava(mutex);
        // Only inactive entries are taken out; active ones stay, with their thread running.
        for (auto it = conexoes.begin(); it != conexoes.end();) {
            if (it->second.ativa) {
                ++it;
                continue;
            }
            encerradas.push_back(it->second.thread);
            it = conexoes.erase(it);
        }
    }
    // Their sessions are gone; the threads are at most a few instructions from their end.
    for (QThread *thread : encerradas) {
        // Joined outside the lock, since other connections' aoTerminar needs the same mutex
        // meanwhile.
        thread->wait();
        delete thread;
    }
}

Servidor::Servidor(Fabrica fabrica)
    : d(std::make_unique<Privado>())
{
    d->fabrica = std::move(fabrica);
}

Servidor::~Servidor()
{
    // Stopping here means no channel callback can reach a destroyed Privado.
    parar();
}

void Servidor::definirLimiteRequisicao(qint64 bytes)
{
    std::unique_lock trava(d->mutex);
    d->limiteQuadro = bytes;
}

void Servidor::definirLimitesConexao(const LimitesConexao &limites)
{
    std::unique_lock trava(d->mutex);
    d->limitesConexao = limites;
}

void Servidor::definirLimitesCbor(const LimitesCbor &limites)
{
    std::unique_lock trava(d->mutex);
    d->limites = limites;
}

void Servidor::definirTls(const ConfigTls &tls)
{
    std::unique_lock trava(d->mutex);
    d->tls = tls;
}

void Servidor::iniciar(const QHostAddress &endereco, quint16 porta)
{
    // A second iniciar while listening does nothing.
    if (d->threadOuvinte)
        return;
    {
        std::unique_lock trava(d->mutex);
        // Judged against the TLS identity set at this moment; the lock pairs with definirTls.
        if (!enderecoLocal(endereco) && !d->tls.identidade.valida())
            throw ErroConexao(
                QStringLiteral("Não é possível escutar em %1:%2 sem um certificado: as conexões "
                               "de fora desta máquina usam TLS.")
                    .arg(endereco.toString(), QString::number(porta)));
    }
    d->threadOuvinte = std::make_unique<QThread>();
    d->threadOuvinte->setObjectName(QStringLiteral("vosk-ouvinte"));
    // The listener is moved to threadOuvinte, and the finished signal deletes it there when that
    // thread ends, so ouvinte is never deleted directly.
    d->ouvinte = new Ouvinte([p = d.get()](qintptr descritor) { p->aceitar(descritor); });
    d->ouvinte->moveToThread(d->threadOuvinte.get());
    QObject::connect(d->threadOuvinte.get(), &QThread::finished, d->ouvinte, &QObject::deleteLater);
    d->threadOuvinte->start();

    std::promise<std::pair<bool, QString>> escuta;
    // listen must run on the thread the listener lives on; the promise carries its result back,
    // and get() blocks, which keeps the by-reference captures alive.
    QMetaObject::invokeMethod(d->ouvinte, [&] {
        const bool ok = d->ouvinte->listen(endereco, porta);
        // serverPort() gives the port the system chose when 0 was asked for.
        d->porta = d->ouvinte->serverPort();
        escuta.set_value(
            {ok, motivoDaEscuta(d->ouvinte->serverError(), d->ouvinte->errorString())});
    });
    const auto [escutando, erro] = escuta.get_future().get();
    if (!escutando) {
        // On failure the thread is stopped and the listener goes with it through deleteLater,
        // leaving the server as it was before iniciar.
        d->threadOuvinte->quit();
        d->threadOuvinte->wait();
        d->threadOuvinte.reset();
        d->ouvinte = nullptr;
        throw ErroConexao(QStringLiteral("Não foi possível escutar em %1:%2: %3")
                              .arg(endereco.toString(), QString::number(porta), erro));
    }
}

void Servidor::parar()
{
    if (!d->threadOuvinte)
        return;
    std::promise<void> fechado;
    // The listener is closed on its own thread first, so no new connection is accepted while the
    // channels are being closed.
    QMetaObject::invokeMethod(d->ouvinte, [&] {
        d->ouvinte->close();
        fechado.set_value();
    });
    fechado.get_future().wait();
    {
        std::unique_lock trava(d->mutex);
        d->parando = true;
        // An active connection's channel can't be deleted while we hold the lock.
        for (const auto &[id, conexao] : d->conexoes) {
            if (conexao.ativa)
                QMetaObject::invokeMethod(
                    conexao.canal, &CanalServidor::fechar, Qt::QueuedConnection);
        }
        // wait releases the lock while waiting, so the channels' aoTerminar can take it.
        d->semConexoes.wait(trava, [this] { return d->ativas == 0 && d->recusadas == 0; });
    }
    d->threadOuvinte->quit();
    d->threadOuvinte->wait();
    d->threadOuvinte.reset();
    d->ouvinte = nullptr;
    d->porta = 0;
    // Every entry is inactive by now, so this joins and deletes all the connection threads.
    d->recolherEncerradas();
    std::unique_lock trava(d->mutex);
    // parando is cleared so iniciar can start the server again.
    d->parando = false;
}

bool Servidor::ativo() const
{
    return d->threadOuvinte != nullptr;
}

quint16 Servidor::porta() const
{
    return d->porta;
}

int Servidor::conexoesAbertas() const
{
    std::unique_lock trava(d->mutex);
    // Refused connections are not counted here.
    return d->ativas;
}

} // namespace vosk::remote
