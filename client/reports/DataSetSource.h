#pragma once

#include "client/reports/engine/DataSource.h"

#include <QHash>
#include <QObject>

namespace vosk::data {
class ClientDataSet;
class Field;
} // namespace vosk::data

namespace vosk::reports {

// A client dataset as a report's data pipeline: the report moves the dataset's own cursor, so
// the bands' code reads the row being printed through the dataset's fields. A closed dataset
// is opened when the report starts printing from it.
class DataSetSource : public DataSource
{
public:
    explicit DataSetSource(data::ClientDataSet &dataSet);
    ~DataSetSource() override;

    data::ClientDataSet &dataSet() const { return m_dataSet; }

    void open() override;
    bool first() override;
    bool next() override;
    void prior() override;
    QVariant value(const QString &field) const override;
    QString text(const QString &field) const override;

private:
    data::Field *field(const QString &name) const;

    data::ClientDataSet &m_dataSet;
    mutable QHash<QString, data::Field *> m_fields; // forgotten when the dataset reopens
    QMetaObject::Connection m_changed;
};

} // namespace vosk::reports
