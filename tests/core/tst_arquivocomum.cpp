// What a folder listing or a chosen path may open: regular files only, never a FIFO, a device
// or a file of the system's pseudo folders, decided without opening anything; a file from
// outside read whole within a bound, judged on what was opened; a chosen file written over in
// place or replaced whole, never blocking on a FIFO nor replacing one or a device; and all of it
// while another thread swaps the name between a regular file and a FIFO.

#include "core/ArquivoComum.h"
#include "core/Erro.h"
#include "core/GravacaoArquivo.h"
#include "tests/core/TrocaConcorrente.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// The kind of what a name is, links not followed: 'f' a regular file, 'p' a FIFO, 'l' a link,
// 'd' a folder, 'c' a device, '-' nothing.
char Tipo(const QString &caminho)
{
    struct stat estado
    { };
    if (::lstat(QFile::encodeName(caminho).constData(), &estado) != 0)
        return '-';
    if (S_ISREG(estado.st_mode))
        return 'f';
    if (S_ISFIFO(estado.st_mode))
        return 'p';
    if (S_ISLNK(estado.st_mode))
        return 'l';
    if (S_ISDIR(estado.st_mode))
        return 'd';
    return S_ISCHR(estado.st_mode) || S_ISBLK(estado.st_mode) ? 'c' : '?';
}

bool Criar(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray Conteudo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(não abriu)");
}

// `bytes` written to `caminho` by one of the two writers: "no lugar" writes over it in place
// (AbrirDestinoComum), "inteiro" replaces it whole (GravacaoArquivo). The refusal's text, or
// empty when written.
QString Gravar(const QString &gravador, const QString &caminho, const QByteArray &bytes)
{
    if (gravador == QLatin1String("no lugar")) {
        try {
            const std::unique_ptr<QFile> f = vosk::AbrirDestinoComum(caminho);
            return f->write(bytes) == bytes.size() && f->flush() ? QString()
                                                                 : QStringLiteral("falhou");
        } catch (const vosk::Erro &e) {
            return e.mensagem();
        }
    }
    vosk::GravacaoArquivo f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        return f.errorString();
    return {};
}

} // namespace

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
    void gravar_data();
    void gravar();
    void trocadoAntesDeColocar_data();
    void trocadoAntesDeColocar();
    void gravacaoInteira();
    void lerDuranteTroca();
    void gravarDuranteTroca_data();
    void gravarDuranteTroca();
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

void TstArquivoComum::gravar_data()
{
    QTest::addColumn<QString>("gravador");
    QTest::addColumn<QString>("caminho"); // relative: inside a fresh folder of the row's own
    QTest::addColumn<bool>("gravado");
    struct Caso
    {
        const char *nome, *caminho;
        bool gravado;
    };
    const Caso casos[] = {
        {"a regular file, written over", "existente.txt", true},
        {"a new name", "novo.txt", true},
        {"a link to a regular file, written through", "ligado.txt", true},
        {"a FIFO", "fila", false},
        {"a link to a FIFO", "ligado-fila", false},
        {"a broken link", "quebrado", false},
        {"a folder", "pasta", false},
        {"a device", "/dev/null", false},
        {"a new name in /proc", "/proc/relatorio.txt", false},
    };
    for (const char *gravador : {"no lugar", "inteiro"}) {
        for (const Caso &c : casos)
            QTest::addRow("%s: %s", gravador, c.nome)
                << QString::fromLatin1(gravador) << QString::fromLatin1(c.caminho) << c.gravado;
    }
}

// Written where a regular file is or nothing is, and only there; refused anywhere else with the
// message, nothing left behind, the FIFO still a FIFO, and no wait on it (the watchdog).
void TstArquivoComum::gravar()
{
    QFETCH(QString, gravador);
    QFETCH(QString, caminho);
    QFETCH(bool, gravado);
    QTemporaryDir pasta;
    const QString existente = pasta.filePath("existente.txt");
    QVERIFY(Criar(existente, "antigo"));
    QVERIFY(QDir(pasta.path()).mkdir("pasta"));
    const QString fila = pasta.filePath("fila");
    QCOMPARE(::mkfifo(QFile::encodeName(fila).constData(), 0600), 0);
    QVERIFY(QFile::link(existente, pasta.filePath("ligado.txt")));
    QVERIFY(QFile::link(fila, pasta.filePath("ligado-fila")));
    QVERIFY(QFile::link(pasta.filePath("sumiu"), pasta.filePath("quebrado")));
    const QStringList antes
        = QDir(pasta.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    const QString completo = caminho.startsWith(u'/') ? caminho : pasta.filePath(caminho);

    QString erro;
    {
        const vosk::teste::Vigia vigia({fila}, 5s);
        erro = Gravar(gravador, completo, "novo");
        QVERIFY2(!vigia.disparou(), "the writer waited on the FIFO");
    }
    QStringList depois = antes;
    if (gravado) {
        QCOMPARE(erro, QString());
        QCOMPARE(Conteudo(completo), QByteArray("novo"));
        if (!antes.contains(caminho))
            depois << caminho;
    } else {
        QCOMPARE(erro, vosk::MensagemDestinoEspecial(completo));
        QCOMPARE(Conteudo(existente), QByteArray("antigo"));
    }
    depois.sort();
    QCOMPARE(QDir(pasta.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
        depois);
    QCOMPARE(Tipo(fila), 'p');
    QCOMPARE(Tipo(pasta.filePath("ligado.txt")), 'l');
    QCOMPARE(Tipo(pasta.filePath("pasta")), 'd');
}

void TstArquivoComum::trocadoAntesDeColocar_data()
{
    QTest::addColumn<char>("posto"); // put at the name between open() and commit()
    QTest::addColumn<bool>("gravado");
    QTest::newRow("nothing changed") << '-' << true;
    QTest::newRow("a FIFO put at the name") << 'p' << false;
    QTest::newRow("a link to a FIFO put at the name") << 'l' << true;
    QTest::newRow("a folder put at the name") << 'd' << false;
}

// The whole-file writer judges what holds the name when it puts the new file there, not when it
// was opened: a FIFO or a folder put there meanwhile stays, untouched, and the commit fails; a
// link to a FIFO is only a link, replaced, the FIFO it pointed to left alone.
void TstArquivoComum::trocadoAntesDeColocar()
{
    QFETCH(char, posto);
    QFETCH(bool, gravado);
    QTemporaryDir pasta;
    const QString nome = pasta.filePath("saida.csv");
    QVERIFY(Criar(nome, "antigo"));
    const QString fila = pasta.filePath("fila");
    QCOMPARE(::mkfifo(QFile::encodeName(fila).constData(), 0600), 0);

    vosk::GravacaoArquivo f(nome);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(f.errorString()));
    QCOMPARE(f.write("novo"), qint64(4));
    QStringList esperados {"fila", "saida.csv"};
    if (posto != '-')
        QVERIFY(QFile::remove(nome));
    if (posto == 'p')
        QCOMPARE(
            ::rename(QFile::encodeName(fila).constData(), QFile::encodeName(nome).constData()), 0);
    else if (posto == 'l')
        QVERIFY(QFile::link(fila, nome));
    else if (posto == 'd')
        QVERIFY(QDir(pasta.path()).mkdir("saida.csv"));
    if (posto == 'p')
        esperados = QStringList {"saida.csv"};

    const vosk::teste::Vigia vigia({nome, fila}, 5s);
    QCOMPARE(f.commit(), gravado);
    QVERIFY(!vigia.disparou());
    if (gravado) {
        QCOMPARE(Tipo(nome), 'f');
        QCOMPARE(Conteudo(nome), QByteArray("novo"));
    } else {
        QCOMPARE(f.errorString(), vosk::MensagemDestinoEspecial(nome));
        QCOMPARE(Tipo(nome), posto);
    }
    if (posto != 'p')
        QCOMPARE(Tipo(fila), 'p');
    QCOMPARE(QDir(pasta.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
        esperados);
}

// As QSaveFile: a cancelled writing leaves the file as it was, a committed one keeps the
// permissions of the file it replaces, and no temporary file stays behind.
void TstArquivoComum::gravacaoInteira()
{
    QTemporaryDir pasta;
    const QString nome = pasta.filePath("saida.csv");
    QVERIFY(Criar(nome, "antigo"));
    QVERIFY(QFile::setPermissions(nome, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    {
        vosk::GravacaoArquivo f(nome);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("meio");
        f.cancelWriting();
        f.write("novo");
        QVERIFY(!f.commit());
    }
    {
        vosk::GravacaoArquivo f(nome);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("abandonado"); // destroyed without commit()
    }
    QCOMPARE(Conteudo(nome), QByteArray("antigo"));
    vosk::GravacaoArquivo f(nome);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("novo");
    QVERIFY2(f.commit(), qPrintable(f.errorString()));
    QCOMPARE(Conteudo(nome), QByteArray("novo"));
    struct stat estado
    { };
    QCOMPARE(::stat(QFile::encodeName(nome).constData(), &estado), 0);
    QCOMPARE(estado.st_mode & 07777, mode_t(0640));
    QCOMPARE(QDir(pasta.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
        QStringList {"saida.csv"});
}

// Another thread swaps the name between a regular file and a link to a FIFO as fast as it can:
// every read returns the file's bytes or refuses, at once; none waits in the FIFO's open (the
// watchdog sets such a wait free and fails the test).
void TstArquivoComum::lerDuranteTroca()
{
    QTemporaryDir pasta;
    const vosk::teste::NomeTrocado troca(pasta.path(), "troca.VSK", "dados");
    QVERIFY(troca.pronto());
    const QString caminho = troca.caminho();

    int lidos = 0, recusados = 0;
    bool vigiaDisparou = false;
    {
        const vosk::teste::Vigia vigia({troca.fila()}, 10s);
        const auto trocador = troca.trocar();
        // 10000 reads at least, and as many as it takes to meet both kinds of the name.
        for (int i = 0; i < 10000 || ((lidos == 0 || recusados == 0) && i < 100000); ++i) {
            try {
                qint64 tamanho = 0;
                const QByteArray bytes = vosk::LerArquivoComum(caminho, 100, tamanho);
                if (vigia.disparou())
                    break; // what the FIFO gave once set free
                QCOMPARE(bytes, QByteArray("dados"));
                QCOMPARE(tamanho, qint64(5));
                ++lidos;
            } catch (const vosk::Erro &e) {
                QCOMPARE(e.mensagem(), vosk::MensagemArquivoEspecial(caminho));
                ++recusados;
            }
        }
        vigiaDisparou = vigia.disparou();
    }
    QVERIFY2(!vigiaDisparou, "a read waited in the open of the FIFO");
    QVERIFY2(lidos > 0 && recusados > 0,
        qPrintable(QStringLiteral("%1 read, %2 refused")
                       .arg(QString::number(lidos), QString::number(recusados))));
}

void TstArquivoComum::gravarDuranteTroca_data()
{
    QTest::addColumn<QString>("gravador");
    QTest::newRow("written over in place") << "no lugar";
    QTest::newRow("replaced whole") << "inteiro";
}

// Another thread exchanges the name with a FIFO beside it as fast as it can (renameat2 with
// RENAME_EXCHANGE: the FIFO is always at one of the two names): every write is done or refused
// at once, none waits on the FIFO, and the FIFO is never replaced.
void TstArquivoComum::gravarDuranteTroca()
{
    QFETCH(QString, gravador);
    QTemporaryDir pasta;
    const QString nome = pasta.filePath("exportado.csv");
    const QString reserva = pasta.filePath("reserva");
    QVERIFY(Criar(nome, "antigo"));
    QCOMPARE(::mkfifo(QFile::encodeName(reserva).constData(), 0600), 0);
    struct stat estado
    { };
    QCOMPARE(::stat(QFile::encodeName(reserva).constData(), &estado), 0);
    const ino_t fifo = estado.st_ino;
    const QByteArray a = QFile::encodeName(nome), b = QFile::encodeName(reserva);

    int gravados = 0, recusados = 0;
    bool vigiaDisparou = false;
    {
        const vosk::teste::Vigia vigia({nome, reserva}, 10s);
        const vosk::teste::Trocador troca([&] {
            ::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE);
        });
        // 10000 writes at least, and as many as it takes to meet both kinds of the name.
        for (int i = 0; i < 10000 || ((gravados == 0 || recusados == 0) && i < 50000); ++i) {
            const QString erro = Gravar(gravador, nome, "novo;" + QByteArray::number(i));
            if (erro.isEmpty())
                ++gravados;
            else
                ++recusados;
        }
        vigiaDisparou = vigia.disparou();
    }
    QVERIFY2(!vigiaDisparou, "a write waited in the open of the FIFO");
    QVERIFY2(gravados > 0 && recusados > 0,
        qPrintable(QStringLiteral("%1 written, %2 refused")
                       .arg(QString::number(gravados), QString::number(recusados))));
    int fifos = 0;
    for (const QByteArray &n : {a, b}) {
        if (::lstat(n.constData(), &estado) == 0 && S_ISFIFO(estado.st_mode)
            && estado.st_ino == fifo)
            ++fifos;
    }
    QCOMPARE(fifos, 1);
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
