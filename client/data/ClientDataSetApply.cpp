// The delta of the change log, the apply through the broker and the reconcile of refused rows.

#include "client/data/ClientDataSet.h"

#include "client/data/ConnectionBroker.h"
#include "core/Erro.h"

#include <set>

namespace vosk::data {

using packet::Change;
using packet::Value;

// Where each delta row came from, to find the rows a server error names.
struct ClientDataSet::Aplicacao
{
    RowStore *store = nullptr;
    std::vector<RowId> linhas;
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

// Every row of a store that exists on the server, as deletes (the nested ones before their
// master's, which the provider applies first).
template<class Mapa> packet::DeltaPtr excluirTudo(RowStore &s, Mapa *mapa)
{
    auto delta = std::make_shared<packet::Delta>();
    delta->fields = s.fields;
    mapa->store = &s;
    const std::vector<int> &aninhados = s.datasetFields();
    for (const RowId id : s.order) {
        const RowState *estado = s.state(id);
        if ((estado && !estado->onServer())
            || (estado && estado->deleted && estado->sentUnchanged()))
            continue;
        packet::DeltaRow d;
        d.change = Change::Delete;
        d.original = semAninhados(s.serverValues(id), aninhados);
        d.changed.assign(size_t(s.fields.size()), false);
        mapa->linhas.push_back(id);
        mapa->detalhes.emplace_back();
        for (size_t k = 0; k < aninhados.size(); ++k) {
            Mapa sub;
            packet::DeltaPtr nd = excluirTudo(s.detail(id, k), &sub);
            if (!nd->rows.empty()) {
                d.details.emplace_back(aninhados[k], nd);
                mapa->detalhes.back().emplace_back(aninhados[k], std::move(sub));
            }
        }
        delta->rows.push_back(std::move(d));
    }
    return delta;
}

// The pending rows against what the server holds. A row already sent in the open transaction
// and unchanged since goes again only to carry nested changes, as a change of nothing.
template<class Mapa> packet::DeltaPtr montarDelta(RowStore &s, Mapa *mapa)
{
    auto delta = std::make_shared<packet::Delta>();
    delta->fields = s.fields;
    mapa->store = &s;
    const std::vector<int> &aninhados = s.datasetFields();
    const size_t n = size_t(s.fields.size());
    for (const RowId id : s.order) {
        const RowState *r = s.state(id);
        if (!r || !r->pending())
            continue;
        packet::DeltaRow d;
        d.changed.assign(n, false);
        std::vector<std::pair<int, Mapa>> subs;
        if (r->deleted) {
            if (!r->onServer() || r->sentUnchanged())
                continue;
            d.change = Change::Delete;
            d.original = semAninhados(s.serverValues(id), aninhados);
            for (size_t k = 0; k < aninhados.size(); ++k) {
                Mapa m;
                packet::DeltaPtr nd = excluirTudo(s.detail(id, k), &m);
                if (!nd->rows.empty()) {
                    d.details.emplace_back(aninhados[k], nd);
                    subs.emplace_back(aninhados[k], std::move(m));
                }
            }
        } else {
            if (!r->onServer()) {
                d.change = Change::Insert;
                d.current = semAninhados(s.values(id), aninhados);
                for (size_t i = 0; i < n; ++i)
                    d.changed[i] = !packet::isNull(d.current[i]);
            } else {
                d.change = Change::Modify;
                d.original = semAninhados(s.serverValues(id), aninhados);
                d.current = semAninhados(s.values(id), aninhados);
                for (size_t i = 0; i < n; ++i)
                    d.changed[i] = !(d.current[i] == d.original[i]);
            }
            for (size_t k = 0; k < aninhados.size(); ++k) {
                RowStore &detalhe = s.detail(id, k);
                if (!detalhe.hasChanges())
                    continue;
                Mapa m;
                packet::DeltaPtr nd = montarDelta(detalhe, &m);
                if (!nd->rows.empty()) {
                    d.details.emplace_back(aninhados[k], nd);
                    subs.emplace_back(aninhados[k], std::move(m));
                }
            }
            if (r->sentUnchanged() && d.details.empty())
                continue;
        }
        mapa->linhas.push_back(id);
        mapa->detalhes.push_back(std::move(subs));
        delta->rows.push_back(std::move(d));
    }
    return delta;
}

} // namespace

packet::Delta ClientDataSet::delta() const
{
    exigirAtivo();
    if (!m_store)
        return {};
    Aplicacao mapa;
    return std::move(*montarDelta(*m_store, &mapa));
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
    const packet::DeltaPtr d = montarDelta(*m_store, &apl);
    if (d->rows.empty())
        return 0;
    const ResultadoAplicacao res = broker->ApplyUpdates(m_provider, *d, maxErrors, m_commandText);

    Recusadas recusadas;
    bool desconhecida = res.erros > 0 && res.linhas.empty();
    bool abortar = false;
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
        erro.message = e.mensagem;
        erro.errorCode = int(e.codigo);
        erro.updateKind = !store
            ? Change::Modify
            : (store->deleted(r) ? Change::Delete
                                 : (store->inserted(r) ? Change::Insert : Change::Modify));
        ReconcileAction acao = ReconcileAction::Skip;
        if (OnReconcileError) {
            const RowId ativo = m_ativo;
            // The handler reads the refused row through the fields when it is one of ours.
            if (store == m_store && m_store->physicalIndex(r) >= 0)
                m_ativo = r;
            try {
                acao = OnReconcileError(*this, erro);
            } catch (...) {
                m_ativo = ativo;
                throw;
            }
            m_ativo = ativo;
        }
        if (acao == ReconcileAction::Abort) {
            abortar = true;
            break;
        }
        if (acao == ReconcileAction::Cancel && store && !store->inserted(r))
            store->revert(r);
    }
    // A refused row whose place is unknown, or an apply whose errors passed the maximum,
    // stored nothing we can name: every change stays pending.
    const bool guardou = !abortar && !desconhecida && (maxErrors < 0 || res.erros <= maxErrors);
    const bool noColchete = broker->emTransacao();
    if (guardou)
        aplicarResultado(apl, recusadas, noColchete);
    if (!noColchete && m_store)
        m_store->merge(true); // stored for good: what was sent is the rows' original now
    else if (guardou)
        broker->registrar(this);
    m_calcDe = NoRow;
    ressincronizar();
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

// After the change log moved under the views: every view rebuilt, every cursor where it was.
void ClientDataSet::ressincronizar()
{
    if (!active())
        return;
    m_calcDe = NoRow;
    reconstruir();
    notificarTudo();
    for (const auto &d : m_detalhes) {
        if (d)
            d->ressincronizar();
    }
}

void ClientDataSet::esquecerAplicados()
{
    if (m_store)
        m_store->clearApplied();
}

} // namespace vosk::data
