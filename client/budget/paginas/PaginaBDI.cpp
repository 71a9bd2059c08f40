// The BDI sheet's page: its grid and outline commands over the undertaking's sheet; the
// document copies the model, sums the groups and gives the undertaking its percentage.

#include "client/budget/paginas/PaginaBDI.h"

#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/LinhasBDI.h"
#include "client/budget/ModelosCustoJanela.h"
#include "client/budget/PesquisasEmpreendimento.h"
#include "client/budget/PlanilhasCusto.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/budget/calc/PlanilhaBDI.h"
#include "client/budget/paginas/AmbienteEmpreendimento.h"
#include "client/budget/paginas/Legendas.h"
#include "client/data/ClientDataSet.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/tabelas/TbBdi.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbInsumo.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DataSource.h"
#include "core/Formatos.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace vosk::budget {

namespace {

// "##,##0.####%".
QString textoBDI(double valor)
{
    return formatarNumero(valor, QStringLiteral("##,##0.####%"));
}

} // namespace

void EscolherInsumoDaLinha(
    AmbienteEmpreendimento &ambiente, data::ClientDataSet &ds, widgets::DBGrid *grade)
{
    // A read-only grid opens no search at all, so a sheet locked by mostrarBDI cannot get a new
    // input this way.
    if (grade->somenteLeitura())
        return;
    const std::optional<InsumoEscolhido> escolhido
        = EscolherInsumoModelo(ambiente.Pesquisas().Insumos(), ambiente.Documento().Periodo());
    // A cancelled search gives no value, and an empty dataset has no row to write into; in both
    // cases focus still returns to the grid below.
    if (escolhido && !ds.isEmpty()) {
        // Only Browse needs edit(); a row already in Insert or Edit is written as it stands, so a
        // row that was just inserted keeps its insert state.
        if (ds.state() == data::DataSetState::Browse)
            ds.edit();
        // The source is written before the code, so it is already on the row when the code is set.
        ds.fieldByName(tb_fonte::font_sg_fonte)->setAsString(escolhido->fonte);
        ds.fieldByName(tb_insumo::insu_nr_codigo)->setValue(qint64(escolhido->codigo));
    }
    // Focus and the current column go back to the input code, so the user lands on the field that
    // was just filled.
    grade->setFocus();
    grade->setCampoAtual(tb_insumo::insu_nr_codigo);
}

PaginaBDI::PaginaBDI(AmbienteEmpreendimento &ambiente)
    : Pagina(IdPagina::BDI, "pagBDI", ambiente)
{
    // The grid edits the document's own BDI dataset directly, so every change made in the grid is
    // a change to the document's data.
    data::ClientDataSet *ds = Documento().Conjuntos().cdsEmpreendimentoBDI;
    auto *layout = new QVBoxLayout(this);
    auto *barra = new QHBoxLayout;
    // These four buttons are wired by index to the first four actions from CriarAcoes further
    // down, so their order must match the order of those actions.
    m_botoes = {Botao("btnVoltarBDI", "←", "Retorna um nível"),
        Botao("btnAvancarBDI", "→", "Avança um nível"), Botao("btnSubirBDI", "↑", "Sobe SubItens"),
        Botao("btnBaixarBDI", "↓", "Desce SubItens")};
    for (QToolButton *b : std::as_const(m_botoes))
        barra->addWidget(b);
    LblTituloBDI = new QLabel(this);
    LblTituloBDI->setObjectName(QStringLiteral("LblTituloBDI"));
    barra->addWidget(LblTituloBDI, 1);
    layout->addLayout(barra);
    gridBDI = new widgets::DBGrid(new widgets::DataSource(ds, this), this);
    gridBDI->setObjectName(QStringLiteral("gridBDI"));
    // Clicking a title does not sort, so the rows keep the dataset's order.
    gridBDI->ordenarPeloTitulo = false;
    gridBDI->enterProximaColuna = true;
    // Each entry gives a field, a width and a title, followed by flags: the item number is
    // read-only ("ro"), the input column gets a button that raises botaoClicado, the incidence
    // column shows a list that stores N, C or F, and two columns have display patterns. The eight
    // arg values fill %1 to %8 in order.
    gridBDI->setLayoutColunas(
        QStringLiteral("%1 11 \"Item\" ro; %2 7 \"Fonte\"; %3 9 \"Insumo\" botao; "
                       "%4 72 \"Descrição\"; %5 14 \"Unid\"; "
                       "%6 17 \"Incidência\" lista \"Não Incide\" N \"Custo\" C \"Venda\" F; "
                       "%7 7 \"Grupo\" fmt \"###\"; %8 16 \"Perc.\" fmt \"##,##0.00##\"")
            .arg(tb_bdi::bdii_nr_item, tb_fonte::font_sg_fonte, tb_insumo::insu_nr_codigo,
                tb_bdi::bdii_tx_descricao, tb_bdi::bdii_sg_unidade, tb_bdi::bdii_in_tipo,
                tb_bdi::bdii_vl_incidencia, tb_bdi::bdii_pr_incidencia));
    // The colours come from ds's current row, not from the Field that is passed in: a blank unit
    // and the outline level of the item number (NivelItem) choose the style.
    gridBDI->OnCalcCellColors = [ds](data::Field *, bool, widgets::EstiloCelula &e) {
        CoresLinhaModelo(e,
            ds->fieldByName(tb_bdi::bdii_sg_unidade)->asString().trimmed().isEmpty(),
            NivelItem(ds->fieldByName(tb_bdi::bdii_nr_item)->asString()));
    };
    connect(gridBDI, &widgets::DBGrid::erro, this,
        [](const QString &m) { shell::Mensagem(m, shell::TipoMensagem::Aviso, shell::BotaoOk); });
    // Only the input column's button opens the search, and the field name is compared without
    // regard to case.
    connect(gridBDI, &widgets::DBGrid::botaoClicado, this, [this](const QString &campo) {
        if (campo.compare(tb_insumo::insu_nr_codigo, Qt::CaseInsensitive) == 0)
            shell::Guardar([this] { dbxInsumoBDICustomDlg(); });
    });
    layout->addWidget(gridBDI, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    pnlBDI4 = new QLabel(this);
    pnlBDI4->setObjectName(QStringLiteral("pnlBDI4"));
    rodape->addWidget(pnlBDI4);
    lblBDI = new QLabel(this);
    lblBDI->setObjectName(QStringLiteral("lblBDI"));
    lblBDI->setMinimumWidth(100);
    lblBDI->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rodape->addWidget(lblBDI);
    layout->addLayout(rodape);

    // The outline commands: numbers from the numbering engine; the changed sheet is calculated
    // again (unless values are omitted) and the sale prices wait for a calculation.
    EstruturaBDI.emplace(
        CamposEstrutura {tb_bdi::bdii_nr_item, tb_bdi::bdii_nr_codigo, tb_bdi::bdii_sg_unidade},
        [this](const std::function<void()> &mudar) { Documento().EmLote(mudar); }, ds);
    // PodeAlterar follows the grid's read-only state, so the lock set in mostrarBDI also blocks
    // the outline commands and not just typing.
    EstruturaBDI->PodeAlterar = [this] { return !gridBDI->somenteLeitura(); };
    // After every outline change the document recalculates with both BDI flags.
    EstruturaBDI->AposMudar
        = [this] { Documento().Recalcular(Mudanca::BDIAlterado | Mudanca::BDI); };
    acoesBDI = EstruturaBDI->CriarAcoes(this);
    addActions(acoesBDI);
    // Button i triggers action i; this relies on CriarAcoes returning at least four actions.
    for (int i = 0; i < 4; ++i)
        connect(m_botoes.at(i), &QToolButton::clicked, acoesBDI.at(i), &QAction::trigger);
    // Keys go through TeclaGrade first, which receives the action list and the handlers for
    // inserting a row and deleting a block.
    gridBDI->OnKeyDown = [this](QKeyEvent *ev) {
        return ComandosEstrutura::TeclaGrade(
            ev, *gridBDI, acoesBDI, [this] { InserirItemBDI(); },
            [this] { EstruturaBDI->ExcluirBloco(); });
    };
    // Every BDI calculation refreshes the footer, so the percentage shown follows Recalcular
    // without the page having to ask for it.
    connect(&Documento().Custos(), &PlanilhasCusto::bdiCalculado, this, [this] { mostrarBDI(); });
}

// The footer: the caption and the BDI percentage; the sheet editable only for the kind
// "Calculado", never for the consultation role.
void PaginaBDI::mostrarBDI()
{
    const DocumentoEmpreendimento &d = Documento();
    const data::ClientDataSet &e = d.Cadastro();
    // With no undertaking open, the percentage label is left blank and the grid is read-only.
    const bool aberto = d.Aberto();
    pnlBDI4->setText(LegendaBDI(e, 4));
    lblBDI->setText(
        aberto ? textoBDI(e.fieldByName(tb_empreendimento::empr_pr_bdi)->asFloat()) : QString());
    // Kind "A" locks the sheet; any other kind leaves it editable only while the undertaking is
    // open and the role is not consultation.
    gridBDI->setSomenteLeitura(!aberto || SomenteConsulta()
        || e.fieldByName(tb_empreendimento::empr_in_bdi)->asString() == QLatin1String("A"));
    // The buttons and the actions follow the grid's final read-only state, so all three stay
    // consistent.
    for (QToolButton *b : std::as_const(m_botoes))
        b->setEnabled(!gridBDI->somenteLeitura());
    for (QAction *a : std::as_const(acoesBDI))
        a->setEnabled(!gridBDI->somenteLeitura());
}

// A new row numbered by the outline's rules, of its parent's incidence kind ('C' without one),
// posted at once; the user completes it.
void PaginaBDI::InserirItemBDI()
{
    data::ClientDataSet &ds = *Documento().Conjuntos().cdsEmpreendimentoBDI;
    ds.checkBrowseMode(); // the row's own post rules first
    // The sheet is read as calculated lines, so TipoNovaLinhaBDI can find the new number's parent
    // and copy its incidence kind.
    const QList<LinhaBDI> linhas = PlanilhaBDI(LerLinhasBDI(ds));
    // Inserir chooses the new item number and hands it to this callback, which only sets the kind
    // before the row is posted.
    EstruturaBDI->Inserir([&ds, &linhas](const QString &numero) {
        ds.fieldByName(tb_bdi::bdii_in_tipo)
            ->setAsString(QString(TipoNovaLinhaBDI(linhas, numero)));
    });
}

// Turned to: the title, the sheet prepared; a sheet of kind "Calculado" where no row has an
// incidence group of 1 or more is told to the user.
bool PaginaBDI::Entrar()
{
    const data::ClientDataSet &e = Documento().Cadastro();
    LblTituloBDI->setText(e.fieldByName(tb_empreendimento::empr_nr_codigo)->displayText()
        + QStringLiteral(" - ") + e.fieldByName(tb_empreendimento::empr_tx_descricao)->asString());
    // The sheet is prepared before mostrarBDI, so that the footer and the lock reflect the
    // prepared sheet.
    Documento().Custos().PrepararPlanilhaBDI();
    mostrarBDI();
    // The warning does not block anything: the page is entered anyway and the user is left to
    // correct the sheet.
    if (Documento().Custos().PlanilhaBDIInadequada()) {
        shell::Mensagem(
            QStringLiteral("Identificamos que a planilha de BDI não está adequada a nova "
                           "forma de cálculo de seu percentual, desta forma o percentual de "
                           "BDI calculado pode não estar correto, favor corrigi-la."),
            shell::TipoMensagem::Aviso, shell::BotaoOk);
    }
    return true;
}

void PaginaBDI::dbxInsumoBDICustomDlg()
{
    // The search writes into the document's BDI dataset and puts the cursor back on this page's
    // grid.
    EscolherInsumoDaLinha(Ambiente(), *Documento().Conjuntos().cdsEmpreendimentoBDI, gridBDI);
}

} // namespace vosk::budget
