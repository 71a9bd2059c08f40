/*
 * Builds the window that lists the inputs of the chosen source that are not allocated
 * electronically, and prints that list. The constructor names and prepares the four datasets, then
 * places the source selector, the code/description order choice and the basic-basket box on the
 * parameter panel, and builds the page model once. Each GerarRelatorio call rebuilds the
 * stored-procedure call from the current choices, reopens the inputs and company datasets and
 * hands the report to the shared print step. The save button is hidden, so only preview and print
 * are offered.
 */
#include "client/reports/RptInsumosNaoColetadosEletronicamenteFrm.h"

#include "client/reports/RelatorioColeta.h"
#include "client/reports/RelatorioPadrao.h"
#include "client/shell/Sessao.h"
#include "client/tabelas/TbFonte.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vosk::reports {

TRptInsumosNaoColetadosEletronicamenteForm::TRptInsumosNaoColetadosEletronicamenteForm(
    data::ConnectionBroker &broker, QWidget *parent)
    : TRptForm(QStringLiteral("Insumos Não Alocados Eletrônicamente"), broker, parent)
{
    // Registered first so that `relatorio()` returns rptInsumos for the whole life of the window.
    definirRelatorio(rptInsumos);
    // Each dataset becomes a named child of the window before it is prepared, so it can be found
    // by name the same way the controls are.
    nomearConjunto(cdsFonte, "cdsFonte");
    nomearConjunto(cdsConfig, "cdsConfig");
    nomearConjunto(cdsEmpresa, "cdsEmpresa");
    nomearConjunto(cdsInsumos, "cdsInsumos");
    // No file output from this window: only "&Visualizar" and "&Imprimir" stay visible.
    btnSalvar->hide();
    PrepararFontes(cdsFonte, broker);
    PrepararConfig(cdsConfig, broker);
    PrepararEmpresa(cdsEmpresa, broker, NumeroEmpresa::Formatado, true);
    PrepararLista(cdsInsumos, broker, QString());

    // The selector is built over cdsFonte, so cdsFonte must already be prepared at this point.
    lkpFonte = new SeletorLista(cdsFonte, TextoFonte, this);
    lkpFonte->setObjectName(QStringLiteral("lkpFonte"));
    auto *ordem = new QGroupBox(QStringLiteral(" Ordem Crescente "), this);
    ordem->setObjectName(QStringLiteral("rdgOrdem"));
    rdgOrdemCodigo = new QRadioButton(QStringLiteral("Código"), ordem);
    rdgOrdemDescricao = new QRadioButton(QStringLiteral("Descrição"), ordem);
    rdgOrdemCodigo->setObjectName(QStringLiteral("rdgOrdemCodigo"));
    rdgOrdemDescricao->setObjectName(QStringLiteral("rdgOrdemDescricao"));
    // Description order is ticked at start, so a first run with no change sends 2 as the order
    // argument.
    rdgOrdemDescricao->setChecked(true);
    auto *botoes = new QVBoxLayout(ordem);
    botoes->addWidget(rdgOrdemCodigo);
    botoes->addWidget(rdgOrdemDescricao);
    chkCestaBasica = new QCheckBox(QStringLiteral("Cesta Básica"), this);
    chkCestaBasica->setObjectName(QStringLiteral("chkCestaBasica"));
    chkCestaBasica->setToolTip(QStringLiteral("Insumos pertencentes a cesta básica"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Fonte"), lkpFonte);
    form->addRow(ordem);
    form->addRow(chkCestaBasica);
    painelParametros()->addLayout(form);

    // Runs only after lkpFonte exists, because it takes the selector together with cdsFonte and
    // cdsConfig.
    AbrirFontePadrao(*lkpFonte, cdsFonte, cdsConfig);
    // The page model is built once here; GerarRelatorio only reloads data and never rebuilds the
    // layout.
    MontarListaInsumos(rptInsumos, m_insumos, m_empresa,
        QStringLiteral("Relação de Insumo não Alocados Eletronicamente"),
        QStringLiteral("RptInsumosNaoColetadosEletronicamenteForm"), LinhaBranca);
}

TRptInsumosNaoColetadosEletronicamenteForm::~TRptInsumosNaoColetadosEletronicamenteForm() = default;

void TRptInsumosNaoColetadosEletronicamenteForm::GerarRelatorio()
{
    // Closed before the command text changes, so the next open runs the new call.
    cdsInsumos.close();
    // The arguments are the order (1 for "Código", 2 for "Descrição"), the source abbreviation of
    // cdsFonte's current row, and "S" or "N" for the basket box; for example, description order
    // with the box ticked gives {2, <sigla>, "S"}.
    cdsInsumos.setCommandText(
        ChamadaProcedimento(QStringLiteral("spb_insumos_nao_coletados_eletronicamente"),
            {qint64(rdgOrdemCodigo->isChecked() ? 1 : 2),
                cdsFonte.fieldByName(tb_fonte::font_sg_fonte)->asString(),
                chkCestaBasica->isChecked() ? QStringLiteral("S") : QStringLiteral("N")},
            shell::DialetoFirebird()));
    cdsInsumos.open();
    // Reopened on every run so the company header is read again.
    cdsEmpresa.close();
    cdsEmpresa.open();
    // Uses the default margins; the result of the print step is not checked.
    Imprimir(rptInsumos);
}

} // namespace vosk::reports
