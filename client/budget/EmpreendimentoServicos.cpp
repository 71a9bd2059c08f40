// The pages of the undertaking's and the works' services and inputs: the services list, a
// service's composition (edited: its summary, costs and sale prices rebuilt at once) and its
// summary, the inputs, and the work's lists.

#include "client/budget/EmpreendimentoFrm.h"

#include "client/budget/Bandeira.h"
#include "client/budget/PaginasServicos.h"
#include "client/budget/calc/ServicosEmpreendimento.h"
#include "client/data/ClientDataSet.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/shell/Sessao.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DBRecordView.h"
#include "client/widgets/DataSource.h"

#include <QHash>
#include <QLabel>
#include <QLocale>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

namespace vosk::budget {

using data::ClientDataSet;

namespace {

// The six cost field names, in the order escreverCustos indexes them; index 0, the unit cost, is
// the only one that can be skipped, so this order must match the values array there.
const char *const CamposCusto[] = {"CustoUnitario", "CustoUnitarioSemEncargo", "CustoProdutivo",
    "CustoImprodutivo", "CustoTotal", "CustoTotalSemEncargo"};

// Both the composition and the summary get the same calculated layout: an integer Tipo, a
// 250-character description under the given name, a 6-character unit and one float per cost name.
// The two OnCalcFields handlers can therefore share escreverCustos.
void camposCalculados(ClientDataSet &ds, const char *descricao)
{
    using packet::FieldType;
    ds.addField(QStringLiteral("Tipo"), FieldType::Integer, 0, data::FieldKind::Calculated);
    ds.addField(QLatin1String(descricao), FieldType::String, 250, data::FieldKind::Calculated);
    ds.addField(QStringLiteral("UnidadeInsumo"), FieldType::String, 6, data::FieldKind::Calculated);
    for (const char *campo : CamposCusto)
        ds.addField(QLatin1String(campo), FieldType::Float, 0, data::FieldKind::Calculated);
}

// Writes the costs by position into the CamposCusto fields. With semUnitario set, CustoUnitario
// keeps whatever it held and the other five are written.
void escreverCustos(ClientDataSet &ds, const CustosCalculados &c, bool semUnitario)
{
    const double valores[] = {
        c.unitario, c.unitarioSemEncargo, c.produtivo, c.improdutivo, c.total, c.totalSemEncargo};
    // The bound 6 is the length of both CamposCusto and valores, so adding a cost field means
    // extending both arrays.
    for (int i = 0; i < 6; ++i) {
        if (i == 0 && semUnitario)
            continue;
        ds.fieldByName(QLatin1String(CamposCusto[i]))->setValue(valores[i]);
    }
}

// Returns a null QChar for an empty field, so tests such as tipo == u'S' or padrao == u'D' are
// simply false for an empty value.
QChar letra(const ClientDataSet &ds, const char *campo)
{
    const QString s = ds.fieldByName(QLatin1String(campo))->asString();
    return s.isEmpty() ? QChar() : s.at(0);
}

// The key pairs the source text with the integer code narrowed to int. The inputs and services
// caches are looked up with keys built the same way.
ChaveItem chave(const ClientDataSet &ds, const char *fonte, const char *codigo)
{
    return {ds.fieldByName(QLatin1String(fonte))->asString(),
        int(ds.fieldByName(QLatin1String(codigo))->asInteger())};
}

// The DataSource is owned by dono, while the grid is parented to pai. The column layout string
// gives field, width, caption, and optionally ro and fmt.
widgets::DBGrid *grade(
    QWidget *pai, ClientDataSet *ds, const char *nome, const QString &layout, QObject *dono)
{
    auto *fonte = new widgets::DataSource(ds, dono);
    auto *g = new widgets::DBGrid(fonte, pai);
    g->setObjectName(QLatin1String(nome));
    g->setLayoutColunas(layout);
    return g;
}

// Gives the page a vertical layout only when it has none, so callers can always call
// layout()->addWidget; an existing layout is kept.
QWidget *paginaCom(QWidget *pagina)
{
    if (!pagina->layout())
        new QVBoxLayout(pagina);
    return pagina;
}

} // namespace

void TEmpreendimentoForm::montarPaginasServicos()
{
    // ps is held until liberarPaginasServicos deletes it. Every handler set up below reads the
    // caches and widgets through it.
    ps = new PaginasServicos;
    // A single source serves both the services list and the service record view, so both follow
    // the same current service. Its dataChanged also refreshes the totals label.
    auto *servicos = new widgets::DataSource(c.cdsEmpreendimentoServico, this);

    // The calculated fields of the composition and the summary, from the undertaking's inputs
    // and services' unit costs.
    camposCalculados(*c.cdsEmpreendimentoComposicao, "DescricaoComp");
    // The summary's description field is named DescricaoInsumo, the composition's DescricaoComp;
    // both grids below refer to these names.
    camposCalculados(*c.cdsEmpreendimentoComposicaoResumo, "DescricaoInsumo");
    // The social charge percentage is read from the undertaking record each time a row is
    // calculated, not captured once here.
    const auto encargo = [this] {
        return cdsCadastro->fieldByName(QStringLiteral("empr_pr_encargo_social"))->asFloat();
    };
    // For each composition row, Tipo is 1 for a service row ('S') and 0 otherwise. The description
    // and unit are filled only for non-service rows found in the inputs cache. The costs come from
    // CustosLinhaComposicao, fed with the input, the cached unit cost of the row's key and the
    // charge percentage.
    c.cdsEmpreendimentoComposicao->OnCalcFields = [this, encargo](ClientDataSet &d) {
        const QChar tipo = letra(d, "comp_in_tipo");
        const ChaveItem item = chave(d, "comp_sg_fonte", "comp_nr_codigo");
        d.fieldByName(QStringLiteral("Tipo"))->setValue(qint64(tipo == u'S' ? 1 : 0));
        ComposicaoEmpreendimento linha;
        linha.tipo = tipo;
        linha.item = item;
        linha.quantidade = d.fieldByName(QStringLiteral("comp_qn_quantidade"))->asFloat();
        linha.produtividade = d.fieldByName(QStringLiteral("comp_vl_produtividade"))->asFloat();
        linha.improdutividade = d.fieldByName(QStringLiteral("comp_vl_improdutividade"))->asFloat();
        // The standard is that of the current service, the one whose composition is shown, not a
        // field of the composition row.
        const QChar padrao = letra(*c.cdsEmpreendimentoServico, "serv_in_padrao");
        const auto i = ps->insumos.constFind(item);
        // A service row never gets an input pointer, even when an input has the same key. The
        // pointer refers into ps->insumos and is used only inside this call.
        const InsumoOrcamento *insumo = tipo != u'S' && i != ps->insumos.constEnd() ? &*i : nullptr;
        if (insumo) {
            d.fieldByName(QStringLiteral("DescricaoComp"))->setValue(insumo->descricao);
            d.fieldByName(QStringLiteral("UnidadeInsumo"))->setValue(insumo->unidade);
        }
        const CustosCalculados custos = CustosLinhaComposicao(
            linha, padrao, insumo, ps->custoServicos.value(item), encargo());
        // The unit cost is left unwritten only when the service's standard is 'D' and the row's
        // input has type 'E'. A 'U' service, or a 'D' service with any other input type, gets all
        // six costs.
        escreverCustos(d, custos, padrao == u'D' && insumo && insumo->tipo == u'E');
    };
    // Summary rows are keyed by font_sg_fonte_insu and insu_nr_codigo. Tipo comes from
    // TipoImagemInsumo of comp_in_insumo, and all six costs are always written.
    c.cdsEmpreendimentoComposicaoResumo->OnCalcFields = [this, encargo](ClientDataSet &d) {
        ResumoEmpreendimento linha;
        linha.insumo = chave(d, "font_sg_fonte_insu", "insu_nr_codigo");
        linha.tipo = letra(d, "comp_in_insumo");
        linha.quantidade = d.fieldByName(QStringLiteral("insu_qn_quantidade"))->asFloat();
        linha.produtiva = d.fieldByName(QStringLiteral("insu_qn_produtiva"))->asFloat();
        linha.improdutiva = d.fieldByName(QStringLiteral("insu_qn_improdutiva"))->asFloat();
        d.fieldByName(QStringLiteral("Tipo"))->setValue(qint64(TipoImagemInsumo(linha.tipo)));
        const auto i = ps->insumos.constFind(linha.insumo);
        // Unlike the composition, the summary looks up the inputs cache with no test on the row's
        // type.
        const InsumoOrcamento *insumo = i != ps->insumos.constEnd() ? &*i : nullptr;
        if (insumo) {
            d.fieldByName(QStringLiteral("DescricaoInsumo"))->setValue(insumo->descricao);
            d.fieldByName(QStringLiteral("UnidadeInsumo"))->setValue(insumo->unidade);
        }
        escreverCustos(d, CustosLinhaResumo(linha, insumo, encargo()), false);
    };
    // A new composition row belongs to the shown service, since it copies its source and code. It
    // starts as type 'I', and its item source is chosen from the undertaking's period.
    c.cdsEmpreendimentoComposicao->OnNewRecord = [this](ClientDataSet &d) {
        const auto inteiro = [this](const char *campo) {
            return cdsCadastro->fieldByName(QLatin1String(campo))->asInteger();
        };
        d.fieldByName(QStringLiteral("empr_nr_codigo"))->setValue(inteiro("empr_nr_codigo"));
        d.fieldByName(QStringLiteral("font_sg_fonte"))
            ->setValue(c.cdsEmpreendimentoServico->fieldByName("font_sg_fonte")->value());
        d.fieldByName(QStringLiteral("serv_nr_codigo"))
            ->setValue(c.cdsEmpreendimentoServico->fieldByName("serv_nr_codigo")->value());
        d.fieldByName(QStringLiteral("comp_in_tipo"))->setAsString(QStringLiteral("I"));
        const qint64 ano = inteiro("peri_nr_ano");
        // The period decides the source, e.g. 2008/06 gives "DUVAK", 2008/07 gives "VOSK" and
        // 2009/01 gives "VOSK"; the month is only consulted when the year is 2008.
        const bool vosk = ano > 2008 || (ano == 2008 && inteiro("peri_nr_mes") >= 7);
        d.fieldByName(QStringLiteral("comp_sg_fonte"))
            ->setAsString(vosk ? QStringLiteral("VOSK") : QStringLiteral("DUVAK"));
    };
    // New rows take the undertaking's code, and the work's rows the work's too.
    const auto codigoEmpreendimento = [this](ClientDataSet &d) {
        // The code is copied as a value from the undertaking record, not converted.
        d.fieldByName(QStringLiteral("empr_nr_codigo"))
            ->setValue(cdsCadastro->fieldByName(QStringLiteral("empr_nr_codigo"))->value());
    };
    // These three datasets get only the undertaking's code; the composition keeps its own
    // OnNewRecord set above.
    for (ClientDataSet *ds : {c.cdsEmpreendimentoInsumo, c.cdsEmpreendimentoServico,
             c.cdsEmpreendimentoComposicaoResumo}) {
        ds->OnNewRecord = codigoEmpreendimento;
    }
    for (ClientDataSet *ds : {c.cdsEmpreendimentoObraServico, c.cdsEmpreendimentoObraInsumo}) {
        // The lambda holds its own copy of codigoEmpreendimento, so it stays usable after this
        // function returns. ObraAtual() is read when the row is inserted.
        ds->OnNewRecord = [this, codigoEmpreendimento](ClientDataSet &d) {
            codigoEmpreendimento(d);
            d.fieldByName(QStringLiteral("obra_nr_codigo"))->setValue(qint64(ObraAtual()));
        };
    }
    // A unit cost typed by hand: the values on record no longer come from a calculation. A
    // standard changed: a service becoming 'D' without crew production gets 1, and the summary
    // and costs are built again from the composition.
    auto padraoAntes = std::make_shared<QString>();
    c.cdsEmpreendimentoServico->BeforeEdit = [padraoAntes](ClientDataSet &d) {
        *padraoAntes = d.fieldByName(QStringLiteral("serv_in_padrao"))->asString();
    };
    // These handlers are set on each open of the services dataset: captions for the record view
    // and the unit cost's OnChange.
    c.cdsEmpreendimentoServico->AfterOpen = [this](ClientDataSet &d) {
        // The captions of the service's record on the composition page.
        const std::pair<const char *, const char *> rotulos[]
            = {{"font_sg_fonte", "Fonte"}, {"serv_nr_codigo", "Código"},
                {"serv_tx_descricao", "Descrição"}, {"serv_sg_unidade", "Unidade"},
                {"serv_in_padrao", "Padrão"}, {"serv_vl_prod_equipe", "Produção da Equipe"},
                {"serv_nr_revisao", "Revisão"}, {"serv_dt_incorporacao", "Data de Incorporação"},
                {"serv_dt_ult_revisao", "Data da Última Revisão"},
                {"serv_nm_responsavel", "Responsável"}};
        for (const auto &[campo, rotulo] : rotulos)
            d.fieldByName(QLatin1String(campo))->displayLabel = QString::fromUtf8(rotulo);
        // Editing a unit cost by hand puts the undertaking record into edit if it is browsing, and
        // sets empr_in_calculo_automatico to "N". Writes made while Processando or
        // AjustandoPlanilha is set leave the flag alone.
        d.fieldByName(QStringLiteral("serv_vl_custo_unitario"))->OnChange = [this](data::Field &) {
            if (Processando || AjustandoPlanilha)
                return;
            if (cdsCadastro->state() == data::DataSetState::Browse)
                cdsCadastro->edit();
            cdsCadastro->fieldByName(QStringLiteral("empr_in_calculo_automatico"))
                ->setAsString(QStringLiteral("N"));
        };
    };
    c.cdsEmpreendimentoServico->AfterPost = [this, padraoAntes](ClientDataSet &d) {
        if (Processando || AjustandoPlanilha)
            return;
        const QString padrao = d.fieldByName(QStringLiteral("serv_in_padrao"))->asString();
        // Only a change of standard goes on, e.g. 'U' to 'D'. An empty standard or 'D' posted
        // again as 'D' returns here, without adjusting production or rebuilding.
        if (padrao.isEmpty() || padrao == *padraoAntes)
            return;
        *padraoAntes = padrao;
        data::Field *producao = d.fieldByName(QStringLiteral("serv_vl_prod_equipe"));
        // ProducaoDoPadrao gets the new standard letter and the current crew production; the
        // record is edited again only when the value it returns differs.
        const double nova = ProducaoDoPadrao(padrao.at(0), producao->asFloat());
        if (nova != producao->asFloat()) {
            // ajustando covers the nested edit and post with AjustandoPlanilha. Both this handler
            // and the unit cost OnChange test that flag, so the nested post triggers neither.
            Bandeira ajustando(AjustandoPlanilha);
            d.edit();
            producao->setAsFloat(nova);
            d.post();
        }
        // The composition is rebuilt whenever the standard changed, whether or not production was
        // adjusted.
        shell::Guardar([this] { MontarComposicaoAnalitica(); });
    };

    // Posting or deleting a composition row rebuilds the service's summary and costs, except while
    // Processando or AjustandoPlanilha is set.
    const auto aposComposicao = [this](ClientDataSet &) {
        if (Processando || AjustandoPlanilha)
            return;
        shell::Guardar([this] { MontarComposicaoAnalitica(); });
    };
    c.cdsEmpreendimentoComposicao->AfterPost = aposComposicao;
    c.cdsEmpreendimentoComposicao->AfterDelete = aposComposicao;

    // Page 1: the services list and a service's composition.
    {
        // Pages 1, 2, 6 and 7 are used here; the notebook handler at the end reloads the caches
        // for pages 1 and 2, and the work's double-click shows page 1.
        QWidget *pagina = paginaCom(paginas.at(1));
        ps->tabServicos = new QTabWidget(pagina);
        ps->tabServicos->setObjectName(QStringLiteral("tabServicos"));
        // Tab 0 is the list and tab 1 the composition. Both double-click handlers select index 1,
        // so the order of the addTab calls matters.
        ps->tabServicos->setTabPosition(QTabWidget::South);
        pagina->layout()->addWidget(ps->tabServicos);
        auto *lista = new QWidget;
        auto *ll = new QVBoxLayout(lista);
        ps->gridServico = new widgets::DBGrid(servicos, lista);
        ps->gridServico->setObjectName(QStringLiteral("gridServico"));
        // In the list only the unit cost column lacks ro, and editing it reaches the OnChange that
        // clears automatic calculation.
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
        // The standard is offered as two captions stored as the letters 'D' and 'U'. The
        // composition calculation tests for 'D', and AfterPost passes the letter to
        // ProducaoDoPadrao.
        ps->rvpServico->setItensCampo(QStringLiteral("serv_in_padrao"),
            {{QStringLiteral("D.N.E.R."), QStringLiteral("D")},
                {QStringLiteral("Custo Unitário"), QStringLiteral("U")}});
        lc->addWidget(ps->rvpServico);
        ps->pgcComposicao = new QTabWidget(composicao);
        ps->pgcComposicao->setObjectName(QStringLiteral("pgcComposicao"));
        // The composition grid is editable except for its calculated columns and the Tipo marker,
        // which are ro.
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
        // The summary is read-only because MontarComposicaoAnalitica rebuilds it from the
        // composition.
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
        // Clears the label when there is no service. Otherwise it shows seven values of the
        // current service in Brazilian Portuguese format with two decimals, e.g. 1234.5 becomes
        // "1.234,50".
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
    // One column layout serves both the undertaking's and the work's inputs. Whether the
    // undertaking grid is read-only is decided on each data change below.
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
    // The work's services and inputs are only shown here, never edited.
    ps->gridServicoObra->setSomenteLeitura(true);
    paginas.at(6)->layout()->addWidget(ps->gridServicoObra);
    ps->gridInsumoObra = grade(paginaCom(paginas.at(7)), c.cdsEmpreendimentoObraInsumo,
        "gridInsumoObra", colunasInsumo, this);
    ps->gridInsumoObra->setSomenteLeitura(true);
    paginas.at(7)->layout()->addWidget(ps->gridInsumoObra);
    // A static source's input is read-only while it is the current row.
    connect(ps->gridInsumoEmp->dataSource(), &widgets::DataSource::dataChanged, this, [this] {
        const ClientDataSet &i = *c.cdsEmpreendimentoInsumo;
        // An inactive or empty inputs dataset counts as not static, so then only SomenteConsulta
        // decides.
        const bool estatica = i.active() && !i.isEmpty()
            && FonteEstatica(BasesEstaticas(), i.fieldByName("font_sg_fonte")->asString());
        ps->gridInsumoEmp->setSomenteLeitura(estatica || SomenteConsulta());
    });
    // A work's service opens its composition on the undertaking's services page.
    connect(ps->gridServicoObra, &QAbstractItemView::doubleClicked, this, [this] {
        shell::Guardar([this] {
            // The work's service is found among the undertaking's services by source and code,
            // then page 1 opens on its composition tab.
            const ChaveItem s
                = chave(*c.cdsEmpreendimentoObraServico, "font_sg_fonte", "serv_nr_codigo");
            c.cdsEmpreendimentoServico->locate(
                QStringLiteral("font_sg_fonte;serv_nr_codigo"), {s.fonte, qint64(s.codigo)});
            MostrarPagina(1);
            ps->tabServicos->setCurrentIndex(1);
        });
    });
    // Entering page 1 or 2 reloads the caches the calculated fields read, so costs reflect the
    // current inputs and services.
    connect(nbkEmpreendimento, &QTabWidget::currentChanged, this, [this](int indice) {
        if (indice == 1 || indice == 2)
            shell::Guardar([this] { RecarregarCustosServicos(); });
    });
}

void TEmpreendimentoForm::liberarPaginasServicos()
{
    // Frees the page holder and its caches and clears the pointer.
    delete ps;
    ps = nullptr;
}

// What the composition's calculated fields read, taken again from the datasets.
void TEmpreendimentoForm::RecarregarCustosServicos()
{
    // Both caches are cleared first, so inputs or services no longer in the datasets drop out of
    // the lookups.
    ps->insumos.clear();
    ps->custoServicos.clear();
    ClientDataSet &i = *c.cdsEmpreendimentoInsumo;
    if (i.active()) {
        // Each input row is read through withRecord into the cache keyed by source and code.
        // insert replaces an existing key, so with a duplicate key the later row wins.
        for (int r = 0; r < i.recordCount(); ++r) {
            i.withRecord(r, [&] {
                InsumoOrcamento x;
                x.fonte = i.fieldByName(QStringLiteral("font_sg_fonte"))->asString();
                x.codigo = int(i.fieldByName(QStringLiteral("insu_nr_codigo"))->asInteger());
                x.tipo = letra(i, "insu_in_tipo");
                x.custoUnitario
                    = i.fieldByName(QStringLiteral("insu_vl_custo_unitario"))->asFloat();
                x.custoProdutivo
                    = i.fieldByName(QStringLiteral("insu_vl_custo_produtivo"))->asFloat();
                x.custoImprodutivo
                    = i.fieldByName(QStringLiteral("insu_vl_custo_improdutivo"))->asFloat();
                x.descricao = i.fieldByName(QStringLiteral("insu_tx_descricao"))->asString();
                x.unidade = i.fieldByName(QStringLiteral("insu_sg_unidade"))->asString();
                ps->insumos.insert({x.fonte, x.codigo}, x);
            });
        }
    }
    ClientDataSet &s = *c.cdsEmpreendimentoServico;
    if (s.active()) {
        for (int r = 0; r < s.recordCount(); ++r) {
            // Only the unit cost of each service is cached; a composition row of type 'S' looks it
            // up by its key.
            s.withRecord(r, [&] {
                ps->custoServicos.insert(chave(s, "font_sg_fonte", "serv_nr_codigo"),
                    s.fieldByName(QStringLiteral("serv_vl_custo_unitario"))->asFloat());
            });
        }
    }
    // Both datasets are refiltered after the caches are rebuilt, since their calculated fields
    // read those caches.
    c.cdsEmpreendimentoComposicao->refilter();
    c.cdsEmpreendimentoComposicaoResumo->refilter();
}

// A composition row posted or deleted: the service's summary rebuilt from its composition (the
// inputs and auxiliary services the undertaking lacks copied from the base), then its costs and
// sale prices; the window comes back to the same work, row, service and composition row.
void TEmpreendimentoForm::MontarComposicaoAnalitica()
{
    // Nothing is rebuilt while AtualizandoEmpreendimento is set or when there is no current
    // service.
    if (AtualizandoEmpreendimento || !c.cdsEmpreendimentoServico->active()
        || c.cdsEmpreendimentoServico->isEmpty()) {
        return;
    }
    // The current service's key is taken before the datasets are rewritten, so that service can be
    // found again afterwards.
    const ChaveItem servico = chave(*c.cdsEmpreendimentoServico, "font_sg_fonte", "serv_nr_codigo");
    // The open undertaking is read into emp, changed by ServicosEmpreendimento, and written back
    // to the datasets after the block.
    Empreendimento emp = LerEmpreendimentoAberto();
    const std::unique_ptr<BaseReferencia> base = criarBase();
    // The rules carry the BDI percentage, the login user and the current time.
    RegrasServicos regras;
    regras.bdi = PercentualBDI;
    regras.usuario = shell::Sessao().UsuarioLogin;
    regras.agora = QDateTime::currentDateTime();
    {
        // The block scope ends operacoes before emp is written back. Each warning it collected is
        // shown as an error or a notice according to its flag.
        ServicosEmpreendimento operacoes(emp, *base, regras);
        operacoes.MontarComposicaoAnalitica(servico, ObraAtual());
        for (const AvisoCalculo &a : operacoes.Avisos()) {
            shell::Mensagem(a.texto,
                a.erro ? shell::TipoMensagem::Erro : shell::TipoMensagem::Aviso, shell::BotaoOk);
        }
    }
    // The composition row number is saved before the write-back and restored only if it still
    // exists, e.g. row 5 when 4 rows remain is not restored.
    const qint64 linha = c.cdsEmpreendimentoComposicao->recNo();
    EscreverEmpreendimentoAberto(emp);
    c.cdsEmpreendimentoServico->locate(
        QStringLiteral("font_sg_fonte;serv_nr_codigo"), {servico.fonte, qint64(servico.codigo)});
    if (linha > 0 && linha <= c.cdsEmpreendimentoComposicao->recordCount())
        c.cdsEmpreendimentoComposicao->setRecNo(int(linha));
    // The caches are reloaded for the rewritten data, then the form's state handling runs again.
    RecarregarCustosServicos();
    dtsCadastroStateChange();
}

} // namespace vosk::budget
