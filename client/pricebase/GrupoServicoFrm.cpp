#include "client/pricebase/GrupoServicoFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/shell/gvFormIntegrator.h"

namespace vosk::pricebase {

TGrupoServicoForm::TGrupoServicoForm(data::ConnectionBroker &broker, QWidget *parent)
    : TGrupoForm(broker,
        {QStringLiteral("gpsv_nr_codigo"), QStringLiteral("gpsv_nr_codigo_pai"),
            QStringLiteral("gpsv_tx_descricao")},
        parent)
{
    setObjectName(QStringLiteral("GrupoServicoForm"));
    gvFormIntegrator->Titulo = QStringLiteral("Grupo de Serviço");
    gvFormIntegrator->TableName = QStringLiteral("vw_grupo_servico");
    gvFormIntegrator->FieldIndex = QStringLiteral("gpsv_nr_codigo");
    cdsCadastro->setProviderName(QStringLiteral("dspGrupoServico"));
    PerguntaExclusao = QStringLiteral("Deseja realmente excluir o grupo de serviço selecionado?");
}

} // namespace vosk::pricebase
