// The cursor and its view of the rows: order, filter, range, navigation and searches.

#include "client/data/ClientDataSet.h"

#include "client/data/FilterExpression.h"
#include "client/data/Valores.h"
#include "core/Erro.h"

#include <algorithm>

namespace vosk::data {

using packet::Value;

// --- reading values

template<class F> void ClientDataSet::comAtivo(RowRecord *r, F &&f)
{
    RowRecord *anterior = m_ativo;
    const DataSetState estado = m_state;
    m_ativo = r;
    try {
        f();
    } catch (...) {
        m_ativo = anterior;
        m_state = estado;
        throw;
    }
    m_ativo = anterior;
    m_state = estado;
}

void ClientDataSet::calcular(RowRecord *r)
{
    m_calcDe = r;
    m_calcVersao = m_versaoDados;
    if (m_calc.empty())
        return;
    std::fill(m_calc.begin(), m_calc.end(), Value());
    if (!r)
        return;
    for (const auto &f : m_campos) {
        if (f->m_kind != FieldKind::Lookup || !f->lookupDataSet || !f->lookupDataSet->active())
            continue;
        std::vector<Value> chave;
        for (const int c : resolverCampos(f->keyFields))
            chave.push_back(valorDe(r, c));
        m_calc[size_t(f->m_posicao)]
            = f->lookupDataSet->lookup(f->lookupKeyFields, chave, f->lookupResultField);
    }
    if (!OnCalcFields)
        return;
    comAtivo(r, [this] {
        m_state = DataSetState::CalcFields;
        OnCalcFields(*this);
    });
}

Value ClientDataSet::lerValor(const Field *f) const
{
    RowRecord *r = m_ativo;
    if (!r)
        return {};
    if (f->m_kind == FieldKind::Data)
        return f->m_posicao < int(r->values.size()) ? r->values.at(size_t(f->m_posicao)) : Value();
    auto *self = const_cast<ClientDataSet *>(this);
    if (m_calcDe != r || m_calcVersao != m_versaoDados)
        self->calcular(r);
    return m_calc.at(size_t(f->m_posicao));
}

Value ClientDataSet::valorDe(RowRecord *r, int campo)
{
    const Field *f = m_campos.at(size_t(campo)).get();
    if (f->m_kind == FieldKind::Data)
        return r->values.at(size_t(f->m_posicao));
    Value v;
    comAtivo(r, [&] { v = lerValor(f); });
    return v;
}

Value ClientDataSet::valueAt(int row, const Field *field)
{
    Value v;
    comAtivo(m_view.at(size_t(row)), [&] { v = lerValor(field); });
    return v;
}

QString ClientDataSet::displayTextAt(int row, const Field *field)
{
    QString t;
    comAtivo(m_view.at(size_t(row)), [&] { t = field->displayText(); });
    return t;
}

void ClientDataSet::withRecord(int row, const std::function<void()> &f)
{
    comAtivo(m_view.at(size_t(row)), f);
}

int ClientDataSet::rowOf(const RowRecord *record) const
{
    const auto it = std::find(m_view.begin(), m_view.end(), record);
    return it == m_view.end() ? -1 : int(it - m_view.begin());
}

std::vector<int> ClientDataSet::resolverCampos(const QString &lista) const
{
    std::vector<int> campos;
    for (const QString &nome : lista.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const Field *f = fieldByName(nome.trimmed());
        campos.push_back(f->index());
    }
    return campos;
}

// --- order, filter and range

std::vector<int> ClientDataSet::camposDoIndice(std::vector<bool> *descendente, bool *semCaixa) const
{
    if (m_indiceAtivo.valido) {
        *descendente = m_indiceAtivo.desc;
        *semCaixa = m_indiceAtivo.semCaixa;
        return m_indiceAtivo.campos;
    }
    *semCaixa = false;
    descendente->clear();
    QString lista = m_indiceCampos;
    QStringList desc;
    bool tudoDesc = false;
    if (!m_indiceNome.isEmpty()) {
        for (const IndexDef &i : m_indices) {
            if (i.name.compare(m_indiceNome, Qt::CaseInsensitive) == 0) {
                lista = i.fields;
                desc = i.descFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
                tudoDesc = i.descending;
                *semCaixa = i.caseInsensitive;
            }
        }
    }
    std::vector<int> campos = resolverCampos(lista);
    for (const int c : campos) {
        const QString &nome = m_campos.at(size_t(c))->m_nome;
        descendente->push_back(
            tudoDesc || std::any_of(desc.begin(), desc.end(), [&](const QString &d) {
                return d.trimmed().compare(nome, Qt::CaseInsensitive) == 0;
            }));
    }
    m_indiceAtivo = {campos, *descendente, *semCaixa, true};
    return campos;
}

QStringList ClientDataSet::indexFields() const
{
    std::vector<bool> desc;
    bool semCaixa = false;
    QStringList nomes;
    if (!active())
        return nomes;
    for (const int c : camposDoIndice(&desc, &semCaixa))
        nomes << m_campos.at(size_t(c))->m_nome;
    return nomes;
}

int ClientDataSet::compararChave(RowRecord *r, const std::vector<Value> &chave)
{
    std::vector<bool> desc;
    bool semCaixa = false;
    const std::vector<int> campos = camposDoIndice(&desc, &semCaixa);
    for (size_t i = 0; i < chave.size() && i < campos.size(); ++i) {
        int c = compararValores(valorDe(r, campos[i]), chave[i], semCaixa);
        if (desc[i])
            c = -c;
        if (c != 0)
            return c;
    }
    return 0;
}

bool ClientDataSet::noIntervalo(RowRecord *r)
{
    if (!m_intervalo)
        return true;
    return compararChave(r, m_inicioIntervalo) >= 0 && compararChave(r, m_fimIntervalo) <= 0;
}

bool ClientDataSet::visivel(RowRecord *r)
{
    if (r->deleted)
        return false;
    if (!noIntervalo(r))
        return false;
    if (!m_filtrado)
        return true;
    bool aceito = true;
    if (m_filtro) {
        const auto ler = [this, r](int campo) { return valorDe(r, campo); };
        aceito = m_filtro->avaliar(ler);
    }
    if (aceito && OnFilterRecord)
        comAtivo(r, [&] { aceito = OnFilterRecord(*this); });
    return aceito;
}

void ClientDataSet::reconstruir()
{
    RowRecord *atual
        = m_cur >= 0 && m_cur < int(m_view.size()) ? m_view.at(size_t(m_cur)) : nullptr;
    m_view.clear();
    if (!m_store) {
        m_cur = -1;
        return;
    }
    m_view.reserve(m_store->rows.size());
    const bool simples = !m_filtrado && !m_intervalo;
    for (const auto &r : m_store->rows) {
        if (simples ? !r->deleted : visivel(r.get()))
            m_view.push_back(r.get());
    }
    std::vector<bool> desc;
    bool semCaixa = false;
    const std::vector<int> campos = camposDoIndice(&desc, &semCaixa);
    if (!campos.empty()) {
        const bool soDados = std::all_of(campos.begin(), campos.end(),
            [this](int c) { return m_campos.at(size_t(c))->m_kind == FieldKind::Data; });
        if (soDados) {
            std::vector<int> pos;
            for (const int c : campos)
                pos.push_back(m_campos.at(size_t(c))->m_posicao);
            ordenarPorDados(pos, desc, semCaixa);
        } else {
            std::vector<std::pair<std::vector<Value>, RowRecord *>> chaves;
            chaves.reserve(m_view.size());
            for (RowRecord *r : m_view) {
                std::vector<Value> k;
                for (const int c : campos)
                    k.push_back(valorDe(r, c));
                chaves.emplace_back(std::move(k), r);
            }
            std::stable_sort(chaves.begin(), chaves.end(), [&](const auto &a, const auto &b) {
                for (size_t i = 0; i < campos.size(); ++i) {
                    const int c = compararValores(a.first[i], b.first[i], semCaixa);
                    if (c != 0)
                        return desc[i] ? c > 0 : c < 0;
                }
                return false;
            });
            for (size_t i = 0; i < chaves.size(); ++i)
                m_view[i] = chaves[i].second;
        }
    }
    int novo = atual ? rowOf(atual) : -1;
    if (novo < 0)
        novo = std::min(m_cur, int(m_view.size()) - 1);
    if (novo < 0 && !m_view.empty())
        novo = 0;
    m_cur = novo;
    m_ativo = m_cur >= 0 ? m_view.at(size_t(m_cur)) : nullptr;
}

// Sorting by stored fields, each row's values beside it: one indirection less per comparison.
void ClientDataSet::ordenarPorDados(
    const std::vector<int> &pos, const std::vector<bool> &desc, bool semCaixa)
{
    std::vector<std::pair<const Value *, RowRecord *>> itens;
    itens.reserve(m_view.size());
    for (RowRecord *r : m_view)
        itens.emplace_back(r->values.data(), r);
    std::stable_sort(itens.begin(), itens.end(), [&](const auto &a, const auto &b) {
        for (size_t i = 0; i < pos.size(); ++i) {
            const int c = compararValores(a.first[pos[i]], b.first[pos[i]], semCaixa);
            if (c != 0)
                return desc[i] ? c > 0 : c < 0;
        }
        return false;
    });
    for (size_t i = 0; i < itens.size(); ++i)
        m_view[i] = itens[i].second;
}

int ClientDataSet::compararRegistros(RowRecord *a, RowRecord *b)
{
    std::vector<bool> desc;
    bool semCaixa = false;
    const std::vector<int> campos = camposDoIndice(&desc, &semCaixa);
    for (size_t i = 0; i < campos.size(); ++i) {
        int c = compararValores(valorDe(a, campos[i]), valorDe(b, campos[i]), semCaixa);
        if (desc[i])
            c = -c;
        if (c != 0)
            return c;
    }
    return 0;
}

void ClientDataSet::removerDaView(int posicao)
{
    notificar(&ClientDataSet::recordAboutToBeRemoved, posicao);
    m_view.erase(m_view.begin() + posicao);
    notificar(&ClientDataSet::recordRemoved, posicao);
}

void ClientDataSet::inserirNaView(int posicao, RowRecord *r)
{
    notificar(&ClientDataSet::recordAboutToBeInserted, posicao);
    m_view.insert(m_view.begin() + posicao, r);
    notificar(&ClientDataSet::recordInserted, posicao);
}

// After a post: a row that left the filter or range goes, and the cursor stays at the same
// place, on the row that followed it; a row whose index key changed moves to its place.
void ClientDataSet::reposicionar()
{
    if (m_cur < 0)
        return;
    RowRecord *r = m_view.at(size_t(m_cur));
    if ((m_filtrado || m_intervalo) && !visivel(r)) {
        removerDaView(m_cur);
        irPara(std::min(m_cur, int(m_view.size()) - 1), false);
        m_eof = m_view.empty() || m_cur == int(m_view.size()) - 1 ? m_view.empty() : false;
        return;
    }
    std::vector<bool> desc;
    bool semCaixa = false;
    if (camposDoIndice(&desc, &semCaixa).empty()) {
        notificar(&ClientDataSet::recordChanged, m_cur);
        return;
    }
    const bool antesOk = m_cur == 0 || compararRegistros(m_view.at(size_t(m_cur - 1)), r) <= 0;
    const bool depoisOk = m_cur + 1 >= int(m_view.size())
        || compararRegistros(r, m_view.at(size_t(m_cur + 1))) <= 0;
    if (antesOk && depoisOk) {
        notificar(&ClientDataSet::recordChanged, m_cur);
        return;
    }
    removerDaView(m_cur);
    const auto it = std::upper_bound(m_view.begin(), m_view.end(), r,
        [this](RowRecord *a, RowRecord *b) { return compararRegistros(a, b) < 0; });
    const int pos = int(it - m_view.begin());
    inserirNaView(pos, r);
    irPara(pos, false);
}

void ClientDataSet::irPara(int posicao, bool eventos)
{
    m_cur = posicao;
    m_ativo = posicao >= 0 ? m_view.at(size_t(posicao)) : nullptr;
    m_calcDe = nullptr;
    if (m_desativados == 0)
        emit currentChanged(m_cur);
    sincronizarDetalhes();
    if (eventos && AfterScroll)
        AfterScroll(*this);
}

void ClientDataSet::prepararRolagem()
{
    exigirAtivo();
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
    if (alvo != m_cur && BeforeScroll)
        BeforeScroll(*this);
    m_bof = bof;
    m_eof = eof;
    if (alvo != m_cur)
        irPara(alvo);
}

// --- navigation

void ClientDataSet::first()
{
    exigirAtivo();
    checkBrowseMode();
    rolarPara(m_view.empty() ? -1 : 0, true, m_view.empty());
}

void ClientDataSet::last()
{
    exigirAtivo();
    checkBrowseMode();
    rolarPara(int(m_view.size()) - 1, m_view.empty(), true);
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
    if (distance == 0 || (distance > 0 && m_eof) || (distance < 0 && m_bof))
        return 0;
    int alvo = m_cur + distance;
    bool bof = false;
    bool eof = false;
    if (alvo >= int(m_view.size())) {
        alvo = int(m_view.size()) - 1;
        eof = true;
    }
    if (alvo < 0) {
        alvo = m_view.empty() ? -1 : 0;
        bof = true;
    }
    const int movidos = alvo - m_cur;
    rolarPara(alvo, bof, eof);
    return movidos;
}

void ClientDataSet::setRecNo(int recNo)
{
    exigirAtivo();
    if (recNo < 1 || recNo > recordCount() || recNo == m_cur + 1)
        return;
    prepararRolagem();
    irPara(recNo - 1);
    m_bof = m_eof = false;
}

Bookmark ClientDataSet::bookmark() const
{
    return m_cur >= 0 ? m_view.at(size_t(m_cur))->id : 0;
}

bool ClientDataSet::bookmarkValid(Bookmark b) const
{
    return b != 0
        && std::any_of(m_view.begin(), m_view.end(), [b](RowRecord *r) { return r->id == b; });
}

void ClientDataSet::gotoBookmark(Bookmark b)
{
    const auto it
        = std::find_if(m_view.begin(), m_view.end(), [b](RowRecord *r) { return r->id == b; });
    if (b == 0 || it == m_view.end())
        throw Erro(QStringLiteral("Registro não encontrado."));
    prepararRolagem();
    irPara(int(it - m_view.begin()));
    m_bof = m_eof = false;
}

// --- searches

int ClientDataSet::posicaoLocate(
    const std::vector<int> &campos, const std::vector<Value> &valores, LocateOptions opcoes)
{
    if (campos.size() != valores.size())
        throw Erro(QStringLiteral("A pesquisa tem %1 campos e %2 valores.")
                       .arg(campos.size())
                       .arg(valores.size()));
    std::vector<Value> alvo;
    std::vector<bool> texto;
    for (size_t i = 0; i < campos.size(); ++i) {
        const Field *f = m_campos.at(size_t(campos[i])).get();
        const bool ehTexto
            = f->m_tipo == packet::FieldType::String || f->m_tipo == packet::FieldType::Memo;
        texto.push_back(ehTexto);
        alvo.push_back(ehTexto && !packet::isNull(valores[i])
                ? Value(packet::toText(valores[i]))
                : converterPara(f->m_tipo, f->m_escala, valores[i], f->m_nome));
    }
    // On the active index's leading fields, an exact search is a binary one.
    std::vector<bool> desc;
    bool semCaixa = false;
    const std::vector<int> indice = camposDoIndice(&desc, &semCaixa);
    if (!opcoes.partialKey && !opcoes.caseInsensitive && !semCaixa && indice.size() >= campos.size()
        && std::equal(campos.begin(), campos.end(), indice.begin())) {
        const auto it = std::lower_bound(m_view.begin(), m_view.end(), alvo,
            [this](RowRecord *r, const std::vector<Value> &k) { return compararChave(r, k) < 0; });
        return it != m_view.end() && compararChave(*it, alvo) == 0 ? int(it - m_view.begin()) : -1;
    }
    std::vector<int> posicoes; // in the row, -1 for calculated fields
    for (const int c : campos) {
        const Field *f = m_campos.at(size_t(c)).get();
        posicoes.push_back(f->m_kind == FieldKind::Data ? f->m_posicao : -1);
    }
    const auto confere = [&](RowRecord *r, size_t i) {
        Value calculado;
        if (posicoes[i] < 0)
            calculado = valorDe(r, campos[i]);
        const Value &v = posicoes[i] < 0 ? calculado : r->values[size_t(posicoes[i])];
        const auto *n = std::get_if<qint64>(&v);
        const auto *m = std::get_if<qint64>(&alvo[i]);
        if (n && m)
            return *n == *m;
        if (texto[i] && opcoes.partialKey && !packet::isNull(v) && !packet::isNull(alvo[i]))
            return comecaCom(
                std::get<QString>(v), std::get<QString>(alvo[i]), opcoes.caseInsensitive);
        return compararValores(v, alvo[i], opcoes.caseInsensitive) == 0;
    };
    for (size_t p = 0; p < m_view.size(); ++p) {
        bool igual = true;
        for (size_t i = 0; i < campos.size() && igual; ++i)
            igual = confere(m_view[p], i);
        if (igual)
            return int(p);
    }
    return -1;
}

bool ClientDataSet::locate(
    const QString &fields, const std::vector<Value> &values, LocateOptions options)
{
    exigirAtivo();
    checkBrowseMode();
    const int pos = posicaoLocate(resolverCampos(fields), values, options);
    if (pos < 0)
        return false;
    prepararRolagem();
    irPara(pos);
    m_bof = m_eof = false;
    return true;
}

Value ClientDataSet::lookup(
    const QString &keyFields, const std::vector<Value> &values, const QString &resultField)
{
    exigirAtivo();
    const int pos = posicaoLocate(resolverCampos(keyFields), values, {});
    if (pos < 0)
        return {};
    return valorDe(m_view.at(size_t(pos)), fieldByName(resultField)->index());
}

// The first visible row whose key is not below `values` on the active index (the row count
// when there is none); `exato` tells whether its key equals them.
int ClientDataSet::posicaoChave(const std::vector<Value> &values, bool *exato)
{
    exigirAtivo();
    checkBrowseMode();
    std::vector<bool> desc;
    bool semCaixa = false;
    const std::vector<int> campos = camposDoIndice(&desc, &semCaixa);
    if (campos.empty())
        throw Erro(QStringLiteral("Não há índice ativo para a pesquisa."));
    std::vector<Value> chave;
    for (size_t i = 0; i < values.size() && i < campos.size(); ++i) {
        const Field *f = m_campos.at(size_t(campos[i])).get();
        chave.push_back(converterPara(f->m_tipo, f->m_escala, values[i], f->m_nome));
    }
    const auto it = std::lower_bound(m_view.begin(), m_view.end(), chave,
        [this](RowRecord *r, const std::vector<Value> &k) { return compararChave(r, k) < 0; });
    *exato = it != m_view.end() && compararChave(*it, chave) == 0;
    return int(it - m_view.begin());
}

bool ClientDataSet::findKey(const std::vector<Value> &values)
{
    bool exato = false;
    const int pos = posicaoChave(values, &exato);
    if (!exato)
        return false;
    prepararRolagem();
    irPara(pos);
    m_bof = m_eof = false;
    return true;
}

void ClientDataSet::findNearest(const std::vector<Value> &values)
{
    bool exato = false;
    const int pos = posicaoChave(values, &exato);
    if (m_view.empty())
        return;
    prepararRolagem();
    irPara(std::min(pos, int(m_view.size()) - 1));
    m_bof = m_eof = false;
}

void ClientDataSet::setRange(const std::vector<Value> &start, const std::vector<Value> &end)
{
    exigirAtivo();
    checkBrowseMode();
    if (indexFields().isEmpty())
        throw Erro(QStringLiteral("Não há índice ativo para o intervalo."));
    m_inicioIntervalo = start;
    m_fimIntervalo = end;
    m_intervalo = true;
    reconstruir();
    notificarTudo();
    primeiroDaNovaVista();
}

void ClientDataSet::cancelRange()
{
    if (!m_intervalo)
        return;
    m_intervalo = false;
    if (!active())
        return;
    checkBrowseMode();
    reconstruir();
    notificarTudo();
    primeiroDaNovaVista();
}

// --- indexes

void ClientDataSet::addIndex(const IndexDef &index)
{
    m_indiceAtivo.valido = false;
    deleteIndex(index.name);
    m_indices.push_back(index);
}

void ClientDataSet::addIndex(
    const QString &name, const QString &fields, bool descending, bool caseInsensitive)
{
    addIndex(IndexDef {name, fields, QString(), descending, caseInsensitive});
}

void ClientDataSet::deleteIndex(const QString &name)
{
    m_indiceAtivo.valido = false;
    std::erase_if(m_indices,
        [&](const IndexDef &i) { return i.name.compare(name, Qt::CaseInsensitive) == 0; });
}

bool ClientDataSet::hasIndex(const QString &name) const
{
    return std::any_of(m_indices.begin(), m_indices.end(),
        [&](const IndexDef &i) { return i.name.compare(name, Qt::CaseInsensitive) == 0; });
}

void ClientDataSet::setIndexName(const QString &name)
{
    if (!name.isEmpty() && !hasIndex(name))
        throw Erro(QStringLiteral("Índice '%1' não encontrado.").arg(name));
    if (active())
        checkBrowseMode();
    const QString anterior = m_indiceNome;
    const QString anteriorCampos = m_indiceCampos;
    m_indiceNome = name;
    m_indiceCampos.clear();
    m_indiceAtivo.valido = false;
    if (!active())
        return;
    try {
        reconstruir();
    } catch (...) {
        m_indiceNome = anterior;
        m_indiceCampos = anteriorCampos;
        m_indiceAtivo.valido = false;
        reconstruir();
        throw;
    }
    irPara(m_cur, false);
    notificarTudo();
}

void ClientDataSet::setIndexFieldNames(const QString &fields)
{
    if (active()) {
        checkBrowseMode();
        resolverCampos(fields); // unknown names fail here, before anything changes
    }
    m_indiceCampos = fields;
    m_indiceNome.clear();
    m_indiceAtivo.valido = false;
    if (!active())
        return;
    reconstruir();
    irPara(m_cur, false);
    notificarTudo();
}

// --- filters

void ClientDataSet::compilarFiltro()
{
    m_filtro.reset();
    if (m_filtroTexto.trimmed().isEmpty() || m_campos.empty())
        return;
    const auto resolver = [this](const QString &nome) {
        const Field *f = findField(nome);
        FilterExpression::CampoFiltro c;
        if (f) {
            c.indice = f->index();
            c.tipo = f->m_tipo;
            c.escala = f->m_escala;
        }
        return c;
    };
    m_filtro = std::make_unique<FilterExpression>(
        m_filtroTexto, resolver, m_filtroSemCaixa, m_filtroSemParcial);
}

void ClientDataSet::setFilter(const QString &expression)
{
    const QString anterior = m_filtroTexto;
    m_filtroTexto = expression;
    try {
        compilarFiltro();
    } catch (...) {
        m_filtroTexto = anterior;
        compilarFiltro();
        throw;
    }
    if (active() && m_filtrado)
        refilter();
}

void ClientDataSet::setFiltered(bool on)
{
    if (on == m_filtrado)
        return;
    m_filtrado = on;
    if (active())
        refilter();
}

void ClientDataSet::setFilterOptions(bool caseInsensitive, bool noPartialCompare)
{
    m_filtroSemCaixa = caseInsensitive;
    m_filtroSemParcial = noPartialCompare;
    compilarFiltro();
    if (active() && m_filtrado)
        refilter();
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
    m_bof = true;
    m_eof = m_view.empty();
    irPara(m_view.empty() ? -1 : 0);
}

} // namespace vosk::data
