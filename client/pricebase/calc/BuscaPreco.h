#pragma once

#include "client/pricebase/calc/BasePrecos.h"

#include <memory>
#include <optional>
#include <vector>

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

struct MemoriaCalculo;

// Inputs priced in one period under one variant, each looked up once: every row that asks
// for an input gets the same BuscarPrecoInsumo answer, whichever row asked first. The items
// a run meets get dense ids (the same key, the same id), so what it keeps per item lies in
// arrays, and the run keeps what its compositions share (MemoriaCalculo.h).
class CachePrecos
{
public:
    CachePrecos(const BasePrecos &base, const Periodo &periodo, Variante variante);
    ~CachePrecos();
    CachePrecos(const CachePrecos &) = delete;
    CachePrecos &operator=(const CachePrecos &) = delete;

    const PrecoItem &Insumo(const ChaveItem &chave);
    // BuscarPrecoServico, unless a price was computed for the service in this run.
    std::optional<double> Servico(const ChaveItem &chave);
    void DefinirPrecoServico(const ChaveItem &chave, double unitario);
    const Periodo &periodo() const { return m_periodo; }
    // The period's row in the snapshot, found once for the run; null when it is not there.
    const DadosPeriodo *dadosPeriodo() const { return m_dadosPeriodo; }
    Variante variante() const { return m_variante; }
    // PeriodoAuxiliar of the run's period and variant.
    const std::optional<Periodo> &periodoAuxiliar() const { return m_periodoAuxiliar; }

    int Id(const ChaveItem &chave)
    {
        // Most items of a run share a source, and most are met again: their id is two array
        // reads away (the same source text is often the same shared text, found at once).
        if (m_ultimaFonte < m_fontes.size() && chave.codigo >= 0) {
            const IdsDaFonte &f = m_fontes[m_ultimaFonte];
            const bool mesma = f.nome.constData() == chave.fonte.constData()
                ? f.nome.size() == chave.fonte.size()
                : f.nome == chave.fonte;
            if (mesma && size_t(chave.codigo) < f.ids.size() && f.ids[size_t(chave.codigo)] >= 0)
                return f.ids[size_t(chave.codigo)];
        }
        return NovoId(chave);
    }
    // The item's key: its source's text (the first one the run met) and its code.
    ChaveItem Chave(int id) const { return {NomeFonte(FonteDoId(id)), Codigo(id)}; }
    int Codigo(int id) const { return m_codigos[size_t(id)]; }
    int Ids() const { return int(m_codigos.size()); }
    const PrecoItem &InsumoPorId(int id)
    {
        Entrada &entrada = Item(id);
        if (!(entrada.buscado & PrecoBuscado))
            BuscarInsumo(entrada, id);
        return entrada.preco;
    }
    std::optional<double> ServicoPorId(int id);
    // The price row of the service in periodoAuxiliar (with the composition it lends); null
    // when it has none there (ItemTemPreco of an auxiliary-service row).
    const PrecoServico *ComposicaoAuxiliar(int id)
    {
        Entrada &entrada = Item(id);
        if (!(entrada.buscado & AuxiliarBuscado))
            BuscarComposicaoAuxiliar(entrada, id);
        return entrada.composicaoAuxiliar;
    }
    // Whether the input has a price row in periodoAuxiliar (ItemTemPreco of an input row).
    bool InsumoTemPrecoAuxiliar(int id)
    {
        Entrada &entrada = Item(id);
        if (!(entrada.buscado & InsumoAuxiliarBuscado))
            BuscarInsumoAuxiliar(entrada, id);
        return entrada.insumoTemPrecoAuxiliar;
    }
    // The item's source among the run's sources (the same text, the same number).
    int FonteDoId(int id) const { return m_fontesDosIds[size_t(id)]; }
    const QString &NomeFonte(int fonte) const { return m_fontes[size_t(fonte)].nome; }
    MemoriaCalculo &memoria() { return *m_memoria; }

private:
    // Each answer about an item is looked up in the snapshot once: `buscado` says which.
    enum Buscado : quint8 {
        PrecoBuscado = 1,
        ServicoBuscado = 2,
        AuxiliarBuscado = 4,
        InsumoAuxiliarBuscado = 8,
    };
    struct Entrada
    {
        quint8 buscado = 0;
        bool insumoTemPrecoAuxiliar = false;
        PrecoItem preco;
        std::optional<double> precoServico; // computed in this run, else BuscarPrecoServico
        const PrecoServico *composicaoAuxiliar = nullptr;
    };
    // Entries lie in blocks of a fixed size: references to them stay valid as ids are added.
    static constexpr int BitsDoBloco = 8;
    Entrada &Item(int id)
    {
        return m_blocos[size_t(id) >> BitsDoBloco][size_t(id) & ((1u << BitsDoBloco) - 1)];
    }
    size_t IndiceFonte(const QString &nome);
    int NovoId(const ChaveItem &chave);
    void BuscarInsumo(Entrada &entrada, int id);
    void BuscarComposicaoAuxiliar(Entrada &entrada, int id);
    void BuscarInsumoAuxiliar(Entrada &entrada, int id);

    const BasePrecos &m_base;
    Periodo m_periodo;
    const DadosPeriodo *m_dadosPeriodo;
    Variante m_variante;
    std::optional<Periodo> m_periodoAuxiliar;
    // Ids by source, then by code: codes are small dense integers, so an array per source.
    struct IdsDaFonte
    {
        QString nome;
        std::vector<int> ids; // by code, -1 for none yet
    };
    std::vector<IdsDaFonte> m_fontes;
    size_t m_ultimaFonte = 0;
    QHash<ChaveItem, int> m_idsRaros; // codes too large (or negative) for an array
    // By id: the code and the index of its source in m_fontes (a key is rebuilt from them
    // when asked for, so a run keeps 8 bytes an item).
    std::vector<int> m_codigos;
    std::vector<int> m_fontesDosIds;
    std::vector<std::unique_ptr<Entrada[]>> m_blocos; // by id
    std::unique_ptr<MemoriaCalculo> m_memoria;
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
