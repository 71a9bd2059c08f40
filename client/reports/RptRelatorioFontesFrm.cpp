/*
 * Lists price sources in portrait in two columns, acronym and description, with a total of rows;
 * the constructor prepares the data sets and the layout once.
 */
#include "client/reports/RptRelatorioFontesFrm.h"

#include "client/reports/DadosRelatorios.h"
#include "client/reports/RelatorioPadrao.h"
#include "client/tabelas/TbFonte.h"

#include <QPushButton>

namespace vosk::reports {

TRptRelatorioFontesForm::TRptRelatorioFontesForm(data::ConnectionBroker &broker, QWidget *parent)
    : TRptForm(QStringLiteral("Relatório de Fontes"), broker, parent)
{
    definirRelatorio(rptRelatorioFontes);
    nomearConjunto(cdsRelatorioFontes, "cdsRelatorioFontes");
    nomearConjunto(cdsEmpresa, "cdsEmpresa");
    dxButton2->setText(QStringLiteral("&Vizualizar"));
    PrepararLista(cdsRelatorioFontes, broker, SqlFontesPorDescricao());
    PrepararEmpresa(cdsEmpresa, broker, NumeroEmpresa::Formatado);

    Report &r = rptRelatorioFontes;
    const double w = MontarLista(r, QPageLayout::Portrait, m_fontes, m_empresa, Titulo,
        {{1, 22, QStringLiteral("SIGLA")}, {25, 100, QStringLiteral("DESCRIÇÃO")}}, 4.5,
        LinhaBranca, QStringLiteral("RptRelatorioFontes"));
    r.detail.addField(1, 0.5, 22, 4, tb_fonte::font_sg_fonte)->font = FonteDetalhe();
    // Starts at 25 with width w - 26, so the description ends one unit short of the width
    // MontarLista returned.
    r.detail.addField(25, 0.5, w - 26, 4, tb_fonte::font_tx_descricao)->font = FonteDetalhe();
    TotalDeLinhas(r, QStringLiteral("TOTAL DE FONTES ====>>"));
}

TRptRelatorioFontesForm::~TRptRelatorioFontesForm() = default;

void TRptRelatorioFontesForm::GerarRelatorio()
{
    // Both data sets are closed and reopened, so each print requeries the sources and the company
    // header instead of reusing rows from an earlier print.
    cdsRelatorioFontes.close();
    cdsRelatorioFontes.open();
    cdsEmpresa.close();
    cdsEmpresa.open();
    Imprimir(rptRelatorioFontes);
}

} // namespace vosk::reports
