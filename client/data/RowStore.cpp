/*
 * Keeps a dataset's rows as a packet::Table of values as read or last merged, with a sparse change
 * log beside it: states holds a RowState only for rows touched, and a state's own values are read
 * in place of the table's. Edits go through writable, then settle or dropFresh. merge folds the
 * log into the table after a commit, clearApplied forgets what a rolled-back transaction held, and
 * cancelChanges undoes everything. Dataset fields get one nested RowStore per row, and merge,
 * clearApplied, cancelChanges and toPacket descend into them.
 */
#include "client/data/RowStore.h"

#include <algorithm>
#include <atomic>
#include <numeric>

namespace vosk::data {

using packet::FieldType;

bool RowState::detailsChanged() const
{
    return std::any_of(details.begin(), details.end(),
        [](const std::unique_ptr<RowStore> &d) { return d && d->hasChanges(); });
}

UpdateStatus RowState::status() const
{
    if (deleted)
        return UpdateStatus::Deleted;
    if (inserted)
        return UpdateStatus::Inserted;
    return modified() ? UpdateStatus::Modified : UpdateStatus::Unmodified;
}

quint64 RowStore::proximoNumero()
{
    // Atomic, so stores made on different threads never get the same number.
    static std::atomic<quint64> ultimo {0};
    return ++ultimo;
}

RowStore::RowStore(QList<packet::FieldDef> campos)
    : fields(campos)
    , table(std::move(campos))
{
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).type == FieldType::Dataset)
            m_aninhados.push_back(i);
    }
}

std::unique_ptr<RowStore> RowStore::fromTable(packet::Table &&dados)
{
    // The store is built from a copy of the packet's field list, and then the packet's table is
    // moved in; rows start in their read order with no state.
    auto store = std::make_unique<RowStore>(dados.fields());
    store->table = std::move(dados);
    const qsizetype n = store->table.rowCount();
    store->order.resize(size_t(n));
    std::iota(store->order.begin(), store->order.end(), RowId(0));
    store->states.resize(size_t(n));
    return store;
}

std::unique_ptr<RowStore> RowStore::fromPacket(const packet::Dataset &dados)
{
    return fromTable(packet::Table::fromDataset(dados));
}

RowState &RowStore::touch(RowId id)
{
    std::unique_ptr<RowState> &s = states[id];
    if (!s)
        s = std::make_unique<RowState>();
    return *s;
}

void RowStore::forget(RowId id)
{
    const RowState *s = states[id].get();
    // A state is dropped only when it holds nothing of the log; a later touch makes a new one
    // whose version is 1.
    if (s && !s->values && !s->applied && !s->inserted && !s->deleted && !s->draft
        && s->appliedVersion == 0 && s->details.empty())
        states[id].reset();
}

packet::Value RowStore::value(RowId id, int campo) const
{
    const RowState *s = states[id].get();
    if (s && s->values)
        return (*s->values)[size_t(campo)];
    return table.value(id, campo);
}

packet::Row RowStore::values(RowId id) const
{
    const RowState *s = states[id].get();
    if (s && s->values)
        return *s->values;
    return table.row(id);
}

packet::Row RowStore::originalValues(RowId id) const
{
    // An inserted row has no read values in the table, so its original is its current values.
    return inserted(id) ? values(id) : table.row(id);
}

packet::Row RowStore::serverValues(RowId id) const
{
    const RowState *s = states[id].get();
    if (s && s->applied)
        return *s->applied;
    return originalValues(id);
}

packet::Value &RowStore::writable(RowId id, int campo)
{
    RowState &s = touch(id);
    if (!s.values) {
        // The first write copies the table's row and marks it fresh until posted. A five-field row
        // first written at field 2 gets a written list of size 5 with only index 2 set.
        s.values = std::make_unique<packet::Row>(table.row(id));
        s.fresh = true;
        s.written.clear();
    }
    if (s.written.size() <= size_t(campo))
        s.written.resize(std::max(size_t(campo) + 1, s.values->size()), 0);
    s.written[size_t(campo)] = 1;
    return s.values->at(size_t(campo));
}

bool RowStore::escritasComoNaTabela(RowId id, const RowState &s) const
{
    for (size_t i = 0; i < s.written.size() && i < s.values->size(); ++i) {
        if (s.written[i] && !packet::operator==((*s.values)[i], table.value(id, int(i))))
            return false;
    }
    return true;
}

void RowStore::settle(RowId id)
{
    RowState *s = states[id].get();
    if (!s)
        return;
    s->fresh = false;
    // An inserted row keeps its values whatever they hold, since the table has no original for it.
    // Typing a new name and then the old one again leaves the written cells equal to the table's,
    // so values go and the row reads as unmodified.
    if (s->values && !s->inserted && escritasComoNaTabela(id, *s)) {
        s->values.reset();
        forget(id);
    }
}

void RowStore::dropFresh(RowId id)
{
    RowState *s = states[id].get();
    if (s && s->fresh) {
        s->values.reset();
        s->fresh = false;
        forget(id);
    }
}

UpdateStatus RowStore::status(RowId id) const
{
    const RowState *s = states[id].get();
    return s ? s->status() : UpdateStatus::Unmodified;
}

RowStore &RowStore::detail(RowId id, size_t k)
{
    RowState &s = touch(id);
    // The first call for any k builds the nested stores of every dataset field of the row at once,
    // taking each nested table out of the master row.
    if (s.details.empty()) {
        for (const int p : m_aninhados) {
            const QList<packet::FieldDef> &proprios = fields.at(p).fields;
            std::unique_ptr<packet::Table> aninhado = table.takeNested(id, p);
            if (aninhado && !aninhado->fields().isEmpty()) {
                s.details.push_back(fromTable(std::move(*aninhado)));
                continue;
            }
            // A nested packet without fields of its own takes those its level declares.
            auto d = std::make_unique<RowStore>(proprios);
            // The store gets as many rows as the nested packet had, each appended with appendRow
            // and given a null state.
            for (qsizetype i = 0; aninhado && i < aninhado->rowCount(); ++i) {
                d->table.appendRow();
                d->order.push_back(RowId(i));
                d->states.emplace_back();
            }
            s.details.push_back(std::move(d));
        }
    }
    // at throws std::out_of_range when k is not below the number of dataset fields.
    return *s.details.at(k);
}

RowId RowStore::newRow()
{
    const RowId id = RowId(table.appendRow());
    states.emplace_back();
    // The row is not put into order, so changeCount, hasChanges and toPacket see it only once the
    // caller places it there.
    touch(id).values = std::make_unique<packet::Row>(size_t(fields.size()));
    return id;
}

packet::Dataset RowStore::toPacket() const
{
    packet::Dataset d;
    d.fields = fields;
    d.rows.reserve(order.size());
    for (const RowId id : order) {
        const RowState *s = states[id].get();
        if (s && s->deleted)
            continue;
        packet::Row linha = values(id);
        for (size_t k = 0; k < m_aninhados.size(); ++k) {
            packet::Value &celula = linha[size_t(m_aninhados[k])];
            // A row whose nested stores were built sends them. Otherwise a null cell becomes an
            // empty dataset with the declared fields, so every dataset cell in the packet holds a
            // dataset.
            if (s && !s->details.empty()) {
                celula = std::make_shared<packet::Dataset>(s->details[k]->toPacket());
            } else if (packet::isNull(celula)) {
                auto vazio = std::make_shared<packet::Dataset>();
                vazio->fields = fields.at(m_aninhados[k]).fields;
                celula = std::move(vazio);
            }
        }
        d.rows.push_back(std::move(linha));
    }
    return d;
}

int RowStore::changeCount() const
{
    return int(std::count_if(order.begin(), order.end(), [this](RowId id) { return pending(id); }));
}

bool RowStore::hasChanges() const
{
    return std::any_of(order.begin(), order.end(), [this](RowId id) { return pending(id); });
}

void RowStore::erase(RowId id)
{
    const qsizetype i = physicalIndex(id);
    if (i >= 0)
        order.erase(order.begin() + i);
    states[id].reset();
}

bool RowStore::dropRows(const std::function<bool(const RowState &)> &sai)
{
    // std::erase_if returns how many rows it removed, so the result is true when any row left.
    return std::erase_if(order, [&](RowId id) {
        const RowState *s = states[id].get();
        if (!s || !sai(*s))
            return false;
        states[id].reset();
        return true;
    }) > 0;
}

bool RowStore::merge(bool onlyApplied)
{
    // With onlyApplied, a deleted row leaves only if its deletion went in the committed
    // transaction and is unchanged since.
    bool saiu = dropRows([onlyApplied](const RowState &s) {
        return s.deleted && (!onlyApplied || s.sentUnchanged());
    });
    for (const RowId id : order) {
        RowState *s = states[id].get();
        if (!s)
            continue;
        if (!onlyApplied || s->sentUnchanged()) {
            if (s->values) {
                // Only the written cells are copied in this case; a full merge or an inserted row
                // writes its whole row into the table.
                if (onlyApplied && !s->inserted && !s->written.empty()) {
                    // The other cells hold what the table holds: most of a merged row's.
                    for (size_t i = 0; i < s->written.size() && i < s->values->size(); ++i) {
                        if (s->written[i])
                            table.setValue(id, int(i), (*s->values)[i]);
                    }
                } else {
                    table.setRow(id, *s->values);
                }
                s->values.reset();
            }
            s->inserted = false;
        } else if (s->applied) {
            // Stored by the transaction and changed since: what it stored is the original now.
            table.setRow(id, *s->applied);
            // The server now holds the row, so it is no longer inserted, and values equal to what
            // was applied are dropped.
            s->inserted = false;
            if (s->values && *s->values == table.row(id))
                s->values.reset();
        }
        s->applied.reset();
        s->appliedVersion = 0;
        for (auto &d : s->details)
            saiu = d->merge(onlyApplied) || saiu;
        forget(id);
    }
    return saiu;
}

void RowStore::clearApplied()
{
    // Inserted and deleted within the transaction that is gone: the row never existed.
    dropRows([](const RowState &s) { return s.inserted && s.deleted; });
    // Rows inserted and deleted in the rolled-back transaction have already left; every other row
    // loses its applied values and version.
    for (const RowId id : order) {
        RowState *s = states[id].get();
        if (!s)
            continue;
        s->appliedVersion = 0;
        s->applied.reset();
        for (auto &d : s->details)
            d->clearApplied();
        forget(id);
    }
}

bool RowStore::revert(RowId id)
{
    RowState *s = states[id].get();
    if (!s)
        return true;
    if (s->inserted)
        return false;
    s->values.reset();
    s->deleted = false;
    s->appliedVersion = 0;
    s->applied.reset();
    // Bumping the version makes any version sent earlier differ, so sentUnchanged is false for
    // this row from now on.
    ++s->version;
    for (auto &d : s->details)
        d->cancelChanges();
    forget(id);
    return true;
}

void RowStore::cancelChanges()
{
    // Inserted rows are dropped first because revert refuses them, returning false.
    dropRows([](const RowState &s) { return s.inserted; });
    for (const RowId id : order)
        revert(id);
}

qsizetype RowStore::physicalIndex(RowId id) const
{
    // Linear search through order; -1 for a row not in it, as a new row not yet placed or an
    // erased one.
    const auto it = std::find(order.begin(), order.end(), id);
    return it == order.end() ? -1 : qsizetype(it - order.begin());
}

} // namespace vosk::data
