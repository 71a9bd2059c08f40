// The budget sheet's views (cost, sale, quick edit without values) with their column sets and
// totals bands, the cells a row lets the user type in, how a collapsed group shows, and the item
// properties panel (the value kind of a row).

#include "client/budget/EmpreendimentoFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/data/Formato.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DBRecordView.h"
#include "client/widgets/DataSource.h"

#include <QAction>
#include <QActionGroup>
#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace vosk::budget {

using shell::BotaoOk;
using shell::Mensagem;
using shell::TipoMensagem;

namespace {

// The sheet's columns: index, quantity and description as both views show them, then the price
// columns of each view.
const QString ColunasInicio = QStringLiteral(
    "orca_in_identacao 2 \" \" ro; orca_nr_item 13 \"Nº Item\" ro; font_sg_fonte 8 \"Fonte\"; "
    "orca_in_serv_insu 2 \" \" ro; serv_nr_codigo 10 \"Ser/Ins\" botao; ");
// The cost view: the shared opening columns, then the description, unit and quantity, the unit
// cost, the cost total of one unit and the item's percentage. It differs from ColunasVenda only in
// the price and total fields and their captions.
const QString ColunasCusto = ColunasInicio
    + QStringLiteral(
        "orca_tx_descricao 56 \"Descrição do Item\" botao; orca_sg_unidade 6 \"Unid.\"; "
        "orca_qn_quantidade_unico 10 \"Quant.\"; "
        "orca_vl_preco_custo 13 \"Custo Unit.\"; "
        "orca_vl_total_custo_unico 16 \"Valor de Custo\" ro fmt \"##,##0.00\"; "
        "orca_pr_item 8 \"(%)\" ro fmt \"##0.00\"");
const QString ColunasVenda = ColunasInicio
    + QStringLiteral(
        "orca_tx_descricao 56 \"Descrição do Item\" botao; orca_sg_unidade 6 \"Unid.\"; "
        "orca_qn_quantidade_unico 10 \"Quant.\"; "
        "orca_vl_preco_venda 13 \"Preço Unit.\"; "
        "orca_vl_total_venda_unico 16 \"Valor de Venda\" ro fmt \"##,##0.00\"; "
        "orca_pr_item 8 \"(%)\" ro fmt \"##0.00\"");
// Quick edit keeps the unit cost column but drops the total and percentage columns. The
// description is widened from 56 to 81 instead.
const QString ColunasSemValores = ColunasInicio
    + QStringLiteral(
        "orca_tx_descricao 81 \"Descrição do Item\" botao; orca_sg_unidade 6 \"Unid.\"; "
        "orca_qn_quantidade_unico 10 \"Quant.\"; "
        "orca_vl_preco_custo 13 \"Custo Unit.\"");
// The works grid with values shows the work's value and percentage. Without values, the
// description takes the room.
const QString ObrasComValores
    = QStringLiteral("obra_nr_codigo 10 \"Código\" ro; obra_tx_descricao 84 \"Descrição da Obra\"; "
                     "obra_vl_faturamento 20 \"Valor da Obra\" ro fmt \"##,##0.00\"; "
                     "obra_pr_total 10 \"(%)\" ro fmt \"##0.00\"");
const QString ObrasSemValores = QStringLiteral(
    "obra_nr_codigo 10 \"Código\" ro; obra_tx_descricao 115 \"Descrição da Obra\"");

// The value kinds of the properties panel, as listed.
const std::pair<const char *, char> TiposItem[] = {
    {"Padrão", 'V'},
    {"% do Custo Direto", '%'},
    {"Equipe Dirigente", '1'},
    {"Manutenção do Canteiro", '2'},
    {"Equipamentos de Apoio à Produção", '3'},
    {"Encargos complementares", 'E'},
    {"Frete", 'F'},
};

// Reads another field of the same record through the field's data set. This lets a column's text
// handler look at the row's other columns.
QString texto(const data::Field &f, const char *campo)
{
    return f.dataSet()->fieldByName(QLatin1String(campo))->asString();
}

// A row counts as a collapsed group only when both marks hold. An item row whose indentation mark
// is "+" is not one.
bool grupoRecolhido(const data::Field &f)
{
    return texto(f, "orca_in_identacao") == QLatin1String("+")
        && texto(f, "orca_in_item") == QLatin1String("G");
}

// The text offered for editing is the plain value, unless the field has an edit format to apply.
QString textoEdicao(const data::Field &f)
{
    return f.editFormat.isEmpty() ? data::textoSimples(f.value())
                                  : data::formatarValor(f.value(), f.editFormat);
}

// The text of a number in the sheet: nothing for an empty value.
QString numero(const packet::Value &v, const char *formato)
{
    // A null value gives an empty string, so empty cells stay blank instead of showing 0,00.
    return packet::isNull(v) ? QString() : data::formatarValor(v, QLatin1String(formato));
}

QString real(double v)
{
    // Fixed two decimals in the Brazilian locale, with group separators. For example, 1234.5 gives
    // "1.234,50".
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', 2);
}

// A collapsed group shows one unit of its totals: quantity 1,00, unit "un", its totals as prices.
void textosDaPlanilha(data::ClientDataSet &orc)
{
    // When the handler is called for editing (exibir false), it gives the edit text, so a
    // collapsed group's "1,00" is only ever displayed, never edited.
    orc.fieldByName(QStringLiteral("orca_qn_quantidade_unico"))->OnGetText
        = [](const data::Field &f, bool exibir) {
              if (!exibir)
                  return textoEdicao(f);
              // A collapsed group shows a quantity of one. Other rows show up to four decimals, so
              // 2.5 shows as "2,50" and 0.12345 as "0,1235".
              return grupoRecolhido(f) ? QStringLiteral("1,00") : numero(f.value(), "##,##0.00##");
          };
    // The unit is replaced by "un" only on display. Editing still sees the stored unit.
    orc.fieldByName(QStringLiteral("orca_sg_unidade"))->OnGetText
        = [](const data::Field &f, bool exibir) {
              return exibir && grupoRecolhido(f) ? QStringLiteral("un") : f.asString();
          };
    // Each price field is paired with its row's one-unit total. A collapsed group shows that total
    // as its price, so price × 1,00 matches the total column.
    const std::pair<const char *, const char *> precos[] = {
        {"orca_vl_preco_custo", "orca_vl_total_custo_unico"},
        {"orca_vl_preco_venda", "orca_vl_total_venda_unico"},
    };
    for (const auto &[campo, total] : precos) {
        // Converted once here and captured by value. Each handler then holds its own total field
        // name after the local array is gone.
        const QString totalUnico = QLatin1String(total);
        orc.fieldByName(QLatin1String(campo))->OnGetText = [totalUnico](
                                                               const data::Field &f, bool exibir) {
            if (!exibir)
                return textoEdicao(f);
            // For a collapsed group, the value comes from the same row's total field instead of
            // the price field itself.
            const packet::Value v
                = grupoRecolhido(f) ? f.dataSet()->fieldByName(totalUnico)->value() : f.value();
            return numero(v, "##,##0.00");
        };
    }
}

} // namespace

// Escondervalores1, btnDown, gridPlanilha, the grids, the totals labels and the page at index 5
// must already exist when this runs, since they are used here without being created.
void TEmpreendimentoForm::montarVisoes()
{
    pupExibirCustoVenda = new QMenu(this);
    pupExibirCustoVenda->setObjectName(QStringLiteral("pupExibirCustoVenda"));
    PlanilhadeCusto1 = new QAction(QStringLiteral("Planilha de Custo"), this);
    PlanilhadeCusto1->setObjectName(QStringLiteral("PlanilhadeCusto1"));
    PlanilhadeVenda1 = new QAction(QStringLiteral("Planilha de Venda"), this);
    PlanilhadeVenda1->setObjectName(QStringLiteral("PlanilhadeVenda1"));
    // The group makes the three checkable actions exclusive. A triggered action is therefore
    // already the checked one when its handler runs.
    auto *grupo = new QActionGroup(this);
    for (QAction *a : {PlanilhadeCusto1, PlanilhadeVenda1, Escondervalores1}) {
        a->setCheckable(true);
        grupo->addAction(a);
    }
    PlanilhadeCusto1->setChecked(true);
    pupExibirCustoVenda->addAction(PlanilhadeCusto1);
    pupExibirCustoVenda->addAction(PlanilhadeVenda1);
    pupExibirCustoVenda->addSeparator();
    pupExibirCustoVenda->addAction(Escondervalores1);
    // Cost and sale both pass 'S'. AplicarModoExibicao tells them apart by which action the group
    // has checked.
    const auto aplicar = [this](QAction *a, QChar modo) {
        connect(a, &QAction::triggered, this,
            [this, modo] { shell::Guardar([this, modo] { AplicarModoExibicao(modo); }); });
    };
    aplicar(PlanilhadeCusto1, u'S');
    aplicar(PlanilhadeVenda1, u'S');
    aplicar(Escondervalores1, u'N');

    // BarraDoBotao may give no layout. In that case both buttons are created but not placed in the
    // bar.
    QBoxLayout *barra = BarraDoBotao(paginas.at(5), "btnLeft");
    btnExibirCustoVenda = BotaoDaPagina(paginas.at(5), "btnExibirCustoVenda", "Exibir",
        "Exibe planilha de custo/venda ou Edição Rápida");
    btnExibirCustoVenda->setMenu(pupExibirCustoVenda);
    btnExibirCustoVenda->setPopupMode(QToolButton::InstantPopup);
    btnProriedadeItem = BotaoDaPagina(
        paginas.at(5), "btnProriedadeItem", "Propriedade", "Propriedade do subitem selecionado");
    if (barra) {
        // Both buttons go right after btnDown. The second insertion pushes the first one right, so
        // the order is btnDown, Exibir, Propriedade.
        barra->insertWidget(barra->indexOf(btnDown) + 1, btnProriedadeItem);
        barra->insertWidget(barra->indexOf(btnDown) + 1, btnExibirCustoVenda);
    }
    connect(btnProriedadeItem, &QToolButton::clicked, this,
        [this] { shell::Guardar([this] { btnProriedadeItemClick(); }); });

    // The item properties panel, under the sheet, shown by its button.
    pnlPropriedadeItem = new QFrame(paginas.at(5));
    pnlPropriedadeItem->setObjectName(QStringLiteral("pnlPropriedadeItem"));
    pnlPropriedadeItem->setFrameShape(QFrame::StyledPanel);
    auto *painel = new QVBoxLayout(pnlPropriedadeItem);
    painel->addWidget(new QLabel(QStringLiteral("Propriedade do SubItem"), pnlPropriedadeItem));
    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Tipo de SubItem"), pnlPropriedadeItem));
    cbxTipoItem = new QComboBox(pnlPropriedadeItem);
    cbxTipoItem->setObjectName(QStringLiteral("cbxTipoItem"));
    for (const auto &[legenda, tipo] : TiposItem)
        cbxTipoItem->addItem(QString::fromUtf8(legenda), QString(QLatin1Char(tipo)));
    linha->addWidget(cbxTipoItem, 1);
    painel->addLayout(linha);
    // A record view of the budget row that shows only orca_pr_bdi_lici. It is enabled only while
    // the chosen kind is '%'.
    auto *percentual = new widgets::DBRecordView(dtsOrcamento, pnlPropriedadeItem);
    percentual->setObjectName(QStringLiteral("rvpPropriedadeItem"));
    percentual->setManterControles(true);
    percentual->setCampos({QStringLiteral("orca_pr_bdi_lici")});
    edtPercentualItem = percentual;
    painel->addWidget(percentual);
    btnOK = new QToolButton(pnlPropriedadeItem);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setText(QStringLiteral("Fechar"));
    painel->addWidget(btnOK, 0, Qt::AlignRight);
    // The panel stays hidden until btnProriedadeItemClick shows it, and btnOKClick hides it again.
    pnlPropriedadeItem->hide();
    // The panel goes just below the grid, and only when the page's layout is a box layout.
    if (auto *pagina = qobject_cast<QBoxLayout *>(paginas.at(5)->layout()))
        pagina->insertWidget(pagina->indexOf(gridPlanilha) + 1, pnlPropriedadeItem);
    // QComboBox::activated fires only on a user's choice. The setCurrentIndex calls in
    // btnProriedadeItemClick and in the refusal path of cbxTipoItemChange therefore do not write
    // the row again.
    connect(cbxTipoItem, &QComboBox::activated, this,
        [this](int i) { shell::Guardar([this, i] { cbxTipoItemChange(i); }); });
    connect(
        btnOK, &QToolButton::clicked, this, [this] { shell::Guardar([this] { btnOKClick(); }); });

    // The buttons that follow the row also follow a change of the rows shown or of its state.
    const auto editabilidade = [this] { atualizarEditabilidade(); };
    connect(c.cdsOrcamento, &data::ClientDataSet::dataSetChanged, this, editabilidade);
    connect(c.cdsOrcamento, &data::ClientDataSet::stateChanged, this, editabilidade);
    // The grid asks this for each cell before letting the user type in it.
    gridPlanilha->OnPodeEditar
        = [this](data::Field *campo) { return PodeEditarCelula(campo->fieldName()); };
    // The text handlers are set on the budget fields each time the data set opens.
    connect(c.cdsOrcamento, &data::ClientDataSet::opened, this,
        [this] { textosDaPlanilha(*c.cdsOrcamento); });
    // The form starts in the cost view.
    AplicarModoExibicao(u'S');
}

// 'S' shows the cost view, or the sale view when it is chosen; anything else the view without
// values (quick edit: no price columns, no totals bands).
void TEmpreendimentoForm::AplicarModoExibicao(QChar modo)
{
    // Coming from quick edit with the sale action triggered, that action is already checked, so
    // the sale view shows. Called with 'S' while neither value action is checked, the cost action
    // is checked.
    const bool valores = modo == u'S';
    if (valores && !PlanilhadeVenda1->isChecked())
        PlanilhadeCusto1->setChecked(true);
    if (!valores)
        Escondervalores1->setChecked(true);
    const bool venda = valores && PlanilhadeVenda1->isChecked();
    m_doc->DefinirValoresOmitidos(!valores);
    lblTotaisEmpreendimento->setVisible(valores);
    lblTotaisObra->setVisible(valores);
    gridObras->setLayoutColunas(valores ? ObrasComValores : ObrasSemValores);
    gridObras->ajustarColunaMaisLarga();
    // The current column is kept and restored only if the new layout still has it. Switching from
    // cost to sale while on orca_vl_preco_custo leaves the grid's own choice, since the sale
    // layout lacks that field.
    const QString campo = gridPlanilha->campoAtual();
    gridPlanilha->setLayoutColunas(
        !valores ? ColunasSemValores : (venda ? ColunasVenda : ColunasCusto));
    gridPlanilha->ajustarColunaMaisLarga();
    if (!campo.isEmpty() && gridPlanilha->colunaDoCampo(campo) >= 0)
        gridPlanilha->setCampoAtual(campo);
    atualizarEditabilidade();
    atualizarTotaisMostrados();
}

// The cells of the current row the user may type in: the quantity unless the row has no unit
// (while the undertaking is not being edited), the unit price unless the row comes from a price
// source or has no unit likewise.
bool TEmpreendimentoForm::PodeEditarCelula(const QString &campo) const
{
    const data::ClientDataSet &orc = *c.cdsOrcamento;
    // With no open data set or no rows, there is no row to refuse, so every cell is allowed.
    if (!orc.active() || orc.isEmpty())
        return true;
    const bool semUnidade
        = orc.fieldByName(QStringLiteral("orca_sg_unidade"))->asString().trimmed().isEmpty();
    // This is the state of the undertaking record, not of the budget row. A row without a unit
    // becomes editable once the undertaking is put in edit.
    const bool registroEditado = cdsCadastro->state() != data::DataSetState::Browse;
    // Compared in lower case, so a field name given in any case matches.
    const QString nome = campo.toLower();
    if (nome == QLatin1String("orca_qn_quantidade_unico"))
        return !(semUnidade && !registroEditado);
    if (nome == QLatin1String("orca_vl_preco_custo")
        || nome == QLatin1String("orca_vl_preco_venda")) {
        // A non-blank price source refuses both price columns, whatever the undertaking's state.
        const bool comFonte
            = !orc.fieldByName(QStringLiteral("font_sg_fonte"))->asString().trimmed().isEmpty();
        return !comFonte && !(semUnidade && !registroEditado);
    }
    return true;
}

// The buttons that follow the current row: only a row with a unit has a value kind, only an
// item moves into another group.
void TEmpreendimentoForm::atualizarEditabilidade()
{
    // The data set signals can fire while either button is still unset. Nothing is done until both
    // exist.
    if (!btnProriedadeItem || !btnMoveSubItens)
        return;
    const data::ClientDataSet &orc = *c.cdsOrcamento;
    // Read-only use, no open data set or no rows disable all three buttons.
    const bool pode = orc.active() && !orc.isEmpty() && !SomenteConsulta();
    const auto campo = [&orc](const char *nome) {
        return orc.fieldByName(QLatin1String(nome))->asString().trimmed();
    };
    btnProriedadeItem->setEnabled(pode && !campo("orca_sg_unidade").isEmpty());
    // Group rows ('G') cannot be moved. Any other row kind, including a blank one, can.
    btnMoveSubItens->setEnabled(pode && campo("orca_in_item") != QLatin1String("G"));
    btnInserirServicos->setEnabled(pode);
}

void TEmpreendimentoForm::btnProriedadeItemClick()
{
    data::ClientDataSet &orc = *c.cdsOrcamento;
    if (orc.isEmpty() || SomenteConsulta())
        return;
    const QString tipo = orc.fieldByName(QStringLiteral("orca_in_tipo_valor"))->asString();
    // A blank kind is shown as 'V' (Padrão). A kind not in TiposItem gives -1, so the list falls
    // back to its first entry.
    const int i = cbxTipoItem->findData(tipo.isEmpty() ? QStringLiteral("V") : tipo);
    cbxTipoItem->setCurrentIndex(std::max(i, 0));
    edtPercentualItem->setEnabled(tipo == QLatin1String("%"));
    pnlPropriedadeItem->show();
    // The grid is disabled while the panel is open. The current row cannot change until "Fechar".
    gridPlanilha->setEnabled(false);
    cbxTipoItem->setFocus();
}

void TEmpreendimentoForm::cbxTipoItemChange(int indice)
{
    data::ClientDataSet &orc = *c.cdsOrcamento;
    if (indice < 0 || orc.isEmpty())
        return;
    data::Field *tipo = orc.fieldByName(QStringLiteral("orca_in_tipo_valor"));
    const QString novo = cbxTipoItem->itemData(indice).toString();
    // Nothing is written when the chosen kind equals the stored one, so choosing the same entry
    // again leaves the row's state untouched.
    if (tipo->asString() != novo) {
        if (orc.state() == data::DataSetState::Browse)
            orc.edit();
        try {
            tipo->setAsString(novo);
        } catch (...) {
            // Refused: the list shows the kind the row keeps.
            const QSignalBlocker quieto(cbxTipoItem);
            // Signals are blocked while the list is reset to the row's kind, so this does not
            // re-enter the handler. The exception is then rethrown to shell::Guardar.
            cbxTipoItem->setCurrentIndex(std::max(cbxTipoItem->findData(tipo->asString()), 0));
            throw;
        }
    }
    // The percentage is enabled by the new kind even when it was already stored.
    edtPercentualItem->setEnabled(novo == QLatin1String("%"));
}

// "Fechar": the row posted, the panel hidden, the sheet back.
void TEmpreendimentoForm::btnOKClick()
{
    // The guard runs on every exit, including when post throws. The panel is hidden and the grid
    // re-enabled even if the row is refused.
    const auto voltar = qScopeGuard([this] {
        pnlPropriedadeItem->hide();
        gridPlanilha->setEnabled(true);
        gridPlanilha->setFocus();
    });
    data::ClientDataSet &orc = *c.cdsOrcamento;
    if (orc.state() != data::DataSetState::Browse)
        orc.post();
}

// The totals bands: the undertaking's on its page; the work's on the sheet (the cost view only
// the direct cost of one unit of the work, the sale view also its BDI and total).
void TEmpreendimentoForm::atualizarTotaisMostrados()
{
    // Without an undertaking record, both bands keep their previous text.
    if (!cdsCadastro->active() || cdsCadastro->isEmpty())
        return;
    const auto valor = [](const data::ClientDataSet &ds, const char *campo) {
        return ds.fieldByName(QLatin1String(campo))->asFloat();
    };
    const double custo = valor(*cdsCadastro, "empr_vl_custo_direto");
    const double venda = valor(*cdsCadastro, "empr_vl_faturamento");
    // The BDI figure is the difference of sale and cost. For example, cost 1000 and sale 1250 show
    // "1.000,00", "250,00" and "1.250,00".
    lblTotaisEmpreendimento->setText(
        QStringLiteral("Custo Direto: %1    %2: %3    Valor Total: %4")
            .arg(real(custo), LegendaBDI(1), real(venda - custo), real(venda)));
    // Without a current work (code 0), the work band is cleared.
    if (ObraAtual() == 0) {
        lblTotaisObra->clear();
        return;
    }
    const double custoObra = valor(*c.cdsObra, "obra_vl_custo_direto_unico");
    const double vendaObra = valor(*c.cdsObra, "obra_vl_faturamento_unicio");
    // The sale view shows three values left-aligned. Otherwise only the work's direct cost is
    // shown, right-aligned and in bold. This also applies in quick edit, where the band is hidden.
    if (PlanilhadeVenda1 && PlanilhadeVenda1->isChecked()) {
        lblTotaisObra->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        lblTotaisObra->setText(
            QStringLiteral("Custo Direto da Obra %1    %2: %3    Valor Total: %4")
                .arg(real(custoObra), LegendaBDI(3), real(vendaObra - custoObra), real(vendaObra)));
    } else {
        lblTotaisObra->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblTotaisObra->setText(
            QStringLiteral("Custo Direto da Obra  <b>%1</b>").arg(real(custoObra)));
    }
}

} // namespace vosk::budget
