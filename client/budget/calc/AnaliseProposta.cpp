/*
 * Judges a work's proposal against its bid and its price-base references. PrecificarServicoAnalise
 * prices a service twice with PrecoComBDI, once from the reference with the bid BDI and once from
 * its cost with the undertaking's. AnalisarServicos then marks each service's percentage
 * difference against the subitem limits. AnalisarPlanilha marks item rows on the same two limits
 * and group rows on their share growth, sums the item totals into the work's totals and verdict,
 * and TextosTotais turns that result into the panel's texts.
 */
#include "client/budget/calc/AnaliseProposta.h"

#include "client/pricebase/calc/Arredondamento.h"
#include "core/Dinheiro.h"

#include <cmath>

namespace vosk::budget {

using pricebase::MoedaQuatroCasas;
using pricebase::R2;

namespace {

QString dinheiro(double valor)
{
    return formatarDinheiro(valor);
}

MarcaAnalise marca(bool aprovado)
{
    return aprovado ? MarcaAnalise::Aprovado : MarcaAnalise::Reprovado;
}

// The difference of a proposed value from its reference, in per cent; 0 without a reference.
double diferencaPercentual(double proposto, double referencia)
{
    return referencia > 0 ? R2(proposto / referencia * 100 - 100) : 0.0;
}

MarcaAnalise testeSuperior(double diferenca, const LimitesAnalise &l)
{
    return marca(diferenca <= l.subitemMaior);
}

// Fails only below minus the limit: with P2 5, -5 passes and -5.01 fails.
MarcaAnalise testeInferior(double diferenca, const LimitesAnalise &l)
{
    return marca(!(diferenca < -l.subitemMenor));
}

} // namespace

// Example: price 10.33 with BDI 25 gives 2.5825, which goes to 2.58 at cents, so the result is
// 12.91.
double PrecoComBDI(double preco, double bdi)
{
    return preco + R2(MoedaQuatroCasas(preco * bdi / 100));
}

ServicoAnalise PrecificarServicoAnalise(ServicoAnalise servico, std::optional<double> referencia,
    double custo, double bdi, double bdiLicitacao)
{
    // All three fields are cleared so that values from an earlier pricing do not remain.
    if (!referencia) {
        servico.base.reset();
        servico.proposto.reset();
        servico.diferenca.reset();
        return servico;
    }
    servico.base = PrecoComBDI(*referencia, bdiLicitacao);
    servico.proposto = PrecoComBDI(custo, bdi);
    servico.diferenca = *servico.proposto - *servico.base;
    return servico;
}

QList<ServicoAnalise> AnalisarServicos(QList<ServicoAnalise> servicos, const LimitesAnalise &l)
{
    for (ServicoAnalise &s : servicos) {
        // The percentage is worked out for every service, analysed or not; base 100 and proposed
        // 112 give 12. An empty base gives 0.
        s.percentual = diferencaPercentual(s.proposto.value_or(0), s.base.value_or(0));
        if (s.fonte != QLatin1String("DUVAK") && s.fonte != QLatin1String("NUVA")) {
            s.marca1 = s.marca2 = MarcaAnalise::NaoAnalisado;
            continue;
        }
        s.marca1 = testeSuperior(s.percentual, l);
        s.marca2 = testeInferior(s.percentual, l);
    }
    return servicos;
}

AnalisePlanilha AnalisarPlanilha(QList<LinhaAnalise> linhas, const LimitesAnalise &l)
{
    ResultadoAnalise r;
    // Starts true and can only fall, through a refused mark on some row.
    r.situacaoFinal = true;
    for (LinhaAnalise &linha : linhas) {
        linha.diferenca = diferencaPercentual(linha.totalVenda, linha.totalVendaLici);
        // Only item rows feed the totals and the two subitem tests.
        if (linha.item) {
            r.totalLicitado += linha.totalVendaLici;
            r.totalProposto += linha.totalVenda;
            linha.marca1 = testeSuperior(linha.diferenca, l);
            linha.marca2 = testeInferior(linha.diferenca, l);
            linha.marca3 = MarcaAnalise::NaoSeAplica;
            if (linha.marca1 == MarcaAnalise::Reprovado || linha.marca2 == MarcaAnalise::Reprovado)
                r.situacaoFinal = false;
            continue;
        }
        linha.marca1 = linha.marca2 = MarcaAnalise::NaoSeAplica;
        // A group without a bid share has nothing to be measured against.
        if (linha.percentualLici <= 0) {
            linha.marca3 = MarcaAnalise::NaoSeAplica;
            continue;
        }
        // Judged to 8 decimals, so a growth of exactly W passes whatever the binary noise.
        const double crescimento
            = std::round((linha.percentual / linha.percentualLici * 100 - 100) * 1e8) / 1e8;
        // Example: proposed share 12 against bid share 10 is a growth of 20, which passes with W
        // 20.
        linha.marca3 = marca(!(crescimento > l.pesoItemMaior));
        if (linha.marca3 == MarcaAnalise::Reprovado)
            r.situacaoFinal = false;
    }
    // Without both totals, diferenca, total1 and total2 keep 0, false and false. Example: TL 1000,
    // TP 950 gives D -5, which is within T1 10 but fails T2 3. Neither total test changes
    // situacaoFinal.
    r.comTotais = r.totalLicitado > 0 && r.totalProposto > 0;
    if (r.comTotais) {
        r.diferenca = R2(r.totalProposto / r.totalLicitado * 100 - 100);
        r.total1 = !(r.diferenca > l.totalMaior);
        r.total2 = r.diferenca >= -l.totalMenor;
    }
    return {linhas, r};
}

TextosTotaisAnalise TextosTotais(const ResultadoAnalise &resultado)
{
    // Each of the three texts is "0" here, whatever totals were summed.
    if (!resultado.comTotais)
        return {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    return {dinheiro(resultado.totalLicitado), dinheiro(resultado.totalProposto),
        dinheiro(resultado.diferenca) + QLatin1Char('%')};
}

} // namespace vosk::budget
