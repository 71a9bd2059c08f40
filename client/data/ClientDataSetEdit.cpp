// States, editing and the change log.

#include "client/data/ClientDataSet.h"

#include "client/data/ConnectionBroker.h"
#include "core/Erro.h"

#include <QScopeGuard>
#include <QScopedValueRollback>

namespace vosk::data {

using packet::Value;

namespace {

bool editando(DataSetState s)
{
    return s == DataSetState::Insert || s == DataSetState::Edit;
}

} // namespace

void ClientDataSet::exigirEdicao() const
{
    if (!editando(m_state))
        throw Erro(QStringLiteral("O conjunto de dados %1 não está em modo de edição ou inserção.")
                       .arg(objectName()));
}

void ClientDataSet::gravarValor(Field *f, const Value &v)
{
    if (f->m_kind != FieldKind::Data) {
        if (m_state != DataSetState::CalcFields)
            throw Erro(QStringLiteral("O campo calculado '%1' só recebe valores no cálculo dos "
                                      "campos.")
                           .arg(f->m_nome));
        m_calc[size_t(f->m_posicao)] = v;
        return;
    }
    exigirEdicao();
    if (f->readOnly)
        throw Erro(QStringLiteral("O campo '%1' não pode ser modificado.").arg(f->rotulo()));
    if (f->m_tipo == packet::FieldType::Dataset)
        throw Erro(QStringLiteral("O campo '%1' é um conjunto de dados aninhado.").arg(f->m_nome));
    const RowId r = atual();
    Value &celula = m_store->writable(r, f->m_posicao);
    Value anterior = std::move(celula);
    celula = v;
    ++m_versaoDados;
    const RowId ativo = m_ativo;
    m_ativo = r;
    if (f->OnValidate) {
        // A refused value gives the cell back its former one.
        auto recusar = qScopeGuard([&] {
            m_store->writable(r, f->m_posicao) = std::move(anterior);
            ++m_versaoDados;
            m_ativo = ativo;
            notificar(&ClientDataSet::recordChanged, m_cursor.current());
        });
        f->OnValidate(*f);
        recusar.dismiss();
    }
    m_modificado = true;
    notificar(&ClientDataSet::recordChanged, m_cursor.current());
    if (f->OnChange)
        f->OnChange(*f);
    m_ativo = ativo;
}

void ClientDataSet::entrarEdicaoDoMestre()
{
    if (!m_master)
        return;
    if (!m_store || m_master->isEmpty())
        throw Erro(QStringLiteral("O conjunto de dados mestre não tem registro atual."));
    if (m_master->state() == DataSetState::Browse)
        m_master->edit();
}

void ClientDataSet::marcarMestre()
{
    ++m_versaoDados;
    if (!m_master || m_master->atual() == NoRow)
        return;
    ++m_master->m_store->touch(m_master->atual()).version;
    m_master->marcarMestre();
}

void ClientDataSet::registrarAlteracao(RowId r)
{
    RowState *s = m_store->states[r].get();
    if (!s)
        return;
    ++s->version;
    if (!logChanges) {
        // Posts are merged at once: the current values become the originals.
        if (s->values)
            m_store->table.setRow(r, *s->values);
        s->values.reset();
        s->inserted = false;
    }
}

void ClientDataSet::edit()
{
    exigirAtivo();
    if (editando(m_state))
        return;
    if (m_cursor.empty()) {
        insert();
        return;
    }
    if (BeforeEdit)
        BeforeEdit(*this);
    entrarEdicaoDoMestre();
    m_copiaEdicao = m_store->values(atual());
    m_state = DataSetState::Edit;
    m_modificado = false;
    emit stateChanged();
    if (AfterEdit)
        AfterEdit(*this);
}

void ClientDataSet::append()
{
    inserirRegistro(true);
}

void ClientDataSet::insert()
{
    inserirRegistro(false);
}

// A new row at the end (append) or before the current row (insert), in the view at once so
// grids show it; it joins the change log when posted.
void ClientDataSet::inserirRegistro(bool noFim)
{
    exigirAtivo();
    checkBrowseMode();
    noFim = noFim || m_cursor.current() < 0;
    if (BeforeInsert)
        BeforeInsert(*this);
    if (BeforeScroll)
        BeforeScroll(*this);
    entrarEdicaoDoMestre();
    const RowId r = m_store->newRow();
    RowState &estado = m_store->touch(r);
    estado.inserted = true;
    estado.draft = true;
    int pos = m_cursor.count();
    if (noFim) {
        m_store->order.push_back(r);
    } else {
        const qsizetype fisica = m_store->physicalIndex(atual());
        m_store->order.insert(m_store->order.begin() + (fisica < 0 ? 0 : fisica), r);
        pos = m_cursor.current();
    }
    m_cursor.insertAt(pos, r);
    m_state = DataSetState::Insert;
    irPara(pos, false);
    m_cursor.bof = false;
    m_cursor.eof = noFim;
    m_copiaEdicao.clear();
    emit stateChanged();
    // A catch, not a guard: the undo is a cancel, whose own events may fail in turn, and such a
    // failure must reach the caller rather than end the program.
    try {
        if (OnNewRecord)
            OnNewRecord(*this);
    } catch (...) {
        cancel();
        throw;
    }
    m_modificado = false;
    if (AfterInsert)
        AfterInsert(*this);
    if (AfterScroll)
        AfterScroll(*this);
}

void ClientDataSet::checkBrowseMode()
{
    exigirAtivo();
    for (const auto &d : m_detalhes) {
        if (d && d->active())
            d->checkBrowseMode();
    }
    if (!editando(m_state))
        return;
    updateRecord();
    // A new row nobody wrote into is dropped, as a grid does when the user moves away.
    bool detalhesAlterados = false;
    if (m_state == DataSetState::Insert && atual() != NoRow)
        detalhesAlterados = m_store->detailsChanged(atual());
    if (m_modificado || m_state == DataSetState::Edit || detalhesAlterados)
        post();
    else
        cancel();
}

void ClientDataSet::post()
{
    exigirAtivo();
    for (const auto &d : m_detalhes) {
        if (d && d->active() && editando(d->state()))
            d->post();
    }
    if (!editando(m_state))
        return;
    updateRecord();
    if (BeforePost)
        BeforePost(*this);
    const RowId r = atual();
    for (const auto &f : m_campos) {
        if (f->m_kind != FieldKind::Data || !f->required || f->readOnly
            || f->m_tipo == packet::FieldType::Dataset)
            continue;
        if (!packet::isNull(m_store->value(r, f->m_posicao)))
            continue;
        // The link to the master is copied in when the master gets its key (the save does it).
        if (m_master && m_master->findField(f->m_nome))
            continue;
        throw Erro(QStringLiteral("O campo '%1' deve ter um valor.").arg(f->rotulo()));
    }
    // An edit that leaves the values as they were changes nothing.
    m_store->settle(r);
    if (RowState *s = m_store->states[r].get())
        s->draft = false;
    registrarAlteracao(r);
    m_copiaEdicao.clear();
    m_state = DataSetState::Browse;
    m_modificado = false;
    marcarMestre();
    emit stateChanged();
    reposicionar();
    if (AfterPost)
        AfterPost(*this);
}

void ClientDataSet::cancel()
{
    if (!active())
        return;
    for (const auto &d : m_detalhes) {
        if (d && d->active())
            d->cancel();
    }
    if (!editando(m_state))
        return;
    if (BeforeCancel)
        BeforeCancel(*this);
    const RowId r = atual();
    if (m_state == DataSetState::Insert) {
        // Browse before the row goes: a view told of the removal may move the cursor, and a
        // cancel reached again from there must not remove (and free) the same row twice.
        m_state = DataSetState::Browse;
        m_cursor.removeAt(m_cursor.current());
        soltarDetalhes();
        m_store->erase(r);
        irPara(std::min(m_cursor.current(), m_cursor.count() - 1), false);
        m_cursor.eof = m_cursor.empty();
    } else {
        const RowState *s = m_store->state(r);
        if (s && s->fresh)
            m_store->dropFresh(r);
        else if (s && s->values)
            *m_store->states[r]->values = std::move(m_copiaEdicao);
        ++m_versaoDados;
        m_state = DataSetState::Browse;
        m_calcDe = NoRow;
        notificar(&ClientDataSet::recordChanged, m_cursor.current());
    }
    m_copiaEdicao.clear();
    m_modificado = false;
    emit stateChanged();
    if (AfterCancel)
        AfterCancel(*this);
}

void ClientDataSet::deleteRecord()
{
    exigirAtivo();
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    if (m_cursor.empty())
        throw Erro(QStringLiteral("Não há registro para excluir."));
    if (m_state == DataSetState::Edit)
        cancel();
    if (BeforeDelete)
        BeforeDelete(*this);
    if (BeforeScroll)
        BeforeScroll(*this);
    entrarEdicaoDoMestre();
    const RowId r = atual();
    const int pos = m_cursor.current();
    m_cursor.removeAt(pos);
    // A row the server never had goes at once; one it has waits to be deleted there.
    const RowState *s = m_store->state(r);
    if ((s && !s->onServer()) || !logChanges) {
        soltarDetalhes();
        m_store->erase(r);
    } else {
        RowState &estado = m_store->touch(r);
        estado.deleted = true;
        ++estado.version;
    }
    marcarMestre();
    irPara(std::min(pos, m_cursor.count() - 1), false);
    m_cursor.bof = m_cursor.current() <= 0;
    m_cursor.eof = m_cursor.empty();
    if (AfterDelete)
        AfterDelete(*this);
    if (AfterScroll)
        AfterScroll(*this);
}

// --- typed values not yet written

void ClientDataSet::addUpdateRecordHandler(QObject *owner, std::function<void()> handler)
{
    m_atualizadores.remove(owner);
    m_atualizadores.add(owner, std::move(handler));
}

void ClientDataSet::removeUpdateRecordHandler(QObject *owner)
{
    m_atualizadores.remove(owner);
}

void ClientDataSet::updateRecord()
{
    if (!editando(m_state) || m_atualizando)
        return;
    const QScopedValueRollback atualizando(m_atualizando, true);
    m_atualizadores();
}

// --- change log

int ClientDataSet::changeCount() const
{
    return active() && m_store ? m_store->changeCount() : 0;
}

UpdateStatus ClientDataSet::updateStatus() const
{
    const RowId r = atual();
    return r != NoRow ? m_store->status(r) : UpdateStatus::Unmodified;
}

void ClientDataSet::mergeChangeLog()
{
    exigirAtivo();
    if (!m_store)
        return;
    checkBrowseMode();
    m_store->merge();
    if (m_broker)
        m_broker->esquecer(this);
}

void ClientDataSet::cancelUpdates()
{
    if (!active() || !m_store)
        return;
    cancel();
    mudarLinhas([this] { m_store->cancelChanges(); });
}

void ClientDataSet::revertRecord()
{
    exigirAtivo();
    if (m_cursor.current() < 0)
        return;
    cancel();
    const RowId r = atual();
    const int pos = m_cursor.current();
    soltarDetalhes();
    if (!m_store->revert(r)) {
        m_cursor.removeAt(pos);
        m_store->erase(r);
        irPara(std::min(pos, m_cursor.count() - 1), false);
    } else {
        m_calcDe = NoRow;
        sincronizarDetalhes();
        reposicionar();
    }
    marcarMestre();
    m_cursor.eof = m_cursor.empty();
}

int ClientDataSet::revertRecords(const std::function<bool(UpdateStatus)> &escolhe)
{
    return mudarEscolhidas(escolhe, false);
}

int ClientDataSet::dropRecords(const std::function<bool(UpdateStatus)> &escolhe)
{
    return mudarEscolhidas(escolhe, true);
}

int ClientDataSet::mudarEscolhidas(const std::function<bool(UpdateStatus)> &escolhe, bool descartar)
{
    exigirAtivo();
    if (!m_store)
        return 0;
    cancel();
    std::vector<RowId> escolhidas;
    for (const RowId r : m_store->order) {
        bool sim = false;
        comAtivo(r, [&] { sim = escolhe(m_store->status(r)); });
        if (sim)
            escolhidas.push_back(r);
    }
    if (escolhidas.empty())
        return 0;
    mudarLinhas([&] {
        for (const RowId r : escolhidas) {
            if (descartar || !m_store->revert(r))
                m_store->erase(r);
        }
    });
    return int(escolhidas.size());
}

// `mudar` changes the store under the cursor (rows back, rows gone): the details let go of their
// rows first, and after it the view is built again, the cursor on its row when that still shows
// (else on the first), the masters told.
void ClientDataSet::mudarLinhas(const std::function<void()> &mudar)
{
    const Bookmark anterior = bookmark();
    m_cursor.clear();
    soltarDetalhes();
    mudar();
    reconstruir();
    const int destino = m_cursor.bookmarkPosition(anterior);
    irPara(destino >= 0 ? destino : (m_cursor.empty() ? -1 : 0), false);
    m_cursor.bof = m_cursor.current() <= 0;
    m_cursor.eof = m_cursor.empty();
    marcarMestre();
    notificarTudo();
}

} // namespace vosk::data
