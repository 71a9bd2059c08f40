/*
 * Builds the window that lists the inputs of the chosen source that were not collected in the
 * chosen period, and prints that list. The constructor names and prepares five datasets, places
 * the source and period selectors and the basket box, and builds the page model once. While it
 * builds that model it gets back the Text that shows the period. GerarRelatorio reloads the
 * company, rebuilds the inputs query from the current source row, the period row and the box,
 * writes the period text, and prints. "&Salvar" writes a PDF.
 */
#include "client/reports/RptInsumosNaoColetadosFrm.h"

#include "client/reports/RelatorioColeta.h"
#include "client/reports/RelatorioPadrao.h"
#include "client/tabelas/TbFonte.h"

#include <QCheckBox>
#include <QFormLayout>

namespace vosk::reports {

TRptInsumosNaoColetadosForm::TRptInsumosNaoColetadosForm(
    data::ConnectionBroker &broker, QWidget *parent)
    : TRptForm(QStringLiteral("Insumos Não Coletados"), broker, parent)
{
    definirRelatorio(rptInsumos);
    nomearConjunto(cdsFonte, "cdsFonte");
    nomearConjunto(cdsPeriodo, "cdsPeriodo");
    nomearConjunto(cdsConfig, "cdsConfig");
    nomearConjunto(cdsEmpresa, "cdsEmpresa");
    nomearConjunto(cdsInsumos, "cdsInsumos");
    // Replaces the default "HTMLFile", so the file button writes a PDF.
    definirArquivo(QStringLiteral("PDFFile"));
    PrepararFontes(cdsFonte, broker);
    PrepararConfig(cdsConfig, broker);
    PrepararEmpresa(cdsEmpresa, broker, NumeroEmpresa::Formatado, true);
    PrepararLista(cdsInsumos, broker, QString());
    PrepararPeriodos(cdsPeriodo, broker);

    lkpFonte = new SeletorLista(cdsFonte, TextoFonte, this);
    lkpFonte->setObjectName(QStringLiteral("lkpFonte"));
    lkpPeriodo = new SeletorLista(cdsPeriodo, TextoDoPeriodo, this);
    lkpPeriodo->setObjectName(QStringLiteral("lkpPeriodo"));
    chkCestaBasica = new QCheckBox(QStringLiteral("Cesta Básica"), this);
    chkCestaBasica->setObjectName(QStringLiteral("chkCestaBasica"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Fonte"), lkpFonte);
    form->addRow(QStringLiteral("Período"), lkpPeriodo);
    form->addRow(chkCestaBasica);
    painelParametros()->addLayout(form);

    AbrirFontePadrao(*lkpFonte, cdsFonte, cdsConfig);
    // The selector is reloaded after the periods open, so its list holds the rows just read.
    AbrirPeriodos(cdsPeriodo, true);
    lkpPeriodo->recarregar();
    // Receives the address of m_periodo, through which the period Text comes back; GerarRelatorio
    // dereferences it and so relies on it being set here.
    MontarListaInsumos(rptInsumos, m_insumos, m_empresa,
        QStringLiteral("Relação de Insumo não Coletados"),
        QStringLiteral("RptInsumosNaoColetadosForm"), LinhaBranca, &m_periodo);
}

TRptInsumosNaoColetadosForm::~TRptInsumosNaoColetadosForm() = default;

void TRptInsumosNaoColetadosForm::GerarRelatorio()
{
    cdsEmpresa.close();
    cdsEmpresa.open();
    cdsInsumos.close();
    // Year, month and order come from cdsPeriodo's current row, which is the row the period
    // selector shows.
    cdsInsumos.setCommandText(SqlInsumosNaoColetados(
        cdsFonte.fieldByName(tb_fonte::font_sg_fonte)->asString(), AnoDe(cdsPeriodo),
        MesDe(cdsPeriodo), OrdemDe(cdsPeriodo), chkCestaBasica->isChecked()));
    cdsInsumos.open();
    // Written before printing so the header names the period the data was read for.
    m_periodo->text = lkpPeriodo->currentText();
    Imprimir(rptInsumos);
}

} // namespace vosk::reports
