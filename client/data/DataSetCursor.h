#pragma once

#include "client/data/RowStore.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace vosk::data {

class ClientDataSet;
class FilterExpression;

struct IndexDef
{
    QString name;
    QString fields; // "a;b"
    QString descFields; // fields sorted descending
    bool descending = false; // every field descending
    bool caseInsensitive = false;
};

struct LocateOptions
{
    bool caseInsensitive = false;
    bool partialKey = false; // texts match by prefix
};

using Bookmark = quint64; // 0: none

// The view of a dataset's rows and its cursor: which rows show (filter, range, deleted rows
// left out), in which order (the active index), and where the cursor is; the searches over
// them. Owned by its ClientDataSet, which fires the events around what this does; the values
// it orders and filters by are read through the dataset (calculated fields included).
class DataSetCursor
{
public:
    explicit DataSetCursor(ClientDataSet &ds);
    ~DataSetCursor();
    DataSetCursor(const DataSetCursor &) = delete;
    DataSetCursor &operator=(const DataSetCursor &) = delete;

    // --- the rows shown
    const std::vector<RowId> &rows() const { return m_view; }
    int count() const { return int(m_view.size()); }
    bool empty() const { return m_view.empty(); }
    RowId at(int position) const { return m_view.at(size_t(position)); }
    int position(RowId id) const; // -1 when the row does not show
    // Every row of the store again, in order, through filter and range; the cursor stays on
    // its row when it still shows.
    void rebuild();
    void clear();
    void removeAt(int position); // with the dataset's signals around it
    void insertAt(int position, RowId id);
    // After a post: a row that left the filter or range goes (the cursor stays in place, on
    // the row that followed it); a row whose index key changed moves to its place. True when
    // the row was removed.
    bool reposition();

    // --- the cursor
    int current() const { return m_cur; }
    // NoRow also while a removal's signals run with the cursor past the shortened view.
    RowId currentRow() const
    {
        return m_cur >= 0 && size_t(m_cur) < m_view.size() ? m_view[size_t(m_cur)] : NoRow;
    }
    void setCurrent(int position) { m_cur = position; }
    bool bof = true;
    bool eof = true;

    // --- indexes
    void addIndex(const IndexDef &index);
    void deleteIndex(const QString &name);
    bool hasIndex(const QString &name) const;
    // Both throw vosk::Erro for an unknown index or field, leaving the order as it was.
    void setIndexName(const QString &name);
    void setIndexFieldNames(const QString &fields);
    const QString &indexName() const { return m_indiceNome; }
    const QString &indexFieldNames() const { return m_indiceCampos; }
    QStringList indexFields() const;
    // The fields of the active index (dataset positions), which descend, and whether texts
    // compare without case.
    const std::vector<int> &keyFields(
        std::vector<bool> *desc = nullptr, bool *semCaixa = nullptr) const;
    void invalidateIndex() { m_indiceAtivo.valido = false; }
    int compareKey(RowId id, const std::vector<packet::Value> &chave);

    // --- ranges
    void setRange(const std::vector<packet::Value> &start, const std::vector<packet::Value> &end);
    bool cancelRange(); // false when none was set
    bool ranged() const { return m_intervalo; }
    void dropRange() { m_intervalo = false; }

    // --- filters
    void setFilter(const QString &expression); // throws vosk::Erro, keeping the former
    const QString &filter() const { return m_filtroTexto; }
    bool setFiltered(bool on); // false when nothing changed
    bool filtered() const { return m_filtrado; }
    void setFilterOptions(bool caseInsensitive, bool noPartialCompare);
    void compileFilter();

    // --- searches
    // The first row in the view's order whose fields equal the values (by binary search when
    // the fields lead the active index); -1 when none.
    int locate(const std::vector<int> &campos, const std::vector<packet::Value> &valores,
        const LocateOptions &opcoes);
    // The first row whose key is not below `values` on the active index (the row count when
    // none), and whether its key equals them.
    int keyPosition(const std::vector<packet::Value> &values, bool *exato);
    int bookmarkPosition(Bookmark bookmark) const; // -1 when the row does not show

private:
    bool visible(RowId id);
    bool inRange(RowId id);
    int compareRows(RowId a, RowId b);
    void sort(const std::vector<int> &campos, const std::vector<bool> &desc, bool semCaixa);
    bool matches(RowId id, int campo, int posicao, const packet::Value &alvo, bool texto,
        const QByteArray &utf8, const LocateOptions &opcoes);

    ClientDataSet &m_ds;
    std::vector<RowId> m_view;
    int m_cur = -1;

    std::vector<IndexDef> m_indices;
    struct IndiceAtivo
    {
        std::vector<int> campos;
        std::vector<bool> desc;
        bool semCaixa = false;
        bool valido = false;
    };
    mutable IndiceAtivo m_indiceAtivo; // the active index resolved, until it or the fields change
    QString m_indiceNome;
    QString m_indiceCampos;

    std::vector<packet::Value> m_inicioIntervalo, m_fimIntervalo;
    bool m_intervalo = false;

    QString m_filtroTexto;
    std::unique_ptr<FilterExpression> m_filtro;
    bool m_filtrado = false;
    bool m_filtroSemCaixa = false;
    bool m_filtroSemParcial = false;
};

} // namespace vosk::data
