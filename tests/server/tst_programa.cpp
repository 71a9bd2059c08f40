#include "core/IniFile.h"
#include "remote/Conexao.h"
#include "remote/Tls.h"
#include "server/Configuracao.h"
#include "server/ProgramaServidor.h"
#include "tests/server/ServidorDeTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// The built vosk_svr, copied into <temp>/bin so that its default database is
// <temp>/database/db_vosk.gdb, driven as an operator would.
class TstPrograma : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void createsADatabaseOnRequest();
    void storesTheSupportPassword();
    void makesTheCentralInstallation();
    void centralInstallation_data();
    void centralInstallation();
    void writesThePortForLaterStarts();
    void servesAndStopsOnSigterm();
    void aKilledServersEngineFolderGoesAtTheNextStart();
    void theEngineReachesNoFileBesideItsDatabase();
    void startedOnDemandEndsAfterItsLastSession();
    void listensBeyondThisMachineOnlyWithItsCertificate();
    void badCommandLine();

private:
    // A running server, stopped (SIGTERM, then SIGKILL) when it goes out of scope.
    struct Parar
    {
        void operator()(QProcess *p) const;
    };
    using Servidor = std::unique_ptr<QProcess, Parar>;
    // Starts the server with `args` and waits for the port it prints (0 when it printed none).
    Servidor servidor(const QStringList &args, quint16 &porta, QString &saida);
    // Connects to the server on `porta` and logs in with the support account; Login's result.
    static QCborArray entrarComoSuporte(vosk::remote::Conexao &c, quint16 porta);

    QProcess *processo(const QStringList &args);
    int rodar(const QStringList &args, const QByteArray &entrada = {}, QString *saida = nullptr);

    QTemporaryDir m_pasta;
    QString m_programa;
    QString m_todaSaida;
    std::unique_ptr<ServidorDeTeste> m_central;
};

void TstPrograma::initTestCase()
{
    QVERIFY(QDir(m_pasta.path()).mkpath("bin"));
    m_programa = m_pasta.filePath("bin/vosk_svr");
    QVERIFY(QFile::copy(QStringLiteral(VOSK_SVR_PROGRAMA), m_programa));
    QVERIFY(QDir(m_pasta.path()).mkpath("tmp"));
}

// The port a starting server prints, or 0 when it ends or takes a minute without printing it.
quint16 portaEscutada(QProcess &p, QString &saida)
{
    static const QRegularExpression escutando(QStringLiteral("escutando na porta (\\d+)"));
    for (int i = 0; i < 600 && p.state() != QProcess::NotRunning; ++i) {
        p.waitForReadyRead(100);
        saida += QString::fromLocal8Bit(p.readAllStandardOutput());
        const auto m = escutando.match(saida);
        if (m.hasMatch())
            return quint16(m.captured(1).toUInt());
    }
    return 0;
}

QProcess *TstPrograma::processo(const QStringList &args)
{
    auto *p = new QProcess(this);
    p->setWorkingDirectory(m_pasta.path());
    // A temporary folder of the test's own: the engine's folders the servers make are seen there.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("TMPDIR"), m_pasta.filePath(QStringLiteral("tmp")));
    p->setProcessEnvironment(ambiente);
    p->start(m_programa, QStringList {"-platform", "offscreen"} + args);
    return p;
}

void TstPrograma::Parar::operator()(QProcess *p) const
{
    if (p->state() != QProcess::NotRunning) {
        p->terminate();
        if (!p->waitForFinished(30000)) {
            p->kill();
            p->waitForFinished();
        }
    }
    delete p;
}

TstPrograma::Servidor TstPrograma::servidor(const QStringList &args, quint16 &porta, QString &saida)
{
    Servidor p(processo(args));
    porta = portaEscutada(*p, saida);
    if (porta == 0)
        saida += QString::fromLocal8Bit(p->readAllStandardError());
    return p;
}

QCborArray TstPrograma::entrarComoSuporte(vosk::remote::Conexao &c, quint16 porta)
{
    c.conectar("127.0.0.1", porta);
    return ServidorDeTeste::login(c, "suporte", "apoio-123");
}

int TstPrograma::rodar(const QStringList &args, const QByteArray &entrada, QString *saida)
{
    std::unique_ptr<QProcess> p(processo(args));
    p->write(entrada);
    p->closeWriteChannel();
    if (!p->waitForFinished(120000))
        return -1;
    const QString texto
        = QString::fromLocal8Bit(p->readAllStandardOutput() + p->readAllStandardError());
    m_todaSaida += texto;
    if (saida)
        *saida = texto;
    return p->exitCode();
}

void TstPrograma::createsADatabaseOnRequest()
{
    const QString outro = m_pasta.filePath("outro/banco.gdb");
    QCOMPARE(rodar({"--criar-banco", outro}), 0);
    QVERIFY(QFile::exists(outro));
    QString saida;
    QCOMPARE(rodar({"--criar-banco", outro}, {}, &saida), 1); // never over an existing file
    QVERIFY2(saida.contains("já existe"), qPrintable(saida));
}

void TstPrograma::storesTheSupportPassword()
{
    QCOMPARE(rodar({"--senha-suporte"}, "apoio-123\n"), 0);
    const QString banco = m_pasta.filePath("database/db_vosk.gdb");
    QVERIFY(QFile::exists(banco)); // the embedded default, made on first use
    QCOMPARE(rodar({"--senha-suporte"}, "\n"), 1); // an empty password is refused
}

// "--instalacao-central" on the installation's own database, as the README's road for the agency
// runs it before the first start; the second run finds it central.
void TstPrograma::makesTheCentralInstallation()
{
    QString saida;
    QCOMPARE(rodar({"--instalacao-central"}, {}, &saida), 0);
    QVERIFY2(saida.contains("passou a ser a instalação central"), qPrintable(saida));
    QCOMPARE(rodar({"--instalacao-central"}, {}, &saida), 0);
    QVERIFY2(saida.contains("já é a instalação central"), qPrintable(saida));
}

// What the command finds, does, and leaves alone: an installation set up with a source of its
// own stays an outside one.
void TstPrograma::centralInstallation_data()
{
    QTest::addColumn<QString>("fonte"); // tb_config before; "" is NULL
    QTest::addColumn<QString>("indice");
    QTest::addColumn<int>("situacao");
    QTest::addColumn<QString>("fonteDepois");
    QTest::addColumn<QString>("indiceDepois");
    using R = vosk::server::ResultadoCentral;
    QTest::newRow("a new installation") << ""
                                        << "" << int(R::Feita) << "VOSK"
                                        << "DUVAK";
    QTest::newRow("already central") << "VOSK"
                                     << "DUVAK" << int(R::JaEra) << "VOSK"
                                     << "DUVAK";
    QTest::newRow("VOSK without the index") << "VOSK"
                                            << "" << int(R::Feita) << "VOSK"
                                            << "DUVAK";
    QTest::newRow("an outside installation set up") << "OBRAS"
                                                    << "" << int(R::OutraFonte) << "OBRAS"
                                                    << "";
    QTest::newRow("an outside one with the index") << "OBRAS"
                                                   << "DUVAK" << int(R::OutraFonte) << "OBRAS"
                                                   << "DUVAK";
}

void TstPrograma::centralInstallation()
{
    QFETCH(QString, fonte);
    QFETCH(QString, indice);
    QFETCH(int, situacao);
    QFETCH(QString, fonteDepois);
    QFETCH(QString, indiceDepois);
    if (!m_central) // one database for every row
        m_central = std::make_unique<ServidorDeTeste>();
    ServidorDeTeste &srv = *m_central;
    QVERIFY2(srv.pronto(), qPrintable(srv.erro()));
    const auto valor = [](const QString &t) {
        return t.isEmpty() ? vosk::packet::Value {} : vosk::packet::Value {t};
    };
    srv.executar(QStringLiteral("UPDATE tb_config SET conf_sg_fonte_padrao = :f, "
                                "conf_sg_indice_1 = :i"),
        {{QStringLiteral("f"), valor(fonte)}, {QStringLiteral("i"), valor(indice)}});
    const vosk::server::ResultadoCentral r = vosk::server::tornarInstalacaoCentral(
        vosk::server::lerConfigBanco(srv.arquivoIni(), QFileInfo(srv.arquivoIni()).path()));
    QCOMPARE(int(r.situacao), situacao);
    QCOMPARE(
        r.fontePropria, situacao == vosk::server::ResultadoCentral::OutraFonte ? fonte : QString());
    const QString onde = QStringLiteral("COALESCE(TRIM(conf_sg_fonte_padrao), '') = '%1' AND "
                                        "COALESCE(TRIM(conf_sg_indice_1), '') = '%2'")
                             .arg(fonteDepois, indiceDepois);
    QCOMPARE(srv.contar(QStringLiteral("tb_config"), onde), qint64(1));
}

// "--gravar-porta N" writes the port where the server and this machine's clients read it, the
// file's other settings kept; no folder is made by hand.
void TstPrograma::writesThePortForLaterStarts()
{
    const QString arquivoIni = m_pasta.filePath("bin/vosk_svr.ini");
    {
        vosk::IniFile ini(arquivoIni);
        ini.gravarTexto("FIREBIRD", "lc_ctype", "WIN1252");
        QVERIFY(ini.salvar());
    }
    QString saida;
    QCOMPARE(rodar({"--gravar-porta", "2121"}, {}, &saida), 0);
    QVERIFY2(saida.contains("porta 2121 gravada"), qPrintable(saida));
    {
        const vosk::IniFile ini(arquivoIni);
        QCOMPARE(ini.lerInteiro("SERVIDOR", "Porta", 0), 2121);
        QCOMPARE(ini.lerTexto("FIREBIRD", "lc_ctype"), QStringLiteral("WIN1252"));
        QCOMPARE(vosk::server::lerConfigRede(arquivoIni).porta, quint16(2121));
    }
    vosk::IniFile ini(arquivoIni); // the other tests serve on the port they ask for
    ini.apagarChave("SERVIDOR", "Porta");
    QVERIFY(ini.salvar());
}

void TstPrograma::servesAndStopsOnSigterm()
{
    QString saida;
    quint16 porta = 0;
    const Servidor p = servidor({"--porta", "0"}, porta, saida);
    QVERIFY2(porta != 0, qPrintable(saida));

    vosk::remote::Conexao c;
    const QCborArray r = entrarComoSuporte(c, porta);
    QCOMPARE(r.at(0).toString(), QStringLiteral("OK"));
    QCOMPARE(r.at(1).toString(), QStringLiteral("FIREBIRD"));
    c.chamar("StartTransaction");

    p->terminate(); // SIGTERM
    QVERIFY(p->waitForFinished(30000));
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 0);
    saida += QString::fromLocal8Bit(p->readAllStandardOutput() + p->readAllStandardError());
    QVERIFY2(saida.contains("encerrado"), qPrintable(saida));
    m_todaSaida += saida;

    // the name the session opened is written back
    const vosk::IniFile ini(m_pasta.filePath("bin/vosk_svr.ini"));
    QCOMPARE(ini.lerTexto("FIREBIRD", "DatabaseName"), m_pasta.filePath("database/db_vosk.gdb"));
    QVERIFY(!m_todaSaida.contains("apoio-123"));
}

// A server killed leaves its engine's folder behind; the next one to start removes it.
void TstPrograma::aKilledServersEngineFolderGoesAtTheNextStart()
{
    const auto pastas = [this] {
        return QDir(m_pasta.filePath(QStringLiteral("tmp")))
            .entryList({QStringLiteral("vosk_svr-firebird-*")}, QDir::Dirs);
    };
    QCOMPARE(pastas().size(), 0);
    QString saida;
    quint16 porta = 0;
    {
        const Servidor morto = servidor({"--porta", "0"}, porta, saida);
        QVERIFY2(porta != 0, qPrintable(saida));
        morto->kill();
        QVERIFY(morto->waitForFinished(30000));
    }
    const QStringList deixada = pastas();
    QCOMPARE(deixada.size(), 1);
    QString saidaDoSeguinte; // the first one's already names a port
    const Servidor p = servidor({"--porta", "0"}, porta, saidaDoSeguinte);
    QVERIFY2(porta != 0, qPrintable(saidaDoSeguinte));
    const QStringList agora = pastas();
    QCOMPARE(agora.size(), 1);
    QVERIFY(agora != deixada);
}

// Even the database's owner (a script of the first-run set-up) reaches no other database and no
// external file: the engine runs under the project's firebird.conf.
void TstPrograma::theEngineReachesNoFileBesideItsDatabase()
{
    QString saida;
    quint16 porta = 0;
    const Servidor p = servidor({"--porta", "0"}, porta, saida);
    QVERIFY2(porta != 0, qPrintable(saida));
    vosk::remote::Conexao c;
    QCOMPARE(entrarComoSuporte(c, porta).at(0).toString(), QStringLiteral("OK"));
    const QString outroBanco = m_pasta.filePath("outro/banco.gdb"); // createsADatabaseOnRequest
    QVERIFY(QFile::exists(outroBanco));
    // An external table may be declared; reading or writing its file is refused.
    const QString externa = QStringLiteral("CREATE TABLE tb_fora EXTERNAL FILE '%1' (c CHAR(10));")
                                .arg(m_pasta.filePath("fora.txt"));
    QCOMPARE(c.chamar("ExecuteScript", {externa, "Error"}).at(0).toString(), QStringLiteral("OK"));
    const QString scripts[] = {
        QStringLiteral("SET TERM ^ ;\n"
                       "EXECUTE BLOCK AS DECLARE n INTEGER; BEGIN EXECUTE STATEMENT 'SELECT 1 "
                       "FROM rdb$database' ON EXTERNAL '%1' INTO :n; END^\n"
                       "SET TERM ; ^\n")
            .arg(outroBanco),
        QStringLiteral("INSERT INTO tb_fora (c) VALUES ('x');"),
    };
    for (const QString &script : scripts) {
        const QString status = c.chamar("ExecuteScript", {script, "Error"}).at(0).toString();
        QVERIFY2(status.contains("not allowed by server configuration"), qPrintable(status));
    }
    QVERIFY(!QFile::exists(m_pasta.filePath("fora.txt")));
}

// The server the client starts on demand ends a little after its last session; the one
// started by hand (above) keeps serving until it is stopped.
void TstPrograma::startedOnDemandEndsAfterItsLastSession()
{
    QString saida;
    quint16 porta = 0;
    const Servidor p = servidor({"--porta", "0", "--sob-demanda"}, porta, saida);
    QVERIFY2(porta != 0, qPrintable(saida));
    {
        vosk::remote::Conexao c;
        QCOMPARE(entrarComoSuporte(c, porta).at(0).toString(), QStringLiteral("OK"));
        QTest::qWait(1500);
        QCOMPARE(p->state(), QProcess::Running); // a session is open
    }
    QVERIFY(p->waitForFinished(60000));
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 0);
    saida += QString::fromLocal8Bit(p->readAllStandardOutput());
    QVERIFY2(saida.contains("sob demanda"), qPrintable(saida));
}

// ListenAddress opens the server to the network, where it speaks TLS only: without the
// certificate it does not start; --gerar-certificado makes it, printing the fingerprint that the
// clients see, and then every connection from this machine may use TLS or not.
void TstPrograma::listensBeyondThisMachineOnlyWithItsCertificate()
{
    const QString arquivoIni = m_pasta.filePath("bin/vosk_svr.ini");
    {
        vosk::IniFile ini(arquivoIni);
        ini.gravarTexto("SERVIDOR", "ListenAddress", "0.0.0.0");
        QVERIFY(ini.salvar());
    }
    QString saida;
    quint16 porta = 0;
    {
        const Servidor p = servidor({"--porta", "0"}, porta, saida);
        QCOMPARE(porta, quint16(0));
        QVERIFY(p->state() == QProcess::NotRunning || p->waitForFinished(30000));
        QCOMPARE(p->exitCode(), 1);
        QVERIFY2(saida.contains("O servidor VOSK não foi iniciado.")
                && saida.contains("vosk_svr --gerar-certificado"),
            qPrintable(saida));
    }

    QCOMPARE(rodar({"--gerar-certificado"}, {}, &saida), 0);
    static const QRegularExpression impressao(
        QStringLiteral("Impressão digital \\(SHA-256\\): ([0-9A-F:]{95})"));
    const auto m = impressao.match(saida);
    QVERIFY2(m.hasMatch(), qPrintable(saida));
    struct stat info
    { };
    QCOMPARE(::stat(QFile::encodeName(m_pasta.filePath("bin/vosk_svr.key")).constData(), &info), 0);
    QCOMPARE(info.st_mode & 0777, mode_t(0600));
    QCOMPARE(rodar({"--gerar-certificado"}, {}, &saida), 1); // never over the one in use
    QVERIFY2(saida.contains("já existe"), qPrintable(saida));

    saida.clear();
    const Servidor p = servidor({"--porta", "0"}, porta, saida);
    QVERIFY2(porta != 0, qPrintable(saida));
    vosk::remote::Conexao segura;
    QString vista;
    segura.definirTls(vosk::remote::Conexao::ModoTls::Sempre);
    segura.definirConferencia([&](const QString &, quint16, const QSslCertificate &c) {
        vista = vosk::remote::impressaoDigital(c);
    });
    QCOMPARE(entrarComoSuporte(segura, porta).at(0).toString(), QStringLiteral("OK"));
    QVERIFY(segura.segura());
    QCOMPARE(vista, m.captured(1));
    vosk::remote::Conexao simples; // this machine may still speak plainly
    QCOMPARE(entrarComoSuporte(simples, porta).at(0).toString(), QStringLiteral("OK"));
    QVERIFY(!simples.segura());

    m_todaSaida += saida;
    QVERIFY(!m_todaSaida.contains("PRIVATE KEY"));
    vosk::IniFile ini(arquivoIni);
    ini.apagarChave("SERVIDOR", "ListenAddress");
    QVERIFY(ini.salvar());
}

void TstPrograma::badCommandLine()
{
    QString saida;
    QCOMPARE(rodar({"--porta", "abc"}, {}, &saida), 2);
    QVERIFY2(saida.contains("Porta inválida: abc"), qPrintable(saida));
    QCOMPARE(rodar({"--gravar-porta", "0"}, {}, &saida), 2); // a port for later starts is real
    QVERIFY2(saida.contains("Porta inválida: 0"), qPrintable(saida));
    QCOMPARE(rodar({"--gravar-porta", "70000"}, {}, &saida), 2);
    QVERIFY2(saida.contains("Porta inválida: 70000"), qPrintable(saida));
    QCOMPARE(rodar({"--apagar-tudo"}, {}, &saida), 2);
    QVERIFY2(saida.contains("Opção desconhecida: --apagar-tudo"), qPrintable(saida));
}

QTEST_GUILESS_MAIN(TstPrograma)
#include "tst_programa.moc"
