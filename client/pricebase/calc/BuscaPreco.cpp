#include "client/pricebase/calc/BuscaPreco.h"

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

CachePrecos::CachePrecos(const BasePrecos &base, const Periodo &periodo, Variante variante)
    : m_base(base)
    , m_periodo(periodo)
    , m_variante(variante)
{
    // Room for the inputs of a composition with its auxiliary services, without regrowing.
    m_insumos.reserve(128);
}

const PrecoItem &CachePrecos::Insumo(const ChaveItem &chave)
{
    // One lookup finds the entry or makes an empty one to fill.
    Entrada &entrada = m_insumos[chave];
    if (!entrada.buscado) {
        entrada.preco = BuscarPrecoInsumo(m_base, chave, m_periodo, m_variante);
        entrada.buscado = true;
    }
    return entrada.preco;
}

std::optional<double> CachePrecos::Servico(const ChaveItem &chave) const
{
    const auto calculado = m_servicos.constFind(chave);
    if (calculado != m_servicos.cend())
        return *calculado;
    return BuscarPrecoServico(m_base, chave, m_periodo, m_variante);
}

void CachePrecos::DefinirPrecoServico(const ChaveItem &chave, double unitario)
{
    m_servicos.insert(chave, unitario);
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
