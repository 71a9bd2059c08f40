/*
 * Parses and evaluates the arithmetic formulas of sheet rows. OperandosFormula splits a formula
 * into operands, and LerNumeroFormula and EhReferenciaFormula classify each operand.
 * ValidarFormula uses these to check a typed formula against the sheet's items. AvaliarFormula
 * binds the referenced values into a TParser, then compiles and evaluates the upper-cased text.
 */
#include "client/budget/calc/Formulas.h"

#include "client/budget/calc/MathParser.h"

#include "core/Numeros.h"

#include <QLocale>

#include <cmath>
#include <vector>

namespace vosk::budget {

bool LerNumeroFormula(const QString &texto, double *valor)
{
    bool separador = false;
    for (int i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            // A separator at position 0 or a second separator rejects the text, so ".5" and
            // "1.2.3" fail while "5." passes.
            if (separador || i == 0)
                return false;
            separador = true;
        } else if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    // The loop accepts an empty text, so emptiness is rejected here.
    if (texto.isEmpty())
        return false;
    QString normal = texto;
    normal.replace(QLatin1Char(','), QLatin1Char('.'));
    // A trailing separator is dropped, so "5," reads as 5.
    if (normal.endsWith(QLatin1Char('.')))
        normal.chop(1);
    bool ok = false;
    // The C locale always reads "." as the decimal point.
    const double lido = QLocale::c().toDouble(normal, &ok);
    // A digit string long enough to overflow to infinity is rejected.
    if (!ok || !std::isfinite(lido))
        return false;
    *valor = lido;
    return true;
}

QStringList OperandosFormula(const QString &formula)
{
    QStringList operandos;
    QString atual;
    for (const QChar c : formula.toUpper()) {
        switch (c.unicode()) {
        case ' ':
        case '(':
        case ')':
            break;
        case '+':
        case '-':
        case '*':
        case '/':
            operandos.append(atual);
            atual.clear();
            break;
        default:
            // Letters, digits, separators and any other symbols join the current operand, so
            // "A1+2,5" gives "A1" and "2,5".
            atual.append(c);
        }
    }
    // The last operand is appended after the loop, so an empty formula yields one empty operand.
    operandos.append(atual);
    return operandos;
}

bool EhReferenciaFormula(const QString &operando)
{
    return !operando.isEmpty() && operando.at(0) >= QLatin1Char('A')
        && operando.at(0) <= QLatin1Char('Z');
}

double AvaliarFormula(
    const QString &formula, const QHash<QString, double> &valores, QStringList *erros)
{
    const QString texto = formula.toUpper();
    const QStringList operandos = OperandosFormula(texto);
    std::vector<double> espacos(operandos.size()); // sized once: the parser keeps addresses
    TParser parser;
    for (int i = 0; i < operandos.size(); ++i) {
        const QString &nome = operandos[i];
        // Numbers, names already bound and names without a value are skipped. A repeated name is
        // therefore bound once, and an unknown name stays unknown to the compiler.
        if (!EhReferenciaFormula(nome) || parser.FindVariable(nome) || !valores.contains(nome))
            continue;
        espacos[i] = valores.value(nome);
        parser.AddVariable(nome, &espacos[i]);
    }
    const bool compilou = parser.Compile(texto);
    // Parser messages are appended even after a successful compile. A null erros discards them.
    if (erros)
        erros->append(parser.Erros());
    return compilou ? Arredondar(parser.EntryPoint()(), 4) : 0.0;
}

QString ValidarFormula(const QString &formula, const QStringList &itens)
{
    if (formula.trimmed().isEmpty())
        return QString();
    for (const QString &operando : OperandosFormula(formula)) {
        double numero = 0.0;
        // Items match case-insensitively, but the warning quotes the operand upper-cased by
        // OperandosFormula.
        if (LerNumeroFormula(operando, &numero) || itens.contains(operando, Qt::CaseInsensitive))
            continue;
        return QStringLiteral("O parâmetro <%1> da fórmula informada não existe na tabela, favor "
                              "corrigir.")
            .arg(operando);
    }
    return QString();
}

} // namespace vosk::budget
