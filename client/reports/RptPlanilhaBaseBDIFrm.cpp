/*
 * Builds the window that prints the BDI model rows and the model's overall BDI percentage, with
 * the percentage formula in the summary. The constructor sets up cdsPlanilhaBDI on the fixed
 * provider with two calculated fields, then builds the page. No parameter panel controls are
 * added. Each run reopens the company and model datasets, computes the total by walking every row
 * through TotalBDI, writes it into lblTotal, and prints.
 */
#include "client/reports/RptPlanilhaBaseBDIFrm.h"

#include "client/budget/calc/NumeroItem.h"
#include "client/budget/calc/PercentualBDI.h"
#include "client/reports/DadosRelatorios.h"
#include "client/reports/ModelosCusto.h"
#include "client/reports/RelatorioPadrao.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/tabelas/TbBdi.h"
#include "core/Decimal.h"

namespace vosk::reports {

TRptPlanilhaBaseBDIForm::TRptPlanilhaBaseBDIForm(data::ConnectionBroker &broker, QWidget *parent)
    : TRptForm(QStringLiteral("Modelo de B.D.I."), broker, parent)
{
    definirRelatorio(rptPlanilhaBDI);
    nomearConjunto(cdsPlanilhaBDI, "cdsPlanilhaBDI");
    nomearConjunto(cdsEmpresa, "cdsEmpresa");
    PrepararEmpresa(cdsEmpresa, broker, NumeroEmpresa::Simples);
    cdsPlanilhaBDI.setRemoteServer(&broker);
    // Fixed provider with no parameters: every run reads the same model.
    cdsPlanilhaBDI.setProviderName(QStringLiteral("dspBdi"));
    cdsPlanilhaBDI.setIndexFieldNames(tb_bdi::bdii_nr_item);
    // Two calculated string fields of size 30, filled by OnCalcFields.
    for (const char *campo : {"CodigoItem", "Incidencia"})
        cdsPlanilhaBDI.addField(
            QLatin1String(campo), packet::FieldType::String, 30, data::FieldKind::Calculated);
    cdsPlanilhaBDI.OnCalcFields = [](data::ClientDataSet &ds) {
        ds.fieldByName(QStringLiteral("CodigoItem"))
            ->setAsString(budget::FormatarNumeroItem(TextoDe(ds, tb_bdi::bdii_nr_item)));
        ds.fieldByName(QStringLiteral("Incidencia"))
            ->setAsString(TextoIncidencia(TextoDe(ds, tb_bdi::bdii_in_tipo)));
    };
    MontarLayout();
}

TRptPlanilhaBaseBDIForm::~TRptPlanilhaBaseBDIForm() = default;

QString TRptPlanilhaBaseBDIForm::TextoIncidencia(const QString &tipo)
{
    // Example: "C" gives "Custo", "F" gives "Venda", and anything else, empty included, gives an
    // empty text.
    if (tipo == QLatin1String("C"))
        return QStringLiteral("Custo");
    if (tipo == QLatin1String("F"))
        return QStringLiteral("Venda");
    return QString();
}

void TRptPlanilhaBaseBDIForm::MontarLayout()
{
    Report &r = rptPlanilhaBDI;
    // The returned width is the width the summary bar, the total and the formula box are placed
    // against.
    const double w = MontarModeloCusto(r, QPageLayout::Portrait, m_linhas, m_empresa,
        QStringLiteral("MODELO DE B.D.I."),
        {{1, 22, QStringLiteral("ITEM")}, {25, 95.8, QStringLiteral("DESCRIÇÃO")},
            {123, 14, QStringLiteral("UNID"), Align::Center},
            {139, 24, QStringLiteral("INDICÊNCIA"), Align::Center},
            {165, 31, QStringLiteral("PERCENTUAL"), Align::Right}},
        LinhaBranca, QStringLiteral("RptPlanilhaBDIForm"), false);
    Band &d = r.detail;
    d.addField(1, 0.5, 22, 4, QStringLiteral("CodigoItem"));
    Text *descricao = d.addMemo(25, 0.5, 95.8, 4, tb_bdi::bdii_tx_descricao);
    descricao->align = Align::Justify;
    d.addField(123, 0.5, 14, 4, tb_bdi::bdii_sg_unidade)->align = Align::Center;
    d.addField(139, 0.5, 24, 4, QStringLiteral("Incidencia"))->align = Align::Center;
    Text *percentual
        = d.addField(165, 0.5, 31, 4, tb_bdi::bdii_pr_incidencia, QStringLiteral("##,##0.00##"));
    percentual->align = Align::Right;
    // A zero percentage prints blank, and the '%' is added only to non-empty text, so a lone "%"
    // never appears.
    percentual->blankWhenZero = true;
    percentual->onGetText = [](QString &texto) {
        if (!texto.isEmpty())
            texto += QLatin1Char('%');
    };
    FonteDetalheNaBanda(d);

    Band &s = r.summary;
    // Height 40 holds the bar and the total at the top and the formula box, which runs from 8 to
    // 38.7.
    s.height = 40;
    Barra(s, 0.5, w, 5);
    // Right-aligned over width 59 starting at w - 60, so the text ends 1 unit before w.
    lblTotal = Rotulo(s, w - 60, 1, 59, QString(), Align::Right);
    // The formula the percentage follows.
    s.addShape(0, 8, 137.3, 30.7, Qt::white, CorBarra());
    Text *formula = s.addText(2, 19, 133.3, 10,
        QStringLiteral("BDI = [((1 + (AC/100 + S/100 + R/100)) x (1 + DF/100) x (1 + L/100)) / "
                       "(1 - I/100) - 1] x 100"));
    formula->font = FonteCabecalho(true);
    formula->align = Align::Center;
    formula->wordWrap = true;
}

double TRptPlanilhaBaseBDIForm::TotalBDI()
{
    QList<budget::LinhaBDI> linhas;
    const int atual = cdsPlanilhaBDI.recNo();
    // Walks every row from the first one; a row whose unit is blank is marked as a group.
    for (cdsPlanilhaBDI.first(); !cdsPlanilhaBDI.eof(); cdsPlanilhaBDI.next()) {
        budget::LinhaBDI l;
        l.numero = TextoDe(cdsPlanilhaBDI, tb_bdi::bdii_nr_item);
        l.grupo = TextoDe(cdsPlanilhaBDI, tb_bdi::bdii_sg_unidade).trimmed().isEmpty();
        const QString tipo = TextoDe(cdsPlanilhaBDI, tb_bdi::bdii_in_tipo);
        // An empty kind becomes a null QChar instead of reading past the end of the string.
        l.tipo = tipo.isEmpty() ? QChar() : tipo.at(0);
        l.grupoIncidencia = cdsPlanilhaBDI.fieldByName(tb_bdi::bdii_vl_incidencia)->asFloat();
        l.percentual = cdsPlanilhaBDI.fieldByName(tb_bdi::bdii_pr_incidencia)->asFloat();
        linhas.append(l);
    }
    // The earlier row is restored only when recNo was positive; otherwise the cursor stays where
    // the walk left it.
    if (atual > 0)
        cdsPlanilhaBDI.setRecNo(atual);
    return budget::CalcularTotalBDI(linhas);
}

void TRptPlanilhaBaseBDIForm::GerarRelatorio()
{
    {
        shell::EsperaAberta espera;
        cdsEmpresa.close();
        cdsEmpresa.open();
        cdsPlanilhaBDI.close();
        cdsPlanilhaBDI.open();
    }
    LinhaBranca = true;
    // Computed after the dataset opens and outside the wait block, then stored as a Decimal with
    // scale 2 before formatting.
    lblTotal->text = FormatarPercentual(QVariant::fromValue(Decimal::fromDouble(TotalBDI(), 2)));
    Imprimir(rptPlanilhaBDI);
}

} // namespace vosk::reports
