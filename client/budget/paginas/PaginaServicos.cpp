// The undertaking's services page: the services list, a service's composition (the code search
// of a composition row, the standard combo `dbxPadrao`, the grid layouts the standard and an
// auxiliary service steer) and its summary. Posting a composition row or a standard rebuilds the
// service in the document.

#include "client/budget/paginas/PaginaServicos.h"

#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/PesquisasEmpreendimento.h"
#include "client/budget/ServicosInsumos.h"
#include "client/budget/paginas/AmbienteEmpreendimento.h"
#include "client/budget/paginas/Legendas.h"
#include "client/data/ClientDataSet.h"
#include "client/shell/Guarda.h"
#include "client/tabelas/TbComposicao.h"
#include "client/tabelas/TbComposicaoResumo.h"
#include "client/tabelas/TbEmpreendimentoServico.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbInsumo.h"
#include "client/tabelas/TbServico.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DBRecordView.h"
#include "client/widgets/DataSource.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vosk::budget {

namespace {

// The composition grid by the service's standard: per crew hour ('D' or anything but 'U') with
// the equipment's productive and unproductive columns, or per unit.
QString LayoutComposicaoEquipe()
{
    return QStringLiteral(
        "Tipo 3 \"*\" ro; %1 4 \"Tipo\"; %2 9 \"Fonte\"; "
        "%3 10 \"Código\" botao; DescricaoComp 50 \"Descrição do Insumo/Serviço\" ro; "
        "UnidadeInsumo 8 \"Unid.\" ro; %4 13 \"Quant.\"; "
        "%5 7 \"Prod\"; %6 7 \"Improd\"; "
        "CustoUnitario 12 \"Custo Unitário\" ro fmt \"##,##0.00\"; "
        "CustoProdutivo 12 \"Custo Prod\" ro fmt \"##,##0.00\"; "
        "CustoImprodutivo 12 \"Custo Impr\" ro fmt \"##,##0.00\"")
        .arg(tb_composicao::comp_in_tipo, tb_composicao::comp_sg_fonte,
            tb_composicao::comp_nr_codigo, tb_composicao::comp_qn_quantidade,
            tb_composicao::comp_vl_produtividade, tb_composicao::comp_vl_improdutividade);
}

QString LayoutComposicaoUnitario()
{
    return QStringLiteral(
        "Tipo 3 \"Tipo\" ro; %1 4 \"Tipo\"; %2 9 \"Fonte\"; "
        "%3 10 \"Código\" botao; DescricaoComp 81 \"Descrição do Insumo/Serviço\" ro; "
        "UnidadeInsumo 8 \"Unid.\" ro; %4 13 \"Quant.\"; "
        "CustoUnitario 15 \"Custo Unitário\" ro fmt \"##,##0.00\"")
        .arg(tb_composicao::comp_in_tipo, tb_composicao::comp_sg_fonte,
            tb_composicao::comp_nr_codigo, tb_composicao::comp_qn_quantidade);
}

// The summary: with the productive and unproductive quantities when the composition has an
// auxiliary service, by source and code otherwise.
QString LayoutResumoComAuxiliar()
{
    return QStringLiteral("Tipo 3 \"Tipo\" ro; DescricaoInsumo 40 \"Descrição do Insumo\" ro; "
                          "UnidadeInsumo 7 \"Unid.\" ro; %1 12 \"Quant.\" ro fmt \"##,##0.00##\"; "
                          "CustoUnitario 13 \"Custo Unitário\" ro fmt \"##,##0.00\"; "
                          "%2 10 \"Qtd Pro.\" ro fmt \"##,##0.00##\"; "
                          "CustoProdutivo 11 \"Custo Prod\" ro fmt \"##,##0.00\"; "
                          "%3 10 \"Qtd Imp.\" ro fmt \"##,##0.00##\"; "
                          "CustoImprodutivo 11 \"Custo Impr\" ro fmt \"##,##0.00\"; "
                          "CustoTotal 13 \"Custo Total\" ro fmt \"##,##0.00\"")
        .arg(tb_composicao_resumo::insu_qn_quantidade, tb_composicao_resumo::insu_qn_produtiva,
            tb_composicao_resumo::insu_qn_improdutiva);
}

QString LayoutResumoSemAuxiliar()
{
    return QStringLiteral(
        "Tipo 4 \"Tipo\" ro; %1 8 \"Fonte\" ro; %2 8 \"Código\" ro; "
        "DescricaoInsumo 66 \"Descrição do Insumo\" ro; UnidadeInsumo 7 \"Unid.\" ro; "
        "%3 12 \"Quant.\" ro fmt \"##,##0.00##\"; "
        "CustoUnitario 14 \"Custo Unit.\" ro fmt \"##,##0.00\"; "
        "CustoTotal 15 \"Custo Total\" ro fmt \"##,##0.00\"")
        .arg(tb_composicao_resumo::font_sg_fonte_insu, tb_insumo::insu_nr_codigo,
            tb_composicao_resumo::insu_qn_quantidade);
}

// The standard combo's focus: entering remembers the standard, leaving calls back.
class FocoPadrao : public QObject
{
public:
    FocoPadrao(QObject *pai, std::function<void()> entrar, std::function<void()> sair)
        : QObject(pai)
        , m_entrar(std::move(entrar))
        , m_sair(std::move(sair))
    { }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::FocusIn)
            m_entrar();
        else if (e->type() == QEvent::FocusOut)
            m_sair();
        return false;
    }

private:
    std::function<void()> m_entrar, m_sair;
};

widgets::DBGrid *grade(
    QWidget *pai, data::ClientDataSet *ds, const char *nome, const QString &layout, QObject *dono)
{
    auto *fonte = new widgets::DataSource(ds, dono);
    auto *g = new widgets::DBGrid(fonte, pai);
    g->setObjectName(QLatin1String(nome));
    g->setLayoutColunas(layout);
    g->enterProximaColuna = true;
    return g;
}

} // namespace

PaginaServicos::PaginaServicos(AmbienteEmpreendimento &ambiente)
    : Pagina(IdPagina::ServicosEmpreendimento, "pagServicoEmp", ambiente)
{
    new QVBoxLayout(this);
    tabServicos = new QTabWidget(this);
    tabServicos->setObjectName(QStringLiteral("tabServicos"));
    tabServicos->setTabPosition(QTabWidget::South);
    layout()->addWidget(tabServicos);
    montarLista();
    montarComposicao();
}

void PaginaServicos::montarLista()
{
    auto *servicos
        = new widgets::DataSource(Documento().Conjuntos().cdsEmpreendimentoServico, this);
    servicos->setObjectName(QStringLiteral("dtsEmpreendimentoServico"));
    auto *lista = new QWidget;
    auto *ll = new QVBoxLayout(lista);
    gridServico = new widgets::DBGrid(servicos, lista);
    gridServico->setObjectName(QStringLiteral("gridServico"));
    gridServico->enterProximaColuna = true;
    gridServico->setLayoutColunas(ColunasServicos(true));
    ll->addWidget(gridServico);
    tabServicos->addTab(lista, QStringLiteral("Relação de Serviços"));
    connect(gridServico, &QAbstractItemView::doubleClicked, this, [this] { MostrarComposicao(); });
}

void PaginaServicos::montarComposicao()
{
    const ConjuntosEmpreendimento &c = Documento().Conjuntos();
    widgets::DataSource *servicos = gridServico->dataSource();
    auto *composicao = new QWidget;
    composicao->setObjectName(QStringLiteral("tabComposicaoPreco"));
    auto *lc = new QVBoxLayout(composicao);
    rvpServico = new widgets::DBRecordView(servicos, composicao);
    rvpServico->setObjectName(QStringLiteral("rvpServico"));
    rvpServico->setManterControles(true);
    rvpServico->setCampos({tb_fonte::font_sg_fonte, tb_servico::serv_nr_codigo,
        tb_servico::serv_tx_descricao, tb_servico::serv_sg_unidade,
        tb_empreendimento_servico::serv_in_padrao, tb_empreendimento_servico::serv_vl_prod_equipe,
        tb_empreendimento_servico::serv_nr_revisao, tb_empreendimento_servico::serv_dt_incorporacao,
        tb_servico::serv_dt_ult_revisao, tb_empreendimento_servico::serv_nm_responsavel});
    rvpServico->setItensCampo(tb_empreendimento_servico::serv_in_padrao,
        {{QStringLiteral("D.N.E.R."), QStringLiteral("D")},
            {QStringLiteral("Custo Unitário"), QStringLiteral("U")}});
    lc->addWidget(rvpServico);
    pgcComposicao = new QTabWidget(composicao);
    pgcComposicao->setObjectName(QStringLiteral("pgcComposicao"));
    gridComposicao = grade(pgcComposicao, c.cdsEmpreendimentoComposicao, "gridComposicao",
        LayoutComposicaoEquipe(), this);
    gridComposicaoResumo = grade(pgcComposicao, c.cdsEmpreendimentoComposicaoResumo,
        "gridComposicaoResumo", LayoutResumoSemAuxiliar(), this);
    gridComposicaoResumo->setSomenteLeitura(true);
    pgcComposicao->addTab(gridComposicao, QStringLiteral("Composição"));
    pgcComposicao->addTab(gridComposicaoResumo, QStringLiteral("Resumo de Insumos"));
    lc->addWidget(pgcComposicao, 1);
    lblTotaisServico = new QLabel(composicao);
    lblTotaisServico->setObjectName(QStringLiteral("lblTotaisServico"));
    lc->addWidget(lblTotaisServico);
    tabServicos->addTab(composicao, QStringLiteral("Composição de Preço"));
    connect(servicos, &widgets::DataSource::dataChanged, this, [this] { mostrarTotais(); });

    const auto aplicar = [this] { shell::Guardar([this] { pgcComposicaoChange(); }); };
    connect(tabServicos, &QTabWidget::currentChanged, this, aplicar);
    connect(pgcComposicao, &QTabWidget::currentChanged, this, aplicar);
    connect(servicos, &widgets::DataSource::dataChanged, this, [this] {
        if (!Documento().EmSilencio())
            shell::Guardar([this] { pgcComposicaoChange(); });
    });
    connect(gridComposicao, &widgets::DBGrid::botaoClicado, this,
        [this](const QString &) { shell::Guardar([this] { dbxInsumoServicoCustomDlg(); }); });
    pgcComposicaoChange();
}

// Turned to: what the composition's figures read, taken again.
bool PaginaServicos::Entrar()
{
    Documento().Servicos().RecarregarCustosServicos();
    return true;
}

void PaginaServicos::MostrarComposicao()
{
    tabServicos->setCurrentWidget(rvpServico->parentWidget());
}

// The service's totals band: its costs by category and its cost and price.
void PaginaServicos::mostrarTotais()
{
    const data::ClientDataSet &s = *Documento().Conjuntos().cdsEmpreendimentoServico;
    if (!s.active() || s.isEmpty()) {
        lblTotaisServico->clear();
        return;
    }
    const auto v
        = [&s](const QString &campo) { return TextoReal(s.fieldByName(campo)->asFloat()); };
    lblTotaisServico->setText(
        QStringLiteral("Equipamento: %1  Material: %2  Mão-de-obra: %3  Encargo Social: "
                       "%4  Serv. Terceiros: %5  Custo Total: %6  Preço Total: %7")
            .arg(v(tb_empreendimento_servico::serv_vl_custo_equipamento),
                v(tb_empreendimento_servico::serv_vl_custo_material),
                v(tb_empreendimento_servico::serv_vl_custo_maodeobra),
                v(tb_empreendimento_servico::serv_vl_custo_encargosocial),
                v(tb_empreendimento_servico::serv_vl_custo_terceiro),
                v(tb_empreendimento_servico::serv_vl_custo_unitario),
                v(tb_empreendimento_servico::serv_vl_preco_unitario)));
}

// The layouts of the composition and summary grids: by the service's standard, and by whether
// its composition has an auxiliary service.
void PaginaServicos::pgcComposicaoChange()
{
    // The record panel makes its controls again when its fields change: the standard's combo
    // is taken each time, and a new one learns its enter and exit.
    dbxPadrao = qobject_cast<QComboBox *>(
        rvpServico->controle(tb_empreendimento_servico::serv_in_padrao));
    if (dbxPadrao && dbxPadrao->objectName() != QLatin1String("dbxPadrao")) {
        dbxPadrao->setObjectName(QStringLiteral("dbxPadrao"));
        dbxPadrao->installEventFilter(new FocoPadrao(
            dbxPadrao, [this] { dbxPadraoEnter(); },
            [this] { shell::Guardar([this] { dbxPadraoExit(); }); }));
    }
    const ConjuntosEmpreendimento &c = Documento().Conjuntos();
    const data::ClientDataSet &s = *c.cdsEmpreendimentoServico;
    const bool unitario = s.active() && !s.isEmpty()
        && s.fieldByName(tb_empreendimento_servico::serv_in_padrao)->asString()
            == QLatin1String("U");
    const QString composicao = unitario ? LayoutComposicaoUnitario() : LayoutComposicaoEquipe();
    if (m_layoutComposicao != composicao) {
        m_layoutComposicao = composicao;
        gridComposicao->setLayoutColunas(composicao);
    }
    bool auxiliar = false;
    data::ClientDataSet &comp = *c.cdsEmpreendimentoComposicao;
    if (comp.active()) {
        for (int r = 0; r < comp.recordCount() && !auxiliar; ++r) {
            comp.withRecord(r, [&] {
                auxiliar = comp.fieldByName(tb_composicao::comp_in_tipo)->asString()
                    == QLatin1String("S");
            });
        }
    }
    const QString resumo = auxiliar ? LayoutResumoComAuxiliar() : LayoutResumoSemAuxiliar();
    if (m_layoutResumo != resumo) {
        m_layoutResumo = resumo;
        gridComposicaoResumo->setLayoutColunas(resumo);
    }
}

void PaginaServicos::dbxPadraoEnter()
{
    const data::ClientDataSet &s = *Documento().Conjuntos().cdsEmpreendimentoServico;
    m_padraoLembrado = s.active() && !s.isEmpty()
        ? s.fieldByName(tb_empreendimento_servico::serv_in_padrao)->asString()
        : QString();
}

// Leaving the standard with another value: the service's row is posted (the post builds its
// summary and costs again from the composition, a crew standard without production getting
// 1), and the grids take the standard's layout.
void PaginaServicos::dbxPadraoExit()
{
    data::ClientDataSet &s = *Documento().Conjuntos().cdsEmpreendimentoServico;
    if (!s.active() || s.isEmpty())
        return;
    const QString padrao = s.fieldByName(tb_empreendimento_servico::serv_in_padrao)->asString();
    if (padrao == m_padraoLembrado)
        return;
    m_padraoLembrado = padrao;
    if (s.state() != data::DataSetState::Browse)
        s.post();
    pgcComposicaoChange();
}

// The button of a composition row's code: the input search for an input row, the service search
// otherwise, both at the undertaking's reference period. A choice puts its source and code in
// the row and the cursor on the quantity; Cancel puts it back on the code.
void PaginaServicos::dbxInsumoServicoCustomDlg()
{
    DocumentoEmpreendimento &d = Documento();
    data::ClientDataSet &comp = *d.Conjuntos().cdsEmpreendimentoComposicao;
    if (!comp.active() || SomenteConsulta())
        return;
    const bool insumo
        = comp.fieldByName(tb_composicao::comp_in_tipo)->asString() == QLatin1String("I");
    PesquisasEmpreendimento &p = Ambiente().Pesquisas();
    const std::optional<PesquisasEmpreendimento::Escolha> escolha = insumo
        ? p.EscolherInsumo(d.Periodo(), d.Firebird())
        : p.EscolherServico(d.Periodo(), d.Firebird());
    if (!escolha) {
        gridComposicao->setCampoAtual(tb_composicao::comp_nr_codigo);
        return;
    }
    if (comp.state() == data::DataSetState::Browse)
        comp.edit();
    comp.fieldByName(tb_composicao::comp_sg_fonte)->setAsString(escolha->fonte);
    comp.fieldByName(tb_composicao::comp_nr_codigo)->setValue(qint64(escolha->codigo));
    gridComposicao->setCampoAtual(tb_composicao::comp_qn_quantidade);
}

} // namespace vosk::budget
