#pragma once

#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QStringList>
#include <QTreeWidget>

#include <functional>

namespace vosk::data {
class ClientDataSet;
class Field;
} // namespace vosk::data

namespace vosk::shell {

enum class TBuildMethod { bmFilter, bmRaw };

// A self-referencing table as a tree: every record a node under the record whose IDField
// equals its ParentIDField; the top-level records have ParentIDField = RootID. The tree
// follows its dataset (rebuilt when the data changes, unless the tree itself changed it),
// moves the dataset to the selected node's record and writes an edited node text back.
// Insert, Delete and Space insert, delete (with the subtree) and edit; Enter opens and closes
// a node; a node dragged onto another moves under it.
class TDBTreeView : public QTreeWidget
{
    Q_OBJECT
public:
    explicit TDBTreeView(QWidget *parent = nullptr);

    void setDataSet(data::ClientDataSet *dataSet); // the DataSource
    data::ClientDataSet *dataSet() const { return m_dataSet; }
    qint64 RootID() const { return m_rootId; }
    void setRootID(qint64 id);
    const QString &IDField() const { return m_idField; }
    void setIDField(const QString &nome);
    const QString &ParentIDField() const { return m_parentField; }
    void setParentIDField(const QString &nome);
    const QString &DisplayField() const { return m_displayField; }
    void setDisplayField(const QString &nome);
    const QStringList &StoredFieldsList() const { return m_stored; }
    void setStoredFieldsList(const QStringList &campos);
    TBuildMethod BuildMethod() const { return m_build; }
    void setBuildMethod(TBuildMethod metodo);
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool somenteLeitura);

    QList<QIcon> Images; // indexed by OnGetImageIndex

    std::function<void(TDBTreeView &, bool &allow)> OnEditingNode;
    std::function<void(TDBTreeView &, QString &caption, bool &allow)> OnInsertingNode;
    std::function<void(TDBTreeView &, bool &allow)> OnDeletingNode;
    std::function<void(TDBTreeView &)> OnEditNode;
    std::function<void(TDBTreeView &)> OnRebuildTree;
    // After ExcluirNo deleted a node's records (the owner applies them at once).
    std::function<void(TDBTreeView &)> OnDeletedNodes;
    // The image of a node: -1 for none.
    std::function<int(TDBTreeView &, QTreeWidgetItem *node, bool selected)> OnGetImageIndex;
    // The key of a new node; without it, the largest ID in the tree + 1.
    std::function<qint64(TDBTreeView &)> NovoID;

    void InserirNo();
    void ExcluirNo();
    void EditarNo();
    // The node and its subtree under `novoPai` (null: the top level).
    void MoverNo(QTreeWidgetItem *no, QTreeWidgetItem *novoPai);
    void ReconstruirArvore(bool manterPosicao);
    void SelecionarNoAtual();

    static qint64 idDoNo(const QTreeWidgetItem *no);
    QTreeWidgetItem *noDoId(qint64 id) const;
    // The ID and the StoredFieldsList values kept for a node; empty when it has none.
    QStringList dadosArmazenados(qint64 id) const;
    bool Ocupado() const { return m_ocupado; }
    bool Excluindo() const { return m_excluindo; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool camposValidos();
    bool ligado() const;
    void aoMudarDados();
    void aoSelecionar(QTreeWidgetItem *atual, QTreeWidgetItem *anterior);
    void aoEditarTexto(QTreeWidgetItem *no, int coluna);
    void sincronizar(); // the dataset to the selected node's record
    bool localizar(qint64 id);
    qint64 idAtual() const;
    QTreeWidgetItem *criarNo(QTreeWidgetItem *pai, const QString &texto, qint64 id);
    void armazenar(qint64 id);
    bool excluirSubarvore(QTreeWidgetItem *no);
    void atualizarImagem(QTreeWidgetItem *no);
    bool campoInteiro(const QString &nome) const;
    void definirCampoChave(QString &campo, const QString &outro, const QString &nome);
    void avisar(const QString &texto) const;

    QPointer<data::ClientDataSet> m_dataSet;
    qint64 m_rootId = 0;
    QString m_idField, m_parentField, m_displayField;
    QStringList m_stored;
    TBuildMethod m_build = TBuildMethod::bmFilter;
    bool m_readOnly = false;
    bool m_ocupado = false; // the tree moves or changes the dataset itself: no rebuilds
    bool m_excluindo = false;
    bool m_ativo = false;
    QHash<qint64, QTreeWidgetItem *> m_nos;
    QHash<qint64, QStringList> m_armazenados;
};

} // namespace vosk::shell
