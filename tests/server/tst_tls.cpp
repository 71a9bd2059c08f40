// The protocol over TLS against a real server: the certificate made by the server's own
// generator, a login and a large answer through the encrypted channel, the caller's look at the
// certificate, and peers that speak the wrong way or garbage.

#include "remote/Conexao.h"
#include "remote/Erros.h"
#include "remote/Servidor.h"
#include "remote/Sessao.h"
#include "remote/Tls.h"
#include "server/CertificadoServidor.h"
#include "server/Configuracao.h"
#include "server/ProgramaServidor.h"
#include "tests/server/ServidorDeTeste.h"

#include <QRandomGenerator>
#include <QSslCertificate>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace vosk;
using remote::Conexao;

// Shares one test server across all cases. The server uses the identity made in initTestCase and
// requires TLS on every connection. A case that changes the server's TLS setting restores it with
// servirCom before it ends.
class TstTls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void theGeneratorKeepsTheKeyToItsOwner();
    void logsInAndAnswersOverTls();
    void theCallerMayRefuseTheCertificate();
    void aPlainPeerIsToldTlsIsRequired();
    void aTlsClientOfAPlainServerFailsCleanly();
    void garbageHandshakesLeaveTheServerServing_data();
    void garbageHandshakesLeaveTheServerServing();
    void listeningBeyondThisMachineNeedsACertificate();
    void theSettingsIdentityAtStart_data();
    void theSettingsIdentityAtStart();

private:
    // Builds paths inside the temporary folder, which lasts as long as the test object.
    QString arquivo(const char *nome) const { return m_pasta.filePath(QString::fromLatin1(nome)); }
    void servirCom(const remote::IdentidadeTls &identidade);
    std::unique_ptr<Conexao> conectarTls(QString *impressao = nullptr);
    void conferirQueServe();

    // QTemporaryDir removes the folder and the generated files when the test object is destroyed.
    QTemporaryDir m_pasta;
    // Holds the identity loaded back from the generated files. m_impressao holds the fingerprint
    // the generator returned, and the other tests compare what clients see with these two.
    remote::IdentidadeTls m_identidade;
    QString m_impressao;
    std::unique_ptr<ServidorDeTeste> m_srv;
};

void TstTls::initTestCase()
{
    QVERIFY(m_pasta.isValid());
    QVERIFY(remote::tlsDisponivel());
    // The generator returns the certificate's fingerprint, and loading the files back must give
    // the same one.
    m_impressao = server::gerarCertificado(arquivo("a.crt"), arquivo("a.key"), "servidor-a");
    m_identidade = remote::carregarIdentidade(arquivo("a.crt"), arquivo("a.key"));
    QCOMPARE(remote::impressaoDigital(m_identidade.certificado), m_impressao);
    m_srv = std::make_unique<ServidorDeTeste>();
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    // The user ana logs in after each disturbance to prove the server still serves.
    m_srv->criarUsuario("ana", "orcar", "ro_orcamento");
    servirCom(m_identidade);
}

// Every connection must speak TLS, this machine's too: the tests reach it on 127.0.0.1.
void TstTls::servirCom(const remote::IdentidadeTls &identidade)
{
    // The server is stopped and restarted around the change, so the new setting is in place before
    // it listens again.
    m_srv->parar();
    // true requires TLS even from this machine. An empty identity serves plain, as
    // aTlsClientOfAPlainServerFailsCleanly uses.
    m_srv->servidor().definirTls({identidade, true});
    m_srv->reiniciar();
}

std::unique_ptr<Conexao> TstTls::conectarTls(QString *impressao)
{
    auto c = std::make_unique<Conexao>();
    // With Sempre the client insists on TLS.
    c->definirTls(Conexao::ModoTls::Sempre);
    // The check callback only records the fingerprint when asked. Returning without throwing
    // accepts the certificate, while theCallerMayRefuseTheCertificate refuses by throwing.
    c->definirConferencia([impressao](const QString &, quint16, const QSslCertificate &cert) {
        if (impressao)
            *impressao = remote::impressaoDigital(cert);
    });
    c->conectar("127.0.0.1", m_srv->porta());
    return c;
}

void TstTls::conferirQueServe()
{
    // Opens a fresh TLS connection and logs in as ana, and the comparison fails the test unless
    // the answer is OK.
    const auto c = conectarTls();
    QCOMPARE(ServidorDeTeste::login(*c, "ana", "orcar").at(0).toString(), QStringLiteral("OK"));
}

void TstTls::theGeneratorKeepsTheKeyToItsOwner()
{
    struct stat info
    { };
    QCOMPARE(::stat(QFile::encodeName(arquivo("a.key")).constData(), &info), 0);
    // Only the owner may read or write the key, so the permission bits must be exactly 0600.
    QCOMPARE(info.st_mode & 0777, mode_t(0600));
    // 32 bytes give 64 hex digits plus 31 separators, 95 characters in all.
    QCOMPARE(m_impressao.size(), 95); // 32 bytes as hex pairs joined by ':'
    QCOMPARE(m_identidade.certificado.subjectInfo(QSslCertificate::CommonName),
        QStringList {"servidor-a"});
    // Never over an existing certificate: the clients that know it would refuse the server.
    QVERIFY_THROWS_EXCEPTION(
        Erro, server::gerarCertificado(arquivo("a.crt"), arquivo("b.key"), "outro"));
    // The refusal comes before any file is written, so no stray key is left.
    QVERIFY(!QFile::exists(arquivo("b.key")));
}

// A login, then a Select whose answer travels in many parts through the encrypted channel.
void TstTls::logsInAndAnswersOverTls()
{
    QString impressao;
    const auto c = conectarTls(&impressao);
    // segura reports an encrypted channel, and the fingerprint the callback saw must equal the
    // generator's.
    QVERIFY(c->segura());
    QCOMPARE(impressao, m_impressao);
    QCOMPARE(ServidorDeTeste::login(*c, "ana", "orcar").at(0).toString(), QStringLiteral("OK"));
    // A 100-row recursive series crossed with itself gives 100 × 100 = 10000 rows, each with a
    // 200-character column.
    const QString sql = QStringLiteral(
        "WITH RECURSIVE n (i) AS (SELECT 1 FROM rdb$database UNION ALL SELECT i + 1 FROM n "
        "WHERE i < 100) SELECT a.i, b.i, LPAD('', 200, 'x') AS t FROM n a CROSS JOIN n b");
    const packet::Dataset d = pacoteDe(c->chamar("Select", {sql, QCborValue()}).at(0));
    QCOMPARE(d.rows.size(), size_t(10000));
}

// What the client does with the certificate it was shown: a refusal ends the connection before
// any call, with the caller's text.
void TstTls::theCallerMayRefuseTheCertificate()
{
    Conexao c;
    c.definirTls(Conexao::ModoTls::Sempre);
    c.definirConferencia([](const QString &host, quint16, const QSslCertificate &) {
        // The exception thrown from the callback reaches the caller of conectar with the host
        // filled into the text.
        throw remote::ErroConexao("Certificado desconhecido de " + host);
    });
    try {
        c.conectar("127.0.0.1", m_srv->porta());
        QFAIL("connected");
    } catch (const remote::ErroConexao &e) {
        QCOMPARE(e.mensagem(), QStringLiteral("Certificado desconhecido de 127.0.0.1"));
    }
    // After the refusal the client is disconnected, and the server goes on serving other clients.
    QVERIFY(!c.conectado());
    conferirQueServe();
}

void TstTls::aPlainPeerIsToldTlsIsRequired()
{
    Conexao c;
    // With Nunca the client sends plain bytes to a server that requires TLS. The connection itself
    // opens, and the refusal comes as the answer to the first call.
    c.definirTls(Conexao::ModoTls::Nunca);
    c.conectar("127.0.0.1", m_srv->porta());
    try {
        ServidorDeTeste::login(c, "ana", "orcar");
        QFAIL("logged in without TLS");
    } catch (const remote::ErroChamada &e) {
        QCOMPARE(e.mensagem(),
            QStringLiteral("Este servidor do VOSK só aceita conexões seguras (TLS)."));
    }
    // After that answer the connection is gone, so any further call fails as a connection error
    // rather than a call error.
    QVERIFY_THROWS_EXCEPTION(remote::ErroConexao, c.chamar("Commit"));
    conferirQueServe();
}

void TstTls::aTlsClientOfAPlainServerFailsCleanly()
{
    // An empty identity makes the server plain for this case only, and the last line restores TLS
    // for the cases after it.
    servirCom(remote::IdentidadeTls());
    Conexao c;
    c.definirTls(Conexao::ModoTls::Sempre);
    try {
        // The 5000 ms limit makes a handshake that gets no answer fail within the test.
        c.conectar("127.0.0.1", m_srv->porta(), 5000);
        QFAIL("a plain server took a TLS handshake");
    } catch (const remote::ErroConexao &e) {
        QVERIFY2(e.mensagem().startsWith(
                     QStringLiteral("Não foi possível estabelecer a conexão segura (TLS) com o "
                                    "servidor 127.0.0.1:%1: ")
                         .arg(m_srv->porta())),
            qPrintable(e.mensagem()));
    }
    QVERIFY(!c.conectado());
    // The plain server itself goes on.
    Conexao simples;
    simples.conectar("127.0.0.1", m_srv->porta());
    QCOMPARE(
        ServidorDeTeste::login(simples, "ana", "orcar").at(0).toString(), QStringLiteral("OK"));
    simples.desconectar();
    servirCom(m_identidade);
}

void TstTls::garbageHandshakesLeaveTheServerServing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("fechada"); // at once; else when its time to log in runs out
    // 4096 bytes of noise come from a fixed seed, so every run sends the same bytes.
    QByteArray ruido(4096, '\0');
    QRandomGenerator gerador(12);
    for (char &b : ruido)
        b = char(gerador.bounded(256));
    // The first two peers give the server enough to reject at once. The last two stop
    // mid-handshake and are expected to be dropped only when their login time runs out.
    QTest::newRow("handshake byte, then noise") << QByteArray(1, 0x16) + ruido << true;
    QTest::newRow("record head claiming 64 KiB, then little")
        << QByteArray::fromHex("160301ffff") + ruido.left(100) << true;
    QTest::newRow("client hello cut short")
        << QByteArray::fromHex("16030100a5010000a10303") + ruido.left(20) << false;
    QTest::newRow("handshake byte alone") << QByteArray(1, 0x16) << false;
}

// Each peer is left behind (closed, or at most waiting for its login time), and a proper
// client is served meanwhile.
void TstTls::garbageHandshakesLeaveTheServerServing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, fechada);
    // A raw socket bypasses the client library, so the bytes reach the server exactly as given.
    QTcpSocket cru;
    cru.connectToHost("127.0.0.1", m_srv->porta());
    QVERIFY(cru.waitForConnected(5000));
    cru.write(bytes);
    QVERIFY(cru.waitForBytesWritten(5000));
    // A proper client is served while the raw peer is still connected, so a stalled handshake does
    // not hold up the server.
    conferirQueServe();
    // The raw peer is either already unconnected or must be closed by the server within 10
    // seconds.
    if (fechada)
        QVERIFY(cru.state() == QAbstractSocket::UnconnectedState || cru.waitForDisconnected(10000));
    // abort drops the raw peer without waiting, and the server must serve again afterwards.
    cru.abort();
    conferirQueServe();
}

void TstTls::listeningBeyondThisMachineNeedsACertificate()
{
    // This server's factory gives no session, because only its listening is tested here.
    remote::Servidor semCertificado([](const remote::InfoConexao &) { return nullptr; });
    try {
        // Listening on every interface with no identity is refused, and the server stays inactive.
        semCertificado.iniciar(QHostAddress::Any, 0);
        QFAIL("listened beyond this machine without a certificate");
    } catch (const remote::ErroConexao &e) {
        QVERIFY2(e.mensagem().contains("sem um certificado"), qPrintable(e.mensagem()));
    }
    QVERIFY(!semCertificado.ativo());
    // false means TLS is not required from this machine, yet having a certificate now allows
    // listening on Any.
    semCertificado.definirTls({m_identidade, false});
    semCertificado.iniciar(QHostAddress::Any, 0);
    QVERIFY(semCertificado.ativo());
}

void TstTls::theSettingsIdentityAtStart_data()
{
    QTest::addColumn<QString>("endereco");
    QTest::addColumn<QString>("certificado");
    QTest::addColumn<QString>("chave");
    QTest::addColumn<bool>("inicia");
    QTest::addColumn<QString>("motivo"); // in the error when it does not start, else the warning

    // Writes a certificate file whose PEM markers enclose no valid data.
    QFile quebrado(arquivo("quebrado.crt"));
    QVERIFY(quebrado.open(QIODevice::WriteOnly));
    quebrado.write("-----BEGIN CERTIFICATE-----\nnada\n-----END CERTIFICATE-----\n");
    quebrado.close();
    // The old copy is removed first because QFile::copy does not overwrite. The copy's permissions
    // are then widened so that group and others can read it.
    QFile::remove(arquivo("aberta.key"));
    QVERIFY(QFile::copy(arquivo("a.key"), arquivo("aberta.key")));
    QVERIFY(QFile::setPermissions(arquivo("aberta.key"),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));

    // On this machine a missing certificate gives no error and no warning. On the network it stops
    // the start, and the error names the command that makes a certificate.
    QTest::newRow("this machine, no certificate") << "127.0.0.1"
                                                  << "nenhum.crt"
                                                  << "nenhum.key" << true << "";
    QTest::newRow("network, no certificate")
        << "0.0.0.0"
        << "nenhum.crt"
        << "nenhum.key" << false << "vosk_svr --gerar-certificado";
    QTest::newRow("network, certificate") << "0.0.0.0"
                                          << "a.crt"
                                          << "a.key" << true << "";
    // An unreadable certificate is only a warning on this machine but an error on the network;
    // either way the text names the file.
    QTest::newRow("this machine, certificate unreadable") << "127.0.0.1"
                                                          << "quebrado.crt"
                                                          << "a.key" << true << "quebrado.crt";
    QTest::newRow("network, certificate unreadable") << "0.0.0.0"
                                                     << "quebrado.crt"
                                                     << "a.key" << false << "quebrado.crt";
    // A key with no certificate beside it fails, and the error names the missing certificate file.
    QTest::newRow("network, key without its certificate") << "0.0.0.0"
                                                          << "nenhum.crt"
                                                          << "a.key" << false << "nenhum.crt";
    // A key that others can read still lets the server start, but with a warning.
    QTest::newRow("key readable by others")
        << "0.0.0.0"
        << "a.crt"
        << "aberta.key" << true << "pode ser lida por outros usuários";
}

void TstTls::theSettingsIdentityAtStart()
{
    QFETCH(QString, endereco);
    QFETCH(QString, certificado);
    QFETCH(QString, chave);
    QFETCH(bool, inicia);
    QFETCH(QString, motivo);

    server::ConfigRede rede;
    rede.endereco = endereco;
    rede.certificado = m_pasta.filePath(certificado);
    rede.chave = m_pasta.filePath(chave);
    remote::Servidor servidor([](const remote::InfoConexao &) { return nullptr; });
    QString erro, aviso;
    // aplicarTls returns whether the server may start. Its explanation goes to erro when it may
    // not and to aviso when it may.
    QCOMPARE(server::aplicarTls(servidor, rede, &erro, &aviso), inicia);
    const QString texto = inicia ? aviso : erro;
    QVERIFY2(motivo.isEmpty() ? texto.isEmpty() : texto.contains(motivo), qPrintable(texto));
    // No message may contain the key itself.
    QVERIFY(!texto.contains("PRIVATE KEY"));
    if (inicia) {
        servidor.iniciar(QHostAddress(endereco), 0); // beyond this machine only with TLS
        QVERIFY(servidor.ativo());
    }
}

QTEST_GUILESS_MAIN(TstTls)
#include "tst_tls.moc"
