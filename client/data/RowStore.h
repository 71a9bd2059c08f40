#pragma once

#include "packet/Table.h"

#include <functional>
#include <memory>
#include <vector>

namespace vosk::data {

struct RowStore;

enum class UpdateStatus : quint8 { Unmodified, Modified, Inserted, Deleted };

// A row of a store: stable while the store lives (bookmarks are made of it).
using RowId = quint32;
inline constexpr RowId NoRow = ~RowId(0);

// What the change log knows of one row, kept only for rows touched since they were read: an
// untouched row costs nothing beyond its cells in the table.
struct RowState
{
    // The current values when they differ from the table's (an inserted row's always).
    std::unique_ptr<packet::Row> values;
    // The values the open transaction holds for this row, once applied in it.
    std::unique_ptr<packet::Row> applied;
    // One nested store per dataset field, made when first reached.
    std::vector<std::unique_ptr<RowStore>> details;
    bool inserted = false;
    bool deleted = false;
    bool draft = false; // being inserted, not posted yet: not part of the change log
    // `values` made by an edit not posted yet: not a change of the row until it is.
    bool fresh = false;
    // Bumped by every posted change; `appliedVersion` remembers the version sent to the
    // server inside an open transaction, merged when that transaction commits.
    quint32 version = 1;
    quint32 appliedVersion = 0;
    // The cells written since `values` was made from the table's row: the others still hold
    // the table's values (a merge that keeps `values` sets the table to values they share).
    // The delta compares only these, and a merge writes only these back into the table.
    std::vector<char> written;

    // Sent in the open transaction and not changed since.
    bool sentUnchanged() const { return appliedVersion != 0 && appliedVersion == version; }
    // The server has the row (in its open transaction at least).
    bool onServer() const { return !inserted || applied; }
    bool modified() const { return values && !inserted && !fresh; }
    bool detailsChanged() const;
    // Pending in the change log: inserted, modified, deleted or with changed details.
    bool pending() const
    {
        return !draft && (inserted || deleted || modified() || detailsChanged());
    }
    UpdateStatus status() const;
};

// The rows of a dataset, or of one master row's nested dataset: the values as last read or
// merged in a packet::Table, the change log over it (RowState), and the rows' physical order.
// Deleted rows stay until the change log is merged, so they can be reverted and sent.
struct RowStore
{
    QList<packet::FieldDef> fields;
    packet::Table table; // one row per RowId: the values as read or last merged
    std::vector<RowId> order; // physical order
    std::vector<std::unique_ptr<RowState>> states; // by RowId; null for an untouched row
    // The store's number, given when it is made and never to another store of the program: what
    // a cache may know a store by (its address may be a later store's).
    const quint64 numero = proximoNumero();

    RowStore() = default;
    explicit RowStore(QList<packet::FieldDef> campos);

    // Takes the packet's rows; nested datasets become nested stores when first reached.
    static std::unique_ptr<RowStore> fromTable(packet::Table &&table);
    static std::unique_ptr<RowStore> fromPacket(const packet::Dataset &dados);
    // The current rows (deleted ones left out), nested datasets included.
    packet::Dataset toPacket() const;

    // --- a row's values
    const RowState *state(RowId id) const { return states[id].get(); }
    RowState &touch(RowId id); // the row's state, made when missing
    packet::Value value(RowId id, int campo) const;
    packet::Row values(RowId id) const;
    // As last merged (an inserted row's: its current values).
    packet::Row originalValues(RowId id) const;
    // As the server has them: what the open transaction holds, else as last merged.
    packet::Row serverValues(RowId id) const;
    // A cell of the current values to write into, marked in `written`: the values are made
    // from the table's the first time (then `fresh`).
    packet::Value &writable(RowId id, int campo);
    // A posted edit: the row is modified unless its values equal the table's again (only the
    // cells written need comparing: the others hold the table's values).
    void settle(RowId id);
    // A cancelled edit: values made by it go.
    void dropFresh(RowId id);
    bool inserted(RowId id) const { return states[id] && states[id]->inserted; }
    bool deleted(RowId id) const { return states[id] && states[id]->deleted; }
    bool pending(RowId id) const { return states[id] && states[id]->pending(); }
    UpdateStatus status(RowId id) const;

    // The nested store of the row's `k`-th dataset field.
    RowStore &detail(RowId id, size_t k);
    bool detailsChanged(RowId id) const { return states[id] && states[id]->detailsChanged(); }

    // A new row with every value null, not yet in the physical order.
    RowId newRow();
    const std::vector<int> &datasetFields() const { return m_aninhados; } // their positions

    int changeCount() const;
    bool hasChanges() const;
    // Merge: the current values become the originals, deleted rows go. With `onlyApplied`,
    // only rows sent in the transaction that just committed (and unchanged since).
    // True when rows left the store (deleted ones, at any depth).
    bool merge(bool onlyApplied = false);
    void clearApplied();
    // Every change undone: originals back, inserted rows gone, deleted rows back.
    void cancelChanges();
    // Undoes one row; false when the row must be removed (it was inserted).
    bool revert(RowId id);
    qsizetype physicalIndex(RowId id) const;
    void erase(RowId id); // out of the physical order, its state gone

private:
    static quint64 proximoNumero();
    void forget(RowId id); // drops a state that holds nothing
    // The cells of `s` written since its values were made hold the table's values again.
    bool escritasComoNaTabela(RowId id, const RowState &s) const;
    // Rows whose state `sai` picks leave the physical order, their state with them.
    bool dropRows(const std::function<bool(const RowState &)> &sai); // true when any left
    std::vector<int> m_aninhados;
};

} // namespace vosk::data
