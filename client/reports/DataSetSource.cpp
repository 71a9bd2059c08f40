/*
 * Adapts a client dataset to the report engine's data source interface: the navigation calls move
 * the dataset's own cursor and report the end of data through its eof. Reads go through a cache of
 * field pointers keyed by name. The cache is emptied whenever the dataset emits dataSetChanged, so
 * pointers found before a reopen are never handed out again. The connection is dropped in the
 * destructor.
 */
#include "client/reports/DataSetSource.h"

#include "client/data/ClientDataSet.h"

namespace vosk::reports {

namespace {

// Converts a packet value for the report: empty and nested-dataset alternatives become an invalid
// QVariant, Decimal is wrapped with fromValue, and every other alternative goes to QVariant's own
// constructor.
QVariant paraVariant(const packet::Value &v)
{
    return std::visit(
        [](const auto &x) -> QVariant {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T,
                              std::monostate> || std::is_same_v<T, packet::DatasetPtr>)
                return QVariant();
            else if constexpr (std::is_same_v<T, Decimal>)
                return QVariant::fromValue(x);
            else
                return QVariant(x);
        },
        v);
}

} // namespace

DataSetSource::DataSetSource(data::ClientDataSet &dataSet)
    : m_dataSet(dataSet)
{
    m_changed = QObject::connect(
        &dataSet, &data::ClientDataSet::dataSetChanged, [this] { m_fields.clear(); });
}

DataSetSource::~DataSetSource()
{
    QObject::disconnect(m_changed);
}

void DataSetSource::open()
{
    if (!m_dataSet.active())
        m_dataSet.open();
}

bool DataSetSource::first()
{
    m_dataSet.first();
    return !m_dataSet.eof();
}

bool DataSetSource::next()
{
    m_dataSet.next();
    return !m_dataSet.eof();
}

void DataSetSource::prior()
{
    m_dataSet.prior();
}

data::Field *DataSetSource::field(const QString &name) const
{
    auto it = m_fields.constFind(name);
    if (it != m_fields.constEnd())
        return it.value();
    // A miss, whether from a closed dataset or an unknown name, is not cached, so a later call
    // retries the lookup.
    data::Field *f = m_dataSet.active() ? m_dataSet.findField(name) : nullptr;
    if (f)
        m_fields.insert(name, f);
    return f;
}

QVariant DataSetSource::value(const QString &name) const
{
    const data::Field *f = field(name);
    return f && !m_dataSet.isEmpty() ? paraVariant(f->value()) : QVariant();
}

QString DataSetSource::text(const QString &name) const
{
    const data::Field *f = field(name);
    return f && !m_dataSet.isEmpty() ? f->displayText() : QString();
}

} // namespace vosk::reports
