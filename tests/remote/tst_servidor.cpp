/*
 * Tests the server end to end. A Servidor creates a SessaoFalsa for each connection, all recording
 * into one Registro, and is spoken to through Conexao or a raw socket client. `init` builds a
 * fresh Registro and server for every test with a request limit of 1,024 bytes. `cleanup` destroys
 * the server before the Registro and checks the Registro afterwards. The tests cover calls and
 * errors, answer order, calls sent ahead, concurrency on separate threads, ending sessions,
 * stopping the server mid-call and malformed input.
 */
#include "remote/Conexao.h"
#include "remote/Erros.h"
#include "remote/Mensagens.h"
#include "remote/Quadros.h"
#include "remote/Servidor.h"
#include "tests/remote/SessaoFalsa.h"

#include <QCborMap>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTest>

#include <QThread>
#include <QtEndian>
#include <stdexcept>

#include <array>
#include <memory>

using namespace vosk::remote;

namespace {

// The request limit given to the server; the oversized-frame case sends one byte more than this.
constexpr qint64 limiteDoTeste = 1024;

QByteArray quadro(const QByteArray &corpo)
{
    QByteArray cabecalho(4, '\0');
    qToBigEndian(quint32(corpo.size()), cabecalho.data());
    return cabecalho + corpo;
}

QByteArray quadroRequisicao(const QString &metodo, const QCborArray &args)
{
    return montarQuadro(montarRequisicao(metodo, args));
}

// A fixed seed gives the same bytes on every run, so a failing case can be repeated.
QByteArray aleatorios(quint32 semente, int tamanho)
{
    QRandomGenerator gerador(semente);
    QByteArray bytes(tamanho, '\0');
    for (char &c : bytes)
        c = char(gerador.bounded(256));
    return bytes;
}

// A peer that writes whatever bytes a test gives it and reads frames back.
class ClienteCru
{
public:
    explicit ClienteCru(quint16 porta)
        : m_leitor(LimitePadraoResposta)
    {
        m_socket.connectToHost(QHostAddress::LocalHost, porta);
        m_conectado = m_socket.waitForConnected(5000);
    }

    bool conectado() const { return m_conectado; }

    void enviar(const QByteArray &bytes)
    {
        m_socket.write(bytes);
        // Blocks until every byte is handed to the system or a five-second wait fails.
        while (m_socket.bytesToWrite() > 0 && m_socket.waitForBytesWritten(5000)) { }
    }

    // The next answer, or an invalid value when the server closed first or kept silent.
    QCborValue ler(int timeoutMs = 10'000)
    {
        QByteArray corpo;
        QDeadlineTimer prazo(timeoutMs);
        for (;;) {
            // Frames already buffered are taken before touching the socket, since one read may
            // hold several answers.
            if (m_leitor.proximo(corpo) == LeitorQuadros::Estado::Pronto)
                return QCborValue::fromCbor(corpo);
            if (m_socket.bytesAvailable() > 0) {
                m_leitor.acrescentar(m_socket.readAll());
                continue;
            }
            // Reached only with nothing buffered and nothing to read: a closed socket or an
            // expired deadline gives an invalid value instead of blocking.
            if (m_socket.state() != QAbstractSocket::ConnectedState || prazo.hasExpired())
                return QCborValue(QCborValue::Invalid);
            m_socket.waitForReadyRead(int(prazo.remainingTime()));
        }
    }

    // True when the server closed the connection, after reading whatever it sent first.
    bool fechadoPeloServidor()
    {
        QDeadlineTimer prazo(10'000);
        // Whatever arrives is read and dropped, so pending data does not keep the socket looking
        // busy until the close is seen.
        while (m_socket.state() == QAbstractSocket::ConnectedState && !prazo.hasExpired()) {
            m_socket.waitForReadyRead(int(prazo.remainingTime()));
            m_socket.readAll();
        }
        return m_socket.state() != QAbstractSocket::ConnectedState;
    }

private:
    QTcpSocket m_socket;
    LeitorQuadros m_leitor;
    bool m_conectado = false;
};

QString textoDoErro(const QCborValue &resposta)
{
    // A value that is not a map, or a map without "error", gives an empty string.
    return resposta.toMap().value(QStringLiteral("error")).toString();
}

} // namespace

class TstServidor : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void chamadaEResposta();
    void nomesSemDiferencaDeCaixa_data();
    void nomesSemDiferencaDeCaixa();
    void excecaoViraErroEConexaoSegue_data();
    void excecaoViraErroEConexaoSegue();
    void respostasEmOrdem();
    void chamadasAdiantadas();
    void cinquentaClientesAoMesmoTempo();
    void encerrarAoDesconectar();
    void encerrarAoParar();
    void pararDuranteChamada();
    void entradaInvalida_data();
    void entradaInvalida();
    void portaOcupada();

private:
    void iniciarServidor();
    void conectar(Conexao &conexao);

    std::unique_ptr<Registro> m_registro;
    std::unique_ptr<Servidor> m_servidor;
};

void TstServidor::init()
{
    m_registro = std::make_unique<Registro>();
    iniciarServidor();
}

void TstServidor::cleanup()
{
    // The server goes first so every session has ended before the Registro is inspected and freed.
    m_servidor.reset();
    // The Registro's `foraDaThread` count must be zero once all sessions have ended.
    QCOMPARE(m_registro->foraDaThread(), 0);
    m_registro.reset();
}

void TstServidor::iniciarServidor()
{
    Registro *registro = m_registro.get();
    // The factory holds a raw pointer to the Registro; this is valid because `cleanup` destroys
    // the server before it.
    m_servidor = std::make_unique<Servidor>([registro](const InfoConexao &info) {
        return std::make_unique<SessaoFalsa>(info, *registro);
    });
    m_servidor->definirLimiteRequisicao(limiteDoTeste);
    m_servidor->iniciar(QHostAddress::LocalHost, 0);
    QVERIFY(m_servidor->porta() != 0);
}

void TstServidor::conectar(Conexao &conexao)
{
    conexao.conectar(QStringLiteral("127.0.0.1"), m_servidor->porta());
}

void TstServidor::chamadaEResposta()
{
    Conexao conexao;
    conectar(conexao);
    // One value of each kind the protocol carries, including 2^53, a negative number, null, raw
    // bytes and a tagged packet, and all must come back unchanged.
    const QCborArray valores {QStringLiteral("Orçamento nº 5"), -42, qint64(1) << 53, 1234.5, true,
        QCborValue(nullptr), QByteArray("\x00\xff", 2),
        valorPacote(QByteArray("\xd9\xd9\xf7\xa0", 4))};
    QCOMPARE(conexao.chamar(QStringLiteral("Eco"), valores), valores);
    const QCborArray id = conexao.chamar(QStringLiteral("Id"));
    // Each test has a new server, so its first connection has the identifier 1.
    QCOMPARE(id.at(0).toInteger(), 1);
    QCOMPARE(id.at(1).toString(), QStringLiteral("127.0.0.1"));
    QCOMPARE(m_servidor->conexoesAbertas(), 1);
}

void TstServidor::nomesSemDiferencaDeCaixa_data()
{
    QTest::addColumn<QString>("metodo");
    QTest::newRow("as the client writes it") << QStringLiteral("RollBack");
    QTest::newRow("lower case") << QStringLiteral("rollback");
    QTest::newRow("as registered") << QStringLiteral("Rollback");
}

void TstServidor::nomesSemDiferencaDeCaixa()
{
    QFETCH(QString, metodo);
    Conexao conexao;
    conectar(conexao);
    // Whatever case the name is called with, the answer carries the name as registered.
    QCOMPARE(conexao.chamar(metodo), QCborArray {QStringLiteral("Rollback")});
}

void TstServidor::excecaoViraErroEConexaoSegue_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("ErroChamada") << QStringLiteral("chamada")
                                 << QStringLiteral("Não há período aberto.");
    QTest::newRow("std::exception") << QStringLiteral("padrao") << QStringLiteral("falha de E/S");
    // An exception that is neither ErroChamada nor a std::exception reaches the client only as a
    // generic message.
    QTest::newRow("anything else")
        << QStringLiteral("outro") << QStringLiteral("Erro interno do servidor.");
}

void TstServidor::excecaoViraErroEConexaoSegue()
{
    QFETCH(QString, tipo);
    QFETCH(QString, mensagem);
    Conexao conexao;
    conectar(conexao);
    try {
        conexao.chamar(QStringLiteral("Falhar"), {tipo});
        QFAIL("the call must fail");
    } catch (const ErroChamada &e) {
        QCOMPARE(e.mensagem(), mensagem);
    }
    QVERIFY(conexao.conectado());
    // A failed call leaves the connection usable.
    QCOMPARE(conexao.chamar(QStringLiteral("Somar"), {2, 3}), QCborArray {5});
}

void TstServidor::respostasEmOrdem()
{
    // Sent all at once: the slow first call must still be answered first.
    ClienteCru cliente(m_servidor->porta());
    QVERIFY(cliente.conectado());
    cliente.enviar(quadroRequisicao(QStringLiteral("Dormir"), {100})
        + quadroRequisicao(QStringLiteral("Eco"), {QStringLiteral("b")})
        + quadroRequisicao(QStringLiteral("Falhar"), {QStringLiteral("chamada")})
        + quadroRequisicao(QStringLiteral("Dormir"), {20})
        + quadroRequisicao(QStringLiteral("Eco"), {QStringLiteral("e")}));
    // "Dormir" answers with its argument, so each answer shows which request it belongs to.
    QCOMPARE(cliente.ler(), montarResultado({100}));
    QCOMPARE(cliente.ler(), montarResultado({QStringLiteral("b")}));
    // The error takes its own place in the order and does not shift the answers after it.
    QCOMPARE(cliente.ler(), montarErro(QStringLiteral("Não há período aberto.")));
    QCOMPARE(cliente.ler(), montarResultado({20}));
    QCOMPARE(cliente.ler(), montarResultado({QStringLiteral("e")}));
}

void TstServidor::chamadasAdiantadas()
{
    // The client's side of the same: requests sent ahead, their answers read later in order,
    // a failed one in the middle leaving the others in step.
    Conexao conexao;
    conectar(conexao);
    conexao.adiantar(QStringLiteral("Dormir"), {50});
    conexao.adiantar(QStringLiteral("Falhar"), {QStringLiteral("chamada")});
    conexao.adiantar(QStringLiteral("Eco"), {valorPacote(QByteArray("\xd9\xd9\xf7\xa0", 4))});
    conexao.adiantar(QStringLiteral("Somar"), {2, 3});
    // Nothing is read yet; all four answers are still due.
    QCOMPARE(conexao.adiantadas(), 4);
    // An answer due would be taken for a new call's.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, conexao.chamar(QStringLiteral("Somar"), {1, 1}));
    QCOMPARE(conexao.receberAdiantada(), QCborArray {50});
    try {
        conexao.receberAdiantada();
        QFAIL("the call must fail");
    } catch (const ErroChamada &e) {
        QCOMPARE(e.mensagem(), QStringLiteral("Não há período aberto."));
    }
    QByteArray pacote;
    // The third request's answer carries a packet, so it is taken with the packet receiver and its
    // bytes arrive through the callback.
    conexao.receberPacoteAdiantado([&](QByteArray fatia) { pacote += fatia; });
    QCOMPARE(pacote, QByteArray("\xd9\xd9\xf7\xa0", 4));
    QCOMPARE(conexao.receberAdiantada(), QCborArray {5});
    QCOMPARE(conexao.adiantadas(), 0);
    // With nothing due, asking for an answer is a usage error.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, conexao.receberAdiantada());
    QCOMPARE(conexao.chamar(QStringLiteral("Somar"), {1, 1}), QCborArray {2});

    // A lost connection takes the answers due with it.
    conexao.adiantar(QStringLiteral("Eco"), {1});
    conexao.desconectar();
    // Disconnecting drops the answer still due.
    QCOMPARE(conexao.adiantadas(), 0);
}

void TstServidor::cinquentaClientesAoMesmoTempo()
{
    // Every call of the first round waits until all 50 sessions are inside it: it completes only
    // when each connection runs on its own thread.
    constexpr int clientes = 50;
    std::array<QString, clientes> falhas;
    // Zero-initialised, so a thread that never reached its result leaves `false`.
    std::array<bool, clientes> certos {};
    const quint16 porta = m_servidor->porta();
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < clientes; ++i) {
        // Each thread has its own Conexao and writes only its own slots of the shared arrays,
        // which are read only after every thread has been waited for.
        threads.emplace_back(QThread::create([i, porta, &falhas, &certos] {
            try {
                Conexao conexao;
                conexao.conectar(QStringLiteral("127.0.0.1"), porta);
                const QString marca = QStringLiteral("cliente %1").arg(i);
                // Every session's call gets the number of clients and its own mark, and must
                // answer that mark.
                bool certo = conexao.chamar(QStringLiteral("Encontro"), {clientes, marca})
                    == QCborArray {marca};
                for (int k = 0; k < 5; ++k)
                    certo = certo
                        && conexao.chamar(QStringLiteral("Somar"), {i, k}) == QCborArray {i + k};
                certos[i] = certo;
            } catch (const ErroRemoto &e) {
                falhas[i] = e.mensagem();
            }
        }));
        threads.back()->start();
    }
    for (auto &thread : threads)
        QVERIFY(thread->wait(60'000));
    for (int i = 0; i < clientes; ++i) {
        // An empty text means that thread caught no error.
        QCOMPARE(falhas[i], QString());
        QVERIFY2(certos[i], qPrintable(QStringLiteral("cliente %1").arg(i)));
    }
}

void TstServidor::encerrarAoDesconectar()
{
    Conexao conexao;
    conectar(conexao);
    const qint64 id = conexao.chamar(QStringLiteral("Id")).at(0).toInteger();
    QCOMPARE(m_servidor->conexoesAbertas(), 1);
    conexao.desconectar();
    QVERIFY(!conexao.conectado());
    // The server ends the session after the client goes, so the check is retried until it holds.
    QTRY_COMPARE(m_registro->encerradasAgora(), QList<quint64> {quint64(id)});
    QTRY_COMPARE(m_servidor->conexoesAbertas(), 0);
}

void TstServidor::encerrarAoParar()
{
    std::array<Conexao, 3> conexoes;
    for (Conexao &conexao : conexoes) {
        conectar(conexao);
        conexao.chamar(QStringLiteral("Id"));
    }
    QCOMPARE(m_servidor->conexoesAbertas(), 3);
    // `parar` waits for the sessions: right after it the count is zero and all three have ended,
    // with no retry.
    m_servidor->parar();
    QVERIFY(!m_servidor->ativo());
    QCOMPARE(m_servidor->conexoesAbertas(), 0);
    QList<quint64> encerradas = m_registro->encerradasAgora();
    // The order in which sessions end is not fixed, so the identifiers are sorted first.
    std::sort(encerradas.begin(), encerradas.end());
    QCOMPARE(encerradas, (QList<quint64> {1, 2, 3}));
    try {
        // With a five-second timeout, a call that got no answer would fail here instead of
        // hanging.
        conexoes[0].chamar(QStringLiteral("Eco"), {1}, 5000);
        QFAIL("a call on a stopped server must fail");
    } catch (const ErroConexao &e) {
        QCOMPARE(e.mensagem(), QStringLiteral("A conexão com o servidor foi perdida."));
    }
    QVERIFY(!conexoes[0].conectado());
}

void TstServidor::pararDuranteChamada()
{
    // The running call is let finish and answered; the next one finds the connection closed.
    const quint16 porta = m_servidor->porta();
    QCborArray primeira;
    QString segunda;
    std::unique_ptr<QThread> cliente(QThread::create([porta, &primeira, &segunda] {
        Conexao conexao;
        try {
            conexao.conectar(QStringLiteral("127.0.0.1"), porta);
            primeira = conexao.chamar(QStringLiteral("Dormir"), {300}, 10'000);
            conexao.chamar(QStringLiteral("Eco"), {1}, 10'000);
        } catch (const ErroRemoto &e) {
            segunda = e.mensagem();
        }
    }));
    cliente->start();
    // Stops only after the session is inside the 300 ms call.
    QTRY_COMPARE(m_registro->emCurso(), 1);
    m_servidor->parar();
    // The running call's session has ended by the time `parar` returns.
    QCOMPARE(m_registro->encerradasAgora().size(), 1);
    QVERIFY(cliente->wait(20'000));
    // The call in progress still got its answer before the connection closed.
    QCOMPARE(primeira, QCborArray {300});
    QCOMPARE(segunda, QStringLiteral("A conexão com o servidor foi perdida."));
}

void TstServidor::entradaInvalida_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Checked with `startsWith`, so a row may give only the start of the message.
    QTest::addColumn<QString>("erro"); // the error answer, or how it starts
    QTest::addColumn<bool>("fechada"); // the server closes the connection
    // When set, the answer is not read and only the check with a fresh connection afterwards
    // applies.
    QTest::addColumn<bool>("qualquer"); // only the server's survival is checked

    QTest::newRow("frame longer than the limit")
        << quadro(QByteArray(limiteDoTeste + 1, '\xf6'))
        << QStringLiteral("Requisição inválida: a mensagem tem 1025 bytes, acima do limite de "
                          "1024 bytes.")
        << true << false;
    // The length in the header alone is refused; no body follows.
    QTest::newRow("header claiming 4 GiB")
        << QByteArray("\xff\xff\xff\xff", 4)
        << QStringLiteral("Requisição inválida: a mensagem tem 4294967295 bytes") << true << false;
    // Below this, the frame's boundary is intact, so the server answers with an error and keeps
    // the connection.
    QTest::newRow("bytes that are not CBOR")
        << quadro(QByteArray("\xff\xff\xff", 3))
        << QStringLiteral("Requisição inválida: conteúdo CBOR malformado") << false << false;
    QTest::newRow("empty frame") << quadro(QByteArray())
                                 << QStringLiteral("Requisição inválida: mensagem vazia.") << false
                                 << false;
    QTest::newRow("array instead of map")
        << quadro(QCborArray {QStringLiteral("Eco")}.toCborValue().toCbor())
        << QStringLiteral("Requisição inválida: a mensagem deve ser um mapa.") << false << false;
    QTest::newRow("map without call")
        << quadro(QCborMap {{QStringLiteral("args"), QCborArray()}}.toCborValue().toCbor())
        << QStringLiteral("Requisição inválida: falta o nome do método (\"call\").") << false
        << false;
    QTest::newRow("args not an array") << quadro(
        QCborMap {{QStringLiteral("call"), QStringLiteral("Eco")}, {QStringLiteral("args"), 1}}
            .toCborValue()
            .toCbor()) << QStringLiteral("Requisição inválida: \"args\" deve ser uma lista.")
                                       << false << false;
    // A hand-built request nesting deeper than the 32 levels the message names.
    QTest::newRow("nesting past the limit")
        << quadro(QByteArray("\xa2\x64"
                             "call\x63"
                             "Eco\x64"
                             "args",
                      15)
               + QByteArray(500, '\x81') + "\x01")
        << QStringLiteral("Requisição inválida: aninhamento acima de 32 níveis.") << false << false;
    QTest::newRow("unknown method")
        << quadroRequisicao(QStringLiteral("Inexistente"), {})
        << QStringLiteral("Método desconhecido: Inexistente") << false << false;
    // The name is matched without regard to case, and the message uses the registered spelling.
    QTest::newRow("wrong argument count")
        << quadroRequisicao(QStringLiteral("somar"), {1})
        << QStringLiteral("Argumentos inválidos para Somar: esperados 2, recebidos 1.") << false
        << false;
    QTest::newRow("wrong argument kind")
        << quadroRequisicao(QStringLiteral("Somar"), {QStringLiteral("1"), 2})
        << QStringLiteral(
               "Argumentos inválidos para Somar: o argumento 1 deve ser um número inteiro.")
        << false << false;
    // Random bytes inside a valid frame: only the start of the message is fixed.
    QTest::newRow("random body in a frame, seed 7")
        << quadro(aleatorios(7, 300)) << QStringLiteral("Requisição inválida:") << false << false;
    // Random bytes with no framing: the header may claim any length, so the outcome is not fixed
    // and only the server's survival is checked.
    QTest::newRow("random stream, seed 11") << aleatorios(11, 5000) << QString() << false << true;
    QTest::newRow("random stream, seed 12") << aleatorios(12, 5000) << QString() << false << true;
}

void TstServidor::entradaInvalida()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, erro);
    QFETCH(bool, fechada);
    QFETCH(bool, qualquer);
    {
        ClienteCru cliente(m_servidor->porta());
        QVERIFY(cliente.conectado());
        cliente.enviar(bytes);
        if (!qualquer) {
            const QString resposta = textoDoErro(cliente.ler());
            QVERIFY2(resposta.startsWith(erro), qPrintable(resposta));
            if (fechada) {
                QVERIFY(cliente.fechadoPeloServidor());
            } else {
                // After a non-fatal error, the same connection must still serve calls.
                cliente.enviar(quadroRequisicao(QStringLiteral("Eco"), {QStringLiteral("ainda")}));
                QCOMPARE(cliente.ler(), montarResultado({QStringLiteral("ainda")}));
            }
        }
    }
    Conexao conexao;
    conectar(conexao);
    QCOMPARE(conexao.chamar(QStringLiteral("Somar"), {20, 22}), QCborArray {42});
    conexao.desconectar();
    // Every connection, the raw one included, must end up closed on the server's side.
    QTRY_COMPARE(m_servidor->conexoesAbertas(), 0);
}

void TstServidor::portaOcupada()
{
    // The factory is never called, since listening fails before any connection.
    Servidor outro([](const InfoConexao &) { return std::unique_ptr<Sessao>(); });
    try {
        outro.iniciar(QHostAddress::LocalHost, m_servidor->porta());
        QFAIL("a port in use must not be taken");
    } catch (const ErroConexao &e) {
        QVERIFY2(e.mensagem().startsWith(QStringLiteral("Não foi possível escutar em 127.0.0.1:%1")
                                             .arg(m_servidor->porta())),
            qPrintable(e.mensagem()));
        QVERIFY2(e.mensagem().contains(QStringLiteral("a porta já está em uso")),
            qPrintable(e.mensagem()));
    }
    // A failed start leaves the server inactive.
    QVERIFY(!outro.ativo());
}

QTEST_GUILESS_MAIN(TstServidor)
#include "tst_servidor.moc"
