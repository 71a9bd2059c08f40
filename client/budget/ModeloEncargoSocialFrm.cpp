/*
 * Implements the social-charges model window, where one sheet is shown per price period. Choosing
 * a period in the combo sets cdsCadastro's parameters and reopens the sheet. The row's percentage
 * lives in cdsPeriodo, in the field the variant names. Each user edit runs in sequence: BeforeEdit
 * snapshots the row, AfterPost recalculates formulas and groups, and the total is written to the
 * period row. Recalculando marks the window's own writes, so the dataset events ignore them.
 * Saving sends both datasets' pending changes in one transaction. The window starts by filling the
 * periods, then opens the first one.
 */
#include "client/budget/ModeloEncargoSocialFrm.h"

#include "client/budget/LinhasEncargo.h"
#include "client/budget/calc/Formulas.h"
#include "client/data/CampoArredondado.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/data/SilentAbort.h"
#include "client/data/Transacao.h"
#include "client/pricebase/CamposPeriodo.h"
#include "client/shell/DBFindFrm.h"
#include "client/shell/DBGridFrm.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/shell/Sessao.h"
#include "client/shell/gvFormIntegrator.h"
#include "client/tabelas/TbEncargoSocial.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbInsumo.h"
#include "client/tabelas/TbPeriodo.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DataSource.h"
#include "core/Formatos.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <cmath>

namespace vosk::budget {

using shell::BotaoNao;
using shell::BotaoOk;
using shell::BotaoSim;
using shell::Mensagem;
using shell::TipoMensagem;

namespace {

void gravarOpcional(data::Field *f, const std::optional<double> &v)
{
    // An empty value clears the field; a filled one is written rounded.
    if (v)
        data::GravarArredondado(*f, *v);
    else
        f->clear();
}

} // namespace

// Delegates to the variant constructor with the hourly sheet's provider, percentage field and copy
// procedure.
TEncargoSocialForm::TEncargoSocialForm(data::ConnectionBroker &broker, QWidget *parent)
    : TEncargoSocialForm(broker,
        {QStringLiteral("dspEncargoSocial"), tb_periodo::peri_pr_encargo_social,
            QStringLiteral("sp_duplicate_encargo_social"),
            QStringLiteral("Modelo de Encargo Social Horista"),
            QStringLiteral("EncargoSocialForm")},
        parent)
{ }

TEncargoSocialForm::TEncargoSocialForm(
    data::ConnectionBroker &broker, const Variante &variante, QWidget *parent)
    : TModeloForm(broker, variante.titulo, variante.nome, false, parent)
    , m_variante(variante)
    , m_campoPercentual(variante.campoPercentual)
{
    cdsCadastro->setProviderName(variante.provedor);
    // The period parameters start at 0; lkpPeriodoChange sets the real period before each reopen.
    for (QLatin1String p :
        {tb_periodo::peri_nr_ano, tb_periodo::peri_nr_mes, tb_periodo::peri_nr_ordem})
        cdsCadastro->setParam(p, qint64(0));
    cdsCadastro->setIndexFieldNames(tb_encargo_social::enci_nr_item);
    cdsPeriodo = CriarConjunto(QStringLiteral("cdsPeriodo"), QStringLiteral("dspPeriodo"));
    // The rest of the window treats row r+1 of this index as the period before row r.
    cdsPeriodo->addIndex(QStringLiteral("Periodo"), pricebase::ChavePeriodo, true);
    cdsPeriodo->setIndexName(QStringLiteral("Periodo"));

    gridPlanilha->setLayoutColunas(
        QStringLiteral("%1 6 \"Item\"; %2 7 \"Fonte\"; %3 11 \"Insumo\" botao; "
                       "%4 60 \"Descrição do Item\"; %5 8 \"Unid\" centro; %6 35 \"Fórmula\"; "
                       "%7 17 \"Valor\" fmt \"##,##0.00##\"; %8 oculto")
            .arg(tb_encargo_social::enci_nr_item, tb_fonte::font_sg_fonte,
                tb_insumo::insu_nr_codigo, tb_encargo_social::enci_tx_descricao,
                tb_encargo_social::enci_sg_unidade, tb_encargo_social::enci_tx_formula,
                tb_encargo_social::enci_vl_item, tb_encargo_social::enci_in_sinal));
    gridPlanilha->insercaoPorTecla = true;
    gridPlanilha->OnCalcCellColors = [this](data::Field *, bool, widgets::EstiloCelula &e) {
        const bool grupo = cdsCadastro->fieldByName(tb_encargo_social::enci_sg_unidade)
                               ->asString()
                               .trimmed()
                               .isEmpty();
        // Rows without a unit are group rows, shaded and drawn in bold.
        e.fundo = grupo ? widgets::corBGR(15132364) : QColor(Qt::white);
        e.negrito = grupo;
    };
    gridPlanilha->OnKeyDown = [this](QKeyEvent *ev) {
        // Only Ctrl+Delete is handled; other keys, a read-only grid or an empty sheet return false
        // and are left to the grid.
        if (ev->key() != Qt::Key_Delete || ev->modifiers() != Qt::ControlModifier
            || gridPlanilha->somenteLeitura() || cdsCadastro->isEmpty())
            return false;
        if (ConfirmarExclusaoLinha())
            shell::Guardar([this] { cdsCadastro->deleteRecord(); });
        // The key is consumed even when the user declines the deletion.
        return true;
    };
    connect(gridPlanilha, &widgets::DBGrid::botaoClicado, this, [this](const QString &campo) {
        if (campo.compare(tb_insumo::insu_nr_codigo, Qt::CaseInsensitive) == 0)
            shell::Guardar([this] { cbxInsumoCustomDlg(); });
    });

    auto *rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(QStringLiteral("Período"), this));
    lkpPeriodo = new QComboBox(this);
    lkpPeriodo->setObjectName(QStringLiteral("lkpPeriodo"));
    lkpPeriodo->setMinimumContentsLength(18);
    rodape->addWidget(lkpPeriodo);
    rodape->addStretch(1);
    rodape->addWidget(new QLabel(QStringLiteral("Valor Total"), this));
    lblValorTotal = new QLabel(this);
    lblValorTotal->setObjectName(QStringLiteral("lblValorTotal"));
    lblValorTotal->setMinimumWidth(120);
    lblValorTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rodape->addWidget(lblValorTotal);
    Corpo()->addLayout(rodape);
    connect(lkpPeriodo, &QComboBox::activated, this,
        [this] { shell::Guardar([this] { lkpPeriodoChange(); }); });

    cdsCadastro->OnNewRecord = [this](data::ClientDataSet &) { cdsCadastroNewRecord(); };
    // An inserted row starts from an empty snapshot, so it has no earlier item to rename.
    cdsCadastro->BeforeInsert = [this](data::ClientDataSet &) { m_antes = {}; };
    cdsCadastro->BeforeEdit = [this](data::ClientDataSet &) { cdsCadastroBeforeEdit(); };
    // The sign column is not edited: a group row the user types counts in the percentage.
    cdsCadastro->BeforePost = [this](data::ClientDataSet &ds) {
        // During recalculation the window's own posts keep whatever sign they carry.
        if (!Recalculando)
            AssinarLinhaDigitada(ds);
    };
    cdsCadastro->AfterPost = [this](data::ClientDataSet &) { cdsCadastroAfterPost(); };
    cdsCadastro->AfterDelete = [this](data::ClientDataSet &) { cdsCadastroAfterDelete(); };
    cdsCadastro->AfterOpen = [this](data::ClientDataSet &ds) {
        ds.fieldByName(tb_encargo_social::enci_tx_formula)->OnValidate
            = [this](data::Field &f) { cdsCadastroenci_tx_formulaValidate(f); };
        ds.fieldByName(tb_insumo::insu_nr_codigo)->OnValidate
            = [this](data::Field &f) { cdsCadastroinsu_nr_codigoValidate(f); };
        ds.fieldByName(tb_insumo::insu_nr_codigo)->displayFormat = QStringLiteral("00000");
        ds.fieldByName(tb_encargo_social::enci_vl_item)->displayFormat
            = QStringLiteral("##,##0.00##");
        // The item list is rebuilt on every open, because formula validation checks references
        // against it.
        CarregarListaItens();
    };
}

void TEncargoSocialForm::FormCreate()
{
    TModeloForm::FormCreate();
    Recalculando = false;
}

void TEncargoSocialForm::AposExibir()
{
    TModeloForm::AposExibir();
    // The periods are filled first so lkpPeriodoChange finds a current index.
    shell::Guardar([this] {
        preencherPeriodos();
        lkpPeriodoChange();
    });
}

void TEncargoSocialForm::preencherPeriodos()
{
    lkpPeriodo->clear();
    for (int r = 0; r < cdsPeriodo->recordCount(); ++r)
        lkpPeriodo->addItem(TextoPeriodoModelo(periodoDaLinha(r)));
    // With no periods the combo has no selection (-1), and lkpPeriodoChange then receives the
    // default PeriodoModelo.
    lkpPeriodo->setCurrentIndex(cdsPeriodo->isEmpty() ? -1 : 0);
}

PeriodoModelo TEncargoSocialForm::periodoDaLinha(int linha) const
{
    PeriodoModelo p;
    // An out-of-range row gives the default PeriodoModelo.
    if (linha < 0 || linha >= cdsPeriodo->recordCount())
        return p;
    cdsPeriodo->withRecord(linha, [&] {
        p = {int(cdsPeriodo->fieldByName(tb_periodo::peri_nr_ano)->asInteger()),
            int(cdsPeriodo->fieldByName(tb_periodo::peri_nr_mes)->asInteger()),
            int(cdsPeriodo->fieldByName(tb_periodo::peri_nr_ordem)->asInteger())};
    });
    return p;
}

bool TEncargoSocialForm::periodoFechado(int linha) const
{
    // A row out of range counts as closed; a row counts as open only when its closing date is
    // null.
    bool fechado = true;
    if (linha >= 0 && linha < cdsPeriodo->recordCount()) {
        cdsPeriodo->withRecord(linha,
            [&] { fechado = !cdsPeriodo->fieldByName(tb_periodo::peri_dt_fechamento)->isNull(); });
    }
    return fechado;
}

// The chosen period's sheet, read again.
void TEncargoSocialForm::lkpPeriodoChange()
{
    const int linha = lkpPeriodo->currentIndex();
    m_periodo = periodoDaLinha(linha);
    if (linha >= 0)
        cdsPeriodo->setRecNo(linha + 1);
    // The sheet must be closed for the new parameters to take effect on open.
    cdsCadastro->close();
    cdsCadastro->setParam(tb_periodo::peri_nr_ano, qint64(m_periodo.ano));
    cdsCadastro->setParam(tb_periodo::peri_nr_mes, qint64(m_periodo.mes));
    cdsCadastro->setParam(tb_periodo::peri_nr_ordem, qint64(m_periodo.ordem));
    cdsCadastro->open();
    mostrarPercentual();
    dtsCadastroStateChange();
}

void TEncargoSocialForm::mostrarPercentual()
{
    double total = 0;
    // If the period row is not found, the label shows 0.
    if (cdsPeriodo->locate(pricebase::ChavePeriodo,
            {qint64(m_periodo.ano), qint64(m_periodo.mes), qint64(m_periodo.ordem)}))
        total = cdsPeriodo->fieldByName(m_campoPercentual)->asFloat();
    // The total is shown with four decimals, for example "12.3456" under formatarNumero's
    // separators.
    lblValorTotal->setText(formatarNumero(total, QStringLiteral("#,##0.0000")));
}

void TEncargoSocialForm::CarregarListaItens()
{
    // Items are stored trimmed and upper-cased, the same form the recalculation uses.
    ListaItens.clear();
    const data::Field *item = cdsCadastro->fieldByName(tb_encargo_social::enci_nr_item);
    for (int r = 0; r < cdsCadastro->recordCount(); ++r)
        cdsCadastro->withRecord(r, [&] { ListaItens << item->asString().trimmed().toUpper(); });
}

void TEncargoSocialForm::modoEdicao(bool editando)
{
    TModeloForm::modoEdicao(editando);
    // The period cannot change while the sheet is being edited.
    lkpPeriodo->setEnabled(!editando);
}

// The open period's sheet made editable; an empty one receives the previous period's model
// first (the copy procedure, in the server's dialect).
void TEncargoSocialForm::actAlterarExecute()
{
    int linha = lkpPeriodo->currentIndex();
    // If the chosen period is closed, the first period row is tried instead; for example, with row
    // 2 closed and row 0 open, editing moves to row 0.
    if (periodoFechado(linha)) {
        linha = 0;
        if (periodoFechado(linha)) {
            Mensagem(QStringLiteral("Não existe um período em aberto, então o encargo social não "
                                    "pode ser alterado."),
                TipoMensagem::Aviso, BotaoOk);
            return;
        }
    }
    {
        // The wait dialog covers the reopen and the copy, and ends before edit mode starts.
        shell::EsperaAberta espera;
        lkpPeriodo->setCurrentIndex(linha);
        lkpPeriodoChange();
        // The row after linha is used as the period to copy the model from.
        const PeriodoModelo origem = periodoDaLinha(linha + 1);
        if (cdsCadastro->isEmpty() && origem.valido()) {
            // The copy runs on the server, then the sheet is reopened to show the copied rows;
            // totals run only if rows arrived.
            broker().Execute(QStringLiteral("dspSQL"), {},
                ComandoCopiaEncargos(
                    m_variante.procedimento, shell::DialetoFirebird(), origem, m_periodo));
            lkpPeriodoChange();
            if (!cdsCadastro->isEmpty())
                TotalizarEncargosSociais();
        }
    }
    TModeloForm::actAlterarExecute();
}

// The sheet and the period's percentage in one server transaction.
void TEncargoSocialForm::actSalvarExecute()
{
    // A pending row is posted before the transaction, so it is sent too.
    cdsCadastro->checkBrowseMode();
    data::EmTransacao(broker(), [this] {
        // Each dataset is sent only when it holds changes; both are sent inside the same
        // transaction.
        if (cdsCadastro->changeCount() > 0)
            cdsCadastro->applyUpdates(-1);
        cdsPeriodo->checkBrowseMode();
        if (cdsPeriodo->changeCount() > 0)
            cdsPeriodo->applyUpdates(-1);
    });
    ModoCadastro = Modo::Navegando;
    EdicaoFinalizada();
    modoEdicao(false);
    dtsCadastroStateChange();
}

void TEncargoSocialForm::actDesfazerExecute()
{
    TModeloForm::actDesfazerExecute();
    // Undo restores earlier rows, so the label and the item list are refreshed.
    mostrarPercentual();
    CarregarListaItens();
}

void TEncargoSocialForm::cdsCadastroNewRecord()
{
    // Every new row is keyed to the period currently shown.
    cdsCadastro->fieldByName(tb_periodo::peri_nr_ano)->setValue(qint64(m_periodo.ano));
    cdsCadastro->fieldByName(tb_periodo::peri_nr_mes)->setValue(qint64(m_periodo.mes));
    cdsCadastro->fieldByName(tb_periodo::peri_nr_ordem)->setValue(qint64(m_periodo.ordem));
}

void TEncargoSocialForm::cdsCadastroBeforeEdit()
{
    // The snapshot is not overwritten by the window's own edits, which would otherwise replace the
    // user's row as it stood before the edit.
    if (Recalculando)
        return;
    m_antes = LinhaFormulaAtual(*cdsCadastro);
}

// A row posted by the user: its item renamed in the formulas, its formula computed, the rows
// that read it computed again, then the groups and the period's percentage.
void TEncargoSocialForm::cdsCadastroAfterPost()
{
    // Posts made by RecalcularAposGravar itself return here and are ignored.
    if (Recalculando)
        return;
    RecalculoEncargos r;
    {
        // The flag is cleared before gravarPercentual and the messages run.
        QScopedValueRollback recalculando(Recalculando, true);
        r = RecalcularAposGravar(*cdsCadastro, m_antes, RegraSinal::QualquerSinal);
    }
    gravarPercentual(r.total);
    // Formula errors are shown one message each, and the cycle warning after them.
    for (const QString &erro : std::as_const(r.erros))
        Mensagem(erro, TipoMensagem::Erro, BotaoOk);
    if (!r.aviso.isEmpty())
        Mensagem(r.aviso, TipoMensagem::Aviso, BotaoOk);
}

// A deleted row leaves the groups and the period's percentage: they are totalled again.
void TEncargoSocialForm::cdsCadastroAfterDelete()
{
    if (!Recalculando)
        TotalizarEncargosSociais();
}

void TEncargoSocialForm::cdsCadastroenci_tx_formulaValidate(data::Field &campo)
{
    if (Recalculando)
        return;
    // An empty result means the formula is accepted.
    const QString aviso = ValidarFormula(campo.asString(), ListaItens);
    if (aviso.isEmpty())
        return;
    Mensagem(aviso, TipoMensagem::Aviso, BotaoOk);
    // The warning is shown before silentAbort stops the validation.
    data::silentAbort();
}

// The prices an input gives a row: the sheet's period, or the previous one while the sheet's
// period is open (its prices are still being collected).
PeriodoModelo TEncargoSocialForm::periodoDosPrecos() const
{
    // The row of the sheet's period is looked up; if it is not found, the sheet's own period is
    // used.
    for (int r = 0; r < cdsPeriodo->recordCount(); ++r) {
        if (periodoDaLinha(r) == m_periodo)
            return periodoFechado(r) ? m_periodo : periodoDaLinha(r + 1);
    }
    return m_periodo;
}

void TEncargoSocialForm::cdsCadastroinsu_nr_codigoValidate(data::Field &campo)
{
    // Ignored during recalculation, and for codes of zero or less.
    if (Recalculando || campo.asInteger() <= 0)
        return;
    const QString fonte = cdsCadastro->fieldByName(tb_fonte::font_sg_fonte)->asString().trimmed();
    const PeriodoModelo periodo = periodoDosPrecos();
    const InsumoModelo insumo = InsumoComPreco(broker(), fonte, int(campo.asInteger()), periodo);
    const LinhaEncargo valorada
        = ValorarLinhaPorInsumo({}, insumo.preco, insumo.unidade, insumo.tipoGrupo == QChar(u'P'));
    cdsCadastro->fieldByName(tb_encargo_social::enci_tx_descricao)->setAsString(insumo.descricao);
    cdsCadastro->fieldByName(tb_encargo_social::enci_sg_unidade)->setAsString(valorada.unidade);
    // The formula is cleared because the value now comes from the input.
    cdsCadastro->fieldByName(tb_encargo_social::enci_tx_formula)->clear();
    gravarOpcional(cdsCadastro->fieldByName(tb_encargo_social::enci_vl_item), valorada.valor);
}

void TEncargoSocialForm::cbxInsumoCustomDlg()
{
    const std::optional<InsumoEscolhido> escolhido
        = EscolherInsumoModelo(*FindInsumo, periodoDosPrecos());
    if (escolhido) {
        // A browsing row is put into edit first; inserting or editing rows keep their state.
        if (cdsCadastro->state() == data::DataSetState::Browse)
            cdsCadastro->edit();
        cdsCadastro->fieldByName(tb_fonte::font_sg_fonte)->setAsString(escolhido->fonte);
        cdsCadastro->fieldByName(tb_insumo::insu_nr_codigo)->setValue(qint64(escolhido->codigo));
    }
    gridPlanilha->setFocus();
}

// Every signed group takes the sum of its lines; the period's percentage is their total.
void TEncargoSocialForm::TotalizarEncargosSociais()
{
    double total = 0;
    {
        // The flag covers only the totalling, whose own posts must not trigger AfterPost or
        // AfterDelete.
        QScopedValueRollback recalculando(Recalculando, true);
        total = TotalizarLinhasEncargo(*cdsCadastro, RegraSinal::QualquerSinal);
    }
    gravarPercentual(total);
}

void TEncargoSocialForm::gravarPercentual(double total)
{
    // Without a matching period row nothing is written and the label is left as it was.
    if (!cdsPeriodo->locate(pricebase::ChavePeriodo,
            {qint64(m_periodo.ano), qint64(m_periodo.mes), qint64(m_periodo.ordem)}))
        return;
    data::Field *campo = cdsPeriodo->fieldByName(m_campoPercentual);
    // A stored value within 0.00005 of the total is left alone; for example, 45.1234 against
    // 45.12342 is not edited, so no change becomes pending.
    if (!campo->isNull() && std::abs(campo->asFloat() - total) < 0.00005) {
        mostrarPercentual();
        return;
    }
    // The edit stays pending in cdsPeriodo until actSalvarExecute applies it.
    cdsPeriodo->edit();
    data::GravarArredondado(*campo, total);
    cdsPeriodo->post();
    mostrarPercentual();
}

} // namespace vosk::budget
