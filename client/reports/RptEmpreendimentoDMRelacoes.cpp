// The lists of inputs and services of the undertaking and of a work, and their ABC curves,
// each curve also drawn as a chart under its table.

#include "client/reports/GraficoCurvaABC.h"
#include "client/reports/LayoutEmpreendimento.h"
#include "client/reports/RptEmpreendimentoDM.h"
#include "client/reports/calc/CurvaABC.h"
#include "client/reports/engine/Formatting.h"
#include "client/reports/engine/TextMeasure.h"
#include "client/tabelas/TbComposicaoResumo.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbEmpreendimentoInsumo.h"
#include "client/tabelas/TbEmpreendimentoObra.h"
#include "client/tabelas/TbEmpreendimentoServico.h"
#include "client/tabelas/TbGrupoServico.h"
#include "client/tabelas/TbInsumo.h"
#include "client/tabelas/TbServico.h"
#include "core/Formatos.h"

namespace vosk::reports {

using namespace layout;

namespace {

// Builds the report layouts for the undertaking's or a work's list of inputs, list of services and
// ABC curves of both. Each public method describes its columns in a Lista.
// MontarListaEmpreendimento turns that into the paper, header, captions, shaded detail band and
// footer, and returns the detail texts in column order. Each method then adds what its report
// needs: the price column's name and visibility, group headings, or, for the curves, a running
// share. That share is kept in a shared list that is cleared before each print, grows by one point
// per row and is read by the summary's chart. Dinheiro and Quantidade are the masks for money and
// quantities.
const QString Dinheiro = QStringLiteral("##,##0.00");
// Four decimals for quantities, against two for money.
const QString Quantidade = QStringLiteral("##,##0.0000");

// A column of a list: its caption and the field its rows print under it (none: the layout
// fills the column itself).
struct ColunaLista
{
    // Left edge and width of the column. The lists leave a gap of one between columns: 0.5 + 24 =
    // 24.5, and the next column starts at 25.
    double esquerda;
    double largura;
    QString titulo;
    // Left empty, the row gets no text in this column, and MontarListaEmpreendimento returns
    // nullptr at its index.
    QString campo = {};
    QString formato = {};
    Align alinhamento = Align::Left;
    bool memo = false; // the description, wrapped on its width
    // Prints nothing instead of a zero. The productive and unproductive quantities use this.
    bool brancoSeZero = false;
};

// A list of the undertaking's or of a work's rows: A4 landscape or portrait, the header with
// the title of the undertaking's list or of the work's (then with the work's lines), the column
// captions, the rows shaded one by one with their fields, the footer with the identifier.
struct Lista
{
    QPageLayout::Orientation orientacao;
    QString tituloEmpreendimento, tituloObra;
    QString identificadorEmpreendimento, identificadorObra;
    std::vector<ColunaLista> colunas;
    bool referenciaCurtaObra = false; // the work's list reads "Ref: "
};

// The full row width for the list's orientation, used to shade a whole row.
double largura(const Lista &l)
{
    return l.orientacao == QPageLayout::Landscape ? Paisagem : Retrato;
}

// Returns one pointer per column, in the order of l.colunas, null where the column has neither
// memo nor field, so a caller can pick a column's text by its index. linhaBranca is passed on by
// reference, so the caller can hand the same flag to its own shaded bands.
std::vector<Text *> MontarListaEmpreendimento(Report &r, const FontesCabecalho &f,
    DataSource &linhas, const Lista &l, bool obra, bool &linhaBranca)
{
    r.setPaper(QPageSize::A4, l.orientacao);
    r.dataSource = &linhas;
    CabecalhoEmpreendimento c;
    c.titulo = obra ? l.tituloObra : l.tituloEmpreendimento;
    c.obra = obra;
    c.enderecoObra = obra;
    if (obra && l.referenciaCurtaObra)
        c.rotuloReferencia = QStringLiteral("Ref: ");
    // MontarCabecalho returns the height below the header, where the captions start.
    const double topo = MontarCabecalho(r, f, c);
    std::vector<ColunaRotulo> rotulos;
    for (const ColunaLista &k : l.colunas)
        rotulos.push_back({k.esquerda, k.largura, k.titulo, k.alinhamento});
    MontarColunas(r, topo, rotulos);

    Band &d = r.detail;
    // Rows are 4.5 high, with their texts set 0.3 down at height 4.
    d.height = 4.5;
    SombrearLinha(d, largura(l), linhaBranca);
    std::vector<Text *> textos;
    for (const ColunaLista &k : l.colunas) {
        Text *t = nullptr;
        // The description wraps within its width as a memo and gets the detail font here.
        if (k.memo) {
            t = d.addMemo(k.esquerda, 0.3, k.largura, 4, k.campo);
            t->font = FonteDetalhe();
        } else if (!k.campo.isEmpty()) {
            t = Campo(d, k.esquerda, 0.3, k.largura, k.campo, k.formato, k.alinhamento);
            t->blankWhenZero = k.brancoSeZero;
        }
        // Pushed even when null, so each text's index stays equal to its column's.
        textos.push_back(t);
    }
    MontarRodape(r, obra ? l.identificadorObra : l.identificadorEmpreendimento);
    return textos;
}

} // namespace

// --- the lists

void TRptEmpreendimentoDataModule::RelacaoInsumos(
    Report &r, bool obra, const ImpressaoRelatorio &impressao)
{
    // The last column ends at w - 0.5, the same margin as the first column's 0.5: 250 + (w -
    // 250.5) = w - 0.5.
    const double w = Paisagem;
    const Lista lista {QPageLayout::Landscape,
        QStringLiteral("RELAÇÃO DE INSUMOS DO EMPREENDIMENTO"),
        QStringLiteral("RELAÇÃO DE INSUMOS DA OBRA"),
        QStringLiteral("rptRelacaoInsumoEmpreendimento"), QStringLiteral("rptRelacaoInsumoObra"),
        {{0.5, 24, QStringLiteral("CÓDIGO"), QStringLiteral("Codigo")},
            {25, 130, QStringLiteral("DESCRIÇÃO"), tb_insumo::insu_tx_descricao, {}, Align::Left,
                true},
            {156, 12, QStringLiteral("UN"), tb_insumo::insu_sg_unidade, {}, Align::Center},
            {169, 26, QStringLiteral("QTD PROD"), tb_composicao_resumo::insu_qn_produtiva,
                Quantidade, Align::Right, false, true},
            {196, 26, QStringLiteral("QTD IMPR"), tb_composicao_resumo::insu_qn_improdutiva,
                Quantidade, Align::Right, false, true},
            {223, 26, QStringLiteral("QUANT"), tb_empreendimento_insumo::insu_qn_total, Quantidade,
                Align::Right},
            {250, w - 250.5, QStringLiteral("CUSTO UNIT"),
                tb_empreendimento_insumo::insu_vl_custo_unitario, Dinheiro, Align::Right}}};
    const std::vector<Text *> textos = MontarListaEmpreendimento(
        r, fontesCabecalho(), dbpRelacaoInsumoEmpreendimento, lista, obra, m_linhaBranca);
    // The last column is the unit cost, which has a field, so this pointer is not null. Its name
    // depends on the list, and it shows only when the print options ask for the price.
    Text *preco = textos.back();
    preco->name = obra ? QStringLiteral("dbtPrecoUnitEmpr") : QStringLiteral("dbtPrecoUnit");
    preco->visible = impressao.precoUnitario;

    // The kind's heading, shaded as a row.
    Group &g = r.addGroup(QStringLiteral("Grupo"));
    g.header.height = 4.5;
    // Shaded with the same flag that MontarListaEmpreendimento gave the detail rows.
    SombrearLinha(g.header, w, m_linhaBranca);
    Campo(g.header, 0.5, 0.3, 150, QStringLiteral("Grupo"))->font = FonteDetalhe(true);
}

void TRptEmpreendimentoDataModule::RelacaoServicos(Report &r, bool obra)
{
    const double w = Retrato;
    const Lista lista {QPageLayout::Portrait,
        QStringLiteral("RELAÇÃO DE SERVIÇOS DO EMPREENDIMENTO"),
        QStringLiteral("RELAÇÃO DE SERVIÇOS DA OBRA"),
        QStringLiteral("rptRelacaoServicoEmpreendimento"), QStringLiteral("rptRelacaoServicoObra"),
        {{0.5, 24, QStringLiteral("CÓDIGO"), QStringLiteral("Codigo")},
            {25, 105, QStringLiteral("DESCRIÇÃO"), tb_servico::serv_tx_descricao, {}, Align::Left,
                true},
            {131, 12, QStringLiteral("UN"), tb_servico::serv_sg_unidade, {}, Align::Center},
            {144, 26, QStringLiteral("CUSTO"), tb_empreendimento_servico::serv_vl_custo_unitario,
                Dinheiro, Align::Right},
            {171, w - 171.5, QStringLiteral("PREÇO"),
                tb_empreendimento_servico::serv_vl_preco_unitario, Dinheiro, Align::Right}}};
    DataSource &s = dbpRelacaoServicoEmpreendimento;
    // The returned texts are not needed here.
    MontarListaEmpreendimento(r, fontesCabecalho(), s, lista, obra, m_linhaBranca);

    // A group heading counts the undertaking's services of the group and its subgroups; a
    // group without any prints none.
    Group &g = r.addGroup(tb_grupo_servico::gpsv_nr_codigo);
    Band &cab = g.header;
    cab.height = 4.5;
    SombrearLinha(cab, w, m_linhaBranca);
    Text *titulo = cab.addText(0.5, 0.3, w - 1, 4, QString());
    titulo->font = FonteDetalhe(true);
    // Runs for each group heading. The count uses the current row's undertaking and group codes.
    // With n = 12 the heading reads the tree description followed by "(12)"; with n = 0 the band
    // is hidden. s is a member of this module and is captured by reference.
    cab.beforePrint = [this, titulo, &s](Band &b) {
        const int n = ContarServicosGrupo(s.value(tb_empreendimento::empr_nr_codigo).toLongLong(),
            s.value(tb_grupo_servico::gpsv_nr_codigo).toLongLong());
        b.visible = n > 0;
        titulo->text = s.value(tb_grupo_servico::gpsv_tx_descricao_tree).toString()
            + QLatin1Char('(') + formatarNumero(n, QStringLiteral("##,###,##0")) + QLatin1Char(')');
    };
}

// --- the ABC curves

namespace {

// The running shares of a curve's rows, from which its chart is drawn; each print starts them
// again.
using PontosCurva = std::shared_ptr<QList<double>>;

// The chart under a curve's table, drawn from the running shares its rows collected.
void GraficoNoSumario(
    Band &s, double topo, double largura, const PontosCurva &pontos, const QString &titulo)
{
    // The chart is 62 high across the given width. With keepAspectRatio off, the image fills that
    // box exactly.
    const double altura = 62;
    Image *grafico = s.addImage(0, topo, largura, altura);
    grafico->keepAspectRatio = false;
    // Drawn when the summary prints, after every row has added its point, so the chart gets the
    // whole curve. The lambda holds its own copy of the shared pointer.
    grafico->beforePrint = [pontos, largura, altura, titulo](Item &item) {
        static_cast<Image &>(item).image
            = DesenharCurvaABC(*pontos, QSizeF(largura, altura), titulo);
    };
    // The band grows to hold the chart plus 1: 16 + 62 + 1 = 79 under the input curve, and 1 + 62
    // + 1 = 64 under the service curve.
    s.height = topo + altura + 1;
}

// The five category labels of an input curve's summary on one line, each printed whole,
// however long its figures.
void CategoriasNoSumario(Band &s, const Categorias &totais, const Categorias &percentuais)
{
    const double w = Paisagem;
    const char *rotulos[] = {"EQUIPAMENTO: ", "MATERIAL: ", "PESSOAL: ", "TERCEIRO: ", "OUTROS: "};
    std::vector<Text *> categorias;
    for (int i = 0; i < 5; ++i) {
        // Starting layout: five equal slots of (w - 2) / 5 from left 1. The placeholder text is
        // replaced when the band prints.
        Text *t = s.addText(1 + i * (w - 2) / 5, 1.5, (w - 2) / 5, 4, QStringLiteral("0,00 (0%)"));
        t->font = FonteCabecalho(true);
        categorias.push_back(t);
    }
    // Totals and percentages are copied into the lambda, so the values passed while the layout is
    // built are the ones printed. The label array is copied too.
    s.beforePrint = [categorias, rotulos, totais, percentuais, w](Band &) {
        TextMeasure medida;
        const QFont fonte = FonteCabecalho(true);
        QList<double> larguras;
        for (size_t i = 0; i < categorias.size(); ++i) {
            Text *t = categorias[i];
            // Each label is followed by its total in Dinheiro and its share in parentheses with
            // two decimals and a percent sign.
            t->text = QLatin1String(rotulos[i]) + formatarNumero(totais[i], Dinheiro)
                + QLatin1Char(' ') + formatarNumero(percentuais[i], QStringLiteral("(##,##0.00%)"));
            // Each text's measured width plus 1 is what DistribuirLegendas has to fit into w - 2.
            larguras.append(medida.width(medida.font(fonte), t->text) + 1);
        }
        // DistribuirLegendas returns a left offset and a width per label, plus a scale. The font
        // size below is 8 times that scale, so all five labels fit one line.
        const LinhaLegendas linha = DistribuirLegendas(larguras, w - 2);
        for (size_t i = 0; i < categorias.size(); ++i) {
            Text *t = categorias[i];
            // The offsets are taken from the margin at 1.
            t->left = 1 + linha.esquerdas.at(qsizetype(i));
            t->width = linha.larguras.at(qsizetype(i));
            t->font = FonteCabecalho(true, 8 * linha.escala);
        }
    };
}

} // namespace

void TRptEmpreendimentoDataModule::CurvaInsumos(
    Report &r, bool obra, const ImpressaoRelatorio &impressao)
{
    const double w = Paisagem;
    // CUSTO UNIT reads insu_vl_custo_unitario for a work and the CustoComEncargo field for the
    // undertaking. % AC has no field; its text is added below.
    const Lista lista {QPageLayout::Landscape,
        QStringLiteral("CURVA ABC DE INSUMOS DO EMPREENDIMENTO"),
        QStringLiteral("CURVA ABC DE INSUMOS DA OBRA"),
        QStringLiteral("rptCurvaABCInsumoEmpreendimento"), QStringLiteral("rptCurvaABCInsumoObra"),
        {{0.5, 22, QStringLiteral("CÓDIGO"), QStringLiteral("Codigo")},
            {23, 98, QStringLiteral("DESCRIÇÃO"), tb_insumo::insu_tx_descricao, {}, Align::Left,
                true},
            {122, 10, QStringLiteral("UN"), tb_insumo::insu_sg_unidade, {}, Align::Center},
            {133, 22, QStringLiteral("QTD PROD"), tb_composicao_resumo::insu_qn_produtiva,
                Quantidade, Align::Right, false, true},
            {156, 22, QStringLiteral("QTD IMPR"), tb_composicao_resumo::insu_qn_improdutiva,
                Quantidade, Align::Right, false, true},
            {179, 22, QStringLiteral("QUANT"), tb_empreendimento_insumo::insu_qn_total, Quantidade,
                Align::Right},
            {202, 22, QStringLiteral("CUSTO UNIT"),
                obra ? tb_empreendimento_insumo::insu_vl_custo_unitario
                     : QStringLiteral("CustoComEncargo"),
                Dinheiro, Align::Right},
            {225, 26, QStringLiteral("VALOR TOTAL"), tb_empreendimento_insumo::insu_vl_total,
                Dinheiro, Align::Right},
            {252, 15, QStringLiteral("% SI"), tb_empreendimento_insumo::insu_pr_total, Dinheiro,
                Align::Right},
            {268, w - 268.5, QStringLiteral("% AC"), {}, {}, Align::Right}}};
    DataSource &linhas = dbpRelacaoInsumoEmpreendimento;
    MontarListaEmpreendimento(r, fontesCabecalho(), linhas, lista, obra, m_linhaBranca);

    // The running share, printed and kept for the chart; each print starts it again.
    const PontosCurva pontos = std::make_shared<QList<double>>();
    // Cleared at the start of each print, so a second print does not add to the first print's
    // points.
    r.beforePrint = [pontos] { pontos->clear(); };
    // Fills the % AC column, which has no field, at that column's left and width.
    Text *acumulado = r.detail.addText(268, 0.3, w - 268.5, 4, QString());
    acumulado->font = FonteDetalhe();
    acumulado->align = Align::Right;
    // Each row adds its insu_pr_total to the last running share, and the row prints that last
    // share. Shares 40, 25 and 10 give the points 40, 65 and 75.
    r.detail.beforePrint = [pontos, acumulado, &linhas](Band &) {
        const double anterior = pontos->isEmpty() ? 0 : pontos->constLast();
        pontos->append(anterior + toDouble(linhas.value(tb_empreendimento_insumo::insu_pr_total)));
        acumulado->text = formatarNumero(pontos->constLast(), QStringLiteral("#,##0.00"));
    };

    // The categories, the direct cost in words and in figures, the chart.
    Band &s = r.summary;
    Barra(s, 1, w, 5);
    CategoriasNoSumario(s, impressao.TotaisCategoria, impressao.PercentuaisCategoria);
    // The direct cost comes from the work's data source or the undertaking's, with the matching
    // field in campo.
    DataSource &totais = obra ? static_cast<DataSource &>(dbpEmpreendimentoObra)
                              : static_cast<DataSource &>(dbpEmpreendimento);
    const QString campo = obra ? tb_empreendimento_obra::obra_vl_custo_direto
                               : tb_empreendimento::empr_vl_custo_direto;
    // The amount in words goes on the left and in figures on the right. Both read campo from
    // totais on the line at 7.5, below the categories at 1.5.
    ValorPorExtensoMemo(s, 1, 7.5, 160, totais, campo);
    Legenda(s, 165, 7.5, 85,
        obra ? QStringLiteral("CUSTO TOTAL DA OBRA ======>")
             : QStringLiteral("CUSTO TOTAL DO EMPREENDIMENTO ======>"),
        true, Align::Right);
    Campo(s, 251, 7.5, w - 251.5, campo, Dinheiro, Align::Right, &totais)->font
        = FonteCabecalho(true);
    // The chart starts at 16, below the category and total lines.
    GraficoNoSumario(s, 16, w, pontos, QStringLiteral("Insumos"));
}

void TRptEmpreendimentoDataModule::CurvaServicos(Report &r, bool obra)
{
    const double w = Paisagem;
    Lista lista {QPageLayout::Landscape, QStringLiteral("CURVA ABC DE SERVIÇOS DO EMPREENDIMENTO"),
        QStringLiteral("CURVA ABC DE SERVIÇOS DA OBRA"),
        QStringLiteral("rptCurvaABCServicoEmpreendimento"),
        QStringLiteral("rptCurvaABCServicoObra"),
        {{0.5, 24, QStringLiteral("CÓDIGO"), QStringLiteral("Codigo")},
            {25, 135, QStringLiteral("DESCRIÇÃO"), tb_servico::serv_tx_descricao, {}, Align::Left,
                true},
            {161, 12, QStringLiteral("UN"), tb_servico::serv_sg_unidade, {}, Align::Center},
            {174, 26, QStringLiteral("QUANT"), tb_empreendimento_servico::serv_qn_total, Quantidade,
                Align::Right},
            {201, 26, QStringLiteral("CUSTO UNIT"),
                tb_empreendimento_servico::serv_vl_custo_unitario, Dinheiro, Align::Right},
            {228, 32, QStringLiteral("CUSTO TOTAL"), tb_empreendimento_servico::serv_vl_total,
                Dinheiro, Align::Right},
            {261, w - 261.5, QStringLiteral("(%)"), tb_empreendimento_servico::serv_pr_total,
                Dinheiro, Align::Right}}};
    // The work's header reads "Ref: " here, which is why lista is not const.
    lista.referenciaCurtaObra = true;
    // A work's curve reads its own dataset; the undertaking's curve reads the services list
    // source.
    DataSetSource &linhas = obra ? dbpCurvaABCServicoObra : dbpRelacaoServicoEmpreendimento;
    MontarListaEmpreendimento(r, fontesCabecalho(), linhas, lista, obra, m_linhaBranca);

    const PontosCurva pontos = std::make_shared<QList<double>>();
    r.beforePrint = [pontos] { pontos->clear(); };
    // These points only feed the chart; this curve prints no running column.
    r.detail.beforePrint = [pontos, &linhas](Band &) {
        pontos->append((pontos->isEmpty() ? 0 : pontos->constLast())
            + toDouble(linhas.value(tb_empreendimento_servico::serv_pr_total)));
    };
    // There are no category or total lines here, so the chart starts at 1.
    GraficoNoSumario(r.summary, 1, w, pontos, QStringLiteral("Serviços"));
}

} // namespace vosk::reports
