// The budget sheet's views (cost, sale, quick edit without values) with their column sets and
// totals bands, the cells a row lets the user type in, how a collapsed group shows, and the item
// properties panel (the value kind of a row).

#include "client/budget/paginas/PaginaPlanilha.h"

#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/paginas/AmbienteEmpreendimento.h"
#include "client/budget/paginas/Legendas.h"
#include "client/data/ClientDataSet.h"
#include "client/data/Formato.h"
#include "client/shell/Acoes.h"
#include "client/shell/ChildFrm.h"
#include "client/shell/Guarda.h"
#include "client/tabelas/TbEmpreendimentoObra.h"
#include "client/tabelas/TbEmpreendimentoObraOrca.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbServico.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DBRecordView.h"
#include "client/widgets/DataSource.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vosk::budget {

namespace {

// The sheet's columns: index, quantity and description as both views show them, then the price
// columns of each view.
const QString ColunasInicio
    = QStringLiteral("%1 2 \" \" ro; %2 13 \"Nº Item\" ro; %3 8 \"Fonte\"; %4 2 \" \" ro; "
                     "%5 10 \"Ser/Ins\" botao; ")
          .arg(tb_empreendimento_obra_orca::orca_in_identacao,
              tb_empreendimento_obra_orca::orca_nr_item, tb_fonte::font_sg_fonte,
              tb_empreendimento_obra_orca::orca_in_serv_insu, tb_servico::serv_nr_codigo);
// Each entry reads as field name, width, quoted caption, then flags. All three layouts start with
// ColunasInicio, so switching views keeps the first five columns and only changes the part from
// the description on. The cost layout pairs the unit cost with the cost total.
const QString ColunasCusto = ColunasInicio
    + QStringLiteral("%1 56 \"Descrição do Item\" botao; %2 6 \"Unid.\"; %3 10 \"Quant.\"; "
                     "%4 13 \"Custo Unit.\"; %5 16 \"Valor de Custo\" ro fmt \"##,##0.00\"; "
                     "%6 8 \"(%)\" ro fmt \"##0.00\"")
          .arg(tb_empreendimento_obra_orca::orca_tx_descricao,
              tb_empreendimento_obra_orca::orca_sg_unidade,
              tb_empreendimento_obra_orca::orca_qn_quantidade_unico,
              tb_empreendimento_obra_orca::orca_vl_preco_custo,
              tb_empreendimento_obra_orca::orca_vl_total_custo_unico,
              tb_empreendimento_obra_orca::orca_pr_item);
// Same shape as the cost layout, but the unit price and total come from the sale fields, so one
// grid shows either view by swapping layouts.
const QString ColunasVenda = ColunasInicio
    + QStringLiteral("%1 56 \"Descrição do Item\" botao; %2 6 \"Unid.\"; %3 10 \"Quant.\"; "
                     "%4 13 \"Preço Unit.\"; %5 16 \"Valor de Venda\" ro fmt \"##,##0.00\"; "
                     "%6 8 \"(%)\" ro fmt \"##0.00\"")
          .arg(tb_empreendimento_obra_orca::orca_tx_descricao,
              tb_empreendimento_obra_orca::orca_sg_unidade,
              tb_empreendimento_obra_orca::orca_qn_quantidade_unico,
              tb_empreendimento_obra_orca::orca_vl_preco_venda,
              tb_empreendimento_obra_orca::orca_vl_total_venda_unico,
              tb_empreendimento_obra_orca::orca_pr_item);
// Quick edit drops the total and percentage columns and widens the description instead. The unit
// price column stays, bound to the cost field.
const QString ColunasSemValores = ColunasInicio
    + QStringLiteral("%1 81 \"Descrição do Item\" botao; %2 6 \"Unid.\"; %3 10 \"Quant.\"; "
                     "%4 13 \"Custo Unit.\"")
          .arg(tb_empreendimento_obra_orca::orca_tx_descricao,
              tb_empreendimento_obra_orca::orca_sg_unidade,
              tb_empreendimento_obra_orca::orca_qn_quantidade_unico,
              tb_empreendimento_obra_orca::orca_vl_preco_custo);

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

// Reads another field of the same record as f, through f's data set, so a text handler can look at
// sibling columns of the row being drawn. fieldByName is dereferenced directly, so the column must
// exist in the data set.
QString texto(const data::Field &f, const QString &campo)
{
    return f.dataSet()->fieldByName(campo)->asString();
}

// A row counts as a collapsed group only when both hold: the indentation marker is "+" and the
// item kind is "G". An expanded group, or a collapsed row of another kind, shows its own values.
bool grupoRecolhido(const data::Field &f)
{
    return texto(f, tb_empreendimento_obra_orca::orca_in_identacao) == QLatin1String("+")
        && texto(f, tb_empreendimento_obra_orca::orca_in_item) == QLatin1String("G");
}

// The text used while a cell is edited: formatted with the field's edit format when it has one,
// otherwise plain, so editing never shows the display-only substitutions below.
QString textoEdicao(const data::Field &f)
{
    return f.editFormat.isEmpty() ? data::textoSimples(f.value())
                                  : data::formatarValor(f.value(), f.editFormat);
}

// The text of a number in the sheet: nothing for an empty value.
QString numero(const packet::Value &v, const char *formato)
{
    return packet::isNull(v) ? QString() : data::formatarValor(v, QLatin1String(formato));
}

// A collapsed group shows one unit of its totals: quantity 1,00, unit "un", its totals as prices.
void textosDaPlanilha(data::ClientDataSet &orc)
{
    // Each handler gets exibir false for the editing text and true for the displayed text. They
    // are installed again on every open of the sheet's data set, through the connection in
    // montarVisoes.
    orc.fieldByName(tb_empreendimento_obra_orca::orca_qn_quantidade_unico)->OnGetText
        = [](const data::Field &f, bool exibir) {
              if (!exibir)
                  return textoEdicao(f);
              // For a collapsed group the quantity always reads 1,00, whatever is stored, so that
              // 1 × unit price reads as the group's total.
              return grupoRecolhido(f) ? QStringLiteral("1,00") : numero(f.value(), "##,##0.00##");
          };
    orc.fieldByName(tb_empreendimento_obra_orca::orca_sg_unidade)->OnGetText
        = [](const data::Field &f, bool exibir) {
              // Editing keeps the stored unit; only the displayed text of a collapsed group
              // becomes "un".
              return exibir && grupoRecolhido(f) ? QStringLiteral("un") : f.asString();
          };
    // Each unit price field is paired with the total that a collapsed group shows in its place.
    const std::pair<QLatin1String, QLatin1String> precos[] = {
        {tb_empreendimento_obra_orca::orca_vl_preco_custo,
            tb_empreendimento_obra_orca::orca_vl_total_custo_unico},
        {tb_empreendimento_obra_orca::orca_vl_preco_venda,
            tb_empreendimento_obra_orca::orca_vl_total_venda_unico},
    };
    for (const auto &[campo, total] : precos) {
        // The init-capture copies the total's name into the handler, because the array and the
        // loop binding end when this function returns.
        orc.fieldByName(campo)->OnGetText = [totalUnico = total](
                                                const data::Field &f, bool exibir) {
            if (!exibir)
                return textoEdicao(f);
            // Example: a collapsed group whose total cost is 1.234,50 shows quantity 1,00, unit un
            // and unit cost 1.234,50, so the row reads as one unit worth its total. Any other row
            // shows its stored price.
            const packet::Value v
                = grupoRecolhido(f) ? f.dataSet()->fieldByName(totalUnico)->value() : f.value();
            return numero(v, "##,##0.00");
        };
    }
}

} // namespace

void PaginaPlanilha::montarVisoes()
{
    auto *pupExibirCustoVenda = new QMenu(this);
    pupExibirCustoVenda->setObjectName(QStringLiteral("pupExibirCustoVenda"));
    PlanilhadeCusto1 = new QAction(QStringLiteral("Planilha de Custo"), this);
    PlanilhadeCusto1->setObjectName(QStringLiteral("PlanilhadeCusto1"));
    PlanilhadeVenda1 = new QAction(QStringLiteral("Planilha de Venda"), this);
    PlanilhadeVenda1->setObjectName(QStringLiteral("PlanilhadeVenda1"));
    Escondervalores1 = new QAction(QStringLiteral("Omitir valores (edição rápida)"), this);
    Escondervalores1->setObjectName(QStringLiteral("Escondervalores1"));
    auto *grupo = new QActionGroup(this);
    // The action group makes the three choices exclusive, so at most one of cost, sale or quick
    // edit is checked; cost starts checked.
    for (QAction *a : {PlanilhadeCusto1, PlanilhadeVenda1, Escondervalores1}) {
        a->setCheckable(true);
        grupo->addAction(a);
    }
    PlanilhadeCusto1->setChecked(true);
    pupExibirCustoVenda->addAction(PlanilhadeCusto1);
    pupExibirCustoVenda->addAction(PlanilhadeVenda1);
    pupExibirCustoVenda->addSeparator();
    pupExibirCustoVenda->addAction(Escondervalores1);
    // Cost and sale both pass 'S' (values shown). AplicarModoExibicao tells them apart by which
    // action is checked, which the group has already updated when triggered fires.
    const auto aplicar = [this](QAction *a, QChar modo) {
        connect(a, &QAction::triggered, this,
            [this, modo] { shell::Guardar([this, modo] { AplicarModoExibicao(modo); }); });
    };
    aplicar(PlanilhadeCusto1, u'S');
    aplicar(PlanilhadeVenda1, u'S');
    aplicar(Escondervalores1, u'N');
    // The page must already hold a tool button with this object name; any click on it opens the
    // menu.
    auto *exibir = findChild<QToolButton *>(QStringLiteral("btnExibirCustoVenda"));
    exibir->setMenu(pupExibirCustoVenda);
    exibir->setPopupMode(QToolButton::InstantPopup);
    // The window's Edit menu: the quick edit, and "Calcular Totais" (every work's totals).
    Ambiente().MenuEditar()->addAction(Escondervalores1);
    actCalcular = new QAction(QStringLiteral("Calcular Totais"), this);
    actCalcular->setObjectName(QStringLiteral("actCalcular"));
    actCalcular->setToolTip(QStringLiteral("Calcula os totais de todas as obras"));
    Ambiente().MenuEditar()->addAction(actCalcular);
    Ambiente().BarraEditar()->addAction(actCalcular);
    // Recalculates with the sheet's kind of change. The same action sits in both the Edit menu and
    // the Edit toolbar.
    shell::LigarAcao(actCalcular, this, [this] { Documento().Recalcular(Mudanca::Orcamento); });
    // The sheet's text handlers are installed each time the sheet's data set opens, so they act on
    // the fields of that open.
    connect(Documento().Conjuntos().cdsOrcamento, &data::ClientDataSet::opened, this,
        [this] { textosDaPlanilha(*Documento().Conjuntos().cdsOrcamento); });
}

void PaginaPlanilha::montarPropriedades()
{
    // The item properties panel, under the sheet, shown by its button.
    pnlPropriedadeItem = new QFrame(this);
    pnlPropriedadeItem->setObjectName(QStringLiteral("pnlPropriedadeItem"));
    pnlPropriedadeItem->setFrameShape(QFrame::StyledPanel);
    auto *painel = new QVBoxLayout(pnlPropriedadeItem);
    painel->addWidget(new QLabel(QStringLiteral("Propriedade do SubItem"), pnlPropriedadeItem));
    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Tipo de SubItem"), pnlPropriedadeItem));
    cbxTipoItem = new QComboBox(pnlPropriedadeItem);
    cbxTipoItem->setObjectName(QStringLiteral("cbxTipoItem"));
    // Each entry's data is its one-character code as a string, so findData with a row's stored
    // kind finds its entry.
    for (const auto &[legenda, tipo] : TiposItem)
        cbxTipoItem->addItem(QString::fromUtf8(legenda), QString(QLatin1Char(tipo)));
    linha->addWidget(cbxTipoItem, 1);
    painel->addLayout(linha);
    // The percentage editor is bound to the sheet's data source and shows only orca_pr_bdi_lici.
    // Whether it is enabled follows the chosen kind.
    auto *percentual = new widgets::DBRecordView(dtsOrcamento, pnlPropriedadeItem);
    percentual->setObjectName(QStringLiteral("rvpPropriedadeItem"));
    percentual->setManterControles(true);
    percentual->setCampos({tb_empreendimento_obra_orca::orca_pr_bdi_lici});
    edtPercentualItem = percentual;
    painel->addWidget(percentual);
    auto *fechar = new QToolButton(pnlPropriedadeItem);
    fechar->setObjectName(QStringLiteral("btnOK"));
    fechar->setText(QStringLiteral("Fechar"));
    painel->addWidget(fechar, 0, Qt::AlignRight);
    // Hidden until btnProriedadeItemClick shows it. It is appended to the page's layout, which
    // must be a QVBoxLayout, so it sits after whatever the page added before.
    pnlPropriedadeItem->hide();
    qobject_cast<QVBoxLayout *>(layout())->addWidget(pnlPropriedadeItem);
    // activated fires only on a user's choice, so the setCurrentIndex calls in
    // btnProriedadeItemClick and the restore in cbxTipoItemChange never write back to the row.
    connect(cbxTipoItem, &QComboBox::activated, this,
        [this](int i) { shell::Guardar([this, i] { cbxTipoItemChange(i); }); });
    connect(
        fechar, &QToolButton::clicked, this, [this] { shell::Guardar([this] { btnOKClick(); }); });
}

bool PaginaPlanilha::VistaVenda() const
{
    // True only with the sale view checked; quick edit counts as not sale, because the group
    // unchecks sale.
    return PlanilhadeVenda1->isChecked();
}

void PaginaPlanilha::AplicarModoExibicao(QChar modo)
{
    const bool valores = modo == u'S';
    // With values asked for and sale not checked, cost is checked. Calling with 'S' while quick
    // edit is checked therefore returns to the cost view, never to sale.
    if (valores && !PlanilhadeVenda1->isChecked())
        PlanilhadeCusto1->setChecked(true);
    if (!valores)
        Escondervalores1->setChecked(true);
    // Example: 'S' with sale checked gives venda true and the sale layout; 'S' after quick edit
    // gives the cost layout; 'N' gives the layout without values and hides the totals band.
    const bool venda = valores && PlanilhadeVenda1->isChecked();
    lblTotaisObra->setVisible(valores);
    // The current column is remembered by field name and restored only when the new layout still
    // has it. The cost total, for one, is absent in quick edit, so the grid keeps whatever column
    // it lands on.
    const QString campo = gridPlanilha->campoAtual();
    gridPlanilha->setLayoutColunas(
        !valores ? ColunasSemValores : (venda ? ColunasVenda : ColunasCusto));
    gridPlanilha->ajustarColunaMaisLarga();
    if (!campo.isEmpty() && gridPlanilha->colunaDoCampo(campo) >= 0)
        gridPlanilha->setCampoAtual(campo);
    // The undertaking's page follows this omitted-values state through valoresOmitidosDefinidos.
    // After it, the buttons and the band are refreshed for the new view.
    Documento().DefinirValoresOmitidos(!valores);
    atualizarEditabilidade();
    atualizarTotaisMostrados();
}

// The cells of the current row the user may type in: the quantity unless the row has no unit
// (while the undertaking is not being edited), the unit price unless the row comes from a price
// source or has no unit likewise; the description and unit unless the row is a service or input
// of a price source (its code fills them), so Enter after the code goes on to the quantity.
bool PaginaPlanilha::PodeEditarCelula(const QString &campo) const
{
    const data::ClientDataSet &orc = *Documento().Conjuntos().cdsOrcamento;
    // With no data open or no rows, every cell is editable, so the first row can be typed in.
    if (!orc.active() || orc.isEmpty())
        return true;
    // Field names match case-insensitively.
    const auto eh
        = [&campo](const QString &nome) { return campo.compare(nome, Qt::CaseInsensitive) == 0; };
    const bool semUnidade = orc.fieldByName(tb_empreendimento_obra_orca::orca_sg_unidade)
                                ->asString()
                                .trimmed()
                                .isEmpty();
    // registroEditado looks at the undertaking's record, not the sheet row: once the undertaking
    // is in edit or insert, a row without a unit may take quantity and price.
    const bool registroEditado = Documento().Cadastro().state() != data::DataSetState::Browse;
    const bool comFonte = !orc.fieldByName(tb_fonte::font_sg_fonte)->asString().trimmed().isEmpty();
    // Example: a row with an empty unit refuses quantity while the undertaking is browsed; the
    // same row accepts it once the undertaking is in edit.
    if (eh(tb_empreendimento_obra_orca::orca_qn_quantidade_unico))
        return !(semUnidade && !registroEditado);
    if (eh(tb_empreendimento_obra_orca::orca_vl_preco_custo)
        || eh(tb_empreendimento_obra_orca::orca_vl_preco_venda))
        return !comFonte && !(semUnidade && !registroEditado);
    // Description and unit lock only when the row has a source and a service code above zero. A
    // row with a source and code 0 leaves them free.
    if (eh(tb_empreendimento_obra_orca::orca_tx_descricao)
        || eh(tb_empreendimento_obra_orca::orca_sg_unidade))
        return !(comFonte && orc.fieldByName(tb_servico::serv_nr_codigo)->asInteger() > 0);
    return true;
}

// The buttons that follow the current row: only a row with a unit has a value kind, only an
// item moves into another group.
void PaginaPlanilha::atualizarEditabilidade()
{
    const data::ClientDataSet &orc = *Documento().Conjuntos().cdsOrcamento;
    // Every button is off on a closed or empty sheet and in read-only mode.
    const bool pode = orc.active() && !orc.isEmpty() && !SomenteConsulta();
    const auto campo
        = [&orc](const QString &nome) { return orc.fieldByName(nome)->asString().trimmed(); };
    btnProriedadeItem->setEnabled(
        pode && !campo(tb_empreendimento_obra_orca::orca_sg_unidade).isEmpty());
    // The move button is off only for rows of kind "G"; any other kind, blank included, may move.
    btnMoveSubItens->setEnabled(
        pode && campo(tb_empreendimento_obra_orca::orca_in_item) != QLatin1String("G"));
    btnInserirServicos->setEnabled(pode);
}

void PaginaPlanilha::btnProriedadeItemClick()
{
    data::ClientDataSet &orc = *Documento().Conjuntos().cdsOrcamento;
    if (orc.isEmpty() || SomenteConsulta())
        return;
    const QString tipo
        = orc.fieldByName(tb_empreendimento_obra_orca::orca_in_tipo_valor)->asString();
    // A row with no kind selects "Padrão" ('V'). A kind not in the list leaves findData at -1,
    // which max turns into the first entry.
    const int i = cbxTipoItem->findData(tipo.isEmpty() ? QStringLiteral("V") : tipo);
    cbxTipoItem->setCurrentIndex(std::max(i, 0));
    edtPercentualItem->setEnabled(tipo == QLatin1String("%"));
    pnlPropriedadeItem->show();
    // The grid is disabled while the panel is up, so the current row cannot change under it;
    // btnOKClick enables it again.
    gridPlanilha->setEnabled(false);
    cbxTipoItem->setFocus();
}

void PaginaPlanilha::cbxTipoItemChange(int indice)
{
    data::ClientDataSet &orc = *Documento().Conjuntos().cdsOrcamento;
    // A cleared selection or an empty sheet writes nothing.
    if (indice < 0 || orc.isEmpty())
        return;
    data::Field *tipo = orc.fieldByName(tb_empreendimento_obra_orca::orca_in_tipo_valor);
    const QString novo = cbxTipoItem->itemData(indice).toString();
    // The field is written only when the kind really changes, and a browsed row is put into edit
    // first.
    if (tipo->asString() != novo) {
        if (orc.state() == data::DataSetState::Browse)
            orc.edit();
        // Refused: the list shows the kind the row keeps.
        auto manter = qScopeGuard([this, tipo] {
            // Signals are blocked so that restoring the list does not fire its handlers again.
            const QSignalBlocker quieto(cbxTipoItem);
            cbxTipoItem->setCurrentIndex(std::max(cbxTipoItem->findData(tipo->asString()), 0));
        });
        tipo->setAsString(novo);
        // Reached only when setAsString returned normally; the list then already matches the row.
        manter.dismiss();
    }
    // Follows the chosen kind even when it equals the stored one.
    edtPercentualItem->setEnabled(novo == QLatin1String("%"));
}

// "Fechar": the row posted, the panel hidden, the sheet back.
void PaginaPlanilha::btnOKClick()
{
    // The guard hides the panel and gives the sheet back its focus even when post fails, so the
    // grid never stays disabled.
    const auto voltar = qScopeGuard([this] {
        pnlPropriedadeItem->hide();
        gridPlanilha->setEnabled(true);
        gridPlanilha->setFocus();
    });
    data::ClientDataSet &orc = *Documento().Conjuntos().cdsOrcamento;
    // Posts only a row in edit or insert; a browsed row has nothing to save.
    if (orc.state() != data::DataSetState::Browse)
        orc.post();
}

// The work's totals band: the cost view only the direct cost of one unit of the work, the sale
// view also its BDI and total.
void PaginaPlanilha::atualizarTotaisMostrados()
{
    const DocumentoEmpreendimento &d = Documento();
    // With no document open the band keeps its text; with no current work (0) it is cleared.
    if (!d.Aberto())
        return;
    if (d.ObraAtual() == 0) {
        lblTotaisObra->clear();
        return;
    }
    const data::ClientDataSet &obra = *d.Conjuntos().cdsObra;
    const double custoObra
        = obra.fieldByName(tb_empreendimento_obra::obra_vl_custo_direto_unico)->asFloat();
    const double vendaObra
        = obra.fieldByName(tb_empreendimento_obra::obra_vl_faturamento_unicio)->asFloat();
    // The BDI shown is the sale value less the direct cost: a cost of 100,00 and a sale of 125,00
    // show BDI 25,00 and total 125,00. Both values come from the current work's single-unit
    // fields.
    if (PlanilhadeVenda1->isChecked()) {
        lblTotaisObra->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        lblTotaisObra->setText(
            QStringLiteral("Custo Direto da Obra %1    %2: %3    Valor Total: %4")
                .arg(TextoReal(custoObra), LegendaBDI(d.Cadastro(), 3),
                    TextoReal(vendaObra - custoObra), TextoReal(vendaObra)));
    } else {
        // The cost view is right-aligned and bolds the value through the label's rich text.
        lblTotaisObra->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblTotaisObra->setText(
            QStringLiteral("Custo Direto da Obra  <b>%1</b>").arg(TextoReal(custoObra)));
    }
}

} // namespace vosk::budget
