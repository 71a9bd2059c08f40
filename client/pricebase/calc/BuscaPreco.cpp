#include "client/pricebase/calc/BuscaPreco.h"

#include "client/pricebase/calc/MemoriaCalculo.h"

namespace vosk::pricebase {

namespace {

template<typename Mapa>
const typename Mapa::mapped_type *Em(const Mapa &mapa, const typename Mapa::key_type &chave)
{
    const auto it = mapa.constFind(chave);
    return it == mapa.cend() ? nullptr : &*it;
}

const PrecoInsumo *LinhaPrecoJanela(const BasePrecos &base, const Insumo &insumo, const Periodo &x)
{
    const PrecoInsumo *preco = Em(insumo.precos, x);
    const bool semValor = !preco || (preco->adotado == 0 && preco->previsto == 0);
    if (semValor && x != base.ultimoFechado)
        preco = Em(insumo.precos, base.ultimoFechado);
    return preco;
}

} // namespace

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
    item.adotado = (janela && preco->adotado == 0) ? preco->previsto : preco->adotado;
    if (insumo->tipo != u'E')
        return item;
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
    , m_variante(variante)
    , m_memoria(std::make_unique<MemoriaCalculo>())
{ }

CachePrecos::~CachePrecos() = default;

int CachePrecos::Id(const ChaveItem &chave)
{
    const auto novo = [&] {
        m_chaves.push_back(chave);
        m_itens.emplace_back();
        return int(m_chaves.size()) - 1;
    };
    if (chave.codigo < 0 || chave.codigo > MaiorCodigoEmArray) {
        const auto it = m_idsRaros.constFind(chave);
        return it != m_idsRaros.cend() ? *it : *m_idsRaros.insert(chave, novo());
    }
    // Most items of a run share a source: the last one found is tried first.
    if (m_ultimaFonte >= m_fontes.size() || m_fontes[m_ultimaFonte].nome != chave.fonte) {
        m_ultimaFonte = 0;
        while (m_ultimaFonte < m_fontes.size() && m_fontes[m_ultimaFonte].nome != chave.fonte)
            ++m_ultimaFonte;
        if (m_ultimaFonte == m_fontes.size())
            m_fontes.push_back({chave.fonte, {}});
    }
    std::vector<int> &ids = m_fontes[m_ultimaFonte].ids;
    if (size_t(chave.codigo) >= ids.size())
        ids.resize(std::max(size_t(chave.codigo) + 1, ids.size() * 2), -1);
    int &id = ids[size_t(chave.codigo)];
    if (id < 0)
        id = novo();
    return id;
}

int CachePrecos::IdExistente(const ChaveItem &chave) const
{
    if (chave.codigo < 0 || chave.codigo > MaiorCodigoEmArray)
        return m_idsRaros.value(chave, -1);
    for (const Fonte &f : m_fontes) {
        if (f.nome == chave.fonte)
            return size_t(chave.codigo) < f.ids.size() ? f.ids[size_t(chave.codigo)] : -1;
    }
    return -1;
}

const PrecoItem &CachePrecos::InsumoPorId(int id)
{
    Entrada &entrada = m_itens[size_t(id)];
    if (!entrada.buscado) {
        entrada.preco = BuscarPrecoInsumo(m_base, m_chaves[size_t(id)], m_periodo, m_variante);
        entrada.buscado = true;
    }
    return entrada.preco;
}

const PrecoItem &CachePrecos::Insumo(const ChaveItem &chave)
{
    return InsumoPorId(Id(chave));
}

std::optional<double> CachePrecos::Servico(const ChaveItem &chave) const
{
    const int id = IdExistente(chave);
    if (id >= 0 && m_itens[size_t(id)].precoServico)
        return m_itens[size_t(id)].precoServico;
    return BuscarPrecoServico(m_base, chave, m_periodo, m_variante);
}

void CachePrecos::DefinirPrecoServico(const ChaveItem &chave, double unitario)
{
    m_itens[size_t(Id(chave))].precoServico = unitario;
}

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
    if (!preco && variante == Variante::Janela && x != base.ultimoFechado)
        preco = Em(servico->precos, base.ultimoFechado);
    if (!preco)
        return std::nullopt;
    return preco->unitario;
}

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
