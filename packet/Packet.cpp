/*
 * Field lookup by name, and equality for packet values, field definitions, datasets and deltas.
 * Values compare by held type first. Nested datasets and deltas compare by pointer, then by
 * contents, and date-times by date and time only.
 */
#include "packet/Packet.h"

namespace vosk::packet {

int indexOfField(const QList<FieldDef> &fields, const QString &name)
{
    // Case-insensitive; the first match wins, and -1 is returned when none matches.
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

namespace {

bool sameDataset(const DatasetPtr &a, const DatasetPtr &b)
{
    // Two null pointers are equal and a single null is not. The same pointer is equal without
    // comparing contents.
    if (!a || !b)
        return !a && !b;
    return a == b || *a == *b;
}

bool sameDelta(const DeltaPtr &a, const DeltaPtr &b)
{
    if (!a || !b)
        return !a && !b;
    return a == b || *a == *b;
}

} // namespace

int Dataset::indexOf(const QString &name) const
{
    return indexOfField(fields, name);
}

const Dataset *Dataset::nested(size_t row, const QString &name) const
{
    const int i = indexOf(name);
    // Null when the name is unknown, the row is out of range, the cell holds another type, or its
    // dataset pointer is empty.
    const auto *n
        = i < 0 || row >= rows.size() ? nullptr : std::get_if<DatasetPtr>(&rows[row][size_t(i)]);
    return n && *n ? n->get() : nullptr;
}

int Delta::indexOf(const QString &name) const
{
    return indexOfField(fields, name);
}

bool operator==(const Value &a, const Value &b)
{
    if (a.index() != b.index())
        return false;
    if (const auto *da = std::get_if<DatasetPtr>(&a))
        return sameDataset(*da, std::get<DatasetPtr>(b));
    if (const auto *ta = std::get_if<QDateTime>(&a)) {
        const QDateTime &tb = std::get<QDateTime>(b);
        // Only the date and time fields are compared, so two date-times with the same fields but
        // different time specs compare equal.
        return ta->date() == tb.date() && ta->time() == tb.time();
    }
    return std::visit(
        [&b](const auto &va) {
            using T = std::decay_t<decltype(va)>;
            // Every other type compares with its own ==; two nulls are equal.
            if constexpr (std::is_same_v<T, std::monostate>)
                return true;
            else
                return va == std::get<T>(b);
        },
        a);
}

bool operator==(const FieldDef &a, const FieldDef &b)
{
    return a.name == b.name && a.type == b.type && a.size == b.size && a.scale == b.scale
        && a.required == b.required && a.key == b.key && a.readOnly == b.readOnly
        && a.fields == b.fields;
}

bool operator==(const Dataset &a, const Dataset &b)
{
    return a.fields == b.fields && a.rows == b.rows;
}

bool operator==(const DeltaRow &a, const DeltaRow &b)
{
    if (a.change != b.change || a.original != b.original || a.current != b.current
        || a.changed != b.changed || a.details.size() != b.details.size())
        return false;
    // Details must match in order, by field position, with the nested deltas compared as in
    // sameDelta.
    for (size_t i = 0; i < a.details.size(); ++i) {
        if (a.details[i].first != b.details[i].first
            || !sameDelta(a.details[i].second, b.details[i].second))
            return false;
    }
    return true;
}

bool operator==(const Delta &a, const Delta &b)
{
    return a.fields == b.fields && a.rows == b.rows;
}

} // namespace vosk::packet
