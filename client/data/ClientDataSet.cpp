/*
 * Implements a client-side dataset: fields bound to a row store's definitions, a cursor over that
 * store, parameters sent to a server provider, and nested details that read a dataset field of
 * their master's current row. Opening goes through abrirStore (declared fields, a packet or a
 * provider's table) or abrirDetalhe (a store borrowed from the master). Both rebind the fields
 * with vincularCampos, recompile the filter, rebuild the cursor and then open their own details in
 * turn. A master releases its details' stores before replacing its own and binds them again
 * through sincronizarDetalhes. Signals are held back while disableControls counts above zero.
 */
#include "client/data/ClientDataSet.h"

#include "client/data/ConnectionBroker.h"
#include "client/data/FilterExpression.h"
#include "core/Erro.h"

#include <QHash>

namespace vosk::data {

using packet::FieldType;
using packet::Value;

ClientDataSet::ClientDataSet(QObject *parent)
    : QObject(parent)
    , m_cursor(*this)
{ }

// Each live detail is unhooked so it does not keep a pointer to this master, and this dataset
// leaves its master's list; details already destroyed show as null QPointers and are skipped.
ClientDataSet::~ClientDataSet()
{
    for (const auto &d : m_detalhes) {
        if (d)
            d->m_master = nullptr;
    }
    if (m_master)
        std::erase(m_master->m_detalhes, QPointer<ClientDataSet>(this));
}

void ClientDataSet::setRemoteServer(ConnectionBroker *broker)
{
    m_broker = broker;
}

// Walks up the masters until one has a broker, so a detail at any depth uses its top master's
// connection unless it was given its own.
ConnectionBroker *ClientDataSet::remoteServer() const
{
    if (!m_broker && m_master)
        return m_master->remoteServer();
    return m_broker;
}

// Names match regardless of case: an existing name has its value replaced in place and keeps its
// position, while a new name is appended.
void ClientDataSet::setParam(const QString &name, const Value &value)
{
    for (auto &p : m_params) {
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
            p.second = value;
            return;
        }
    }
    m_params.emplace_back(name, value);
}

Value ClientDataSet::param(const QString &name) const
{
    for (const auto &p : m_params) {
        if (p.first.compare(name, Qt::CaseInsensitive) == 0)
            return p.second;
    }
    return {};
}

// The provider's list replaces the local one, but a non-null local value wins over the server's,
// and local names the server does not list are dropped. Example: local {Periodo=5, X=1} and server
// {Periodo=null, Obra=null} give {Periodo=5, Obra=null}.
void ClientDataSet::fetchParams()
{
    ConnectionBroker *b = remoteServer();
    if (!b)
        throw Erro(QStringLiteral("O conjunto de dados não tem conexão com o servidor."));
    packet::Params novos = b->GetParams(m_provider);
    for (auto &p : novos) {
        const Value atual = param(p.first);
        if (!packet::isNull(atual))
            p.second = atual;
    }
    m_params = std::move(novos);
}

// Data fields shape the store, so they can only be declared while closed; other kinds may be added
// while open and take the next slot in m_calc. Marking the field persistent makes vincularCampos
// demand it among the store's definitions.
Field *ClientDataSet::addField(
    const QString &name, FieldType type, int size, FieldKind kind, int scale)
{
    if (active() && kind == FieldKind::Data)
        throw Erro(QStringLiteral("Não é possível definir o campo '%1' com o conjunto de dados "
                                  "aberto.")
                       .arg(name));
    if (findField(name))
        throw Erro(QStringLiteral("O campo '%1' já existe.").arg(name));
    auto f = std::make_unique<Field>(this, name, type, kind);
    f->m_tamanho = size;
    f->m_escala = scale;
    f->m_persistente = true;
    Field *p = f.get();
    m_campos.push_back(std::move(f));
    if (kind != FieldKind::Data) {
        p->m_posicao = int(m_calc.size());
        m_calc.emplace_back();
    }
    return p;
}

// Moving to another master closes this dataset and leaves the old master's list; if the new master
// is already open, the detail binds to its current row at once.
void ClientDataSet::setDataSetField(ClientDataSet *master, const QString &fieldName)
{
    if (active())
        close();
    if (m_master)
        std::erase(m_master->m_detalhes, QPointer<ClientDataSet>(this));
    m_master = master;
    m_campoMestre = fieldName;
    if (master) {
        master->m_detalhes.emplace_back(this);
        if (master->active())
            abrirDetalhe();
    }
}

Field *ClientDataSet::findField(const QString &name) const
{
    // Names of another length never match: the letters are compared one by one.
    for (const auto &f : m_campos) {
        if (f->m_nome.size() == name.size() && f->m_nome.compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    }
    return nullptr;
}

Field *ClientDataSet::fieldByName(const QString &name) const
{
    Field *f = findField(name);
    if (!f)
        throw Erro(
            QStringLiteral("Campo '%1' não encontrado em %2.")
                .arg(name,
                    objectName().isEmpty() ? QStringLiteral("conjunto de dados") : objectName()));
    return f;
}

// The fields follow the store's definitions: declared fields are kept (and must be found
// among the definitions), others are made anew; calculated and lookup fields stay.
void ClientDataSet::vincularCampos(const QList<packet::FieldDef> &defs)
{
    m_cursor.invalidateIndex();
    m_definicoes = defs;
    // The old fields are moved out so each can be claimed at most once. A definition first takes
    // the field at its own position with exactly its name, then one with the same name in folded
    // case, and otherwise a new Field.
    std::vector<std::unique_ptr<Field>> antigos = std::move(m_campos);
    m_campos.clear();
    // The data fields kept from before by name, regardless of case, in their order: a dataset of
    // thousands of fields opened again (a schedule grid's) would walk them all for each. Made
    // only for a field not found in its former place under the same name: a dataset opened
    // again on the same query (the undertaking's, at every open) folds no name.
    QHash<QString, std::vector<std::unique_ptr<Field> *>> antigosPorNome;
    bool porNome = false;
    const auto antigoDeNome = [&](const QString &nome) -> std::unique_ptr<Field> {
        if (!porNome) {
            porNome = true;
            for (auto &a : antigos) {
                if (a && a->m_kind == FieldKind::Data)
                    antigosPorNome[a->m_nome.toCaseFolded()].push_back(&a);
            }
        }
        if (antigosPorNome.isEmpty())
            return {};
        if (const auto mesmos = antigosPorNome.constFind(nome.toCaseFolded());
            mesmos != antigosPorNome.constEnd()) {
            // Among old fields sharing a folded name, the first not yet claimed is taken. Claimed
            // entries are null after the move, so two definitions with the same folded name get
            // different fields.
            for (std::unique_ptr<Field> *a : *mesmos) {
                if (*a)
                    return std::move(*a);
            }
        }
        return {};
    };
    for (int i = 0; i < defs.size(); ++i) {
        const packet::FieldDef &d = defs.at(i);
        std::unique_ptr<Field> f;
        if (size_t(i) < antigos.size()) {
            std::unique_ptr<Field> &a = antigos[size_t(i)];
            if (a && a->m_kind == FieldKind::Data && a->m_nome == d.name)
                f = std::move(a);
        }
        if (!f)
            f = antigoDeNome(d.name);
        if (!f)
            f = std::make_unique<Field>(this, d.name, d.type, FieldKind::Data);
        // The definition overwrites a reused field's name, type, size and scale, while required,
        // readOnly and key can only be turned on: a flag set by the program stays even when the
        // store does not mark it.
        f->m_nome = d.name;
        f->m_tipo = d.type;
        f->m_tamanho = d.size;
        f->m_escala = d.scale;
        f->required = f->required || d.required;
        f->readOnly = f->readOnly || d.readOnly;
        f->key = f->key || d.key;
        f->m_posicao = i;
        m_campos.push_back(std::move(f));
    }
    // Non-data fields are appended after the data fields in their former order. Leftover data
    // fields are dropped, and only persistent ones (declared through addField) raise the error,
    // which names the first of them.
    QStringList faltando;
    for (auto &a : antigos) {
        if (!a)
            continue;
        if (a->m_kind != FieldKind::Data)
            m_campos.push_back(std::move(a));
        else if (a->m_persistente)
            faltando << a->m_nome;
    }
    if (!faltando.isEmpty())
        throw Erro(
            QStringLiteral("Campo '%1' não encontrado em %2.")
                .arg(faltando.first(),
                    objectName().isEmpty() ? QStringLiteral("conjunto de dados") : objectName()));
}

// A detail never fetches on its own: opening it opens its master, whose abrirStore opens its
// details, or binds it at once if the master is already open. Without a provider, the dataset is
// built empty from its declared fields.
void ClientDataSet::open()
{
    if (active())
        return;
    if (m_master) {
        if (!m_master->active())
            m_master->open();
        else
            abrirDetalhe();
        return;
    }
    ConnectionBroker *b = remoteServer();
    if (m_provider.isEmpty()) {
        createDataSet();
        return;
    }
    if (!b)
        throw Erro(QStringLiteral("O conjunto de dados %1 não tem conexão com o servidor para "
                                  "abrir %2.")
                       .arg(objectName(), m_provider));
    // Before the provider is asked: what the server should do first reaches the rows read.
    if (BeforeOpen)
        BeforeOpen(*this);
    abrirStore(RowStore::fromTable(b->GetRecordsTable(m_provider, m_params, m_commandText)));
}

void ClientDataSet::createDataSet()
{
    if (active())
        close();
    QList<packet::FieldDef> defs;
    for (const auto &f : m_campos) {
        if (f->m_kind != FieldKind::Data)
            continue;
        packet::FieldDef d;
        d.name = f->m_nome;
        d.type = f->m_tipo;
        d.size = f->m_tamanho;
        d.scale = f->m_escala;
        d.required = f->required;
        d.key = f->key;
        d.readOnly = f->readOnly;
        defs << d;
    }
    abrirStore(std::make_unique<RowStore>(defs));
}

void ClientDataSet::setData(packet::Dataset data)
{
    if (m_master)
        throw Erro(QStringLiteral("Um conjunto de dados aninhado recebe os dados do mestre."));
    if (active())
        close();
    abrirStore(RowStore::fromPacket(data));
}

void ClientDataSet::setData(packet::Table data)
{
    if (m_master)
        throw Erro(QStringLiteral("Um conjunto de dados aninhado recebe os dados do mestre."));
    if (active())
        close();
    abrirStore(RowStore::fromTable(std::move(data)));
}

packet::Dataset ClientDataSet::data() const
{
    exigirAtivo();
    if (!m_store) {
        packet::Dataset vazio;
        vazio.fields = m_definicoes;
        return vazio;
    }
    return m_store->toPacket();
}

// Fields are bound before the old store is replaced, so a binding error throws while that store is
// still held. The cursor lands on the first row with bof set, listeners hear before the details
// open, and AfterScroll runs last, once the details show the first row.
void ClientDataSet::abrirStore(std::unique_ptr<RowStore> store)
{
    vincularCampos(store->fields);
    m_cursor.compileFilter();
    m_proprio = std::move(store);
    m_store = m_proprio.get();
    m_state = DataSetState::Browse;
    m_calcDe = NoRow;
    reconstruir();
    irPara(m_cursor.empty() ? -1 : 0, false);
    m_cursor.bof = true;
    m_cursor.eof = m_cursor.empty();
    notificarTudo();
    emit stateChanged();
    for (const auto &d : m_detalhes) {
        if (d)
            d->abrirDetalhe();
    }
    if (AfterOpen)
        AfterOpen(*this);
    emit opened();
    if (AfterScroll)
        AfterScroll(*this);
}

// A detail opens on its master's dataset field and shows the master's current row's rows
// (none while the master has no current row: an empty key, a new record not yet inserted).
void ClientDataSet::abrirDetalhe()
{
    if (!m_master || !m_master->active())
        return;
    // Every definition is scanned and the last case-insensitive match wins; a missing field or one
    // not of Dataset type throws.
    const QList<packet::FieldDef> &campos = m_master->m_definicoes;
    int pos = -1;
    for (int i = 0; i < campos.size(); ++i) {
        if (campos.at(i).name.compare(m_campoMestre, Qt::CaseInsensitive) == 0)
            pos = i;
    }
    if (pos < 0 || campos.at(pos).type != FieldType::Dataset)
        throw Erro(QStringLiteral("O campo '%1' do mestre não é um conjunto de dados.")
                       .arg(m_campoMestre));
    vincularCampos(campos.at(pos).fields);
    m_cursor.compileFilter();
    m_state = DataSetState::Browse;
    emit stateChanged();
    // The store is null when the master has no current row; the detail is still open and reads as
    // empty.
    vincularStore(m_master->storeDoDetalhe(this));
    for (const auto &d : m_detalhes) {
        if (d)
            d->abrirDetalhe();
    }
    if (AfterOpen)
        AfterOpen(*this);
    emit opened();
}

// k counts only the store's nested dataset fields, which is how the row's nested stores are
// indexed, so the match is made on the name at each nested position.
RowStore *ClientDataSet::storeDoDetalhe(const ClientDataSet *detalhe) const
{
    const RowId linha = atual();
    if (linha == NoRow)
        return nullptr;
    const std::vector<int> &aninhados = m_store->datasetFields();
    for (size_t k = 0; k < aninhados.size(); ++k) {
        if (m_store->fields.at(aninhados[k])
                .name.compare(detalhe->m_campoMestre, Qt::CaseInsensitive)
            == 0)
            return &m_store->detail(linha, k);
    }
    return nullptr;
}

void ClientDataSet::sincronizarDetalhes()
{
    for (const auto &d : m_detalhes) {
        if (d && d->active())
            d->vincularStore(storeDoDetalhe(d));
    }
}

// Details at every depth lose their borrowed store and cursor before the master's store changes,
// so none keeps pointing into freed rows. They stay open until sincronizarDetalhes binds them
// again.
void ClientDataSet::soltarDetalhes()
{
    for (const auto &d : m_detalhes) {
        if (!d || !d->active())
            continue;
        // A row being typed in a detail goes with the rows it belongs to.
        if (d->m_state == DataSetState::Insert || d->m_state == DataSetState::Edit)
            d->cancel();
        d->soltarDetalhes();
        d->m_store = nullptr;
        d->m_cursor.clear();
        d->m_ativo = NoRow;
        d->m_calcDe = NoRow;
    }
}

// A pending insert or edit is posted while the old store is still current, so it lands there
// before the switch.
void ClientDataSet::vincularStore(RowStore *store)
{
    if (m_state == DataSetState::Insert || m_state == DataSetState::Edit)
        post();
    m_store = store;
    m_calcDe = NoRow;
    m_cursor.setCurrent(-1);
    reconstruir();
    irPara(m_cursor.empty() ? -1 : 0, false);
    m_cursor.bof = true;
    m_cursor.eof = m_cursor.empty();
    notificarTudo();
    if (AfterScroll)
        AfterScroll(*this);
}

void ClientDataSet::close()
{
    if (!active())
        return;
    if (BeforeClose)
        BeforeClose(*this);
    fecharInterno();
    if (AfterClose)
        AfterClose(*this);
}

// Details close depth first and without their Before/After handlers. The broker forgets this
// dataset, and the owned store is freed only after every pointer into it is cleared.
void ClientDataSet::fecharInterno()
{
    for (const auto &d : m_detalhes) {
        if (d && d->active())
            d->fecharInterno();
    }
    if (m_broker)
        m_broker->esquecer(this);
    m_state = DataSetState::Inactive;
    m_cursor.clear();
    m_ativo = NoRow;
    m_calcDe = NoRow;
    m_store = nullptr;
    m_proprio.reset();
    m_cursor.dropRange();
    notificarTudo();
    emit stateChanged();
}

// Datasets without a server query (details, local data, no broker) only rebuild the cursor and
// notify. Otherwise pending changes forbid a refresh. The key values of the current row are kept,
// the table is fetched again, and the cursor returns to the row with the same keys, else to the
// same record number clamped to the new count. Example: record 7 with 5 rows afterwards and no key
// match lands on index 4, the last row.
void ClientDataSet::refresh()
{
    exigirAtivo();
    if (m_master || m_provider.isEmpty() || !remoteServer()) {
        m_calcDe = NoRow;
        reconstruir();
        notificarTudo();
        return;
    }
    checkBrowseMode();
    if (changeCount() > 0)
        throw Erro(QStringLiteral("Há alterações pendentes: salve ou desfaça antes de atualizar."));
    std::vector<int> chaves;
    for (const auto &f : m_campos) {
        if (f->m_kind == FieldKind::Data && f->key)
            chaves.push_back(f->m_posicao);
    }
    std::vector<Value> valores;
    QStringList nomes;
    const RowId linha = atual();
    for (const int c : chaves) {
        nomes << m_store->fields.at(c).name;
        valores.push_back(linha != NoRow ? m_store->value(linha, c) : Value());
    }
    const int numero = recNo();
    auto novo
        = RowStore::fromTable(remoteServer()->GetRecordsTable(m_provider, m_params, m_commandText));
    // Details are released after the fields are bound and before the move frees the old store they
    // point into.
    vincularCampos(novo->fields);
    soltarDetalhes();
    m_proprio = std::move(novo);
    m_store = m_proprio.get();
    m_calcDe = NoRow;
    m_cursor.setCurrent(-1);
    reconstruir();
    const int destino = linha != NoRow && !chaves.empty()
        ? m_cursor.locate(resolverCampos(nomes.join(QLatin1Char(';'))), valores, {})
        : -1;
    irPara(destino >= 0 ? destino : std::min(numero, recordCount()) - 1, false);
    notificarTudo();
    sincronizarDetalhes();
    if (AfterScroll)
        AfterScroll(*this);
}

// Any edit is cancelled first. Then the store's row order is emptied and the current row cleared,
// so details rebound by sincronizarDetalhes find no current master row.
void ClientDataSet::emptyDataSet()
{
    exigirAtivo();
    if (m_state == DataSetState::Insert || m_state == DataSetState::Edit)
        cancel();
    if (!m_store)
        return;
    m_store->order.clear();
    m_cursor.clear();
    m_ativo = NoRow;
    m_calcDe = NoRow;
    marcarMestre();
    notificarTudo();
    sincronizarDetalhes();
}

void ClientDataSet::exigirAtivo() const
{
    // An open detail whose master has no current row has no store: it is empty.
    if (!active())
        throw Erro(QStringLiteral("Operação não permitida: o conjunto de dados %1 está fechado.")
                       .arg(objectName()));
}

void ClientDataSet::notificarTudo()
{
    if (m_desativados == 0)
        emit dataSetChanged();
}

// Row-level signals are held back by the same counter as the whole-set signal.
void ClientDataSet::notificar(void (ClientDataSet::*sinal)(int), int row)
{
    if (m_desativados == 0)
        emit(this->*sinal)(row);
}

void ClientDataSet::disableControls()
{
    ++m_desativados;
}

// Calls nest: only the enable that balances the first disable emits, sending one dataSetChanged
// and the current row so views catch up on everything held back. Surplus enables at zero are
// ignored.
void ClientDataSet::enableControls()
{
    if (m_desativados > 0 && --m_desativados == 0) {
        emit dataSetChanged();
        emit currentChanged(m_cursor.current());
    }
}

} // namespace vosk::data
