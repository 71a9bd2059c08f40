/*
 * Configures the shared group-tree report for input groups: its titles, the "gpin" prefix, the
 * tb_grupo_insumo table, the total's caption and the layout name, with everything else inherited.
 */
#include "client/reports/RptRelacaoGrupoInsumosFrm.h"

namespace vosk::reports {

TRptRelacaoGrupoInsumosForm::TRptRelacaoGrupoInsumosForm(
    data::ConnectionBroker &broker, QWidget *parent)
    : TRptRelacaoGruposForm(
        {QStringLiteral("Relatório de Grupos de Insumo"),
            QStringLiteral("RELATÓRIO DE GRUPOS DE INSUMOS"), QStringLiteral("gpin"),
            QStringLiteral("tb_grupo_insumo"), QStringLiteral("TOTAL DE GRUPOS DE INSUMO ====>>"),
            QStringLiteral("RptRelacaoGrupoInsumos")},
        broker, parent)
{ }

} // namespace vosk::reports
