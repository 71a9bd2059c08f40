/*
 * Holds rows of QVariant in memory behind the DataSource cursor. addRow fits each row to the field
 * list, and first, next and prior move an index. value finds a field by name, ignoring case, on
 * the row under that index.
 */
#include "client/reports/engine/DataSource.h"

#include "client/reports/engine/Formatting.h"

namespace vosk::reports {

QString DataSource::text(const QString &field) const
{
    return formatValue(value(field), QString());
}

TableSource::TableSource(QStringList fields)
    : m_fields(std::move(fields))
{ }

void TableSource::addRow(std::vector<QVariant> row)
{
    // A short row is padded with invalid (null) values and a long one loses its extra values, so
    // value can index any field.
    row.resize(size_t(m_fields.size()));
    m_rows.push_back(std::move(row));
}

void TableSource::clear()
{
    m_rows.clear();
    m_pos = -1;
}

bool TableSource::first()
{
    m_pos = m_rows.empty() ? -1 : 0;
    return m_pos == 0;
}

bool TableSource::next()
{
    if (m_pos + 1 >= int(m_rows.size()))
        return false;
    ++m_pos;
    return true;
}

void TableSource::prior()
{
    if (m_pos > 0)
        --m_pos;
}

QVariant TableSource::value(const QString &field) const
{
    // Before first() or after clear() the cursor is -1, and every field reads null.
    if (m_pos < 0)
        return {};
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return m_rows[size_t(m_pos)][size_t(i)];
    }
    return {};
}

} // namespace vosk::reports
