#include "client/pricebase/calc/CustoItem.h"

#include "client/pricebase/calc/Arredondamento.h"
#include "client/pricebase/calc/BuscaPreco.h"
#include "client/pricebase/calc/CustoResumo.h"

#include <cmath>

namespace vosk::pricebase {

CustoLinha CustoLinhaInsumo(const PrecoItem &preco, QChar padrao, double q, double produtividade,
    double improdutividade, double encargoSocial)
{
    if (!preco.encontrado())
        return {};
    const double a = preco.adotado;
    const double fator = 1.0 + encargoSocial / 100.0;
    const QChar k = preco.tipo();
    CustoLinha c = detalhe::CustosUnitarios(preco, fator);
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
    CentavosLinha centavos;
    return CustoLinhaResumo(
        preco, tipo, q, horasProdutivas, horasImprodutivas, FatorEncargo(encargoSocial), centavos);
}

bool SemPreco(QChar padrao, QChar tipo, const CustoLinha &custo, bool testarImprodutivo)
{
    if (padrao == u'U')
        return custo.unitario == 0;
    if (padrao != u'D')
        return false;
    if (tipo != u'E')
        return custo.unitario == 0;
    return custo.produtivo == 0 || (testarImprodutivo && custo.improdutivo == 0);
}

void SomaCategorias::Somar(const ParcelaCusto &parcela)
{
    // Only labour reads its total without social charges.
    Somar(parcela.tipo,
        {Centavos(parcela.total), parcela.tipo == u'P' ? Centavos(parcela.totalSemEncargo) : 0});
}

TotaisServico SomaCategorias::Totais() const
{
    TotaisServico totais {DeCentavos(m_equipamento), DeCentavos(m_material),
        DeCentavos(m_maodeobra), DeCentavos(m_encargo), DeCentavos(m_terceiro),
        DeCentavos(m_total)};
    AplicarResiduo(totais);
    return totais;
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
    const qint64 soma = Centavos(totais.equipamento) + Centavos(totais.material)
        + Centavos(totais.maodeobra) + Centavos(totais.encargoSocial) + Centavos(totais.terceiro);
    const qint64 residuo = Centavos(totais.unitario) - soma;
    if (residuo == 0)
        return;
    double *destino = &totais.equipamento;
    if (totais.maodeobra > 0)
        destino = &totais.encargoSocial;
    else if (totais.terceiro > 0)
        destino = &totais.terceiro;
    else if (totais.material > 0)
        destino = &totais.material;
    *destino = DeCentavos(Centavos(*destino) + residuo);
}

bool AcumularQuantidade(QuantidadesResumo &resumo, QChar tipoResumo, QChar padrao,
    double producaoEquipe, double m, double q, double produtividade, double improdutividade)
{
    double *colunas[] = {&resumo.quantidade, &resumo.produtiva, &resumo.improdutiva};
    // Each sum is what the 4-decimal column holds.
    return detalhe::Parcelas(tipoResumo, padrao, producaoEquipe, m, q, produtividade,
        improdutividade,
        [&](int coluna, double parcela) { *colunas[coluna] = R4(*colunas[coluna] + R4(parcela)); });
}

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
        m_valor = m_valor / 10000.0;
        m_exata = false;
    }
    m_valor = R4(m_valor + arredondada);
}

} // namespace vosk::pricebase
