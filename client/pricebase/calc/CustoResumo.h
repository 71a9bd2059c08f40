#pragma once

// The analytic rows' quantity sums and costs, inline: the pricing works them out for every row
// of every composition and of its auxiliary services, so they are expanded where they are used
// (CustoItem.h says what each one means).

#include "client/pricebase/calc/Arredondamento.h"
#include "client/pricebase/calc/BuscaPreco.h"
#include "client/pricebase/calc/CustoItem.h"

#include <cmath>

namespace vosk::pricebase {

namespace detalhe {

// The unit costs of a priced input: labour with its social charges (factor 1 + s/100),
// equipment with its hourly costs.
inline CustoLinha CustosUnitarios(const PrecoItem &preco, double fator)
{
    CustoLinha c;
    const double a = preco.adotado;
    const QChar k = preco.tipo();
    c.unitario = k == u'P' ? R2(a * fator) : a;
    c.unitarioSemEncargo = a;
    if (k == u'E') {
        c.produtivo = preco.produtivo;
        c.improdutivo = preco.improdutivo;
    }
    return c;
}

} // namespace detalhe

// CustoLinhaResumo with the factor of social charges worked out, and the two totals in `exatos`
// as exact money too (so the category sums need not read them back from the money figures).
// A total past what its column holds throws ValorForaDaColuna.
Q_ALWAYS_INLINE CustoLinha CustoLinhaResumo(const PrecoItem &preco, QChar tipo, double q,
    double horasProdutivas, double horasImprodutivas, FatorEncargo fator, TotaisExatos &exatos)
{
    if (!preco.encontrado()) {
        exatos = {};
        return {};
    }
    const double a = preco.adotado;
    CustoLinha c = detalhe::CustosUnitarios(preco, fator.valor);
    if (tipo == u'P') {
        c.total = R2(q * a * fator.valor, exatos.total, coluna::TotalComEncargo);
        c.totalSemEncargo = R2(q * a, exatos.totalSemEncargo, coluna::CustoTotal);
        return c;
    }
    if (tipo == u'E')
        c.total
            = R2(c.unitario * q + c.produtivo * horasProdutivas + c.improdutivo * horasImprodutivas,
                exatos.total, coluna::TotalComEncargo);
    else
        c.total = R2(q * c.unitario, exatos.total, coluna::TotalComEncargo);
    if (tipo != u'E' && preco.tipo() == u'P') { // labour under another kind: without its charges
        c.totalSemEncargo = R2(q * a, exatos.totalSemEncargo, coluna::CustoTotal);
    } else {
        c.totalSemEncargo = c.total;
        exatos.totalSemEncargo = exatos.total;
    }
    return c;
}

namespace detalhe {

// The parcels one row adds to the columns of its analytic row (0 quantity, 1 productive and
// 2 unproductive hours); false, with none added, for a crew production of 0.
template<typename Somar>
Q_ALWAYS_INLINE bool Parcelas(QChar tipoResumo, QChar padrao, double producaoEquipe, double m,
    double q, double produtividade, double improdutividade, Somar &&somar)
{
    const bool porHoraDeEquipe = padrao != u'U' && (tipoResumo == u'E' || tipoResumo == u'P');
    if (!porHoraDeEquipe) {
        somar(0, m * q);
        return true;
    }
    if (producaoEquipe == 0)
        return false;
    const double porUnidade = q / producaoEquipe;
    if (tipoResumo == u'P') {
        somar(0, m * porUnidade);
    } else {
        somar(1, m * produtividade * porUnidade);
        somar(2, m * improdutividade * porUnidade);
    }
    return true;
}

} // namespace detalhe

// AcumularQuantidade's sums, with its rounding: each parcel and each running sum to 4 decimals
// half away from zero (R4, Arredondar's rule) on doubles, as the 4-decimal columns hold them.
// Kept in whole ten-thousandths, so each row adds an integer instead of rounding the column
// again: a 4-decimal value plus another, rounded to 4 decimals, is their integers' sum over
// 10^4, to the bit, while both stay far below 2^53 ten-thousandths. A column that grows past
// that bound (or meets a parcel whose integer cannot be recovered) goes on as AcumularQuantidade
// does, on doubles (where an exact Decimal sum would part from it). Valores() gives what
// AcumularQuantidade would have.
class SomaQuantidades
{
public:
    Q_ALWAYS_INLINE bool Acumular(QChar tipoResumo, QChar padrao, double producaoEquipe, double m,
        double q, double produtividade, double improdutividade)
    {
        return detalhe::Parcelas(tipoResumo, padrao, producaoEquipe, m, q, produtividade,
            improdutividade,
            [this](int coluna, double parcela) { m_colunas[coluna].Somar(parcela); });
    }
    QuantidadesResumo Valores() const
    {
        return {m_colunas[0].Valor(), m_colunas[1].Valor(), m_colunas[2].Valor()};
    }

private:
    class Coluna
    {
    public:
        Q_ALWAYS_INLINE void Somar(double parcela)
        {
            // R4(parcela) is a whole number of ten-thousandths over 10^4: that number, found
            // at once when the parcel is clearly off a half.
            double inteiro = 0;
            const bool direto = detalhe::InteiroLongeDaMetade(parcela * 10000.0, inteiro);
            if (m_exata && direto) {
                const double soma = m_valor + inteiro;
                if (std::fabs(inteiro) <= LimiteExato && std::fabs(soma) <= LimiteExato) {
                    m_valor = soma;
                    return;
                }
            }
            SomarDevagar(parcela, direto, inteiro);
        }
        double Valor() const { return m_exata ? m_valor / 10000.0 : m_valor; }

    private:
        // Far enough below 2^53 that the sum of two columns' worth of ten-thousandths, scaled
        // back and forth, still rounds to the exact integer (the error stays under 1e-3 of a
        // unit).
        static constexpr double LimiteExato = 1099511627776.0; // 2^40

        void SomarDevagar(double parcela, bool direto, double inteiro);

        double m_valor = 0; // whole ten-thousandths while m_exata, then the column itself
        bool m_exata = true;
    };
    Coluna m_colunas[3]; // quantity, productive and unproductive hours
};

} // namespace vosk::pricebase
