// The catalogue lists and the shared behaviour of report windows against a real server on a
// temporary database: each list printed to PDF and read back, the buttons and their devices,
// printing on a machine without printers, the print dialog's output file near the system's
// special files, the margins of vosk_clt.ini, the main menu's entries, the search dialogs'
// printed list.

#include "client/data/ConnectionBroker.h"
#include "client/reports/ImpressaoResultado.h"
#include "client/reports/Registro.h"
#include "client/reports/RelatorioPadrao.h"
#include "client/reports/RptRelacaoEmpreendedoresFrm.h"
#include "client/reports/RptRelacaoGrupoInsumosFrm.h"
#include "client/reports/RptRelacaoGrupoServicosFrm.h"
#include "client/reports/RptRelatorioFontesFrm.h"
#include "client/reports/engine/Devices.h"
#include "client/reports/engine/PreviewDialog.h"
#include "client/shell/Direitos.h"
#include "client/shell/MainFrm.h"
#include "client/shell/Rotinas.h"
#include "core/ArquivoComum.h"
#include "remote/Erros.h"
#include "tests/core/TrocaConcorrente.h"
#include "tests/reports/ApoioRelatorios.h"
#include "tests/reports/Referencias.h"
#include "tests/server/ServidorDeTeste.h"
#include "tests/shell/Partes.h"
#include "tests/shell/RegistroMensagens.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

using namespace vosk;
using namespace vosk::reports;

namespace {

using Fabrica = std::function<TRptForm *(data::ConnectionBroker &)>;

std::map<QString, Fabrica> fabricas()
{
    return {
        {QStringLiteral("fontes"),
            [](data::ConnectionBroker &b) { return new TRptRelatorioFontesForm(b); }},
        {QStringLiteral("empreendedores"),
            [](data::ConnectionBroker &b) { return new TRptRelacaoEmpreendedoresForm(b); }},
        {QStringLiteral("grupos de insumo"),
            [](data::ConnectionBroker &b) { return new TRptRelacaoGrupoInsumosForm(b); }},
        {QStringLiteral("grupos de serviço"),
            [](data::ConnectionBroker &b) { return new TRptRelacaoGrupoServicosForm(b); }},
    };
}

// The next modal dialog of type D handed to `f` once it shows: called just before the click
// that opens it. Left open by `f`, it is cancelled.
template<class D> void aoAbrirModal(std::function<void(D *)> f)
{
    // The zero timeout fires once the click has entered the dialog's own modal event loop, so the
    // dialog is the active modal widget by then; arming the timer after the click would be too
    // late.
    QTimer::singleShot(0, [f = std::move(f)] {
        auto *d = qobject_cast<D *>(QApplication::activeModalWidget());
        // A failing QVERIFY2 only returns from this lambda, so `f` is skipped; the test is still
        // marked failed.
        QVERIFY2(d, D::staticMetaObject.className());
        // The QPointer becomes null if `f` destroys the dialog, so the check below never touches a
        // deleted widget.
        const QPointer<D> vivo(d);
        f(d);
        // Rejecting ends the modal loop, so the click that opened the dialog returns; a dialog
        // left visible would keep the test blocked inside it.
        if (vivo && vivo->isVisible())
            vivo->reject();
    });
}

// True only when `stat` succeeds and reports a FIFO. `stat` follows symbolic links, so a link to a
// FIFO also counts. A missing path gives false.
bool ehFifo(const QString &caminho)
{
    // Zero-initialised, so no field is left undefined if `stat` fails.
    struct stat estado
    { };
    // encodeName converts the path to the file system's local 8-bit encoding that the POSIX call
    // expects.
    return ::stat(QFile::encodeName(caminho).constData(), &estado) == 0 && S_ISFIFO(estado.st_mode);
}

} // namespace

// One server, one connected broker and one set of report dialogs are shared by every slot.
// Counters kept in `m_dialogos` therefore grow across slots, so slots compare against a snapshot
// rather than against zero.
class TstCatalogo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void textosPadrao_data();
    void textosPadrao();
    void listaEmPdf_data();
    void listaEmPdf();
    void dataHoraDaImpressao();
    void enderecoENumerosDosEmpreendedores();
    void gruposRaizEmNegrito();
    void botoesEscolhemDispositivo();
    void semImpressoraEmPdf();
    void impressaoEmArquivoEspecial_data();
    void impressaoEmArquivoEspecial();
    void escolhaDeArquivoTrocado_data();
    void escolhaDeArquivoTrocado();
    void salvarEscreveHtmlEscapado();
    void margensDoIni();
    void abertasPeloMenu();
    void resultadoDaPesquisa();

private:
    // Created in initTestCase rather than in the constructor, so a server that fails to start is
    // reported by QVERIFY2 there.
    std::unique_ptr<ServidorDeTeste> m_srv;
    // Connected and logged in once; every report window built by the slots is given this broker.
    data::ConnectionBroker m_broker;
    // Temporary folder removed with the fixture. It is set as the program folder and holds the PDF
    // and printer output paths.
    QTemporaryDir m_pasta;
    // Registered with setReportDialogs for the whole run. Tests set its fields to steer the
    // dialogs: output paths, the no-printer and Qt-dialog flags, and the preview hook. They read
    // back its counters and the flags it records about what each dialog offered.
    Dialogos m_dialogos;
};

void TstCatalogo::initTestCase()
{
    m_srv = std::make_unique<ServidorDeTeste>();
    // On failure the server's own error text is shown, and no test function runs.
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    // The credentials used by AfterConnect below; abertasPeloMenu applies this same profile's
    // rights.
    m_srv->criarUsuario(
        QStringLiteral("chefe"), QStringLiteral("mandar"), QStringLiteral("ro_admin"));
    // Runs one SQL statement on the test server; `p` binds named parameters and defaults to none.
    const auto exec = [&](const char *sql, const packet::Params &p = {}) {
        m_srv->executar(QString::fromUtf8(sql), p);
    };
    // Company 1 becomes the default company, the one printed in report headers.
    exec("UPDATE tb_config SET conf_nr_empresa_padrao = 1");
    // Company 1 is a legal entity ('J') with a NULL complement and an image bound as the :logo
    // parameter.
    exec("INSERT INTO tb_empresa VALUES (1, 'Secretaria de Obras', 'Rua A, 10', NULL, 'Centro', "
         "'Cidade', 'SP', '12345678000195', '123.456', 'J', :logo, 'S')",
        {{QStringLiteral("logo"), logotipo()}});
    // Company 2 is a person ('F'), so its 11-digit number is listed as a CPF: 123.456.789-01.
    exec("INSERT INTO tb_empresa VALUES (2, 'João da Silva', 'Av. B', 'apto 3', 'Jardim', "
         "'Outra', 'RJ', '12345678901', 'MG-1', 'F', NULL, 'N')");
    // Company 3's name holds '<', '>' and '&', which salvarEscreveHtmlEscapado expects escaped.
    // Its district is NULL.
    exec("INSERT INTO tb_empresa VALUES (3, 'Construtora <Beta> & Cia', 'Rua C', 'sala 1', NULL, "
         "'Vila', 'MG', '98765432000110', '9.9', 'J', NULL, 'N')");
    // Two sources, one flagged 'S' and one 'N'.
    exec("INSERT INTO tb_fonte VALUES ('DUVAK', 'Fonte do órgão', 'S')");
    exec("INSERT INTO tb_fonte VALUES ('NUVA', 'Nova fonte', 'N')");
    // Insumo groups form the chain 1 → 2 → 3; only group 1 has a NULL parent, which is the root
    // that gruposRaizEmNegrito expects in bold.
    exec("INSERT INTO tb_grupo_insumo VALUES (1, NULL, 'MATERIAIS', '01', 'M', 'MATERIAIS')");
    exec("INSERT INTO tb_grupo_insumo VALUES (2, 1, 'AREIA', '01.01', 'M', 'MATERIAIS - AREIA')");
    exec("INSERT INTO tb_grupo_insumo VALUES (3, 2, 'FINA', '01.01.01', 'M', "
         "'MATERIAIS - AREIA - FINA')");
    // Service groups: root 10 and its child 11.
    exec("INSERT INTO tb_grupo_servico VALUES (10, NULL, 'PAVIMENTAÇÃO', 'PAVIMENTAÇÃO')");
    exec("INSERT INTO tb_grupo_servico VALUES (11, 10, 'ASFALTO', 'PAVIMENTAÇÃO - ASFALTO')");

    // The hook logs in as the user created above. Any reply other than "OK" in its first element
    // throws ErroChamada carrying that reply.
    m_broker.AfterConnect = [](data::ConnectionBroker &b) {
        const QCborArray r = b.chamar(QStringLiteral("Login"),
            argumentosLogin(
                QStringLiteral("chefe"), QStringLiteral("mandar"), ServidorDeTeste::versao()));
        if (r.at(0).toString() != QLatin1String("OK"))
            throw remote::ErroChamada(r.at(0).toString());
    };
    // The hook is assigned before connecting, so it is in place for this connection.
    m_broker.conectar(QStringLiteral("127.0.0.1"), m_srv->porta());
    shell::DefinirPastaPrograma(m_pasta.path());
    // The path the dialogs return when a report's output file is chosen.
    m_dialogos.arquivo = m_pasta.filePath(QStringLiteral("relatorio.pdf"));
    // The path the print dialog returns as the printer's output file.
    m_dialogos.impressao = m_pasta.filePath(QStringLiteral("impressora.pdf"));
    setReportDialogs(&m_dialogos);
}

void TstCatalogo::cleanupTestCase()
{
    // Unregisters the dialogs before the fixture's `m_dialogos` is destroyed.
    setReportDialogs(nullptr);
}

void TstCatalogo::textosPadrao_data()
{
    QTest::addColumn<QString>("obtido");
    QTest::addColumn<QString>("esperado");
    // The period text is the month name, a slash, the year, a dash and the third argument, e.g.
    // (2011, 3, 2) gives "março/2011-2".
    QTest::newRow("período") << TextoPeriodo(2003, 6, 1) << "junho/2003-1";
    QTest::newRow("período de março") << TextoPeriodo(2011, 3, 2) << "março/2011-2";
    // The 14 digits are grouped 2.3.3/4-2; the CPF's 11 digits are grouped 3.3.3-2.
    QTest::newRow("CNPJ") << FormatarCnpj("12345678000195") << "12.345.678/0001-95";
    QTest::newRow("CPF") << FormatarCpf("12345678901") << "123.456.789-01";
    // Fourteen blanks and an empty string both format to an empty text.
    QTest::newRow("CNPJ em branco") << FormatarCnpj("              ") << "";
    QTest::newRow("CPF vazio") << FormatarCpf("") << "";
    // The type letter picks the format: "F" gives the CPF layout, "J" the CNPJ layout.
    QTest::newRow("pessoa") << TRptRelacaoEmpreendedoresForm::NumeroFormatado("F", "12345678901")
                            << "123.456.789-01";
    QTest::newRow("empresa") << TRptRelacaoEmpreendedoresForm::NumeroFormatado("J",
        "12345678000195") << "12.345.678/0001-95";
    // QColor::name() gives lowercase "#rrggbb".
    QTest::newRow("cor do sombreado") << CorSombreado().name() << "#eef2ef";
    QTest::newRow("cor das barras") << CorBarra().name() << "#becdc2";
}

void TstCatalogo::textosPadrao()
{
    QFETCH(QString, obtido);
    QFETCH(QString, esperado);
    QCOMPARE(obtido, esperado);
}

// Each row's name is also its key in fabricas(); the second column names the reference document
// the output is compared with.
void TstCatalogo::listaEmPdf_data()
{
    QTest::addColumn<QString>("janela");
    QTest::addColumn<QString>("referencia");
    QTest::newRow("fontes") << "fontes"
                            << "catalogo-fontes";
    QTest::newRow("empreendedores") << "empreendedores"
                                    << "catalogo-empreendedores";
    QTest::newRow("grupos de insumo") << "grupos de insumo"
                                      << "catalogo-grupos-insumo";
    QTest::newRow("grupos de serviço") << "grupos de serviço"
                                       << "catalogo-grupos-servico";
}

void TstCatalogo::listaEmPdf()
{
    QFETCH(QString, janela);
    QFETCH(QString, referencia);
    // `at` throws if the row name has no factory. The window is owned by the unique_ptr and
    // destroyed at the end of the row.
    std::unique_ptr<TRptForm> w(fabricas().at(janela)(m_broker));
    // Removing the previous row's PDF first means only a file written by this report can match the
    // reference.
    QFile::remove(m_dialogos.arquivo);
    w->definirDispositivo(QStringLiteral("PDFFile"));
    // File output is allowed so the report writes to `m_dialogos.arquivo` instead of asking.
    w->permitirArquivo(true);
    w->GerarRelatorio();
    VERIFICAR_REFERENCIA(m_dialogos.arquivo, referencia);
}

void TstCatalogo::dataHoraDaImpressao()
{
    TRptRelatorioFontesForm w(m_broker);
    // A fixed print time makes the header text predictable.
    w.definirDataImpressao(QDateTime(QDate(2024, 3, 15), QTime(14, 30, 5)));
    // Opening the data set is needed before the layout can be built from its rows.
    parte<data::ClientDataSet>(&w, "cdsRelatorioFontes")->open();
    const auto d = w.relatorio().layout();
    // Date and time are laid out as dd/MM/yyyy hh:mm:ss.
    QVERIFY(primitivo(*d, QStringLiteral("15/03/2024 14:30:05")));
    // The reference texts mask it, keeping its width.
    QCOMPARE(MascararDataHora(QStringLiteral("Em 15/03/2024 14:30:05, 10,00")),
        QStringLiteral("Em dd/mm/aaaa hh:mm:ss, 10,00"));
}

void TstCatalogo::enderecoENumerosDosEmpreendedores()
{
    // The address line joins street, complement, district and city-state with single blanks.
    TRptRelacaoEmpreendedoresForm w(m_broker);
    parte<data::ClientDataSet>(&w, "cdsRelacaoEmpreendedores")->open();
    const auto d = w.relatorio().layout();
    // An empty complement or district leaves two blanks in the listed address.
    QVERIFY(primitivo(*d, QStringLiteral("Rua A, 10  Centro Cidade-SP")));
    // Company 3 has a NULL district, so the two blanks come after "sala 1".
    QVERIFY(primitivo(*d, QStringLiteral("Rua C sala 1  Vila-MG")));
    // The CPF of company 2 and the CNPJ of company 3, each formatted by its type letter.
    QVERIFY(primitivo(*d, QStringLiteral("123.456.789-01")));
    QVERIFY(primitivo(*d, QStringLiteral("98.765.432/0001-10")));
    // The header's company was opened by its pipeline.
    QVERIFY(parte<data::ClientDataSet>(&w, "cdsEmpresa")->active());
}

void TstCatalogo::gruposRaizEmNegrito()
{
    // Both the groups and the company are opened by hand here before the layout is built.
    TRptRelacaoGrupoInsumosForm w(m_broker);
    parte<data::ClientDataSet>(&w, "cdsGrupos")->open();
    parte<data::ClientDataSet>(&w, "cdsEmpresa")->open();
    const auto d = w.relatorio().layout();
    // primitivo returns null when no primitive carries the text; the checks below rely on all
    // three being found.
    const Primitive *raiz = primitivo(*d, QStringLiteral("MATERIAIS"));
    const Primitive *filho = primitivo(*d, QStringLiteral("MATERIAIS - AREIA")); // has a subgroup
    const Primitive *neto = primitivo(*d, QStringLiteral("MATERIAIS - AREIA - FINA"));
    QVERIFY(raiz && filho && neto);
    QVERIFY(raiz->font.bold());
    // "00001" is group 1's code and "00002" group 2's, shown with five digits. Only the root's
    // code is bold.
    QVERIFY(primitivo(*d, QStringLiteral("00001"))->font.bold());
    // Group 2 has a child yet is not bold, so boldness follows having no parent, not having
    // subgroups.
    QVERIFY(!filho->font.bold());
    QVERIFY(!neto->font.bold());
    QVERIFY(!primitivo(*d, QStringLiteral("00002"))->font.bold());
}

void TstCatalogo::botoesEscolhemDispositivo()
{
    RegistroMensagens mensagens;
    TRptRelatorioFontesForm w(m_broker);
    // The button's caption is "&Vizualizar", spelled as the window defines it.
    QCOMPARE(parte<QPushButton>(&w, "dxButton2")->text(), QStringLiteral("&Vizualizar"));
    // Snapshot, because earlier slots also count printer questions.
    const int antes = m_dialogos.perguntasImpressora;
    // "&Imprimir" as the first action prints on the printer, the dialog offering a PDF file
    // beside the printers.
    QFile::remove(m_dialogos.impressao);
    // The print dialog stub writes the report to `m_dialogos.impressao`, which was removed just
    // before.
    QTest::mouseClick(parte<QPushButton>(&w, "btnImprimir"), Qt::LeftButton);
    QCOMPARE(m_dialogos.perguntasImpressora, antes + 1);
    QVERIFY(m_dialogos.ultimoPermitiaArquivo);
    VERIFICAR_REFERENCIA(m_dialogos.impressao, QStringLiteral("catalogo-fontes"));
    // "&Salvar" then "&Visualizar": the preview, as after any button, saves a PDF only.
    QTest::mouseClick(parte<QPushButton>(&w, "btnSalvar"), Qt::LeftButton);
    // Snapshot of the preview count before "&Visualizar" is clicked.
    const int previews = m_dialogos.previews;
    QTest::mouseClick(parte<QPushButton>(&w, "dxButton2"), Qt::LeftButton);
    QCOMPARE(m_dialogos.previews, previews + 1);
    QVERIFY(m_dialogos.previewOfereciaPdf);
    // After the preview, the window's device is "Screen".
    QCOMPARE(w.dispositivo(), QStringLiteral("Screen"));
    // "&Imprimir" after "&Visualizar" prints on the printer again.
    QTest::mouseClick(parte<QPushButton>(&w, "btnImprimir"), Qt::LeftButton);
    // The second "&Imprimir" asks the printer question again rather than reusing the preview
    // device.
    QCOMPARE(m_dialogos.perguntasImpressora, antes + 2);
    // RegistroMensagens collects any message shown during the slot; none is expected.
    QVERIFY(mensagens.itens.isEmpty());
}

// A machine without printers: "&Imprimir" prints to the PDF file its dialog offers, and the
// preview's "&Imprimir" and "Salvar como PDF" write the pages too; nothing is said.
void TstCatalogo::semImpressoraEmPdf()
{
    RegistroMensagens mensagens;
    // The scope guard resets the flag and clears the preview hook however the slot ends, so later
    // slots see printers and no hook.
    m_dialogos.semImpressora = true;
    const auto restaurar = qScopeGuard([this] {
        m_dialogos.semImpressora = false;
        m_dialogos.naVisualizacao = {};
    });
    TRptRelatorioFontesForm w(m_broker);
    // Removed first, so the PDF check below can only pass on a file written by this click.
    QFile::remove(m_dialogos.impressao);
    QTest::mouseClick(parte<QPushButton>(&w, "btnImprimir"), Qt::LeftButton);
    QVERIFY(comecaComoPdf(m_dialogos.impressao));
    VERIFICAR_REFERENCIA(m_dialogos.impressao, QStringLiteral("catalogo-fontes"));

    QFile::remove(m_dialogos.impressao);
    QFile::remove(m_dialogos.arquivo);
    // Run when the preview opens: it prints from the preview, then saves a PDF, writing to
    // `impressao` and `arquivo` respectively.
    m_dialogos.naVisualizacao = [](PreviewDialog &d) {
        QVERIFY(d.btnSalvarPdf()->isVisible());
        QTest::mouseClick(d.btnImprimir(), Qt::LeftButton);
        QTest::mouseClick(d.btnSalvarPdf(), Qt::LeftButton);
    };
    QTest::mouseClick(parte<QPushButton>(&w, "dxButton2"), Qt::LeftButton);
    // The print started from the preview was also offered a file as its destination.
    QVERIFY(m_dialogos.ultimoPermitiaArquivo);
    for (const QString &arquivo : {m_dialogos.impressao, m_dialogos.arquivo}) {
        QVERIFY2(comecaComoPdf(arquivo), qPrintable(arquivo));
        VERIFICAR_REFERENCIA(arquivo, QStringLiteral("catalogo-fontes"));
    }
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(u'\n')));
}

void TstCatalogo::impressaoEmArquivoEspecial_data()
{
    // Three destinations: a FIFO, a link to that FIFO and a device.
    QTest::addColumn<QString>("saida"); // relative: in the test's folder
    QTest::newRow("a FIFO") << "fila.pdf";
    QTest::newRow("a link to a FIFO") << "ligado.pdf";
    QTest::newRow("a device") << "/dev/null";
}

// "&Imprimir" in Qt's own print dialog, printing to a PDF file: "/proc/" typed as the output
// file (its completer lists /proc) and /proc walked in the "..." chooser, the client answering
// all along (listed by Qt's icon provider, /proc/kmsg was read and the client hung); then a FIFO
// or a device given as the output file is refused with the reason the PDF save gives, the dialog
// left open and nothing written into it (Qt's own check opens the file, which waits on a FIFO).
void TstCatalogo::impressaoEmArquivoEspecial()
{
    // Each row makes a fresh folder holding a FIFO and a link to it.
    QFETCH(QString, saida);
    RegistroMensagens mensagens;
    QTemporaryDir pasta;
    const QString fila = pasta.filePath(QStringLiteral("fila.pdf"));
    // The FIFO is readable and writable only by the owner; mkfifo returns 0 on success.
    QCOMPARE(::mkfifo(QFile::encodeName(fila).constData(), 0600), 0);
    QVERIFY(QFile::link(fila, pasta.filePath(QStringLiteral("ligado.pdf"))));
    // "/dev/null" is kept as given; the other names are resolved inside the row's folder.
    const QString arquivo = saida.startsWith(u'/') ? saida : pasta.filePath(saida);
    // Qt's own QPrintDialog is used instead of the stub; the guard turns it back off when the slot
    // ends.
    m_dialogos.dialogoDoQt = true;
    const auto restaurar = qScopeGuard([this] { m_dialogos.dialogoDoQt = false; });
    TRptRelatorioFontesForm w(m_broker);

    // Results are copied out of the nested handlers and checked after the click returns, since a
    // QVERIFY inside a handler only leaves that handler.
    QStringList avisos;
    int emProc = 0, noEscolhedor = 0;
    bool abertoDepois = false;
    // Armed before the "&Imprimir" click below. Inside, each nested handler is armed just before
    // the click that opens its own dialog.
    aoAbrirModal<QPrintDialog>([&](QPrintDialog *d) {
        auto *impressoras = parte<QComboBox>(d, "printers");
        impressoras->setCurrentIndex(impressoras->count() - 1); // the PDF file
        auto *nome = parte<QLineEdit>(d, "filename");
        QVERIFY(nome->isEnabled());
        nome->clear();
        nome->setFocus();
        QTest::keyClicks(nome, QStringLiteral("/proc/"));
        // QTRY_VERIFY keeps the event loop running and polls until the completer lists more than
        // one entry under /proc.
        QTRY_VERIFY(nome->completer()->completionCount() > 1);
        emProc = nome->completer()->completionCount();

        aoAbrirModal<QFileDialog>([&](QFileDialog *escolha) {
            escolha->setDirectory(QStringLiteral("/proc"));
            auto *modelo = escolha->findChild<QFileSystemModel *>();
            QVERIFY(modelo);
            // Waits until the file system model has loaded more than one row for /proc.
            QTRY_VERIFY(modelo->rowCount(modelo->index(QStringLiteral("/proc"))) > 1);
            noEscolhedor = modelo->rowCount(modelo->index(QStringLiteral("/proc")));
            // Typing the destination and pressing Save closes the chooser and copies the path into
            // the print dialog's field, as checked next.
            parte<QLineEdit>(escolha, "fileNameEdit")->setText(arquivo);
            auto *salvar
                = parte<QDialogButtonBox>(escolha, "buttonBox")->button(QDialogButtonBox::Save);
            QVERIFY(salvar->isEnabled());
            QTest::mouseClick(salvar, Qt::LeftButton);
        });
        QTest::mouseClick(parte<QToolButton>(d, "fileBrowser"), Qt::LeftButton);
        QCOMPARE(nome->text(), arquivo);

        // Armed before OK: the refusal message box's text is collected, and the box is then
        // cancelled by aoAbrirModal.
        aoAbrirModal<QMessageBox>([&](QMessageBox *m) { avisos << m->text(); });
        QTest::mouseClick(
            d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        // Still visible after OK means the destination was refused; the outer aoAbrirModal then
        // cancels the print dialog.
        abertoDepois = d->isVisible();
    });
    QTest::mouseClick(parte<QPushButton>(&w, "btnImprimir"), Qt::LeftButton);

    QVERIFY(emProc > 1);
    QVERIFY(noEscolhedor > 1);
    // Exactly one warning, worded as the PDF save words it for this path.
    QCOMPARE(avisos, QStringList {MensagemDestinoEspecial(arquivo)});
    QVERIFY(abertoDepois);
    // The FIFO is still in place as a FIFO after the refusal.
    QVERIFY(ehFifo(fila));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(u'\n')));
}

void TstCatalogo::escolhaDeArquivoTrocado_data()
{
    QTest::addColumn<bool>("impressao");
    QTest::newRow("the print dialog's \"...\"") << true;
    QTest::newRow("the chooser of a report's file") << false;
}

// A chooser opened at a file that another process swaps all along between a regular file and a
// link to a FIFO (named without an extension, so only its bytes could tell its type): the "..."
// beside the print dialog's output file, or the chooser of a report's file offering it. Every
// opening starts at that file and reads nothing; built with the file as its start, the chooser
// had Qt's own provider read it on the way, which waited in the FIFO's open (and waits for good on
// /proc/kmsg); the watchdog sets such a wait free and fails the test.
void TstCatalogo::escolhaDeArquivoTrocado()
{
    QFETCH(bool, impressao);
    // Sixty openings per row, each while the name keeps being swapped.
    constexpr int Vezes = 60;
    RegistroMensagens mensagens;
    QTemporaryDir pasta;
    // The swapped name is "saida" with no extension; as a regular file it holds the given PDF
    // header bytes.
    const vosk::teste::NomeTrocado troca(pasta.path(), QStringLiteral("saida"), "%PDF-1.4\n");
    QVERIFY(troca.pronto());
    const QString saida = troca.caminho();

    int abertos = 0;
    QStringList inicios;
    bool vigiaDisparou = false;
    // Opens a chooser Vezes times while the swapper runs. The inner block stops the swapper before
    // the watchdog is asked whether it fired.
    const auto abrirVezes = [&](const std::function<void()> &abrir) {
        const vosk::teste::Vigia vigia({troca.fila()}, std::chrono::seconds(20));
        {
            const auto trocador = troca.trocar();
            for (int i = 0; i < Vezes; ++i) {
                // Each handler records where the chooser starts, as its directory plus the file
                // name field, and leaves the chooser open so aoAbrirModal cancels it.
                aoAbrirModal<QFileDialog>([&](QFileDialog *escolha) {
                    ++abertos;
                    inicios << escolha->directory().filePath(
                        parte<QLineEdit>(escolha, "fileNameEdit")->text());
                });
                abrir();
            }
        }
        vigiaDisparou = vigia.disparou();
    };
    // Print-dialog row: the chooser is opened from the "..." beside the output file; the guard
    // restores the flag when this block ends.
    if (impressao) {
        m_dialogos.dialogoDoQt = true;
        const auto restaurar = qScopeGuard([this] { m_dialogos.dialogoDoQt = false; });
        TRptRelatorioFontesForm w(m_broker);
        aoAbrirModal<QPrintDialog>([&](QPrintDialog *d) {
            auto *impressoras = parte<QComboBox>(d, "printers");
            impressoras->setCurrentIndex(impressoras->count() - 1); // the PDF file
            auto *campo = parte<QLineEdit>(d, "filename");
            campo->setText(saida);
            auto *botao = parte<QToolButton>(d, "fileBrowser");
            abrirVezes([&] { QTest::mouseClick(botao, Qt::LeftButton); });
            // Every chooser was cancelled, so the field still holds the swapped name.
            QCOMPARE(campo->text(), saida); // every chooser cancelled
        });
        QTest::mouseClick(parte<QPushButton>(&w, "btnImprimir"), Qt::LeftButton);
    } else {
        // The qualified call runs the ReportDialogs base implementation of fileName non-virtually.
        // A cancelled chooser makes it return an empty string.
        abrirVezes([&] {
            QCOMPARE(
                m_dialogos.ReportDialogs::fileName(QStringLiteral("HTMLFile"), saida), QString());
        });
    }

    QVERIFY2(!vigiaDisparou, "a chooser waited in the open of the FIFO");
    QCOMPARE(abertos, Vezes);
    // Every one of the sixty choosers started at the swapped name itself.
    QCOMPARE(inicios, QStringList(Vezes, saida));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(u'\n')));
}

void TstCatalogo::salvarEscreveHtmlEscapado()
{
    TRptRelacaoEmpreendedoresForm w(m_broker);
    // The report's output path is pointed at an .html file for this click only, and set back right
    // after it.
    const QString antes = m_dialogos.arquivo;
    m_dialogos.arquivo = m_pasta.filePath(QStringLiteral("empreendedores.html"));
    QTest::mouseClick(parte<QPushButton>(&w, "btnSalvar"), Qt::LeftButton);
    m_dialogos.arquivo = antes;
    // "&Salvar" sets the window's device to "HTMLFile".
    QCOMPARE(w.dispositivo(), QStringLiteral("HTMLFile"));
    QFile f(m_pasta.filePath(QStringLiteral("empreendedores.html")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    // Company 3's name appears with '<', '>' and '&' as entities.
    QVERIFY(html.contains(QStringLiteral("Construtora &lt;Beta&gt; &amp; Cia")));
    QVERIFY(html.contains(QStringLiteral("RELATÓRIO DE EMPREENDEDORES")));
}

void TstCatalogo::margensDoIni()
{
    QFile ini(shell::ArquivoIniCliente());
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // Only the portrait top and left margins and the landscape top are given.
    ini.write("[MARGEM]\nRetrato_Topo=20\nRetrato_Esquerda=15\nPaisagem_Topo=5\n");
    ini.close();
    TRptRelatorioFontesForm w(m_broker);
    w.definirDispositivo(QStringLiteral("PDFFile"));
    w.GerarRelatorio();
    // The ini is removed right after the report, so later slots read no margins from it.
    QFile::remove(shell::ArquivoIniCliente());
    const QMarginsF m = w.relatorio().page.margins(QPageLayout::Millimeter);
    // The portrait values apply to this report; the right and bottom margins, absent from the ini,
    // come out at 6.35 mm.
    QCOMPARE(m.top(), 20.0);
    QCOMPARE(m.left(), 15.0);
    QCOMPARE(m.right(), 6.35);
    QCOMPARE(m.bottom(), 6.35);
}

void TstCatalogo::abertasPeloMenu()
{
    shell::TMainForm principal;
    RegistrarRelatorios(principal);
    // Rights for the "ro_admin" profile, the one the test user was created with.
    principal.aplicarDireitos(shell::DireitosDoPerfil("ro_admin", false));
    for (const char *acao : {"actRptRelatorioFontes", "actRptRelacaoEmpreendedores",
             "actRptRelacaoGrupoInsumos", "actRptRelacaoGrupoServicos"}) {
        principal.acao(QLatin1String(acao))->trigger();
        // Triggering twice still leaves four subwindows, as counted below.
        principal.acao(QLatin1String(acao))->trigger(); // brought forward, not made again
    }
    QCOMPARE(principal.mdiArea()->subWindowList().size(), 4);
    for (const char *nome : {"RptRelatorioFontesForm", "RptRelacaoEmpreendedoresForm",
             "RptRelacaoGrupoInsumosForm", "RptRelacaoGrupoServicosForm"})
        QVERIFY2(principal.FormularioAberto(QLatin1String(nome)), nome);
    auto *grupos = qobject_cast<TRptForm *>(
        principal.formulario(QStringLiteral("RptRelacaoGrupoInsumosForm")));
    QVERIFY(grupos);
    QCOMPARE(grupos->windowTitle(), QStringLiteral("Relatório de Grupos de Insumo"));
    // "btnResponder" closes the window; QTRY_VERIFY polls until the main form no longer reports it
    // open.
    QTest::mouseClick(parte<QPushButton>(grupos, "btnResponder"), Qt::LeftButton);
    QTRY_VERIFY(!principal.FormularioAberto(QStringLiteral("RptRelacaoGrupoInsumosForm")));
}

void TstCatalogo::resultadoDaPesquisa()
{
    // An in-memory data set with three search results, built without the server.
    data::ClientDataSet resultado;
    resultado.addField(QStringLiteral("insu_nr_codigo"), packet::FieldType::Integer);
    resultado.addField(QStringLiteral("insu_tx_descricao"), packet::FieldType::String, 250);
    resultado.addField(
        QStringLiteral("inpr_vl_adotado"), packet::FieldType::Numeric, 0, data::FieldKind::Data, 2);
    resultado.createDataSet();
    resultado.fieldByName(QStringLiteral("insu_nr_codigo"))->displayFormat
        = QStringLiteral("00000");
    resultado.fieldByName(QStringLiteral("inpr_vl_adotado"))->displayFormat
        = QStringLiteral("##,##0.00");
    for (int i = 1; i <= 3; ++i) {
        resultado.append();
        resultado.fieldByName(QStringLiteral("insu_nr_codigo"))->setAsInteger(i);
        resultado.fieldByName(QStringLiteral("insu_tx_descricao"))
            ->setAsString(QStringLiteral("Areia lavada d'água %1").arg(i));
        resultado.fieldByName(QStringLiteral("inpr_vl_adotado"))
            ->setAsString(QStringLiteral("1234,5"));
        resultado.post();
    }
    ImpressaoResultado impressao(m_broker);
    // Column widths 70, 380 and 65 total 515 pixels before the layout stretches them.
    const std::vector<ColunaResultado> colunas {
        {QStringLiteral("Código"), QStringLiteral("insu_nr_codigo"), 70, Align::Right, {}, false},
        {QStringLiteral("Descrição"), QStringLiteral("insu_tx_descricao"), 380, Align::Left, {},
            false},
        {QStringLiteral("Preço"), QStringLiteral("inpr_vl_adotado"), 65, Align::Right, {}, false},
    };
    QFile::remove(m_dialogos.arquivo);
    // The filter text is passed as the search's description; this run goes to the PDF file at
    // `m_dialogos.arquivo`.
    QVERIFY(impressao.ImprimirResultado(QStringLiteral("PDFFIle"), resultado, colunas,
        QStringLiteral("Localização de Insumo"), QStringLiteral("([Descrição] Contém 'areia')")));
    // The widest column takes what the last one lacks to end at 1020 pixels.
    const auto &c = impressao.colunas();
    QCOMPARE(c.size(), size_t(3));
    // The expected numbers fit 10-pixel gaps: 1 + 70 + 10 = 81, 81 + 864 + 10 = 955, and 955 + 65
    // = 1020. So the 380-pixel description column grows to 864.
    QCOMPARE(c[0]->left(), 1);
    QCOMPARE(c[1]->left(), 81);
    QCOMPARE(c[1]->width(), 864);
    QCOMPARE(c[2]->left() + c[2]->width(), 1020);
    VERIFICAR_REFERENCIA(m_dialogos.arquivo, QStringLiteral("resultado-pesquisa"));
    // The preview offers its pages as a PDF file too.
    QVERIFY(impressao.ImprimirResultado(QStringLiteral("Screen"), resultado, colunas,
        QStringLiteral("Localização de Insumo"), QString()));
    QVERIFY(m_dialogos.previewOfereciaPdf);
}

// QTEST_MAIN creates the application object and runs the private slots in their declared order.
QTEST_MAIN(TstCatalogo)
#include "tst_catalogo.moc"
