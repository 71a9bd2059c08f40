/*
 * Sets up the shared group-tree window for service groups. It names the service-group table's
 * code, parent-code and description columns, the view and provider the window reads, and its
 * title. It also supplies the question asked before a deletion, the service table whose rows are
 * checked across the group's subtree, and the message refusing the deletion when services remain.
 */
#include "client/pricebase/GrupoServicoFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/shell/gvFormIntegrator.h"
#include "client/tabelas/TbGrupoServico.h"
#include "client/tabelas/TbServico.h"

namespace vosk::pricebase {

TGrupoServicoForm::TGrupoServicoForm(data::ConnectionBroker &broker, QWidget *parent)
    : TGrupoForm(broker,
        {tb_grupo_servico::gpsv_nr_codigo, tb_grupo_servico::gpsv_nr_codigo_pai,
            tb_grupo_servico::gpsv_tx_descricao},
        parent)
{
    setObjectName(QStringLiteral("GrupoServicoForm"));
    gvFormIntegrator->Titulo = QStringLiteral("Grupo de Serviço");
    gvFormIntegrator->TableName = QStringLiteral("vw_grupo_servico");
    gvFormIntegrator->FieldIndex = tb_grupo_servico::gpsv_nr_codigo;
    cdsCadastro->setProviderName(QStringLiteral("dspGrupoServico"));
    PerguntaExclusao = QStringLiteral("Deseja realmente excluir o grupo de serviço selecionado?");
    TabelaItens = tb_servico::Tabela;
    MensagemGrupoEmUso = QStringLiteral("Este grupo de serviço, ou um de seus subgrupos, possui "
                                        "serviços cadastrados, portanto não pode ser excluído.");
}

} // namespace vosk::pricebase
