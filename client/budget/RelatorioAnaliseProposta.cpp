/*
 * Builds the "Análise de Proposta" report once and fills it again on each print. The Layout
 * constructor prepares the company dataset and calls montar, which lays out the page header, a
 * detail band bound to the rows source and a summary band with the totals and a subreport bound to
 * the services source. It keeps pointers to the texts that change between prints. Imprimir calls
 * carregar, which sets those texts, rebuilds both sources and reopens the company query for the
 * chosen company, then sets up the device and prints. Because one Layout serves every print, every
 * value carregar writes is overwritten on each call.
 */
#include "client/budget/RelatorioAnaliseProposta.h"

#include "client/budget/calc/NumeroItem.h"
#include "client/data/ClientDataSet.h"
#include "client/reports/DataSetSource.h"
#include "client/reports/RelatorioPadrao.h"
#include "client/reports/engine/DataSource.h"
#include "client/reports/engine/Devices.h"
#include "client/reports/engine/Items.h"
#include "client/reports/engine/Report.h"
#include "client/shell/Rotinas.h"
#include "core/Dinheiro.h"

#include <utility>

namespace vosk::budget {

using reports::Align;
using reports::Band;
using reports::Text;

namespace {

// This identifier is printed by the standard footer.
const QString Identificador = QStringLiteral("RptAnaliseProposta");

// The columns of the rows' source.
const QStringList CamposLinhas {QStringLiteral("numero"), QStringLiteral("fonte"),
    QStringLiteral("servico"), QStringLiteral("descricao"), QStringLiteral("unidade"),
    QStringLiteral("licitado"), QStringLiteral("proposto"), QStringLiteral("diferenca"),
    QStringLiteral("marca1"), QStringLiteral("marca2"), QStringLiteral("marca3"),
    QStringLiteral("nivel"), QStringLiteral("falha")};
// Field order is positional. carregar adds each row as a list whose values follow CamposLinhas (13
// fields) and CamposServicos (11 fields) one for one.
const QStringList CamposServicos {QStringLiteral("fonte"), QStringLiteral("codigo"),
    QStringLiteral("descricao"), QStringLiteral("unidade"), QStringLiteral("base"),
    QStringLiteral("proposto"), QStringLiteral("diferenca"), QStringLiteral("percentual"),
    QStringLiteral("marca1"), QStringLiteral("marca2"), QStringLiteral("falha")};

// Two overloads format money. The optional one yields an empty string when no value is present, so
// the cell prints blank.
QString dinheiro(double valor)
{
    return formatarDinheiro(valor);
}

QString dinheiro(const std::optional<double> &valor)
{
    return valor ? formatarDinheiro(*valor) : QString();
}

// NaoSeAplica falls through to the empty string, so a test that does not apply leaves its column
// blank.
QString textoMarca(MarcaAnalise marca)
{
    switch (marca) {
    case MarcaAnalise::Aprovado:
        return QStringLiteral("OK");
    case MarcaAnalise::Reprovado:
        return QStringLiteral("FALHA");
    case MarcaAnalise::NaoAnalisado:
        return QStringLiteral("N/A");
    case MarcaAnalise::NaoSeAplica:
        break;
    }
    return {};
}

// Only the first two marks decide the "falha" flag. A row with marca1 Aprovado and marca3
// Reprovado is not flagged and prints in black.
bool reprovado(MarcaAnalise a, MarcaAnalise b)
{
    return a == MarcaAnalise::Reprovado || b == MarcaAnalise::Reprovado;
}

// A column: its caption on the bar and its field in the row.
struct ColunaAnalise
{
    // The caption and the detail field of a column share the same left position and width, so
    // captions sit exactly over their values.
    double esquerda;
    double largura;
    QString campo;
    Align alinhamento = Align::Left;
};

// The captions of the columns on a bar at `topo` (into `rotulos`), and their fields in the
// detail band (returned), both in the order of the columns.
QList<Text *> montarColunas(Band &cabecalho, double topo, double largura, Band &detalhe,
    const std::vector<ColunaAnalise> &colunas, const QStringList &titulos, QList<Text *> &rotulos)
{
    // The captions are drawn on a bar of height 5 starting at topo.
    reports::Barra(cabecalho, topo, largura, 5);
    QList<Text *> textos;
    for (size_t i = 0; i < colunas.size(); ++i) {
        const ColunaAnalise &c = colunas[i];
        // Titles are taken by column index, so titulos needs at least as many entries as colunas.
        // An entry can be an empty string to be filled in later.
        Text *rotulo = reports::Rotulo(
            cabecalho, c.esquerda, topo + 0.5, c.largura, titulos.at(qsizetype(i)), c.alinhamento);
        rotulo->font = reports::FonteCabecalho(true, 7);
        rotulos.append(rotulo);
        // Only the description column becomes a memo; every other column is a single field.
        Text *t = c.campo == QLatin1String("descricao")
            ? detalhe.addMemo(c.esquerda, 0.5, c.largura, 4, c.campo)
            : detalhe.addField(c.esquerda, 0.5, c.largura, 4, c.campo);
        t->font = reports::FonteDetalhe();
        t->align = c.alinhamento;
        textos.append(t);
    }
    // The returned detail texts let each band's beforePrint recolour them row by row.
    return textos;
}

} // namespace

// The Text and Shape pointers point into the report's bands. montar sets them once and carregar
// writes their text before each print.
struct RelatorioAnaliseProposta::Layout
{
    explicit Layout(data::ConnectionBroker &broker);
    void montar();
    void carregar(const AnaliseImpressa &analise);

    reports::Report relatorio;
    data::ClientDataSet cdsEmpresa;
    // cdsEmpresa is declared before empresa, so it is constructed first; the source wraps it at
    // construction.
    reports::DataSetSource empresa {cdsEmpresa};
    reports::TableSource linhas {CamposLinhas};
    reports::TableSource servicos {CamposServicos};
    Text *referencia = nullptr;
    Text *empreendimento = nullptr;
    Text *limites = nullptr;
    // In both arrays, index 0 is the caption over the rows and index 1 the caption over the
    // services.
    Text *marcaMaior[2] {}; // the captions "> P1%" over the rows and over the services
    Text *marcaMenor[2] {}; // "< P2%"
    QList<Text *> detalhe;
    reports::Shape *fundo = nullptr;
    Text *totais = nullptr;
    Text *situacao = nullptr;
};

// The company query is prepared with company 0 so the header can be bound now. carregar replaces
// the command with the analysed company before each print.
RelatorioAnaliseProposta::Layout::Layout(data::ConnectionBroker &broker)
{
    // The undertaking's company, named at each print (carregar).
    reports::PrepararLista(cdsEmpresa, broker, reports::SqlEmpresa(0));
    reports::CalcularEndereco(cdsEmpresa, reports::NumeroEmpresa::Formatado);
    // montar runs after the company dataset is prepared, because the header it builds is bound to
    // the empresa source.
    montar();
}

void RelatorioAnaliseProposta::Layout::montar()
{
    reports::Report &r = relatorio;
    r.setPaper(QPageSize::A4, QPageLayout::Landscape);
    r.documentName = QStringLiteral("Análise de Proposta");
    r.dataSource = &linhas;
    // The last column of each table is given width w - 271, so it ends at the right edge of the
    // usable width.
    const double w = reports::LarguraUtil(r);

    // Header: the company, the title, the period and the currency; the undertaking, the work
    // and the thresholds.
    Band &h = r.pageHeader;
    // c.base is the vertical position just below the company block. The undertaking line goes at
    // base and the thresholds at base + 4. A band height of base + 9 leaves a small gap under
    // them.
    const reports::Cabecalho c = reports::CabecalhoEmpresa(
        h, w, empresa, QStringLiteral("Análise de Proposta"), {true, true});
    referencia = c.referencia;
    empreendimento = h.addText(0, c.base, w, 4, QString());
    empreendimento->font = reports::FonteCabecalho(true);
    limites = h.addText(0, c.base + 4, w, 4, QString());
    limites->font = reports::FonteCabecalho();
    h.height = c.base + 9;

    // The rows: their captions at the top of every page they print on.
    const std::vector<ColunaAnalise> colunas {{0, 20, QStringLiteral("numero")},
        {21, 14, QStringLiteral("fonte")}, {36, 14, QStringLiteral("servico"), Align::Right},
        {52, 98, QStringLiteral("descricao")}, {151, 10, QStringLiteral("unidade")},
        {162, 28, QStringLiteral("licitado"), Align::Right},
        {191, 28, QStringLiteral("proposto"), Align::Right},
        {220, 18, QStringLiteral("diferenca"), Align::Right},
        {239, 15, QStringLiteral("marca1"), Align::Center},
        {255, 15, QStringLiteral("marca2"), Align::Center},
        {271, w - 271, QStringLiteral("marca3"), Align::Center}};
    // A header height of 6 holds the caption bar, which is 5 high and placed at 0.5.
    r.columnHeader.height = 6;
    r.detail.height = 5;
    // A shape as large as the detail band sits behind each row. stretchWithBand keeps it the
    // band's height when the band grows, and beforePrint recolours it for every row.
    fundo = r.detail.addShape(0, 0, w, r.detail.height, Qt::white, Qt::white);
    fundo->stretchWithBand = true;
    QList<Text *> rotulos;
    // The captions of marca1 and marca2 are left empty here and written by carregar from the
    // subitem thresholds. The marca3 caption is fixed.
    detalhe = montarColunas(r.columnHeader, 0.5, w, r.detail, colunas,
        {QStringLiteral("Nº ITEM"), QStringLiteral("FONTE"), QStringLiteral("SERVIÇO"),
            QStringLiteral("DESCRIÇÃO DO SERVIÇO"), QStringLiteral("UNID."),
            QStringLiteral("VALOR LICITADO"), QStringLiteral("VALOR PROPOSTO"),
            QStringLiteral("DIF. (%)"), QString(), QString(), QStringLiteral("% > 10%")},
        rotulos);
    // Indexes 8 and 9 of rotulos are the captions of the marca1 and marca2 columns.
    marcaMaior[0] = rotulos.at(8);
    marcaMenor[0] = rotulos.at(9);
    // This runs before each row is printed and reads the current row of linhas.
    r.detail.beforePrint = [this](Band &) {
        // A group row takes its level's colour (bold at level 1); a failing row is red.
        const int nivel = linhas.value(QStringLiteral("nivel")).toInt();
        const QColor cores[]
            = {reports::CorBGR(15132364), reports::CorBGR(15856098), reports::CorBGR(16382450)};
        // Levels 1 to 3 pick cores[nivel - 1]; level 0, which carregar gives item rows, and any
        // level above 3 stay white. For example, a level-2 group row takes the second colour.
        fundo->brush = fundo->pen = nivel >= 1 && nivel <= 3 ? cores[nivel - 1] : Qt::white;
        const QColor cor = linhas.value(QStringLiteral("falha")).toBool() ? Qt::red : Qt::black;
        for (Text *t : std::as_const(detalhe)) {
            t->color = cor;
            t->font.setBold(nivel == 1);
        }
    };
    // The captions of the rows are not repeated over the services.
    r.beforePrint = [this] { relatorio.columnHeader.visible = true; };

    // Summary: the totals and the verdict, then the services.
    Band &s = r.summary;
    s.height = 16;
    // A bar 10 high at y = 1 sits behind the totals line at 1.5 and the verdict line at 6.
    reports::Barra(s, 1, w, 10);
    totais = s.addText(1, 1.5, w - 2, 4, QString());
    totais->font = reports::FonteCabecalho(true);
    situacao = s.addText(1, 6, w - 2, 4, QString());
    situacao->font = reports::FonteCabecalho(true);
    // Once the summary starts, pages that continue into the services no longer show the row
    // captions.
    s.beforePrint = [this](Band &) { relatorio.columnHeader.visible = false; };
    // The subreport starts at 12 inside the summary band, which is 16 high, below the two summary
    // lines.
    reports::SubReport *sub = s.addSubReport(0, 12, w, 4);
    reports::Section &secao = sub->section();
    secao.dataSource = &servicos;
    // The 12-high title holds the section caption at 0.5 and the column caption bar at 6.
    secao.title.height = 12;
    reports::Rotulo(secao.title, 0, 0.5, w, QStringLiteral("SERVIÇOS DA OBRA"));
    secao.detail.height = 5;
    const std::vector<ColunaAnalise> colunasServico {{0, 14, QStringLiteral("fonte")},
        {15, 14, QStringLiteral("codigo"), Align::Right}, {31, 109, QStringLiteral("descricao")},
        {141, 10, QStringLiteral("unidade")}, {152, 27, QStringLiteral("base"), Align::Right},
        {180, 27, QStringLiteral("proposto"), Align::Right},
        {208, 27, QStringLiteral("diferenca"), Align::Right},
        {236, 18, QStringLiteral("percentual"), Align::Right},
        {255, 15, QStringLiteral("marca1"), Align::Center},
        {271, w - 271, QStringLiteral("marca2"), Align::Center}};
    rotulos.clear();
    const QList<Text *> textosServico = montarColunas(secao.title, 6, w, secao.detail,
        colunasServico,
        {QStringLiteral("FONTE"), QStringLiteral("CÓDIGO"), QStringLiteral("DESCRIÇÃO DO SERVIÇO"),
            QStringLiteral("UNID."), QStringLiteral("VALOR BASE"), QStringLiteral("VALOR PROPOSTO"),
            QStringLiteral("VALOR DA DIF"), QStringLiteral("DIF. (%)"), QString(), QString()},
        rotulos);
    // In the service columns too, indexes 8 and 9 are the marca1 and marca2 captions.
    marcaMaior[1] = rotulos.at(8);
    marcaMenor[1] = rotulos.at(9);
    // textosServico is captured by value because the local list ends when montar returns. The
    // pointers stay valid because the section owns the texts.
    secao.detail.beforePrint = [this, textosServico](Band &) {
        const QColor cor = servicos.value(QStringLiteral("falha")).toBool() ? Qt::red : Qt::black;
        for (Text *t : textosServico)
            t->color = cor;
    };

    reports::RodapePadrao(r, QString::fromUtf8(reports::ProdutoOrcamentacao), Identificador);
}

void RelatorioAnaliseProposta::Layout::carregar(const AnaliseImpressa &a)
{
    // Every text set here is overwritten on each call, so nothing from an earlier print remains.
    referencia->text = QStringLiteral("Ref : ") + a.referencia;
    empreendimento->text
        = QStringLiteral("Empreendimento: %1      Obra: %2").arg(a.empreendimento, a.obra);
    const LimitesAnalise &l = a.limites;
    // The five thresholds are formatted with the money formatter, so they print with its decimals.
    limites->text
        = QStringLiteral("SubItem maior que %1%   SubItem menor que %2%   Total maior "
                         "que %3%   Total menor que %4%   Peso item maior que %5%")
              .arg(dinheiro(l.subitemMaior), dinheiro(l.subitemMenor), dinheiro(l.totalMaior),
                  dinheiro(l.totalMenor), dinheiro(l.pesoItemMaior));
    // The caption pairs over the rows and over the services both show only the subitem thresholds.
    // With a subitemMaior of 10, both "greater than" captions read "> " followed by the formatted
    // 10 and "%".
    for (Text *t : marcaMaior)
        t->text = QStringLiteral("> %1%").arg(dinheiro(l.subitemMaior));
    for (Text *t : marcaMenor)
        t->text = QStringLiteral("< %1%").arg(dinheiro(l.subitemMenor));

    linhas.clear();
    for (const LinhaAnalise &x : a.linhas) {
        // The service code cell is blank unless the row is an item with a code above 0. Item rows
        // get level 0 so they stay unshaded; group rows get the level of their number.
        linhas.addRow({FormatarNumeroItem(x.numero), x.fonte,
            x.item && x.codigoItem > 0 ? QString::number(x.codigoItem) : QString(), x.descricao,
            x.unidade, dinheiro(x.totalVendaLici), dinheiro(x.totalVenda), dinheiro(x.diferenca),
            textoMarca(x.marca1), textoMarca(x.marca2), textoMarca(x.marca3),
            x.item ? 0 : NivelItem(x.numero), reprovado(x.marca1, x.marca2)});
    }
    // Both sources are cleared first, so rows are never appended to those of an earlier print.
    servicos.clear();
    for (const ServicoAnalise &x : a.servicos) {
        servicos.addRow({x.fonte, QString::number(x.codigo), x.descricao, x.unidade,
            dinheiro(x.base), dinheiro(x.proposto), dinheiro(x.diferenca), dinheiro(x.percentual),
            textoMarca(x.marca1), textoMarca(x.marca2), reprovado(x.marca1, x.marca2)});
    }

    const ResultadoAnalise &r = a.resultado;
    const TextosTotaisAnalise t = TextosTotais(r);
    const auto marca = [](bool aprovado) {
        return textoMarca(aprovado ? MarcaAnalise::Aprovado : MarcaAnalise::Reprovado);
    };
    totais->text = QStringLiteral("Valor Total Licitado: %1      Valor Total Proposto: %2      "
                                  "Diferença (%): %3")
                       .arg(t.licitado, t.proposto, t.diferenca);
    // When comTotais is false, both total marks print "FALHA" whatever total1 and total2 hold.
    situacao->text
        = QStringLiteral("> 10%: %1      < 70%: %2      Situação Final: %3")
              .arg(marca(r.comTotais && r.total1), marca(r.comTotais && r.total2),
                  r.imagemFinal() ? QStringLiteral("APROVADA") : QStringLiteral("REPROVADA"));
    // The dataset is closed, given the query for a.empresa and opened again, so the header shows
    // the analysed undertaking's company.
    cdsEmpresa.close();
    cdsEmpresa.setCommandText(reports::SqlEmpresa(a.empresa));
    cdsEmpresa.open();
}

// The layout is built once here and reused by every call to Imprimir.
RelatorioAnaliseProposta::RelatorioAnaliseProposta(data::ConnectionBroker &broker)
    : m(std::make_unique<Layout>(broker))
{ }

RelatorioAnaliseProposta::~RelatorioAnaliseProposta() = default;

reports::Report &RelatorioAnaliseProposta::relatorio()
{
    return m->relatorio;
}

bool RelatorioAnaliseProposta::Imprimir(const AnaliseImpressa &analise, const QString &dispositivo)
{
    // Data is loaded before the page and device settings, and those settings are applied on every
    // call.
    m->carregar(analise);
    reports::Report &r = m->relatorio;
    shell::ConfigurarMargens(r.page);
    r.SetDeviceType(dispositivo);
    // The device name is compared without regard to case. Only "PDFFile" allows a file, and only
    // then is a file name suggested from the document name.
    r.AllowPrintToFile = dispositivo.compare(QLatin1String("PDFFile"), Qt::CaseInsensitive) == 0;
    r.ShowPrintDialog = true;
    r.TextFileName = r.AllowPrintToFile ? reports::suggestedPdf(r.documentName) : QString();
    // The result of Print is passed back unchanged to the caller.
    return r.Print();
}

} // namespace vosk::budget
