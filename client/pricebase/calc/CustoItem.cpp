#include "client/pricebase/calc/CustoItem.h"

#include "client/pricebase/calc/Arredondamento.h"
#include "client/pricebase/calc/BuscaPreco.h"

namespace vosk::pricebase {

namespace {

// The unit costs of a priced input: labour with its social charges (factor 1 + s/100),
// equipment with its hourly costs.
CustoLinha CustosUnitarios(const PrecoItem &preco, double fator)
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

} // namespace

CustoLinha CustoLinhaInsumo(const PrecoItem &preco, QChar padrao, double q, double produtividade,
    double improdutividade, double encargoSocial)
{
    if (!preco.encontrado())
        return {};
    const double a = preco.adotado;
    const double fator = 1.0 + encargoSocial / 100.0;
    const QChar k = preco.tipo();
    CustoLinha c = CustosUnitarios(preco, fator);
    if (padrao == u'D' && k == u'E') {
        c.total = R2(q * produtividade * c.produtivo + q * improdutividade * c.improdutivo);
        c.totalSemEncargo = c.total;
        return c;
    }
    // Labour from the exact a x (1 + s/100), not from the unit cost already at cents.
    c.total = k == u'P' ? R2(q * a * fator) : R2(q * c.unitario);
    c.totalSemEncargo = R2(q * a);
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
    if (!preco.encontrado())
        return {};
    const double a = preco.adotado;
    const double fator = 1.0 + encargoSocial / 100.0;
    CustoLinha c = CustosUnitarios(preco, fator);
    if (tipo == u'P') {
        c.total = R2(q * a * fator);
        c.totalSemEncargo = R2(q * a);
    } else if (tipo == u'E') {
        c.total = R2(
            c.unitario * q + c.produtivo * horasProdutivas + c.improdutivo * horasImprodutivas);
        c.totalSemEncargo = c.total;
    } else {
        c.total = R2(q * c.unitario);
        c.totalSemEncargo = R2(q * a);
    }
    return c;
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

TotaisServico TotalizarCategorias(const QList<ParcelaCusto> &parcelas)
{
    qint64 e = 0, m = 0, p = 0, s = 0, t = 0, total = 0;
    for (const ParcelaCusto &parcela : parcelas) {
        const qint64 comEncargo = Centavos(parcela.total);
        total += comEncargo;
        switch (parcela.tipo.unicode()) {
        case u'E':
            e += comEncargo;
            break;
        case u'M':
            m += comEncargo;
            break;
        case u'P': {
            const qint64 semEncargo = Centavos(parcela.totalSemEncargo);
            p += semEncargo;
            s += comEncargo - semEncargo;
            break;
        }
        case u'S':
            t += comEncargo;
            break;
        default:
            break;
        }
    }
    TotaisServico totais {DeCentavos(e), DeCentavos(m), DeCentavos(p), DeCentavos(s), DeCentavos(t),
        DeCentavos(total)};
    AplicarResiduo(totais);
    return totais;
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
    // Each sum is what the 4-decimal column holds.
    const auto somar = [](double &coluna, double parcela) { coluna = R4(coluna + R4(parcela)); };
    const bool porHoraDeEquipe = padrao != u'U' && (tipoResumo == u'E' || tipoResumo == u'P');
    if (!porHoraDeEquipe) {
        somar(resumo.quantidade, m * q);
        return true;
    }
    if (producaoEquipe == 0)
        return false;
    const double porUnidade = q / producaoEquipe;
    if (tipoResumo == u'P') {
        somar(resumo.quantidade, m * porUnidade);
    } else {
        somar(resumo.produtiva, m * produtividade * porUnidade);
        somar(resumo.improdutiva, m * improdutividade * porUnidade);
    }
    return true;
}

} // namespace vosk::pricebase
