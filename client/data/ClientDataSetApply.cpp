// The delta of the change log, the apply through the broker and the reconcile of refused rows.

#include "client/data/ClientDataSet.h"

#include "client/data/ConnectionBroker.h"
#include "client/data/MensagemRecusa.h"
#include "core/Erro.h"
#include "packet/DeltaWriter.h"

#include <QScopeGuard>

#include <set>

namespace vosk::data {

using packet::Change;
using packet::Value;

// Where each delta row came from, to find the rows a server error names.
struct ClientDataSet::Aplicacao
{
    RowStore *store = nullptr;
    std::vector<RowId> linhas;
    std::vector<Change> mudancas; // per delta row
    std::vector<std::vector<std::pair<int, Aplicacao>>> detalhes; // per delta row

    // The nested delta at `caminho` (row index, dataset field name, ...).
    const Aplicacao *nivel(const QStringList &caminho, qsizetype de = 0) const
    {
        if (de >= caminho.size())
            return this;
        bool ok = false;
        const int linha = caminho.at(de).toInt(&ok);
        if (!ok || linha < 0 || size_t(linha) >= linhas.size() || de + 1 >= caminho.size())
            return nullptr;
        for (const auto &[campo, sub] : detalhes[size_t(linha)]) {
            if (store->fields.at(campo).name.compare(caminho.at(de + 1), Qt::CaseInsensitive) == 0)
                return sub.nivel(caminho, de + 2);
        }
        return nullptr;
    }

    // The row and everything sent beneath it.
    void subarvore(size_t linha, Recusadas *saida) const
    {
        saida->insert({store, linhas[linha]});
        for (const auto &[campo, sub] : detalhes[linha]) {
            for (size_t i = 0; i < sub.linhas.size(); ++i)
                sub.subarvore(i, saida);
        }
    }

    void todas(std::vector<std::pair<RowStore *, RowId>> *saida) const
    {
        for (const RowId id : linhas)
            saida->emplace_back(store, id);
        for (const auto &d : detalhes) {
            for (const auto &[campo, sub] : d)
                sub.todas(saida);
        }
    }
};

namespace {

packet::Row semAninhados(packet::Row linha, const std::vector<int> &aninhados)
{
    for (const int p : aninhados)
        linha[size_t(p)] = std::monostate();
    return linha;
}

template<class Mapa> void incluir(Mapa *mapa, RowId id, Change mudanca)
{
    mapa->linhas.push_back(id);
    mapa->mudancas.push_back(mudanca);
    mapa->detalhes.emplace_back();
}

// Every row of a store that exists on the server, as deletes (the nested ones before their
// master's, which the provider applies first).
template<class Mapa> void excluirTudo(RowStore &s, Mapa *mapa)
{
    mapa->store = &s;
    const std::vector<int> &aninhados = s.datasetFields();
    for (const RowId id : s.order) {
        const RowState *estado = s.state(id);
        if ((estado && !estado->onServer())
            || (estado && estado->deleted && estado->sentUnchanged()))
            continue;
        incluir(mapa, id, Change::Delete);
        for (size_t k = 0; k < aninhados.size(); ++k) {
            Mapa sub;
            excluirTudo(s.detail(id, k), &sub);
            if (!sub.linhas.empty())
                mapa->detalhes.back().emplace_back(aninhados[k], std::move(sub));
        }
    }
}

// The pending rows against what the server holds. A row already sent in the open transaction
// and unchanged since goes again only to carry nested changes, as a change of nothing.
template<class Mapa> void planejar(RowStore &s, Mapa *mapa)
{
    mapa->store = &s;
    const std::vector<int> &aninhados = s.datasetFields();
    for (const RowId id : s.order) {
        const RowState *r = s.state(id);
        if (!r || !r->pending() || (r->deleted && (!r->onServer() || r->sentUnchanged())))
            continue;
        std::vector<std::pair<int, Mapa>> subs;
        for (size_t k = 0; k < aninhados.size(); ++k) {
            RowStore &detalhe = s.detail(id, k);
            if (!r->deleted && !detalhe.hasChanges())
                continue;
            Mapa m;
            if (r->deleted)
                excluirTudo(detalhe, &m);
            else
                planejar(detalhe, &m);
            if (!m.linhas.empty())
                subs.emplace_back(aninhados[k], std::move(m));
        }
        if (!r->deleted && r->sentUnchanged() && subs.empty())
            continue;
        incluir(mapa, id,
            r->deleted ? Change::Delete : (r->onServer() ? Change::Modify : Change::Insert));
        mapa->detalhes.back() = std::move(subs);
    }
}

// The delta of a plan, as values.
template<class Mapa> packet::DeltaPtr montarDelta(const Mapa &mapa)
{
    RowStore &s = *mapa.store;
    auto delta = std::make_shared<packet::Delta>();
    delta->fields = s.fields;
    const std::vector<int> &aninhados = s.datasetFields();
    const size_t n = size_t(s.fields.size());
    for (size_t j = 0; j < mapa.linhas.size(); ++j) {
        const RowId id = mapa.linhas[j];
        packet::DeltaRow d;
        d.change = mapa.mudancas[j];
        d.changed.assign(n, false);
        if (d.change != Change::Insert)
            d.original = semAninhados(s.serverValues(id), aninhados);
        if (d.change != Change::Delete)
            d.current = semAninhados(s.values(id), aninhados);
        for (size_t i = 0; i < n && d.change == Change::Insert; ++i)
            d.changed[i] = !packet::isNull(d.current[i]);
        for (size_t i = 0; i < n && d.change == Change::Modify; ++i)
            d.changed[i] = !(d.current[i] == d.original[i]);
        for (const auto &[campo, sub] : mapa.detalhes[j])
            d.details.emplace_back(campo, montarDelta(sub));
        delta->rows.push_back(std::move(d));
    }
    return delta;
}

// The delta of a plan written straight from the store: the originals from the table's cells
// (or the row's applied values), the current values from the change log, the same bytes as
// montarDelta's delta written with packet::writeDelta.
template<class Mapa> void escreverDelta(packet::DeltaWriter &w, const Mapa &mapa)
{
    const RowStore &s = *mapa.store;
    const std::vector<int> &aninhados = s.datasetFields();
    w.begin(s.fields, qsizetype(mapa.linhas.size()));
    packet::Row lidos; // the current values of a row the change log does not hold
    for (size_t j = 0; j < mapa.linhas.size(); ++j) {
        const RowId id = mapa.linhas[j];
        const RowState *r = s.state(id);
        packet::DeltaWriter::Originals originais {&s.table, qsizetype(id), nullptr};
        if (r && r->applied)
            originais.values = r->applied.get();
        else if (r && r->inserted && r->values)
            originais.values = r->values.get();
        const packet::Row *atuais = r ? r->values.get() : nullptr;
        if (atuais)
            originais.written = &r->written;
        if (!atuais && mapa.mudancas[j] != Change::Delete) {
            lidos = s.table.row(id);
            atuais = &lidos;
        }
        const qsizetype detalhes = qsizetype(mapa.detalhes[j].size());
        switch (mapa.mudancas[j]) {
        case Change::Delete:
            w.deleteRow(originais, aninhados, detalhes);
            break;
        case Change::Insert:
            w.insertRow(*atuais, aninhados, detalhes);
            break;
        case Change::Modify:
            w.modifyRow(originais, *atuais, aninhados, detalhes);
            break;
        }
        for (const auto &[campo, sub] : mapa.detalhes[j]) {
            w.detail(campo);
            escreverDelta(w, sub);
        }
    }
}

} // namespace

packet::Delta ClientDataSet::delta() const
{
    exigirAtivo();
    if (!m_store)
        return {};
    Aplicacao mapa;
    planejar(*m_store, &mapa);
    return std::move(*montarDelta(mapa));
}

int ClientDataSet::applyUpdates(int maxErrors)
{
    exigirAtivo();
    if (m_master)
        return m_master->applyUpdates(maxErrors);
    checkBrowseMode();
    ConnectionBroker *broker = remoteServer();
    if (!broker || m_provider.isEmpty())
        throw Erro(QStringLiteral("O conjunto de dados %1 não tem provedor para salvar.")
                       .arg(objectName()));
    Aplicacao apl;
    planejar(*m_store, &apl);
    if (apl.linhas.empty())
        return 0;
    const ResultadoAplicacao res = broker->ApplyUpdates(
        m_provider,
        [&apl](packet::CborWriter &w) {
            packet::DeltaWriter escritor(w);
            escreverDelta(escritor, apl);
        },
        maxErrors, m_commandText);

    Recusadas recusadas;
    bool desconhecida = res.erros > 0 && res.linhas.empty();
    bool abortar = false;
    bool desfeita = false; // a refused row undone here
    for (const ErroAplicacao &e : res.linhas) {
        // A refused row takes what was sent beneath it along: the server skips it.
        const Aplicacao *nivel = apl.nivel(e.caminho);
        RowId r = NoRow;
        RowStore *store = nullptr;
        if (nivel && e.linha >= 0 && size_t(e.linha) < nivel->linhas.size()) {
            r = nivel->linhas[size_t(e.linha)];
            store = nivel->store;
            nivel->subarvore(size_t(e.linha), &recusadas);
        } else {
            desconhecida = true;
        }
        ReconcileError erro;
        erro.errorCode = int(e.codigo);
        erro.kind = e.tipo;
        erro.updateKind = !store
            ? Change::Modify
            : (store->deleted(r) ? Change::Delete
                                 : (store->inserted(r) ? Change::Insert : Change::Modify));
        erro.message = e.tipo.isEmpty()
            ? e.mensagem
            : MensagemDaRecusa(e, conjuntoDoNivel(e.caminho), erro.updateKind);
        ReconcileAction acao = ReconcileAction::Skip;
        if (OnReconcileError) {
            const auto voltar = qScopeGuard([this, ativo = m_ativo] { m_ativo = ativo; });
            // The handler reads the refused row through the fields when it is one of ours.
            if (store == m_store && m_store->physicalIndex(r) >= 0)
                m_ativo = r;
            acao = OnReconcileError(*this, erro);
        }
        if (acao == ReconcileAction::Abort) {
            abortar = true;
            break;
        }
        if (acao == ReconcileAction::Cancel && store && !store->inserted(r)) {
            // Undoing the row undoes its details: rows they gained go, with their own details.
            soltarDetalhes();
            store->revert(r);
            desfeita = true;
        }
    }
    // A refused row whose place is unknown, or an apply whose errors passed the maximum,
    // stored nothing we can name: every change stays pending.
    const bool guardou = !abortar && !desconhecida && (maxErrors < 0 || res.erros <= maxErrors);
    const bool noColchete = broker->emTransacao();
    if (guardou)
        aplicarResultado(apl, recusadas, noColchete);
    // A merge that took no row out, after an apply nothing refused, leaves every view showing
    // the same rows in the same order: they are told, not built again.
    bool vistas = true;
    if (!noColchete && m_store) {
        // stored for good: what was sent is the rows' original now
        vistas = m_store->merge(true) || res.erros > 0 || !res.linhas.empty();
    } else if (guardou) {
        broker->registrar(this);
    }
    m_calcDe = NoRow;
    ressincronizar(vistas);
    if (desfeita)
        sincronizarDetalhes();
    return res.erros;
}

// Inside a bracket each row sent keeps the values the transaction holds, the originals of
// the rows should it commit; outside one, the merge that follows needs only to know what
// was sent.
void ClientDataSet::aplicarResultado(
    const Aplicacao &apl, const Recusadas &recusadas, bool guardarValores)
{
    std::vector<std::pair<RowStore *, RowId>> todas;
    apl.todas(&todas);
    for (const auto &[store, id] : todas) {
        if (recusadas.contains({store, id}))
            continue;
        RowState &s = store->touch(id);
        s.appliedVersion = s.version;
        if (guardarValores)
            s.applied = std::make_unique<packet::Row>(store->values(id));
    }
}

void ClientDataSet::mesclarAplicados()
{
    if (!m_store)
        return;
    m_store->merge(true);
    ressincronizar();
}

// After the change log moved under the views: every view told (and rebuilt unless `vistas` is
// false), every cursor where it was.
void ClientDataSet::ressincronizar(bool vistas)
{
    if (!active())
        return;
    m_calcDe = NoRow;
    // A filter of the window's own may read more than the values the merge kept.
    if (vistas || OnFilterRecord)
        reconstruir();
    notificarTudo();
    for (const auto &d : m_detalhes) {
        if (d)
            d->ressincronizar(vistas);
    }
}

void ClientDataSet::esquecerAplicados()
{
    if (m_store)
        m_store->clearApplied();
}

// The dataset whose rows a nested delta carries: the details named along the path (row,
// dataset field, ...); null where none is bound.
const ClientDataSet *ClientDataSet::conjuntoDoNivel(const QStringList &caminho) const
{
    const ClientDataSet *conjunto = this;
    for (qsizetype i = 1; conjunto && i < caminho.size(); i += 2) {
        const ClientDataSet *achado = nullptr;
        for (const QPointer<ClientDataSet> &d : conjunto->m_detalhes) {
            if (d && d->m_campoMestre.compare(caminho.at(i), Qt::CaseInsensitive) == 0)
                achado = d;
        }
        conjunto = achado;
    }
    return conjunto;
}

} // namespace vosk::data
