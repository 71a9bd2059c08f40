// The undertaking's BDI sheet, page 9: a copy of the price base's model taken when the BDI kind
// is "Calculado" (emptied when it is "Arbitrado"). Every posted or deleted row sums the groups
// again and, for the kind "Calculado", gives the undertaking its BDI percentage, which every sale
// price of the window multiplies by. A changed sheet asks for the undertaking's calculation when
// the budget sheet is entered.

#include "client/budget/EmpreendimentoFrm.h"

#include "client/budget/LinhasBDI.h"
#include "client/budget/ModelosCustoJanela.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/budget/calc/PlanilhaBDI.h"
#include "client/data/ClientDataSet.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DBRecordView.h"
#include "client/widgets/DataSource.h"
#include "client/widgets/ItemFixo.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>

namespace vosk::budget {

using shell::BotaoNao;
using shell::BotaoOk;
using shell::BotaoSim;
using shell::Mensagem;
using shell::TipoMensagem;
using namespace campos::bdi;

namespace {

// "##,##0.####%".
QString textoBDI(double valor)
{
    QString t = QLocale(QLocale::Portuguese, QLocale::Brazil).toString(valor, 'f', 4);
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u','))
        t.chop(1);
    return t + QLatin1Char('%');
}

} // namespace

void TEmpreendimentoForm::montarPaginaBDI()
{
    data::ClientDataSet *ds = c.cdsEmpreendimentoBDI;
    QWidget *pagina = paginas.at(9);
    auto *layout = new QVBoxLayout(pagina);
    auto *barra = new QHBoxLayout;
    btnVoltarBDI = BotaoDaPagina(pagina, "btnVoltarBDI", "←", "Retorna um nível");
    btnAvancarBDI = BotaoDaPagina(pagina, "btnAvancarBDI", "→", "Avança um nível");
    btnSubirBDI = BotaoDaPagina(pagina, "btnSubirBDI", "↑", "Sobe SubItens");
    btnBaixarBDI = BotaoDaPagina(pagina, "btnBaixarBDI", "↓", "Desce SubItens");
    for (QToolButton *b : {btnVoltarBDI, btnAvancarBDI, btnSubirBDI, btnBaixarBDI})
        barra->addWidget(b);
    LblTituloBDI = new QLabel(pagina);
    LblTituloBDI->setObjectName(QStringLiteral("LblTituloBDI"));
    barra->addWidget(LblTituloBDI, 1);
    layout->addLayout(barra);
    gridBDI = new widgets::DBGrid(new widgets::DataSource(ds, this), pagina);
    gridBDI->setObjectName(QStringLiteral("gridBDI"));
    gridBDI->ordenarPeloTitulo = false;
    gridBDI->setLayoutColunas(QStringLiteral(
        "bdii_nr_item 11 \"Item\" ro; font_sg_fonte 7 \"Fonte\"; insu_nr_codigo 9 \"Insumo\" "
        "botao; bdii_tx_descricao 72 \"Descrição\"; bdii_sg_unidade 14 \"Unid\"; "
        "bdii_in_tipo 17 \"Incidência\" lista \"Não Incide\" N \"Custo\" C \"Venda\" F; "
        "bdii_vl_incidencia 7 \"Grupo\" fmt \"###\"; bdii_pr_incidencia 16 \"Perc.\" "
        "fmt \"##,##0.00##\""));
    gridBDI->OnCalcCellColors = [ds](data::Field *, bool, widgets::EstiloCelula &e) {
        CoresLinhaModelo(e, ds->fieldByName(Unidade)->asString().trimmed().isEmpty(),
            NivelItem(ds->fieldByName(Numero)->asString()));
    };
    connect(gridBDI, &widgets::DBGrid::erro, this,
        [](const QString &m) { Mensagem(m, TipoMensagem::Aviso, BotaoOk); });
    connect(gridBDI, &widgets::DBGrid::botaoClicado, this, [this](const QString &campo) {
        if (campo.compare(QLatin1String("insu_nr_codigo"), Qt::CaseInsensitive) == 0)
            shell::Guardar([this] { dbxInsumoBDICustomDlg(); });
    });
    layout->addWidget(gridBDI, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    pnlBDI4 = new QLabel(pagina);
    pnlBDI4->setObjectName(QStringLiteral("pnlBDI4"));
    rodape->addWidget(pnlBDI4);
    lblBDI = new QLabel(pagina);
    lblBDI->setObjectName(QStringLiteral("lblBDI"));
    lblBDI->setMinimumWidth(100);
    lblBDI->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rodape->addWidget(lblBDI);
    layout->addLayout(rodape);

    // The outline commands: numbers from the numbering engine; a changed sheet is calculated
    // again unless the quick edit is on.
    EstruturaBDI.emplace(
        CamposEstrutura {Numero, Codigo, Unidade},
        [this](const std::function<void()> &mudar) { m_doc->EmLote(mudar); }, ds);
    EstruturaBDI->PodeAlterar = [this] { return !gridBDI->somenteLeitura(); };
    EstruturaBDI->AposMudar = [this] { m_doc->Recalcular(Mudanca::BDIAlterado | Mudanca::BDI); };
    acoesBDI = EstruturaBDI->CriarAcoes(pagina);
    pagina->addActions(acoesBDI);
    const QToolButton *botoes[] = {btnVoltarBDI, btnAvancarBDI, btnSubirBDI, btnBaixarBDI};
    for (int i = 0; i < 4; ++i)
        connect(botoes[i], &QToolButton::clicked, acoesBDI.at(i), &QAction::trigger);
    gridBDI->OnKeyDown = [this](QKeyEvent *ev) {
        return ComandosEstrutura::TeclaGrade(
            ev, *gridBDI, acoesBDI, [this] { InserirItemBDI(); },
            [this] { EstruturaBDI->ExcluirBloco(); });
    };
    rvpEmpreendimento->setItensCampo(QStringLiteral("empr_in_bdi"), TiposCalculo());
    connect(m_doc, &DocumentoEmpreendimento::bdiCalculado, this, [this] { mostrarBDI(); });
}

QList<widgets::ItemFixo> TiposCalculo()
{
    return {{QStringLiteral("Arbitrado"), QStringLiteral("A")},
        {QStringLiteral("Calculado"), QStringLiteral("C")}};
}

void TEmpreendimentoForm::mostrarBDI()
{
    const bool aberto = cdsCadastro->active() && !cdsCadastro->isEmpty();
    pnlBDI4->setText(LegendaBDI(4));
    lblBDI->setText(aberto
            ? textoBDI(cdsCadastro->fieldByName(QStringLiteral("empr_pr_bdi"))->asFloat())
            : QString());
    gridBDI->setSomenteLeitura(!aberto || SomenteConsulta()
        || cdsCadastro->fieldByName(QStringLiteral("empr_in_bdi"))->asString()
            == QLatin1String("A"));
    for (QToolButton *b : {btnVoltarBDI, btnAvancarBDI, btnSubirBDI, btnBaixarBDI})
        b->setEnabled(!gridBDI->somenteLeitura());
    for (QAction *a : std::as_const(acoesBDI))
        a->setEnabled(!gridBDI->somenteLeitura());
}

// A new row numbered by the outline's rules, of its parent's incidence kind ('C' without one),
// posted at once; the user completes it.
void TEmpreendimentoForm::InserirItemBDI()
{
    data::ClientDataSet &ds = *c.cdsEmpreendimentoBDI;
    ds.checkBrowseMode(); // the row's own post rules first
    const QList<LinhaBDI> linhas = PlanilhaBDI(LerLinhasBDI(ds));
    EstruturaBDI->Inserir([&ds, &linhas](const QString &numero) {
        ds.fieldByName(Tipo)->setAsString(QString(TipoNovaLinhaBDI(linhas, numero)));
    });
}

// Page 9 entered: the title, the sheet prepared; a sheet of kind "Calculado" where no row has an
// incidence group of 1 or more is told to the user.
void TEmpreendimentoForm::EntrarPaginaBDI()
{
    LblTituloBDI->setText(cdsCadastro->fieldByName(QStringLiteral("empr_nr_codigo"))->displayText()
        + QStringLiteral(" - ")
        + cdsCadastro->fieldByName(QStringLiteral("empr_tx_descricao"))->asString());
    m_doc->PrepararPlanilhaBDI();
    mostrarBDI();
    if (m_doc->PlanilhaBDIInadequada()) {
        Mensagem(QStringLiteral("Identificamos que a planilha de BDI não está adequada a nova "
                                "forma de cálculo de seu percentual, desta forma o percentual de "
                                "BDI calculado pode não estar correto, favor corrigi-la."),
            TipoMensagem::Aviso, BotaoOk);
    }
}

// The budget sheet entered while the BDI sheet changed since the last calculation: Yes
// calculates the undertaking.
void TEmpreendimentoForm::PerguntarRecalculoBDI()
{
    if (m_doc->BDIPendente() && !SomenteConsulta()
        && Mensagem(QStringLiteral("Antes de entrar na planilha de orçamento é necessário "
                                   "recalcular o BDI, deseja efetuar agora?"),
               TipoMensagem::Confirmacao, BotaoSim | BotaoNao)
            == BotaoSim)
        CalcularEmpreendimento();
}

void TEmpreendimentoForm::dbxInsumoBDICustomDlg()
{
    escolherInsumoDaLinha(*c.cdsEmpreendimentoBDI, gridBDI);
}

// The input picker of the undertaking's sheets: the input search at the reference period; the
// chosen input's source and code written into the sheet's current row (its validation then
// fetches the input), and the grid on the input's column.
void TEmpreendimentoForm::escolherInsumoDaLinha(data::ClientDataSet &ds, widgets::DBGrid *grade)
{
    if (grade->somenteLeitura())
        return;
    const std::optional<InsumoEscolhido> escolhido
        = EscolherInsumoModelo(*FindInsumo, m_doc->Periodo());
    if (escolhido && !ds.isEmpty()) {
        if (ds.state() == data::DataSetState::Browse)
            ds.edit();
        ds.fieldByName(QStringLiteral("font_sg_fonte"))->setAsString(escolhido->fonte);
        ds.fieldByName(QStringLiteral("insu_nr_codigo"))->setValue(qint64(escolhido->codigo));
    }
    grade->setFocus();
    grade->setCampoAtual(QStringLiteral("insu_nr_codigo"));
}

} // namespace vosk::budget
