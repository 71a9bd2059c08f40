/*
 * The services' instance of the shared price-table window. It hands the base window the services'
 * prefixes, tables, provider, procedures, price column and labels, asks for shaded group headings,
 * and leaves the print margins to the base (margensProprias false). Its only own logic is the
 * summary figure.
 */
#include "client/reports/RptTabelaPrecosServicosFrm.h"

#include "client/reports/RelatorioPadrao.h"
#include "client/tabelas/TbServicoPreco.h"

namespace vosk::reports {

TRptTabelaPrecosServicosForm::TRptTabelaPrecosServicosForm(
    data::ConnectionBroker &broker, QWidget *parent)
    : TRptTabelaPrecosForm(
        {QStringLiteral("Tabela de Preço de Serviços"),
            QStringLiteral("TABELA DE PREÇO DE SERVIÇOS"), QStringLiteral("serv"),
            QStringLiteral("gpsv"), QStringLiteral("tb_servico"), QStringLiteral("dspGrupoServico"),
            QStringLiteral("spb_tabela_precos_Servico"),
            QStringLiteral("spb_relacao_precos_servico"), tb_servico_preco::svpr_vl_unitario,
            QStringLiteral("CUSTO UNIT"), QStringLiteral("TOTAL GERAL DE SERVIÇOS ====>>"),
            QStringLiteral("RptTabelaPrecosServico"), true, false},
        broker, parent)
{ }

qint64 TRptTabelaPrecosServicosForm::TotalGeral()
{
    data::ClientDataSet total;
    // A fresh data set per call. It runs SqlServicosAtivos with :fonte bound to the chosen source,
    // and the figure is the single row's "total".
    PrepararLista(total, broker(), SqlServicosAtivos());
    total.setParam(QStringLiteral("fonte"), Fonte());
    total.open();
    return total.fieldByName(QStringLiteral("total"))->asInteger();
}

} // namespace vosk::reports
