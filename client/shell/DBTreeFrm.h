#pragma once

#include "client/shell/DBFrm.h"

class QTreeWidgetItem;

namespace vosk::shell {

class TDBTreeView;

// A data window around one tree over cdsCadastro: nodes are inserted, renamed in place, moved
// and deleted in the tree, and each change reaches the server at once, in a transaction of its
// own. A heir sets the tree's IDField, ParentIDField and DisplayField, and the metadata's
// TableName (and FieldIndex when it is not the IDField) for the new nodes' keys.
class TDBTreeForm : public TDBForm
{
    Q_OBJECT
public:
    explicit TDBTreeForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);

    void actInserirExecute() override;
    void actAlterarExecute() override;
    void actExcluirExecute() override;
    void actSalvarExecute() override;
    void dtsCadastroStateChange() override;
    bool HaAlteracoesPendentes() const override;

    virtual void cdsCadastroAfterPost();
    virtual void cdsCadastroAfterDelete();
    virtual int treeTodosGetImageIndex(QTreeWidgetItem *no, bool selecionado);

protected:
    // What heirs build on; tests find these by their object names.
    QWidget *pnlTree = nullptr;
    TDBTreeView *treeTodos = nullptr;

    void FormCreate() override;

private:
    // The pending changes applied and committed in their own transaction.
    void aplicar();
    qint64 novoId();
};

} // namespace vosk::shell
