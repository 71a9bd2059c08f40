// What a folder listing or a chosen path may open: regular files only, never a FIFO, a device
// or a file of the system's pseudo folders, decided without opening anything; and a file from
// outside read whole within a bound, judged as it is opened.

#include "core/ArquivoComum.h"
#include "core/Erro.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class TstArquivoComum : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void emPastaDoSistema_data();
    void emPastaDoSistema();
    void ehArquivoComum_data();
    void ehArquivoComum();
    void ehDestinoComum_data();
    void ehDestinoComum();
    void lerArquivoComum_data();
    void lerArquivoComum();
    void mensagem();

private:
    QTemporaryDir m_pasta;
};

void TstArquivoComum::initTestCase()
{
    QVERIFY(m_pasta.isValid());
    QFile comum(m_pasta.filePath("pacote.VOSK"));
    QVERIFY(comum.open(QIODevice::WriteOnly));
    comum.write("dados");
    comum.close();
    QFile vazio(m_pasta.filePath("vazio.VOSK"));
    QVERIFY(vazio.open(QIODevice::WriteOnly));
    vazio.close();
    QVERIFY(QDir(m_pasta.path()).mkdir("pasta"));
    QCOMPARE(::mkfifo(QFile::encodeName(m_pasta.filePath("fila.VOSK")).constData(), 0600), 0);
    QVERIFY(QFile::link(m_pasta.filePath("pacote.VOSK"), m_pasta.filePath("ligado.VOSK")));
    QVERIFY(QFile::link(m_pasta.filePath("fila.VOSK"), m_pasta.filePath("ligado-fila.VOSK")));
    QVERIFY(QFile::link("/proc/self/status", m_pasta.filePath("ligado-proc.txt")));
    QVERIFY(QFile::link(m_pasta.filePath("sumiu"), m_pasta.filePath("quebrado.VOSK")));
}

void TstArquivoComum::emPastaDoSistema_data()
{
    QTest::addColumn<QString>("caminho");
    QTest::addColumn<bool>("sistema");
    QTest::newRow("/proc itself") << "/proc" << true;
    QTest::newRow("the kernel's messages") << "/proc/kmsg" << true;
    QTest::newRow("a process's file") << "/proc/1/status" << true;
    QTest::newRow("/sys inside") << "/sys/kernel/notes" << true;
    QTest::newRow("/dev itself") << "/dev" << true;
    QTest::newRow("a device") << "/dev/zero" << true;
    QTest::newRow("a name that starts alike") << "/processos/a.VOSK" << false;
    QTest::newRow("/system is not /sys") << "/system/a" << false;
    QTest::newRow("/devel is not /dev") << "/devel/a" << false;
    QTest::newRow("proc further down") << "/home/ana/proc/a.VOSK" << false;
    QTest::newRow("the root") << "/" << false;
    QTest::newRow("empty") << "" << false;
}

void TstArquivoComum::emPastaDoSistema()
{
    QFETCH(QString, caminho);
    QFETCH(bool, sistema);
    QCOMPARE(vosk::EmPastaDoSistema(caminho), sistema);
}

void TstArquivoComum::ehArquivoComum_data()
{
    QTest::addColumn<QString>("caminho"); // relative: inside the test's folder
    QTest::addColumn<bool>("comum");
    QTest::newRow("a regular file") << "pacote.VOSK" << true;
    QTest::newRow("a link to a regular file") << "ligado.VOSK" << true;
    QTest::newRow("a folder") << "pasta" << false;
    QTest::newRow("a FIFO") << "fila.VOSK" << false;
    QTest::newRow("a link to a FIFO") << "ligado-fila.VOSK" << false;
    QTest::newRow("a link into /proc") << "ligado-proc.txt" << false;
    QTest::newRow("a broken link") << "quebrado.VOSK" << false;
    QTest::newRow("missing") << "nada.VOSK" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("a regular file of /proc") << "/proc/self/status" << false;
    QTest::newRow("a device") << "/dev/null" << false;
}

void TstArquivoComum::ehArquivoComum()
{
    QFETCH(QString, caminho);
    QFETCH(bool, comum);
    const QString completo
        = caminho.isEmpty() || caminho.startsWith(u'/') ? caminho : m_pasta.filePath(caminho);
    QCOMPARE(vosk::EhArquivoComum(completo), comum);
}

void TstArquivoComum::ehDestinoComum_data()
{
    QTest::addColumn<QString>("caminho"); // relative: inside the test's folder
    QTest::addColumn<bool>("comum");
    QTest::newRow("a regular file, replaced") << "pacote.VOSK" << true;
    QTest::newRow("a new name") << "novo.pdf" << true;
    QTest::newRow("a folder") << "pasta" << false;
    QTest::newRow("a FIFO") << "fila.VOSK" << false;
    QTest::newRow("a link to a FIFO") << "ligado-fila.VOSK" << false;
    QTest::newRow("a broken link") << "quebrado.VOSK" << false;
    QTest::newRow("a device") << "/dev/null" << false;
    QTest::newRow("a new name in /dev") << "/dev/relatorio.pdf" << false;
    QTest::newRow("a new name in /proc") << "/proc/relatorio.pdf" << false;
    QTest::newRow("empty") << "" << false;
}

void TstArquivoComum::ehDestinoComum()
{
    QFETCH(QString, caminho);
    QFETCH(bool, comum);
    const QString completo
        = caminho.isEmpty() || caminho.startsWith(u'/') ? caminho : m_pasta.filePath(caminho);
    QCOMPARE(vosk::EhDestinoComum(completo), comum);
}

void TstArquivoComum::lerArquivoComum_data()
{
    QTest::addColumn<QString>("caminho"); // relative: inside the test's folder
    QTest::addColumn<qint64>("limite");
    QTest::addColumn<QByteArray>("lido");
    QTest::addColumn<qint64>("tamanho");
    QTest::addColumn<QString>("recusa"); // "especial": not a regular file; "falta": not there
    QTest::newRow("within the bound")
        << "pacote.VOSK" << qint64(5) << QByteArray("dados") << qint64(5) << "";
    QTest::newRow("a link to a regular file")
        << "ligado.VOSK" << qint64(100) << QByteArray("dados") << qint64(5) << "";
    QTest::newRow("an empty file") << "vazio.VOSK" << qint64(5) << QByteArray() << qint64(0) << "";
    QTest::newRow("one byte over the bound: nothing read")
        << "pacote.VOSK" << qint64(4) << QByteArray() << qint64(5) << "";
    // Judged before anything is opened: opening a FIFO would wait for a writer, and /dev/zero
    // never ends.
    QTest::newRow("a FIFO") << "fila.VOSK" << qint64(5) << QByteArray() << qint64(0) << "especial";
    QTest::newRow("a link to a FIFO")
        << "ligado-fila.VOSK" << qint64(5) << QByteArray() << qint64(0) << "especial";
    QTest::newRow("a link into /proc (reports 0 bytes)")
        << "ligado-proc.txt" << qint64(5) << QByteArray() << qint64(0) << "especial";
    QTest::newRow("a file of /proc")
        << "/proc/self/status" << qint64(5) << QByteArray() << qint64(0) << "especial";
    QTest::newRow("a device") << "/dev/zero" << qint64(5) << QByteArray() << qint64(0)
                              << "especial";
    QTest::newRow("a folder") << "pasta" << qint64(5) << QByteArray() << qint64(0) << "especial";
    QTest::newRow("missing") << "nada.VOSK" << qint64(5) << QByteArray() << qint64(0) << "falta";
    QTest::newRow("a broken link")
        << "quebrado.VOSK" << qint64(5) << QByteArray() << qint64(0) << "falta";
}

void TstArquivoComum::lerArquivoComum()
{
    QFETCH(QString, caminho);
    QFETCH(qint64, limite);
    QFETCH(QByteArray, lido);
    QFETCH(qint64, tamanho);
    QFETCH(QString, recusa);
    const QString completo = caminho.startsWith(u'/') ? caminho : m_pasta.filePath(caminho);
    qint64 visto = -1;
    QString erro;
    QByteArray bytes;
    try {
        bytes = vosk::LerArquivoComum(completo, limite, visto);
    } catch (const vosk::Erro &e) {
        erro = e.mensagem();
    }
    if (recusa == QLatin1String("especial"))
        QCOMPARE(erro, vosk::MensagemArquivoEspecial(completo));
    else if (recusa == QLatin1String("falta"))
        QCOMPARE(erro,
            QStringLiteral("Não foi possível abrir o arquivo %1: ele não existe.").arg(completo));
    else {
        QCOMPARE(erro, QString());
        QCOMPARE(bytes, lido);
        QCOMPARE(visto, tamanho);
    }
}

void TstArquivoComum::mensagem()
{
    QCOMPARE(vosk::MensagemArquivoEspecial("/tmp/fila.VOSK"),
        QStringLiteral("\"/tmp/fila.VOSK\" não é um arquivo comum (é uma pasta, um dispositivo, "
                       "um FIFO ou um arquivo do sistema em /proc, /sys ou /dev) e não foi "
                       "aberto."));
    QCOMPARE(vosk::MensagemDestinoEspecial("/dev/null"),
        QStringLiteral("\"/dev/null\" não é um arquivo comum (é uma pasta, um dispositivo, um "
                       "FIFO ou um arquivo do sistema em /proc, /sys ou /dev) e nada foi gravado "
                       "nele."));
}

QTEST_GUILESS_MAIN(TstArquivoComum)
#include "tst_arquivocomum.moc"
