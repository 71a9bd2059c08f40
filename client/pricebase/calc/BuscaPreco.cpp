/*
 * Looks up the prices of inputs and services in a BasePrecos snapshot for one period. The Janela
 * variant falls back to the last closed period where a row is missing or has no value. CachePrecos
 * gives each (source, code) pair a dense id in the order it is first seen, keeps one Entrada per
 * id in blocks that grow with the ids, and marks each lookup with a flag so it runs at most once
 * per id. DefinirPrecoServico sets that flag in advance, so a value it sets is returned instead of
 * being looked up.
 */
#include "client/pricebase/calc/BuscaPreco.h"

#include "client/pricebase/calc/MemoriaCalculo.h"

namespace vosk::pricebase {

namespace {

// Works on both QHash and PorPeriodo, which share constFind and cend; gives null when the key is
// absent.
template<typename Mapa>
const typename Mapa::mapped_type *Em(const Mapa &mapa, const typename Mapa::key_type &chave)
{
    const auto it = mapa.constFind(chave);
    return it == mapa.cend() ? nullptr : &*it;
}

// The row of x; when it is missing or both of its prices are 0, the row of the last closed period
// instead, which may itself be null. When x is the last closed period there is nothing to fall
// back to.
const PrecoInsumo *LinhaPrecoJanela(const BasePrecos &base, const Insumo &insumo, const Periodo &x)
{
    const PrecoInsumo *preco = Em(insumo.precos, x);
    const bool semValor = !preco || (preco->adotado == 0 && preco->previsto == 0);
    if (semValor && x != base.ultimoFechado)
        preco = Em(insumo.precos, base.ultimoFechado);
    return preco;
}

} // namespace

// Returns an empty PrecoItem when the input is unknown or has no price row, so a null insumo marks
// "not found".
PrecoItem BuscarPrecoInsumo(
    const BasePrecos &base, const ChaveItem &chave, const Periodo &x, Variante variante)
{
    PrecoItem item;
    const Insumo *insumo = Em(base.insumos, chave);
    if (!insumo)
        return item;
    const bool janela = variante == Variante::Janela;
    const PrecoInsumo *preco = janela ? LinhaPrecoJanela(base, *insumo, x) : Em(insumo->precos, x);
    if (!preco)
        return item;
    item.insumo = insumo;
    // Only Janela replaces a zero adopted price with the collected one: adotado 0 and previsto
    // 12.5 give 12.5 under Janela but 0 under Lote.
    item.adotado = (janela && preco->adotado == 0) ? preco->previsto : preco->adotado;
    if (insumo->tipo != u'E')
        return item;
    // Only equipment inputs ('E') carry hourly costs, taken from the stored record of x or, under
    // Janela, of the last closed period.
    const RegistroEquipamento *equipamento = Em(insumo->equipamentos, x);
    if (!equipamento && janela)
        equipamento = Em(insumo->equipamentos, base.ultimoFechado);
    if (equipamento) {
        item.produtivo = equipamento->custo.produtivo;
        item.improdutivo = equipamento->custo.improdutivo;
    }
    return item;
}

namespace {

// Codes up to this get a place in their source's array; larger ones (none in practice) a hash.
constexpr int MaiorCodigoEmArray = 1 << 22;

} // namespace

CachePrecos::CachePrecos(const BasePrecos &base, const Periodo &periodo, Variante variante)
    : m_base(base)
    , m_periodo(periodo)
    , m_dadosPeriodo(base.dadosPeriodo(periodo))
    , m_variante(variante)
    , m_periodoAuxiliar(PeriodoAuxiliar(base, periodo, variante))
    , m_memoria(std::make_unique<MemoriaCalculo>())
{ }

CachePrecos::~CachePrecos() = default;

// A new source is appended with an empty id array; m_ultimaFonte keeps the index for the next
// call.
size_t CachePrecos::IndiceFonte(const QString &nome)
{
    // Most items of a run share a source: the last one found is tried first.
    if (m_ultimaFonte < m_fontes.size() && m_fontes[m_ultimaFonte].nome == nome)
        return m_ultimaFonte;
    m_ultimaFonte = 0;
    while (m_ultimaFonte < m_fontes.size() && m_fontes[m_ultimaFonte].nome != nome)
        ++m_ultimaFonte;
    if (m_ultimaFonte == m_fontes.size())
        m_fontes.push_back({nome, {}});
    return m_ultimaFonte;
}

int CachePrecos::NovoId(const ChaveItem &chave)
{
    const size_t fonte = IndiceFonte(chave.fonte);
    const auto novo = [&] {
        const int id = int(m_codigos.size());
        m_codigos.push_back(chave.codigo);
        m_fontesDosIds.push_back(int(fonte));
        // Ids grow one at a time, so this holds only for the first id of a block that does not
        // exist yet.
        if (size_t(id) >> BitsDoBloco == m_blocos.size())
            m_blocos.push_back(std::make_unique<Entrada[]>(size_t(1) << BitsDoBloco));
        return id;
    };
    // Negative codes and codes above the array limit are kept in m_idsRaros, which gives the same
    // id back on a repeat.
    if (chave.codigo < 0 || chave.codigo > MaiorCodigoEmArray) {
        const auto it = m_idsRaros.constFind(chave);
        return it != m_idsRaros.cend() ? *it : *m_idsRaros.insert(chave, novo());
    }
    std::vector<int> &ids = m_fontes[fonte].ids;
    if (size_t(chave.codigo) >= ids.size())
        ids.resize(std::max(size_t(chave.codigo) + 1, ids.size() * 2), -1);
    // novo() changes neither m_fontes nor this array, so the reference stays valid across the
    // call.
    int &id = ids[size_t(chave.codigo)];
    if (id < 0)
        id = novo();
    return id;
}

void CachePrecos::BuscarInsumo(Entrada &entrada, int id)
{
    entrada.preco = BuscarPrecoInsumo(m_base, Chave(id), m_periodo, m_variante);
    entrada.buscado |= PrecoBuscado;
}

const PrecoItem &CachePrecos::Insumo(const ChaveItem &chave)
{
    return InsumoPorId(Id(chave));
}

std::optional<double> CachePrecos::ServicoPorId(int id)
{
    Entrada &entrada = Item(id);
    // An empty result is cached as well, because the flag, not the value, records that the lookup
    // was done.
    if (!(entrada.buscado & ServicoBuscado)) {
        entrada.precoServico = BuscarPrecoServico(m_base, Chave(id), m_periodo, m_variante);
        entrada.buscado |= ServicoBuscado;
    }
    return entrada.precoServico;
}

std::optional<double> CachePrecos::Servico(const ChaveItem &chave)
{
    return ServicoPorId(Id(chave));
}

void CachePrecos::DefinirPrecoServico(const ChaveItem &chave, double unitario)
{
    Entrada &entrada = Item(Id(chave));
    entrada.precoServico = unitario;
    entrada.buscado |= ServicoBuscado;
}

void CachePrecos::BuscarComposicaoAuxiliar(Entrada &entrada, int id)
{
    const vosk::pricebase::Servico *servico = Em(m_base.servicos, Chave(id));
    if (servico && m_periodoAuxiliar)
        entrada.composicaoAuxiliar = Em(servico->precos, *m_periodoAuxiliar);
    entrada.buscado |= AuxiliarBuscado;
}

void CachePrecos::BuscarInsumoAuxiliar(Entrada &entrada, int id)
{
    const vosk::pricebase::Insumo *insumo = Em(m_base.insumos, Chave(id));
    entrada.insumoTemPrecoAuxiliar
        = insumo && m_periodoAuxiliar && insumo->precos.contains(*m_periodoAuxiliar);
    entrada.buscado |= InsumoAuxiliarBuscado;
}

// Lote always uses p. Otherwise p is used when it is a known closed period, else the preceding
// period in the list, which is empty for the first or an unknown period.
std::optional<Periodo> PeriodoAuxiliar(const BasePrecos &base, const Periodo &p, Variante variante)
{
    if (variante == Variante::Lote)
        return p;
    const DadosPeriodo *dados = base.dadosPeriodo(p);
    if (dados && dados->fechado)
        return p;
    return base.periodoAnterior(p);
}

std::optional<double> BuscarPrecoServico(
    const BasePrecos &base, const ChaveItem &chave, const Periodo &p, Variante variante)
{
    const Servico *servico = Em(base.servicos, chave);
    if (!servico)
        return std::nullopt;
    const std::optional<Periodo> x = PeriodoAuxiliar(base, p, variante);
    const PrecoServico *preco = x ? Em(servico->precos, *x) : nullptr;
    // When x is empty, it also differs from ultimoFechado, so Janela falls back as well.
    if (!preco && variante == Variante::Janela && x != base.ultimoFechado)
        preco = Em(servico->precos, base.ultimoFechado);
    if (!preco)
        return std::nullopt;
    return preco->unitario;
}

// Checks only that a row exists in exactly this period; its price is not looked at and there is no
// fallback.
bool ItemTemPreco(const BasePrecos &base, const LinhaComposicao &linha, const Periodo &periodo)
{
    if (linha.tipo == u'S') {
        const Servico *servico = Em(base.servicos, linha.item);
        return servico && servico->precos.contains(periodo);
    }
    const Insumo *insumo = Em(base.insumos, linha.item);
    return insumo && insumo->precos.contains(periodo);
}

} // namespace vosk::pricebase
