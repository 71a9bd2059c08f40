/*
 * Adapts a ClientDataSet to a Qt table model. Columns are resolved once to Field pointers, and the
 * row count is kept in m_linhas, which follows the dataset's insertion and removal signals; a
 * whole-set change resets the model instead. Cells are read through the dataset's per-row
 * accessors. Writes move the dataset's cursor, open edit state and set the field inside tentar,
 * which turns any exception into a false return, a stored message and the erro signal.
 */
#include "client/data/DataSetTableModel.h"

#include "client/data/ClientDataSet.h"
#include "client/data/SilentAbort.h"
#include "client/data/Valores.h"
#include "core/Erro.h"
#include "packet/PacketVariant.h"

#include <QHash>

namespace vosk::data {

namespace {

// Only these types are right-aligned in the grid; every other type, text and dates included,
// aligns left.
bool ehNumerico(packet::FieldType t)
{
    using packet::FieldType;
    return t == FieldType::SmallInt || t == FieldType::Integer || t == FieldType::BigInt
        || t == FieldType::Float || t == FieldType::Numeric;
}

} // namespace

DataSetTableModel::DataSetTableModel(ClientDataSet *dataSet, QObject *parent)
    : QAbstractTableModel(parent)
    , m_dataSet(dataSet)
{
    // A whole-set change may alter every row and field, so it rebuilds both columns and row count
    // through a model reset.
    connect(dataSet, &ClientDataSet::dataSetChanged, this, &DataSetTableModel::recarregar);
    // Each insertion is bracketed by begin/end calls so views keep their selection and scroll. The
    // row number is the position in the dataset's view.
    connect(dataSet, &ClientDataSet::recordAboutToBeInserted, this,
        [this](int linha) { beginInsertRows({}, linha, linha); });
    connect(dataSet, &ClientDataSet::recordInserted, this, [this](int) {
        // m_linhas changes only between the begin and end calls, so rowCount always agrees with
        // what the view has been told.
        ++m_linhas;
        endInsertRows();
    });
    connect(dataSet, &ClientDataSet::recordAboutToBeRemoved, this,
        [this](int linha) { beginRemoveRows({}, linha, linha); });
    connect(dataSet, &ClientDataSet::recordRemoved, this, [this](int) {
        --m_linhas;
        endRemoveRows();
    });
    // Skips a notice for a row outside the known count, or when there are no columns and the last
    // column would be -1.
    connect(dataSet, &ClientDataSet::recordChanged, this, [this](int linha) {
        if (linha >= 0 && linha < m_linhas && !m_colunas.isEmpty())
            emit dataChanged(index(linha, 0), index(linha, int(m_colunas.size()) - 1));
    });
    // Forwards the dataset's signal directly as this model's own signal.
    connect(dataSet, &ClientDataSet::currentChanged, this, &DataSetTableModel::linhaAtualMudou);
    recarregar();
}

void DataSetTableModel::setColunas(const QStringList &campos)
{
    m_nomes = campos;
    recarregar();
}

void DataSetTableModel::montarColunas()
{
    m_colunas.clear();
    // An inactive or vanished dataset leaves the model with no columns.
    if (!m_dataSet || !m_dataSet->active())
        return;
    // Without names, every visible field is a column in dataset order, except nested dataset
    // fields.
    if (m_nomes.isEmpty()) {
        for (int i = 0; i < m_dataSet->fieldCount(); ++i) {
            Field *f = m_dataSet->field(i);
            if (f->visible && f->dataType() != packet::FieldType::Dataset)
                m_colunas << f;
        }
        return;
    }
    // The dataset's fields by name, regardless of case, the first of a name standing for it (put
    // in last), as findField finds them: a grid of thousands of columns would walk them all for
    // each.
    QHash<QString, Field *> porNome;
    porNome.reserve(m_dataSet->fieldCount());
    // Walking backwards lets the earliest field overwrite later ones with the same case-folded
    // name. For example, "Nome" at position 2 and "NOME" at 5 both map to position 2. Unknown
    // names are skipped, so there can be fewer columns than names.
    for (int i = m_dataSet->fieldCount() - 1; i >= 0; --i)
        porNome.insert(m_dataSet->field(i)->fieldName().toCaseFolded(), m_dataSet->field(i));
    for (const QString &nome : m_nomes) {
        if (Field *f = porNome.value(nome.toCaseFolded()))
            m_colunas << f;
    }
}

void DataSetTableModel::recarregar()
{
    beginResetModel();
    // Columns are rebuilt inside the reset bracket, so no view queries a stale Field pointer
    // between the two calls.
    montarColunas();
    m_linhas = m_dataSet && m_dataSet->active() ? m_dataSet->recordCount() : 0;
    endResetModel();
}

Field *DataSetTableModel::campoDaColuna(int coluna) const
{
    // An out-of-range column gives nullptr, which every caller here treats as "no column".
    return coluna >= 0 && coluna < m_colunas.size() ? m_colunas.at(coluna) : nullptr;
}

int DataSetTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_linhas;
}

int DataSetTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_colunas.size());
}

QVariant DataSetTableModel::data(const QModelIndex &index, int role) const
{
    Field *f = campoDaColuna(index.column());
    // A row past the dataset's current count yields an empty value instead of reaching the
    // dataset.
    if (!f || !m_dataSet || index.row() >= m_dataSet->recordCount())
        return {};
    try {
        switch (role) {
        case Qt::DisplayRole:
            return m_dataSet->displayTextAt(index.row(), f);
        case Qt::EditRole: {
            QString texto;
            // Field reads the record the dataset is positioned on, so withRecord runs this on the
            // requested row; the result comes back through the captured reference.
            const auto ler = [&] { texto = f->editText(); };
            m_dataSet->withRecord(index.row(), ler);
            return texto;
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(ehNumerico(f->dataType())
                    ? Qt::AlignRight | Qt::AlignVCenter
                    : Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::UserRole:
            // The stored value converted to a QVariant, for callers that need the type rather than
            // text.
            return packet::toVariant(m_dataSet->valueAt(index.row(), f));
        default:
            return {};
        }
    } catch (const std::exception &) {
        return {}; // a calculation that fails shows an empty cell
    }
}

QVariant DataSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Row headers show 1-based numbers.
    if (orientation == Qt::Vertical)
        return section + 1;
    const Field *f = campoDaColuna(section);
    if (!f)
        return {};
    return f->rotulo();
}

Qt::ItemFlags DataSetTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const Field *campo = campoDaColuna(index.column());
    // A cell is editable only when the model, the field and its calculation status all allow it.
    if (campo && !somenteLeitura && !campo->readOnly && !campo->isCalculated())
        f |= Qt::ItemIsEditable;
    return f;
}

// On success the last message is cleared. A SilentAbort returns false with no message and no
// signal, leaving the former message in place. An Erro gives its own message, and any other
// std::exception gives what() read as UTF-8; both cases emit erro.
template<class F> bool DataSetTableModel::tentar(F &&f)
{
    try {
        f();
        m_ultimoErro.clear();
        return true;
    } catch (const SilentAbort &) {
        return false;
    } catch (const Erro &e) {
        m_ultimoErro = e.mensagem();
    } catch (const std::exception &e) {
        m_ultimoErro = QString::fromUtf8(e.what());
    }
    emit erro(m_ultimoErro);
    return false;
}

bool DataSetTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Field *f = campoDaColuna(index.column());
    if (role != Qt::EditRole || !f || !m_dataSet || !(flags(index) & Qt::ItemIsEditable))
        return false;
    return tentar([&] {
        // recNo is 1-based, so model row 0 is record 1. The cursor moves only when needed, and
        // that move may throw to refuse.
        if (m_dataSet->recNo() != index.row() + 1)
            m_dataSet->setRecNo(index.row() + 1);
        // In Browse state without autoEdit the edit is refused with a message instead of opening
        // the row.
        if (m_dataSet->state() == DataSetState::Browse) {
            if (!autoEdit)
                throw Erro(QStringLiteral("O registro não está em edição."));
            m_dataSet->edit();
        }
        // Strings go through setText, so the field parses them as typed text. Other variants are
        // converted to the field's type and scale, and a failed conversion names both the value
        // and the field.
        if (value.typeId() == QMetaType::QString)
            f->setText(value.toString());
        else if (const auto v = packet::fromVariant(value, f->dataType(), f->scale()))
            f->setValue(*v);
        else
            throw Erro(QStringLiteral("'%1' não é um valor válido para o campo '%2'.")
                           .arg(value.toString(), f->fieldName()));
    });
}

bool DataSetTableModel::submit()
{
    // With nothing active there is nothing to post, so submit reports success.
    if (!m_dataSet || !m_dataSet->active())
        return true;
    return tentar([this] { m_dataSet->post(); });
}

void DataSetTableModel::revert()
{
    // Any failure still reaches the erro signal and ultimoErro.
    if (m_dataSet && m_dataSet->active())
        tentar([this] { m_dataSet->cancel(); });
}

} // namespace vosk::data
