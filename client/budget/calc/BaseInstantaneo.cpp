/*
 * Answers the price base at one period from an in-memory BasePrecos, converting between the
 * budget's item keys and the price base's item keys. Servico and Insumo build a result once per
 * key and cache it, null included, in m_servicos or m_insumos, so the returned pointer is owned by
 * that cache for the object's life. A service is copied with its composition, and
 * MontarComposicaoAnalitica computes its summary against m_precos. Its costs come from
 * DefinirCustos when given, otherwise from the computed totals. Levels are computed per source on
 * first need and kept in m_niveis.
 */
#include "client/budget/calc/BaseInstantaneo.h"

#include "client/pricebase/calc/CalculoComposicao.h"
#include "client/pricebase/calc/CalculoLote.h"

namespace vosk::budget {

namespace {

// Both key types carry the same source and code, so these two helpers convert field by field, one
// in each direction.
pricebase::ChaveItem DaBase(const ChaveItem &chave)
{
    return {chave.fonte, chave.codigo};
}

ChaveItem DoEmpreendimento(const pricebase::ChaveItem &chave)
{
    return {chave.fonte, chave.codigo};
}

} // namespace

// m_precos is built from the same base and period in the batch variant, and it is what
// MontarComposicaoAnalitica prices composition rows with. m_base is held by reference, so the
// BasePrecos must outlive this object.
BaseInstantaneo::BaseInstantaneo(
    const pricebase::BasePrecos &base, const pricebase::Periodo &periodo)
    : m_base(base)
    , m_periodo(periodo)
    , m_precos(base, periodo, pricebase::Variante::Lote)
{ }

BaseInstantaneo::~BaseInstantaneo() = default;

void BaseInstantaneo::DefinirCustos(const ChaveItem &servico, const ValoresServico &custos)
{
    m_custos.insert(servico, custos);
    // Dropping the cached entry makes the next Servico call rebuild the service with these costs.
    // Without it, a service already asked for would keep its computed totals.
    m_servicos.remove(servico);
}

void BaseInstantaneo::DefinirSucessor(QChar tipo, const ChaveItem &antigo, const ChaveItem &novo)
{
    (tipo == u'I' ? m_sucessoresInsumo : m_sucessoresServico).insert(antigo, novo);
}

int BaseInstantaneo::nivel(const ChaveItem &chave)
{
    // A source's level table is computed once, by NivelarServicos over the whole source at the
    // period, and then reused for every key of that source.
    auto fonte = m_niveis.find(chave.fonte);
    if (fonte == m_niveis.end())
        fonte = m_niveis.insert(
            chave.fonte, pricebase::NivelarServicos(m_base, chave.fonte, m_periodo));
    // A key missing from its source's table gets level 1.
    return fonte->value(DaBase(chave), 1);
}

const ServicoBase *BaseInstantaneo::Servico(const ChaveItem &chave)
{
    const auto guardado = m_servicos.constFind(chave);
    if (guardado != m_servicos.cend())
        return guardado->get();
    std::shared_ptr<ServicoBase> servico;
    const auto s = m_base.servicos.constFind(DaBase(chave));
    // When the service is absent this is a default iterator. The condition below tests s first, so
    // that iterator is never compared.
    const auto preco = s != m_base.servicos.cend() ? s->precos.constFind(m_periodo)
                                                   : decltype(s->precos.constFind(m_periodo)) {};
    if (s != m_base.servicos.cend() && preco != s->precos.cend()) {
        servico = std::make_shared<ServicoBase>();
        servico->descricao = s->descricao;
        servico->unidade = s->unidade;
        servico->nivel = nivel(chave);
        servico->padrao = preco->padrao;
        servico->producaoEquipe = preco->producaoEquipe;
        for (const pricebase::LinhaComposicao &l : preco->composicao) {
            ComposicaoEmpreendimento linha;
            linha.tipo = l.tipo;
            linha.item = DoEmpreendimento(l.item);
            linha.quantidade = l.quantidade;
            linha.produtividade = l.produtividade;
            linha.improdutividade = l.improdutividade;
            linha.insumo = l.insumo;
            servico->composicao.append(linha);
        }
        const pricebase::ResultadoComposicao calculo
            = pricebase::MontarComposicaoAnalitica(m_base, DaBase(chave), *preco, m_precos);
        for (const pricebase::LinhaResumo &r : calculo.resumo) {
            ResumoEmpreendimento linha;
            linha.insumo = DoEmpreendimento(r.insumo);
            linha.tipo = r.tipo;
            linha.quantidade = r.quantidades.quantidade;
            linha.produtiva = r.quantidades.produtiva;
            linha.improdutiva = r.quantidades.improdutiva;
            servico->resumo.append(linha);
        }
        // Costs given with DefinirCustos take precedence over the engine's totals. The composition
        // and summary are always the engine's.
        servico->custos = m_custos.value(chave, calculo.totais);
    }
    // A null pointer is cached as well, so a service missing at the period is not searched for
    // again.
    m_servicos.insert(chave, servico);
    return servico.get();
}

const InsumoBase *BaseInstantaneo::Insumo(const ChaveItem &chave)
{
    const auto guardado = m_insumos.constFind(chave);
    if (guardado != m_insumos.cend())
        return guardado->get();
    std::shared_ptr<InsumoBase> insumo;
    const auto i = m_base.insumos.constFind(DaBase(chave));
    // An input counts only with a price row at the period. The equipment price is optional:
    // without it produtivo and improdutivo stay 0 and precoEquipamento stays false.
    if (i != m_base.insumos.cend() && i->precos.contains(m_periodo)) {
        insumo = std::make_shared<InsumoBase>();
        insumo->descricao = i->descricao;
        insumo->unidade = i->unidade;
        // A null group type leaves tipoGrupo empty, which callers read as an unknown group.
        if (!i->tipo.isNull())
            insumo->tipoGrupo = i->tipo;
        insumo->adotado = i->precos.value(m_periodo).adotado;
        const auto equipamento = i->equipamentos.constFind(m_periodo);
        if (equipamento != i->equipamentos.cend()) {
            insumo->produtivo = equipamento->custo.produtivo;
            insumo->improdutivo = equipamento->custo.improdutivo;
            insumo->precoEquipamento = true;
        }
    }
    m_insumos.insert(chave, insumo);
    return insumo.get();
}

std::optional<ChaveItem> BaseInstantaneo::SucessorServico(const ChaveItem &chave)
{
    // A single lookup in the map DefinirSucessor filled: no chain is followed, so a successor's
    // own successor is not returned.
    const auto s = m_sucessoresServico.constFind(chave);
    return s != m_sucessoresServico.cend() ? std::optional<ChaveItem>(*s) : std::nullopt;
}

std::optional<ChaveItem> BaseInstantaneo::SucessorInsumo(const ChaveItem &chave)
{
    const auto s = m_sucessoresInsumo.constFind(chave);
    return s != m_sucessoresInsumo.cend() ? std::optional<ChaveItem>(*s) : std::nullopt;
}

} // namespace vosk::budget
