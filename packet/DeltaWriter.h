#pragma once

#include "packet/Packet.h"

#include <vector>

namespace vosk::packet {

class CborWriter;
class Table;

// A delta written row by row straight from where the caller keeps its rows: the originals as
// a table's row or as values, the current values as values. The bytes are those writeDelta
// writes for the delta the calls describe; the rows and details of each level are counted
// before they are written. The cells at the `nulled` positions (a row's nested datasets,
// which a delta carries as details) are written as null on both sides.
class DeltaWriter
{
public:
    explicit DeltaWriter(CborWriter &writer)
        : m_w(writer)
    { }

    // Where a row's originals are: the table's row, unless `values` is given. Against the
    // table's row, `written` (when given) marks the only cells the current values may have
    // changed: the others hold the table's own values and are not compared.
    struct Originals
    {
        const Table *table = nullptr;
        qsizetype row = -1;
        const Row *values = nullptr;
        const std::vector<char> *written = nullptr;
    };

    // A delta (or a nested one, after `detail`) of `rows` rows.
    void begin(const QList<FieldDef> &fields, qsizetype rows);
    // A row with its `details` nested deltas to follow, each after a `detail` call.
    void deleteRow(const Originals &original, const std::vector<int> &nulled, qsizetype details);
    void insertRow(const Row &current, const std::vector<int> &nulled, qsizetype details);
    // The changed flags are those of the values that differ from the originals.
    void modifyRow(const Originals &original, const Row &current, const std::vector<int> &nulled,
        qsizetype details);
    // The nested delta of the row's dataset field at `position`: begin it next.
    void detail(int position);
    // A row given whole as values (its nested deltas too), as writeDelta writes it.
    void row(const DeltaRow &row);

private:
    int writeOriginals(const Originals &original, const std::vector<int> &nulled);
    void writeChanged(qsizetype details);

    CborWriter &m_w;
    int m_columns = 0;
    std::vector<qsizetype> m_marks; // the originals' places
    // Per cell, as bytes (read and written once per cell of every row): whether it changed,
    // and a modified row's cells written as the original's bytes.
    std::vector<char> m_changed;
    std::vector<char> m_same;
};

} // namespace vosk::packet
