// "Relatório de Composições" against a real server on the calculated small price base
// (BaseRelatorios.h): the three compositions, the complementary description and the picture
// printed to PDF and compared with their reference texts; the window's controls driven; the
// report opened preset from the services window (Ctrl+P) and from its search dialog's print
// menu, as a user opens it.

#include "client/pricebase/JanelasPrecos.h"
#include "client/pricebase/ServicoFrm.h"
#include "client/reports/ComposicoesRelatorio.h"
#include "client/reports/DadosRelatorios.h"
#include "client/reports/LinhasPorServico.h"
#include "client/reports/Registro.h"
#include "client/reports/RptRelacaoComposicoesFonteFrm.h"
#include "client/shell/DBFindFrm.h"
#include "client/shell/DBTreeView.h"
#include "client/shell/Direitos.h"
#include "client/shell/MainFrm.h"
#include "client/widgets/DBGrid.h"
#include "tests/pricebase/PilotoServico.h"
#include "tests/reports/BaseRelatorios.h"
#include "tests/reports/Referencias.h"
#include "tests/shell/ClienteDeTeste.h"
#include "tests/shell/RegistroMensagens.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace vosk;
using namespace vosk::reports;
using Pagina = TRptRelacaoComposicoesFonteForm::Pagina;

namespace {

// Reports whether any page holds a non-null image exactly 120 pixels wide, the width of the 120×90
// picture written in imagemNaoSaiDaPasta. Images of any other width are ignored.
bool TemImagem(const Document &d)
{
    for (const Page &p : d.pages) {
        for (const Primitive &item : p.items) {
            if (item.kind == Primitive::Kind::Image && !item.image.isNull()
                && item.image.width() == 120)
                return true;
        }
    }
    return false;
}

// The window's parts the tests reach, found by their object names.
struct PartesComposicoes
{
    // Looks up each named child of the window once. The pointers are neither owned nor refreshed
    // and stay valid only while the window lives. A part that cannot be found under its name is
    // handled by parte, which is not shown.
    explicit PartesComposicoes(const QWidget &janela)
        : lkpFonte(parte<SeletorLista>(&janela, "lkpFonte"))
        , lkpPeriodo(parte<SeletorLista>(&janela, "lkpPeriodo"))
        , treeGrupoServico(parte<shell::TDBTreeView>(&janela, "treeGrupoServico"))
        , gridServicos(parte<widgets::DBGrid>(&janela, "gridServicos"))
        , dbcServicoIni(parte<QLineEdit>(&janela, "dbcServicoIni"))
        , edtDescIni(parte<QLineEdit>(&janela, "edtDescIni"))
        , lstIntervalos(parte<QListWidget>(&janela, "lstIntervalos"))
        , btnAdicionar(parte<QPushButton>(&janela, "btnAdicionar"))
        , btnRemover(parte<QPushButton>(&janela, "btnRemover"))
        , chkSintetica(parte<QCheckBox>(&janela, "chkSintetica"))
        , chkAnalitica(parte<QCheckBox>(&janela, "chkAnalitica"))
        , chkDescricaoComplementar(parte<QCheckBox>(&janela, "chkDescricaoComplementar"))
        , chkImagens(parte<QCheckBox>(&janela, "chkImagens"))
        , cdsRptServico(parte<data::ClientDataSet>(&janela, "cdsRptServico"))
        , cdsFindServicoGrupo(parte<data::ClientDataSet>(&janela, "cdsFindServicoGrupo"))
    { }

    SeletorLista *const lkpFonte;
    SeletorLista *const lkpPeriodo;
    shell::TDBTreeView *const treeGrupoServico;
    widgets::DBGrid *const gridServicos;
    QLineEdit *const dbcServicoIni;
    QLineEdit *const edtDescIni;
    QListWidget *const lstIntervalos;
    QPushButton *const btnAdicionar;
    QPushButton *const btnRemover;
    QCheckBox *const chkSintetica;
    QCheckBox *const chkAnalitica;
    QCheckBox *const chkDescricaoComplementar;
    QCheckBox *const chkImagens;
    data::ClientDataSet *const cdsRptServico;
    data::ClientDataSet *const cdsFindServicoGrupo;
};

// A code typed into the code field and the field left, as a user does.
void DigitarCodigo(TRptRelacaoComposicoesFonteForm &w, const QString &codigo)
{
    const PartesComposicoes partes(w);
    // Focus goes to the field first, so that the Tab at the end takes focus away from it and runs
    // the field's exit handling. That handling is what pads the code, fills the description, or
    // clears a code the source does not have.
    partes.dbcServicoIni->setFocus();
    // Clearing first makes the typed code replace any earlier one instead of being appended to it.
    partes.dbcServicoIni->clear();
    digitar(partes.dbcServicoIni, codigo);
    QTest::keyClick(partes.dbcServicoIni, Qt::Key_Tab);
}

// A click on a check box's own box.
void ClicarCaixa(QCheckBox *caixa)
{
    // Clicks 6 pixels from the left edge at half the height, which lands on the indicator rather
    // than the label; a 20-pixel-high box is clicked at (6, 10).
    QTest::mouseClick(caixa, Qt::LeftButton, {}, QPoint(6, caixa->height() / 2));
}

// The options ticked as given (the pair that can't both be clear set in a safe order).
void Opcoes(TRptRelacaoComposicoesFonteForm &w, bool sintetica, bool analitica, bool descricao,
    bool imagens)
{
    const PartesComposicoes partes(w);
    // Ticking both boxes first means the two calls that follow each clear at most one box while
    // the other is still ticked, whatever state the window started in. The window reacts to a
    // clear pair, as opcoesNuncaAmbasDesmarcadas shows.
    partes.chkSintetica->setChecked(true);
    partes.chkAnalitica->setChecked(true);
    partes.chkSintetica->setChecked(sintetica);
    partes.chkAnalitica->setChecked(analitica);
    partes.chkDescricaoComplementar->setChecked(descricao);
    partes.chkImagens->setChecked(imagens);
}

} // namespace

// Qt Test runs these slots in the order declared. m_base holds the calculated server, the
// logged-in broker, the dialogs and the folders for the whole run, so rows inserted by one test
// remain for the tests after it.
class TstComposicoes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void tiposDosItens_data();
    void tiposDosItens();
    void codigosDoFiltro_data();
    void codigosDoFiltro();
    void sqlDosServicos_data();
    void sqlDosServicos();
    void sqlDaComposicao();
    void linhasDeCadaServico_data();
    void linhasDeCadaServico();
    void composicoesEmPdf_data();
    void composicoesEmPdf();
    void imagemEDescricao();
    void imagemNaoSaiDaPasta();
    void mensagens();
    void listaDeServicos();
    void codigoDeSeisDigitos();
    void opcoesNuncaAmbasDesmarcadas();
    void pesquisaDoCodigo();
    void ctrlPNaJanelaDeServicos();
    void menuDaPesquisaDeServicos();

private:
    // The main window logged in as an administrator, its reports and price-base windows
    // registered, and the services window opened from its entry.
    pricebase::TServicoForm *AbrirServicos(shell::TMainForm &principal);

    // Created in initTestCase, where its readiness is checked and its error text printed.
    std::unique_ptr<BaseRelatorios> m_base;
};

pricebase::TServicoForm *TstComposicoes::AbrirServicos(shell::TMainForm &principal)
{
    // Logs the main window's own broker in with the base's user and password, on the test server's
    // port.
    entrarComSessao(principal.ConnectionBroker(), m_base->servidor().porta(),
        BaseRelatorios::Usuario, BaseRelatorios::Senha);
    RegistrarRelatorios(principal);
    pricebase::RegistrarJanelasPrecos(principal);
    // The ro_admin rights must be applied before the action is triggered; the actions are only
    // registered, not yet usable, until then.
    principal.aplicarDireitos(shell::DireitosDoPerfil(QStringLiteral("ro_admin"), true));
    principal.show();
    principal.acao(QStringLiteral("actServico"))->trigger();
    // Gives the event loop 20 ms to open the services window. If no "ServicoForm" is open,
    // formulario is expected to give null, and qobject_cast then returns null, which callers check
    // with QVERIFY.
    QTest::qWait(20);
    return qobject_cast<pricebase::TServicoForm *>(
        principal.formulario(QStringLiteral("ServicoForm")));
}

void TstComposicoes::initTestCase()
{
    m_base = std::make_unique<BaseRelatorios>();
    QVERIFY2(m_base->pronto(), qPrintable(m_base->erro()));
}

void TstComposicoes::init()
{
    // Removes the saved and printed PDFs and zeroes the counters before every test, so reference
    // checks and counts see only the current test's output.
    QFile::remove(m_base->arquivo());
    QFile::remove(m_base->dialogos.impressao);
    m_base->dialogos.perguntasImpressora = 0;
    m_base->dialogos.previews = 0;
}

// Each row holds an item type letter, the type character expected from it, and the title for that
// character. The labour title embeds the charges text passed in, here "120,50".
void TstComposicoes::tiposDosItens_data()
{
    QTest::addColumn<QString>("insumo");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("titulo");
    QTest::newRow("equipment") << "E"
                               << "1"
                               << "EQUIPAMENTO";
    QTest::newRow("labour, with the period's charges") << "P"
                                                       << "2"
                                                       << "MÃO-DE-OBRA (Encargo Social: 120,50%)";
    QTest::newRow("material") << "M"
                              << "3"
                              << "MATERIAL";
    QTest::newRow("subcontracted") << "S"
                                   << "4"
                                   << "SERVIÇO DE TERCEIRO";
    QTest::newRow("auxiliary service") << "O"
                                       << "5"
                                       << "SERVIÇO AUXILIAR";
    // Only the first character decides the type, so "Mx" gives the same result as "M".
    QTest::newRow("the first character decides") << "Mx"
                                                 << "3"
                                                 << "MATERIAL";
    // Any other letter, and an empty string too, gives '6' with an empty title.
    QTest::newRow("anything else") << "X"
                                   << "6"
                                   << "";
    QTest::newRow("none") << ""
                          << "6"
                          << "";
}

void TstComposicoes::tiposDosItens()
{
    QFETCH(QString, insumo);
    QFETCH(QString, tipo);
    QFETCH(QString, titulo);
    // The character from TipoComposicao is the very one passed on to TituloTipoComposicao.
    const QChar t = TipoComposicao(insumo);
    QCOMPARE(QString(t), tipo);
    QCOMPARE(TituloTipoComposicao(t, QStringLiteral("120,50")), titulo);
}

// CodigosDoFiltro returns the field's code first, then each line's leading code, in line order,
// with leading zeros dropped: "7" and the lines "00010 - …" and "00012 - …" give 7, 10, 12. An
// empty field adds nothing.
void TstComposicoes::codigosDoFiltro_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QStringList>("linhas");
    QTest::addColumn<QList<qint64>>("esperado");
    QTest::newRow("nothing") << "" << QStringList {} << QList<qint64> {};
    QTest::newRow("the field alone") << "00011" << QStringList {} << QList<qint64> {11};
    QTest::newRow("the field, then the lines")
        << "7" << QStringList {"00010 - Argamassa", "00012 - Parede"} << QList<qint64> {7, 10, 12};
    QTest::newRow("six digits are read whole")
        << "" << QStringList {"123456 - Drenagem profunda"} << QList<qint64> {123456};
    // A line that does not start with a code is skipped, and only the number before the first " -
    // " counts, so digits inside a description are never read.
    QTest::newRow("a line that starts with no code is skipped")
        << "" << QStringList {"Drenagem 1 - 2", "00010 - A"} << QList<qint64> {10};
    QTest::newRow("digits in the description stay there")
        << "" << QStringList {"00020 - Escavação 3 - 5 m"} << QList<qint64> {20};
}

void TstComposicoes::codigosDoFiltro()
{
    QFETCH(QString, codigo);
    QFETCH(QStringList, linhas);
    QFETCH(QList<qint64>, esperado);
    QCOMPARE(CodigosDoFiltro(codigo, linhas), esperado);
}

void TstComposicoes::sqlDosServicos_data()
{
    QTest::addColumn<QString>("fonte");
    QTest::addColumn<QList<qint64>>("codigos");
    QTest::addColumn<bool>("firebird");
    QTest::addColumn<QString>("sql");
    // The shared part of the statement, up to the source literal. Each row adds the rest of what
    // it expects.
    const QString base = QStringLiteral(
        "SELECT A.*, B.* FROM TB_SERVICO A, TB_SERVICO_PRECO B WHERE A.FONT_SG_FONTE = "
        "B.FONT_SG_FONTE AND A.SERV_NR_CODIGO = B.SERV_NR_CODIGO AND A.FONT_SG_FONTE = ");
    // With no codes there is no IN clause. The Firebird form qualifies the period columns with
    // "B.".
    QTest::newRow("every service, Firebird") << "VOSK" << QList<qint64> {} << true
                                             << base
            + "'VOSK' AND B.PERI_NR_ANO = 2024 AND B.PERI_NR_MES = 2 AND B.PERI_NR_ORDEM = 1 "
              "ORDER BY A.SERV_NR_CODIGO";
    // In the SQL Server form the period columns are unqualified, and the IN list is written with a
    // lower-case column name and no spaces after its commas.
    QTest::newRow("some services, SQL Server") << "VOSK" << QList<qint64> {10, 123456} << false
                                               << base
            + "'VOSK' AND PERI_NR_ANO = 2024 AND PERI_NR_MES = 2 AND PERI_NR_ORDEM = 1 AND "
              "A.serv_nr_codigo IN (10,123456) ORDER BY A.SERV_NR_CODIGO";
    // The acronym appears verbatim: characters that QString::arg would treat as placeholders are
    // not replaced.
    QTest::newRow("an acronym that looks like a placeholder stays as it is")
        << "%2%3" << QList<qint64> {} << true
        << base
            + "'%2%3' AND B.PERI_NR_ANO = 2024 AND B.PERI_NR_MES = 2 AND B.PERI_NR_ORDEM = 1 "
              "ORDER BY A.SERV_NR_CODIGO";
    // A quote in the acronym is doubled, so the acronym stays a single literal; one code gives a
    // one-element IN list.
    QTest::newRow("a quote in the acronym stays inside the literal")
        << "D'AGUA" << QList<qint64> {1} << true
        << base
            + "'D''AGUA' AND B.PERI_NR_ANO = 2024 AND B.PERI_NR_MES = 2 AND B.PERI_NR_ORDEM = 1 "
              "AND A.SERV_NR_CODIGO IN (1) ORDER BY A.SERV_NR_CODIGO";
}

void TstComposicoes::sqlDosServicos()
{
    QFETCH(QString, fonte);
    QFETCH(QList<qint64>, codigos);
    QFETCH(bool, firebird);
    QFETCH(QString, sql);
    QCOMPARE(SqlServicosComposicao(fonte, 2024, 2, 1, codigos, firebird), sql);
}

// The direct composition of one service: the acronym inside its literal, whatever it holds.
void TstComposicoes::sqlDaComposicao()
{
    // "%2'%3" combines both hazards at once, placeholder-like text and a quote. Only the WHERE
    // fragment is checked, with contains, and the whole statement is printed if the check fails.
    const QString sql = SqlComposicaoServico(QStringLiteral("%2'%3"), 11, 2024, 2, 1);
    QVERIFY2(sql.contains(QStringLiteral("WHERE (A.font_sg_fonte = '%2''%3') AND "
                                         "(A.serv_nr_codigo = 11) AND (A.peri_nr_ano = 2024) AND "
                                         "(A.peri_nr_mes = 2) AND (A.peri_nr_ordem = 1) ORDER BY")),
        qPrintable(sql));
}

// The report reads the analytic and the direct composition rows of every service it prints in
// one statement each: each service's rows, taken from them, are what the procedure and the
// service's own statement give it, column by column and in their order.
void TstComposicoes::linhasDeCadaServico_data()
{
    QTest::addColumn<QList<qint64>>("codigos");
    // An empty list means every service of the source priced in the period.
    QTest::newRow("every service of the source") << QList<qint64> {};
    QTest::newRow("the services chosen") << QList<qint64> {11, 20};
}

void TstComposicoes::linhasDeCadaServico()
{
    QFETCH(QList<qint64>, codigos);
    const QString fonte = QStringLiteral("VOSK");
    const int ano = 2024, mes = 2, ordem = 1;
    data::ConnectionBroker &broker = m_base->broker();
    // Runs any SQL text through the "dspSQL" provider and returns the resulting table.
    const auto ler = [&broker](const QString &sql) {
        return broker.GetRecordsTable(QStringLiteral("dspSQL"), {}, sql);
    };
    const QString campoFonte = QStringLiteral("FONT_SG_FONTE");
    const QString campoCodigo = QStringLiteral("SERV_NR_CODIGO");
    LinhasPorServico resumos, composicoes;
    // Each LinhasPorServico reads its statement once and groups the rows by the source and code
    // columns named here, for lookup by source and code.
    resumos.ler(
        broker, SqlResumosServicos(fonte, ano, mes, ordem, codigos), campoFonte, campoCodigo);
    composicoes.ler(
        broker, SqlComposicoesServicos(fonte, ano, mes, ordem, codigos), campoFonte, campoCodigo);
    // The true flag gives the Firebird form, the same as the procedure calls below.
    const packet::Table servicos
        = ler(SqlServicosComposicao(fonte, ano, mes, ordem, codigos, true));
    QVERIFY(servicos.rowCount() >= 2);
    int comLinhas = 0;
    for (qsizetype r = 0; r < servicos.rowCount(); ++r) {
        // The service code is read by its column name and converted through text.
        const qint64 s
            = packet::toText(servicos.value(r, servicos.indexOf(campoCodigo))).toLongLong();
        const QStringList resumo = textosLinhas(resumos.linhas(fonte, s));
        // Each service's analytic rows must match those of the summary procedure called for that
        // service alone, and its direct rows must match those of SqlComposicaoServico.
        QCOMPARE(resumo,
            textosLinhas(
                ler(ChamadaProcedimento(QStringLiteral("spb_relacao_de_composicoes_fonte_resumo"),
                    {fonte, s, qint64(ano), qint64(mes), qint64(ordem)}, true))));
        QCOMPARE(textosLinhas(composicoes.linhas(fonte, s)),
            textosLinhas(ler(SqlComposicaoServico(fonte, s, ano, mes, ordem))));
        // Counts the services that have analytic rows. At least two must have some, so the
        // comparisons are not all between empty lists.
        comLinhas += resumo.isEmpty() ? 0 : 1;
    }
    QVERIFY(comLinhas >= 2);
}

void TstComposicoes::composicoesEmPdf_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<bool>("sintetica");
    QTest::addColumn<bool>("analitica");
    QTest::addColumn<QString>("referencia");
    // VOSK 11 uses the auxiliary service VOSK 10: its analytic composition reaches the inputs,
    // the synthetic part shows the direct items.
    QTest::newRow("analytic, with the synthetic part")
        << "11" << true << true << "composicao-alvenaria-analitica-sintetica";
    QTest::newRow("analytic alone") << "11" << false << true << "composicao-alvenaria-analitica";
    QTest::newRow("synthetic alone") << "11" << true << false << "composicao-alvenaria-sintetica";
    // Without an auxiliary service the synthetic part is left out.
    QTest::newRow("analytic and synthetic, no auxiliary service")
        << "10" << true << true << "composicao-argamassa";
    // VOSK 20 is of the DNIT standard: its own composition whatever the options.
    QTest::newRow("DNIT standard") << "20" << false << true << "composicao-escavacao-dnit";
    // Neither a code nor a list: every service of the source priced in the period, by code.
    QTest::newRow("every service of the source") << "" << true << true << "composicao-todas-vosk";
}

void TstComposicoes::composicoesEmPdf()
{
    QFETCH(QString, codigo);
    QFETCH(bool, sintetica);
    QFETCH(bool, analitica);
    QFETCH(QString, referencia);
    // Records every message shown while it lives; any message at all fails the row, and their
    // texts are printed.
    RegistroMensagens mensagens;
    TRptRelacaoComposicoesFonteForm w(m_base->broker());
    const PartesComposicoes partes(w);
    // posicionar selects the entry whose given field holds the value: source VOSK, period month 2.
    partes.lkpFonte->posicionar(QStringLiteral("font_sg_fonte"), QStringLiteral("VOSK"));
    partes.lkpPeriodo->posicionar(QStringLiteral("peri_nr_mes"), qint64(2));
    if (!codigo.isEmpty())
        DigitarCodigo(w, codigo);
    // The description and picture options are off, so the reference holds the compositions alone.
    Opcoes(w, sintetica, analitica, false, false);
    w.definirDispositivo(QStringLiteral("PDFFile"));
    w.GerarRelatorio();
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(u'\n')));
    VERIFICAR_REFERENCIA(m_base->arquivo(), referencia);
}

// The complementary description (the stored rich text) and the picture after the
// composition, each as its option says.
void TstComposicoes::imagemEDescricao()
{
    TRptRelacaoComposicoesFonteForm w(m_base->broker());
    const PartesComposicoes partes(w);
    // With Pagina::Outra, PrepararServico fills the code and description and ticks both the
    // description and picture options, as checked next.
    w.PrepararServico(QStringLiteral("VOSK"), 11, 2024, 2, 1, Pagina::Outra);
    QCOMPARE(partes.edtDescIni->text(), QStringLiteral("Alvenaria de tijolo cerâmico furado"));
    QVERIFY(partes.chkDescricaoComplementar->isChecked());
    QVERIFY(partes.chkImagens->isChecked());
    // "Imprimir" prints straight to the printer file.
    QTest::mouseClick(parte<QPushButton>(&w, "btnImprimir"), Qt::LeftButton);
    VERIFICAR_REFERENCIA(
        m_base->dialogos.impressao, QStringLiteral("composicao-alvenaria-completa"));
    // The layout is read from the same report after printing and holds the 120-pixel picture.
    QVERIFY(TemImagem(*w.relatorio().layout()));

    // "Imagens" clear: the description alone.
    partes.chkImagens->setChecked(false);
    QVERIFY(!TemImagem(*w.relatorio().layout()));
    // VOSK 10 has neither: the boxes print empty.
    partes.dbcServicoIni->setText(QStringLiteral("10"));
    w.dbcServicoIniExit();
    partes.chkImagens->setChecked(true);
    w.definirDispositivo(QStringLiteral("PDFFile"));
    w.GerarRelatorio();
    // After the run, the service dataset's current record is service 10.
    QCOMPARE(partes.cdsRptServico->fieldByName(QStringLiteral("SERV_NR_CODIGO"))->asInteger(), 10);
    QVERIFY(!TemImagem(*w.relatorio().layout()));
}

// A source acronym made to climb out of the pictures folder finds no picture there, even
// where the file its name would reach exists.
void TstComposicoes::imagemNaoSaiDaPasta()
{
    ServidorDeTeste &s = m_base->servidor();
    // Adds an acronym with path separators and "..", then a service 11 under it priced in February
    // 2024, so the report has one row to print.
    s.executar(QStringLiteral("INSERT INTO tb_fonte VALUES ('/../../x', 'Fonte estranha', 'N')"));
    s.executar(QStringLiteral(
        "INSERT INTO tb_servico (font_sg_fonte, serv_nr_codigo, serv_tx_descricao, "
        "serv_sg_unidade, gpsv_nr_codigo, serv_in_desativado) VALUES ('/../../x', 11, "
        "'Serviço da fonte estranha', 'm2', 11, 'N')"));
    s.executar(QStringLiteral(
        "INSERT INTO tb_servico_preco (font_sg_fonte, serv_nr_codigo, peri_nr_ano, peri_nr_mes, "
        "peri_nr_ordem, svpr_vl_unitario, svpr_in_padrao) VALUES ('/../../x', 11, 2024, 2, 1, "
        "1.00, 'U')"));
    // A red 120×90 JPEG is saved in the base folder under the file name the acronym's path would
    // reach. The report must not lay it out, whatever folders exist.
    QDir(m_base->pastaImagens()).mkpath(QStringLiteral("SV-"));
    QImage foto(120, 90, QImage::Format_RGB32);
    foto.fill(Qt::red);
    const QString fora = QDir(m_base->pasta()).filePath(QStringLiteral("x-000011-01.jpg"));
    QVERIFY(foto.save(fora, "JPG"));
    TRptRelacaoComposicoesFonteForm w(m_base->broker());
    const PartesComposicoes partes(w);
    w.PrepararServico(QStringLiteral("/../../x"), 11, 2024, 2, 1, Pagina::Outra);
    QCOMPARE(partes.edtDescIni->text(), QStringLiteral("Serviço da fonte estranha"));
    w.definirDispositivo(QStringLiteral("PDFFile"));
    w.GerarRelatorio();
    // The single row proves the service was printed, so the missing picture comes from the lookup
    // and not from an empty report.
    QCOMPARE(partes.cdsRptServico->recordCount(), 1);
    QVERIFY(!TemImagem(*w.relatorio().layout()));
    // Removes the picture, so it cannot match in later tests.
    QFile::remove(fora);
}

void TstComposicoes::mensagens()
{
    RegistroMensagens mensagens;
    TRptRelacaoComposicoesFonteForm w(m_base->broker());
    const PartesComposicoes partes(w);
    // exibir shows the window, so the focus checks below have a visible widget to land on.
    QVERIFY(exibir(&w));
    // The source cleared: nothing prints and the source is asked for.
    partes.lkpFonte->setFocus();
    // Delete in the source selector clears the choice; dxButton2, the preview, then shows an
    // information message and puts focus back on the source.
    QTest::keyClick(partes.lkpFonte, Qt::Key_Delete);
    QTest::mouseClick(parte<QPushButton>(&w, "dxButton2"), Qt::LeftButton);
    QCOMPARE(mensagens.textos(),
        QStringList {"Favor informar a fonte para o relatório de composições."});
    QCOMPARE(mensagens.itens.front().tipo, shell::TipoMensagem::Informacao);
    QCOMPARE(QApplication::focusWidget(), partes.lkpFonte);
    // The period cleared.
    partes.lkpFonte->posicionar(QStringLiteral("font_sg_fonte"), QStringLiteral("DUVAK"));
    partes.lkpPeriodo->setFocus();
    // Backspace clears the period. limpar drops the earlier message, so each comparison sees only
    // the newest one.
    QTest::keyClick(partes.lkpPeriodo, Qt::Key_Backspace);
    mensagens.limpar();
    QTest::mouseClick(parte<QPushButton>(&w, "btnImprimir"), Qt::LeftButton);
    QCOMPARE(mensagens.textos(),
        QStringList {"Favor informar o período para o relatório de composições."});
    // A service the source does not price in the period.
    partes.lkpPeriodo->setCurrentIndex(0);
    partes.lkpPeriodo->setFocus();
    DigitarCodigo(w, QStringLiteral("41"));
    QCOMPARE(partes.dbcServicoIni->text(), QString()); // DUVAK has no service 41
    // Add with an empty field adds nothing. The line is then put into the list directly, so the
    // list names a service DUVAK has no composition for.
    QTest::mouseClick(partes.btnAdicionar, Qt::LeftButton);
    partes.lstIntervalos->addItem(LinhaServico(41, QStringLiteral("Inexistente")));
    mensagens.limpar();
    QTest::mouseClick(parte<QPushButton>(&w, "btnImprimir"), Qt::LeftButton);
    QCOMPARE(mensagens.textos(),
        QStringList {"Não existe composições para a fonte e período selecionado favor verificar."});
    // No printer question was ever asked, because every attempt stopped at its message.
    QCOMPARE(m_base->dialogos.perguntasImpressora, 0);
}

// The group tree fills the grid; marked rows are added each time, a typed code once; the
// source and period stay as they are until the list is empty again.
void TstComposicoes::listaDeServicos()
{
    TRptRelacaoComposicoesFonteForm w(m_base->broker());
    const PartesComposicoes partes(w);
    QVERIFY(exibir(&w));
    partes.lkpFonte->posicionar(QStringLiteral("font_sg_fonte"), QStringLiteral("VOSK"));
    QTreeWidgetItem *alvenarias = partes.treeGrupoServico->noDoId(11);
    QVERIFY(alvenarias);
    partes.treeGrupoServico->setCurrentItem(alvenarias);
    // Selecting group 11 in the tree fills the grid's dataset with that group's services.
    QCOMPARE(partes.cdsFindServicoGrupo->recordCount(), 4); // 10, 11, 12 and 50
    // Sorted by description (a click on its title), the order stays in the next group.
    QHeaderView *titulos = partes.gridServicos->horizontalHeader();
    const int coluna = partes.gridServicos->colunaDoCampo(QStringLiteral("serv_tx_descricao"));
    // Clicks 5 pixels inside the description column's title; the dataset then carries a named
    // index, and that index is kept when the tree moves to group 12.
    QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
        QPoint(titulos->sectionViewportPosition(coluna) + 5, titulos->height() / 2));
    const QString indice = partes.cdsFindServicoGrupo->indexName();
    QVERIFY(!indice.isEmpty());
    partes.treeGrupoServico->setCurrentItem(partes.treeGrupoServico->noDoId(12));
    QCOMPARE(partes.cdsFindServicoGrupo->indexName(), indice);
    partes.treeGrupoServico->setCurrentItem(alvenarias);

    // Selects grid rows 0 and 1. Add puts both into the list and disables source and period.
    partes.gridServicos->selectRow(0);
    partes.gridServicos->selectionModel()->select(partes.gridServicos->model()->index(1, 0),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::mouseClick(partes.btnAdicionar, Qt::LeftButton);
    QCOMPARE(partes.lstIntervalos->count(), 2);
    QVERIFY(!partes.lkpFonte->isEnabled());
    QVERIFY(!partes.lkpPeriodo->isEnabled());
    // Adding the same two rows again gives four lines, because rows marked in the grid are not
    // checked for repeats.
    partes.gridServicos->selectRow(0);
    partes.gridServicos->selectionModel()->select(partes.gridServicos->model()->index(1, 0),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::mouseClick(partes.btnAdicionar, Qt::LeftButton);
    QCOMPARE(partes.lstIntervalos->count(), 4);

    // Tab out of the field pads 21 to "00021" and fills its description. Add appends it and
    // empties the field.
    DigitarCodigo(w, QStringLiteral("21"));
    QCOMPARE(partes.dbcServicoIni->text(), QStringLiteral("00021"));
    QCOMPARE(partes.edtDescIni->text(), QStringLiteral("Reaterro compactado de vala"));
    QTest::mouseClick(partes.btnAdicionar, Qt::LeftButton);
    QCOMPARE(partes.lstIntervalos->count(), 5);
    QCOMPARE(partes.lstIntervalos->item(4)->text(),
        QStringLiteral("00021 - Reaterro compactado de vala"));
    QVERIFY(partes.dbcServicoIni->text().isEmpty());
    // The same code typed and added again leaves the count at five.
    DigitarCodigo(w, QStringLiteral("21"));
    QTest::mouseClick(partes.btnAdicionar, Qt::LeftButton);
    QCOMPARE(partes.lstIntervalos->count(), 5);

    // Row 0 is removed until the list is empty. Source and period stay disabled while any line
    // remains and become enabled once it is empty.
    while (partes.lstIntervalos->count() > 0) {
        QVERIFY(!partes.lkpFonte->isEnabled());
        partes.lstIntervalos->setCurrentRow(0);
        QTest::mouseClick(partes.btnRemover, Qt::LeftButton);
    }
    QVERIFY(partes.lkpFonte->isEnabled());
    QVERIFY(partes.lkpPeriodo->isEnabled());
}

// A six-digit code is read whole from its line: that service prints, not the one of its first
// five digits.
void TstComposicoes::codigoDeSeisDigitos()
{
    ServidorDeTeste &s = m_base->servidor();
    // Both 123456 and its five-digit prefix 12345 exist and are priced in February 2024. Reading
    // the code shortened to five digits would therefore find a service and print the wrong one.
    s.executar(QStringLiteral(
        "INSERT INTO tb_servico (font_sg_fonte, serv_nr_codigo, serv_tx_descricao, "
        "serv_sg_unidade, gpsv_nr_codigo, serv_in_desativado) VALUES ('SINAPI', 123456, "
        "'Dreno profundo', 'm', 21, 'N')"));
    s.executar(QStringLiteral(
        "INSERT INTO tb_servico (font_sg_fonte, serv_nr_codigo, serv_tx_descricao, "
        "serv_sg_unidade, gpsv_nr_codigo, serv_in_desativado) VALUES ('SINAPI', 12345, "
        "'Outro serviço', 'm', 21, 'N')"));
    s.executar(QStringLiteral(
        "INSERT INTO tb_servico_preco (font_sg_fonte, serv_nr_codigo, peri_nr_ano, peri_nr_mes, "
        "peri_nr_ordem, svpr_vl_unitario, svpr_in_padrao) VALUES ('SINAPI', 123456, 2024, 2, 1, "
        "87.65, 'U')"));
    s.executar(QStringLiteral(
        "INSERT INTO tb_servico_preco (font_sg_fonte, serv_nr_codigo, peri_nr_ano, peri_nr_mes, "
        "peri_nr_ordem, svpr_vl_unitario, svpr_in_padrao) VALUES ('SINAPI', 12345, 2024, 2, 1, "
        "1.00, 'U')"));
    TRptRelacaoComposicoesFonteForm w(m_base->broker());
    const PartesComposicoes partes(w);
    // PrepararServicos takes the lines to list and their source; it selects SINAPI in the source
    // selector as well.
    w.PrepararServicos(
        {LinhaServico(123456, QStringLiteral("Dreno profundo"))}, QStringLiteral("SINAPI"));
    QCOMPARE(partes.lkpFonte->currentText(), QStringLiteral("SINAPI - Sistema SINAPI"));
    partes.lkpPeriodo->posicionar(QStringLiteral("peri_nr_mes"), qint64(2));
    w.definirDispositivo(QStringLiteral("PDFFile"));
    w.GerarRelatorio();
    // Only one record is printed, and it is 123456.
    QCOMPARE(partes.cdsRptServico->recordCount(), 1);
    QCOMPARE(
        partes.cdsRptServico->fieldByName(QStringLiteral("SERV_NR_CODIGO"))->asInteger(), 123456);
    VERIFICAR_REFERENCIA(m_base->arquivo(), QStringLiteral("composicao-codigo-seis-digitos"));
}

void TstComposicoes::opcoesNuncaAmbasDesmarcadas()
{
    TRptRelacaoComposicoesFonteForm w(m_base->broker());
    const PartesComposicoes partes(w);
    QVERIFY(exibir(&w));
    // By default the analytic box is ticked and the synthetic box is clear.
    QVERIFY(partes.chkAnalitica->isChecked());
    QVERIFY(!partes.chkSintetica->isChecked());
    // Clearing the only ticked box with a real click ticks the other one, in either direction, so
    // the pair is never left clear.
    ClicarCaixa(partes.chkAnalitica);
    QVERIFY(!partes.chkAnalitica->isChecked());
    QVERIFY(partes.chkSintetica->isChecked());
    ClicarCaixa(partes.chkSintetica);
    QVERIFY(!partes.chkSintetica->isChecked());
    QVERIFY(partes.chkAnalitica->isChecked());
}

// The code field's search finds the chosen source's services only: the chosen one fills the
// code and the description; another source chosen, the search looks there instead.
void TstComposicoes::pesquisaDoCodigo()
{
    RegistroMensagens mensagens;
    TRptRelacaoComposicoesFonteForm w(m_base->broker());
    QVERIFY(exibir(&w));
    auto *fonte = w.findChild<SeletorLista *>(QStringLiteral("lkpFonte"));
    auto *codigo = w.findChild<QLineEdit *>(QStringLiteral("dbcServicoIni"));
    auto *descricao = w.findChild<QLineEdit *>(QStringLiteral("edtDescIni"));
    auto *botao = w.findChild<QToolButton *>(QStringLiteral("btnServicoIni"));
    QVERIFY(fonte && codigo && descricao && botao);
    // Searches the words on the chosen source; the first row found is chosen with "OK", none
    // cancels. False when no search dialog showed.
    const auto pesquisar = [&](const QString &palavras, int esperados) {
        shell::TDBFindForm *dialogo = nullptr;
        QTimer::singleShot(0, &w, [&] {
            for (QWidget *janela : QApplication::topLevelWidgets()) {
                if (janela->isVisible() && janela->objectName() == QStringLiteral("DBFindForm"))
                    dialogo = qobject_cast<shell::TDBFindForm *>(janela);
            }
            QVERIFY(dialogo);
            const auto fechar = qScopeGuard([dialogo] {
                if (dialogo->isVisible())
                    dialogo->BtnCancelaClick();
            });
            auto *argumento = dialogo->findChild<QLineEdit *>(QStringLiteral("edtArgumento"));
            digitar(argumento, palavras);
            QTest::keyClick(argumento, Qt::Key_Return);
            QCOMPARE(dialogo->resultado().recordCount(), esperados);
            if (esperados > 0)
                QTest::mouseClick(
                    dialogo->findChild<QPushButton *>(QStringLiteral("btnOK")), Qt::LeftButton);
        });
        QTest::mouseClick(botao, Qt::LeftButton);
        return dialogo != nullptr;
    };

    fonte->posicionar(QStringLiteral("font_sg_fonte"), QStringLiteral("SINAPI"));
    // On SINAPI, "chapisco" finds one service, and choosing it fills the code and the description.
    QVERIFY(pesquisar(QStringLiteral("chapisco"), 1));
    QCOMPARE(codigo->text(), QStringLiteral("00900"));
    QCOMPARE(descricao->text(), QStringLiteral("Chapisco de cimento e areia"));

    fonte->posicionar(QStringLiteral("font_sg_fonte"), QStringLiteral("VOSK"));
    // VOSK has no service matching "chapisco", so the dialog is cancelled and the field keeps
    // SINAPI's code.
    QVERIFY(pesquisar(QStringLiteral("chapisco"), 0));
    QCOMPARE(codigo->text(), QStringLiteral("00900")); // cancelled: the field as it was
    QVERIFY(pesquisar(QStringLiteral("reaterro"), 1));
    QCOMPARE(codigo->text(), QStringLiteral("00021"));
    QCOMPARE(descricao->text(), QStringLiteral("Reaterro compactado de vala"));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(u'\n')));
}

// The services window's Ctrl+P opens a composition report of its own, preset with the shown
// service, the period of the shown price row and the options of the page shown.
void TstComposicoes::ctrlPNaJanelaDeServicos()
{
    shell::TMainForm principal;
    pricebase::TServicoForm *servicos = AbrirServicos(principal);
    QVERIFY(servicos);
    // PilotoServico drives the services window through its named grids, pages and keys.
    PilotoServico j(servicos);
    j.localizar(QStringLiteral("Alvenaria de tijolo"));
    // The found service opens on the synthetic page.
    QCOMPARE(j.paginaAtual(QStringLiteral("pgcComposicao")), QStringLiteral("tabSintetica"));

    // The synthetic page, on the newest price row (the open period, shown to administrators).
    j.tecla(QStringLiteral("gridSintetica"), Qt::Key_P, Qt::ControlModifier);
    auto *relatorio = principal.mdiArea()->findChild<TRptRelacaoComposicoesFonteForm *>(
        QStringLiteral("RptRelacaoComposicoesFonteForm"));
    QVERIFY(relatorio);
    QCOMPARE(relatorio->findChild<SeletorLista *>(QStringLiteral("lkpFonte"))->currentText(),
        QStringLiteral("VOSK - Fonte VOSK"));
    QCOMPARE(relatorio->findChild<SeletorLista *>(QStringLiteral("lkpPeriodo"))->currentText(),
        QStringLiteral("março/2024-1"));
    QCOMPARE(relatorio->findChild<QLineEdit *>(QStringLiteral("dbcServicoIni"))->text(),
        QStringLiteral("00011"));
    QCOMPARE(relatorio->findChild<QLineEdit *>(QStringLiteral("edtDescIni"))->text(),
        QStringLiteral("Alvenaria de tijolo cerâmico furado"));
    QVERIFY(relatorio->findChild<QCheckBox *>(QStringLiteral("chkSintetica"))->isChecked());
    QVERIFY(!relatorio->findChild<QCheckBox *>(QStringLiteral("chkAnalitica"))->isChecked());
    QVERIFY(!relatorio->findChild<QCheckBox *>(QStringLiteral("chkImagens"))->isChecked());
    // The report's parent widget is its MDI subwindow, whose top is checked to be 1.
    QCOMPARE(relatorio->parentWidget()->y(), 1);
    // fecharJanela closes the report and returns whether it succeeded, so the next findChild finds
    // the report opened next and not this one.
    QVERIFY(fecharJanela(relatorio));

    // The periods page on February's row: a report of its own, analytic with the description
    // and the picture, printed as the user presses "&Imprimir".
    const QString periodos = QStringLiteral("gridPeriodos");
    j.mostrarPagina(QStringLiteral("pgcComposicao"), QStringLiteral("tabPeriodos"));
    // The row is found by its text in the Periodo column; indexOf gives -1 when the text is
    // absent, which the check below rejects.
    const int fevereiro = int(
        j.coluna(periodos, QStringLiteral("Periodo")).indexOf(QStringLiteral("fevereiro/2024-1")));
    QVERIFY(fevereiro >= 0);
    j.clicarLinha(periodos, fevereiro);
    QCOMPARE(j.periodo(), QStringLiteral("Período: fevereiro/2024-1"));
    // Ctrl+P on the periods page presets February, with the analytic, description and picture
    // options ticked.
    j.tecla(periodos, Qt::Key_P, Qt::ControlModifier);
    relatorio = principal.mdiArea()->findChild<TRptRelacaoComposicoesFonteForm *>(
        QStringLiteral("RptRelacaoComposicoesFonteForm"));
    QVERIFY(relatorio);
    QCOMPARE(relatorio->findChild<SeletorLista *>(QStringLiteral("lkpPeriodo"))->currentText(),
        QStringLiteral("fevereiro/2024-1"));
    for (const char *opcao : {"chkAnalitica", "chkDescricaoComplementar", "chkImagens"})
        QVERIFY2(relatorio->findChild<QCheckBox *>(QLatin1String(opcao))->isChecked(), opcao);
    QTest::mouseClick(
        relatorio->findChild<QPushButton *>(QStringLiteral("btnImprimir")), Qt::LeftButton);
    // The print matches the reference from imagemEDescricao, which was prepared with Pagina::Outra
    // for the same service and period.
    VERIFICAR_REFERENCIA(
        m_base->dialogos.impressao, QStringLiteral("composicao-alvenaria-completa"));
    QVERIFY(fecharJanela(relatorio));
    QVERIFY(fecharJanela(servicos));
}

// The services search's "&Imprimir" drops the services menu down; its "Imprimir composições dos
// serviços" opens a composition report listing the services found, on their source.
void TstComposicoes::menuDaPesquisaDeServicos()
{
    shell::TMainForm principal;
    pricebase::TServicoForm *servicos = AbrirServicos(principal);
    QVERIFY(servicos);
    PilotoServico j(servicos);
    bool menuAberto = false;
    // The callback runs when the search dialog opens. It searches "tijolo", expects one row, and
    // clicks the dialog's "Imprimir", which shows the pupServico menu. It then clicks the
    // "Imprimir composições dos serviços" action at the centre of its geometry. menuAberto records
    // that the menu was actually shown.
    Piloto::aoAbrirDialogo([&menuAberto](QWidget *dialogo) {
        auto *argumento = dialogo->findChild<QLineEdit *>(QStringLiteral("edtArgumento"));
        QVERIFY(argumento);
        digitar(argumento, QStringLiteral("tijolo"));
        QTest::keyClick(argumento, Qt::Key_Return);
        auto *resultado = dialogo->findChild<QAbstractItemView *>(QStringLiteral("GridFind"));
        QVERIFY(resultado);
        QCOMPARE(resultado->model()->rowCount(), 1);
        QTest::mouseClick(
            dialogo->findChild<QPushButton *>(QStringLiteral("btnImprimir")), Qt::LeftButton);
        auto *menu = dialogo->findChild<QMenu *>(QStringLiteral("pupServico"));
        menuAberto = menu && menu->isVisible();
        QVERIFY(menuAberto);
        QAction *composicoes = nullptr;
        for (QAction *a : menu->actions()) {
            if (a->text() == QStringLiteral("Imprimir composições dos serviços"))
                composicoes = a;
        }
        QVERIFY(composicoes && composicoes->isEnabled());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(composicoes).center());
    });
    // Triggers the search. Once this returns, the callback has run and no modal dialog remains
    // open.
    j.clicar(QStringLiteral("actLocalizar"));
    QVERIFY(menuAberto);
    QVERIFY(!QApplication::activeModalWidget());
    auto *relatorio = principal.mdiArea()->findChild<TRptRelacaoComposicoesFonteForm *>(
        QStringLiteral("RptRelacaoComposicoesFonteForm"));
    QVERIFY(relatorio);
    auto *lista = relatorio->findChild<QListWidget *>(QStringLiteral("lstIntervalos"));
    // The report lists the one service found, with VOSK as its source.
    QCOMPARE(lista->count(), 1);
    QCOMPARE(lista->item(0)->text(), QStringLiteral("00011 - Alvenaria de tijolo cerâmico furado"));
    QCOMPARE(relatorio->findChild<SeletorLista *>(QStringLiteral("lkpFonte"))->currentText(),
        QStringLiteral("VOSK - Fonte VOSK"));
    QVERIFY(fecharJanela(relatorio));
    QVERIFY(fecharJanela(servicos));
}

// Supplies main(), which creates the application object the widgets need. The moc include follows
// because TstComposicoes declares Q_OBJECT inside this .cpp.
QTEST_MAIN(TstComposicoes)
#include "tst_composicoes.moc"
