/*
 * Builds a parent/child tree from a ClientDataSet in flat vectors. m_nos holds one node per
 * dataset row, in the dataset's order, and m_topo holds the node numbers at the top level. Each
 * QModelIndex carries its node number as its internal id. Any insertion, removal, change or reset
 * rebuilds the whole tree through a model reset. Nodes keep the row's RowId, which is mapped back
 * to a current position with rowOf when reading or editing.
 */
#include "client/data/DataSetTreeModel.h"

#include "client/data/ClientDataSet.h"
#include "client/data/SilentAbort.h"

#include <QHash>

namespace vosk::data {

DataSetTreeModel::DataSetTreeModel(ClientDataSet *dataSet, const QString &idField,
    const QString &parentIdField, const QString &displayField, QObject *parent)
    : QAbstractItemModel(parent)
    , m_dataSet(dataSet)
    , m_id(idField)
    , m_pai(parentIdField)
    , m_exibicao(displayField)
{
    // The row number each signal carries is discarded, since every change rebuilds everything.
    for (auto sinal : {&ClientDataSet::recordInserted, &ClientDataSet::recordRemoved,
             &ClientDataSet::recordChanged})
        connect(dataSet, sinal, this, [this](int) { reconstruir(); });
    connect(dataSet, &ClientDataSet::dataSetChanged, this, &DataSetTreeModel::reconstruir);
    reconstruir();
}

void DataSetTreeModel::setRootId(qint64 rootId)
{
    m_raiz = rootId;
    reconstruir();
}

void DataSetTreeModel::setColunasExtras(const QStringList &campos)
{
    m_extras = campos;
    reconstruir();
}

void DataSetTreeModel::reconstruir()
{
    beginResetModel();
    m_nos.clear();
    m_topo.clear();
    // First pass: read each row's id and parent id on that row; a null parent counts as the root
    // id. Second pass: link the nodes.
    if (m_dataSet && m_dataSet->active()) {
        Field *id = m_dataSet->fieldByName(m_id);
        Field *pai = m_dataSet->fieldByName(m_pai);
        QHash<qint64, int> porId;
        std::vector<qint64> pais;
        for (int r = 0; r < m_dataSet->recordCount(); ++r) {
            No no;
            no.registro = m_dataSet->recordAt(r);
            qint64 idPai = 0;
            m_dataSet->withRecord(r, [&] {
                no.id = id->asInteger();
                idPai = pai->isNull() ? m_raiz : pai->asInteger();
            });
            // With duplicate ids the later row overwrites the earlier one here, so children attach
            // to the last row bearing that id.
            porId.insert(no.id, int(m_nos.size()));
            m_nos.push_back(no);
            pais.push_back(idPai);
        }
        for (size_t i = 0; i < m_nos.size(); ++i) {
            const auto it = porId.constFind(pais[i]);
            // A row that names itself, or a missing parent, goes to the top.
            if (pais[i] == m_raiz || it == porId.cend() || *it == int(i)) {
                // linha is the node's place among its siblings, fixed as it is appended. For
                // example, with root 0, rows A(id 1, parent 0), B(2, 1) and C(3, 1) give A top at
                // 0, and B and C under A at 0 and 1.
                m_nos[i].linha = int(m_topo.size());
                m_topo.push_back(int(i));
            } else {
                m_nos[i].pai = *it;
                m_nos[i].linha = int(m_nos[size_t(*it)].filhos.size());
                m_nos[size_t(*it)].filhos.push_back(int(i));
            }
        }
    }
    endResetModel();
}

QModelIndex DataSetTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    // An invalid parent means the top level; otherwise the parent's internal id is its node
    // number.
    const std::vector<int> &irmaos
        = parent.isValid() ? m_nos.at(size_t(parent.internalId())).filhos : m_topo;
    if (row < 0 || size_t(row) >= irmaos.size() || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column, quintptr(irmaos[size_t(row)]));
}

QModelIndex DataSetTreeModel::parent(const QModelIndex &index) const
{
    if (!index.isValid())
        return {};
    // A top node (pai -1) has no parent index. Otherwise the parent index uses the parent's own
    // place among its siblings, in column 0.
    const int pai = m_nos.at(size_t(index.internalId())).pai;
    if (pai < 0)
        return {};
    return createIndex(m_nos.at(size_t(pai)).linha, 0, quintptr(pai));
}

int DataSetTreeModel::rowCount(const QModelIndex &parent) const
{
    // Only column-0 items have children.
    if (parent.column() > 0)
        return 0;
    return int(
        parent.isValid() ? m_nos.at(size_t(parent.internalId())).filhos.size() : m_topo.size());
}

int DataSetTreeModel::columnCount(const QModelIndex &) const
{
    return 1 + int(m_extras.size());
}

QString DataSetTreeModel::campoDaColuna(int coluna) const
{
    // Column 0 is the display field, then the extras; past the end, QStringList::value gives an
    // empty name, which finds no field.
    return coluna == 0 ? m_exibicao : m_extras.value(coluna - 1);
}

QVariant DataSetTreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_dataSet || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // -1 when the node's row no longer shows in the dataset, and then the cell is empty.
    const int linha = m_dataSet->rowOf(m_nos.at(size_t(index.internalId())).registro);
    Field *f = m_dataSet->findField(campoDaColuna(index.column()));
    if (linha < 0 || !f)
        return {};
    QString texto;
    try {
        m_dataSet->withRecord(
            linha, [&] { texto = role == Qt::DisplayRole ? f->displayText() : f->editText(); });
    } catch (const std::exception &) {
        return {};
    }
    return texto;
}

QVariant DataSetTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || !m_dataSet)
        return {};
    const Field *f = m_dataSet->findField(campoDaColuna(section));
    return !f ? QVariant() : QVariant(f->rotulo());
}

Qt::ItemFlags DataSetTreeModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractItemModel::flags(index);
    const Field *campo = m_dataSet ? m_dataSet->findField(campoDaColuna(index.column())) : nullptr;
    if (index.isValid() && campo && !campo->readOnly && !campo->isCalculated())
        f |= Qt::ItemIsEditable;
    return f;
}

QModelIndex DataSetTreeModel::indiceDoId(qint64 id) const
{
    // Linear scan that returns the first node with the id, in column 0.
    for (size_t i = 0; i < m_nos.size(); ++i) {
        if (m_nos[i].id == id)
            return createIndex(m_nos[i].linha, 0, quintptr(i));
    }
    return {};
}

bool DataSetTreeModel::irPara(const QModelIndex &index)
{
    if (!index.isValid() || !m_dataSet)
        return false;
    const RowId r = m_nos.at(size_t(index.internalId())).registro;
    const int linha = m_dataSet->rowOf(r);
    if (linha < 0)
        return false;
    try {
        // recNo is 1-based. Only a silent refusal gives false here; other exceptions reach the
        // caller.
        m_dataSet->setRecNo(linha + 1);
    } catch (const SilentAbort &) {
        return false;
    }
    return true;
}

bool DataSetTreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString campo = campoDaColuna(index.column());
    // Each cell edit is posted at once. On any failure an open edit is cancelled, returning the
    // dataset to Browse.
    try {
        if (!irPara(index))
            return false;
        if (m_dataSet->state() == DataSetState::Browse)
            m_dataSet->edit();
        m_dataSet->fieldByName(campo)->setText(value.toString());
        m_dataSet->post();
    } catch (const std::exception &) {
        if (m_dataSet->state() != DataSetState::Browse)
            m_dataSet->cancel();
        return false;
    }
    return true;
}

} // namespace vosk::data
