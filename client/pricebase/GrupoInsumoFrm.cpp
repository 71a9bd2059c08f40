/*
 * Sets up the shared group-tree window for input groups. It names the input-group table's code,
 * parent-code and description columns, and the view and provider the window reads. It also
 * supplies the question asked before a deletion, the input table checked for the group's subtree,
 * and the message shown when that subtree still has inputs. Two hooks carry a group's kind into a
 * new one: the tree's insertion handler remembers the kind of the node current at that moment, and
 * the data set's new-record handler writes it into the new row.
 */
#include "client/pricebase/GrupoInsumoFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/data/Field.h"
#include "client/shell/DBTreeView.h"
#include "client/shell/gvFormIntegrator.h"
#include "client/tabelas/TbGrupoInsumo.h"
#include "client/tabelas/TbInsumo.h"

#include "packet/Packet.h"
#include <QTreeWidgetItem>

namespace vosk::pricebase {

namespace {

const QString Tipo = tb_grupo_insumo::gpin_in_tipo;

} // namespace

TGrupoInsumoForm::TGrupoInsumoForm(data::ConnectionBroker &broker, QWidget *parent)
    : TGrupoForm(broker,
        {tb_grupo_insumo::gpin_nr_codigo, tb_grupo_insumo::gpin_nr_codigo_pai,
            tb_grupo_insumo::gpin_tx_descricao},
        parent)
{
    setObjectName(QStringLiteral("GrupoInsumoForm"));
    gvFormIntegrator->Titulo = QStringLiteral("Grupo de Insumo");
    gvFormIntegrator->TableName = QStringLiteral("vw_grupo_insumo");
    gvFormIntegrator->FieldIndex = tb_grupo_insumo::gpin_nr_codigo;
    cdsCadastro->setProviderName(QStringLiteral("dspGrupoInsumo"));
    treeTodos->setRootIsDecorated(false);
    PerguntaExclusao = QStringLiteral("Deseja realmente excluir o grupo de insumo selecionado?");
    TabelaItens = tb_insumo::Tabela;
    MensagemGrupoEmUso = QStringLiteral("Este grupo de insumo, ou um de seus subgrupos, possui "
                                        "insumos cadastrados, portanto não pode ser excluído.");
    // The kind is looked up in cdsCadastro by the current node's code. With no current node it is
    // left empty, so the new-record handler below does not touch the kind column.
    treeTodos->OnInsertingNode = [this](shell::TDBTreeView &arvore, QString &, bool &) {
        const QTreeWidgetItem *atual = arvore.currentItem();
        m_tipoNovo = atual ? packet::toText(cdsCadastro->lookup(tb_grupo_insumo::gpin_nr_codigo,
                         {qint64(shell::TDBTreeView::idDoNo(atual))}, Tipo))
                           : QString();
    };
    // Only a non-empty remembered kind is written, so a group inserted with no node current keeps
    // the kind column as the new record starts it.
    cdsCadastro->OnNewRecord = [this](data::ClientDataSet &ds) {
        if (!m_tipoNovo.isEmpty())
            ds.fieldByName(Tipo)->setAsString(m_tipoNovo);
    };
}

} // namespace vosk::pricebase
