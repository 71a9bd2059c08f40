// States, editing and the change log.

#include "client/data/ClientDataSet.h"

#include "client/data/ConnectionBroker.h"
#include "core/Erro.h"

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
        throw Erro(QStringLiteral("O campo '%1' não pode ser modificado.").arg(f->m_nome));
    if (f->m_tipo == packet::FieldType::Dataset)
        throw Erro(QStringLiteral("O campo '%1' é um conjunto de dados aninhado.").arg(f->m_nome));
    RowRecord *r = m_view.at(size_t(m_cur));
    Value &celula = r->values.at(size_t(f->m_posicao));
    Value anterior = std::move(celula);
    celula = v;
    ++m_versaoDados;
    RowRecord *ativo = m_ativo;
    m_ativo = r;
    if (f->OnValidate) {
        try {
            f->OnValidate(*f);
        } catch (...) {
            r->values.at(size_t(f->m_posicao)) = std::move(anterior);
            ++m_versaoDados;
            m_ativo = ativo;
            notificar(&ClientDataSet::recordChanged, m_cur);
            throw;
        }
    }
    m_modificado = true;
    notificar(&ClientDataSet::recordChanged, m_cur);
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
    if (!m_master || m_master->m_cur < 0)
        return;
    RowRecord *r = m_master->m_view.at(size_t(m_master->m_cur));
    ++r->version;
    m_master->marcarMestre();
}

void ClientDataSet::registrarAlteracao(RowRecord *r)
{
    ++r->version;
    if (!logChanges) {
        r->original.reset();
        r->inserted = false;
    }
}

void ClientDataSet::edit()
{
    exigirAtivo();
    if (editando(m_state))
        return;
    if (m_view.empty()) {
        insert();
        return;
    }
    if (BeforeEdit)
        BeforeEdit(*this);
    entrarEdicaoDoMestre();
    m_copiaEdicao = m_view.at(size_t(m_cur))->values;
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
    noFim = noFim || m_cur < 0;
    if (BeforeInsert)
        BeforeInsert(*this);
    if (BeforeScroll)
        BeforeScroll(*this);
    entrarEdicaoDoMestre();
    auto novo = m_store->newRecord();
    novo->inserted = true;
    novo->draft = true;
    RowRecord *r = novo.get();
    int pos = int(m_view.size());
    if (noFim) {
        m_store->rows.push_back(std::move(novo));
    } else {
        const qsizetype fisica = m_store->physicalIndex(m_view.at(size_t(m_cur)));
        m_store->rows.insert(m_store->rows.begin() + (fisica < 0 ? 0 : fisica), std::move(novo));
        pos = m_cur;
    }
    inserirNaView(pos, r);
    m_state = DataSetState::Insert;
    irPara(pos, false);
    m_bof = false;
    m_eof = noFim;
    m_copiaEdicao.clear();
    emit stateChanged();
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
    if (m_state == DataSetState::Insert && m_cur >= 0)
        detalhesAlterados = m_view.at(size_t(m_cur))->detailsChanged();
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
    RowRecord *r = m_view.at(size_t(m_cur));
    for (const auto &f : m_campos) {
        if (f->m_kind != FieldKind::Data || !f->required || f->readOnly
            || f->m_tipo == packet::FieldType::Dataset)
            continue;
        // The link to the master is copied in when the master gets its key (the save does it).
        if (m_master && m_master->findField(f->m_nome))
            continue;
        if (packet::isNull(r->values.at(size_t(f->m_posicao))))
            throw Erro(QStringLiteral("O campo '%1' deve ter um valor.")
                           .arg(f->displayLabel.isEmpty() ? f->m_nome : f->displayLabel));
    }
    if (m_state == DataSetState::Edit) {
        if (!r->inserted && !r->original && !(r->values == m_copiaEdicao))
            r->original = std::make_unique<packet::Row>(std::move(m_copiaEdicao));
        else if (r->original && *r->original == r->values)
            r->original.reset();
    }
    r->draft = false;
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
    RowRecord *r = m_view.at(size_t(m_cur));
    if (m_state == DataSetState::Insert) {
        const qsizetype fisica = m_store->physicalIndex(r);
        removerDaView(m_cur);
        m_store->rows.erase(m_store->rows.begin() + fisica);
        m_state = DataSetState::Browse;
        irPara(std::min(m_cur, int(m_view.size()) - 1), false);
        m_eof = m_view.empty();
    } else {
        r->values = std::move(m_copiaEdicao);
        ++m_versaoDados;
        m_state = DataSetState::Browse;
        m_calcDe = nullptr;
        notificar(&ClientDataSet::recordChanged, m_cur);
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
    if (m_view.empty())
        throw Erro(QStringLiteral("Não há registro para excluir."));
    if (m_state == DataSetState::Edit)
        cancel();
    if (BeforeDelete)
        BeforeDelete(*this);
    if (BeforeScroll)
        BeforeScroll(*this);
    entrarEdicaoDoMestre();
    RowRecord *r = m_view.at(size_t(m_cur));
    const int pos = m_cur;
    removerDaView(pos);
    // A row the server never had goes at once; one it has waits to be deleted there.
    if (!r->onServer() || !logChanges) {
        m_store->rows.erase(m_store->rows.begin() + m_store->physicalIndex(r));
    } else {
        r->deleted = true;
        ++r->version;
    }
    marcarMestre();
    irPara(std::min(pos, int(m_view.size()) - 1), false);
    m_bof = m_cur <= 0;
    m_eof = m_view.empty();
    if (AfterDelete)
        AfterDelete(*this);
    if (AfterScroll)
        AfterScroll(*this);
}

// --- typed values not yet written

void ClientDataSet::addUpdateRecordHandler(QObject *owner, std::function<void()> handler)
{
    removeUpdateRecordHandler(owner);
    m_atualizadores.emplace_back(owner, std::move(handler));
}

void ClientDataSet::removeUpdateRecordHandler(QObject *owner)
{
    std::erase_if(m_atualizadores, [owner](const auto &a) { return a.first == owner; });
}

void ClientDataSet::updateRecord()
{
    if (!editando(m_state) || m_atualizando)
        return;
    std::erase_if(m_atualizadores, [](const auto &a) { return a.first.isNull(); });
    m_atualizando = true;
    try {
        // A copy: a handler may bind or unbind views.
        const auto atualizadores = m_atualizadores;
        for (const auto &a : atualizadores) {
            if (a.first)
                a.second();
        }
    } catch (...) {
        m_atualizando = false;
        throw;
    }
    m_atualizando = false;
}

// --- change log

int ClientDataSet::changeCount() const
{
    return active() && m_store ? m_store->changeCount() : 0;
}

UpdateStatus ClientDataSet::updateStatus() const
{
    return m_cur >= 0 ? m_view.at(size_t(m_cur))->status() : UpdateStatus::Unmodified;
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
    const Bookmark atual = bookmark();
    m_view.clear();
    m_store->cancelChanges();
    m_cur = -1;
    reconstruir();
    int destino = -1;
    for (size_t i = 0; i < m_view.size(); ++i) {
        if (m_view[i]->id == atual)
            destino = int(i);
    }
    irPara(destino >= 0 ? destino : (m_view.empty() ? -1 : 0), false);
    m_bof = m_cur <= 0;
    m_eof = m_view.empty();
    marcarMestre();
    notificarTudo();
}

void ClientDataSet::revertRecord()
{
    exigirAtivo();
    if (m_cur < 0)
        return;
    cancel();
    RowRecord *r = m_view.at(size_t(m_cur));
    const int pos = m_cur;
    if (!RowStore::revert(*r)) {
        removerDaView(pos);
        m_store->rows.erase(m_store->rows.begin() + m_store->physicalIndex(r));
        irPara(std::min(pos, int(m_view.size()) - 1), false);
    } else {
        m_calcDe = nullptr;
        reposicionar();
        sincronizarDetalhes();
    }
    marcarMestre();
    m_eof = m_view.empty();
}

} // namespace vosk::data
