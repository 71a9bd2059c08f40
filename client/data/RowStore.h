#pragma once

#include "packet/Packet.h"

#include <memory>
#include <vector>

namespace vosk::data {

struct RowStore;

enum class UpdateStatus : quint8 { Unmodified, Modified, Inserted, Deleted };

// One row of a dataset with its place in the change log.
struct RowRecord
{
    packet::Row values; // the data fields; dataset fields hold nothing (see `details`)
    std::unique_ptr<packet::Row> original; // values as last merged, when changed since
    std::vector<std::unique_ptr<RowStore>> details; // one per dataset field, in field order
    quint64 id = 0; // stable within the store: bookmarks
    bool inserted = false;
    bool deleted = false;
    bool draft = false; // being inserted, not posted yet: not part of the change log
    // Bumped by every posted change; `appliedVersion` remembers the version sent to the
    // server inside an open transaction, merged when that transaction commits.
    quint32 version = 1;
    quint32 appliedVersion = 0;
    // The values the open transaction holds for this row, once applied in it.
    std::unique_ptr<packet::Row> applied;

    // Sent in the open transaction and not changed since.
    bool sentUnchanged() const { return appliedVersion != 0 && appliedVersion == version; }
    // The row as the server has it: what the open transaction holds, else as last merged.
    const packet::Row &serverValues() const { return applied ? *applied : originalValues(); }
    // The server has the row (in its open transaction at least).
    bool onServer() const { return !inserted || applied; }

    const packet::Row &originalValues() const { return original ? *original : values; }
    bool modified() const { return original != nullptr; }
    bool detailsChanged() const;
    // Pending in the change log: inserted, modified, deleted or with changed details.
    bool pending() const
    {
        return !draft && (inserted || deleted || modified() || detailsChanged());
    }
    UpdateStatus status() const;
};

// The rows of a dataset, or of one master row's nested dataset, in their physical order.
// Deleted rows stay until the change log is merged, so they can be reverted and sent.
struct RowStore
{
    QList<packet::FieldDef> fields;
    std::vector<std::unique_ptr<RowRecord>> rows;
    quint64 nextId = 1;

    RowStore() = default;
    explicit RowStore(QList<packet::FieldDef> campos);

    // Takes the packet's rows; nested datasets become nested stores.
    static std::unique_ptr<RowStore> fromPacket(packet::Dataset &&dados);
    // The current rows (deleted ones left out), nested datasets included.
    packet::Dataset toPacket() const;

    std::unique_ptr<RowRecord> newRecord();
    std::vector<int> datasetFields() const; // positions of the dataset fields

    int changeCount() const;
    bool hasChanges() const;
    // Merge: the current values become the originals, deleted rows go. With `onlyApplied`,
    // only rows sent in the transaction that just committed (and unchanged since).
    void merge(bool onlyApplied = false);
    void clearApplied();
    // Every change undone: originals back, inserted rows gone, deleted rows back.
    void cancelChanges();
    // Undoes one row; false when the row must be removed (it was inserted).
    static bool revert(RowRecord &row);
    qsizetype physicalIndex(const RowRecord *row) const;
};

} // namespace vosk::data
