/*
 * Tests the update checker: reading the version and sha256 lines of a version file, fetching that
 * file from a local folder or over https, what the user is told, whether the timer keeps running
 * and when the update is handed over. init gives each test a fresh temporary folder and empties
 * the https server's files, configurar writes vosk_clt.ini into that folder, and each
 * VerificadorVersao is built on the folder with version Atual. A check starts as the timer's tick,
 * the user's request or the startup path, and verificacaoConcluida marks its end.
 * RegistroMensagens captures the messages shown and answers questions with the buttons queued in
 * respostas.
 */
#include "client/shell/ArquivoVersao.h"
#include "client/shell/VerificadorVersao.h"
#include "core/IniFile.h"
#include "tests/shell/RegistroMensagens.h"
#include "tests/shell/ServidorHttp.h"
#include "tests/shell/ServidorHttps.h"
#include "tests/shell/Verificar.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vosk::shell;

namespace {

// The running version; a version file naming this same string means no new version.
const QString Atual = QStringLiteral("1.0.0.1");

// Returns bool so the checks inside can fail it; a short write counts as a failure.
bool escrever(const QString &caminho, const QByteArray &conteudo)
{
    QFile f(caminho);
    VERIFICAR(f.open(QIODevice::WriteOnly));
    COMPARAR(f.write(conteudo), qint64(conteudo.size()));
    return true;
}

QByteArray ler(const QString &caminho)
{
    QFile f(caminho);
    // A missing or unreadable file gives an empty array, so the comparison fails showing that
    // value instead of the test stopping here.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray sha(const QByteArray &b)
{
    // toHex gives lower-case hex, the form ChecksumsDoArquivo hands back, as the checksums test
    // shows.
    return QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex();
}

} // namespace

class TstVersao : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void versaoDoArquivo_data();
    void versaoDoArquivo();
    void checksums();
    void internet_data();
    void internet();
    void arquivosNovos_data();
    void arquivosNovos();
    void enderecoSemHttpsRecusado();
    void localAusenteAvisaUmaVez();
    void desligadoParaOTimer();

private:
    void configurar(bool automatico, const QString &tipo, const QString &onde);
    bool verificar(VerificadorVersao &v, bool inicio = false);

    std::unique_ptr<QTemporaryDir> m_pasta;
    ServidorHttps m_web;
    ServidorHttp m_http; // plain http: refused
};

void TstVersao::init()
{
    m_pasta = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pasta->isValid());
    QVERIFY2(m_web.pronto(), qPrintable(m_web.erro()));
    // The https server lasts across tests, so its files are emptied here; otherwise a version file
    // from one test would answer the next.
    m_web.arquivos.clear();
}

void TstVersao::configurar(bool automatico, const QString &tipo, const QString &onde)
{
    vosk::IniFile ini(m_pasta->filePath("vosk_clt.ini"));
    ini.gravarLogico("UPDATE", "AutoUpdate", automatico);
    ini.gravarTexto("UPDATE", "UpdateType", tipo);
    // The location goes under "LocalDir" for a local folder and under "Url" for any other type.
    ini.gravarTexto("UPDATE", tipo == "Local" ? "LocalDir" : "Url", onde);
    ini.gravarTexto("UPDATE", "FileInf", "versao.inf");
    QVERIFY(ini.salvar());
}

bool TstVersao::verificar(VerificadorVersao &v, bool inicio)
{
    // The spy exists before the check starts because a check can finish inside the call itself;
    // the result is true from a signal already caught or from one arriving within ten seconds.
    QSignalSpy concluida(&v, &VerificadorVersao::verificacaoConcluida);
    inicio ? v.iniciar() : v.TimerTimer();
    return !concluida.isEmpty() || concluida.wait(10000);
}

void TstVersao::versaoDoArquivo_data()
{
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<QString>("versao");

    // These rows show the rules: only a line starting at its first character with "#version="
    // counts, carriage returns are dropped, the first such line wins, and with none the result is
    // a null string.
    QTest::newRow("plain") << QByteArray("#version=1.2.3.4\n") << "1.2.3.4";
    QTest::newRow("carriage returns") << QByteArray("x\r\n#version=1.2.3.4\r\n") << "1.2.3.4";
    QTest::newRow("first version line wins") << QByteArray("#version=2\n#version=3\n") << "2";
    QTest::newRow("no version line") << QByteArray("versao=9\n") << QString();
    QTest::newRow("version line without '='") << QByteArray("#version 9\n") << QString();
    QTest::newRow("indented line does not count") << QByteArray(" #version=9\n") << QString();
}

void TstVersao::versaoDoArquivo()
{
    QFETCH(QByteArray, conteudo);
    QFETCH(QString, versao);
    QCOMPARE(VersaoDoArquivo(conteudo), versao);
    // QString equality treats null and empty as equal, so this second check is what tells a
    // missing version line (null) from an empty version.
    QCOMPARE(VersaoDoArquivo(conteudo).isNull(), versao.isNull());
}

void TstVersao::checksums()
{
    // Traced: "ABCD" is lowered to "abcd", "update = 12ef" is trimmed to the name "update", the
    // later "vosk_svr=ffff" does not replace the first, and "=00" has no name, so two entries
    // remain; "#version" is not a checksum line.
    const auto s
        = ChecksumsDoArquivo("#version=2\r\n#sha256 vosk_svr=ABCD\r\n#sha256 update = 12ef\n"
                             "#sha256 vosk_svr=ffff\n#sha256 =00\n");
    QCOMPARE(s.size(), size_t(2));
    QCOMPARE(s.at("vosk_svr"), QByteArray("abcd"));
    QCOMPARE(s.at("update"), QByteArray("12ef"));
}

void TstVersao::internet_data()
{
    QTest::addColumn<QByteArray>("arquivo");
    // solicitado picks the user's request over the timer's tick, resposta is the button the
    // message log answers with, and entregasEsperadas is how often the handover runs.
    QTest::addColumn<bool>("solicitado");
    QTest::addColumn<QStringList>("mensagens");
    QTest::addColumn<bool>("timerAtivo");
    QTest::addColumn<int>("resposta");
    QTest::addColumn<int>("entregasEsperadas");

    const QString nova = QStringLiteral(
        "Existe uma nova versão do VOSK para ser atualizada, deseja atualizar agora?");
    const QString nenhuma
        = QStringLiteral("Não existe uma nova versão do VOSK para ser atualizada!");
    // The same version found by the timer is silent and leaves the timer running; asked for by the
    // user, it is reported and the timer is stopped.
    QTest::newRow("same version, automatic: nothing")
        << QByteArray("#version=1.0.0.1\r\n") << false << QStringList() << true << int(BotaoNao)
        << 0;
    QTest::newRow("same version, asked by the user: told, timer off")
        << QByteArray("#version=1.0.0.1\r\n") << true << QStringList {nenhuma} << false
        << int(BotaoOk) << 0;
    QTest::newRow("no version line counts as no new version")
        << QByteArray("nada\n") << false << QStringList() << true << int(BotaoNao) << 0;
    QTest::newRow("another version: offered, declined, timer off")
        << QByteArray("#version=1.0.0.2\r\n") << false << QStringList {nova} << false
        << int(BotaoNao) << 0;
    // Only an accepted offer hands the update over, once; in this test the handover itself stops
    // the timer.
    QTest::newRow("another version: accepted, handed over to the updater")
        << QByteArray("#version=1.0.0.2\r\n") << true << QStringList {nova} << false
        << int(BotaoSim) << 1;
}

void TstVersao::internet()
{
    QFETCH(QByteArray, arquivo);
    QFETCH(bool, solicitado);
    QFETCH(QStringList, mensagens);
    QFETCH(bool, timerAtivo);
    QFETCH(int, resposta);
    QFETCH(int, entregasEsperadas);

    configurar(true, "Internet", m_web.url());
    m_web.arquivos["versao.inf"] = arquivo;
    RegistroMensagens registro;
    registro.respostas = {resposta};
    VerificadorVersao v(m_pasta->path(), Atual);
    // The test server's certificate is trusted here; without it the fetch fails, as
    // enderecoSemHttpsRecusado shows.
    v.definirCertificadosConfiaveis({m_web.certificado});
    int entregas = 0;
    v.definirEntrega([&entregas, &v] {
        ++entregas;
        v.Timer().stop();
    });
    // The timer runs before the check, so timerAtivo shows whether the check stopped it.
    v.Timer().start();
    QSignalSpy concluida(&v, &VerificadorVersao::verificacaoConcluida);
    solicitado ? v.actAutoUpdateExecute() : v.TimerTimer();
    QVERIFY(concluida.wait(10000));
    QCOMPARE(registro.textos(), mensagens);
    QCOMPARE(v.Timer().isActive(), timerAtivo);
    QCOMPARE(entregas, entregasEsperadas);
    // At least one request shows the file was really fetched from the server.
    QVERIFY(m_web.pedidos > 0);
}

void TstVersao::arquivosNovos_data()
{
    QTest::addColumn<bool>("confere");
    QTest::newRow("checksum listed and matching: put in place") << true;
    QTest::newRow("checksum mismatch: refused and removed") << false;
}

void TstVersao::arquivosNovos()
{
    QFETCH(bool, confere);

    const QDir pasta(m_pasta->path());
    // vosk_svr.new sits beside the installed vosk_svr, and the version file lists either the new
    // file's checksum or that of other content.
    const QByteArray novo = "#!/bin/sh\necho novo servidor\n";
    QVERIFY(escrever(pasta.filePath("vosk_svr"), "velho"));
    QVERIFY(escrever(pasta.filePath("vosk_svr.new"), novo));
    const QByteArray listado = confere ? sha(novo) : sha("outro");
    // The version equals Atual, so no update is offered and a matching file is put in place
    // without any message.
    m_web.arquivos["versao.inf"] = "#version=1.0.0.1\n#sha256 vosk_svr=" + listado + "\n";
    configurar(true, "Internet", m_web.url());
    RegistroMensagens registro;
    VerificadorVersao v(m_pasta->path(), Atual);
    v.definirCertificadosConfiaveis({m_web.certificado});
    // The startup path, iniciar, is the one that puts waiting .new files in place.
    QVERIFY(verificar(v, true));

    // Either way the .new file is gone: on a match its content replaced vosk_svr and is
    // executable, on a mismatch the old content stays and one message names the refused file.
    QVERIFY(!pasta.exists("vosk_svr.new"));
    QCOMPARE(ler(pasta.filePath("vosk_svr")), confere ? novo : QByteArray("velho"));
    if (confere) {
        QVERIFY(registro.itens.isEmpty());
        QVERIFY(QFileInfo(pasta.filePath("vosk_svr")).isExecutable());
    } else {
        QCOMPARE(registro.itens.size(), 1);
        QVERIFY(registro.contem("vosk_svr.new"));
    }
}

// The version file decides what program files are put in place: it is read over https only,
// the server's certificate checked.
void TstVersao::enderecoSemHttpsRecusado()
{
    m_http.arquivos["versao.inf"] = "#version=1.0.0.2\n";
    configurar(true, "Internet", m_http.url());
    RegistroMensagens registro;
    VerificadorVersao v(m_pasta->path(), Atual);
    QSignalSpy concluida(&v, &VerificadorVersao::verificacaoConcluida);
    v.actAutoUpdateExecute();
    QVERIFY(!concluida.isEmpty() || concluida.wait(10000));
    QCOMPARE(registro.itens.size(), 1);
    QCOMPARE(registro.itens.at(0).tipo, TipoMensagem::Aviso);
    QVERIFY2(registro.contem("https://"), qPrintable(registro.textos().join('\n')));
    QCOMPARE(m_http.pedidos, 0);

    // An https server whose certificate nobody vouches for is not believed either.
    m_web.arquivos["versao.inf"] = "#version=1.0.0.2\n";
    configurar(true, "Internet", m_web.url());
    registro.limpar();
    // This checker, unlike the others, is given no trusted certificates, and it ends with a single
    // message saying the version file could not be obtained.
    VerificadorVersao semConfianca(m_pasta->path(), Atual);
    QSignalSpy concluida2(&semConfianca, &VerificadorVersao::verificacaoConcluida);
    semConfianca.actAutoUpdateExecute();
    QVERIFY(!concluida2.isEmpty() || concluida2.wait(10000));
    QCOMPARE(registro.itens.size(), 1);
    QVERIFY(registro.contem("Não foi possível obter o arquivo de versão"));
}

void TstVersao::localAusenteAvisaUmaVez()
{
    configurar(true, "Local", m_pasta->filePath("nao_existe/"));
    RegistroMensagens registro;
    VerificadorVersao v(m_pasta->path(), Atual);
    // Two timer ticks against a missing folder give a single warning, not one per tick.
    QVERIFY(verificar(v));
    QVERIFY(verificar(v));
    QCOMPARE(registro.itens.size(), 1);
    QCOMPARE(registro.itens.at(0).tipo, TipoMensagem::Aviso);

    // once it is there, it is read again
    QDir(m_pasta->path()).mkpath("nao_existe");
    QVERIFY(escrever(m_pasta->filePath("nao_existe/versao.inf"), "#version=1.0.0.1\r\n"));
    registro.limpar();
    QSignalSpy concluida(&v, &VerificadorVersao::verificacaoConcluida);
    // No wait follows: the local file is read and its message shown within the call.
    v.actAutoUpdateExecute();
    QCOMPARE(
        registro.textos(), QStringList {"Não existe uma nova versão do VOSK para ser atualizada!"});
}

void TstVersao::desligadoParaOTimer()
{
    // With AutoUpdate off, the user's request stops the timer and shows nothing, though the file
    // offers version 9.
    configurar(false, "Local", m_pasta->path() + "/");
    QVERIFY(escrever(m_pasta->filePath("versao.inf"), "#version=9\n"));
    RegistroMensagens registro;
    VerificadorVersao v(m_pasta->path(), Atual);
    v.Timer().start();
    v.actAutoUpdateExecute();
    QVERIFY(!v.Timer().isActive());
    QVERIFY(registro.itens.isEmpty());
}

QTEST_MAIN(TstVersao)
#include "tst_versao.moc"
