#pragma once

#include "core/Decimal.h"
#include "core/DigitosNumeric.h"
#include "core/Dinheiro.h"
#include "core/Erro.h"

#include <QString>

// The pricing's money as the columns hold it (NUMERIC(18,2)): exact Decimals at scale 2, summed
// without rounding, and the refusal of a figure past what its column holds (18 digits, the
// database's own hold, not the wider 64-bit storage).
namespace vosk::pricebase {

inline constexpr int EscalaDinheiro = 2;

// The money columns the pricing fills, as the user knows them.
namespace coluna {
inline constexpr char CustoUnitario[] = "Custo Unitário";
inline constexpr char CustoComEncargo[] = "Custo c/ Encargos";
inline constexpr char CustoProdutivo[] = "Custo Produtivo";
inline constexpr char CustoImprodutivo[] = "Custo Improdutivo";
inline constexpr char CustoTotal[] = "Custo Total";
inline constexpr char TotalComEncargo[] = "Total c/ Encargos";
inline constexpr char Equipamento[] = "Equipamento";
inline constexpr char Material[] = "Material";
inline constexpr char MaoDeObra[] = "Mão-de-Obra";
inline constexpr char EncargoSocial[] = "Encargo Social";
inline constexpr char Terceiros[] = "Terceiros";
inline constexpr char Depreciacao[] = "Depreciação";
inline constexpr char Juros[] = "Juros";
inline constexpr char Manutencao[] = "Manutenção";
inline constexpr char Pessoal[] = "Pessoal";
} // namespace coluna

// A figure past what its money column holds, met while pricing: the figure and the column.
// Its text is MensagemNaoCabe's. The pricing stops at the first one; where a composition or an
// equipment record is priced it goes into the result (ResultadoComposicao::foraDaColuna,
// ResultadoCustoEquipamento::foraDaColuna) for the caller to refuse the whole run with, never
// a wrapped or rounded-off figure in its place.
class ValorForaDaColuna : public Erro
{
public:
    ValorForaDaColuna(double valor, const char *campo);

    double valor = 0;
    QString campo;
};

namespace detalhe {
[[noreturn]] void ForaDaColuna(double valor, const char *campo);
[[noreturn]] void SomaForaDaColuna(const Decimal &soma, const Decimal &parcela, const char *campo);
} // namespace detalhe

// A figure already at 2 decimals as its exact Decimal (Decimal::fromDouble: half away from
// zero, as Arredondar); ValorForaDaColuna naming `campo` where the column cannot hold it.
inline Decimal DinheiroExato(double valor, const char *campo)
{
    Decimal d;
    if (!Decimal::fromDouble(valor, EscalaDinheiro, &d) || !CabeNosDigitosNumeric(d))
        detalhe::ForaDaColuna(valor, campo);
    return d;
}

// The double nearest an exact money figure (Decimal::toDouble), inline: below 2^53 cents the
// cents and 100 are exact doubles and one division rounds their quotient correctly.
inline double EmDouble(const Decimal &dinheiro)
{
    constexpr qint64 Exato = qint64(1) << 53;
    if (dinheiro.escala == EscalaDinheiro && dinheiro.unidades > -Exato
        && dinheiro.unidades < Exato)
        return double(dinheiro.unidades) / 100.0;
    return dinheiro.toDouble();
}

// soma += parcela, exact, both at EscalaDinheiro (as every money Decimal of the pricing is made);
// ValorForaDaColuna naming `campo` where the sum passes the column.
inline void SomarDinheiro(Decimal &soma, const Decimal &parcela, const char *campo)
{
    Decimal total = soma;
    if (!SomarNaMesmaEscala(total, parcela) || !CabeNosDigitosNumeric(total))
        detalhe::SomaForaDaColuna(soma, parcela, campo);
    soma = total;
}

// soma -= parcela, the same way.
inline void SubtrairDinheiro(Decimal &soma, const Decimal &parcela, const char *campo)
{
    if (!SubtrairNaMesmaEscala(soma, parcela))
        detalhe::SomaForaDaColuna(soma, Decimal {-parcela.unidades, parcela.escala}, campo);
}

} // namespace vosk::pricebase
