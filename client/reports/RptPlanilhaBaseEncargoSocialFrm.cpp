/*
 * Builds a social-charge model window that prints a model's rows for a chosen period, with the
 * period's percentage as the total. Every model-specific value (window title, report title,
 * provider, period field holding the percentage) comes from a Modelo. The two-argument constructor
 * passes the hourly model. The constructor prepares the datasets and the period selector, then
 * builds the page once, keeping the reference Text. Each run reopens the model rows with the
 * current period's year, month and order as parameters, then rewrites the reference and total and
 * prints.
 */
#include "client/reports/RptPlanilhaBaseEncargoSocialFrm.h"

#include "client/reports/DadosRelatorios.h"
#include "client/reports/ModelosCusto.h"
#include "client/reports/engine/Formatting.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/tabelas/TbEncargoSocial.h"
#include "client/tabelas/TbPeriodo.h"

#include <QFormLayout>

namespace vosk::reports {

// Delegates with the hourly model: provider dspEncargoSocial, and the percentage read from
// peri_pr_encargo_social.
TRptPlanilhaBaseEncargoSocialForm::TRptPlanilhaBaseEncargoSocialForm(
    data::ConnectionBroker &broker, QWidget *parent)
    : TRptPlanilhaBaseEncargoSocialForm(
        {QStringLiteral("Modelo de Encargo Social Horista"),
            QStringLiteral("MODELO DE ENCARGO SOCIAL HORISTA"), QStringLiteral("dspEncargoSocial"),
            tb_periodo::peri_pr_encargo_social},
        broker, parent)
{ }

// The Modelo is stored so MontarLayout and GerarRelatorio can read its report title and percentage
// field later.
TRptPlanilhaBaseEncargoSocialForm::TRptPlanilhaBaseEncargoSocialForm(
    const Modelo &modelo, data::ConnectionBroker &broker, QWidget *parent)
    : TRptForm(modelo.titulo, broker, parent)
    , m_modelo(modelo)
{
    definirRelatorio(rptPlanilhaEncargoSocial);
    nomearConjunto(cdsPeriodo, "cdsPeriodo");
    nomearConjunto(cdsEmpresa, "cdsEmpresa");
    nomearConjunto(cdsPlanilhaBaseEncargoSocial, "cdsPlanilhaBaseEncargoSocial");
    PrepararEmpresa(cdsEmpresa, broker, NumeroEmpresa::Simples);
    PrepararPeriodos(cdsPeriodo, broker);
    cdsPlanilhaBaseEncargoSocial.setRemoteServer(&broker);
    cdsPlanilhaBaseEncargoSocial.setProviderName(modelo.provedor);
    cdsPlanilhaBaseEncargoSocial.setIndexFieldNames(tb_encargo_social::enci_nr_item);

    lkpPeriodo = new SeletorLista(cdsPeriodo, TextoDoPeriodo, this);
    lkpPeriodo->setObjectName(QStringLiteral("lkpPeriodo"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Período"), lkpPeriodo);
    painelParametros()->addLayout(form);

    AbrirPeriodos(cdsPeriodo, false);
    lkpPeriodo->recarregar();
    MontarLayout();
}

TRptPlanilhaBaseEncargoSocialForm::~TRptPlanilhaBaseEncargoSocialForm() = default;

void TRptPlanilhaBaseEncargoSocialForm::MontarLayout()
{
    Report &r = rptPlanilhaEncargoSocial;
    Cabecalho c;
    const double w = MontarModeloCusto(r, QPageLayout::Landscape, m_linhas, m_empresa,
        m_modelo.tituloRelatorio,
        {{1, 22, QStringLiteral("ITEM")}, {25, 128.3, QStringLiteral("DESCRIÇÃO")},
            {155, 16, QStringLiteral("UNID"), Align::Center},
            {173, 82.3, QStringLiteral("FÓRMULA")},
            {256, 22, QStringLiteral("VALOR TOTAL"), Align::Right}},
        LinhaBranca, QStringLiteral("RptPlanilhaEncargoSocialForm"), true, &c);
    // Only the reference is kept, because the title stays fixed for a given model.
    lblReferencia = c.referencia;
    Band &d = r.detail;
    d.addField(1, 0.5, 22, 4, tb_encargo_social::enci_nr_item);
    d.addMemo(25, 0.5, 128.3, 4, tb_encargo_social::enci_tx_descricao)->align = Align::Justify;
    d.addField(155, 0.5, 16, 4, tb_encargo_social::enci_sg_unidade)->align = Align::Center;
    d.addMemo(173, 0.5, 82.3, 4, tb_encargo_social::enci_tx_formula);
    d.addField(256, 0.5, 22, 4, tb_encargo_social::enci_vl_item, QStringLiteral("##,##0.00##"))
        ->align
        = Align::Right;
    FonteDetalheNaBanda(d);
    // Placed in the last 4 units of the width w, and added after FonteDetalheNaBanda with a bold
    // font of its own.
    Text *sinal = d.addField(w - 4, 0.5, 4, 4, tb_encargo_social::enci_in_sinal);
    sinal->font = FonteDetalhe(true);
    sinal->align = Align::Right;

    Band &s = r.summary;
    s.height = 6;
    Barra(s, 0.5, w, 5);
    Rotulo(s, 1, 1, 80, QStringLiteral("VALOR TOTAL DO ENCARGO SOCIAL : "));
    lblTotal = Rotulo(s, 80, 1, 40, QString());
}

void TRptPlanilhaBaseEncargoSocialForm::GerarRelatorio()
{
    {
        shell::EsperaAberta espera;
        cdsEmpresa.close();
        cdsEmpresa.open();
        cdsPlanilhaBaseEncargoSocial.close();
        // Parameters are set while the dataset is closed and come from cdsPeriodo's current row,
        // the one the selector shows.
        cdsPlanilhaBaseEncargoSocial.setParam(tb_periodo::peri_nr_ano, qint64(AnoDe(cdsPeriodo)));
        cdsPlanilhaBaseEncargoSocial.setParam(tb_periodo::peri_nr_mes, qint64(MesDe(cdsPeriodo)));
        cdsPlanilhaBaseEncargoSocial.setParam(
            tb_periodo::peri_nr_ordem, qint64(OrdemDe(cdsPeriodo)));
        cdsPlanilhaBaseEncargoSocial.open();
        lblReferencia->text = QStringLiteral("Ref : ") + lkpPeriodo->currentText();
        // The total is not summed from the rows; it is the period's own field named by the model.
        const data::Field *percentual = cdsPeriodo.fieldByName(m_modelo.percentual);
        const QVariant valor = QVariant::fromValue(percentual->asDecimal());
        // A null or zero percentage leaves the total blank; any other value is formatted with up
        // to four decimals.
        lblTotal->text = percentual->isNull() || isZero(valor)
            ? QString()
            : FormatarPercentual(valor, QStringLiteral("##,##0.00##"));
    }
    // Reset before each print so every run starts from the same shading value.
    LinhaBranca = true;
    Imprimir(rptPlanilhaEncargoSocial);
}

} // namespace vosk::reports
