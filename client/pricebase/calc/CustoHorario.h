#pragma once

#include "client/pricebase/calc/BasePrecos.h"
#include "client/pricebase/calc/DinheiroExato.h"

#include <QList>
#include <QString>

#include <optional>

// The hourly cost of an equipment input: depreciation, interest, maintenance, fuel and crew,
// and from them the productive and unproductive hourly costs (CalcularCustoEquipamento).
namespace vosk::pricebase {

// Where the cost is computed; each place has its own interest, price and crew rules.
enum class VarianteCusto {
    JanelaInsumos, // the inputs window while the equipment data is edited
    Lote, // the batch composition calculation
    Fechamento, // closing a collection
};

// A crew row with the price row of its labour input in the period (empty: no price row).
struct MembroEquipePreco
{
    double quantidade = 0;
    std::optional<PrecoInsumo> preco;
};

// The prices a record needs, in the period of its calculation.
struct PrecosEquipamento
{
    std::optional<PrecoInsumo> combustivel;
    QList<MembroEquipePreco> equipe;
};

struct ResultadoCustoEquipamento
{
    enum class Situacao {
        Calculado,
        SemDados, // a technical value is empty: the stored outputs stay as they are
        Erro, // a division without result: the stored outputs stay as they are
    };
    Situacao situacao = Situacao::SemDados;
    QString erro;
    CustoEquipamento custo;
    // With Erro, when a cost passes what its column holds (`erro` is then its refusal).
    std::optional<ValorForaDaColuna> foraDaColuna;
};

// The seven outputs of one record. `periodo` gives the social charges (batch) and the
// interest rate (closing).
ResultadoCustoEquipamento CalcularCustoEquipamento(const DadosTecnicosEquipamento &dados,
    const PrecosEquipamento &precos, const DadosPeriodo &periodo, VarianteCusto variante);

// The prices of the record's fuel and crew in `periodo`, read from the snapshot.
PrecosEquipamento PrecosDoRegistro(
    const BasePrecos &base, const RegistroEquipamento &registro, const Periodo &periodo);

} // namespace vosk::pricebase
