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
    ContagemItens = QStringLiteral("SELECT COUNT(*) FROM tb_servico WHERE gpsv_nr_codigo IN (%1)");
    MensagemGrupoEmUso = QStringLiteral("Este grupo de serviço, ou um de seus subgrupos, possui "
                                        "serviços cadastrados, portanto não pode ser excluído.");
}

} // namespace vosk::pricebase
