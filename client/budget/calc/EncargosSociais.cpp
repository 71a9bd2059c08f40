/*
 * Keeps a social-charges sheet's group rows and percentage in step with its item rows. Rows are
 * copied from a model and valued from inputs or by formula, then totalled.
 * CalcularPlanilhaEncargos fixes the input-linked values and hands every row to
 * RecalcularFormulas. Only after that does it call TotalizarEncargosSociais, which needs the final
 * item values. The other functions decide how a sheet is prepared, what warning a missing model
 * raises and what sign a typed row gets. Lists are taken by value and returned changed.
 */
#include "client/budget/calc/EncargosSociais.h"

#include "client/budget/calc/FormulasPlanilha.h"
#include "client/budget/calc/PlanilhaBDI.h"

#include "core/Numeros.h"

#include <QDebug>

namespace vosk::budget {

namespace {

bool conta(const LinhaEncargo &grupo, RegraSinal regra)
{
    const QString sinal = grupo.sinal.trimmed();
    // Under SomenteMais only "+" counts. Under QualquerSinal any non-blank sign counts, even "-".
    // A blank sign never counts, and surrounding blanks are ignored under both rules.
    return regra == RegraSinal::SomenteMais ? sinal == QLatin1String("+") : !sinal.isEmpty();
}

bool ehGrupo(const LinhaEncargo &linha)
{
    // A unit made only of blanks also marks a group row.
    return linha.unidade.trimmed().isEmpty();
}

} // namespace

QDebug operator<<(QDebug debug, const LinhaEncargo &linha)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "LinhaEncargo(" << linha.item << ' ' << linha.unidade << ' ' << linha.formula
                    << " = ";
    // An empty optional prints as "vazio", which tells a cleared group apart from a value of 0.
    if (linha.valor)
        debug << *linha.valor;
    else
        debug << "vazio";
    debug << ' ' << linha.sinal << ')';
    return debug;
}

TotaisEncargos TotalizarEncargosSociais(QList<LinhaEncargo> linhas, RegraSinal regra)
{
    double soma = 0;
    double total = 0;
    // The walk goes backwards, so when a group row is reached, soma already holds the item rows
    // that follow it in the sheet. Rows G(+), a=10, b=5, H(+), c=2 give H = 2, G = 15 and a total
    // of 17.
    for (auto linha = linhas.rbegin(); linha != linhas.rend(); ++linha) {
        if (!ehGrupo(*linha)) {
            soma += linha->valor.value_or(0);
            continue;
        }
        if (conta(*linha, regra)) {
            // The group's stored value is rounded to 4 decimals, but the unrounded sum goes into
            // the total, which is rounded once at the end.
            linha->valor = Arredondar(soma, 4);
            total += soma;
        } else {
            // A non-counting group gets an empty value, and its item rows are left out of the
            // total.
            linha->valor.reset();
        }
        // Item rows above the first group are summed but never reach a group, so they add nothing
        // to the total.
        soma = 0;
    }
    return {linhas, Arredondar(total, 4)};
}

TotaisEncargos ExcluirLinhaEncargo(QList<LinhaEncargo> linhas, int indice, RegraSinal regra)
{
    // An index outside the list deletes nothing, but the sheet is still totalled again.
    if (indice >= 0 && indice < linhas.size())
        linhas.removeAt(indice);
    return TotalizarEncargosSociais(std::move(linhas), regra);
}

QList<LinhaEncargo> CopiarModeloEncargos(const QList<LinhaEncargo> &modelo)
{
    QList<LinhaEncargo> copia;
    copia.reserve(modelo.size());
    for (const LinhaEncargo &linha : modelo) {
        LinhaEncargo nova;
        nova.item = linha.item;
        nova.descricao = linha.descricao;
        nova.sinal = linha.sinal;
        // Group rows are copied without unit, formula and value, so they stay groups and get their
        // value from the next totalling.
        if (!ehGrupo(linha)) {
            nova.unidade = linha.unidade;
            nova.formula = linha.formula;
            nova.valor = linha.valor;
        }
        copia.append(nova);
    }
    return copia;
}

LinhaEncargo ValorarLinhaPorInsumo(
    LinhaEncargo linha, double precoAdotado, const QString &unidadeInsumo, bool maoDeObra)
{
    linha.formula.clear();
    linha.unidade = UnidadeDoInsumo(unidadeInsumo, maoDeObra);
    // Labour is priced at 220 times its adopted price, rounded to 4 decimals, so 12.5 gives 2750.
    // Other inputs keep their price unrounded.
    linha.valor = maoDeObra ? Arredondar(precoAdotado * 220, 4) : precoAdotado;
    return linha;
}

bool PeriodoSemEncargosSociais(int ano, int mes)
{
    // Year and month are folded into one month count, so the range test is two integer
    // comparisons. May 2007 is 24089 and March 2009 is 24111, both inclusive.
    const int meses = ano * 12 + mes;
    return meses >= 2007 * 12 + 5 && meses <= 2009 * 12 + 3;
}

PreparoEncargos PreparoDaPlanilhaEncargos(const QString &tipo, bool planilhaVazia)
{
    // Kind "A" empties the sheet whether or not it has rows. Only other kinds look at whether the
    // sheet is empty.
    if (tipo == QLatin1String("A"))
        return PreparoEncargos::Esvaziar;
    return planilhaVazia ? PreparoEncargos::CopiarModelo : PreparoEncargos::Manter;
}

QString AvisoSemModeloEncargos(int planilha, const QString &tipo, int ano, int mes)
{
    if (tipo != QLatin1String("C"))
        return {};
    // Only the hourly sheet (planilha 1) in that range gets the period message. The monthly sheet
    // always gets the generic one.
    if (planilha == 1 && PeriodoSemEncargosSociais(ano, mes))
        return QStringLiteral(
            "Entre Maio/2007 e Março/2009 a planilha de Encargos Sociais foi "
            "desabilitada dentro do VOSK, favor voltar o <Tipo de Encargo> para "
            "\"Arbitrado\" e construir sua planilha, se necessário, fora do VOSK!");
    const QString modelo = planilha == 1 ? QStringLiteral("Modelo de Encargo Social Horista")
                                         : QStringLiteral("Modelo de Encargo Social Mensalista");
    const QString folha = planilha == 1 ? QStringLiteral("Encargos Sociais Horistas")
                                        : QStringLiteral("Encargos Sociais Mensalistas");
    // The month is padded to two digits, so month 3 of 2009 reads "03/2009".
    return QStringLiteral("Não há \"%1\" no período de referência %2/%3: a planilha de %4 "
                          "ficou vazia e o seu percentual calculado será 0%. Cadastre o modelo "
                          "do período ou volte o tipo de encargo para \"Arbitrado\".")
        .arg(modelo, QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')), QString::number(ano),
            folha);
}

QString SinalDaLinhaDigitada(const QString &unidade, const QString &sinal)
{
    // Only a row with neither unit nor sign gets "+". A group row with a sign, or an item row
    // without one, keeps its sign unchanged.
    if (unidade.trimmed().isEmpty() && sinal.trimmed().isEmpty())
        return QStringLiteral("+");
    return sinal;
}

ResultadoEncargos CalcularPlanilhaEncargos(
    QList<LinhaEncargo> linhas, const QHash<ChaveItem, InsumoEncargo> &insumos)
{
    QList<LinhaFormula> formulas;
    formulas.reserve(linhas.size());
    QHash<int, double> valoresNaVez; // rows that do not take their formula's value
    for (int i = 0; i < linhas.size(); ++i) {
        LinhaEncargo &linha = linhas[i];
        // A code below 1 means the row has no input link.
        if (linha.insumo >= 1) {
            const auto insumo = insumos.constFind({linha.fonte, linha.insumo});
            if (insumo != insumos.constEnd()) {
                linha.formula.clear();
                // Labour here is cost x 220 rounded to 2 decimals, while ValorarLinhaPorInsumo
                // rounds to 4.
                linha.valor = insumo->maoDeObra ? Arredondar(insumo->custoUnitario * 220, 2)
                                                : insumo->custoUnitario;
            }
            // A linked row enters valoresNaVez even when its input is absent from insumos, keeping
            // its stored value (or 0). The recalculation therefore neither evaluates its formula
            // nor overwrites its value.
            valoresNaVez.insert(i, linha.valor.value_or(0));
        }
        // Every row is appended in sheet order, so the indices of formulas and recalculo.linhas
        // match linhas for the copy-back below.
        formulas.append({linha.item, linha.formula, linha.valor.value_or(0)});
    }
    const ResultadoRecalculo recalculo = RecalcularFormulas(formulas, valoresNaVez);
    for (int i = 0; i < linhas.size(); ++i) {
        // Rows with a blank formula keep their stored value, and input-linked rows keep the value
        // set above.
        if (!valoresNaVez.contains(i) && !linhas[i].formula.trimmed().isEmpty())
            linhas[i].valor = recalculo.linhas[i].valor;
    }
    // The cycle, the warning and the compile errors pass through from the recalculation unchanged.
    TotaisEncargos totais = TotalizarEncargosSociais(std::move(linhas), RegraSinal::SomenteMais);
    return {totais.linhas, totais.total, recalculo.ciclo, recalculo.aviso, recalculo.erros};
}

} // namespace vosk::budget
