// The pages of the undertaking's and the works' services and inputs: the services list, a
// service's composition (edited: its summary, costs and sale prices rebuilt at once) and its
// summary, the inputs, and the work's lists.

#include "client/budget/EmpreendimentoFrm.h"

#include "client/budget/PaginasServicos.h"
#include "client/budget/calc/ServicosEmpreendimento.h"
#include "client/data/ClientDataSet.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DBRecordView.h"
#include "client/widgets/DataSource.h"

#include <QLabel>
#include <QLocale>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

namespace vosk::budget {

using data::ClientDataSet;

namespace {

ChaveItem chave(const ClientDataSet &ds, const char *fonte, const char *codigo)
{
    return {ds.fieldByName(QLatin1String(fonte))->asString(),
        int(ds.fieldByName(QLatin1String(codigo))->asInteger())};
}

widgets::DBGrid *grade(
    QWidget *pai, ClientDataSet *ds, const char *nome, const QString &layout, QObject *dono)
{
    auto *fonte = new widgets::DataSource(ds, dono);
    auto *g = new widgets::DBGrid(fonte, pai);
    g->setObjectName(QLatin1String(nome));
    g->setLayoutColunas(layout);
    return g;
}

QWidget *paginaCom(QWidget *pagina)
{
    if (!pagina->layout())
        new QVBoxLayout(pagina);
    return pagina;
}

} // namespace

void TEmpreendimentoForm::montarPaginasServicos()
{
    ps = new PaginasServicos;
    auto *servicos = new widgets::DataSource(c.cdsEmpreendimentoServico, this);

    // Page 1: the services list and a service's composition.
    {
        QWidget *pagina = paginaCom(paginas.at(1));
        ps->tabServicos = new QTabWidget(pagina);
        ps->tabServicos->setObjectName(QStringLiteral("tabServicos"));
        ps->tabServicos->setTabPosition(QTabWidget::South);
        pagina->layout()->addWidget(ps->tabServicos);
        auto *lista = new QWidget;
        auto *ll = new QVBoxLayout(lista);
        ps->gridServico = new widgets::DBGrid(servicos, lista);
        ps->gridServico->setObjectName(QStringLiteral("gridServico"));
        ps->gridServico->setLayoutColunas(
            QStringLiteral("font_sg_fonte 8 \"Fonte\" ro; serv_nr_codigo 8 \"Serviço\" ro; "
                           "serv_tx_descricao 50 \"Descrição\" ro; serv_sg_unidade 6 \"Unid.\" ro; "
                           "serv_qn_total 12 \"Quant. Total\" ro fmt \"##,##0.00##\"; "
                           "serv_vl_custo_unitario 12 \"Custo Unitário\" fmt \"##,##0.00\"; "
                           "serv_vl_total 14 \"Valor Total\" ro fmt \"##,##0.00\"; "
                           "serv_pr_total 8 \"(%)\" ro fmt \"##0.00\""));
        ll->addWidget(ps->gridServico);
        ps->tabServicos->addTab(lista, QStringLiteral("Relação de Serviços"));
        auto *composicao = new QWidget;
        auto *lc = new QVBoxLayout(composicao);
        ps->rvpServico = new widgets::DBRecordView(servicos, composicao);
        ps->rvpServico->setObjectName(QStringLiteral("rvpServico"));
        ps->rvpServico->setManterControles(true);
        ps->rvpServico->setCampos(
            {QStringLiteral("font_sg_fonte"), QStringLiteral("serv_nr_codigo"),
                QStringLiteral("serv_tx_descricao"), QStringLiteral("serv_sg_unidade"),
                QStringLiteral("serv_in_padrao"), QStringLiteral("serv_vl_prod_equipe"),
                QStringLiteral("serv_nr_revisao"), QStringLiteral("serv_dt_incorporacao"),
                QStringLiteral("serv_dt_ult_revisao"), QStringLiteral("serv_nm_responsavel")});
        ps->rvpServico->setItensCampo(QStringLiteral("serv_in_padrao"),
            {{QStringLiteral("D.N.E.R."), QStringLiteral("D")},
                {QStringLiteral("Custo Unitário"), QStringLiteral("U")}});
        lc->addWidget(ps->rvpServico);
        ps->pgcComposicao = new QTabWidget(composicao);
        ps->pgcComposicao->setObjectName(QStringLiteral("pgcComposicao"));
        ps->gridComposicao = grade(ps->pgcComposicao, c.cdsEmpreendimentoComposicao,
            "gridComposicao",
            QStringLiteral("Tipo 3 \"*\" ro; comp_in_tipo 4 \"Tipo\"; comp_sg_fonte 9 \"Fonte\"; "
                           "comp_nr_codigo 10 \"Código\"; "
                           "DescricaoComp 50 \"Descrição do Insumo/Serviço\" ro; "
                           "UnidadeInsumo 8 \"Unid.\" ro; comp_qn_quantidade 13 \"Quant.\"; "
                           "comp_vl_produtividade 7 \"Prod\"; comp_vl_improdutividade 7 "
                           "\"Improd\"; CustoUnitario 12 \"Custo Unitário\" ro fmt \"##,##0.00\"; "
                           "CustoProdutivo 12 \"Custo Prod\" ro fmt \"##,##0.00\"; "
                           "CustoImprodutivo 12 \"Custo Impr\" ro fmt \"##,##0.00\""),
            this);
        ps->gridComposicaoResumo = grade(ps->pgcComposicao, c.cdsEmpreendimentoComposicaoResumo,
            "gridComposicaoResumo",
            QStringLiteral("Tipo 4 \"Tipo\" ro; font_sg_fonte_insu 8 \"Fonte\" ro; "
                           "insu_nr_codigo 8 \"Código\" ro; DescricaoInsumo 66 \"Descrição do "
                           "Insumo\" ro; UnidadeInsumo 7 \"Unid.\" ro; insu_qn_quantidade 12 "
                           "\"Quant.\" ro fmt \"##,##0.00##\"; CustoUnitario 14 \"Custo Unit.\" "
                           "ro fmt \"##,##0.00\"; CustoTotal 15 \"Custo Total\" ro fmt "
                           "\"##,##0.00\""),
            this);
        ps->gridComposicaoResumo->setSomenteLeitura(true);
        ps->pgcComposicao->addTab(ps->gridComposicao, QStringLiteral("Composição"));
        ps->pgcComposicao->addTab(ps->gridComposicaoResumo, QStringLiteral("Resumo de Insumos"));
        lc->addWidget(ps->pgcComposicao, 1);
        ps->lblTotaisServico = new QLabel(composicao);
        ps->lblTotaisServico->setObjectName(QStringLiteral("lblTotaisServico"));
        lc->addWidget(ps->lblTotaisServico);
        ps->tabServicos->addTab(composicao, QStringLiteral("Composição de Preço"));
        connect(ps->gridServico, &QAbstractItemView::doubleClicked, this,
            [this] { ps->tabServicos->setCurrentIndex(1); });
        const auto totais = [this] {
            const ClientDataSet &s = *c.cdsEmpreendimentoServico;
            if (!s.active() || s.isEmpty()) {
                ps->lblTotaisServico->clear();
                return;
            }
            const QLocale br(QLocale::Portuguese, QLocale::Brazil);
            const auto v = [&](const char *campo) {
                return br.toString(s.fieldByName(QLatin1String(campo))->asFloat(), 'f', 2);
            };
            ps->lblTotaisServico->setText(
                QStringLiteral("Equipamento: %1  Material: %2  Mão-de-obra: %3  Encargo Social: "
                               "%4  Serv. Terceiros: %5  Custo Total: %6  Preço Total: %7")
                    .arg(v("serv_vl_custo_equipamento"), v("serv_vl_custo_material"),
                        v("serv_vl_custo_maodeobra"), v("serv_vl_custo_encargosocial"),
                        v("serv_vl_custo_terceiro"), v("serv_vl_custo_unitario"),
                        v("serv_vl_preco_unitario")));
        };
        connect(servicos, &widgets::DataSource::dataChanged, this, totais);
    }

    // Page 2: the undertaking's inputs; page 6 and 7: the work's services and inputs.
    const QString colunasInsumo = QStringLiteral(
        "font_sg_fonte 8 \"Fonte\" ro; insu_nr_codigo 8 \"Insumo\" ro; "
        "insu_tx_descricao 50 \"Descrição\" ro; insu_sg_unidade 6 \"Unid.\" ro; "
        "insu_in_tipo 3 \"Tipo\" ro; insu_qn_total 12 \"Quant. Total\" ro fmt \"##,##0.00##\"; "
        "insu_vl_custo_unitario 12 \"Custo Unitário\" ro fmt \"##,##0.00\"; "
        "insu_vl_total 14 \"Valor Total\" ro fmt \"##,##0.00\"; "
        "insu_pr_total 8 \"(%)\" ro fmt \"##0.00\"");
    ps->gridInsumoEmp = grade(
        paginaCom(paginas.at(2)), c.cdsEmpreendimentoInsumo, "gridInsumoEmp", colunasInsumo, this);
    paginas.at(2)->layout()->addWidget(ps->gridInsumoEmp);
    ps->gridServicoObra
        = grade(paginaCom(paginas.at(6)), c.cdsEmpreendimentoObraServico, "gridServicoObra",
            QStringLiteral("font_sg_fonte 8 \"Fonte\" ro; serv_nr_codigo 8 \"Serviço\" ro; "
                           "serv_tx_descricao 50 \"Descrição\" ro; serv_sg_unidade 6 \"Unid.\" ro; "
                           "serv_qn_total 12 \"Quant. Total\" ro fmt \"##,##0.00##\"; "
                           "serv_vl_custo_unitario 12 \"Custo Unitário\" ro fmt \"##,##0.00\"; "
                           "serv_vl_total 14 \"Valor Total\" ro fmt \"##,##0.00\"; "
                           "serv_pr_total 8 \"(%)\" ro fmt \"##0.00\""),
            this);
    ps->gridServicoObra->setSomenteLeitura(true);
    paginas.at(6)->layout()->addWidget(ps->gridServicoObra);
    ps->gridInsumoObra = grade(paginaCom(paginas.at(7)), c.cdsEmpreendimentoObraInsumo,
        "gridInsumoObra", colunasInsumo, this);
    ps->gridInsumoObra->setSomenteLeitura(true);
    paginas.at(7)->layout()->addWidget(ps->gridInsumoObra);
    // A static source's input is read-only while it is the current row.
    connect(ps->gridInsumoEmp->dataSource(), &widgets::DataSource::dataChanged, this, [this] {
        const ClientDataSet &i = *c.cdsEmpreendimentoInsumo;
        const bool estatica = i.active() && !i.isEmpty()
            && FonteEstatica(m_doc->BasesEstaticas(), i.fieldByName("font_sg_fonte")->asString());
        ps->gridInsumoEmp->setSomenteLeitura(estatica || SomenteConsulta());
    });
    // A work's service opens its composition on the undertaking's services page.
    connect(ps->gridServicoObra, &QAbstractItemView::doubleClicked, this, [this] {
        shell::Guardar([this] {
            const ChaveItem s
                = chave(*c.cdsEmpreendimentoObraServico, "font_sg_fonte", "serv_nr_codigo");
            c.cdsEmpreendimentoServico->locate(
                QStringLiteral("font_sg_fonte;serv_nr_codigo"), {s.fonte, qint64(s.codigo)});
            MostrarPagina(1);
            ps->tabServicos->setCurrentIndex(1);
        });
    });
    connect(nbkEmpreendimento, &QTabWidget::currentChanged, this, [this](int indice) {
        if (indice == 1 || indice == 2)
            shell::Guardar([this] { m_doc->RecarregarCustosServicos(); });
    });
}

void TEmpreendimentoForm::liberarPaginasServicos()
{
    delete ps;
    ps = nullptr;
}

} // namespace vosk::budget
