#pragma once

#include "client/shell/DBTreeFrm.h"

namespace vosk::widgets {
class DBEdit;
}

namespace vosk::pricebase {

// What the two group-tree windows share: the tree of one group table with the group's
// identifier, parent and description above it, the tool bar hidden (nodes are inserted,
// renamed and deleted in the tree, each change applied at once), and the edit right: the tree
// is read-only unless the user is "ro_admin" on the central installation (first index
// "DUVAK"). Before a node and its subtree are deleted the window asks `PerguntaExclusao`; a
// group whose subtree still has items is not deleted.
class TGrupoForm : public shell::TDBTreeForm
{
    Q_OBJECT
public:
    struct Campos
    {
        QString id, pai, descricao;
    };
    TGrupoForm(data::ConnectionBroker &broker, const Campos &campos, QWidget *parent = nullptr);

    // Whether the user may change the tree (known once the configuration row is read).
    bool Editavel() const;

    void actExcluirExecute() override;
    void dtsCadastroStateChange() override;

protected:
    void FormCreate() override;
    void AposExibir() override;
    virtual void treeTodosDeleting(bool &permitir);

    // Set by the heir: the question before a deletion; the table of the price base's items
    // whose group column is the group's key, and the message that refuses deleting a group that
    // still has items (they would be left in no group).
    QString PerguntaExclusao;
    QString TabelaItens;
    QString MensagemGrupoEmUso;

private:
    bool SubarvoreComItens() const;

    data::ClientDataSet *cdsConfig = nullptr;
    widgets::DBEdit *dbeCodigo = nullptr;
    widgets::DBEdit *dbeCodigoPai = nullptr;
    widgets::DBEdit *dbeDescricao = nullptr;
    QString m_campoGrupo;
};

} // namespace vosk::pricebase
