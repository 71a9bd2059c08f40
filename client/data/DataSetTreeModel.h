#pragma once

#include "client/data/RowStore.h"

#include <QAbstractItemModel>
#include <QPointer>
#include <QStringList>

#include <vector>

namespace vosk::data {

class ClientDataSet;

// A tree over a dataset whose rows point to their parent: each row is a node under the row
// whose `idField` equals its `parentIdField`; rows whose parent is `rootId` (or absent from
// the dataset) are at the top. Columns: `displayField`, then any extra fields. Rebuilt on
// every change of the dataset; edits go through the dataset as in DataSetTableModel.
class DataSetTreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    DataSetTreeModel(ClientDataSet *dataSet, const QString &idField, const QString &parentIdField,
        const QString &displayField, QObject *parent = nullptr);

    void setRootId(qint64 rootId);
    void setColunasExtras(const QStringList &campos);
    // The node of the dataset's row with this id; invalid when absent.
    QModelIndex indiceDoId(qint64 id) const;
    // Moves the dataset's cursor to the node's row.
    bool irPara(const QModelIndex &index);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    struct No
    {
        RowId registro = NoRow;
        qint64 id = 0;
        int pai = -1; // node index; -1 for the top
        int linha = 0; // place among its siblings
        std::vector<int> filhos;
    };

    void reconstruir();
    QString campoDaColuna(int coluna) const;

    QPointer<ClientDataSet> m_dataSet;
    QString m_id, m_pai, m_exibicao;
    QStringList m_extras;
    qint64 m_raiz = 0;
    std::vector<No> m_nos;
    std::vector<int> m_topo;
};

} // namespace vosk::data
