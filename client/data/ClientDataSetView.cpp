// Reading values, and the cursor's moves with their events (the view itself is DataSetCursor).

#include "client/data/ClientDataSet.h"

#include "client/data/Valores.h"
#include "core/Erro.h"

#include <algorithm>

namespace vosk::data {

using packet::Value;

// --- reading values

void ClientDataSet::calcular(RowId r)
{
    // The row and data version are recorded before any work, so lerValor recomputes only when the
    // active row or m_versaoDados differs from these.
    m_calcDe = r;
    m_calcVersao = m_versaoDados;
    if (m_calc.empty())
        return;
    // Every calculated and lookup slot is cleared first. A lookup whose dataset is missing or
    // inactive, and any field OnCalcFields leaves unset, therefore reads as a null Value.
    std::fill(m_calc.begin(), m_calc.end(), Value());
    if (r == NoRow)
        return;
    for (const auto &f : m_campos) {
        if (f->m_kind != FieldKind::Lookup || !f->lookupDataSet || !f->lookupDataSet->active())
            continue;
        std::vector<Value> chave;
        // Key values go through valorDe, so a key field may itself be a calculated or lookup field
        // of this row.
        for (const int c : resolverCampos(f->keyFields))
            chave.push_back(valorDe(r, c));
        m_calc[size_t(f->m_posicao)]
            = f->lookupDataSet->lookup(f->lookupKeyFields, chave, f->lookupResultField);
    }
    if (!OnCalcFields)
        return;
    // The CalcFields state is what lets gravarValor accept values for non-data fields; the handler
    // runs with r as the active row, not necessarily the cursor's current one.
    comAtivo(r, [this] {
        m_state = DataSetState::CalcFields;
        OnCalcFields(*this);
    });
}

// Reads from m_ativo rather than the cursor's current row, which is how comAtivo makes fields
// answer for other rows. A data field whose position is past the store's field count reads as
// null.
Value ClientDataSet::lerValor(const Field *f) const
{
    const RowId r = m_ativo;
    if (r == NoRow || !m_store)
        return {};
    if (f->m_kind == FieldKind::Data)
        return f->m_posicao < m_store->fields.size() ? m_store->value(r, f->m_posicao) : Value();
    // Calculated values are a cache filled on first read, hence the const_cast from this const
    // reader.
    auto *self = const_cast<ClientDataSet *>(this);
    if (m_calcDe != r || m_calcVersao != m_versaoDados)
        self->calcular(r);
    return m_calc.at(size_t(f->m_posicao));
}

// `campo` indexes m_campos. Data fields come straight from the store; the others need the row made
// active so their calculation sees it.
Value ClientDataSet::valorDe(RowId r, int campo)
{
    const Field *f = m_campos.at(size_t(campo)).get();
    if (f->m_kind == FieldKind::Data)
        return m_store->value(r, f->m_posicao);
    Value v;
    comAtivo(r, [&] { v = lerValor(f); });
    return v;
}

// `row` is a position in the cursor's view, turned into a RowId by m_cursor.at.
Value ClientDataSet::valueAt(int row, const Field *field)
{
    Value v;
    comAtivo(m_cursor.at(row), [&] { v = lerValor(field); });
    return v;
}

QString ClientDataSet::displayTextAt(int row, const Field *field)
{
    QString t;
    comAtivo(m_cursor.at(row), [&] { t = field->displayText(); });
    return t;
}

void ClientDataSet::withRecord(int row, const std::function<void()> &f)
{
    comAtivo(m_cursor.at(row), f);
}

std::vector<int> ClientDataSet::resolverCampos(const QString &lista) const
{
    std::vector<int> campos;
    // Names are split on ';' with empty pieces skipped and each trimmed, so "Id; Nome;" yields two
    // field indexes in the order given.
    for (const QString &nome : lista.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const Field *f = fieldByName(nome.trimmed());
        campos.push_back(f->index());
    }
    return campos;
}

QStringList ClientDataSet::indexFields() const
{
    return active() ? m_cursor.indexFields() : QStringList();
}

void ClientDataSet::reconstruir()
{
    m_cursor.rebuild();
    // The active row follows the cursor's current row after the view is rebuilt.
    m_ativo = atual();
}

// After a post: a row that left the filter or range goes, and the cursor stays at the same
// place, on the row that followed it; a row whose index key changed moves to its place.
void ClientDataSet::reposicionar()
{
    const int antes = m_cursor.current();
    if (antes < 0)
        return;
    // When the posted row left the view, the position is kept and clamped: at 3 of 5 rows it stays
    // at 3, now the row that followed; at 4 of 5 it becomes 3, the new last row.
    if (m_cursor.reposition()) {
        irPara(std::min(antes, m_cursor.count() - 1), false);
        m_cursor.eof = m_cursor.empty();
    } else if (m_cursor.current() != antes) {
        irPara(m_cursor.current(), false);
    }
}

void ClientDataSet::irPara(int posicao, bool eventos)
{
    m_cursor.setCurrent(posicao);
    m_ativo = atual();
    // Forces calcular to run on the next read of a calculated field.
    m_calcDe = NoRow;
    // The details show the new row's rows before anyone hears of the move: a view told of it
    // reads them.
    sincronizarDetalhes();
    // currentChanged is held back while m_desativados is nonzero. Only AfterScroll is fired here,
    // and only when `eventos` is set; BeforeScroll is left to the callers.
    if (m_desativados == 0)
        emit currentChanged(posicao);
    if (eventos && AfterScroll)
        AfterScroll(*this);
}

void ClientDataSet::prepararRolagem()
{
    exigirAtivo();
    // A pending edit is posted or dropped before BeforeScroll, so that handler sees the row in
    // browse state.
    checkBrowseMode();
    if (BeforeScroll)
        BeforeScroll(*this);
}

// The move of first, last, next, prior and moveBy: a pending edit is posted, then the cursor
// goes to `alvo` with BeforeScroll and AfterScroll, unless it is on that row already (prior
// on the first row, last on the last): a move that moves nothing fires no scroll events, so a
// BeforeScroll that refuses leaving a row with pending changes does not refuse staying on it.
void ClientDataSet::rolarPara(int alvo, bool bof, bool eof)
{
    const bool move = alvo != m_cursor.current();
    if (move && BeforeScroll)
        BeforeScroll(*this);
    // The bof and eof flags are updated even when the cursor stays where it was.
    m_cursor.bof = bof;
    m_cursor.eof = eof;
    if (move)
        irPara(alvo);
}

// --- navigation

void ClientDataSet::first()
{
    exigirAtivo();
    checkBrowseMode();
    // On an empty view the target is -1 and both bof and eof end up true.
    rolarPara(m_cursor.empty() ? -1 : 0, true, m_cursor.empty());
}

void ClientDataSet::last()
{
    exigirAtivo();
    checkBrowseMode();
    rolarPara(m_cursor.count() - 1, m_cursor.empty(), true);
}

void ClientDataSet::next()
{
    moveBy(1);
}

void ClientDataSet::prior()
{
    moveBy(-1);
}

int ClientDataSet::moveBy(int distance)
{
    exigirAtivo();
    checkBrowseMode();
    // A move past an edge already reached returns 0 at once and fires no scroll events.
    if (distance == 0 || (distance > 0 && m_cursor.eof) || (distance < 0 && m_cursor.bof))
        return 0;
    const int de = m_cursor.current();
    int alvo = de + distance;
    bool bof = false;
    bool eof = false;
    // Example: 5 rows, at 3, moveBy(4) gives target 7, clamped to 4 with eof set, and returns 1,
    // the distance actually moved.
    if (alvo >= m_cursor.count()) {
        alvo = m_cursor.count() - 1;
        eof = true;
    }
    // On an empty view both branches apply: the target ends at -1 with bof and eof set, and the
    // result is 0.
    if (alvo < 0) {
        alvo = m_cursor.empty() ? -1 : 0;
        bof = true;
    }
    rolarPara(alvo, bof, eof);
    return alvo - de;
}

void ClientDataSet::setRecNo(int recNo)
{
    exigirAtivo();
    // recNo is 1-based; out-of-range values and the current record return with no event.
    if (recNo < 1 || recNo > recordCount() || recNo == m_cursor.current() + 1)
        return;
    prepararRolagem();
    irPara(recNo - 1);
    m_cursor.bof = m_cursor.eof = false;
}

Bookmark ClientDataSet::bookmark() const
{
    const RowId r = atual();
    // A bookmark is the RowId plus one, so 0 stands for no row, and the value stays valid while
    // the row is reordered or filtered.
    return r == NoRow ? 0 : Bookmark(r) + 1;
}

bool ClientDataSet::bookmarkValid(Bookmark b) const
{
    return m_cursor.bookmarkPosition(b) >= 0;
}

void ClientDataSet::gotoBookmark(Bookmark b)
{
    const int posicao = m_cursor.bookmarkPosition(b);
    // An unknown bookmark throws before any scroll event or post.
    if (posicao < 0)
        throw Erro(QStringLiteral("Registro não encontrado."));
    prepararRolagem();
    irPara(posicao);
    m_cursor.bof = m_cursor.eof = false;
}

// --- searches

bool ClientDataSet::locate(
    const QString &fields, const std::vector<Value> &values, LocateOptions options)
{
    exigirAtivo();
    checkBrowseMode();
    // The search runs after checkBrowseMode, because posting may move or remove rows. When nothing
    // matches, the cursor stays put and no scroll events fire.
    const int pos = m_cursor.locate(resolverCampos(fields), values, options);
    if (pos < 0)
        return false;
    prepararRolagem();
    irPara(pos);
    m_cursor.bof = m_cursor.eof = false;
    return true;
}

Value ClientDataSet::lookup(
    const QString &keyFields, const std::vector<Value> &values, const QString &resultField)
{
    exigirAtivo();
    // Unlike locate, lookup posts nothing and leaves the cursor and its events untouched.
    const int pos = m_cursor.locate(resolverCampos(keyFields), values, {});
    if (pos < 0)
        return {};
    return valorDe(m_cursor.at(pos), fieldByName(resultField)->index());
}

bool ClientDataSet::findKey(const std::vector<Value> &values)
{
    exigirAtivo();
    checkBrowseMode();
    bool exato = false;
    const int pos = m_cursor.keyPosition(values, &exato);
    // Only an exact key match moves the cursor.
    if (!exato)
        return false;
    prepararRolagem();
    irPara(pos);
    m_cursor.bof = m_cursor.eof = false;
    return true;
}

void ClientDataSet::findNearest(const std::vector<Value> &values)
{
    exigirAtivo();
    checkBrowseMode();
    bool exato = false;
    const int pos = m_cursor.keyPosition(values, &exato);
    if (m_cursor.empty())
        return;
    prepararRolagem();
    // The key position may be one past the last row, when every key is smaller; the min clamps it
    // to the last row.
    irPara(std::min(pos, m_cursor.count() - 1));
    m_cursor.bof = m_cursor.eof = false;
}

void ClientDataSet::setRange(const std::vector<Value> &start, const std::vector<Value> &end)
{
    exigirAtivo();
    checkBrowseMode();
    if (indexFields().isEmpty())
        throw Erro(QStringLiteral("Não há índice ativo para o intervalo."));
    m_cursor.setRange(start, end);
    // The range changes the rows shown, so the active row is refreshed before views are told.
    m_ativo = atual();
    notificarTudo();
    primeiroDaNovaVista();
}

void ClientDataSet::cancelRange()
{
    // Nothing happens when the cursor reports no range removed, or when the dataset is inactive.
    if (!m_cursor.cancelRange() || !active())
        return;
    checkBrowseMode();
    reconstruir();
    notificarTudo();
    primeiroDaNovaVista();
}

// --- indexes

void ClientDataSet::addIndex(const IndexDef &index)
{
    m_cursor.addIndex(index);
}

void ClientDataSet::addIndex(
    const QString &name, const QString &fields, bool descending, bool caseInsensitive)
{
    addIndex(IndexDef {name, fields, QString(), descending, caseInsensitive});
}

void ClientDataSet::deleteIndex(const QString &name)
{
    m_cursor.deleteIndex(name);
}

bool ClientDataSet::hasIndex(const QString &name) const
{
    return m_cursor.hasIndex(name);
}

void ClientDataSet::setIndexName(const QString &name)
{
    // An empty name passes the check without looking for an index.
    if (!name.isEmpty() && !hasIndex(name))
        throw Erro(QStringLiteral("Índice '%1' não encontrado.").arg(name));
    if (active())
        checkBrowseMode();
    m_cursor.setIndexName(name);
    if (!active())
        return;
    // The index order may place the current row elsewhere; this refreshes the active row and
    // details without scroll events.
    irPara(m_cursor.current(), false);
    notificarTudo();
}

void ClientDataSet::setIndexFieldNames(const QString &fields)
{
    if (active())
        checkBrowseMode();
    m_cursor.setIndexFieldNames(fields);
    if (!active())
        return;
    irPara(m_cursor.current(), false);
    notificarTudo();
}

// --- filters

void ClientDataSet::setFilter(const QString &expression)
{
    // The expression is stored even when inactive or unfiltered; the view is rebuilt only when
    // both hold.
    m_cursor.setFilter(expression);
    if (active() && filtered())
        refilter();
}

void ClientDataSet::setFiltered(bool on)
{
    // The cursor's return value tells whether the flag changed, so setting it to its current value
    // rebuilds nothing.
    if (m_cursor.setFiltered(on) && active())
        refilter();
}

void ClientDataSet::setFilterOptions(bool caseInsensitive, bool noPartialCompare)
{
    m_cursor.setFilterOptions(caseInsensitive, noPartialCompare);
    if (active() && filtered())
        refilter();
}

void ClientDataSet::invalidarCalculados()
{
    // Bumping the version makes every cached calculated value stale, so the next read recomputes
    // it.
    ++m_versaoDados;
    notificarTudo();
}

void ClientDataSet::refilter()
{
    exigirAtivo();
    checkBrowseMode();
    reconstruir();
    notificarTudo();
    primeiroDaNovaVista();
}

// After a filter or a range changed the rows shown: the cursor goes to the first of them with
// the scroll events, even when it was at that place before (the row there may be another).
void ClientDataSet::primeiroDaNovaVista()
{
    if (BeforeScroll)
        BeforeScroll(*this);
    m_cursor.bof = true;
    m_cursor.eof = m_cursor.empty();
    irPara(m_cursor.empty() ? -1 : 0);
}

} // namespace vosk::data
