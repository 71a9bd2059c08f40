/*
 * Keeps a ClientDataSet's visible rows as a vector of row ids (m_view) over its row store,
 * together with the current position m_cur. rebuild recomputes the vector from the store's order:
 * it drops deleted rows, rows outside the range and filtered-out rows, then sorts by the active
 * index's fields. keyFields resolves those fields and caches them in m_indiceAtivo; every index
 * setter clears the cache. After an edit, reposition moves a single row instead of rebuilding,
 * notifying views through the dataset. locate and keyPosition search the view, using binary search
 * only when it is sorted on the searched fields.
 */
#include "client/data/DataSetCursor.h"

#include "client/data/ClientDataSet.h"
#include "client/data/FilterExpression.h"
#include "client/data/Valores.h"
#include "core/Erro.h"

#include <QScopeGuard>

#include <algorithm>
#include <numeric>

namespace vosk::data {

using packet::FieldType;
using packet::Value;

DataSetCursor::DataSetCursor(ClientDataSet &ds)
    : m_ds(ds)
{ }

DataSetCursor::~DataSetCursor() = default;

// This is a linear search that returns -1 when the row is not shown.
int DataSetCursor::position(RowId id) const
{
    const auto it = std::find(m_view.begin(), m_view.end(), id);
    return it == m_view.end() ? -1 : int(it - m_view.begin());
}

void DataSetCursor::clear()
{
    m_view.clear();
    m_cur = -1;
    bof = eof = true;
}

// --- order, filter and range

const std::vector<int> &DataSetCursor::keyFields(std::vector<bool> *desc, bool *semCaixa) const
{
    // The cache is resolved only when it has been cleared. A named index replaces the plain field
    // list with its fields, descending fields and case option; a name with no matching index keeps
    // the plain list.
    if (!m_indiceAtivo.valido) {
        QString lista = m_indiceCampos;
        QStringList descendentes;
        bool tudoDesc = false;
        bool ignorarCaixa = false;
        if (!m_indiceNome.isEmpty()) {
            for (const IndexDef &i : m_indices) {
                if (i.name.compare(m_indiceNome, Qt::CaseInsensitive) == 0) {
                    lista = i.fields;
                    descendentes = i.descFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
                    tudoDesc = i.descending;
                    ignorarCaixa = i.caseInsensitive;
                }
            }
        }
        IndiceAtivo novo;
        novo.campos = m_ds.resolverCampos(lista);
        for (const int c : novo.campos) {
            const QString &nome = m_ds.field(c)->fieldName();
            // A field sorts descending when the whole index does, or when its name is in
            // descFields. The names are trimmed, so "NOME; DATA" matches DATA.
            novo.desc.push_back(tudoDesc
                || std::any_of(descendentes.begin(), descendentes.end(), [&](const QString &d) {
                       return d.trimmed().compare(nome, Qt::CaseInsensitive) == 0;
                   }));
        }
        novo.semCaixa = ignorarCaixa;
        novo.valido = true;
        m_indiceAtivo = std::move(novo);
    }
    if (desc)
        *desc = m_indiceAtivo.desc;
    if (semCaixa)
        *semCaixa = m_indiceAtivo.semCaixa;
    return m_indiceAtivo.campos;
}

QStringList DataSetCursor::indexFields() const
{
    QStringList nomes;
    for (const int c : keyFields())
        nomes << m_ds.field(c)->fieldName();
    return nomes;
}

// Compares only as many fields as the shorter of key and index. With index (A, B) and key {x},
// only A is compared, so partial keys act as prefixes for ranges and searches.
int DataSetCursor::compareKey(RowId id, const std::vector<Value> &chave)
{
    std::vector<bool> desc;
    bool semCaixa = false;
    const std::vector<int> campos = keyFields(&desc, &semCaixa);
    for (size_t i = 0; i < chave.size() && i < campos.size(); ++i) {
        int c = compararValores(m_ds.valorDe(id, campos[i]), chave[i], semCaixa);
        if (desc[i])
            c = -c;
        if (c != 0)
            return c;
    }
    return 0;
}

int DataSetCursor::compareRows(RowId a, RowId b)
{
    std::vector<bool> desc;
    bool semCaixa = false;
    const std::vector<int> campos = keyFields(&desc, &semCaixa);
    for (size_t i = 0; i < campos.size(); ++i) {
        int c = compararValores(m_ds.valorDe(a, campos[i]), m_ds.valorDe(b, campos[i]), semCaixa);
        if (desc[i])
            c = -c;
        if (c != 0)
            return c;
    }
    return 0;
}

// Both bounds are inclusive.
bool DataSetCursor::inRange(RowId id)
{
    if (!m_intervalo)
        return true;
    return compareKey(id, m_inicioIntervalo) >= 0 && compareKey(id, m_fimIntervalo) <= 0;
}

// Deleted and out-of-range rows are hidden even with filtering off. With it on, both the
// expression and OnFilterRecord must accept the row, and OnFilterRecord sees it as the active row
// through comAtivo.
bool DataSetCursor::visible(RowId id)
{
    if (m_ds.m_store->deleted(id) || !inRange(id))
        return false;
    if (!m_filtrado)
        return true;
    bool aceito = true;
    if (m_filtro) {
        const auto ler = [this, id](int campo) { return m_ds.valorDe(id, campo); };
        aceito = m_filtro->avaliar(ler);
    }
    if (aceito && m_ds.OnFilterRecord)
        m_ds.comAtivo(id, [&] { aceito = m_ds.OnFilterRecord(m_ds); });
    return aceito;
}

void DataSetCursor::rebuild()
{
    // The current row's id is kept so that the cursor can stay on it after the view changes.
    const RowId atual = m_cur >= 0 && m_cur < count() ? m_view.at(size_t(m_cur)) : NoRow;
    m_view.clear();
    const RowStore *store = m_ds.m_store;
    if (!store) {
        m_cur = -1;
        return;
    }
    m_view.reserve(store->order.size());
    // With no filter and no range, the visibility test reduces to the deletion check.
    const bool simples = !m_filtrado && !m_intervalo;
    for (const RowId id : store->order) {
        if (simples ? !store->deleted(id) : visible(id))
            m_view.push_back(id);
    }
    std::vector<bool> desc;
    bool semCaixa = false;
    const std::vector<int> campos = keyFields(&desc, &semCaixa);
    if (!campos.empty())
        sort(campos, desc, semCaixa);
    // The cursor stays on the same row if it is still shown; else it clamps to the new last row.
    // For example, at 5 with 3 rows left it moves to 2. A cursor at -1 on a non-empty view goes to
    // 0.
    int novo = atual != NoRow ? position(atual) : -1;
    if (novo < 0)
        novo = std::min(m_cur, count() - 1);
    if (novo < 0 && !m_view.empty())
        novo = 0;
    m_cur = novo;
}

// Each row's key values are read once, beside it: a text is made into a QString once per row,
// not once per comparison.
void DataSetCursor::sort(
    const std::vector<int> &campos, const std::vector<bool> &desc, bool semCaixa)
{
    // The keys are stored flat, k per row, so row i's keys start at chaves[i * k]. The first
    // differing field decides, and a descending field flips the result.
    const size_t k = campos.size();
    std::vector<Value> chaves;
    chaves.reserve(m_view.size() * k);
    for (const RowId id : m_view) {
        for (const int c : campos)
            chaves.push_back(m_ds.valorDe(id, c));
    }
    const auto antes = [&](quint32 a, quint32 b) {
        const Value *x = &chaves[a * k];
        const Value *y = &chaves[b * k];
        for (size_t i = 0; i < k; ++i) {
            const int c = compararValores(x[i], y[i], semCaixa);
            if (c != 0)
                return desc[i] ? c > 0 : c < 0;
        }
        return false;
    };
    // Rows already in key order (a nested detail shown again as its master moves) stay as they
    // are: the stable sort would leave them so.
    bool emOrdem = true;
    // Only adjacent pairs are checked, so a view already in order costs one pass and no sort.
    for (size_t i = 1; emOrdem && i < m_view.size(); ++i)
        emOrdem = !antes(quint32(i), quint32(i - 1));
    if (emOrdem)
        return;
    // Row indexes are sorted and then permuted, so the key values never move during the sort.
    std::vector<quint32> ordem(m_view.size());
    std::iota(ordem.begin(), ordem.end(), quint32(0));
    std::stable_sort(ordem.begin(), ordem.end(), antes);
    std::vector<RowId> ordenada;
    ordenada.reserve(m_view.size());
    for (const quint32 i : ordem)
        ordenada.push_back(m_view[i]);
    m_view = std::move(ordenada);
}

void DataSetCursor::removeAt(int position)
{
    // Views are notified before and after the change, with the position taken before the erase.
    m_ds.notificar(&ClientDataSet::recordAboutToBeRemoved, position);
    m_view.erase(m_view.begin() + position);
    // Views told of the removal read the current row: the cursor is kept on a row that still
    // shows (the one that followed, else the one before, else none).
    if (m_cur > position || m_cur >= count())
        --m_cur;
    m_ds.notificar(&ClientDataSet::recordRemoved, position);
}

// m_cur is left as it is; reposition sets it after the insert.
void DataSetCursor::insertAt(int position, RowId id)
{
    m_ds.notificar(&ClientDataSet::recordAboutToBeInserted, position);
    m_view.insert(m_view.begin() + position, id);
    m_ds.notificar(&ClientDataSet::recordInserted, position);
}

// Requires a valid m_cur. Returns true only when the row left the view because it no longer passes
// the filter or range.
bool DataSetCursor::reposition()
{
    const RowId id = m_view.at(size_t(m_cur));
    if ((m_filtrado || m_intervalo) && !visible(id)) {
        removeAt(m_cur);
        return true;
    }
    if (keyFields().empty()) {
        m_ds.notificar(&ClientDataSet::recordChanged, m_cur);
        return false;
    }
    // When the row still sits between its neighbours in key order, views are only told that it
    // changed.
    const bool antesOk = m_cur == 0 || compareRows(m_view.at(size_t(m_cur - 1)), id) <= 0;
    const bool depoisOk
        = m_cur + 1 >= count() || compareRows(id, m_view.at(size_t(m_cur + 1))) <= 0;
    if (antesOk && depoisOk) {
        m_ds.notificar(&ClientDataSet::recordChanged, m_cur);
        return false;
    }
    removeAt(m_cur);
    // upper_bound places the row after any rows with equal keys.
    const auto it = std::upper_bound(m_view.begin(), m_view.end(), id,
        [this](RowId a, RowId b) { return compareRows(a, b) < 0; });
    const int pos = int(it - m_view.begin());
    insertAt(pos, id);
    m_cur = pos;
    return false;
}

// --- indexes

void DataSetCursor::addIndex(const IndexDef &index)
{
    // Adding replaces an index with the same name, compared without case. The deletion also clears
    // the cached fields.
    deleteIndex(index.name);
    m_indices.push_back(index);
}

void DataSetCursor::deleteIndex(const QString &name)
{
    m_indiceAtivo.valido = false;
    std::erase_if(m_indices,
        [&](const IndexDef &i) { return i.name.compare(name, Qt::CaseInsensitive) == 0; });
}

bool DataSetCursor::hasIndex(const QString &name) const
{
    return std::any_of(m_indices.begin(), m_indices.end(),
        [&](const IndexDef &i) { return i.name.compare(name, Qt::CaseInsensitive) == 0; });
}

void DataSetCursor::setIndexName(const QString &name)
{
    // An unknown name throws before anything changes. An empty name clears the index, because
    // m_indiceCampos is cleared as well.
    if (!name.isEmpty() && !hasIndex(name))
        throw Erro(QStringLiteral("Índice '%1' não encontrado.").arg(name));
    const QString anterior = m_indiceNome;
    const QString anteriorCampos = m_indiceCampos;
    m_indiceNome = name;
    m_indiceCampos.clear();
    m_indiceAtivo.valido = false;
    if (!m_ds.active())
        return;
    // If rebuild throws, the previous index is restored and the view is rebuilt with it before the
    // exception goes on.
    auto voltar = qScopeGuard([&] {
        m_indiceNome = anterior;
        m_indiceCampos = anteriorCampos;
        m_indiceAtivo.valido = false;
        rebuild();
    });
    rebuild();
    voltar.dismiss();
}

void DataSetCursor::setIndexFieldNames(const QString &fields)
{
    if (m_ds.active())
        m_ds.resolverCampos(fields); // unknown names fail here, before anything changes
    m_indiceCampos = fields;
    m_indiceNome.clear();
    m_indiceAtivo.valido = false;
    if (m_ds.active())
        rebuild();
}

// --- ranges

void DataSetCursor::setRange(const std::vector<Value> &start, const std::vector<Value> &end)
{
    m_inicioIntervalo = start;
    m_fimIntervalo = end;
    m_intervalo = true;
    // The range applies at once. cancelRange does not rebuild; its result only tells whether a
    // range was on.
    rebuild();
}

bool DataSetCursor::cancelRange()
{
    if (!m_intervalo)
        return false;
    m_intervalo = false;
    return true;
}

// --- filters

void DataSetCursor::compileFilter()
{
    m_filtro.reset();
    // A blank expression or a dataset with no fields leaves m_filtro empty, and visible then
    // accepts every row the range allows.
    if (m_filtroTexto.trimmed().isEmpty() || m_ds.fieldCount() == 0)
        return;
    const auto resolver = [this](const QString &nome) {
        const Field *f = m_ds.findField(nome);
        FilterExpression::CampoFiltro c;
        // A name with no field gives a default CampoFiltro.
        if (f) {
            c.indice = f->index();
            c.tipo = f->dataType();
            c.escala = f->scale();
        }
        return c;
    };
    m_filtro = std::make_unique<FilterExpression>(
        m_filtroTexto, resolver, m_filtroSemCaixa, m_filtroSemParcial);
}

void DataSetCursor::setFilter(const QString &expression)
{
    const QString anterior = m_filtroTexto;
    m_filtroTexto = expression;
    // If the new text does not compile, the old text is restored and compiled again, and the
    // exception goes on.
    auto voltar = qScopeGuard([&] {
        m_filtroTexto = anterior;
        compileFilter();
    });
    compileFilter();
    voltar.dismiss();
}

bool DataSetCursor::setFiltered(bool on)
{
    // Returns whether the flag changed; the view is not rebuilt here.
    if (on == m_filtrado)
        return false;
    m_filtrado = on;
    return true;
}

void DataSetCursor::setFilterOptions(bool caseInsensitive, bool noPartialCompare)
{
    m_filtroSemCaixa = caseInsensitive;
    m_filtroSemParcial = noPartialCompare;
    compileFilter();
}

// --- searches

// Whether a row's field equals the value searched for. A field stored in the row is compared
// from its cell where the kinds allow (integers, NUMERIC units, days, exact texts): no value
// is made for the rows that do not match.
bool DataSetCursor::matches(RowId id, int campo, int posicao, const Value &alvo, bool texto,
    const QByteArray &utf8, const LocateOptions &opcoes)
{
    const RowStore &store = *m_ds.m_store;
    const RowState *s = posicao >= 0 ? store.state(id) : nullptr;
    // The cell fast paths apply only to stored fields of rows whose state holds no values.
    // Integers compare as cells unless the field is Numeric or Boolean. A NUMERIC of the same
    // scale compares its units. Text compares UTF-8 bytes, and only when the search is exact and
    // case-sensitive.
    if (posicao >= 0 && !(s && s->values)) {
        const FieldType tipo = store.fields.at(posicao).type;
        qint64 celula = 0;
        if (const auto *n = std::get_if<qint64>(&alvo); n && tipo != FieldType::Numeric
            && tipo != FieldType::Boolean && store.table.integerAt(id, posicao, &celula))
            return celula == *n;
        if (const auto *d = std::get_if<vosk::Decimal>(&alvo); d && tipo == FieldType::Numeric
            && d->escala == store.fields.at(posicao).scale
            && store.table.integerAt(id, posicao, &celula))
            return celula == d->unidades;
        QByteArrayView bytes;
        if (texto && !utf8.isNull() && !opcoes.partialKey && !opcoes.caseInsensitive
            && store.table.utf8At(id, posicao, &bytes))
            return bytes == QByteArrayView(utf8);
    }
    const Value v = posicao >= 0 ? store.value(id, posicao) : m_ds.valorDe(id, campo);
    const auto *n = std::get_if<qint64>(&v);
    const auto *m = std::get_if<qint64>(&alvo);
    if (n && m)
        return *n == *m;
    // A partial-key text search matches by prefix, using the same case option.
    if (texto && opcoes.partialKey && !packet::isNull(v) && !packet::isNull(alvo))
        return comecaCom(std::get<QString>(v), std::get<QString>(alvo), opcoes.caseInsensitive);
    return compararValores(v, alvo, opcoes.caseInsensitive) == 0;
}

int DataSetCursor::locate(
    const std::vector<int> &campos, const std::vector<Value> &valores, const LocateOptions &opcoes)
{
    if (campos.size() != valores.size())
        throw Erro(QStringLiteral("A pesquisa tem %1 campos e %2 valores.")
                       .arg(campos.size())
                       .arg(valores.size()));
    std::vector<Value> alvo;
    std::vector<bool> texto;
    std::vector<QByteArray> utf8;
    std::vector<int> posicoes; // in the row, -1 for calculated fields
    for (size_t i = 0; i < campos.size(); ++i) {
        const Field *f = m_ds.field(campos[i]);
        const bool ehTexto = f->dataType() == FieldType::String || f->dataType() == FieldType::Memo;
        texto.push_back(ehTexto);
        // Text targets become text. Other targets are converted to the field's type, scale and
        // label, once per search, and their UTF-8 form is kept for the cell comparison.
        alvo.push_back(ehTexto && !packet::isNull(valores[i])
                ? Value(packet::toText(valores[i]))
                : converterPara(f->dataType(), f->scale(), valores[i], f->rotulo()));
        const auto *s = std::get_if<QString>(&alvo.back());
        utf8.push_back(s ? s->toUtf8() : QByteArray());
        posicoes.push_back(f->isCalculated() ? -1 : f->m_posicao);
    }
    // On the active index's leading fields, an exact search is a binary one.
    bool semCaixa = false;
    const std::vector<int> &indice = keyFields(nullptr, &semCaixa);
    // Binary search applies only when the search is exact and case-sensitive and the fields equal
    // the index's leading fields in order. With index (A, B), a search on A is binary, while one
    // on B is linear.
    if (!opcoes.partialKey && !opcoes.caseInsensitive && !semCaixa && indice.size() >= campos.size()
        && std::equal(campos.begin(), campos.end(), indice.begin())) {
        const auto it = std::lower_bound(m_view.begin(), m_view.end(), alvo,
            [this](RowId r, const std::vector<Value> &k) { return compareKey(r, k) < 0; });
        // The result is the first matching position, or -1 when no row matches.
        return it != m_view.end() && compareKey(*it, alvo) == 0 ? int(it - m_view.begin()) : -1;
    }
    for (size_t p = 0; p < m_view.size(); ++p) {
        bool igual = true;
        for (size_t i = 0; i < campos.size() && igual; ++i)
            igual = matches(m_view[p], campos[i], posicoes[i], alvo[i], texto[i], utf8[i], opcoes);
        if (igual)
            return int(p);
    }
    return -1;
}

int DataSetCursor::keyPosition(const std::vector<Value> &values, bool *exato)
{
    const std::vector<int> campos = keyFields();
    if (campos.empty())
        throw Erro(QStringLiteral("Não há índice ativo para a pesquisa."));
    std::vector<Value> chave;
    // Values beyond the index's fields are ignored. exato is always written, so it must not be
    // null.
    for (size_t i = 0; i < values.size() && i < campos.size(); ++i) {
        const Field *f = m_ds.field(campos[i]);
        chave.push_back(converterPara(f->dataType(), f->scale(), values[i], f->rotulo()));
    }
    const auto it = std::lower_bound(m_view.begin(), m_view.end(), chave,
        [this](RowId r, const std::vector<Value> &k) { return compareKey(r, k) < 0; });
    *exato = it != m_view.end() && compareKey(*it, chave) == 0;
    // When no row matches, the result is the insertion point, which can equal the view's size.
    return int(it - m_view.begin());
}

int DataSetCursor::bookmarkPosition(Bookmark bookmark) const
{
    // Bookmark 0 means none; any other bookmark is the row id plus one, so bookmark 1 is row 0.
    return bookmark == 0 ? -1 : position(RowId(bookmark - 1));
}

} // namespace vosk::data
