#include "client/data/RowStore.h"

#include <QSet>

#include <algorithm>

namespace vosk::data {

using packet::FieldType;

bool RowRecord::detailsChanged() const
{
    return std::any_of(details.begin(), details.end(),
        [](const std::unique_ptr<RowStore> &d) { return d && d->hasChanges(); });
}

UpdateStatus RowRecord::status() const
{
    if (deleted)
        return UpdateStatus::Deleted;
    if (inserted)
        return UpdateStatus::Inserted;
    return modified() ? UpdateStatus::Modified : UpdateStatus::Unmodified;
}

RowStore::RowStore(QList<packet::FieldDef> campos)
    : fields(std::move(campos))
{ }

std::vector<int> RowStore::datasetFields() const
{
    std::vector<int> posicoes;
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).type == FieldType::Dataset)
            posicoes.push_back(i);
    }
    return posicoes;
}

std::unique_ptr<RowRecord> RowStore::newRecord()
{
    auto r = std::make_unique<RowRecord>();
    r->id = nextId++;
    r->values.resize(size_t(fields.size()));
    for (const int p : datasetFields())
        r->details.push_back(std::make_unique<RowStore>(fields.at(p).fields));
    return r;
}

namespace {

// Codes, units and flags repeat from row to row: equal texts of a column share one copy.
// A column that turns out to hold mostly distinct texts (descriptions) is left alone.
class Compartilhador
{
public:
    explicit Compartilhador(const QList<packet::FieldDef> &campos)
    {
        for (int i = 0; i < campos.size(); ++i) {
            if (campos.at(i).type == FieldType::String)
                m_colunas.push_back({i, {}, true});
        }
    }

    void compartilhar(packet::Row &linha)
    {
        for (Coluna &c : m_colunas) {
            if (!c.ativa)
                continue;
            auto *texto = std::get_if<QString>(&linha[size_t(c.posicao)]);
            if (!texto)
                continue;
            const auto it = c.vistos.constFind(*texto);
            if (it != c.vistos.cend()) {
                *texto = *it;
            } else if (c.vistos.size() < limite) {
                c.vistos.insert(*texto);
            } else {
                c.ativa = false;
                c.vistos.clear();
            }
        }
    }

private:
    static constexpr qsizetype limite = 512;
    struct Coluna
    {
        int posicao;
        QSet<QString> vistos;
        bool ativa;
    };
    std::vector<Coluna> m_colunas;
};

} // namespace

std::unique_ptr<RowStore> RowStore::fromPacket(packet::Dataset &&dados)
{
    auto store = std::make_unique<RowStore>(std::move(dados.fields));
    const std::vector<int> aninhados = store->datasetFields();
    Compartilhador compartilhador(store->fields);
    store->rows.reserve(dados.rows.size());
    for (packet::Row &linha : dados.rows) {
        auto r = std::make_unique<RowRecord>();
        r->id = store->nextId++;
        linha.resize(size_t(store->fields.size()));
        for (const int p : aninhados) {
            auto *ptr = std::get_if<packet::DatasetPtr>(&linha[size_t(p)]);
            if (ptr && *ptr) {
                packet::Dataset nested = std::move(**ptr);
                if (nested.fields.isEmpty())
                    nested.fields = store->fields.at(p).fields;
                r->details.push_back(fromPacket(std::move(nested)));
            } else {
                r->details.push_back(std::make_unique<RowStore>(store->fields.at(p).fields));
            }
            linha[size_t(p)] = std::monostate();
        }
        compartilhador.compartilhar(linha);
        r->values = std::move(linha);
        store->rows.push_back(std::move(r));
    }
    dados.rows.clear();
    return store;
}

packet::Dataset RowStore::toPacket() const
{
    packet::Dataset d;
    d.fields = fields;
    const std::vector<int> aninhados = datasetFields();
    for (const auto &r : rows) {
        if (r->deleted)
            continue;
        packet::Row linha = r->values;
        for (size_t k = 0; k < aninhados.size(); ++k)
            linha[size_t(aninhados[k])]
                = std::make_shared<packet::Dataset>(r->details.at(k)->toPacket());
        d.rows.push_back(std::move(linha));
    }
    return d;
}

int RowStore::changeCount() const
{
    return int(std::count_if(rows.begin(), rows.end(),
        [](const std::unique_ptr<RowRecord> &r) { return r->pending(); }));
}

bool RowStore::hasChanges() const
{
    return std::any_of(
        rows.begin(), rows.end(), [](const std::unique_ptr<RowRecord> &r) { return r->pending(); });
}

void RowStore::merge(bool onlyApplied)
{
    std::erase_if(rows, [onlyApplied](const std::unique_ptr<RowRecord> &r) {
        return r->deleted && (!onlyApplied || r->sentUnchanged());
    });
    for (auto &r : rows) {
        if (!onlyApplied || r->sentUnchanged()) {
            r->original.reset();
            r->inserted = false;
        } else if (r->applied) {
            // Stored by the transaction and changed since: what it stored is the original now.
            r->original = std::move(r->applied);
            r->inserted = false;
            if (*r->original == r->values)
                r->original.reset();
        }
        r->applied.reset();
        r->appliedVersion = 0;
        for (auto &d : r->details)
            d->merge(onlyApplied);
    }
}

void RowStore::clearApplied()
{
    // Inserted and deleted within the transaction that is gone: the row never existed.
    std::erase_if(
        rows, [](const std::unique_ptr<RowRecord> &r) { return r->inserted && r->deleted; });
    for (auto &r : rows) {
        r->appliedVersion = 0;
        r->applied.reset();
        for (auto &d : r->details)
            d->clearApplied();
    }
}

bool RowStore::revert(RowRecord &row)
{
    if (row.inserted)
        return false;
    if (row.original) {
        row.values = std::move(*row.original);
        row.original.reset();
    }
    row.deleted = false;
    row.appliedVersion = 0;
    row.applied.reset();
    ++row.version;
    for (auto &d : row.details)
        d->cancelChanges();
    return true;
}

void RowStore::cancelChanges()
{
    std::erase_if(rows, [](const std::unique_ptr<RowRecord> &r) { return r->inserted; });
    for (auto &r : rows)
        revert(*r);
}

qsizetype RowStore::physicalIndex(const RowRecord *row) const
{
    const auto it = std::find_if(rows.begin(), rows.end(),
        [row](const std::unique_ptr<RowRecord> &r) { return r.get() == row; });
    return it == rows.end() ? -1 : qsizetype(it - rows.begin());
}

} // namespace vosk::data
