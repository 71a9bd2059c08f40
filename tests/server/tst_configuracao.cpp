/*
 * Tests the server's configuration functions without a server. It checks the default database path
 * derived from the program folder, reading [FIREBIRD] and [SERVIDOR] from the settings file with
 * defaults for missing, empty or bad values, writing DatabaseName back without disturbing the rest
 * of the file, and reducing database error text to the message a user sees. escreverIni rewrites
 * one file in a temporary folder each time, so each test reads only what it just wrote.
 */
#include "core/IniFile.h"
#include "server/Configuracao.h"
#include "server/MensagemBanco.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace vosk::server;

class TstConfiguracao : public QObject
{
    Q_OBJECT

private slots:
    void defaultDatabase_data();
    void defaultDatabase();
    void databaseKeysRegardlessOfCase();
    void emptyOrMissingGivesDefaults();
    void network_data();
    void network();
    void databaseNameWrittenBack();
    void userMessage_data();
    void userMessage();

private:
    QString escreverIni(const QString &texto)
    {
        // The same path on every call; Truncate discards what an earlier test wrote.
        const QString caminho = m_pasta.filePath("vosk_svr.ini");
        QFile f(caminho);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(texto.toUtf8());
        return caminho;
    }
    QTemporaryDir m_pasta;
};

void TstConfiguracao::defaultDatabase_data()
{
    QTest::addColumn<QString>("pasta");
    QTest::addColumn<QString>("banco");

    // The default is the given folder's parent plus database/db_vosk.gdb. A trailing separator
    // gives the same result, and a folder of any name, such as /srv/app, gives
    // /srv/database/db_vosk.gdb.
    QTest::newRow("bin folder") << "/opt/vosk/bin"
                                << "/opt/vosk/database/db_vosk.gdb";
    QTest::newRow("bin folder with separator") << "/opt/vosk/bin/"
                                               << "/opt/vosk/database/db_vosk.gdb";
    QTest::newRow("any three-letter folder") << "/srv/app"
                                             << "/srv/database/db_vosk.gdb";
}

void TstConfiguracao::defaultDatabase()
{
    QFETCH(QString, pasta);
    QFETCH(QString, banco);
    QCOMPARE(bancoPadrao(pasta), banco);
    // The settings file sits in the given folder, joined with exactly one '/' whether or not pasta
    // already ends in one.
    QCOMPARE(
        caminhoIni(pasta), QString(pasta.endsWith('/') ? pasta : pasta + '/') + "vosk_svr.ini");
}

void TstConfiguracao::databaseKeysRegardlessOfCase()
{
    // Section and key names are written in several cases and are still read.
    const QString ini = escreverIni("[firebird]\ndatabasename=srv:/dados/db.gdb\nUSER_NAME=vosk\n"
                                    "Password=s3gr3do\nLC_CTYPE=WIN1252\n");
    const ConfigBanco c = lerConfigBanco(ini, "/opt/vosk/bin");
    QCOMPARE(c.databaseName, QStringLiteral("srv:/dados/db.gdb"));
    QCOMPARE(c.userName, QStringLiteral("vosk"));
    QCOMPARE(c.password, QStringLiteral("s3gr3do"));
    QCOMPARE(c.lcCtype, QStringLiteral("WIN1252"));
}

void TstConfiguracao::emptyOrMissingGivesDefaults()
{
    // An empty DatabaseName falls back to the default path, the same as a missing file.
    const QString ini = escreverIni("[FIREBIRD]\nDatabaseName=\n");
    QCOMPARE(lerConfigBanco(ini, "/opt/vosk/bin").databaseName,
        QStringLiteral("/opt/vosk/database/db_vosk.gdb"));
    const ConfigBanco semArquivo = lerConfigBanco(m_pasta.filePath("nada.ini"), "/opt/vosk/bin");
    QCOMPARE(semArquivo.databaseName, QStringLiteral("/opt/vosk/database/db_vosk.gdb"));
    // With no file, the user and password stay empty.
    QVERIFY(semArquivo.userName.isEmpty());
    QVERIFY(semArquivo.password.isEmpty());
}

void TstConfiguracao::network_data()
{
    QTest::addColumn<QString>("secao");
    QTest::addColumn<int>("porta");
    QTest::addColumn<QString>("endereco");

    // The TLS identity's files, beside the settings when a name is relative.
    QTest::addColumn<QString>("certificado");
    QTest::addColumn<QString>("chave");
    const QString crt = QStringLiteral("vosk_svr.crt");
    const QString key = QStringLiteral("vosk_svr.key");

    // This machine only, unless ListenAddress opens the server to the network.
    QTest::newRow("no section") << "" << 2110 << "127.0.0.1" << crt << key;
    QTest::newRow("port and address") << "[SERVIDOR]\nPorta=3050\nListenAddress=0.0.0.0\n"
                                      << 3050 << "0.0.0.0" << crt << key;
    // Endereco is read as the address when ListenAddress is absent.
    QTest::newRow("former key Endereco") << "[SERVIDOR]\nEndereco=10.1.2.3\n"
                                         << 2110 << "10.1.2.3" << crt << key;
    QTest::newRow("keys in another case") << "[servidor]\nPORTA=4000\n"
                                          << 4000 << "127.0.0.1" << crt << key;
    // A non-numeric port and one above 65535 (70000) both fall back to 2110.
    QTest::newRow("port not a number") << "[SERVIDOR]\nPorta=abc\n"
                                       << 2110 << "127.0.0.1" << crt << key;
    QTest::newRow("port out of range") << "[SERVIDOR]\nPorta=70000\n"
                                       << 2110 << "127.0.0.1" << crt << key;
    // An absolute name is kept as it is; the relative one is resolved under the settings folder.
    QTest::newRow("certificate files named")
        << "[SERVIDOR]\nCertificado=/etc/vosk/servidor.pem\nChavePrivada=tls/servidor.key\n"
        << 2110 << "127.0.0.1"
        << "/etc/vosk/servidor.pem"
        << "tls/servidor.key";
}

void TstConfiguracao::network()
{
    QFETCH(QString, secao);
    QFETCH(int, porta);
    QFETCH(QString, endereco);
    QFETCH(QString, certificado);
    QFETCH(QString, chave);

    const QString arquivo = escreverIni(secao);
    const ConfigRede r = lerConfigRede(arquivo);
    QCOMPARE(int(r.porta), porta);
    QCOMPARE(r.endereco, endereco);
    const QDir pasta = QFileInfo(arquivo).absoluteDir();
    // The expected path is built the same way: the cleaned absolute path from the settings file's
    // folder.
    QCOMPARE(r.certificado, QDir::cleanPath(pasta.absoluteFilePath(certificado)));
    QCOMPARE(r.chave, QDir::cleanPath(pasta.absoluteFilePath(chave)));
}

void TstConfiguracao::databaseNameWrittenBack()
{
    // A comment line, other keys and another section must survive the rewrite of DatabaseName.
    const QString ini = escreverIni("; ajustes\n[FIREBIRD]\nDatabaseName=\nuser_name=SYSDBA\n"
                                    "password=segredo\n[SERVIDOR]\nPorta=2111\n");
    QString erro;
    QVERIFY2(gravarDatabaseName(ini, "/opt/vosk/database/db_vosk.gdb", &erro), qPrintable(erro));
    const vosk::IniFile lido(ini);
    QCOMPARE(lido.lerTexto("FIREBIRD", "DatabaseName"),
        QStringLiteral("/opt/vosk/database/db_vosk.gdb"));
    QCOMPARE(lido.lerTexto("FIREBIRD", "password"), QStringLiteral("segredo"));
    QCOMPARE(lido.lerInteiro("SERVIDOR", "Porta", 0), 2111);
    // The leading comment line stays first in the rewritten file.
    QVERIFY(lido.texto().startsWith("; ajustes"));
}

void TstConfiguracao::userMessage_data()
{
    QTest::addColumn<QString>("banco");
    QTest::addColumn<QString>("usuario");

    // For a procedure exception, only the message line is kept, without its leading '-'; the
    // exception name and the "At procedure" line are dropped.
    QTest::newRow("procedure exception")
        << "exception 1\n-EX_DUPLICACAO\n-Serviço não encontrado: VOSK 9.\n-At procedure "
           "'SP_DUPLICATE_SERVICO' line: 12, col: 9"
        << "Serviço não encontrado: VOSK 9.";
    QTest::newRow("other error unchanged")
        << "Dynamic SQL Error\n-SQL error code = -204\n-Table unknown\n-TB_X"
        << "Dynamic SQL Error\n-SQL error code = -204\n-Table unknown\n-TB_X";
    // An exception with no message line is returned unchanged.
    QTest::newRow("exception without message unchanged") << "exception 1\n-EX_X"
                                                         << "exception 1\n-EX_X";
}

void TstConfiguracao::userMessage()
{
    QFETCH(QString, banco);
    QFETCH(QString, usuario);
    QCOMPARE(mensagemAoUsuario(banco), usuario);
}

QTEST_GUILESS_MAIN(TstConfiguracao)
#include "tst_configuracao.moc"
