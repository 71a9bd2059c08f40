#pragma once

#include <QStringList>
#include <QVariant>

#include <vector>

namespace vosk::reports {

// The rows a section of a report walks (the report tool's data pipeline). The report moves it
// while it prints: the bands' code reads the same row the report prints.
class DataSource
{
public:
    virtual ~DataSource() = default;

    // Before the first row is asked for: a closed dataset opens itself here.
    virtual void open() { }
    // To the first row; false when there is none.
    virtual bool first() = 0;
    // To the next row; false at the end, the cursor then staying on the last row.
    virtual bool next() = 0;
    // Back one row (the report looks one row ahead to close its groups).
    virtual void prior() = 0;
    // A field of the current row; an invalid QVariant for null. Numbers come as qint64, double
    // or vosk::Decimal, dates as QDate or QDateTime, blobs as QByteArray.
    virtual QVariant value(const QString &field) const = 0;
    // The text a field shows when the item names no format of its own.
    virtual QString text(const QString &field) const;
};

// Rows held in memory: tests, benchmarks and lists built by code.
class TableSource : public DataSource
{
public:
    explicit TableSource(QStringList fields = {});

    void addRow(std::vector<QVariant> row);
    void clear();
    int rowCount() const { return int(m_rows.size()); }
    int position() const { return m_pos; }

    bool first() override;
    bool next() override;
    void prior() override;
    QVariant value(const QString &field) const override;

private:
    QStringList m_fields;
    std::vector<std::vector<QVariant>> m_rows;
    int m_pos = -1;
};

} // namespace vosk::reports
