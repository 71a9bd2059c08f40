// The price-base windows driven as a user does, against real servers: the export of one table
// (and its file refused where a FIFO or a folder of /dev is), the publication of a closed period by
// the central installation, the update of an outside installation from a folder and from the
// agency's web server, and the batch composition calculation. The gauge of the export is checked
// pixel by pixel.

#include "client/data/ClientDataSet.h"
#include "client/pricebase/ArvorePastas.h"
#include "client/pricebase/AtualizacaoBaseDados.h"
#include "client/pricebase/AtualizacaoBaseDadosFrm.h"
#include "client/pricebase/DownloadAtualizacao.h"
#include "client/pricebase/ExportacaoBaseDados.h"
#include "client/pricebase/ExportacaoBaseDadosFrm.h"
#include "client/pricebase/ImGauge.h"
#include "client/pricebase/InsumoFrm.h"
#include "client/pricebase/PublicacaoInternet.h"
#include "client/pricebase/PublicacaoInternetFrm.h"
#include "client/pricebase/ReorganizacaoServicos.h"
#include "client/pricebase/ReorganizacaoServicosFrm.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Rotinas.h"
#include "client/shell/Sessao.h"
#include "core/ArquivoComum.h"
#include "core/Win1252.h"
#include "tests/fixtures/BasePrecosPequena.h"
#include "tests/pricebase/Instalacao.h"
#include "tests/pricebase/PacoteTeste.h"
#include "tests/pricebase/Piloto.h"
#include "tests/shell/ClienteDeTeste.h"
#include "tests/shell/RegistroMensagens.h"
#include "tests/shell/ServidorHttps.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

#include <sys/stat.h>

using namespace vosk;
using namespace vosk::pricebase;

namespace {

QByteArray Ler(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(sem arquivo)");
}

void Clicar(QPushButton *botao)
{
    QTest::mouseClick(botao, Qt::LeftButton);
}

// A row of a list clicked, with Ctrl to add it to the selection.
void ClicarItem(QListWidget *lista, int linha, Qt::KeyboardModifiers teclas = {})
{
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, teclas,
        lista->visualItemRect(lista->item(linha)).center());
}

// The update window shown, its "Via Arquivo" list on the folder chosen in its tree (none when
// the window could not be shown).
QListView *ListaNaPasta(const Piloto &p, const QString &pasta)
{
    if (!exibir(p.janela()))
        return nullptr;
    p.widget<ArvorePastas>(QStringLiteral("ShellTreeView"))->escolher(pasta);
    return p.widget<QListView>(QStringLiteral("ShellListView"));
}

// An entry of the list clicked.
void ClicarEntrada(QListView *lista, const QModelIndex &entrada)
{
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(entrada).center());
}

void ClicarLinha(QTableWidget *grade, int linha)
{
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
        grade->visualItemRect(grade->item(linha, 1)).center());
}

// The wait dialog's captions, one a line, as the work told them.
QString Legendas(const QSignalSpy &progresso)
{
    QStringList legendas;
    for (const QList<QVariant> &p : progresso)
        legendas.append(p.at(0).toString());
    return legendas.join(u'\n');
}

// The export window set as a user sets it: February, "Fontes" alone, the format at `formato` in
// its list, the sources SINAPI and VOSK, the folder `pasta`.
void EscolherExportacao(const Piloto &p, int formato, const QString &pasta)
{
    auto *cmbPeriodo = p.widget<QComboBox>(QStringLiteral("cmbPeriodo"));
    auto *lstTabelas = p.widget<QListWidget>(QStringLiteral("lstTabelas"));
    auto *cmbFormato = p.widget<QComboBox>(QStringLiteral("cmbFormato"));
    auto *gridFontes = p.widget<QListWidget>(QStringLiteral("gridFontes"));
    auto *ShellTreeView = p.widget<ArvorePastas>(QStringLiteral("ShellTreeView"));
    // The newest period first (March, still open); February chosen.
    QCOMPARE(cmbPeriodo->currentText(), QStringLiteral("março/2024-1"));
    cmbPeriodo->setFocus();
    QTest::keyClick(cmbPeriodo, Qt::Key_Down);
    QCOMPARE(cmbPeriodo->currentText(), QStringLiteral("fevereiro/2024-1"));
    for (int i = 0; i < lstTabelas->count(); ++i) {
        QCOMPARE(lstTabelas->item(i)->checkState(), Qt::Checked);
        if (i != 3) {
            lstTabelas->setCurrentRow(i);
            QTest::keyClick(lstTabelas, Qt::Key_Space);
        }
    }
    cmbFormato->setFocus();
    for (int i = 0; i < formato; ++i)
        QTest::keyClick(cmbFormato, Qt::Key_Down);
    QCOMPARE(cmbFormato->currentIndex(), formato);
    QStringList siglas;
    for (int i = 0; i < gridFontes->count(); ++i)
        siglas.append(gridFontes->item(i)->data(Qt::UserRole).toString());
    ClicarItem(gridFontes, int(siglas.indexOf("SINAPI")));
    ClicarItem(gridFontes, int(siglas.indexOf("VOSK")), Qt::ControlModifier);
    ShellTreeView->escolher(pasta);
    QCOMPARE(ShellTreeView->pasta(), pasta + u'/');
}

} // namespace

class TestJanelasBasePrecos : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rampa_data();
    void rampa();
    void pinturaDoGauge_data();
    void pinturaDoGauge();
    void exportacaoSemPasta();
    void exportacaoDeUmaTabela();
    void exportacaoNativaNomeiaOArquivo();
    void exportacaoEmArquivoEspecial_data();
    void exportacaoEmArquivoEspecial();
    void publicacaoDoPeriodo();
    void atualizacaoViaArquivo();
    void viaArquivoNaoLeArquivosEspeciais();
    void viaArquivoAplicaOEscolhido_data();
    void viaArquivoAplicaOEscolhido();
    void atualizacaoViaInternet();
    void atualizacaoFontePropriaRecusada();
    void reorganizacaoFonteLegadaRecusada();
    void reorganizacaoDoPeriodo();

private:
    // The package in `pasta` picked in the update window's file list and applied ("Via
    // Arquivo"), as a user does.
    void aplicarPelaJanela(Instalacao &instalacao, const QString &pasta, const QString &nome);
    // January published by the central installation with every source, as
    // publicacaoDoPeriodo leaves it, when it is not yet (a function run alone).
    void janeiroPublicado();
    // ... and applied to the outside installation from its file, as atualizacaoViaArquivo
    // leaves it.
    void janeiroAplicadoFora();

    std::unique_ptr<Instalacao> m_central;
    std::unique_ptr<Instalacao> m_fora;
    std::unique_ptr<Instalacao> m_escolhas; // where "Via Arquivo" applies the package chosen
    std::unique_ptr<ServidorHttps> m_web;
    QTemporaryDir m_pasta;
    QTemporaryDir m_publicadas;
    QTemporaryDir m_programa;
    RegistroMensagens m_mensagens;
};

void TestJanelasBasePrecos::initTestCase()
{
    m_web = std::make_unique<ServidorHttps>();
    QVERIFY2(m_web->pronto(), qPrintable(m_web->erro()));
    m_central = std::make_unique<Instalacao>(fixtures::BancoModeloBasePequena());
    QVERIFY2(m_central->pronto(), qPrintable(m_central->erro()));
    m_fora = std::make_unique<Instalacao>();
    QVERIFY2(m_fora->pronto(), qPrintable(m_fora->erro()));
    // The client's settings: the agency's web server.
    shell::DefinirPastaPrograma(m_programa.path());
    QFile ini(m_programa.filePath(QStringLiteral("vosk_clt.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[UPDATE]\r\nUrl=" + m_web->url().toLatin1() + "\r\n");
}

void TestJanelasBasePrecos::janeiroPublicado()
{
    if (QFile::exists(m_publicadas.filePath(QStringLiteral("20240101-00.VOSK"))))
        return;
    QStringList fontes;
    for (const LinhaFonte &f : FontesDoBanco(m_central->broker))
        fontes << f.sigla;
    PublicacaoInternet publicacao(m_central->broker);
    QVERIFY(publicacao.Publicar(fixtures::Janeiro2024, fontes, m_publicadas.path()).registrada);
}

void TestJanelasBasePrecos::janeiroAplicadoFora()
{
    janeiroPublicado();
    if (m_fora->Linhas("SELECT count(*) FROM tb_publicacao_internet")
        != QStringList {QStringLiteral("0")})
        return;
    AtualizacaoBaseDados atualizacao(m_fora->broker);
    QCOMPARE(atualizacao.AtualizarDoArquivo(m_publicadas.filePath("20240101-00.VOSK")),
        ResultadoAtualizacao::Aplicado);
}

void TestJanelasBasePrecos::rampa_data()
{
    QTest::addColumn<int>("tamanho");
    QTest::addColumn<QList<QColor>>("esperada");
    QTest::newRow("one entry: the front colour") << 1 << QList<QColor> {QColor(200, 0, 0)};
    QTest::newRow("three entries, channels truncated")
        << 3 << QList<QColor> {QColor(0, 10, 255), QColor(100, 5, 127), QColor(200, 0, 0)};
}

// From the back colour (0, 10, 255) to the front colour (200, 0, 0).
void TestJanelasBasePrecos::rampa()
{
    QFETCH(int, tamanho);
    QFETCH(QList<QColor>, esperada);
    QCOMPARE(RampaGauge(tamanho, QColor(0, 10, 255), QColor(200, 0, 0)), esperada);
}

void TestJanelasBasePrecos::pinturaDoGauge_data()
{
    QTest::addColumn<int>("percentual");
    QTest::addColumn<bool>("paraEsquerda");
    QTest::addColumn<QList<int>>("brancos"); // columns left in the background colour
    QTest::addColumn<int>("inicioRampa"); // the column of the back colour
    QTest::addColumn<int>("fimRampa"); // the column of the front colour
    // 100 pixels, a ramp of 10: at 50 % the ramp covers columns 40 to 49.
    QTest::newRow("half, to the right") << 50 << false << QList<int> {0, 39, 50, 99} << 40 << 49;
    QTest::newRow("half, to the left") << 50 << true << QList<int> {0, 49, 60, 99} << 59 << 50;
    QTest::newRow("below the ramp: its last entries")
        << 5 << false << QList<int> {5, 99} << -1 << 4;
    QTest::newRow("above 100: full") << 150 << false << QList<int> {} << 90 << 99;
    QTest::newRow("zero: nothing drawn") << 0 << false << QList<int> {0, 50, 99} << -1 << -1;
}

void TestJanelasBasePrecos::pinturaDoGauge()
{
    QFETCH(int, percentual);
    QFETCH(bool, paraEsquerda);
    QFETCH(QList<int>, brancos);
    QFETCH(int, inicioRampa);
    QFETCH(int, fimRampa);
    TimGauge gauge;
    gauge.resize(100, 25);
    gauge.setBorderSingle(false);
    gauge.setColor(Qt::white);
    gauge.setBackColor(Qt::black);
    gauge.setFrontColor(Qt::red);
    gauge.setGaugeSize(10);
    gauge.setGaugeDirection(
        paraEsquerda ? TimGauge::Direcao::Esquerda : TimGauge::Direcao::Direita);
    gauge.setPercent(percentual);
    const QImage imagem = gauge.grab().toImage();
    for (int x : brancos)
        QCOMPARE(imagem.pixelColor(x, 12), QColor(Qt::white));
    if (inicioRampa >= 0)
        QCOMPARE(imagem.pixelColor(inicioRampa, 12), QColor(Qt::black));
    if (fimRampa >= 0)
        QCOMPARE(imagem.pixelColor(fimRampa, 12), QColor(Qt::red));
}

void TestJanelasBasePrecos::exportacaoSemPasta()
{
    m_mensagens.limpar();
    TExportacaoBaseDadosForm janela(m_central->broker);
    const Piloto p(&janela);
    auto *btnOK = p.widget<QPushButton>(QStringLiteral("btnOK"));
    exibir(&janela);
    Clicar(btnOK);
    QCOMPARE(m_mensagens.textos(), QStringList {ExportacaoBaseDados::MensagemSemPasta});
    QVERIFY(janela.isVisible());
    QVERIFY(QDir(m_pasta.path()).isEmpty());
}

// "Fontes" alone, the sources VOSK and SINAPI, in the ";" format: one file, the gauge at
// round(4 / 16 x 100) while it was written, the window closed after the message.
void TestJanelasBasePrecos::exportacaoDeUmaTabela()
{
    m_mensagens.limpar();
    TExportacaoBaseDadosForm janela(m_central->broker);
    const Piloto p(&janela);
    auto *btnOK = p.widget<QPushButton>(QStringLiteral("btnOK"));
    auto *Gauge = p.widget<TimGauge>(QStringLiteral("Gauge"));
    exibir(&janela);
    EscolherExportacao(p, 3, m_pasta.path());
    QCOMPARE(p.widget<QComboBox>(QStringLiteral("cmbFormato"))->currentText(),
        QStringLiteral("Texto separados por ponto-e-vírgula (;)"));
    QSignalSpy progresso(shell::CriarDlgEspera(), &shell::TDlgEsperaForm::progrediu);
    Clicar(btnOK);

    QCOMPARE(m_mensagens.textos(), QStringList {ExportacaoBaseDados::MensagemSucesso});
    // The wait dialog told what was being done, as the window's own caption did.
    QVERIFY(!progresso.isEmpty());
    QVERIFY2(Legendas(progresso).contains(QStringLiteral("Exportando: <<TB_FONTE>>")),
        qPrintable(Legendas(progresso)));
    QVERIFY(!shell::DlgEsperaForm()->isVisible());
    QCOMPARE(QDir(m_pasta.path()).entryList(QDir::Files), QStringList {"TB_FONTE.TXT"});
    QStringList linhas = DeWin1252(Ler(m_pasta.filePath("TB_FONTE.TXT")))
                             .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(linhas.size(), 2);
    linhas.sort();
    QVERIFY2(linhas[0].startsWith("SINAPI;") && linhas[1].startsWith("VOSK;"),
        qPrintable(linhas.join(u'|')));
    QCOMPARE(Gauge->Percent(), 25);
    QVERIFY(!janela.isVisible());
}

// The native form: the package is named by its period, whatever "Nome do Arquivo de Saída"
// holds, and the status line and the wait dialog name the file written.
void TestJanelasBasePrecos::exportacaoNativaNomeiaOArquivo()
{
    m_mensagens.limpar();
    QTemporaryDir pasta;
    TExportacaoBaseDadosForm janela(m_central->broker);
    const Piloto p(&janela);
    auto *edtNomeArquivo = p.widget<QLineEdit>(QStringLiteral("edtNomeArquivo"));
    auto *lblProgresso = p.widget<QLabel>(QStringLiteral("lblProgresso"));
    exibir(&janela);
    EscolherExportacao(p, 0, pasta.path());
    QCOMPARE(p.widget<QComboBox>(QStringLiteral("cmbFormato"))->currentText(),
        QStringLiteral("Nativo do VOSK"));
    edtNomeArquivo->setFocus();
    QTest::keyClicks(edtNomeArquivo, QStringLiteral("precos"));
    QCOMPARE(edtNomeArquivo->text(), QStringLiteral("PRECOS"));
    QSignalSpy progresso(shell::CriarDlgEspera(), &shell::TDlgEsperaForm::progrediu);
    Clicar(p.widget<QPushButton>(QStringLiteral("btnOK")));

    QCOMPARE(m_mensagens.textos(), QStringList {ExportacaoBaseDados::MensagemSucesso});
    const QString salvando = QStringLiteral("Salvando dados para o arquivo <<20240201-00.VOSK");
    QVERIFY2(Legendas(progresso).contains(salvando), qPrintable(Legendas(progresso)));
    QCOMPARE(lblProgresso->text(), salvando);
    QCOMPARE(QDir(pasta.path()).entryList(QDir::Files), QStringList {"20240201-00.VOSK"});
}

void TestJanelasBasePrecos::exportacaoEmArquivoEspecial_data()
{
    QTest::addColumn<int>("formato"); // its place in the window's list
    QTest::addColumn<QString>("pasta"); // empty: a folder of the test's
    QTest::addColumn<QString>("arquivo"); // the file the export writes there
    QTest::addColumn<QString>("especial"); // what that file is: "fila", "ligado" or nothing
    QTest::newRow("\";\" file as a FIFO") << 3 << QString() << "TB_FONTE.TXT"
                                          << "fila";
    QTest::newRow("XML file as a link to a FIFO") << 1 << QString() << "TB_FONTE.XML"
                                                  << "ligado";
    QTest::newRow("package in a folder of /dev") << 0 << "/dev/shm"
                                                 << "20240201-00.VOSK" << QString();
}

// The export's file where a FIFO or a link to one is, or in a folder of /dev: refused with its
// reason before anything is written, no success told, the window left open; the FIFO stays one
// (it was replaced by a regular file), nothing is left in /dev.
void TestJanelasBasePrecos::exportacaoEmArquivoEspecial()
{
    QFETCH(int, formato);
    QFETCH(QString, pasta);
    QFETCH(QString, arquivo);
    QFETCH(QString, especial);
    if (!pasta.isEmpty() && !QFileInfo(pasta).isDir())
        QSKIP("this machine has no such folder");
    QTemporaryDir teste;
    const QString destino = pasta.isEmpty() ? teste.path() : pasta;
    const QString caminho = QDir(destino).filePath(arquivo);
    const QString fila = teste.filePath(QStringLiteral("fila"));
    QCOMPARE(::mkfifo(QFile::encodeName(fila).constData(), 0600), 0);
    if (especial == QLatin1String("fila"))
        QVERIFY(QFile::rename(fila, caminho));
    else if (especial == QLatin1String("ligado"))
        QVERIFY(QFile::link(fila, caminho));
    const auto limpar = qScopeGuard([&] {
        if (!pasta.isEmpty())
            QFile::remove(caminho);
    });
    const QStringList antes = QDir(teste.path()).entryList(QDir::AllEntries | QDir::System);

    m_mensagens.limpar();
    TExportacaoBaseDadosForm janela(m_central->broker);
    const Piloto p(&janela);
    exibir(&janela);
    EscolherExportacao(p, formato, destino);
    Clicar(p.widget<QPushButton>(QStringLiteral("btnOK")));

    QCOMPARE(m_mensagens.textos(), QStringList {MensagemDestinoEspecial(caminho)});
    QVERIFY(janela.isVisible());
    QCOMPARE(QDir(teste.path()).entryList(QDir::AllEntries | QDir::System), antes);
    if (!pasta.isEmpty())
        QVERIFY(!QFileInfo::exists(caminho));
    struct stat estado
    { };
    QCOMPARE(
        ::stat(QFile::encodeName(especial == QLatin1String("fila") ? caminho : fila).constData(),
            &estado),
        0);
    QVERIFY(S_ISFIFO(estado.st_mode));
}

// January (closed) published with every source: the package, update.xml, the publication
// recorded; the question answered yes.
void TestJanelasBasePrecos::publicacaoDoPeriodo()
{
    m_mensagens.limpar();
    TPublicacaoInternetForm janela(m_central->broker);
    const Piloto p(&janela);
    auto *gridPeriodos = p.widget<QTableWidget>(QStringLiteral("gridPeriodos"));
    auto *lstFontes = p.widget<QListWidget>(QStringLiteral("lstFontes"));
    auto *ShellTreeView = p.widget<ArvorePastas>(QStringLiteral("ShellTreeView"));
    auto *btnOK = p.widget<QPushButton>(QStringLiteral("btnOK"));
    exibir(&janela);
    QCOMPARE(gridPeriodos->rowCount(), 2);
    QCOMPARE(gridPeriodos->item(1, 1)->text(), QStringLiteral("1"));
    QCOMPARE(gridPeriodos->item(1, 1)->foreground().color(), QColor(Qt::red));
    for (int i = 0; i < lstFontes->count(); ++i)
        QCOMPARE(lstFontes->item(i)->checkState(), Qt::Checked);
    ClicarLinha(gridPeriodos, 1);
    ShellTreeView->escolher(m_publicadas.path());
    Clicar(btnOK);

    QCOMPARE(m_mensagens.textos(),
        QStringList(
            {PublicacaoInternet::PerguntaArquivoGerado, PublicacaoInternet::MensagemSucesso}));
    QCOMPARE(QDir(m_publicadas.path()).entryList(QDir::Files),
        QStringList({"20240101-00.VOSK", "update.xml"}));
    QCOMPARE(m_central->Linhas("SELECT peri_nr_ano, peri_nr_mes, peri_nr_ordem, pubi_nr_anexo, "
                               "CASE WHEN pubi_dt_publicacao IS NULL THEN 'N' ELSE 'S' END "
                               "FROM tb_publicacao_internet"),
        QStringList {"2024|1|1|0|S"});
    QVERIFY(!janela.isVisible());
}

// "Via Arquivo" with /proc in reach: the folder tree walked into /proc by typing its name, the
// file list showing /proc's entries, and a folder holding a FIFO, a link to it and a link to a
// file of /proc named as packages. Nothing is read to list them and nothing is opened on "&OK":
// the package chosen is refused with its reason, also when it was replaced by a link to the FIFO
// after it was listed; the window stays usable and the database untouched. (Reading /proc/kmsg,
// as the listing's icons once did, blocks for good, and so does opening a FIFO.)
void TestJanelasBasePrecos::viaArquivoNaoLeArquivosEspeciais()
{
    QTemporaryDir pasta;
    QCOMPARE(::mkfifo(QFile::encodeName(pasta.filePath("fila.VOSK")).constData(), 0600), 0);
    QVERIFY(QFile::link(pasta.filePath("fila.VOSK"), pasta.filePath("20240101-01.VOSK")));
    const QString doSistema = QFile::exists(QStringLiteral("/proc/kmsg"))
        ? QStringLiteral("/proc/kmsg")
        : QStringLiteral("/proc/self/status");
    QVERIFY(QFile::link(doSistema, pasta.filePath("20240101-02.VOSK")));
    m_mensagens.limpar();
    const QString antes = m_fora->Retrato();
    TAtualizacaoBaseDadosForm janela(m_fora->broker);
    const Piloto p(&janela);
    auto *ShellTreeView = p.widget<ArvorePastas>(QStringLiteral("ShellTreeView"));
    auto *ShellListView = p.widget<QListView>(QStringLiteral("ShellListView"));
    exibir(&janela);

    // The root opened, then "proc" typed: the tree lands on /proc, the list shows it.
    auto *pastas = qobject_cast<QFileSystemModel *>(ShellTreeView->model());
    const QModelIndex raiz = pastas->index(QDir::rootPath());
    ShellTreeView->setCurrentIndex(raiz);
    ShellTreeView->expand(raiz);
    QTRY_VERIFY(pastas->index(QStringLiteral("/proc")).isValid()
        && ShellTreeView->visualRect(pastas->index(QStringLiteral("/proc"))).isValid());
    ShellTreeView->setFocus();
    QTest::keyClicks(ShellTreeView, QStringLiteral("proc"));
    QCOMPARE(ShellTreeView->pasta(), QStringLiteral("/proc/"));
    auto *arquivos = qobject_cast<QFileSystemModel *>(ShellListView->model());
    QTRY_VERIFY(arquivos->rowCount(ShellListView->rootIndex()) > 1); // "1", "self" ...
    QCOMPARE(arquivos->filePath(ShellListView->rootIndex()), QStringLiteral("/proc"));

    // A folder of FIFOs and links named as packages: only the link to a regular file of /proc
    // is listed; picked and confirmed, it is not opened.
    ShellTreeView->escolher(pasta.path());
    QTRY_COMPARE(arquivos->rowCount(ShellListView->rootIndex()), 1);
    const QModelIndex item = arquivos->index(0, 0, ShellListView->rootIndex());
    QCOMPARE(item.data().toString(), QStringLiteral("20240101-02.VOSK"));
    QTest::mouseClick(
        ShellListView->viewport(), Qt::LeftButton, {}, ShellListView->visualRect(item).center());
    QCOMPARE(ShellListView->currentIndex(), item);
    const QString listado = pasta.filePath(QStringLiteral("20240101-02.VOSK"));
    Clicar(p.widget<QPushButton>(QStringLiteral("btnOK")));
    QCOMPARE(m_mensagens.textos(), QStringList {MensagemArquivoEspecial(listado)});
    // Replaced by a link to the FIFO before the list shows it again: judged at "&OK" too.
    m_mensagens.limpar();
    QVERIFY(QFile::remove(listado));
    QVERIFY(QFile::link(pasta.filePath("fila.VOSK"), listado));
    Clicar(p.widget<QPushButton>(QStringLiteral("btnOK")));
    QCOMPARE(m_mensagens.textos(), QStringList {MensagemArquivoEspecial(listado)});
    QVERIFY(janela.isVisible());
    QVERIFY(p.widget<QPushButton>(QStringLiteral("btnOK"))->isEnabled());
    QCOMPARE(m_fora->Retrato(), antes);
}

// "Via Arquivo" on a folder holding October's package and November's, October chosen with a
// click; then, before "&OK", October's file is left alone, or leaves the folder (the list then
// drops it and its neighbour takes the list's cursor), or another file takes its name. "&OK"
// applies the file chosen, by its path, and nothing else: gone, it is told and nothing is
// applied, the list showing no choice; a file of the same name is the package chosen when it
// carries October (another copy of it), and is refused when it carries another period.
void TestJanelasBasePrecos::viaArquivoAplicaOEscolhido_data()
{
    QTest::addColumn<QString>("mudanca"); // what happens to October's file before "&OK"
    QTest::addColumn<bool>("mostrado"); // whether the list still shows October chosen
    QTest::addColumn<QString>("resultado"); // "aplicado", "ausente" or "outroPeriodo"
    QTest::newRow("left alone: applied") << "" << true << "aplicado";
    QTest::newRow("deleted: told, nothing applied") << "excluido" << false << "ausente";
    QTest::newRow("moved to another folder: told, nothing applied")
        << "movido" << false << "ausente";
    QTest::newRow("renamed in the folder: told, nothing applied")
        << "renomeado" << false << "ausente";
    QTest::newRow("replaced by November under its name: refused")
        << "novembro" << true << "outroPeriodo";
    QTest::newRow("replaced by another copy of October: applied") << "copia" << true << "aplicado";
}

void TestJanelasBasePrecos::viaArquivoAplicaOEscolhido()
{
    QFETCH(QString, mudanca);
    QFETCH(bool, mostrado);
    QFETCH(QString, resultado);
    const Periodo outubro {2024, 10, 1};
    const Periodo novembro {2024, 11, 1};
    const QStringList fontes = {QStringLiteral("VOSK")};
    const PacotePrecos deOutubro = teste_pacote::PacoteMinimo(16, fontes, outubro);
    const PacotePrecos deNovembro = teste_pacote::PacoteMinimo(16, fontes, novembro);
    QTemporaryDir pasta;
    QTemporaryDir outra;
    const QString escolhido = pasta.filePath(QStringLiteral("20241001-00.VOSK"));
    SalvarPacote(escolhido, deOutubro);
    SalvarPacote(pasta.filePath(QStringLiteral("20241101-00.VOSK")), deNovembro);
    // One outside installation for every case: October applied again rewrites its record of
    // the application; November is never applied.
    if (!m_escolhas)
        m_escolhas = std::make_unique<Instalacao>();
    Instalacao &instalacao = *m_escolhas;
    QVERIFY2(instalacao.pronto(), qPrintable(instalacao.erro()));

    TAtualizacaoBaseDadosForm janela(instalacao.broker);
    const Piloto p(&janela);
    auto *ShellListView = ListaNaPasta(p, pasta.path());
    QVERIFY(ShellListView);
    auto *btnOK = p.widget<QPushButton>(QStringLiteral("btnOK"));
    auto *arquivos = qobject_cast<QFileSystemModel *>(ShellListView->model());
    const auto listados = [&] {
        QStringList nomes;
        for (int i = 0; i < arquivos->rowCount(ShellListView->rootIndex()); ++i)
            nomes << arquivos->index(i, 0, ShellListView->rootIndex()).data().toString();
        nomes.sort();
        return nomes;
    };
    const QStringList ambos
        = {QStringLiteral("20241001-00.VOSK"), QStringLiteral("20241101-00.VOSK")};
    const QStringList soNovembro = {QStringLiteral("20241101-00.VOSK")};
    QTRY_COMPARE(listados(), ambos);
    ClicarEntrada(ShellListView, arquivos->index(escolhido));
    QCOMPARE(ShellListView->currentIndex().data().toString(), QStringLiteral("20241001-00.VOSK"));

    if (mudanca == QLatin1String("excluido")) {
        QVERIFY(QFile::remove(escolhido));
    } else if (mudanca == QLatin1String("movido")) {
        QVERIFY(QFile::rename(escolhido, outra.filePath(QStringLiteral("20241001-00.VOSK"))));
    } else if (mudanca == QLatin1String("renomeado")) {
        QVERIFY(QFile::rename(escolhido, pasta.filePath(QStringLiteral("outubro.VOSK"))));
        QTRY_COMPARE(listados(),
            (QStringList {QStringLiteral("20241101-00.VOSK"), QStringLiteral("outubro.VOSK")}));
    } else if (!mudanca.isEmpty()) {
        // Gone from the list first, then back under the same name.
        QVERIFY(QFile::remove(escolhido));
        QTRY_COMPARE(listados(), soNovembro);
        SalvarPacote(escolhido, mudanca == QLatin1String("novembro") ? deNovembro : deOutubro);
        QTRY_COMPARE(listados(), ambos);
    }
    if (mudanca == QLatin1String("excluido") || mudanca == QLatin1String("movido"))
        QTRY_COMPARE(listados(), soNovembro);
    // What the list shows chosen as "&OK" is clicked (compared once the outcome is known).
    QStringList mostrados;
    for (const QModelIndex &i : ShellListView->selectionModel()->selectedIndexes())
        mostrados << i.data().toString();
    const QStringList outubroMostrado
        = mostrado ? QStringList {QStringLiteral("20241001-00.VOSK")} : QStringList();

    m_mensagens.limpar();
    const QString antes = instalacao.Retrato();
    Clicar(btnOK);
    if (resultado == QLatin1String("aplicado")) {
        QCOMPARE(m_mensagens.textos(), QStringList {AtualizacaoBaseDados::MensagemSucesso});
        QCOMPARE(instalacao.Linhas("SELECT peri_nr_ano, peri_nr_mes, peri_nr_ordem, "
                                   "pubi_nr_anexo FROM tb_publicacao_internet"),
            QStringList {"2024|10|1|0"});
        QVERIFY(instalacao.Retrato() != antes);
        QVERIFY(!janela.isVisible());
        QCOMPARE(mostrados, outubroMostrado);
        return;
    }
    const QString esperada = resultado == QLatin1String("ausente")
        ? TAtualizacaoBaseDadosForm::MensagemPacoteAusente(escolhido)
        : AtualizacaoBaseDados::MensagemPeriodoDoNome({2024, 10, 1, 0}, novembro) + u'\n'
            + AtualizacaoBaseDados::MensagemNaoAlterado;
    QCOMPARE(m_mensagens.textos(), QStringList {esperada});
    QCOMPARE(instalacao.Retrato(), antes);
    QVERIFY(janela.isVisible());
    QVERIFY(btnOK->isEnabled());
    QCOMPARE(mostrados, outubroMostrado);
    QVERIFY(ShellListView->selectionModel()->selectedIndexes().isEmpty()
        == (resultado == QLatin1String("ausente")));
}

// The January package picked in its folder's file list.
void TestJanelasBasePrecos::atualizacaoViaArquivo()
{
    janeiroPublicado();
    m_mensagens.limpar();
    TAtualizacaoBaseDadosForm janela(m_fora->broker);
    const Piloto p(&janela);
    auto *pagUpdate = p.widget<QTabWidget>(QStringLiteral("pagUpdate"));
    auto *ShellTreeView = p.widget<ArvorePastas>(QStringLiteral("ShellTreeView"));
    auto *ShellListView = p.widget<QListView>(QStringLiteral("ShellListView"));
    auto *btnOK = p.widget<QPushButton>(QStringLiteral("btnOK"));
    exibir(&janela);
    QCOMPARE(pagUpdate->currentIndex(), 0);
    ShellTreeView->escolher(m_publicadas.path());
    auto *arquivos = qobject_cast<QFileSystemModel *>(ShellListView->model());
    // Only the packages are listed (update.xml is not).
    QTRY_COMPARE(arquivos->rowCount(ShellListView->rootIndex()), 1);
    const QModelIndex pacote = arquivos->index(0, 0, ShellListView->rootIndex());
    QCOMPARE(pacote.data().toString(), QStringLiteral("20240101-00.VOSK"));
    QTest::mouseClick(
        ShellListView->viewport(), Qt::LeftButton, {}, ShellListView->visualRect(pacote).center());
    QSignalSpy progresso(shell::CriarDlgEspera(), &shell::TDlgEsperaForm::progrediu);
    Clicar(btnOK);

    QCOMPARE(m_mensagens.textos(), QStringList {AtualizacaoBaseDados::MensagemSucesso});
    // The wait dialog told each table as it went, and how far.
    QVERIFY2(Legendas(progresso).contains(QStringLiteral("Atualizando: "))
            && Legendas(progresso).contains(QStringLiteral("Salvando para o Banco de Dados...")),
        qPrintable(Legendas(progresso)));
    QVERIFY(std::any_of(progresso.cbegin(), progresso.cend(),
        [](const QList<QVariant> &p) { return p.at(1).toLongLong() > 0; }));
    QVERIFY(!shell::DlgEsperaForm()->isVisible());
    QCOMPARE(m_fora->Linhas("SELECT peri_nr_ano, peri_nr_mes, peri_nr_ordem, pubi_nr_anexo "
                            "FROM tb_publicacao_internet"),
        QStringList {"2024|1|1|0"});
    QCOMPARE(m_fora->Linhas("SELECT count(*) FROM tb_insumo"),
        m_central->Linhas("SELECT count(*) FROM tb_insumo"));
    // The central's own source is a reference source here; the open period that tb_config
    // names exists, open.
    QCOMPARE(m_fora->Linhas("SELECT font_sg_fonte, font_in_referencia FROM tb_fonte"),
        m_fora->Linhas("SELECT font_sg_fonte, 'S' FROM tb_fonte"));
    QCOMPARE(m_fora->Linhas("SELECT count(*) FROM tb_fonte WHERE font_sg_fonte = 'VOSK'"),
        QStringList {"1"});
    QCOMPARE(m_fora->Linhas("SELECT p.peri_nr_mes FROM tb_config c JOIN tb_periodo p ON "
                            "p.peri_nr_ano = c.conf_nr_ano_aberto AND p.peri_nr_mes = "
                            "c.conf_nr_mes_aberto AND p.peri_nr_ordem = c.conf_nr_ordem_aberto "
                            "WHERE p.peri_dt_fechamento IS NULL"),
        QStringList {"2"});
    QVERIFY(!janela.isVisible());

    // The central's inputs are read-only here, even for an administrator.
    shell::Sessao().UsuarioPerfil = QStringLiteral("ro_admin");
    TInsumoForm insumos(m_fora->broker);
    insumos.AbrirInsumo(QStringLiteral("VOSK"), 1);
    exibir(&insumos);
    QCOMPARE(insumos.findChild<data::ClientDataSet *>(QStringLiteral("cdsCadastro"))
                 ->fieldByName(QStringLiteral("insu_nr_codigo"))
                 ->asInteger(),
        qint64(1));
    QVERIFY(insumos.findChild<QAction *>(QStringLiteral("actInserir"))->isEnabled());
    QVERIFY(!insumos.findChild<QAction *>(QStringLiteral("actAlterar"))->isEnabled());
    QVERIFY(!insumos.findChild<QAction *>(QStringLiteral("actExcluir"))->isEnabled());
}

void TestJanelasBasePrecos::aplicarPelaJanela(
    Instalacao &instalacao, const QString &pasta, const QString &nome)
{
    TAtualizacaoBaseDadosForm janela(instalacao.broker);
    const Piloto p(&janela);
    auto *ShellListView = ListaNaPasta(p, pasta);
    QVERIFY(ShellListView);
    auto *arquivos = qobject_cast<QFileSystemModel *>(ShellListView->model());
    QTRY_COMPARE(arquivos->rowCount(ShellListView->rootIndex()), 1);
    const QModelIndex pacote = arquivos->index(0, 0, ShellListView->rootIndex());
    QCOMPARE(pacote.data().toString(), nome);
    ClicarEntrada(ShellListView, pacote);
    Clicar(p.widget<QPushButton>(QStringLiteral("btnOK")));
}

// An installation with a source of its own ("PREF", three inputs). A package that names that
// source, with one of its inputs, would overwrite it and delete the other two: it is refused,
// told, nothing is written and it is not recorded as applied; the window stays open. The
// agency's package, with its own reference sources, is still applied, and "PREF" kept.
void TestJanelasBasePrecos::atualizacaoFontePropriaRecusada()
{
    Instalacao instalacao;
    QVERIFY2(instalacao.pronto(), qPrintable(instalacao.erro()));
    instalacao.srv.executar("INSERT INTO tb_fonte VALUES ('PREF', 'Prefeitura', 'N')");
    for (int codigo = 1; codigo <= 3; ++codigo)
        instalacao.srv.executar(
            QStringLiteral("INSERT INTO tb_insumo (font_sg_fonte, insu_nr_codigo, "
                           "insu_tx_descricao, insu_tx_descricao_coleta, insu_sg_unidade, "
                           "insu_sg_unidade_coleta, gpin_nr_codigo) VALUES ('PREF', %1, "
                           "'tijolo', 'tijolo', 'un', 'un', 11)")
                .arg(codigo));
    PacotePrecos forjado = teste_pacote::PacoteMinimo(
        16, {QStringLiteral("VOSK"), QStringLiteral("PREF")}, fixtures::Janeiro2024);
    packet::Dataset &insumos = teste_pacote::Registro(forjado, "dspReorgInsumo").dados;
    insumos.rows.push_back(teste_pacote::Linha(
        insumos, {{"font_sg_fonte", QStringLiteral("PREF")}, {"insu_nr_codigo", qint64(1)}}));
    QTemporaryDir pasta;
    SalvarPacote(pasta.filePath(QStringLiteral("20240101-00.VOSK")), forjado);
    const QString antes = instalacao.Retrato();

    m_mensagens.limpar();
    aplicarPelaJanela(instalacao, pasta.path(), QStringLiteral("20240101-00.VOSK"));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(m_mensagens.textos(),
        QStringList {AtualizacaoBaseDados::MensagemFontePropria({QStringLiteral("PREF")}) + u'\n'
            + AtualizacaoBaseDados::MensagemNaoAlterado});
    QCOMPARE(instalacao.Retrato(), antes);
    QVERIFY(!instalacao.broker.emTransacao());

    janeiroPublicado();
    QTemporaryDir agencia;
    QVERIFY(QFile::copy(m_publicadas.filePath(QStringLiteral("20240101-00.VOSK")),
        agencia.filePath(QStringLiteral("20240101-00.VOSK"))));
    m_mensagens.limpar();
    aplicarPelaJanela(instalacao, agencia.path(), QStringLiteral("20240101-00.VOSK"));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(m_mensagens.textos(), QStringList {AtualizacaoBaseDados::MensagemSucesso});
    QCOMPARE(instalacao.Linhas("SELECT font_sg_fonte, insu_nr_codigo FROM tb_insumo WHERE "
                               "font_sg_fonte = 'PREF'"),
        QStringList({"PREF|1", "PREF|2", "PREF|3"}));
    QCOMPARE(instalacao.Linhas("SELECT font_in_referencia FROM tb_fonte WHERE font_sg_fonte = "
                               "'PREF'"),
        QStringList {"N"});
    QCOMPARE(instalacao.Linhas("SELECT count(*) FROM tb_publicacao_internet"), QStringList {"1"});
}

// February published too; the list shows January applied (light green) and February not
// (light red); February downloaded and applied, with the digest the list gives.
void TestJanelasBasePrecos::atualizacaoViaInternet()
{
    janeiroAplicadoFora();
    PublicacaoInternet publicacao(m_central->broker);
    const ResultadoPublicacao fevereiro = publicacao.Publicar(
        fixtures::Fevereiro2024, {QStringLiteral("VOSK")}, m_publicadas.path());
    QVERIFY(fevereiro.registrada);
    for (const QString &nome : QDir(m_publicadas.path()).entryList(QDir::Files))
        m_web->arquivos[nome] = Ler(m_publicadas.filePath(nome));

    m_mensagens.limpar();
    TAtualizacaoBaseDadosForm janela(m_fora->broker);
    const Piloto p(&janela);
    auto *pagUpdate = p.widget<QTabWidget>(QStringLiteral("pagUpdate"));
    auto *gridPeriodos = p.widget<QTableWidget>(QStringLiteral("gridPeriodos"));
    auto *btnOK = p.widget<QPushButton>(QStringLiteral("btnOK"));
    janela.DefinirCertificadosConfiaveis({m_web->certificado});
    exibir(&janela);
    QTest::mouseClick(
        pagUpdate->tabBar(), Qt::LeftButton, {}, pagUpdate->tabBar()->tabRect(1).center());
    QCOMPARE(pagUpdate->currentIndex(), 1);
    QTRY_COMPARE(gridPeriodos->rowCount(), 2);
    QCOMPARE(gridPeriodos->item(0, 2)->text(), QStringLiteral("02"));
    QCOMPARE(
        gridPeriodos->item(0, 0)->background().color(), TAtualizacaoBaseDadosForm::CorNaoEfetuada);
    QCOMPARE(
        gridPeriodos->item(1, 0)->background().color(), TAtualizacaoBaseDadosForm::CorEfetuada);
    QVERIFY(!gridPeriodos->item(1, 6)->text().isEmpty());
    QCOMPARE(gridPeriodos->item(0, 1)->foreground().color(), QColor(Qt::black));

    ClicarLinha(gridPeriodos, 0);
    Clicar(btnOK);
    QVERIFY(!btnOK->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!m_mensagens.itens.isEmpty(), 30000);
    QCOMPARE(m_mensagens.textos(), QStringList {AtualizacaoBaseDados::MensagemSucesso});
    QCOMPARE(m_fora->Linhas("SELECT peri_nr_ano, peri_nr_mes, peri_nr_ordem, pubi_nr_anexo, "
                            "pubi_tx_sha256 FROM tb_publicacao_internet"),
        QStringList({"2024|1|1|0|"
                + QString::fromLatin1(Sha256Hex(Ler(m_publicadas.filePath("20240101-00.VOSK")))),
            "2024|2|1|0|" + QString::fromLatin1(fevereiro.sha256)}));
    QVERIFY(!janela.isVisible());
}

// "DUVAK" in February 2024: refused by the legacy rule, told, nothing written, no success.
void TestJanelasBasePrecos::reorganizacaoFonteLegadaRecusada()
{
    m_mensagens.limpar();
    const QString antes = m_central->Retrato(false);
    TReorganizacaoServicosForm janela(m_central->broker);
    const Piloto p(&janela);
    auto *cmbFonte = p.widget<QComboBox>(QStringLiteral("cmbFonte"));
    auto *lstPeriodos = p.widget<QListWidget>(QStringLiteral("lstPeriodos"));
    auto *btnIniciar = p.widget<QPushButton>(QStringLiteral("btnIniciar"));
    exibir(&janela);
    QVERIFY(cmbFonte->currentText().startsWith(QLatin1String("VOSK - ")));
    cmbFonte->setFocus();
    while (!cmbFonte->currentText().startsWith(QLatin1String("DUVAK - "))
        && cmbFonte->currentIndex() > 0)
        QTest::keyClick(cmbFonte, Qt::Key_Up);
    QVERIFY(cmbFonte->currentText().startsWith(QLatin1String("DUVAK - ")));
    lstPeriodos->setCurrentRow(0);
    QTest::keyClick(lstPeriodos, Qt::Key_Space);
    QStringList marcados;
    for (int i = 0; i < lstPeriodos->count(); ++i) {
        if (lstPeriodos->item(i)->checkState() == Qt::Checked)
            marcados << lstPeriodos->item(i)->text();
    }
    QCOMPARE(marcados, QStringList {QStringLiteral("fevereiro/2024-1")});
    Clicar(btnIniciar);
    QCOMPARE(m_mensagens.textos(), QStringList {ReorganizacaoServicos::MensagemRecusa});
    QCOMPARE(m_central->Retrato(false), antes);
}

// "VOSK" in February: every service priced to the cent, the steps shown done.
void TestJanelasBasePrecos::reorganizacaoDoPeriodo()
{
    m_mensagens.limpar();
    TReorganizacaoServicosForm janela(m_central->broker);
    const Piloto p(&janela);
    auto *lstPeriodos = p.widget<QListWidget>(QStringLiteral("lstPeriodos"));
    auto *btnIniciar = p.widget<QPushButton>(QStringLiteral("btnIniciar"));
    auto *lblPeriodo = p.widget<QLabel>(QStringLiteral("lblPeriodo"));
    exibir(&janela);
    QCOMPARE(lstPeriodos->count(), 2);
    QCOMPARE(lstPeriodos->item(0)->text(), QStringLiteral("fevereiro/2024-1"));
    lstPeriodos->setCurrentRow(0);
    QTest::keyClick(lstPeriodos, Qt::Key_Space);
    QSignalSpy progresso(shell::CriarDlgEspera(), &shell::TDlgEsperaForm::progrediu);
    Clicar(btnIniciar);
    QCOMPARE(m_mensagens.textos(), QStringList {ReorganizacaoServicos::MensagemSucesso});
    // The wait dialog told the period and each step as it went, and closed at the end.
    QStringList passos;
    bool chegouAoFim = false;
    for (const QList<QVariant> &passo : progresso) {
        passos.append(passo.at(0).toString().section(u'\n', 1));
        chegouAoFim = chegouAoFim || (passo.at(2).toLongLong() > 0 && passo.at(1) == passo.at(2));
    }
    QVERIFY(!progresso.isEmpty());
    QVERIFY(
        progresso.first().at(0).toString().startsWith(QStringLiteral("Período: fevereiro/2024-1")));
    passos.removeDuplicates();
    QVERIFY2(passos.size() >= 3, qPrintable(passos.join(u'|')));
    QVERIFY(chegouAoFim);
    QVERIFY(!shell::DlgEsperaForm()->isVisible());
    QCOMPARE(lblPeriodo->text(), QStringLiteral("Período: fevereiro/2024-1"));
    for (int i = 0; i < 3; ++i)
        QVERIFY(!p.widget(QStringLiteral("imgConcluida%1").arg(i))->isHidden());
    for (const fixtures::ServicoEsperado &e : fixtures::EsperadoVoskFevereiro())
        QCOMPARE(m_central->Linhas("SELECT svpr_vl_unitario FROM tb_servico_preco WHERE "
                                   "font_sg_fonte = :f AND serv_nr_codigo = :c AND "
                                   "peri_nr_ano = 2024 AND peri_nr_mes = 2",
                     {{"f", e.servico.fonte}, {"c", qint64(e.servico.codigo)}}),
            QStringList {QString::number(e.totais.unitario, 'f', 2)});
    QVERIFY(!janela.isVisible());
}

QTEST_MAIN(TestJanelasBasePrecos)
#include "tst_janelasbaseprecos.moc"
