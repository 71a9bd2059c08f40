// Editing the budget sheet in place, driven as a user drives it against a real server over the
// small price base: a typed quantity or unit cost re-prices the open row at once; a '%' row of
// another work follows the new gross direct cost when a row is posted; the description's button
// opens "Descrição do Item"; the check box of column 0 collapses and expands a group.

#include "client/budget/DlgDescricaoItemFrm.h"
#include "client/budget/EmpreendimentoFrm.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/shell/Mensagem.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DataSource.h"
#include "tests/budget/JanelaEmpreendimento.h"
#include "tests/budget/ServidorOrcamento.h"
#include "tests/shell/ClienteDeTeste.h"
#include "tests/shell/RegistroMensagens.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <tuple>
#include <utility>

using namespace vosk;
using namespace vosk::budget;
using Linha = ServidorOrcamento::Linha;

namespace {

const QList<Linha> PlanilhaInicial = {
    {1, "01000000000", "Alvenarias"},
    {2, "01001000000", "Tijolo", "un", 100, 1.5},
    {3, "01002000000", "Areia média lavada", "m3", 2, 60},
    {4, "01003000000", "Acabamento"},
    {5, "01003001000", "Reboco", "m2", 5, 20},
    {6, "02000000000", "Cobertura"},
    {7, "02001000000", "Telha", "un", 10, 3},
};

// The row's figures: per-unit quantity / quantity, unit cost / sale, per-unit totals, totals.
QString figuras(const data::ClientDataSet &orc)
{
    const auto q = [&orc](const char *campo) {
        const data::Field *f = orc.fieldByName(QLatin1String(campo));
        return f->isNull() ? QStringLiteral("-") : QString::number(f->asFloat(), 'f', 4);
    };
    return QStringLiteral("q %1/%2 preco %3/%4 unico %5/%6 total %7/%8")
        .arg(q("orca_qn_quantidade_unico"), q("orca_qn_quantidade"))
        .arg(valor(orc, "orca_vl_preco_custo"), 0, 'f', 2)
        .arg(valor(orc, "orca_vl_preco_venda"), 0, 'f', 2)
        .arg(valor(orc, "orca_vl_total_custo_unico"), 0, 'f', 2)
        .arg(valor(orc, "orca_vl_total_venda_unico"), 0, 'f', 2)
        .arg(valor(orc, "orca_vl_total_custo"), 0, 'f', 2)
        .arg(valor(orc, "orca_vl_total_venda"), 0, 'f', 2);
}

// The cell editor of a field opened with F2.
QLineEdit *abrirEditor(widgets::DBGrid *g, const char *campo)
{
    QApplication::setActiveWindow(g->window());
    g->setFocus();
    g->setCampoAtual(QLatin1String(campo));
    QTest::keyClick(g, Qt::Key_F2);
    return qobject_cast<QLineEdit *>(QApplication::focusWidget());
}

// A mouse press on column 0 of the grid's current row.
void clicarMarca(widgets::DBGrid *g)
{
    const QModelIndex indice = g->model()->index(g->currentIndex().row(), 0);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(indice).center());
    QTest::qWait(0);
}

} // namespace

class TstEdicaoPlanilha : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void digitarReprecificaLinha();
    void percentualSegueOutraLinha();
    void descricaoPeloDialogo();
    void caixaDoGrupo();
    void enterVaiParaCelulaEditavel_data();
    void enterVaiParaCelulaEditavel();
    void inserirObraFocaDescricao_data();
    void inserirObraFocaDescricao();
    void quantidadeNegativaAvisada();
    void linhaDigitadaEhItem();
    void linhaDaBaseSoLeitura();
    void numeroDigitadoInteiro();
    void codigoEmLinhaInserida();
    void codigoNoPeriodoDoEmpreendimento();
    void linhaAbertaAoSalvar();
    void grupoNovoSemDescricaoAoSalvar_data();
    void grupoNovoSemDescricaoAoSalvar();
    void doisUsuariosNoMesmoEmpreendimento();

private:
    std::unique_ptr<JanelaEmpreendimento> abrir(
        int codigo, const QString &descricao, int obras = 1);

    std::unique_ptr<ServidorOrcamento> m_srv;
    std::unique_ptr<data::ConnectionBroker> m_broker;
};

void TstEdicaoPlanilha::initTestCase()
{
    m_srv = std::make_unique<ServidorOrcamento>();
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    m_broker = m_srv->entrar(QStringLiteral("orcamentista"));
}

std::unique_ptr<JanelaEmpreendimento> TstEdicaoPlanilha::abrir(
    int codigo, const QString &descricao, int obras)
{
    m_srv->criarEmpreendimento(codigo, descricao, obras);
    m_srv->criarLinhas(codigo, 1, PlanilhaInicial);
    return std::make_unique<JanelaEmpreendimento>(*m_broker);
}

// Work of multiplier 3, BDI 25 %: 2,5 typed as Tijolo's quantity gives the work 7,5 and the
// totals before the row is left; a typed cost follows likewise (Enter goes on to the next row); an
// emptied quantity empties the work's and counts 0; leaving the row by Down posts it with the same
// figures, and the cursor goes on to the next row in the same column (the cost, where Enter after
// the quantity put it) though the post rewrote the sheet.
void TstEdicaoPlanilha::digitarReprecificaLinha()
{
    RegistroMensagens mensagens;
    auto janela = abrir(10, QStringLiteral("Digitação"));
    m_srv->servidor().executar("UPDATE tb_empreendimento_obra SET obra_nr_fator_multiplicador = 3 "
                               "WHERE empr_nr_codigo = 10");
    JanelaEmpreendimento *j = janela.get();
    j->localizar(QStringLiteral("Digitação"));
    data::ClientDataSet &orc = *j->conjunto("cdsOrcamento");
    widgets::DBGrid *g = j->grade("gridPlanilha");
    j->navegar(Qt::Key_6);
    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Tijolo")}));

    digitarCelula(g, "orca_qn_quantidade_unico", QStringLiteral("2,5"));
    QCOMPARE(orc.state(), data::DataSetState::Edit);
    QCOMPARE(figuras(orc),
        QStringLiteral("q 2.5000/7.5000 preco 1.50/1.88 unico 3.75/4.70 "
                       "total 11.25/14.10"));
    QCOMPARE(celula(g, "orca_vl_total_custo_unico"), QStringLiteral("3,75"));

    // Enter after the cost, the row's last cell the user types in, posts it and goes on to the
    // next row.
    digitarCelula(g, "orca_vl_preco_custo", QStringLiteral("2"));
    QCOMPARE(texto(orc, "orca_tx_descricao"), QStringLiteral("Areia média lavada"));
    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Tijolo")}));
    QCOMPARE(figuras(orc),
        QStringLiteral("q 2.5000/7.5000 preco 2.00/2.50 unico 5.00/6.25 "
                       "total 15.00/18.75"));

    QLineEdit *editor = abrirEditor(g, "orca_qn_quantidade_unico");
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(0);
    QCOMPARE(figuras(orc), QStringLiteral("q -/- preco 2.00/2.50 unico 0.00/0.00 total 0.00/0.00"));

    digitarCelula(g, "orca_qn_quantidade_unico", QStringLiteral("4"));
    tecla(g, Qt::Key_Down);
    QCOMPARE(texto(orc, "orca_tx_descricao"), QStringLiteral("Areia média lavada"));
    QCOMPARE(g->currentIndex().row(), orc.recNo() - 1);
    QCOMPARE(g->currentIndex().column(), g->colunaDoCampo(QStringLiteral("orca_vl_preco_custo")));
    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Tijolo")}));
    QCOMPARE(orc.state(), data::DataSetState::Browse);
    QCOMPARE(figuras(orc),
        QStringLiteral("q 4.0000/12.0000 preco 2.00/2.50 unico 8.00/10.00 "
                       "total 24.00/30.00"));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
}

// Work 2 holds a row of 10 % of the gross direct cost. Tijolo's quantity changed in work 1 and
// posted: the basis grows from 500.00 to 650.00 and work 2's row costs 65.00 at once, without a
// full run; the undertaking's totals count it.
void TstEdicaoPlanilha::percentualSegueOutraLinha()
{
    RegistroMensagens mensagens;
    auto janela = abrir(20, QStringLiteral("Percentual"), 2);
    Linha percentual {2, "01001000000", "Administração", "vb", 1, 50};
    percentual.tipoValor = QStringLiteral("%");
    m_srv->criarLinhas(
        20, 2, {{1, "01000000000", "Gerais"}, percentual, {3, "01002000000", "Tinta", "l", 4, 25}});
    m_srv->servidor().executar("UPDATE tb_empreendimento_obra_orca SET orca_pr_bdi_lici = 10 "
                               "WHERE empr_nr_codigo = 20 AND orca_in_tipo_valor = '%'");
    JanelaEmpreendimento *j = janela.get();
    j->localizar(QStringLiteral("Percentual"));
    data::ClientDataSet &orc = *j->conjunto("cdsOrcamento");
    widgets::DBGrid *g = j->grade("gridPlanilha");
    j->navegar(Qt::Key_6);
    j->clicar("actCalcular");
    QCOMPARE(valor(*j->conjunto("cdsCadastro"), "empr_vl_custo_bruto"), 500.0);

    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Tijolo")}));
    digitarCelula(g, "orca_qn_quantidade_unico", QStringLiteral("200"));
    tecla(g, Qt::Key_Down);
    QCOMPARE(valor(*j->conjunto("cdsCadastro"), "empr_vl_custo_bruto"), 650.0);
    QCOMPARE(valor(*j->conjunto("cdsCadastro"), "empr_vl_custo_direto"), 715.0);
    QCOMPARE(valor(*j->conjunto("cdsCadastro"), "empr_vl_faturamento"), 894.75);

    QTest::mouseClick(j->botao("btnNextObra2"), Qt::LeftButton);
    QCOMPARE(j->obraAtual(), 2);
    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Administração")}));
    QCOMPARE(figuras(orc),
        QStringLiteral("q 1.0000/1.0000 preco 65.00/81.25 unico 65.00/81.25 "
                       "total 65.00/81.25"));
    QCOMPARE(valor(*j->conjunto("cdsObra"), "obra_vl_custo_direto"), 165.0);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
}

// The button of the description's cell editor opens "Descrição do Item: 01.001" with the row's
// text; OK stores the edited text, Cancel keeps the row as it was.
void TstEdicaoPlanilha::descricaoPeloDialogo()
{
    RegistroMensagens mensagens;
    auto janela = abrir(30, QStringLiteral("Descrição"));
    JanelaEmpreendimento *j = janela.get();
    j->localizar(QStringLiteral("Descrição"));
    data::ClientDataSet &orc = *j->conjunto("cdsOrcamento");
    widgets::DBGrid *g = j->grade("gridPlanilha");
    j->navegar(Qt::Key_6);
    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Tijolo")}));

    const auto botaoDoEditor = [g]() -> QAction * {
        QLineEdit *editor = abrirEditor(g, "orca_tx_descricao");
        return editor && !editor->actions().isEmpty() ? editor->actions().constFirst() : nullptr;
    };
    aoAbrir<TDlgDescricaoItemForm>([](TDlgDescricaoItemForm *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("VOSK - Sistema de Orçamento de Brevane"));
        QCOMPARE(Achar<QLabel>(d, QStringLiteral("LblTitulo"))->text(),
            QStringLiteral("Descrição do Item: 01.001"));
        auto *descricao = Achar<QPlainTextEdit>(d, QStringLiteral("edtDescricao"));
        QCOMPARE(descricao->toPlainText(), QStringLiteral("Tijolo"));
        descricao->selectAll();
        QTest::keyClick(descricao, Qt::Key_Delete);
        digitar(descricao, QStringLiteral("Tijolo maciço"));
        QTest::keyClick(descricao, Qt::Key_Return);
        digitar(descricao, QStringLiteral("assentado com argamassa"));
        QTest::mouseClick(Achar<QAbstractButton>(d, QStringLiteral("btnOK")), Qt::LeftButton);
    });
    QAction *botao = botaoDoEditor();
    QVERIFY(botao);
    botao->trigger();
    QTest::qWait(0);
    QCOMPARE(
        texto(orc, "orca_tx_descricao"), QStringLiteral("Tijolo maciço\nassentado com argamassa"));

    aoAbrir<TDlgDescricaoItemForm>([](TDlgDescricaoItemForm *d) {
        digitar(Achar<QPlainTextEdit>(d, QStringLiteral("edtDescricao")), QStringLiteral(" (não)"));
        QTest::mouseClick(Achar<QAbstractButton>(d, QStringLiteral("btnCancelar")), Qt::LeftButton);
    });
    botao = botaoDoEditor();
    QVERIFY(botao);
    botao->trigger();
    QTest::qWait(0);
    QCOMPARE(
        texto(orc, "orca_tx_descricao"), QStringLiteral("Tijolo maciço\nassentado com argamassa"));
    tecla(g, Qt::Key_Down);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
}

// Column 0 shows a check box on group rows only; a press on it collapses the group (its rows
// hidden, the box checked) and a second press expands it; on an item row it does nothing.
void TstEdicaoPlanilha::caixaDoGrupo()
{
    RegistroMensagens mensagens;
    auto janela = abrir(40, QStringLiteral("Caixa"));
    JanelaEmpreendimento *j = janela.get();
    j->localizar(QStringLiteral("Caixa"));
    data::ClientDataSet &orc = *j->conjunto("cdsOrcamento");
    widgets::DBGrid *g = j->grade("gridPlanilha");
    j->navegar(Qt::Key_6);
    const auto caixa
        = [g] { return g->estiloDaCelula(g->model()->index(g->currentIndex().row(), 0), false); };

    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Tijolo")}));
    QVERIFY(caixa().imagem.isNull());
    clicarMarca(g);
    QVERIFY(texto(orc, "orca_in_identacao").isEmpty());

    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Acabamento")}));
    const QImage aberto = caixa().imagem.toImage();
    QVERIFY(!aberto.isNull());
    clicarMarca(g);
    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Acabamento")}));
    QCOMPARE(texto(orc, "orca_in_identacao"), QStringLiteral("+"));
    QVERIFY(caixa().imagem.toImage() != aberto);
    QVERIFY(!orc.locate("orca_tx_descricao", {QStringLiteral("Reboco")}));

    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Acabamento")}));
    clicarMarca(g);
    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Acabamento")}));
    QCOMPARE(texto(orc, "orca_in_identacao"), QStringLiteral("-"));
    QCOMPARE(caixa().imagem.toImage(), aberto);
    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Reboco")}));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
}

void TstEdicaoPlanilha::enterVaiParaCelulaEditavel_data()
{
    QTest::addColumn<int>("codigo"); // the undertaking made for the row, with two works
    QTest::addColumn<int>("pagina"); // IdPagina
    QTest::addColumn<QString>("grade");
    QTest::addColumn<int>("linha"); // the row typed in (its number in the grid, from 1)
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<int>("linhaDestino"); // the cell Enter goes to
    QTest::addColumn<QString>("destino");

    // The sheet: 01 Alvenarias, 01.001 Tijolo, 01.002 Areia média lavada, ...
    QTest::newRow("sheet: the quantity typed, on to the unit cost")
        << 50 << int(IdPagina::Planilha) << "gridPlanilha" << 2 << "orca_qn_quantidade_unico"
        << "4" << 2 << "orca_vl_preco_custo";
    QTest::newRow("sheet: the unit cost typed, past the totals to the next row's source")
        << 51 << int(IdPagina::Planilha) << "gridPlanilha" << 2 << "orca_vl_preco_custo"
        << "2" << 3 << "font_sg_fonte";
    QTest::newRow("works: the description typed, on to the next work's")
        << 52 << int(IdPagina::Empreendimento) << "gridObras" << 1 << "obra_tx_descricao"
        << "Bloco A" << 2 << "obra_tx_descricao";
}

// Enter after a cell of an undertaking grid goes on to the next cell the user may type in,
// passing over the read-only columns, so what is typed next lands in a cell; the value typed
// stays.
void TstEdicaoPlanilha::enterVaiParaCelulaEditavel()
{
    QFETCH(int, codigo);
    QFETCH(int, pagina);
    QFETCH(QString, grade);
    QFETCH(int, linha);
    QFETCH(QString, campo);
    QFETCH(QString, digitado);
    QFETCH(int, linhaDestino);
    QFETCH(QString, destino);
    RegistroMensagens mensagens;
    const QString descricao = QStringLiteral("Enter %1").arg(codigo);
    auto janela = abrir(codigo, descricao, 2);
    JanelaEmpreendimento *j = janela.get();
    j->localizar(descricao);
    j->escolherPagina(IdPagina(pagina));
    widgets::DBGrid *g = j->grade(grade);
    data::ClientDataSet &ds = *g->dataSource()->dataSet();
    ds.setRecNo(linha);
    QLineEdit *editor = abrirEditor(g, qPrintable(campo));
    QVERIFY(editor);
    editor->selectAll();
    digitar(editor, digitado);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(0);
    QCOMPARE(g->currentIndex().column(), g->colunaDoCampo(destino));
    QCOMPARE(g->currentIndex().row(), linhaDestino - 1);
    QCOMPARE(ds.recNo(), linhaDestino);
    ds.setRecNo(linha);
    bool numero = false;
    const double v = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(digitado, &numero);
    if (numero)
        QCOMPARE(ds.fieldByName(campo)->asFloat(), v);
    else
        QCOMPARE(ds.fieldByName(campo)->asString(), digitado);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
}

void TstEdicaoPlanilha::inserirObraFocaDescricao_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<int>("pagina"); // IdPagina
    QTest::addColumn<QString>("botao");
    QTest::newRow("undertaking's page") << 53 << int(IdPagina::Empreendimento) << "btnInserirObra1";
    QTest::newRow("work's page, typing in its notes")
        << 55 << int(IdPagina::Obra) << "btnInserirObra2";
}

// "Inserir Obra" on the undertaking's page, or on the work's page while the cursor is in the
// work's notes, shows the new work with the cursor in its description: what the user types next
// is the work's description.
void TstEdicaoPlanilha::inserirObraFocaDescricao()
{
    QFETCH(int, codigo);
    QFETCH(int, pagina);
    QFETCH(QString, botao);
    RegistroMensagens mensagens;
    const QString descricao = QStringLiteral("Foco %1").arg(codigo);
    auto janela = abrir(codigo, descricao);
    JanelaEmpreendimento *j = janela.get();
    j->localizar(descricao);
    j->escolherPagina(IdPagina(pagina));
    QApplication::setActiveWindow(j->janela());
    if (IdPagina(pagina) == IdPagina::Obra) {
        QWidget *notas = j->campo("rvpObra", "obra_tx_observacao");
        notas->setFocus();
        QTest::keyClicks(notas, QStringLiteral("Pavimento superior"));
        QCOMPARE(QApplication::focusWidget(), notas);
    }
    QTest::mouseClick(j->botao(botao), Qt::LeftButton);
    QTest::qWait(0);
    QCOMPARE(j->paginaAtual(), IdPagina::Obra);
    QCOMPARE(j->obraAtual(), 2);
    QCOMPARE(QApplication::focusWidget(), j->campo("rvpObra", "obra_tx_descricao"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Bloco B"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(texto(*j->conjunto("cdsObra"), "obra_tx_descricao"), QStringLiteral("Bloco B"));
    QVERIFY(texto(*j->conjunto("cdsObra"), "obra_vl_area_construida").isEmpty());
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
}

// A negative quantity is a deduction the sheet takes: the row is priced with it and shown in
// blue, and the user is told which item lowers the work's cost.
void TstEdicaoPlanilha::quantidadeNegativaAvisada()
{
    RegistroMensagens mensagens;
    auto janela = abrir(54, QStringLiteral("Desconto"));
    JanelaEmpreendimento *j = janela.get();
    j->localizar(QStringLiteral("Desconto"));
    data::ClientDataSet &orc = *j->conjunto("cdsOrcamento");
    widgets::DBGrid *g = j->grade("gridPlanilha");
    j->navegar(Qt::Key_6);
    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Areia média lavada")}));
    digitarCelula(g, "orca_qn_quantidade_unico", QStringLiteral("-2"));
    QCOMPARE(mensagens.textos(),
        QStringList({"A quantidade do item 01.002 é negativa: o seu valor será descontado do "
                     "custo da obra."}));
    tecla(g, Qt::Key_Up);
    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Areia média lavada")}));
    QCOMPARE(valor(orc, "orca_vl_total_custo"), -120.0);
    QCOMPARE(g->estiloDaCelula(g->currentIndex(), false).texto, QColor(Qt::blue));
}

// The first row of a work without rows typed in the natural order, by keys only: description,
// Enter, unit, Enter, quantity, Enter, cost, Enter. The row is an item: its cost counts in the
// work's direct cost and stays after the whole undertaking is priced again.
void TstEdicaoPlanilha::linhaDigitadaEhItem()
{
    RegistroMensagens mensagens;
    m_srv->criarEmpreendimento(60, QStringLiteral("Digitada à mão"), 1);
    JanelaEmpreendimento j(*m_broker);
    j.localizar(QStringLiteral("Digitada à mão"));
    data::ClientDataSet &orc = *j.conjunto("cdsOrcamento");
    widgets::DBGrid *g = j.grade("gridPlanilha");
    j.navegar(Qt::Key_6);
    QCOMPARE(orc.recordCount(), 1);
    QCOMPARE(g->campoAtual().toLower(), QStringLiteral("orca_tx_descricao"));
    for (const QString &t : {QStringLiteral("Cimento"), QStringLiteral("un"), QStringLiteral("1"),
             QStringLiteral("850")}) {
        QApplication::setActiveWindow(g->window());
        g->setFocus();
        QTest::keyClicks(g, t.left(1)); // the first key opens the cell's editor
        QTest::keyClicks(QApplication::focusWidget(), t.mid(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::qWait(0);
    }
    // Saved, calculated first as the window offers: the whole undertaking priced again.
    j.clicar("actSalvar");
    QCOMPARE(mensagens.textos(),
        QStringList({"Antes de salvar o empreendimento é recomendável calculá-lo, deseja efetuar "
                     "o calculo agora?"}));
    QVERIFY(!j.pendente());
    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Cimento")}));
    QCOMPARE(texto(orc, "orca_in_item"), QStringLiteral("I"));
    QCOMPARE(figuras(orc),
        QStringLiteral("q 1.0000/1.0000 preco 850.00/1062.50 unico 850.00/1062.50 "
                       "total 850.00/1062.50"));
    QVERIFY(g->estiloDaCelula(g->model()->index(0, 0), false).imagem.isNull());
    QCOMPARE(valor(*j.conjunto("cdsObra"), "obra_vl_custo_direto"), 850.0);
    QCOMPARE(valor(*j.conjunto("cdsCadastro"), "empr_vl_custo_direto"), 850.0);
}

// A code of the price base typed in a row, Enter, a quantity, Enter: the code brings the row's
// description, unit and cost, which stay read-only, and the quantity lands in its own cell.
void TstEdicaoPlanilha::linhaDaBaseSoLeitura()
{
    RegistroMensagens mensagens;
    auto janela = abrir(61, QStringLiteral("Código da base"));
    JanelaEmpreendimento *j = janela.get();
    j->localizar(QStringLiteral("Código da base"));
    data::ClientDataSet &orc = *j->conjunto("cdsOrcamento");
    widgets::DBGrid *g = j->grade("gridPlanilha");
    j->navegar(Qt::Key_6);
    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Tijolo")}));
    digitarCelula(g, "serv_nr_codigo", QStringLiteral("10"));
    QCOMPARE(g->campoAtual().toLower(), QStringLiteral("orca_qn_quantidade_unico"));
    const QString descricao = texto(orc, "orca_tx_descricao");
    const QString unidade = texto(orc, "orca_sg_unidade");
    const double custo = valor(orc, "orca_vl_preco_custo");
    QVERIFY(descricao != QLatin1String("Tijolo"));
    QVERIFY(!unidade.isEmpty());

    QApplication::setActiveWindow(g->window());
    g->setFocus();
    QTest::keyClicks(g, QStringLiteral("1")); // the first key opens the cell's editor
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2,5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::qWait(0);
    QVERIFY(orc.locate("orca_tx_descricao", {descricao}));
    QCOMPARE(valor(orc, "orca_qn_quantidade_unico"), 12.5);
    QCOMPARE(texto(orc, "orca_sg_unidade"), unidade);

    for (const char *campo : {"orca_tx_descricao", "orca_sg_unidade", "orca_vl_preco_custo"}) {
        g->setCampoAtual(QLatin1String(campo));
        QTest::keyClick(g, Qt::Key_F2);
        QCOMPARE(QApplication::focusWidget(), g);
    }
    QCOMPARE(texto(orc, "orca_tx_descricao"), descricao);
    QCOMPARE(texto(orc, "orca_sg_unidade"), unidade);
    QCOMPARE(valor(orc, "orca_vl_preco_custo"), custo);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
}

// A cost typed into a cell's editor opened by Tab, after a click inside it left the former text
// there: the text as it stands ("1,50" with "6,65" typed into it) is no number and is refused
// with a message, the cost as it was and the cursor still on it; typed over the whole text, the
// figure is taken as typed.
void TstEdicaoPlanilha::numeroDigitadoInteiro()
{
    RegistroMensagens mensagens;
    auto janela = abrir(62, QStringLiteral("Número inteiro"));
    JanelaEmpreendimento *j = janela.get();
    j->localizar(QStringLiteral("Número inteiro"));
    data::ClientDataSet &orc = *j->conjunto("cdsOrcamento");
    widgets::DBGrid *g = j->grade("gridPlanilha");
    j->navegar(Qt::Key_6);
    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Tijolo")}));
    const auto custoPeloTab = [g]() -> QLineEdit * {
        QLineEdit *quantidade = abrirEditor(g, "orca_qn_quantidade_unico");
        if (!quantidade)
            return nullptr;
        QTest::keyClick(quantidade, Qt::Key_Tab);
        QTest::qWait(0);
        auto *custo = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (!custo || g->campoAtual().toLower() != QLatin1String("orca_vl_preco_custo"))
            return nullptr;
        return custo;
    };

    QLineEdit *editor = custoPeloTab();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("1,50"));
    QTest::mouseClick(editor, Qt::LeftButton, {}, editor->rect().center());
    QVERIFY(!editor->hasSelectedText());
    QTest::keyClicks(editor, QStringLiteral("6,65"));
    const QString digitado = editor->text();
    QCOMPARE(digitado.size(), 8); // every key stays
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(0);
    QCOMPARE(mensagens.itens.size(), 1);
    QVERIFY2(mensagens.contem(QStringLiteral("'%1' não é um valor válido").arg(digitado)),
        qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(texto(orc, "orca_tx_descricao"), QStringLiteral("Tijolo"));
    QCOMPARE(g->campoAtual().toLower(), QStringLiteral("orca_vl_preco_custo"));
    QCOMPARE(valor(orc, "orca_vl_preco_custo"), 1.5);

    mensagens.limpar();
    editor = custoPeloTab();
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("6,65"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(0);
    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Tijolo")}));
    QCOMPARE(valor(orc, "orca_vl_preco_custo"), 6.65);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
}

// Rows inserted after the last one, between two rows and under a new group, each given a code
// as the user types one: a click on its "Fonte", the source, Tab, an "S" typed into the
// service/input mark (a column nobody types in), Tab, the code, Enter, the quantity, Enter. The
// "S" moved the grid to the next row marked "S" (the first row given a service), and the rest of
// the typing rewrote that row while the new one stayed empty. Each code lands on its own row;
// Desfazer brings back the sheet as stored.
void TstEdicaoPlanilha::codigoEmLinhaInserida()
{
    RegistroMensagens mensagens;
    m_srv->criarEmpreendimento(70, QStringLiteral("Inserida"), 1);
    m_srv->criarLinhas(70, 1, {{1, "01000000000", "Grupo um"}});
    JanelaEmpreendimento j(*m_broker);
    j.localizar(QStringLiteral("Inserida"));
    data::ClientDataSet &orc = *j.conjunto("cdsOrcamento");
    widgets::DBGrid *g = j.grade("gridPlanilha");
    j.navegar(Qt::Key_6);
    const auto clicar = [g](const QString &numero, const char *campo) {
        clicarCelula(
            g, linhaComTexto(g, QStringLiteral("orca_nr_item"), numero), QLatin1String(campo));
    };
    const auto codigo = [&](const QString &numero, const QString &fonte, const QString &servico,
                            const QString &quantidade) {
        clicar(numero, "font_sg_fonte");
        digitarTeclas(g, fonte, Qt::Key_Tab);
        // A user's pause: the grid takes the "S" as the start of a new search.
        QTest::qWait(QApplication::keyboardInputInterval() + 10);
        digitarTeclas(g, QStringLiteral("S"), Qt::Key_Tab);
        digitarTeclas(g, servico, Qt::Key_Return);
        digitarTeclas(g, quantidade, Qt::Key_Return);
    };
    const QString chapisco = QStringLiteral("Chapisco de cimento e areia SINAPI900");
    const QString argamassa = QStringLiteral("Argamassa de cimento e areia traço 1:4 VOSK10");
    const QString alvenaria = QStringLiteral("Alvenaria de tijolo cerâmico furado VOSK11");

    tecla(g, Qt::Key_Insert);
    codigo(QStringLiteral("01.001"), QStringLiteral("SINAPI"), QStringLiteral("900"),
        QStringLiteral("12,5"));
    tecla(g, Qt::Key_Insert);
    codigo(QStringLiteral("01.002"), QStringLiteral("VOSK"), QStringLiteral("10"),
        QStringLiteral("2"));
    QCOMPARE(planilha(orc),
        QStringList({"01 G Grupo um  0.00 0.00 75.00", "01.001 I " + chapisco + " 12.50 6.00 75.00",
            "01.002 I " + argamassa + " 2.00 0.00 0.00"}));

    clicar(QStringLiteral("01.001"), "orca_tx_descricao");
    tecla(g, Qt::Key_Insert);
    codigo(QStringLiteral("01.001"), QStringLiteral("VOSK"), QStringLiteral("11"),
        QStringLiteral("3"));
    // A new group 02 (a row inserted after the last one, outdented), and a row under it.
    clicar(QStringLiteral("01.003"), "orca_tx_descricao");
    tecla(g, Qt::Key_Insert);
    tecla(g, Qt::Key_Left, Qt::ControlModifier);
    tecla(g, Qt::Key_Insert);
    codigo(QStringLiteral("02.001"), QStringLiteral("SINAPI"), QStringLiteral("900"),
        QStringLiteral("2"));
    tecla(g, Qt::Key_Up);
    QCOMPARE(planilha(orc),
        QStringList({"01 G Grupo um  0.00 0.00 75.00", "01.001 I " + alvenaria + " 3.00 0.00 0.00",
            "01.002 I " + chapisco + " 12.50 6.00 75.00",
            "01.003 I " + argamassa + " 2.00 0.00 0.00", "02 G   0.00 0.00 12.00",
            "02.001 I " + chapisco + " 2.00 6.00 12.00"}));
    QCOMPARE(
        j.rotulo("lblTotaisObra")->text(), QStringLiteral("Custo Direto da Obra  <b>87,00</b>"));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));

    j.clicar("actDesfazer");
    QCOMPARE(planilha(orc), QStringList({"01 G Grupo um  0.00 0.00 0.00"}));
    QVERIFY(!j.pendente());
}

// The same input chosen in two undertakings of different reference periods, one after the other
// in one window: each row costs the input's price of its own undertaking's period (sand: 60.00
// in February, 58.00 in January), never the one read for the undertaking before.
void TstEdicaoPlanilha::codigoNoPeriodoDoEmpreendimento()
{
    RegistroMensagens mensagens;
    for (const auto &[codigo, descricao, mes] :
        {std::tuple(72, "Fevereiro", 2), std::tuple(73, "Janeiro", 1)}) {
        m_srv->criarEmpreendimento(codigo, QString::fromUtf8(descricao), 1);
        m_srv->criarLinhas(codigo, 1, {{1, "01000000000", "Materiais"}});
        m_srv->servidor().executar(QStringLiteral(
            "UPDATE tb_empreendimento SET peri_nr_mes = %1 WHERE empr_nr_codigo = %2")
                                       .arg(QString::number(mes), QString::number(codigo)));
    }
    JanelaEmpreendimento j(*m_broker);
    for (const auto &[descricao, custo] :
        {std::pair("Fevereiro", "60,00"), std::pair("Janeiro", "58,00")}) {
        j.localizar(QString::fromUtf8(descricao));
        j.navegar(Qt::Key_6);
        widgets::DBGrid *g = j.grade("gridPlanilha");
        tecla(g, Qt::Key_Insert);
        g->setCampoAtual(QStringLiteral("serv_nr_codigo"));
        j.escolherInsumo(QStringLiteral("Areia média"));
        tecla(g, Qt::Key_F5);
        QCOMPARE(celula(g, "orca_vl_preco_custo"), QString::fromUtf8(custo));
        j.clicar("actDesfazer");
    }
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
}

// Rows still being typed when "Salvar" is clicked (Enter after the last cell of the last row
// leaves the row open): a quantity changed from 100 to 101, then a row priced by hand under a
// new group. Saved without the calculation, the work's and the undertaking's direct costs and
// the rows' shares stored are those of the rows, as the totals band shows them.
void TstEdicaoPlanilha::linhaAbertaAoSalvar()
{
    RegistroMensagens mensagens;
    m_srv->criarEmpreendimento(74, QStringLiteral("Linha aberta"), 1);
    m_srv->criarLinhas(74, 1,
        {{1, "01000000000", "Pintura"}, {2, "01001000000", "Látex", "m2", 100, 5},
            {3, "01002000000", "Massa", "m2", 100, 5}});
    JanelaEmpreendimento j(*m_broker);
    j.localizar(QStringLiteral("Linha aberta"));
    j.clicar("actCalcular");
    // No calculation before any of the saves.
    mensagens.respostas = {shell::BotaoNao, shell::BotaoNao, shell::BotaoNao};
    j.clicar("actSalvar");
    data::ClientDataSet &orc = *j.conjunto("cdsOrcamento");
    widgets::DBGrid *g = j.grade("gridPlanilha");
    j.navegar(Qt::Key_6);
    const auto consulta = [this](const char *sql) {
        return packet::toText(m_srv->servidor().consultar(QLatin1String(sql)).rows.at(0).at(0));
    };
    QVERIFY(orc.locate("orca_tx_descricao", {QStringLiteral("Massa")}));
    digitarCelula(g, "orca_qn_quantidade_unico", QStringLiteral("101"));
    QCOMPARE(orc.state(), data::DataSetState::Edit);
    // The band, and what the save stored: the undertaking's direct cost, the items' shares.
    const auto conferir = [&](const char *banda, const char *guardado, const char *partes) {
        QVERIFY(!j.pendente());
        QCOMPARE(j.rotulo("lblTotaisObra")->text(),
            QStringLiteral("Custo Direto da Obra  <b>%1</b>").arg(QLatin1String(banda)));
        QCOMPARE(consulta("SELECT empr_vl_custo_direto FROM tb_empreendimento "
                          "WHERE empr_nr_codigo = 74"),
            QLatin1String(guardado));
        QCOMPARE(consulta("SELECT LIST(orca_pr_item, ' ') FROM (SELECT orca_pr_item FROM "
                          "tb_empreendimento_obra_orca WHERE empr_nr_codigo = 74 AND "
                          "orca_in_item = 'I' ORDER BY orca_nr_item)"),
            QLatin1String(partes));
    };
    j.clicar("actSalvar");
    conferir("1.005,00", "1005.00", "49.7500 50.2500");

    // A new group 02 (a row after the last, outdented) with a row under it, priced by hand.
    tecla(g, Qt::Key_Insert);
    tecla(g, Qt::Key_Left, Qt::ControlModifier);
    tecla(g, Qt::Key_Insert);
    digitarLinhaAMao(g, QStringLiteral("Forro"), QStringLiteral("m2"), QStringLiteral("40"),
        QStringLiteral("95,5"));
    QCOMPARE(orc.state(), data::DataSetState::Edit);
    j.clicar("actSalvar");
    conferir("4.825,00", "4825.00", "10.3600 10.4700 79.1700");
    QCOMPARE(mensagens.itens.size(), 3);
}

// A new group without description after a level-1 item, a row priced by hand under it, saved
// with or without the calculation: the group stays with its row (dropped, its row went under the
// item 02 and was counted in group 01), and every total stored and shown is its rows' sum.
void TstEdicaoPlanilha::grupoNovoSemDescricaoAoSalvar_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<int>("calcular");
    QTest::newRow("sem calcular") << 75 << int(shell::BotaoNao);
    QTest::newRow("calculando") << 76 << int(shell::BotaoSim);
}

void TstEdicaoPlanilha::grupoNovoSemDescricaoAoSalvar()
{
    QFETCH(int, codigo);
    QFETCH(int, calcular);
    RegistroMensagens mensagens;
    const QString descricao = QStringLiteral("Grupo novo %1").arg(codigo);
    m_srv->criarEmpreendimento(codigo, descricao, 1);
    m_srv->criarLinhas(codigo, 1,
        {{1, "01000000000", "Fundações"}, {2, "01001000000", "Estaca", "m", 10, 50},
            {3, "01002000000", "Bloco", "m3", 2, 300},
            {4, "02000000000", "Limpeza", "m2", 10, 20}});
    JanelaEmpreendimento j(*m_broker);
    j.localizar(descricao);
    j.clicar("actCalcular");
    data::ClientDataSet &orc = *j.conjunto("cdsOrcamento");
    widgets::DBGrid *g = j.grade("gridPlanilha");
    j.navegar(Qt::Key_6);
    clicarCelula(g, g->model()->rowCount() - 1, QStringLiteral("orca_nr_item"));
    tecla(g, Qt::Key_Insert);
    tecla(g, Qt::Key_Left, Qt::ControlModifier);
    tecla(g, Qt::Key_Insert);
    digitarLinhaAMao(g, QStringLiteral("Item manual"), QStringLiteral("m2"), QStringLiteral("1"),
        QStringLiteral("61,47"));
    mensagens.respostas = {calcular};
    j.clicar("actSalvar");
    QVERIFY(!j.pendente());
    const QStringList esperadas
        = {"01 G Fundações 1100.00", "01.001 I Estaca 500.00", "01.002 I Bloco 600.00",
            "02 I Limpeza 200.00", "03 G  61.47", "03.001 I Item manual 61.47"};
    QStringList guardadas;
    const packet::Dataset d = m_srv->servidor().consultar(
        QStringLiteral("SELECT orca_nr_item, orca_in_item, orca_tx_descricao, "
                       "orca_vl_total_custo FROM tb_empreendimento_obra_orca WHERE "
                       "empr_nr_codigo = :c ORDER BY orca_nr_item"),
        {{QStringLiteral("c"), qint64(codigo)}});
    for (const packet::Row &r : d.rows) {
        guardadas << QStringLiteral("%1 %2 %3 %4")
                         .arg(FormatarNumeroItem(packet::toText(r[0])), packet::toText(r[1]),
                             packet::toText(r[2]).trimmed(), packet::toText(r[3]));
    }
    QCOMPARE(guardadas.join(QStringLiteral(" | ")), esperadas.join(QStringLiteral(" | ")));
    QStringList naJanela;
    for (const QString &linha : planilha(orc))
        naJanela << linha.section(QLatin1Char(' '), 0, 1);
    QCOMPARE(naJanela.join(u' '), QStringLiteral("01 G 01.001 I 01.002 I 02 I 03 G 03.001 I"));
    const packet::Dataset totais = m_srv->servidor().consultar(
        QStringLiteral("SELECT o.obra_vl_custo_direto, e.empr_vl_custo_direto FROM "
                       "tb_empreendimento_obra o JOIN tb_empreendimento e ON e.empr_nr_codigo = "
                       "o.empr_nr_codigo WHERE o.empr_nr_codigo = :c"),
        {{QStringLiteral("c"), qint64(codigo)}});
    QCOMPARE(packet::toText(totais.rows.at(0).at(0)), QStringLiteral("1361.47"));
    QCOMPARE(packet::toText(totais.rows.at(0).at(1)), QStringLiteral("1361.47"));
    QCOMPARE(
        j.rotulo("lblTotaisObra")->text(), QStringLiteral("Custo Direto da Obra  <b>1.361,47</b>"));
    QCOMPARE(mensagens.itens.size(), 1);
}

// Two users, each in a window of his own connection, on one undertaking: the first saves a new
// quantity of 02.001; the second, still showing the former one, types 01.001's and saves: refused
// with the reason, nothing stored (its totals would be those of a copy the database no longer
// holds), its changes kept; "Desfazer" reads the undertaking as stored, and the quantity typed
// again saves with totals that are the sum of the rows.
void TstEdicaoPlanilha::doisUsuariosNoMesmoEmpreendimento()
{
    RegistroMensagens mensagens;
    m_srv->criarEmpreendimento(77, QStringLiteral("Dois usuários"), 1);
    m_srv->criarLinhas(77, 1,
        {{1, "01000000000", "Fundações"}, {2, "01001000000", "Estaca", "m", 10, 50},
            {3, "02000000000", "Estrutura"}, {4, "02001000000", "Pilar", "m3", 4, 300}});
    const std::unique_ptr<data::ConnectionBroker> outro
        = m_srv->entrar(QStringLiteral("orcamentista"));
    JanelaEmpreendimento primeira(*m_broker);
    JanelaEmpreendimento segunda(*outro);
    const auto digitar
        = [](JanelaEmpreendimento &j, const char *descricao, const char *quantidade) {
              j.navegar(Qt::Key_6);
              widgets::DBGrid *g = j.grade("gridPlanilha");
              clicarCelula(g,
                  linhaComTexto(g, QStringLiteral("orca_tx_descricao"), QLatin1String(descricao)),
                  QStringLiteral("orca_qn_quantidade_unico"));
              digitarTeclas(g, QLatin1String(quantidade), Qt::Key_Return);
          };
    const auto guardado = [this] {
        QStringList t;
        const packet::Dataset d = m_srv->servidor().consultar(
            QStringLiteral("SELECT orca_nr_item, orca_vl_total_custo FROM "
                           "tb_empreendimento_obra_orca WHERE empr_nr_codigo = 77 ORDER BY 1"));
        for (const packet::Row &r : d.rows)
            t << FormatarNumeroItem(packet::toText(r[0])) + QLatin1Char(' ') + packet::toText(r[1]);
        const packet::Dataset e = m_srv->servidor().consultar(
            QStringLiteral("SELECT o.obra_vl_custo_direto, e.empr_vl_custo_direto FROM "
                           "tb_empreendimento e JOIN tb_empreendimento_obra o ON "
                           "o.empr_nr_codigo = e.empr_nr_codigo WHERE e.empr_nr_codigo = 77"));
        t << QStringLiteral("obra %1 empreendimento %2")
                 .arg(packet::toText(e.rows.at(0).at(0)), packet::toText(e.rows.at(0).at(1)));
        return t;
    };
    primeira.localizar(QStringLiteral("Dois usuários"));
    segunda.localizar(QStringLiteral("Dois usuários"));

    digitar(primeira, "Pilar", "5");
    mensagens.respostas = {shell::BotaoNao};
    primeira.clicar("actSalvar");
    QVERIFY(!primeira.pendente());
    const QStringList depoisDaPrimeira = {"01 500.00", "01.001 500.00", "02 1500.00",
        "02.001 1500.00", "obra 2000.00 empreendimento 2000.00"};
    QCOMPARE(guardado(), depoisDaPrimeira);
    QVERIFY2(mensagens.itens.size() == 1, qPrintable(mensagens.textos().join(" | ")));
    mensagens.limpar();

    digitar(segunda, "Estaca", "12");
    mensagens.respostas = {shell::BotaoNao};
    segunda.clicar("actSalvar");
    QCOMPARE(guardado(), depoisDaPrimeira);
    QVERIFY(segunda.pendente());
    QCOMPARE(mensagens.itens.size(), 2);
    QCOMPARE(mensagens.itens.at(1).tipo, shell::TipoMensagem::Erro);
    QVERIFY2(mensagens.itens.at(1).texto.startsWith(
                 QStringLiteral("O empreendimento foi alterado ou excluído por outro usuário")),
        qPrintable(mensagens.itens.at(1).texto));
    mensagens.limpar();

    segunda.clicar("actDesfazer");
    QVERIFY(!segunda.pendente());
    segunda.navegar(Qt::Key_6);
    QCOMPARE(segunda.rotulo("lblTotaisObra")->text(),
        QStringLiteral("Custo Direto da Obra  <b>2.000,00</b>"));
    digitar(segunda, "Estaca", "12");
    mensagens.respostas = {shell::BotaoNao};
    segunda.clicar("actSalvar");
    QVERIFY(!segunda.pendente());
    QCOMPARE(guardado(),
        QStringList({"01 600.00", "01.001 600.00", "02 1500.00", "02.001 1500.00",
            "obra 2100.00 empreendimento 2100.00"}));
    // The window that saved last saves again.
    digitar(segunda, "Pilar", "4");
    mensagens.respostas = {shell::BotaoNao};
    segunda.clicar("actSalvar");
    QVERIFY(!segunda.pendente());
    QCOMPARE(guardado().last(), QStringLiteral("obra 1800.00 empreendimento 1800.00"));
    QCOMPARE(mensagens.itens.size(), 2);
}

QTEST_MAIN(TstEdicaoPlanilha)
#include "tst_edicaoplanilha.moc"
