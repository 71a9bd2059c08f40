/*
 * Works out the costs of single composition and analytic rows, and folds analytic rows into a
 * service's six category totals. Each row cost is rounded to cents. SomaCategorias adds the rows
 * as exact decimals, then Totais hands the gap between the unit price and the five categories to
 * one category through ResiduoExato, which AplicarResiduo also applies to totals already held as
 * doubles. The quantity helpers accumulate analytic quantities at the 4-decimal precision of their
 * columns.
 */
#include "client/pricebase/calc/CustoItem.h"

#include "client/pricebase/calc/Arredondamento.h"
#include "client/pricebase/calc/BuscaPreco.h"
#include "client/pricebase/calc/CustoResumo.h"

#include <cmath>

namespace vosk::pricebase {

CustoLinha CustoLinhaInsumo(const PrecoItem &preco, QChar padrao, double q, double produtividade,
    double improdutividade, double encargoSocial)
{
    // No price found: every cost stays 0.
    if (!preco.encontrado())
        return {};
    const double a = preco.adotado;
    const double fator = 1.0 + encargoSocial / 100.0;
    const QChar k = preco.tipo();
    CustoLinha c = detalhe::CustosUnitarios(preco, fator);
    // Standard 'D' equipment is priced by hours. Example: q 2, shares 0.75 and 0.25, costs 100 and
    // 40 give 150 + 20 = 170.00, and the total without charges is the same.
    if (padrao == u'D' && k == u'E') {
        c.total = R2(q * produtividade * c.produtivo + q * improdutividade * c.improdutivo);
        c.totalSemEncargo = c.total;
        return c;
    }
    // Labour from the exact a x (1 + s/100), not from the unit cost already at cents.
    c.total = k == u'P' ? R2(q * a * fator) : R2(q * c.unitario);
    // Other than labour, the unit cost is the adopted price: the same product, rounded once.
    c.totalSemEncargo = k == u'P' ? R2(q * a) : c.total;
    return c;
}

CustoLinha CustoLinhaServico(double precoUnitario, double q)
{
    CustoLinha c;
    c.unitario = c.unitarioSemEncargo = precoUnitario;
    c.total = c.totalSemEncargo = R2(q * precoUnitario);
    return c;
}

CustoLinha CustoLinhaResumo(const PrecoItem &preco, QChar tipo, double q, double horasProdutivas,
    double horasImprodutivas, double encargoSocial)
{
    TotaisExatos exatos;
    // A local TotaisExatos takes the exact totals, which this overload does not return.
    return CustoLinhaResumo(
        preco, tipo, q, horasProdutivas, horasImprodutivas, FatorEncargo(encargoSocial), exatos);
}

bool SemPreco(QChar padrao, QChar tipo, const CustoLinha &custo, bool testarImprodutivo)
{
    if (padrao == u'U')
        return custo.unitario == 0;
    if (padrao != u'D')
        return false;
    if (tipo != u'E')
        return custo.unitario == 0;
    // Equipment under 'D' needs a productive cost; the unproductive cost is tested only when
    // asked.
    return custo.produtivo == 0 || (testarImprodutivo && custo.improdutivo == 0);
}

// Rows other than labour pass a zero total without charges, because the exact Somar reads that
// value only for 'P'.
void SomaCategorias::Somar(const ParcelaCusto &parcela)
{
    // Only labour reads its total without social charges.
    Somar(parcela.tipo,
        {DinheiroExato(parcela.total, coluna::TotalComEncargo),
            parcela.tipo == u'P' ? DinheiroExato(parcela.totalSemEncargo, coluna::CustoTotal)
                                 : Decimal {0, EscalaDinheiro}});
}

namespace {

// The five categories in TotaisServico's order, the unit price apart.
enum Categoria { Equipamento, Material, MaoDeObra, Encargo, Terceiro, Categorias };
constexpr const char *Colunas[Categorias] = {coluna::Equipamento, coluna::Material,
    coluna::MaoDeObra, coluna::EncargoSocial, coluna::Terceiros};

// AplicarResiduo on exact money.
void ResiduoExato(Decimal (&categorias)[Categorias], const Decimal &unitario)
{
    // The residue may be negative; when it is zero, nothing changes.
    Decimal residuo = unitario;
    for (const Decimal &c : categorias)
        SubtrairDinheiro(residuo, c, coluna::CustoUnitario);
    if (residuo.unidades == 0)
        return;
    const auto positiva = [&](Categoria c) { return categorias[c].unidades > 0; };
    // Example: unit price 10.00 with material 6.00 and equipment 3.99, and no labour or services:
    // the 0.01 residue goes to material, which becomes 6.01.
    const Categoria destino = positiva(MaoDeObra) ? Encargo
        : positiva(Terceiro)                      ? Terceiro
        : positiva(Material)                      ? Material
                                                  : Equipamento;
    SomarDinheiro(categorias[destino], residuo, Colunas[destino]);
}

TotaisServico TotaisEmDouble(const Decimal (&categorias)[Categorias], const Decimal &unitario)
{
    return {EmDouble(categorias[Equipamento]), EmDouble(categorias[Material]),
        EmDouble(categorias[MaoDeObra]), EmDouble(categorias[Encargo]),
        EmDouble(categorias[Terceiro]), EmDouble(unitario)};
}

} // namespace

TotaisServico SomaCategorias::Totais() const
{
    // The members are copied so that Totais stays const while the residue adjusts the categories.
    Decimal categorias[Categorias]
        = {m_equipamento, m_material, m_maodeobra, m_encargo, m_terceiro};
    ResiduoExato(categorias, m_total);
    return TotaisEmDouble(categorias, m_total);
}

TotaisServico TotalizarCategorias(const QList<ParcelaCusto> &parcelas)
{
    SomaCategorias soma;
    for (const ParcelaCusto &parcela : parcelas)
        soma.Somar(parcela);
    return soma.Totais();
}

void AplicarResiduo(TotaisServico &totais)
{
    double *valores[Categorias] = {&totais.equipamento, &totais.material, &totais.maodeobra,
        &totais.encargoSocial, &totais.terceiro};
    Decimal categorias[Categorias], antes[Categorias];
    // The originals are kept so that only the categories the residue changed are written back; the
    // other doubles stay untouched.
    for (int c = 0; c < Categorias; ++c)
        antes[c] = categorias[c] = DinheiroExato(*valores[c], Colunas[c]);
    ResiduoExato(categorias, DinheiroExato(totais.unitario, coluna::CustoUnitario));
    for (int c = 0; c < Categorias; ++c) {
        if (!(categorias[c] == antes[c]))
            *valores[c] = EmDouble(categorias[c]);
    }
}

bool AcumularQuantidade(QuantidadesResumo &resumo, QChar tipoResumo, QChar padrao,
    double producaoEquipe, double m, double q, double produtividade, double improdutividade)
{
    // The callback's column indices 0, 1 and 2 map, in this order, to quantity, productive and
    // unproductive.
    double *colunas[] = {&resumo.quantidade, &resumo.produtiva, &resumo.improdutiva};
    // Each sum is what the 4-decimal column holds.
    return detalhe::Parcelas(tipoResumo, padrao, producaoEquipe, m, q, produtividade,
        improdutividade,
        [&](int coluna, double parcela) { *colunas[coluna] = R4(*colunas[coluna] + R4(parcela)); });
}

// While exact, m_valor holds whole ten-thousandths and each share is added as an integer, e.g. a
// share rounded to 0.1234 is added as 1234. A direct share, or one that does not read back exactly
// or would pass LimiteExato, converts the sum to units once; from then on every share is added
// with 4-decimal rounding.
void SomaQuantidades::Coluna::SomarDevagar(double parcela, bool direto, double inteiro)
{
    const double arredondada = direto ? inteiro / 10000.0 : detalhe::R4Pelo15Digitos(parcela);
    if (m_exata && !direto) {
        // The number read back from the rounded value, when it gives that value again.
        const double lido = std::nearbyint(arredondada * 10000.0);
        const double soma = m_valor + lido;
        if (lido / 10000.0 == arredondada && std::signbit(lido) == std::signbit(arredondada)
            && std::fabs(lido) <= LimiteExato && std::fabs(soma) <= LimiteExato) {
            m_valor = soma;
            return;
        }
    }
    if (m_exata) {
        // The conversion happens once: nothing here sets m_exata back to true.
        m_valor = m_valor / 10000.0;
        m_exata = false;
    }
    m_valor = R4(m_valor + arredondada);
}

} // namespace vosk::pricebase
