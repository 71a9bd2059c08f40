/*
 * Freight model sheet: each record pairs two inputs, one per side, and calculated fields show each
 * side's description, unit and price, plus the freight cost. The constructor adds those fields,
 * lays out the grid, and wires Ctrl+Delete and the code columns' buttons. FormCreate sets up one
 * input search per side. cdsCadastroCalcFields prices each side through LadoDoFrete, looking
 * inputs up in a per-form cache, and dbxInsumoCustomDlg writes a chosen input into the side's
 * source and code columns.
 */
#include "client/budget/FreteFrm.h"

#include "client/budget/calc/Frete.h"
#include "client/data/CampoArredondado.h"
#include "client/data/ClientDataSet.h"
#include "client/shell/DBFindFrm.h"
#include "client/shell/DBGridFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/shell/gvFormIntegrator.h"
#include "client/tabelas/TbInsumoFrete.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DataSource.h"

#include <QAction>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace vosk::budget {

namespace {

// The source and input columns of a side of the freight (1 or 2).
QLatin1String campoFonte(int lado)
{
    // Any side other than 1 maps to the second side's columns.
    return lado == 1 ? tb_insumo_frete::font_sg_fonte_1 : tb_insumo_frete::font_sg_fonte_2;
}

QLatin1String campoInsumo(int lado)
{
    return lado == 1 ? tb_insumo_frete::insu_nr_codigo_1 : tb_insumo_frete::insu_nr_codigo_2;
}

} // namespace

using shell::BotaoNao;
using shell::BotaoOk;
using shell::BotaoSim;
using shell::Mensagem;
using shell::TipoMensagem;

TFreteForm::TFreteForm(data::ConnectionBroker &broker, QWidget *parent)
    : TModeloForm(broker, QStringLiteral("Planilha de Cálculo do Frete"),
        QStringLiteral("FreteForm"), true, parent)
{
    data::ClientDataSet &ds = *cdsCadastro;
    ds.setProviderName(QStringLiteral("dspInsumoFrete"));
    // One set of calculated fields is added per side, with the suffix 1 or 2 that the grid layout,
    // the cell colors and the button handler all rely on.
    for (const char *lado : {"1", "2"}) {
        const QString n = QLatin1String(lado);
        ds.addField(QStringLiteral("Descr") + n, packet::FieldType::String, 250,
            data::FieldKind::Calculated);
        ds.addField(
            QStringLiteral("Unid") + n, packet::FieldType::String, 10, data::FieldKind::Calculated);
        ds.addField(
            QStringLiteral("Custo") + n, packet::FieldType::Float, 0, data::FieldKind::Calculated);
    }
    ds.addField(
        QStringLiteral("CustoFrete"), packet::FieldType::Float, 0, data::FieldKind::Calculated);
    ds.OnCalcFields = [this](data::ClientDataSet &) { cdsCadastroCalcFields(); };

    gridPlanilha->setLayoutColunas(
        QStringLiteral("%1 10 \"Fonte 1\"; %2 10 \"Código 1\" botao; Descr1 27 \"Descrição 1\" ro; "
                       "Unid1 6 \"Unid 1\" ro; Custo1 12 \"Custo Unit. 1\" fmt \"##,##0.00\" ro; "
                       "%3 10 \"Fonte 2\"; %4 10 \"Código 2\" botao; "
                       "Descr2 28 \"Descrição 2\" ro; Unid2 6 \"Unid 2\" ro; "
                       "Custo2 11 \"Custo Unit. 2\" fmt \"##,##0.00\" ro; "
                       "CustoFrete 12 \"Custo do Frete\" fmt \"##,##0.00\" ro")
            .arg(tb_insumo_frete::font_sg_fonte_1, tb_insumo_frete::insu_nr_codigo_1,
                tb_insumo_frete::font_sg_fonte_2, tb_insumo_frete::insu_nr_codigo_2));
    gridPlanilha->insercaoPorTecla = true;
    gridPlanilha->OnCalcCellColors = [](data::Field *campo, bool, widgets::EstiloCelula &e) {
        // Side 1's columns, whose names end in '1', get a shaded background so the two sides stand
        // apart; a null field is drawn white.
        e.fundo = campo && campo->fieldName().endsWith(QLatin1Char('1')) ? widgets::corBGR(16382450)
                                                                         : QColor(Qt::white);
    };
    gridPlanilha->OnKeyDown = [this](QKeyEvent *ev) {
        // Only Ctrl+Delete is handled, and not on a read-only grid or an empty dataset; returning
        // false leaves every other key to the grid.
        if (ev->key() != Qt::Key_Delete || ev->modifiers() != Qt::ControlModifier
            || gridPlanilha->somenteLeitura() || cdsCadastro->isEmpty())
            return false;
        if (ConfirmarExclusaoLinha())
            shell::Guardar([this] { cdsCadastro->deleteRecord(); });
        // The key counts as handled even when the user declines the deletion.
        return true;
    };
    connect(gridPlanilha, &widgets::DBGrid::botaoClicado, this, [this](const QString &campo) {
        // The clicked column's name picks the side: a name ending in '1' is side 1, and any other
        // is side 2.
        shell::Guardar(
            [this, campo] { dbxInsumoCustomDlg(campo.endsWith(QLatin1Char('1')) ? 1 : 2); });
    });
}

TFreteForm::~TFreteForm()
{
    // Only the second search is deleted here, because the first is just an alias of the inherited
    // FindInsumo.
    delete FindInsumo2;
}

void TFreteForm::FormCreate()
{
    TModeloForm::FormCreate();
    // Side 1 reuses the inherited search once the base FormCreate has run; the second side gets a
    // search of its own, and each carries its own title.
    FindInsumo1 = FindInsumo;
    FindInsumo1->definirTitulo(QStringLiteral("Localização de Insumo 1"));
    FindInsumo2 = CriarPesquisaInsumoModelo(broker());
    FindInsumo2->definirTitulo(QStringLiteral("Localização de Insumo 2"));
}

const std::optional<InsumoModelo> &TFreteForm::insumo(const QString &fonte, int codigo)
{
    // The key normalizes the source, so " abc" with code 12 and "ABC" with code 12 share the entry
    // "ABC/12".
    const QString chave = fonte.trimmed().toUpper() + QLatin1Char('/') + QString::number(codigo);
    auto it = m_insumos.find(chave);
    if (it == m_insumos.end())
        it = m_insumos.insert(chave, LerInsumoModelo(broker(), fonte, codigo, Config().fechado));
    return *it;
}

// Each side with source and code shows its input's description, unit and price at the last
// closed period; the freight is the first price minus the second when both are above 0.
void TFreteForm::cdsCadastroCalcFields()
{
    data::ClientDataSet &ds = *cdsCadastro;
    std::optional<double> custos[2];
    for (int lado = 1; lado <= 2; ++lado) {
        const QString n = QString::number(lado);
        const QString fonte = ds.fieldByName(campoFonte(lado))->asString();
        const int codigo = int(ds.fieldByName(campoInsumo(lado))->asInteger());
        // A side without a source, or with a code of 0 or less, is skipped, and its cost stays
        // empty for CustoFreteModelo.
        if (fonte.trimmed().isEmpty() || codigo <= 0)
            continue;
        // The model has no undertaking: a side takes the price base's input.
        const std::optional<LadoFrete> l = LadoDoFrete(
            {fonte, codigo}, {}, [this](const ChaveItem &c) -> std::optional<LadoFrete> {
                if (const std::optional<InsumoModelo> &i = insumo(c.fonte, c.codigo))
                    return LadoFrete {i->descricao, i->unidade, i->preco};
                return std::nullopt;
            });
        if (!l)
            continue;
        ds.fieldByName(QStringLiteral("Descr") + n)->setAsString(l->descricao);
        ds.fieldByName(QStringLiteral("Unid") + n)->setAsString(l->unidade);
        // The field gets the cost through GravarArredondado, while the unrounded cost goes into
        // the freight calculation.
        data::GravarArredondado(*ds.fieldByName(QStringLiteral("Custo") + n), l->custo);
        custos[lado - 1] = l->custo;
    }
    const std::optional<double> frete = CustoFreteModelo(custos[0], custos[1]);
    // CustoFrete is written only when the model yields a freight; otherwise the field is left
    // untouched.
    if (frete)
        data::GravarArredondado(*ds.fieldByName(QStringLiteral("CustoFrete")), *frete);
}

void TFreteForm::dbxInsumoCustomDlg(int lado)
{
    shell::TDBFindForm *pesquisa = lado == 1 ? FindInsumo1 : FindInsumo2;
    const std::optional<InsumoEscolhido> escolhido
        = EscolherInsumoModelo(*pesquisa, Config().fechado);
    if (escolhido) {
        // Edit is entered only from Browse, so a row that is being inserted or edited keeps its
        // state.
        if (cdsCadastro->state() == data::DataSetState::Browse)
            cdsCadastro->edit();
        cdsCadastro->fieldByName(campoFonte(lado))->setAsString(escolhido->fonte);
        cdsCadastro->fieldByName(campoInsumo(lado))->setValue(qint64(escolhido->codigo));
    }
    // Focus returns to the grid even when the search is cancelled.
    gridPlanilha->setFocus();
}

} // namespace vosk::budget
