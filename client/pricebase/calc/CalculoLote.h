#pragma once

#include "client/pricebase/calc/BasePrecos.h"
#include "client/pricebase/calc/CalculoComposicao.h"
#include "client/pricebase/calc/CustoHorario.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The batch calculation of one source in one period: equipment hourly costs, service levels
// and the pricing of every service in level order.
namespace vosk::pricebase {

// The highest service level (serv_nr_nivel).
inline constexpr int NivelMaximo = 16;

// serv_nr_nivel of every service of `fonte` priced in the period: 1 without auxiliary services
// of the same source, else one more than the highest level among them, at most 16 (a cycle
// of auxiliary services stops rising there).
QHash<ChaveItem, int> NivelarServicos(
    const BasePrecos &base, const QString &fonte, const Periodo &periodo);

// The legacy sources may not be calculated for July 2008 or later.
bool CalculoPermitido(const QString &fonte, const Periodo &periodo);

struct EquipamentoCalculado
{
    ChaveItem insumo;
    CustoEquipamento custo;
    // A cost past what its column holds: the record cannot be stored, the run must stop.
    std::optional<ValorForaDaColuna> foraDaColuna;
};

struct ServicoCalculado
{
    ChaveItem servico;
    int nivel = 1;
    ResultadoComposicao composicao;
    // Whether the price row takes the totals (not for a static source, nor after an error).
    bool precoAlterado = false;
};

struct ResultadoLote
{
    QList<EquipamentoCalculado> equipamentos;
    QList<ServicoCalculado> servicos; // in pricing order: level, then code
    QStringList erros; // one message per equipment record or service left as it was
};

// The hourly costs of the equipment inputs of `fonte` (group kind 'E') that have an equipment
// record in the period, by the rules of `variante`, appended to `resultado` (the records left
// as they were get a message in its `erros`; a record with a cost past its column is appended
// with `foraDaColuna`, for the caller to refuse).
void CalcularEquipamentos(const BasePrecos &base, const QString &fonte, const DadosPeriodo &periodo,
    VarianteCusto variante, ResultadoLote &resultado);

// CalcularComposicoes over a snapshot of the source and period. Services priced earlier lend
// their new unit price to the services of higher levels, unless the source is static.
ResultadoLote CalcularComposicoes(
    BasePrecos base, const QString &fonte, const Periodo &periodo, bool fonteEstatica);
// The same, handing each service to `aoCalcular` as soon as it is priced (in pricing order)
// instead of keeping them all in the result, so a large source can be stored level by level.
using AoCalcularServico = std::function<void(const ServicoCalculado &)>;
ResultadoLote CalcularComposicoes(BasePrecos base, const QString &fonte, const Periodo &periodo,
    bool fonteEstatica, const AoCalcularServico &aoCalcular);

} // namespace vosk::pricebase
