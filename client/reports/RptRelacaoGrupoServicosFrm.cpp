/*
 * Configures the shared group-tree report for service groups, with the "gpsv" prefix and the
 * tb_grupo_servico table, then relabels the second button as "&Vizualizar", where the ampersand
 * marks its keyboard shortcut.
 */
#include "client/reports/RptRelacaoGrupoServicosFrm.h"

#include <QPushButton>

namespace vosk::reports {

TRptRelacaoGrupoServicosForm::TRptRelacaoGrupoServicosForm(
    data::ConnectionBroker &broker, QWidget *parent)
    : TRptRelacaoGruposForm({QStringLiteral("Relatório de Grupos de Serviços"),
                                QStringLiteral("RELATÓRIO DE GRUPOS DE SERVIÇOS"),
                                QStringLiteral("gpsv"), QStringLiteral("tb_grupo_servico"),
                                QStringLiteral("TOTAL DE GRUPOS DE SERVIÇOS ====>>"),
                                QStringLiteral("RptRelacaoGrupoServicos")},
        broker, parent)
{
    dxButton2->setText(QStringLiteral("&Vizualizar"));
}

} // namespace vosk::reports
