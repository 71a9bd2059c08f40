#pragma once

#include "client/pricebase/calc/Arredondamento.h"
#include "client/pricebase/calc/BuscaPreco.h"

#include <QChar>
#include <QList>

#include <cmath>

// Costs of composition rows, analytic rows and a service's category totals: the rules shared
// by the services window, the batch calculation and the undertaking's own services.
namespace vosk::pricebase {

// The calculated costs of a composition or analytic row (money, 2 decimals).
struct CustoLinha
{
    double unitario = 0; // CustoUnitario (labour with social charges)
    double unitarioSemEncargo = 0; // CustoUnitarioSemEncargo
    double produtivo = 0; // CustoProdutivo (equipment)
    double improdutivo = 0; // CustoImprodutivo (equipment)
    double total = 0; // CustoTotal
    double totalSemEncargo = 0; // CustoTotalSemEncargo
};

// Cost of a synthetic input row of quantity q (and, for equipment, productive and
// unproductive shares) under the service's standard, with social charges s (percent).
CustoLinha CustoLinhaInsumo(const PrecoItem &preco, QChar padrao, double q, double produtividade,
    double improdutividade, double encargoSocial);
// Cost of a synthetic auxiliary-service row: the service's unit price times q.
CustoLinha CustoLinhaServico(double precoUnitario, double q);
// Cost of an analytic row of kind `tipo` with quantity q and productive and unproductive hours.
CustoLinha CustoLinhaResumo(const PrecoItem &preco, QChar tipo, double q, double horasProdutivas,
    double horasImprodutivas, double encargoSocial);
// The factor 1 + s/100 of social charges s (percent), worked out once for many rows.
struct FatorEncargo
{
    explicit FatorEncargo(double encargoSocial)
        : valor(1.0 + encargoSocial / 100.0)
    { }
    double valor;
};
// The totals of a row in whole cents, as the rounding found them.
struct CentavosLinha
{
    qint64 total = 0;
    qint64 totalSemEncargo = 0;
};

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

// The same with the factor worked out, and the two totals in `centavos` too (so the category
// sums need not read them back from the money figures). Inline: the pricing costs every
// analytic row of every composition with it.
Q_ALWAYS_INLINE CustoLinha CustoLinhaResumo(const PrecoItem &preco, QChar tipo, double q,
    double horasProdutivas, double horasImprodutivas, FatorEncargo fator, CentavosLinha &centavos)
{
    if (!preco.encontrado()) {
        centavos = {};
        return {};
    }
    const double a = preco.adotado;
    CustoLinha c = detalhe::CustosUnitarios(preco, fator.valor);
    if (tipo == u'P') {
        c.total = R2(q * a * fator.valor, centavos.total);
        c.totalSemEncargo = R2(q * a, centavos.totalSemEncargo);
        return c;
    }
    if (tipo == u'E')
        c.total
            = R2(c.unitario * q + c.produtivo * horasProdutivas + c.improdutivo * horasImprodutivas,
                centavos.total);
    else
        c.total = R2(q * c.unitario, centavos.total);
    if (tipo != u'E' && preco.tipo() == u'P') { // labour under another kind: without its charges
        c.totalSemEncargo = R2(q * a, centavos.totalSemEncargo);
    } else {
        c.totalSemEncargo = c.total;
        centavos.totalSemEncargo = centavos.total;
    }
    return c;
}

// The zero-price rule: whether a synthetic row of input kind `tipo` counts as unpriced.
// Standard 'U': no unit cost; 'D': no unit cost, or for equipment no productive cost (and no
// unproductive cost when `testarImprodutivo`); any other standard: never.
bool SemPreco(QChar padrao, QChar tipo, const CustoLinha &custo, bool testarImprodutivo);

// The six totals of a service price row (svpr_vl_*).
struct TotaisServico
{
    double equipamento = 0;
    double material = 0;
    double maodeobra = 0;
    double encargoSocial = 0;
    double terceiro = 0;
    double unitario = 0;
};

// An analytic row's contribution to the totals: its kind and its two totals.
struct ParcelaCusto
{
    QChar tipo;
    double total = 0;
    double totalSemEncargo = 0;
};

// Category sums by kind ('E', 'M', 'P' split into labour and social charges, 'S'; every row
// into the unit price), then the residue rule.
TotaisServico TotalizarCategorias(const QList<ParcelaCusto> &parcelas);
// The same sums taken row by row, in whole cents (so in any order the same).
class SomaCategorias
{
public:
    void Somar(const ParcelaCusto &parcela);
    // A row of kind `tipo` whose totals are already in cents.
    void Somar(QChar tipo, const CentavosLinha &centavos)
    {
        const qint64 comEncargo = centavos.total;
        m_total += comEncargo;
        switch (tipo.unicode()) {
        case u'E':
            m_equipamento += comEncargo;
            break;
        case u'M':
            m_material += comEncargo;
            break;
        case u'P':
            m_maodeobra += centavos.totalSemEncargo;
            m_encargo += comEncargo - centavos.totalSemEncargo;
            break;
        case u'S':
            m_terceiro += comEncargo;
            break;
        default:
            break;
        }
    }
    TotaisServico Totais() const;

private:
    qint64 m_equipamento = 0, m_material = 0, m_maodeobra = 0, m_encargo = 0, m_terceiro = 0,
           m_total = 0;
};
// The residue (unit price minus the five categories) goes to social charges when there is
// labour, else to subcontracted services, else to material, else to equipment.
void AplicarResiduo(TotaisServico &totais);

// One row's quantity, times the multiplier m, added to its analytic row as the 4-decimal
// columns store it. Standard 'U': quantity += m x q. Any other standard, by the analytic row's
// kind: equipment hours += m x share x q / t, labour quantity += m x q / t (t: crew production
// per hour), other kinds quantity += m x q. False, with nothing added, when a division by a
// crew production of 0 would be needed.
struct QuantidadesResumo
{
    double quantidade = 0; // insu_qn_quantidade
    double produtiva = 0; // insu_qn_produtiva
    double improdutiva = 0; // insu_qn_improdutiva
};
bool AcumularQuantidade(QuantidadesResumo &resumo, QChar tipoResumo, QChar padrao,
    double producaoEquipe, double m, double q, double produtividade, double improdutividade);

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

// The same sums kept in whole ten-thousandths, so each row adds an integer instead of
// rounding the column again: a 4-decimal value plus another, rounded to 4 decimals, is their
// integers' sum over 10^4, to the bit, while both stay far below 2^53 ten-thousandths. A
// column that grows past that bound (or meets a parcel whose integer cannot be recovered)
// goes on as AcumularQuantidade does. Valores() gives what AcumularQuantidade would have.
// Inline: the pricing adds every row of every composition and of its auxiliary services.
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
