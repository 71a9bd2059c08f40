/*
 * Builds and prints the collection analysis: one landscape row per input, grouped by group tree,
 * with up to five supplier quotes beside the previous, predicted and adopted prices and their
 * variation. Two datasets work together. cdsAnaliseColeta holds the inputs with a calculated
 * variation and group caption; cdsAnaliseColeta2 is reloaded for every printed row with that
 * input's quotes, priced per unit by its own calculated field. Preparar opens the inputs with the
 * filter, the configuration and the company, and fills the filter, source and reference captions.
 * GerarRelatorio only prints.
 */
#include "client/reports/RptAnaliseColetaFrm.h"

#include "client/data/CampoArredondado.h"
#include "client/pricebase/calc/AnaliseColeta.h"
#include "client/reports/RelatorioColeta.h"
#include "client/reports/RelatorioPadrao.h"
#include "client/shell/Sessao.h"
#include "client/tabelas/TbConfig.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbFornecedor.h"
#include "client/tabelas/TbFornecedorInsumo.h"
#include "client/tabelas/TbFornecedorInsumoPreco.h"
#include "client/tabelas/TbGrupoInsumo.h"
#include "client/tabelas/TbInsumo.h"
#include "client/tabelas/TbInsumoPreco.h"
#include "core/Formatos.h"

namespace vosk::reports {

namespace {

// Thousands separators and two decimals, with a leading minus for negatives.
const QString Numero = QStringLiteral("#,0.00;-#,0.00");
const QColor Marrom(128, 0, 0);

// The five quote columns, from the unit's right.
constexpr double LarguraCotacao = 24.5;
// Each column k starts 25 mm further right: 106, 131, 156, 181 and 206 mm. Each is 24.5 mm wide,
// so the fifth ends at 230.5, just before ANTERIOR at 231.
double ColunaCotacao(int k)
{
    return 106 + k * 25;
}

double Valor(const data::ClientDataSet &ds, const QString &campo)
{
    return ds.fieldByName(campo)->asFloat();
}

QColor CorDe(pricebase::CorCotacao cor)
{
    // Preto, and any value outside these cases, prints black.
    switch (cor) {
    case pricebase::CorCotacao::Azul:
        return Qt::blue;
    case pricebase::CorCotacao::Vermelho:
        return Qt::red;
    case pricebase::CorCotacao::Preto:
        break;
    }
    return Qt::black;
}

// The calculated fields of an input row: its variation and its group's caption.
void CalcularAnalise(data::ClientDataSet &ds)
{
    // When VariacaoAnalise gives no value, Variacao is cleared so the field reads as null for that
    // row.
    const std::optional<double> v = pricebase::VariacaoAnalise(Valor(ds, "inpr_vl_custo_anterior"),
        Valor(ds, tb_insumo_preco::inpr_vl_adotado), Valor(ds, tb_insumo_preco::inpr_vl_previsto));
    data::Field *variacao = ds.fieldByName(QStringLiteral("Variacao"));
    if (v)
        data::GravarArredondado(*variacao, *v);
    else
        variacao->clear();
    // The group caption is the tree description followed by the two counts, as in "MATERIAIS
    // (3/10)".
    ds.fieldByName(QStringLiteral("DescricaoGrupo"))
        ->setAsString(ds.fieldByName(tb_grupo_insumo::gpin_tx_descricao_tree)->asString()
            + QStringLiteral(" (") + ds.fieldByName(QStringLiteral("gpid_nr_ins_media"))->asString()
            + QLatin1Char('/') + ds.fieldByName(QStringLiteral("gpid_nr_ins_total"))->asString()
            + QLatin1Char(')'));
}

// The price per unit of the input of a quote row.
void CalcularCotacao(data::ClientDataSet &ds)
{
    const std::optional<double> unitario
        = pricebase::PrecoPorUnidade(Valor(ds, tb_fornecedor_insumo_preco::frip_vl_unitario),
            Valor(ds, tb_fornecedor_insumo::frin_vl_fator_conversao));
    data::Field *f = ds.fieldByName(QStringLiteral("ValorUnitario"));
    if (unitario)
        data::GravarArredondado(*f, *unitario);
    else
        f->clear();
}

} // namespace

TRptAnaliseColetaForm::TRptAnaliseColetaForm(data::ConnectionBroker &broker, QWidget *parent)
    : TRptForm(QStringLiteral("Relatório de Análise da Coleta"), broker, parent)
{
    definirRelatorio(rptAnaliseColeta);
    nomearConjunto(cdsAnaliseColeta, "cdsAnaliseColeta");
    nomearConjunto(cdsAnaliseColeta2, "cdsAnaliseColeta2");
    nomearConjunto(cdsConfig, "cdsConfig");
    nomearConjunto(cdsEmpresa, "cdsEmpresa");
    // The command text is left empty here; Preparar and CarregarCotacoes set it before each open.
    PrepararLista(cdsAnaliseColeta, broker, QString());
    cdsAnaliseColeta.addField(
        QStringLiteral("Variacao"), packet::FieldType::Numeric, 0, data::FieldKind::Calculated, 2);
    cdsAnaliseColeta.addField(QStringLiteral("DescricaoGrupo"), packet::FieldType::String, 255,
        data::FieldKind::Calculated);
    cdsAnaliseColeta.OnCalcFields = CalcularAnalise;
    // Sorting by group tree and then description keeps the rows of one group together, which the
    // group band on the tree description relies on.
    cdsAnaliseColeta.setIndexFieldNames(QStringLiteral("%1;%2").arg(
        tb_grupo_insumo::gpin_tx_descricao_tree, tb_insumo::insu_tx_descricao));

    PrepararLista(cdsAnaliseColeta2, broker, QString());
    cdsAnaliseColeta2.addField(QStringLiteral("ValorUnitario"), packet::FieldType::Numeric, 0,
        data::FieldKind::Calculated, 2);
    cdsAnaliseColeta2.OnCalcFields = CalcularCotacao;

    PrepararConfig(cdsConfig, broker);
    PrepararEmpresa(cdsEmpresa, broker, NumeroEmpresa::Simples, true);
    MontarLayout();
}

TRptAnaliseColetaForm::~TRptAnaliseColetaForm() = default;

void TRptAnaliseColetaForm::MontarLayout()
{
    Report &r = rptAnaliseColeta;
    r.setPaper(QPageSize::A4, QPageLayout::Landscape);
    r.dataSource = &m_analise;
    const double w = LarguraUtil(r);

    // Header: the company at the left, the filter in the middle, the title, source, date,
    // period and currency at the right, then the bar of captions.
    Band &h = r.pageHeader;
    const Cabecalho c = CabecalhoEmpresa(
        h, w, m_empresa, QStringLiteral("Relatório de Análise da Coleta"), {true, true});
    c.nome->width = 60;
    c.endereco->width = 60;
    c.endereco->height = 12;
    ppmFiltro = h.addText((w - 128.3) / 2, 0, 128.3, 12, QStringLiteral("FILTRO: "));
    ppmFiltro->name = QStringLiteral("ppmFiltro");
    ppmFiltro->font = FonteCabecalho(false, 7);
    ppmFiltro->align = Align::Center;
    ppmFiltro->wordWrap = true;
    m_fonte = h.addText(w - 44, 5, 44, 4, QStringLiteral("Fonte:"));
    m_fonte->font = FonteCabecalho();
    m_fonte->align = Align::Right;
    // The date, Ref and Moeda move down 4 mm so the source caption can take y = 5; they now sit at
    // 9, 13 and 17 mm.
    for (Text *t : {static_cast<Text *>(c.dataHora), c.referencia, c.moeda})
        t->top += 4;
    m_referencia = c.referencia;
    // c.base was computed before the shift, so 4 is added: 17.5 + 4 = 21.5 for the caption bar,
    // and the header ends at 27.5.
    const double base = c.base + 4;
    Barra(h, base, w, 5);
    Rotulo(h, 0, base + 0.5, 14, QStringLiteral("CÓDIGO"));
    Rotulo(h, 15, base + 0.5, 84, QStringLiteral("DESCRIÇÃO"));
    Rotulo(h, 100, base + 0.5, 6, QStringLiteral("UN"));
    for (int k = 0; k < 5; ++k)
        Rotulo(h, ColunaCotacao(k), base + 0.5, LarguraCotacao,
            QStringLiteral("COTAÇÃO %1").arg(k + 1), Align::Center);
    Rotulo(h, 231, base + 0.5, 17, QStringLiteral("ANTERIOR"), Align::Right);
    Rotulo(h, 249, base + 0.5, 19, QStringLiteral("CALC/ADOT"), Align::Right);
    Rotulo(h, 269, base + 0.5, w - 269, QStringLiteral("% VAR"), Align::Right);
    h.height = base + 6;

    // Group header: the group with its counts and its index.
    Group &g = r.addGroup(tb_grupo_insumo::gpin_tx_descricao_tree);
    g.header.height = 5;
    SombrearLinha(g.header, w, LinhaBranca);
    Text *grupo = g.header.addField(1, 0.5, 220, 4, QStringLiteral("DescricaoGrupo"));
    grupo->font = FonteDetalhe(true);
    Text *indice = g.header.addField(w - 40, 0.5, 39, 4, QStringLiteral("gpid_pr_indice"), Numero);
    indice->font = FonteDetalhe(true);
    indice->align = Align::Right;

    // Detail: one input with its quotes (three lines each).
    Band &d = r.detail;
    // Thirteen millimetres hold three 4 mm quote lines, from 0.5 to 12.5 mm.
    d.height = 13;
    SombrearLinha(d, w, LinhaBranca);
    m_marca = d.addText(0, 0.5, 3, 4, QString());
    d.addField(3, 0.5, 11, 4, tb_insumo::insu_nr_codigo, QStringLiteral("00000"));
    Text *descricao = d.addMemo(15, 0.5, 84.1, 4, tb_insumo::insu_tx_descricao);
    descricao->align = Align::Justify;
    d.addField(100, 0.5, 6, 4, tb_insumo::insu_sg_unidade);
    for (int k = 0; k < 5; ++k) {
        for (int linha = 0; linha < 3; ++linha) {
            // Each quote column has three lines: supplier, unit with factor, and price, with the
            // price right-aligned. The items are kept so each row can fill them.
            Text *t = d.addText(ColunaCotacao(k), 0.5 + linha * 4, LarguraCotacao, 4, QString());
            t->font = FonteDetalhe(false, 6);
            t->align = linha == 2 ? Align::Right : Align::Center;
            m_cotacoes[k][linha] = t;
        }
    }
    Text *anterior = d.addField(231, 0.5, 17, 4, QStringLiteral("inpr_vl_custo_anterior"), Numero);
    anterior->align = Align::Right;
    m_previsto = d.addField(249, 0.5, 19, 4, tb_insumo_preco::inpr_vl_previsto, Numero);
    m_previsto->align = Align::Right;
    m_adotado = d.addField(249, 4.5, 19, 4, tb_insumo_preco::inpr_vl_adotado, Numero);
    m_adotado->align = Align::Right;
    m_adotado->blankWhenZero = true;
    Text *variacao = d.addField(269, 0.5, w - 269, 4, QStringLiteral("Variacao"), Numero);
    variacao->align = Align::Right;
    // Every text except the 6-point quote lines gets the 8-point detail font. This loop must
    // follow the last addField, and the bold adopted price must be set after it, or the loop would
    // undo the bold.
    for (const auto &item : d.items()) {
        if (auto *t = dynamic_cast<Text *>(item.get()); t && t->font.pointSizeF() != 6)
            t->font = FonteDetalhe();
    }
    m_adotado->font = FonteDetalhe(true);
    // PrepararLinha runs before every detail row and reads the current input row.
    d.beforePrint = [this](Band &) { PrepararLinha(); };

    RodapePadrao(r, QString::fromUtf8(ProdutoOrcamentacao), QStringLiteral("RptAnaliseColetaForm"));
}

void TRptAnaliseColetaForm::CarregarCotacoes()
{
    // Closing first lets the new command text take effect. The procedure receives the current
    // input's source and code.
    cdsAnaliseColeta2.close();
    cdsAnaliseColeta2.setCommandText(
        ChamadaProcedimento(QStringLiteral("spb_relacao_analise_coleta_2"),
            {cdsAnaliseColeta.fieldByName(tb_fonte::font_sg_fonte)->asString(),
                cdsAnaliseColeta.fieldByName(tb_insumo::insu_nr_codigo)->asInteger()},
            shell::DialetoFirebird()));
    cdsAnaliseColeta2.open();
}

void TRptAnaliseColetaForm::PrepararLinha()
{
    // Inputs of the basic basket are marked "#" in the narrow first column.
    m_marca->text = cdsAnaliseColeta.fieldByName(tb_insumo_preco::inpr_in_cesta_basica)->asString()
            == QLatin1String("S")
        ? QStringLiteral("#")
        : QString();
    CarregarCotacoes();
    QList<pricebase::CotacaoAnalise> cotacoes;
    // Copies every quote of the input into the list that ColunasDaAnalise takes, together with the
    // input's own supplier and its price limits.
    for (cdsAnaliseColeta2.first(); !cdsAnaliseColeta2.eof(); cdsAnaliseColeta2.next())
        cotacoes.append({int(cdsAnaliseColeta2.fieldByName(tb_fornecedor::forn_nr_codigo)
                                 ->asInteger()),
            cdsAnaliseColeta2.fieldByName(tb_fornecedor::forn_tx_fantasia)->asString(),
            cdsAnaliseColeta2.fieldByName(tb_fornecedor_insumo::frin_sg_unidade_coleta)->asString(),
            Valor(cdsAnaliseColeta2, tb_fornecedor_insumo::frin_vl_fator_conversao),
            Valor(cdsAnaliseColeta2, tb_fornecedor_insumo_preco::frip_vl_unitario)});
    const QList<pricebase::ColunaCotacao> colunas = pricebase::ColunasDaAnalise(cotacoes,
        int(cdsAnaliseColeta.fieldByName(tb_fornecedor::forn_nr_codigo)->asInteger()),
        Valor(cdsAnaliseColeta, tb_insumo_preco::inpr_vl_limite_inferior),
        Valor(cdsAnaliseColeta, tb_insumo_preco::inpr_vl_limite_superior));
    // Only the first five columns print. A slot with no column is emptied and set to black, since
    // these reused items would otherwise keep the previous row's text and colour.
    for (int k = 0; k < 5; ++k) {
        const bool tem = k < colunas.size();
        const QStringList linhas = tem
            ? QStringList {colunas[k].fornecedor, colunas[k].unidadeFator, colunas[k].preco}
            : QStringList {QString(), QString(), QString()};
        for (int linha = 0; linha < 3; ++linha) {
            m_cotacoes[k][linha]->text = linhas[linha];
            m_cotacoes[k][linha]->color = tem ? CorDe(colunas[k].cor) : QColor(Qt::black);
        }
    }
    // An input with no quotes shows its predicted and adopted prices in dark red (128, 0, 0).
    const QColor precos = cotacoes.isEmpty() ? Marrom : QColor(Qt::black);
    m_previsto->color = m_adotado->color = precos;
}

void TRptAnaliseColetaForm::Preparar(const QString &filtro, const QString &descricao)
{
    cdsAnaliseColeta.close();
    cdsAnaliseColeta.setCommandText(ChamadaProcedimento(
        QStringLiteral("spb_relacao_analise_coleta"), {}, shell::DialetoFirebird()));
    cdsAnaliseColeta.open();
    // The filter is applied after the open and switched on only when it is non-empty, so an empty
    // filter prints every row.
    cdsAnaliseColeta.setFilter(filtro);
    cdsAnaliseColeta.setFiltered(!filtro.isEmpty());
    ppmFiltro->text = QStringLiteral("FILTRO: ") + descricao;

    cdsConfig.close();
    cdsConfig.open();
    // The source and reference captions read the configuration row just opened; PeriodoAberto
    // needs it open.
    m_fonte->text = QStringLiteral("Fonte: ")
        + cdsConfig.fieldByName(tb_config::conf_sg_fonte_padrao)->asString();
    m_referencia->text = QStringLiteral("Ref : ") + PeriodoAberto(cdsConfig);
    // The company is reopened so the header reads it anew.
    cdsEmpresa.close();
    cdsEmpresa.open();
}

void TRptAnaliseColetaForm::GerarRelatorio()
{
    // Prints whatever Preparar last loaded.
    Imprimir(rptAnaliseColeta);
}

} // namespace vosk::reports
