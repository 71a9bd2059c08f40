#pragma once

#include "client/pricebase/calc/BasePrecos.h"

#include <optional>

// The price of an item in a period, as a composition row sees it. Every lookup is a pure
// function of the snapshot, so an input's price never depends on which row asked first.
namespace vosk::pricebase {

enum class Variante {
    Janela, // the services window: fallback to the last closed period, forecast for a zero price
    Lote, // the batch calculation: the period being calculated only
};

// An input priced in a period (a row of the local input price cache).
struct PrecoItem
{
    const Insumo *insumo = nullptr; // null: no price row found
    double adotado = 0; // inpr_vl_adotado (the forecast when the adopted price is 0, window)
    double produtivo = 0; // ineq_vl_produtivo
    double improdutivo = 0; // ineq_vl_improdutivo

    bool encontrado() const { return insumo != nullptr; }
    QChar tipo() const { return insumo ? insumo->tipo : QChar(); }
};

// BuscarPrecoInsumo. Window: the row of X; when X has none, or both its prices are 0, the row
// of the last closed period instead (unless X is that period); a zero adopted price is
// replaced by the forecast. Equipment costs: those of X, else those of the last closed period.
// Batch: the row and the equipment costs of X as they are.
PrecoItem BuscarPrecoInsumo(
    const BasePrecos &base, const ChaveItem &chave, const Periodo &x, Variante variante);

// Inputs priced in one period under one variant, each looked up once: every row that asks
// for an input gets the same BuscarPrecoInsumo answer, whichever row asked first.
class CachePrecos
{
public:
    CachePrecos(const BasePrecos &base, const Periodo &periodo, Variante variante);
    const PrecoItem &Insumo(const ChaveItem &chave);
    // BuscarPrecoServico, unless a price was computed for the service in this run.
    std::optional<double> Servico(const ChaveItem &chave) const;
    void DefinirPrecoServico(const ChaveItem &chave, double unitario);
    const Periodo &periodo() const { return m_periodo; }
    Variante variante() const { return m_variante; }

private:
    const BasePrecos &m_base;
    Periodo m_periodo;
    Variante m_variante;
    struct Entrada
    {
        bool buscado = false;
        PrecoItem preco;
    };
    QHash<ChaveItem, Entrada> m_insumos;
    QHash<ChaveItem, double> m_servicos;
};

// The period whose composition and price an auxiliary service lends to a composition of P:
// window: P when P is closed, else the period before P; batch: P.
std::optional<Periodo> PeriodoAuxiliar(const BasePrecos &base, const Periodo &p, Variante variante);

// BuscarPrecoServico: svpr_vl_unitario of the auxiliary service in PeriodoAuxiliar(P); the
// window falls back to the last closed period. Empty when no price row is found.
std::optional<double> BuscarPrecoServico(
    const BasePrecos &base, const ChaveItem &chave, const Periodo &p, Variante variante);

// Whether the item of a composition row has a price row in the period (the composition an
// auxiliary service lends leaves out the rows without one).
bool ItemTemPreco(const BasePrecos &base, const LinhaComposicao &linha, const Periodo &periodo);

} // namespace vosk::pricebase
