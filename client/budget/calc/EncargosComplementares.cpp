/*
 * Turns budget rows and local-administration rows into hour totals, and turns hour totals plus
 * adopted input prices into the complementary labour charges and their sheet-1 row.
 * CalcularHorasMaoDeObra or one of the two team-hour counts supplies the hours.
 * CalcularEncargosComplementares or its model variant then derives each charge term from those
 * hours, rounding each term before the total adds them. LinhaEncargosComplementares writes a total
 * into a row, and nothing is shared between calls.
 */
#include "client/budget/calc/EncargosComplementares.h"

#include "core/Numeros.h"

#include <cmath>

namespace vosk::budget {

namespace {

// The double rounding of these charges: the value as a fixed-point amount of 4 decimals (halves
// to the even digit), then rounded to 2 decimals half away from zero.
double ArredondarDuasVezes(double valor)
{
    // std::nearbyint follows the current rounding mode, which by default sends halves to the even
    // integer: a scaled value of 12345.5 becomes 12346 and 12344.5 becomes 12344, before the
    // second rounding to 2 decimals.
    return Arredondar(std::nearbyint(valor * 10000.0) / 10000.0, 2);
}

bool emMeses(const QString &unidade)
{
    // Callers upper-case the unit first, so only the upper-case spellings need to be listed here.
    return unidade == QLatin1String("MES") || unidade == QStringLiteral("MÊS");
}

// Only the letters a to z in upper case.
QString maiusculasAscii(const QString &texto)
{
    QString resultado = texto;
    // Only the code points a to z are shifted; accented letters such as ê stay as they are, which
    // is why "mês" fails emMeses in the model count.
    for (QChar &c : resultado) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - u'a' + u'A');
    }
    return resultado;
}

} // namespace

double CalcularHorasMaoDeObra(const QList<ObraOrcamento> &obras, const DadosHorasMaoDeObra &dados)
{
    double horas = 0;
    for (const ObraOrcamento &obra : obras) {
        for (const LinhaOrcamento &linha : obra.linhas) {
            // Rows without a source or a positive item code cannot form a ChaveItem lookup and add
            // nothing.
            if (linha.fonte.isEmpty() || linha.codigoItem <= 0)
                continue;
            const ChaveItem chave {linha.fonte, linha.codigoItem};
            // An unset quantity counts as 0, so the row passes through the branches but adds no
            // hours.
            const double quantidade = linha.quantidade.value_or(0);
            if (linha.servicoInsumo == QLatin1Char('S')) {
                // A service missing from the hash yields an empty list and adds nothing. Labour
                // quantities 2 and 3 on a row of quantity 10 add 10 x 2 + 10 x 3 = 50 hours.
                for (double maoDeObra : dados.maoDeObraPorServico.value(chave))
                    horas += quantidade * maoDeObra;
            } else if (linha.servicoInsumo == QLatin1Char('I')
                && linha.unidade.toLower() == QLatin1String("h")
                && dados.tipoInsumo.value(chave) == QLatin1Char('P')) {
                horas += quantidade;
            }
        }
    }
    // Rounding happens once, after the fractional contributions of all rows have been summed.
    return Arredondar(horas, 0);
}

double CalcularHorasEquipe(const QList<LinhaAdminLocal> &linhas)
{
    double horas = 0;
    for (const LinhaAdminLocal &linha : linhas) {
        const QString unidade = linha.unidade.toUpper();
        const double quantidade = linha.quantidade.value_or(0);
        const double prazo = linha.prazo.value_or(0);
        // Non-positive quantities or terms are skipped, so negative entries never lower the hours.
        if (quantidade <= 0 || prazo <= 0)
            continue;
        // A month row of quantity 2 and term 3 adds 3 x 2 x 180 = 1080 hours, and an "H" row with
        // the same numbers adds 6. Any other unit adds nothing.
        if (emMeses(unidade))
            horas += prazo * quantidade * 180;
        else if (unidade == QLatin1String("H"))
            horas += prazo * quantidade;
    }
    return horas > 0 ? Arredondar(horas, 0) : 0.0;
}

double CalcularHorasEquipeModelo(const QList<LinhaAdminLocal> &linhas)
{
    double horas = 0;
    for (const LinhaAdminLocal &linha : linhas) {
        const QString unidade = maiusculasAscii(linha.unidade);
        const double quantidade = linha.quantidade.value_or(0);
        const double prazo = linha.prazo.value_or(0);
        // Unlike CalcularHorasEquipe, this function skips no row for a zero or negative quantity
        // or term, so a negative quantity lowers the sum.
        if (emMeses(unidade))
            horas += quantidade * prazo * 180;
        else if (unidade == QLatin1String("H"))
            horas += quantidade * prazo;
    }
    return Arredondar(horas, 0);
}

bool CestaBasicaDevida(double horas, int periodos)
{
    // With 6 periods this gives 1320 hours. 52140 hours / 1320 = 39.5 workers, which is just
    // enough for the basket.
    const int horasDoPrazo = periodos * 220;
    return horasDoPrazo > 0 && horas / horasDoPrazo >= 39.5;
}

TermosEncargosComplementares CalcularEncargosComplementares(
    double horas, int periodos, const PrecosEncargosComplementares &p)
{
    TermosEncargosComplementares t;
    // SMC is rounded before it feeds the transport term. SO 3000 and SS 2000 give 2100 + 600 =
    // 2700.
    t.salarioMedio = Arredondar(0.7 * p.salarioProfissional + 0.3 * p.salarioServente, 2);
    const double custoDiarioPassagens = 2 * p.transporte;
    const double custoHoraPassagens = custoDiarioPassagens / 8.8;
    const double parteDoEmpregado = 0.06 * t.salarioMedio / 196.9968;
    // The employee's share is subtracted per hour before the multiplication by the hours, and only
    // the whole product is double-rounded.
    t.transporte = ArredondarDuasVezes(horas * (custoHoraPassagens - parteDoEmpregado));
    const double custoHoraRefeicao = p.refeicao / 8.8;
    t.refeicao = ArredondarDuasVezes(horas * 0.85 * custoHoraRefeicao);
    t.exames = ArredondarDuasVezes(horas / 2363.9616 * p.exames * 0.66740823136818687);
    t.seguro = ArredondarDuasVezes(horas * (p.seguro / 220));
    t.epi = ArredondarDuasVezes(horas * (p.epi / 220));
    const int horasDoPrazo = periodos * 220;
    // NTC is kept unrounded, and it is 0 whenever the periods are not positive.
    t.trabalhadores = horasDoPrazo > 0 ? horas / horasDoPrazo : 0.0;
    // When the basket is not due, cestaBasica keeps its default 0, so the CCB price is not read.
    if (CestaBasicaDevida(horas, periodos))
        t.cestaBasica = ArredondarDuasVezes(horas / 220 * p.cestaBasica);
    // Each term is already rounded, so the total is the sum of rounded terms, rounded to 2
    // decimals again.
    t.total
        = Arredondar(t.transporte + t.refeicao + t.exames + t.epi + t.seguro + t.cestaBasica, 2);
    return t;
}

EncargosComplementaresModelo CalcularEncargosComplementaresModelo(
    double horas, double transporte, double refeicao)
{
    EncargosComplementaresModelo e;
    // Days are rounded to a whole number before pricing: 100 hours give 100 / 8.8 = 11.36, so 11
    // days, and transport is then 11 x CVT x 2.
    e.dias = Arredondar(horas / 8.8, 0);
    e.transporte = ArredondarDuasVezes(e.dias * transporte * 2);
    e.refeicao = ArredondarDuasVezes(e.dias * refeicao);
    e.total = Arredondar(e.transporte + e.refeicao, 2);
    return e;
}

LinhaAdminLocal LinhaEncargosComplementares(LinhaAdminLocal linha, double encargos)
{
    // The row arrives by value, so the caller's row is untouched. Quantity and term are
    // overwritten before TotalLinhaAdminLocal recomputes the total from these fields.
    linha.quantidade = 1.0;
    linha.prazo = 1.0;
    linha.valorUnitario = encargos;
    linha.total = TotalLinhaAdminLocal(linha);
    return linha;
}

} // namespace vosk::budget
