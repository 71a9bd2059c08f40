/*
 * Computes an equipment record's hourly costs from its technical data and the period's fuel and
 * labour prices, under one of three variants. CalcularCustoEquipamento rounds each of the five
 * parts to cents. SomarCustosHorarios then adds those parts as exact decimals into the productive
 * and unproductive costs, and a column overflow becomes an Erro result. PrecosDoRegistro gathers
 * the prices beforehand from the snapshot, and the anonymous-namespace helpers hold the
 * per-variant price and crew rules.
 */
#include "client/pricebase/calc/CustoHorario.h"

#include "client/pricebase/calc/Arredondamento.h"

#include <cmath>

namespace vosk::pricebase {

namespace {

// Fuel and labour prices: the inputs window falls back on the collected price when the
// adopted one is not above 0; the batch and the closing take the adopted price only.
double PrecoUsado(const std::optional<PrecoInsumo> &preco, VarianteCusto variante)
{
    // No price row in the period counts as a price of 0.
    if (!preco)
        return 0.0;
    if (variante == VarianteCusto::JanelaInsumos && !(preco->adotado > 0))
        return preco->previsto;
    return preco->adotado;
}

double CustoEquipe(
    const QList<MembroEquipePreco> &equipe, double encargoSocial, VarianteCusto variante)
{
    double soma = 0.0;
    for (const MembroEquipePreco &membro : equipe) {
        const double unitario = PrecoUsado(membro.preco, variante);
        // Only the batch applies social charges, rounding each member to cents; the other variants
        // round each member to 4-decimal money, without charges.
        if (variante == VarianteCusto::Lote)
            soma += R2(membro.quantidade * unitario * (1.0 + encargoSocial / 100.0));
        else
            soma += MoedaQuatroCasas(membro.quantidade * unitario);
    }
    return soma;
}

bool DadosCompletos(const DadosTecnicosEquipamento &d)
{
    // All six values must be present; the acquisition value is not checked and counts as 0 when
    // empty.
    return d.vidaUtil && d.residual && d.horasAno && d.coefManutencao && d.usoMaterial
        && d.potencia;
}

ResultadoCustoEquipamento Erro(const QString &texto)
{
    ResultadoCustoEquipamento resultado;
    resultado.situacao = ResultadoCustoEquipamento::Situacao::Erro;
    resultado.erro = texto;
    return resultado;
}

// Both costs are sums of the stored 2-decimal values, so they are summed exactly; a value or
// sum past what its column holds throws ValorForaDaColuna.
void SomarCustosHorarios(CustoEquipamento &c, VarianteCusto variante)
{
    const Decimal d = DinheiroExato(c.depreciacao, coluna::Depreciacao);
    const Decimal j = DinheiroExato(c.juros, coluna::Juros);
    const Decimal p = DinheiroExato(c.pessoal, coluna::Pessoal);
    Decimal produtivo = d;
    SomarDinheiro(produtivo, j, coluna::CustoProdutivo);
    SomarDinheiro(
        produtivo, DinheiroExato(c.manutencao, coluna::Manutencao), coluna::CustoProdutivo);
    SomarDinheiro(produtivo, DinheiroExato(c.material, coluna::Material), coluna::CustoProdutivo);
    SomarDinheiro(produtivo, p, coluna::CustoProdutivo);
    Decimal improdutivo = p;
    // Unproductive hours carry depreciation and interest only at closing; the other variants count
    // the crew alone.
    if (variante == VarianteCusto::Fechamento) {
        SomarDinheiro(improdutivo, d, coluna::CustoImprodutivo);
        SomarDinheiro(improdutivo, j, coluna::CustoImprodutivo);
    }
    c.produtivo = EmDouble(produtivo);
    c.improdutivo = EmDouble(improdutivo);
}

} // namespace

ResultadoCustoEquipamento CalcularCustoEquipamento(const DadosTecnicosEquipamento &dados,
    const PrecosEquipamento &precos, const DadosPeriodo &periodo, VarianteCusto variante)
{
    // Missing data gives the default result, SemDados, with no message.
    if (!DadosCompletos(dados))
        return {};
    const int vida = *dados.vidaUtil;
    // Widened to 64 bits before multiplying. Example: vida 10 and horasAno 2000 give 20000 hours.
    const qint64 horas = qint64(vida) * *dados.horasAno;
    if (vida <= 0 || horas <= 0)
        return Erro(QStringLiteral("A vida útil e as horas trabalhadas por ano do equipamento "
                                   "devem ser maiores que zero."));
    const double i = periodo.juros / 100.0;
    // Only closing uses the rate, and with i = 0 the annuity below would divide by f - 1 = 0.
    if (variante == VarianteCusto::Fechamento && i == 0.0)
        return Erro(QStringLiteral("A taxa de juros do período deve ser maior que zero para "
                                   "calcular os juros do equipamento."));

    const double aq = dados.aquisicao.value_or(0.0);
    CustoEquipamento c;
    // Acquisition less its residual percent, over the total hours. Example: aq 100000, residual 20
    // and 20000 hours give 80000 / 20000 = 4.00 per hour.
    c.depreciacao = R2(MoedaQuatroCasas((aq - aq * *dados.residual / 100.0) / horas));
    if (variante == VarianteCusto::Fechamento) {
        const double f = std::pow(1.0 + i, vida);
        // The capital recovery factor i(1+i)^n / ((1+i)^n - 1), spread over one year's hours;
        // interest is this hourly annuity less depreciation.
        const double anuidade = aq * i * f / ((f - 1.0) * *dados.horasAno);
        c.juros = R2(MoedaQuatroCasas(anuidade) - c.depreciacao);
    } else if (dados.incideSeguro == QLatin1String("S")) {
        // Kept at the 4-decimal money precision; the 2-decimal column rounds it when stored.
        c.juros = R2(MoedaQuatroCasas((vida + 1) * aq * 0.025 / (2.0 * horas)));
    }
    c.manutencao = R2(MoedaQuatroCasas(*dados.coefManutencao * aq / horas));
    c.material
        = R2(*dados.potencia * *dados.usoMaterial * PrecoUsado(precos.combustivel, variante));
    c.pessoal = R2(CustoEquipe(precos.equipe, periodo.encargoSocial, variante));

    ResultadoCustoEquipamento resultado;
    // On overflow `c` is dropped, and the result carries both the message and the exception so the
    // caller can refuse the record.
    try {
        SomarCustosHorarios(c, variante);
    } catch (const ValorForaDaColuna &e) {
        resultado = Erro(e.mensagem());
        resultado.foraDaColuna = e;
        return resultado;
    }
    resultado.situacao = ResultadoCustoEquipamento::Situacao::Calculado;
    resultado.custo = c;
    return resultado;
}

PrecosEquipamento PrecosDoRegistro(
    const BasePrecos &base, const RegistroEquipamento &registro, const Periodo &periodo)
{
    // Empty when the input is missing from the snapshot or has no price row in the period.
    const auto precoEm = [&](const ChaveItem &chave) -> std::optional<PrecoInsumo> {
        const auto insumo = base.insumos.constFind(chave);
        if (insumo == base.insumos.cend())
            return std::nullopt;
        const auto preco = insumo->precos.constFind(periodo);
        if (preco == insumo->precos.cend())
            return std::nullopt;
        return *preco;
    };
    PrecosEquipamento precos;
    precos.combustivel = precoEm(registro.combustivel);
    for (const MembroEquipe &membro : registro.equipe)
        precos.equipe.append({membro.quantidade, precoEm(membro.maodeobra)});
    return precos;
}

} // namespace vosk::pricebase
