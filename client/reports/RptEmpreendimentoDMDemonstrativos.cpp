// The cost-model sheets of an undertaking as its editor keeps them: the BDI sheet, the hourly
// and monthly social charges, and one local-administration sheet at a time.

#include "client/reports/LayoutEmpreendimento.h"
#include "client/reports/RptEmpreendimentoDM.h"
#include "client/tabelas/TbAdminLocal.h"
#include "client/tabelas/TbBdi.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbEncargoSocial.h"

#include <QPainter>

namespace vosk::reports {

using namespace layout;

namespace {

// Builds three landscape or portrait report layouts on a Report: each method sets paper and row
// source, lays out the undertaking header and column captions with MontarCabecalho and
// MontarColunas, fills the detail band with one shaded row per record, adds a summary bar with a
// total read from dbpEmpreendimento, and ends with MontarRodape. Rows switch between bold and
// regular at print time through NegritoSemUnidade, whose hook reads the current record of the same
// source the report iterates. EncargoSocial serves the hourly and the monthly sheet from one
// layout, picking source, title and total field by its flag. AdminLocal takes its title and total
// caption from the print request.
const QString Percentual4 = QStringLiteral("##,##0.00##%");

// A heading of a cost sheet (a row without unit) prints bold, any other row regular.
void NegritoSemUnidade(
    Band &d, DataSource &linhas, const QString &campoUnidade, std::initializer_list<Text *> textos)
{
    // Copies the pointers out of the initializer list, whose backing array lives only until this
    // call returns, while the hook runs later, at each print of the band.
    const std::vector<Text *> lista(textos);
    // The hook holds linhas by reference, so the source must outlive the band; campoUnidade and
    // the pointer list are copied into it.
    d.beforePrint = [&linhas, campoUnidade, lista](Band &) {
        // A unit made only of blanks counts as empty after trimming, so such a row also prints as
        // a heading.
        const bool titulo = linhas.text(campoUnidade).trimmed().isEmpty();
        for (Text *t : lista)
            t->font.setBold(titulo);
    };
}

// The BDI formula, as a picture of the sheet's summary.
QImage FormulaBDI(double larguraMm, double alturaMm)
{
    // Pixels per millimetre. For the summary's 137 × 31 mm box the image is 1644 × 372 px, the
    // border pen 3.6 px wide and the type 38 px (the int of 38.4).
    const double ppm = 12;
    QImage imagem(QSize(int(larguraMm * ppm), int(alturaMm * ppm)), QImage::Format_RGB32);
    // Filled first because a QImage built from a size and format holds uninitialised pixels.
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    QPen borda(Qt::black);
    borda.setWidthF(0.3 * ppm);
    p.setPen(borda);
    // Inset half a millimetre on each side so the 0.3 mm pen, centred on the rectangle, is not
    // clipped at the image edge.
    p.drawRect(QRectF(0.5 * ppm, 0.5 * ppm, (larguraMm - 1) * ppm, (alturaMm - 1) * ppm));
    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setPixelSize(int(3.2 * ppm));
    p.setFont(fonte);
    // The text box is inset 2 mm on each side; word wrap lets the formula break into lines when it
    // is wider than the box.
    p.drawText(QRectF(2 * ppm, 2 * ppm, (larguraMm - 4) * ppm, (alturaMm - 4) * ppm),
        Qt::AlignCenter | Qt::TextWordWrap,
        QStringLiteral("BDI = [ ( (1 + (AC/100 + S/100 + R/100)) × (1 + DF/100) × (1 + L/100) ) "
                       "/ (1 − I/100) − 1 ] × 100"));
    return imagem;
}

} // namespace

void TRptEmpreendimentoDataModule::PlanilhaBDI(Report &r)
{
    r.setPaper(QPageSize::A4, QPageLayout::Portrait);
    r.dataSource = &dbpPlanilhaBDI;
    const double w = Retrato;
    CabecalhoEmpreendimento c;
    c.titulo = QStringLiteral("PLANILHA DE B.D.I.");
    c.rotuloCodigo.clear();
    c.descricao = CabecalhoEmpreendimento::Descricao::ComCodigo;
    // topo is the height the header returns; the column captions start there.
    const double topo = MontarCabecalho(r, fontesCabecalho(), c);
    MontarColunas(r, topo,
        {{0.5, 22, QStringLiteral("ITEM")}, {23, 130, QStringLiteral("DESCRIÇÃO")},
            {154, 14, QStringLiteral("UNID"), Align::Center},
            {169, w - 169.5, QStringLiteral("PERC"), Align::Right}});
    Band &d = r.detail;
    d.height = 4.5;
    SombrearLinha(d, w, m_linhaBranca);
    Text *item = Campo(d, 0.5, 0.3, 22, QStringLiteral("CodigoItem"));
    Text *descricao = d.addMemo(23, 0.3, 130, 4, tb_bdi::bdii_tx_descricao);
    descricao->font = FonteDetalhe();
    Campo(d, 154, 0.3, 14, tb_bdi::bdii_sg_unidade, {}, Align::Center);
    Text *perc
        = Campo(d, 169, 0.3, w - 169.5, tb_bdi::bdii_pr_incidencia, Percentual4, Align::Right);
    // A zero incidence prints blank instead of as a zero percentage.
    perc->blankWhenZero = true;
    // Item, description and percentage follow the heading rule; the unit cell is left out, as on
    // heading rows it is empty anyway.
    NegritoSemUnidade(d, dbpPlanilhaBDI, tb_bdi::bdii_sg_unidade, {item, descricao, perc});
    Band &s = r.summary;
    // 40 mm holds the 5 mm bar at 1 mm, the total line at 1.5 mm and the 31 mm formula picture
    // from 7.5 mm, ending at 38.5 mm.
    s.height = 40;
    Barra(s, 1, w, 5);
    Legenda(s, 100, 1.5, 60, QStringLiteral("TOTAL DO BDI : "), true, Align::Right);
    Text *total = Campo(s, 160, 1.5, w - 160.5, tb_empreendimento::empr_pr_bdi, Percentual4,
        Align::Right, &dbpEmpreendimento);
    total->font = FonteCabecalho(true);
    total->blankWhenZero = true;
    // Centred on the page width, x = (w − 137) / 2, and drawn at the same 137 × 31 mm it occupies,
    // so the picture is not rescaled.
    Image *formula = s.addImage((w - 137) / 2, 7.5, 137, 31);
    formula->image = FormulaBDI(137, 31);
    MontarRodape(r, QStringLiteral("RptEmpreendimentoDataModuleForm"));
}

// The hourly or the monthly social charges.
void TRptEmpreendimentoDataModule::EncargoSocial(Report &r, bool mensalista)
{
    // The monthly sheet uses the second row source and the second total field; the hourly sheet
    // the first of each.
    DataSetSource &linhas = mensalista ? dbpEncargoSocial2 : dbpEncargoSocial;
    const QString titulo = mensalista ? QStringLiteral("PLANILHA DE ENCARGOS SOCIAIS MENSALISTA")
                                      : QStringLiteral("PLANILHA DE ENCARGOS SOCIAIS HORISTA");
    const QString total = mensalista ? tb_empreendimento::empr_pr_encargo_social2
                                     : tb_empreendimento::empr_pr_encargo_social;
    r.setPaper(QPageSize::A4, QPageLayout::Landscape);
    r.dataSource = &linhas;
    const double w = Paisagem;
    CabecalhoEmpreendimento c;
    c.titulo = titulo;
    c.descricao = CabecalhoEmpreendimento::Descricao::Direita;
    const double topo = MontarCabecalho(r, fontesCabecalho(), c);
    // Five columns across the landscape width; the last takes what remains after 244 mm, less a
    // 0.5 mm margin.
    MontarColunas(r, topo,
        {{0.5, 24, QStringLiteral("ITEM")}, {25, 130, QStringLiteral("DESCRIÇÃO")},
            {156, 16, QStringLiteral("UNID"), Align::Center}, {173, 70, QStringLiteral("FÓRMULA")},
            {244, w - 244.5, QStringLiteral("VALOR TOTAL"), Align::Right}});
    Band &d = r.detail;
    d.height = 4.5;
    SombrearLinha(d, w, m_linhaBranca);
    Text *item = Campo(d, 0.5, 0.3, 24, tb_encargo_social::enci_nr_item);
    Text *descricao = d.addMemo(25, 0.3, 130, 4, tb_encargo_social::enci_tx_descricao);
    descricao->font = FonteDetalhe();
    Campo(d, 156, 0.3, 16, tb_encargo_social::enci_sg_unidade, {}, Align::Center);
    Campo(d, 173, 0.3, 70, tb_encargo_social::enci_tx_formula);
    // Item values print with two decimals, while the total below uses the four-place percentage.
    Text *valor = Campo(d, 244, 0.3, w - 244.5, tb_encargo_social::enci_vl_item,
        QStringLiteral("##,##0.00"), Align::Right);
    // The formula column keeps regular type even on heading rows.
    NegritoSemUnidade(d, linhas, tb_encargo_social::enci_sg_unidade, {item, descricao, valor});
    Band &s = r.summary;
    s.height = 7;
    Barra(s, 1, w, 5);
    Legenda(
        s, 150, 1.5, 90, QStringLiteral("VALOR TOTAL DO ENCARGO SOCIAL : "), true, Align::Right);
    // The total comes from dbpEmpreendimento, not from the rows, and prints as a percentage with
    // up to four decimals.
    Text *t = Campo(s, 240, 1.5, w - 240.5, total, Percentual4, Align::Right, &dbpEmpreendimento);
    t->font = FonteCabecalho(true);
    t->blankWhenZero = true;
    MontarRodape(r, QStringLiteral("RptEmpreendimentoDataModuleForm"));
}

// One local-administration sheet, with the title and total line its print is given.
void TRptEmpreendimentoDataModule::AdminLocal(Report &r, const ImpressaoRelatorio &impressao)
{
    r.setPaper(QPageSize::A4, QPageLayout::Landscape);
    r.dataSource = &dbpAdminLocal;
    const double w = Paisagem;
    CabecalhoEmpreendimento c;
    c.titulo = QStringLiteral("PLANILHA DE ADMINISTRAÇÃO LOCAL");
    c.referencia = false;
    c.moeda = false;
    const double topo = MontarCabecalho(r, fontesCabecalho(), c);
    // Runs after the header is built: every text item whose text equals c.titulo is named
    // pplTituloAdminLocal and given the print's own title; if none matches, the fixed title stays.
    for (const auto &item : r.pageHeader.items()) {
        auto *t = dynamic_cast<Text *>(item.get());
        if (t && t->text == c.titulo) {
            t->name = QStringLiteral("pplTituloAdminLocal");
            t->text = impressao.tituloAdminLocal;
        }
    }
    MontarColunas(r, topo,
        {{0.5, 24, QStringLiteral("ITEM")}, {25, 120, QStringLiteral("DESCRIÇÃO DO ITEM")},
            {146, 14, QStringLiteral("UNID"), Align::Center},
            {161, 26, QStringLiteral("QTD"), Align::Right},
            {188, 22, QStringLiteral("PRAZO"), Align::Right},
            {211, 34, QStringLiteral("CUSTO UNIT"), Align::Right},
            {246, w - 246.5, QStringLiteral("VALOR TOTAL"), Align::Right}});
    Band &d = r.detail;
    d.height = 4.5;
    SombrearLinha(d, w, m_linhaBranca);
    // Quantity, unit cost and total share this pattern, with two to four decimals; the deadline
    // keeps two.
    const QString dinheiro4 = QStringLiteral("##,##0.00##");
    Text *item = Campo(d, 0.5, 0.3, 24, QStringLiteral("Item"));
    Text *descricao = d.addMemo(25, 0.3, 120, 4, tb_admin_local::adlc_tx_descricao);
    descricao->font = FonteDetalhe();
    Text *unidade = Campo(d, 146, 0.3, 14, tb_admin_local::adlc_sg_unidade, {}, Align::Center);
    Text *qtd = Campo(d, 161, 0.3, 26, tb_admin_local::adlc_qn_quantidade, dinheiro4, Align::Right);
    Text *prazo = Campo(
        d, 188, 0.3, 22, tb_admin_local::adlc_nr_prazo, QStringLiteral("##,##0.00"), Align::Right);
    Text *unitario
        = Campo(d, 211, 0.3, 34, tb_admin_local::adlc_vl_unitario, dinheiro4, Align::Right);
    Text *total
        = Campo(d, 246, 0.3, w - 246.5, tb_admin_local::adlc_vl_total, dinheiro4, Align::Right);
    // All seven cells, unit included, follow the heading rule here.
    NegritoSemUnidade(d, dbpAdminLocal, tb_admin_local::adlc_sg_unidade,
        {item, descricao, unidade, qtd, prazo, unitario, total});
    Band &s = r.summary;
    s.height = 7;
    Barra(s, 1, w, 5);
    // The total caption comes from the print request and is named pplTotalAdminLocal; no figure
    // field is added beside it.
    Legenda(s, 100, 1.5, w - 101, impressao.totalAdminLocal, true, Align::Right)->name
        = QStringLiteral("pplTotalAdminLocal");
    // This sheet's footer key differs from the other two sheets'.
    MontarRodape(r, QStringLiteral("RptAdmLocaL"));
}

} // namespace vosk::reports
