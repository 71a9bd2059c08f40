/*
 * Implements the BDI model window. cdsCadastro holds the rows, sorted by item number, with a
 * calculated Nivel column that drives the row colours. ComandosEstrutura owns the outline
 * commands: insert, outdent, indent, move up and move down. After any post, delete or structure
 * change, TotalizarGrupos recomputes the group percentages and writes them back. While it does so
 * it sets Ocupado, so the posts it causes itself do not start another totalling or another input
 * lookup. The footer label is refreshed from the rows on open, on undo and after every totalling.
 */
#include "client/budget/ModeloBDIFrm.h"

#include "client/budget/LinhasBDI.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/budget/calc/PercentualBDI.h"
#include "client/budget/calc/PlanilhaBDI.h"
#include "client/data/ClientDataSet.h"
#include "client/data/SilentAbort.h"
#include "client/shell/DBFindFrm.h"
#include "client/shell/DBGridFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/shell/gvFormIntegrator.h"
#include "client/tabelas/TbBdi.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbInsumo.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DataSource.h"
#include "core/Dinheiro.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScopedValueRollback>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace vosk::budget {

using shell::BotaoNao;
using shell::BotaoOk;
using shell::BotaoSim;
using shell::Mensagem;
using shell::TipoMensagem;

QString TextoPercentualBDI(double bdi)
{
    // For example, formatarDinheiro's text for the BDI followed by "%", as in "0,00%".
    return formatarDinheiro(bdi) + QLatin1Char('%');
}

TBDIForm::TBDIForm(data::ConnectionBroker &broker, QWidget *parent)
    : TModeloForm(
        broker, QStringLiteral("Modelo de B.D.I."), QStringLiteral("BDIForm"), true, parent)
    , m_estrutura({tb_bdi::bdii_nr_item, tb_bdi::bdii_nr_codigo, tb_bdi::bdii_sg_unidade}, Ocupado,
          cdsCadastro)
{
    cdsCadastro->setProviderName(QStringLiteral("dspBdi"));
    // Nivel is not stored; OnCalcFields fills it from the item number each time the row is
    // calculated.
    cdsCadastro->addField(
        QStringLiteral("Nivel"), packet::FieldType::Integer, 0, data::FieldKind::Calculated);
    cdsCadastro->OnCalcFields = [](data::ClientDataSet &d) {
        d.fieldByName(QStringLiteral("Nivel"))
            ->setValue(qint64(NivelItem(d.fieldByName(tb_bdi::bdii_nr_item)->asString())));
    };
    // The item-number index keeps the rows in outline order, which LerLinhasBDI and the group sums
    // depend on.
    cdsCadastro->setIndexFieldNames(tb_bdi::bdii_nr_item);
    cdsCadastro->AfterOpen = [this](data::ClientDataSet &ds) {
        // The handlers are attached after open, on the fields of the opened dataset; the item
        // number is shown through FormatarNumeroItem.
        ds.fieldByName(tb_bdi::bdii_nr_item)->OnGetText
            = [](const data::Field &f, bool) { return FormatarNumeroItem(f.asString()); };
        ds.fieldByName(tb_insumo::insu_nr_codigo)->OnValidate
            = [this](data::Field &f) { cdsCadastroinsu_nr_codigoValidate(f); };
        mostrarBDI();
    };
    cdsCadastro->AfterPost = [this](data::ClientDataSet &) {
        // Skipped while Ocupado is set, because the window's own writes in TotalizarGrupos also
        // post rows.
        if (!Ocupado)
            TotalizarGrupos();
    };
    cdsCadastro->AfterDelete = [this](data::ClientDataSet &) {
        if (!Ocupado)
            TotalizarGrupos();
    };

    // The incidence column is a list whose labels map to the stored letters N, C and F.
    gridPlanilha->setLayoutColunas(
        QStringLiteral("%1 10 \"Item\" ro; %2 7 \"Fonte\"; %3 9 \"Insumo\" botao; "
                       "%4 60 \"Descrição do Item\"; %5 6 \"Unid\"; %6 7 \"Grupo\" fmt \"###\"; "
                       "%7 10 \"Perc.\" fmt \"##,##0.00##\"; "
                       "%8 14 \"Incidência\" lista \"Não Incide\" N \"Custo\" C \"Venda\" F")
            .arg(tb_bdi::bdii_nr_item, tb_fonte::font_sg_fonte, tb_insumo::insu_nr_codigo,
                tb_bdi::bdii_tx_descricao, tb_bdi::bdii_sg_unidade, tb_bdi::bdii_vl_incidencia,
                tb_bdi::bdii_pr_incidencia, tb_bdi::bdii_in_tipo));
    gridPlanilha->OnCalcCellColors = [this](data::Field *, bool, widgets::EstiloCelula &e) {
        // Rows without a unit are coloured as group rows, with the colour also depending on their
        // outline level.
        CoresLinhaModelo(e,
            cdsCadastro->fieldByName(tb_bdi::bdii_sg_unidade)->asString().trimmed().isEmpty(),
            NivelItem(cdsCadastro->fieldByName(tb_bdi::bdii_nr_item)->asString()));
    };
    connect(gridPlanilha, &widgets::DBGrid::botaoClicado, this, [this](const QString &campo) {
        if (campo.compare(tb_insumo::insu_nr_codigo, Qt::CaseInsensitive) == 0)
            shell::Guardar([this] { dbxInsumoBDICustomDlg(); });
    });
    auto *rodape = new QHBoxLayout;
    rodape->setSpacing(6); // the caption apart from its figure
    rodape->addStretch(1);
    rodape->addWidget(new QLabel(QStringLiteral("B.D.I."), this));
    // The label shows "0,00%" until mostrarBDI runs after the first open.
    lblBDI = new QLabel(QStringLiteral("0,00%"), this);
    lblBDI->setObjectName(QStringLiteral("lblBDI"));
    rodape->addWidget(lblBDI);
    Corpo()->addLayout(rodape);

    // Any structural change (insert, delete, move, level change) is followed by a fresh totalling.
    m_estrutura.AposMudar = [this] { TotalizarGrupos(); };
    const QList<QAction *> acoes = LigarEstrutura(m_estrutura, [this] { InserirItem(); });
    // The actions are taken by position, in this order: outdent, indent, move up, move down.
    actVoltarNivel = acoes.at(0);
    actAvancarNivel = acoes.at(1);
    actSubirItem = acoes.at(2);
    actBaixarItem = acoes.at(3);
}

void TBDIForm::actDesfazerExecute()
{
    TModeloForm::actDesfazerExecute();
    // The rows may have changed back, so the label is recomputed.
    mostrarBDI();
}

// A new row (Insert): numbered by the outline's rules, of its parent's incidence kind ("C"
// without one), posted at once.
void TBDIForm::InserirItem()
{
    // Inserting needs edit mode; while merely browsing, the command does nothing.
    if (ModoCadastro == Modo::Navegando)
        return;
    cdsCadastro->checkBrowseMode(); // the row's own post rules first
    // The snapshot is taken before the insert, so TipoNovaLinhaBDI sees the sheet without the new
    // row.
    const QList<LinhaBDI> linhas = PlanilhaBDI(LerLinhasBDI(*cdsCadastro));
    // The lambda captures linhas by reference, which is valid only for the duration of this call.
    m_estrutura.Inserir([this, &linhas](const QString &numero) {
        cdsCadastro->fieldByName(tb_bdi::bdii_in_tipo)
            ->setAsString(QString(TipoNovaLinhaBDI(linhas, numero)));
    });
}

// Ctrl+Delete: the current row alone, after the question; the groups are totalled again.
void TBDIForm::ExcluirItem()
{
    m_estrutura.ExcluirLinha();
}

void TBDIForm::Movimentar(ComandoNumeracao comando)
{
    m_estrutura.Mover(comando);
}

// Every group row of levels 1 to 3 carries the sum of its block's percentages; the label shows
// the sheet's BDI.
void TBDIForm::TotalizarGrupos()
{
    data::ClientDataSet &ds = *cdsCadastro;
    if (!ds.active())
        return;
    // Any pending row is posted first, so the sums include it.
    ds.checkBrowseMode();
    // Ocupado stays true until the function returns and is then restored, so the posts made by
    // GravarColunaModelo do not call back in here.
    QScopedValueRollback ocupado(Ocupado, true);
    QList<std::optional<double>> grupos;
    for (const LinhaBDI &l : TotalizarGruposBDI(PlanilhaBDI(LerLinhasBDI(ds))))
        grupos.append(l.grupo ? std::optional<double>(l.percentual) : std::nullopt);
    GravarColunaModelo(ds, tb_bdi::bdii_pr_incidencia, grupos);
    mostrarBDI();
}

void TBDIForm::mostrarBDI()
{
    // The label is computed from the dataset's current rows, not from stored totals.
    lblBDI->setText(TextoPercentualBDI(CalcularTotalBDI(PlanilhaBDI(LerLinhasBDI(*cdsCadastro)))));
}

// A typed input code: the row takes the input's description at the last closed period.
void TBDIForm::cdsCadastroinsu_nr_codigoValidate(data::Field &campo)
{
    // Ignored during the window's own rewrites, and for codes of zero or less.
    if (Ocupado || campo.asInteger() <= 0)
        return;
    const QString fonte = cdsCadastro->fieldByName(tb_fonte::font_sg_fonte)->asString();
    const InsumoModelo insumo
        = InsumoComPreco(broker(), fonte, int(campo.asInteger()), Config().fechado);
    cdsCadastro->fieldByName(tb_bdi::bdii_tx_descricao)->setAsString(insumo.descricao);
}

void TBDIForm::dbxInsumoBDICustomDlg()
{
    const std::optional<InsumoEscolhido> escolhido
        = EscolherInsumoModelo(*FindInsumo, Config().fechado);
    if (escolhido) {
        // A browsing row is put into edit first; a row already being inserted or edited is left in
        // its state.
        if (cdsCadastro->state() == data::DataSetState::Browse)
            cdsCadastro->edit();
        cdsCadastro->fieldByName(tb_fonte::font_sg_fonte)->setAsString(escolhido->fonte);
        cdsCadastro->fieldByName(tb_insumo::insu_nr_codigo)->setValue(qint64(escolhido->codigo));
    }
    // Focus returns to the grid whether or not an input was chosen.
    gridPlanilha->setFocus();
}

} // namespace vosk::budget
