#pragma once

#include "client/budget/calc/BaseReferencia.h"

#include "client/pricebase/calc/BasePrecos.h"
#include "client/pricebase/calc/BuscaPreco.h"

#include <QHash>

#include <memory>

namespace vosk::budget {

// The price base at a reference period answered from a snapshot of the pricing engine (the
// tests and the benchmark). A service's six figures are those given with DefinirCustos, as a
// price row stores them; any other service is priced as the batch calculation prices it (its
// summary with auxiliary services exploded, the category totals with the residue rule), and its
// summary is always the engine's. Its level is the batch's. The predecessors that the
// substitution follows are given with DefinirSucessor.
class BaseInstantaneo : public BaseReferencia
{
public:
    BaseInstantaneo(const pricebase::BasePrecos &base, const pricebase::Periodo &periodo);
    ~BaseInstantaneo() override;

    void DefinirCustos(const ChaveItem &servico, const ValoresServico &custos);
    void DefinirSucessor(QChar tipo, const ChaveItem &antigo, const ChaveItem &novo);

    const ServicoBase *Servico(const ChaveItem &chave) override;
    const InsumoBase *Insumo(const ChaveItem &chave) override;
    std::optional<ChaveItem> SucessorServico(const ChaveItem &chave) override;
    std::optional<ChaveItem> SucessorInsumo(const ChaveItem &chave) override;

private:
    int nivel(const ChaveItem &chave);

    const pricebase::BasePrecos &m_base;
    pricebase::Periodo m_periodo;
    pricebase::CachePrecos m_precos;
    QHash<ChaveItem, ValoresServico> m_custos;
    QHash<ChaveItem, ChaveItem> m_sucessoresServico;
    QHash<ChaveItem, ChaveItem> m_sucessoresInsumo;
    QHash<ChaveItem, std::shared_ptr<ServicoBase>> m_servicos; // null: not in the base
    QHash<ChaveItem, std::shared_ptr<InsumoBase>> m_insumos;
    QHash<QString, QHash<pricebase::ChaveItem, int>> m_niveis; // by source
};

} // namespace vosk::budget
