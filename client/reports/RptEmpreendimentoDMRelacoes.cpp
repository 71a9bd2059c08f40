// The lists of inputs and services of the undertaking and of a work, and their ABC curves,
// each curve also drawn as a chart under its table.

#include "client/budget/campos/CamposEmpreendimento.h"
#include "client/budget/campos/CamposInsumo.h"
#include "client/budget/campos/CamposObra.h"
#include "client/budget/campos/CamposServico.h"
#include "client/pricebase/tabelas/TbGrupoServico.h"
#include "client/reports/GraficoCurvaABC.h"
#include "client/reports/LayoutEmpreendimento.h"
#include "client/reports/RptEmpreendimentoDM.h"
#include "client/reports/calc/CurvaABC.h"
#include "client/reports/engine/Formatting.h"
#include "client/reports/engine/TextMeasure.h"
#include "core/Formatos.h"

namespace vosk::reports {

namespace cemp = budget::campos::empreendimento;
namespace cins = budget::campos::insumo;
namespace cobra = budget::campos::obra;
namespace cserv = budget::campos::servico;
namespace tb_grupo_servico = pricebase::tb_grupo_servico;

using namespace layout;

namespace {

const QString Dinheiro = QStringLiteral("##,##0.00");
const QString Quantidade = QStringLiteral("##,##0.0000");

CabecalhoEmpreendimento cabecalhoLista(const QString &titulo, bool obra)
{
    CabecalhoEmpreendimento c;
    c.titulo = titulo;
    c.obra = obra;
    c.enderecoObra = obra;
    return c;
}

} // namespace

void TRptEmpreendimentoDataModule::RelacaoInsumos(Report &r, bool obra)
{
    r.setPaper(QPageSize::A4, QPageLayout::Landscape);
    r.dataSource = &dbpRelacaoInsumoEmpreendimento;
    const double w = Paisagem;
    const double topo = MontarCabecalho(r, *this,
        cabecalhoLista(obra ? QStringLiteral("RELAÇÃO DE INSUMOS DA OBRA")
                            : QStringLiteral("RELAÇÃO DE INSUMOS DO EMPREENDIMENTO"),
            obra));
    MontarColunas(r, topo,
        {{0.5, 24, QStringLiteral("CÓDIGO")}, {25, 130, QStringLiteral("DESCRIÇÃO")},
            {156, 12, QStringLiteral("UN"), Align::Center},
            {169, 26, QStringLiteral("QTD PROD"), Align::Right},
            {196, 26, QStringLiteral("QTD IMPR"), Align::Right},
            {223, 26, QStringLiteral("QUANT"), Align::Right},
            {250, w - 250.5, QStringLiteral("CUSTO UNIT"), Align::Right}});

    Group &g = r.addGroup(QStringLiteral("Grupo"));
    g.header.height = 4.5;
    SombrearLinha(g.header, w, LinhaBranca);
    Campo(g.header, 0.5, 0.3, 150, QStringLiteral("Grupo"))->font = FonteDetalhe(true);

    Band &d = r.detail;
    d.height = 4.5;
    SombrearLinha(d, w, LinhaBranca);
    Campo(d, 0.5, 0.3, 24, QStringLiteral("Codigo"));
    d.addMemo(25, 0.3, 130, 4, cins::Descricao)->font = FonteDetalhe();
    Campo(d, 156, 0.3, 12, cins::Unidade, {}, Align::Center);
    for (const auto &[x, campo] : {std::pair {169.0, cins::QuantidadeProdutiva},
             std::pair {196.0, cins::QuantidadeImprodutiva}})
        Campo(d, x, 0.3, 26, campo, Quantidade, Align::Right)->blankWhenZero = true;
    Campo(d, 223, 0.3, 26, cins::QuantidadeTotal, Quantidade, Align::Right);
    Text *preco = Campo(d, 250, 0.3, w - 250.5, cins::CustoUnitario, Dinheiro, Align::Right);
    preco->name = obra ? QStringLiteral("dbtPrecoUnitEmpr") : QStringLiteral("dbtPrecoUnit");
    (obra ? dbtPrecoUnitEmpr : dbtPrecoUnit) = preco;
    MontarRodape(r,
        obra ? QStringLiteral("rptRelacaoInsumoObra")
             : QStringLiteral("rptRelacaoInsumoEmpreendimento"));
}

void TRptEmpreendimentoDataModule::MontarRelacoesInsumo()
{
    RelacaoInsumos(rptRelacaoInsumoEmpreendimento, false);
    RelacaoInsumos(rptRelacaoInsumoObra, true);
}

void TRptEmpreendimentoDataModule::RelacaoServicos(Report &r, bool obra)
{
    r.setPaper(QPageSize::A4, QPageLayout::Portrait);
    r.dataSource = &dbpRelacaoServicoEmpreendimento;
    const double w = Retrato;
    const double topo = MontarCabecalho(r, *this,
        cabecalhoLista(obra ? QStringLiteral("RELAÇÃO DE SERVIÇOS DA OBRA")
                            : QStringLiteral("RELAÇÃO DE SERVIÇOS DO EMPREENDIMENTO"),
            obra));
    MontarColunas(r, topo,
        {{0.5, 24, QStringLiteral("CÓDIGO")}, {25, 105, QStringLiteral("DESCRIÇÃO")},
            {131, 12, QStringLiteral("UN"), Align::Center},
            {144, 26, QStringLiteral("CUSTO"), Align::Right},
            {171, w - 171.5, QStringLiteral("PREÇO"), Align::Right}});

    // A group heading counts the undertaking's services of the group and its subgroups; a
    // group without any prints none.
    Group &g = r.addGroup(cserv::Grupo);
    Band &cab = g.header;
    cab.height = 4.5;
    SombrearLinha(cab, w, LinhaBranca);
    Text *titulo = cab.addText(0.5, 0.3, w - 1, 4, QString());
    titulo->font = FonteDetalhe(true);
    cab.beforePrint = [this, titulo](Band &b) {
        DataSource &s = dbpRelacaoServicoEmpreendimento;
        const int n = ContarServicosGrupo(
            s.value(cins::Empreendimento).toLongLong(), s.value(cserv::Grupo).toLongLong());
        b.visible = n > 0;
        titulo->text = s.value(tb_grupo_servico::gpsv_tx_descricao_tree).toString()
            + QLatin1Char('(') + formatarNumero(n, QStringLiteral("##,###,##0")) + QLatin1Char(')');
    };

    Band &d = r.detail;
    d.height = 4.5;
    SombrearLinha(d, w, LinhaBranca);
    Campo(d, 0.5, 0.3, 24, QStringLiteral("Codigo"));
    d.addMemo(25, 0.3, 105, 4, cserv::Descricao)->font = FonteDetalhe();
    Campo(d, 131, 0.3, 12, cserv::Unidade, {}, Align::Center);
    Campo(d, 144, 0.3, 26, cserv::CustoUnitario, Dinheiro, Align::Right);
    Campo(d, 171, 0.3, w - 171.5, cserv::PrecoUnitario, Dinheiro, Align::Right);
    MontarRodape(r,
        obra ? QStringLiteral("rptRelacaoServicoObra")
             : QStringLiteral("rptRelacaoServicoEmpreendimento"));
}

void TRptEmpreendimentoDataModule::MontarRelacoesServico()
{
    RelacaoServicos(rptRelacaoServicoEmpreendimento, false);
    RelacaoServicos(rptRelacaoServicoObra, true);
}

// The chart under a curve's table, drawn from the running shares its rows collected.
static void GraficoNoSumario(
    Band &s, double topo, double largura, QList<double> &pontos, const QString &titulo)
{
    const double altura = 62;
    Image *grafico = s.addImage(0, topo, largura, altura);
    grafico->keepAspectRatio = false;
    grafico->beforePrint = [&pontos, largura, altura, titulo](Item &item) {
        static_cast<Image &>(item).image
            = DesenharCurvaABC(pontos, QSizeF(largura, altura), titulo);
    };
    s.height = topo + altura + 1;
}

void TRptEmpreendimentoDataModule::CurvaInsumos(Report &r, bool obra)
{
    r.setPaper(QPageSize::A4, QPageLayout::Landscape);
    r.dataSource = &dbpRelacaoInsumoEmpreendimento;
    const double w = Paisagem;
    const double topo = MontarCabecalho(r, *this,
        cabecalhoLista(obra ? QStringLiteral("CURVA ABC DE INSUMOS DA OBRA")
                            : QStringLiteral("CURVA ABC DE INSUMOS DO EMPREENDIMENTO"),
            obra));
    MontarColunas(r, topo,
        {{0.5, 22, QStringLiteral("CÓDIGO")}, {23, 98, QStringLiteral("DESCRIÇÃO")},
            {122, 10, QStringLiteral("UN"), Align::Center},
            {133, 22, QStringLiteral("QTD PROD"), Align::Right},
            {156, 22, QStringLiteral("QTD IMPR"), Align::Right},
            {179, 22, QStringLiteral("QUANT"), Align::Right},
            {202, 22, QStringLiteral("CUSTO UNIT"), Align::Right},
            {225, 26, QStringLiteral("VALOR TOTAL"), Align::Right},
            {252, 15, QStringLiteral("% SI"), Align::Right},
            {268, w - 268.5, QStringLiteral("% AC"), Align::Right}});
    // Each print starts the running share again.
    r.beforePrint = [this] {
        PercentualAcumulado = 0;
        m_pontosCurva.clear();
    };

    Band &d = r.detail;
    d.height = 4.5;
    SombrearLinha(d, w, LinhaBranca);
    Campo(d, 0.5, 0.3, 22, QStringLiteral("Codigo"));
    d.addMemo(23, 0.3, 98, 4, cins::Descricao)->font = FonteDetalhe();
    Campo(d, 122, 0.3, 10, cins::Unidade, {}, Align::Center);
    for (const auto &[x, campo] : {std::pair {133.0, cins::QuantidadeProdutiva},
             std::pair {156.0, cins::QuantidadeImprodutiva}})
        Campo(d, x, 0.3, 22, campo, Quantidade, Align::Right)->blankWhenZero = true;
    Campo(d, 179, 0.3, 22, cins::QuantidadeTotal, Quantidade, Align::Right);
    Campo(d, 202, 0.3, 22, obra ? cins::CustoUnitario : QStringLiteral("CustoComEncargo"), Dinheiro,
        Align::Right);
    Campo(d, 225, 0.3, 26, cins::ValorTotal, Dinheiro, Align::Right);
    Campo(d, 252, 0.3, 15, cins::PercentualTotal, Dinheiro, Align::Right);
    Text *acumulado = d.addText(268, 0.3, w - 268.5, 4, QString());
    acumulado->font = FonteDetalhe();
    acumulado->align = Align::Right;
    d.beforePrint = [this, acumulado](Band &) {
        PercentualAcumulado
            += toDouble(dbpRelacaoInsumoEmpreendimento.value(cins::PercentualTotal));
        m_pontosCurva.append(PercentualAcumulado);
        acumulado->text = formatarNumero(PercentualAcumulado, QStringLiteral("#,##0.00"));
    };

    // The categories, the direct cost in words and in figures, the chart.
    Band &s = r.summary;
    Barra(s, 1, w, 5);
    const char *rotulos[] = {"EQUIPAMENTO: ", "MATERIAL: ", "PESSOAL: ", "TERCEIRO: ", "OUTROS: "};
    std::vector<Text *> categorias;
    for (int i = 0; i < 5; ++i) {
        Text *t = s.addText(1 + i * (w - 2) / 5, 1.5, (w - 2) / 5, 4, QStringLiteral("0,00 (0%)"));
        t->font = FonteCabecalho(true);
        categorias.push_back(t);
    }
    // The five labels on the line, every one printed whole, however long its figures.
    s.beforePrint = [this, categorias, rotulos, w](Band &) {
        TextMeasure medida;
        const QFont fonte = FonteCabecalho(true);
        QList<double> larguras;
        for (size_t i = 0; i < categorias.size(); ++i) {
            Text *t = categorias[i];
            t->text = QLatin1String(rotulos[i]) + formatarNumero(TotaisCategoria[i], Dinheiro)
                + QLatin1Char(' ')
                + formatarNumero(PercentuaisCategoria[i], QStringLiteral("(##,##0.00%)"));
            larguras.append(medida.width(medida.font(fonte), t->text) + 1);
        }
        const LinhaLegendas linha = DistribuirLegendas(larguras, w - 2);
        for (size_t i = 0; i < categorias.size(); ++i) {
            Text *t = categorias[i];
            t->left = 1 + linha.esquerdas.at(qsizetype(i));
            t->width = linha.larguras.at(qsizetype(i));
            t->font = FonteCabecalho(true, 8 * linha.escala);
        }
    };
    DataSource &totais = obra ? static_cast<DataSource &>(dbpEmpreendimentoObra)
                              : static_cast<DataSource &>(dbpEmpreendimento);
    const QString campo = obra ? cobra::CustoDireto : cemp::CustoDireto;
    ValorPorExtensoMemo(s, 1, 7.5, 160, totais, campo);
    Legenda(s, 165, 7.5, 85,
        obra ? QStringLiteral("CUSTO TOTAL DA OBRA ======>")
             : QStringLiteral("CUSTO TOTAL DO EMPREENDIMENTO ======>"),
        true, Align::Right);
    Campo(s, 251, 7.5, w - 251.5, campo, Dinheiro, Align::Right, &totais)->font
        = FonteCabecalho(true);
    GraficoNoSumario(s, 16, w, m_pontosCurva, QStringLiteral("Insumos"));
    MontarRodape(r,
        obra ? QStringLiteral("rptCurvaABCInsumoObra")
             : QStringLiteral("rptCurvaABCInsumoEmpreendimento"));
}

void TRptEmpreendimentoDataModule::MontarCurvasInsumo()
{
    CurvaInsumos(rptCurvaABCInsumoEmpreendimento, false);
    CurvaInsumos(rptCurvaABCInsumoObra, true);
}

void TRptEmpreendimentoDataModule::CurvaServicos(Report &r, bool obra)
{
    r.setPaper(QPageSize::A4, QPageLayout::Landscape);
    DataSetSource &linhas = obra ? dbpCurvaABCServicoObra : dbpRelacaoServicoEmpreendimento;
    r.dataSource = &linhas;
    const double w = Paisagem;
    CabecalhoEmpreendimento c
        = cabecalhoLista(obra ? QStringLiteral("CURVA ABC DE SERVIÇOS DA OBRA")
                              : QStringLiteral("CURVA ABC DE SERVIÇOS DO EMPREENDIMENTO"),
            obra);
    if (obra)
        c.rotuloReferencia = QStringLiteral("Ref: ");
    const double topo = MontarCabecalho(r, *this, c);
    MontarColunas(r, topo,
        {{0.5, 24, QStringLiteral("CÓDIGO")}, {25, 135, QStringLiteral("DESCRIÇÃO")},
            {161, 12, QStringLiteral("UN"), Align::Center},
            {174, 26, QStringLiteral("QUANT"), Align::Right},
            {201, 26, QStringLiteral("CUSTO UNIT"), Align::Right},
            {228, 32, QStringLiteral("CUSTO TOTAL"), Align::Right},
            {261, w - 261.5, QStringLiteral("(%)"), Align::Right}});
    r.beforePrint = [this] { m_pontosCurva.clear(); };

    Band &d = r.detail;
    d.height = 4.5;
    SombrearLinha(d, w, LinhaBranca);
    Campo(d, 0.5, 0.3, 24, QStringLiteral("Codigo"));
    d.addMemo(25, 0.3, 135, 4, cserv::Descricao)->font = FonteDetalhe();
    Campo(d, 161, 0.3, 12, cserv::Unidade, {}, Align::Center);
    Campo(d, 174, 0.3, 26, cserv::QuantidadeTotal, Dinheiro, Align::Right);
    Campo(d, 201, 0.3, 26, cserv::CustoUnitario, Dinheiro, Align::Right);
    Campo(d, 228, 0.3, 32, cserv::ValorTotal, Dinheiro, Align::Right);
    Campo(d, 261, 0.3, w - 261.5, cserv::PercentualTotal, Dinheiro, Align::Right);
    d.beforePrint = [this, &linhas](Band &) {
        m_pontosCurva.append((m_pontosCurva.isEmpty() ? 0 : m_pontosCurva.constLast())
            + toDouble(linhas.value(cserv::PercentualTotal)));
    };
    Band &s = r.summary;
    GraficoNoSumario(s, 1, w, m_pontosCurva, QStringLiteral("Serviços"));
    MontarRodape(r,
        obra ? QStringLiteral("rptCurvaABCServicoObra")
             : QStringLiteral("rptCurvaABCServicoEmpreendimento"));
}

void TRptEmpreendimentoDataModule::MontarCurvasServico()
{
    CurvaServicos(rptCurvaABCServicoEmpreendimento, false);
    CurvaServicos(rptCurvaABCServicoObra, true);
}

} // namespace vosk::reports
