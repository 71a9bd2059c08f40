/*
 * Group editor shown as a tree, set up with the names of the id, parent and description fields.
 * Above the tree, a panel holds three edits; the code and parent edits are always read-only. Once
 * the form is shown, the configuration dataset is opened. Editing is then allowed only when
 * GruposEditaveis accepts the session profile and the configured index. Deleting a node goes
 * through the tree's own check, which refuses when any group in the subtree still has items in
 * TabelaItens and otherwise asks for confirmation.
 */
#include "client/pricebase/GrupoFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/data/Field.h"
#include "client/pricebase/ConsultasReferencia.h"
#include "client/pricebase/DireitosReferencia.h"
#include "client/pricebase/LeituraPeriodo.h"
#include "client/shell/DBTreeView.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/shell/Sessao.h"
#include "client/tabelas/TbConfig.h"
#include "client/widgets/DBEdit.h"
#include "client/widgets/DataSource.h"

#include <QAction>
#include <QFormLayout>
#include <QToolBar>
#include <QVBoxLayout>

namespace vosk::pricebase {

TGrupoForm::TGrupoForm(data::ConnectionBroker &broker, const Campos &campos, QWidget *parent)
    : TDBTreeForm(broker, parent)
    , m_campoGrupo(campos.id)
{
    treeTodos->setIDField(campos.id);
    treeTodos->setParentIDField(campos.pai);
    treeTodos->setDisplayField(campos.descricao);
    treeTodos->OnDeletingNode
        = [this](shell::TDBTreeView &, bool &permitir) { treeTodosDeleting(permitir); };
    cdsConfig = CriarConjunto(QStringLiteral("cdsConfig"), QStringLiteral("dspConfig"), 99);

    auto *painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("pnlCampos"));
    auto *form = new QFormLayout(painel);
    form->setContentsMargins(0, 0, 0, 0);
    // Captures `painel` and `form` by reference, so it is only valid inside this constructor.
    const auto edicao
        = [&](widgets::DBEdit *&edit, const QString &campo, const char *nome, const char *rotulo) {
              edit = new widgets::DBEdit(dtsCadastro, campo, painel);
              edit->setObjectName(QLatin1String(nome));
              form->addRow(QString::fromUtf8(rotulo), edit);
          };
    edicao(dbeCodigo, campos.id, "dbeCodigo", "Código");
    edicao(dbeCodigoPai, campos.pai, "dbeCodigoPai", "Grupo Pai");
    edicao(dbeDescricao, campos.descricao, "dbeDescricao", "Descrição");
    // the keys are the tree's: a node moves by dragging it
    dbeCodigo->setSomenteLeitura(true);
    dbeCodigoPai->setSomenteLeitura(true);
    // Index 0 puts the field panel above the rest of the body.
    Corpo()->insertWidget(0, painel);
}

void TGrupoForm::FormCreate()
{
    TDBTreeForm::FormCreate();
    tbrEditar->setVisible(false);
}

void TGrupoForm::AposExibir()
{
    // The configuration is opened after the base has shown the form. The state is then recomputed,
    // because editability depends on that configuration.
    TDBTreeForm::AposExibir();
    shell::Guardar([this] {
        if (!cdsConfig->active())
            cdsConfig->open();
    });
    dtsCadastroStateChange();
}

// False whenever the configuration is closed or has no first-index field, so the tree stays
// read-only until the configuration loads.
bool TGrupoForm::Editavel() const
{
    const data::Field *indice1
        = cdsConfig->active() ? cdsConfig->findField(tb_config::conf_sg_indice_1) : nullptr;
    return indice1 && GruposEditaveis(shell::Sessao().UsuarioPerfil, indice1->asString());
}

// The base sets the actions first. Edit and delete are only ever switched off here, never on.
void TGrupoForm::dtsCadastroStateChange()
{
    TDBTreeForm::dtsCadastroStateChange();
    const bool editavel = Editavel();
    treeTodos->setReadOnly(!editavel);
    dbeDescricao->setSomenteLeitura(!editavel);
    actInserir->setEnabled(editavel && cdsCadastro->active());
    if (!editavel) {
        actAlterar->setEnabled(false);
        actExcluir->setEnabled(false);
    }
}

// The node's question is the only one: the tree asks it before deleting.
void TGrupoForm::actExcluirExecute()
{
    treeTodos->ExcluirNo();
}

namespace {

// Pre-order: the node first, then each child's subtree. A node 3 with children 5 and 7, where 7
// has child 9, gives [3, 5, 7, 9].
void CodigosDaSubarvore(const QTreeWidgetItem *no, QList<qint64> &codigos)
{
    codigos << shell::TDBTreeView::idDoNo(no);
    for (int i = 0; i < no->childCount(); ++i)
        CodigosDaSubarvore(no->child(i), codigos);
}

} // namespace

// With no current node or no item table, no items can be counted, so deletion is not blocked.
// Otherwise one count query covers every code in the subtree.
bool TGrupoForm::SubarvoreComItens() const
{
    const QTreeWidgetItem *no = treeTodos->currentItem();
    if (!no || TabelaItens.isEmpty())
        return false;
    QList<qint64> codigos;
    CodigosDaSubarvore(no, codigos);
    return ContarSql(broker(), SqlContarItensDosGrupos(TabelaItens, m_campoGrupo, codigos)) > 0;
}

// When the subtree holds items, a warning is shown and the deletion is refused. Otherwise the node
// is deleted only on a "Sim" answer.
void TGrupoForm::treeTodosDeleting(bool &permitir)
{
    if (SubarvoreComItens()) {
        shell::Mensagem(MensagemGrupoEmUso, shell::TipoMensagem::Aviso, shell::BotaoOk);
        permitir = false;
        return;
    }
    permitir = shell::Mensagem(PerguntaExclusao, shell::TipoMensagem::Confirmacao,
                   shell::BotaoSim | shell::BotaoNao)
        == shell::BotaoSim;
}

} // namespace vosk::pricebase
