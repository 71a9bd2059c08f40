/*
 * Builds and runs the stack program of a compiled formula: the Emitir methods append instructions
 * to one list, Limpar empties it, and Executar walks it once, pushing constants and values read
 * through variable addresses and folding the top two values with each operation.
 */
#include "client/budget/calc/CodeGenerator.h"

#include <cmath>

namespace vosk::budget {

namespace {

double aplicar(TCodeGenerator::Operacao operacao, double a, double b)
{
    switch (operacao) {
    case TCodeGenerator::Operacao::Somar:
        return a + b;
    case TCodeGenerator::Operacao::Subtrair:
        return a - b;
    case TCodeGenerator::Operacao::Multiplicar:
        return a * b;
    case TCodeGenerator::Operacao::Dividir:
        return b == 0.0 ? NAN : a / b;
    default:
        return NAN;
    }
}

} // namespace

void TCodeGenerator::Limpar()
{
    m_codigo.clear();
}

void TCodeGenerator::EmitirConstante(double valor)
{
    m_codigo.push_back({Operacao::Constante, valor, nullptr});
}

void TCodeGenerator::EmitirVariavel(const double *endereco)
{
    m_codigo.push_back({Operacao::Variavel, 0.0, endereco});
}

void TCodeGenerator::EmitirOperacao(Operacao operacao)
{
    m_codigo.push_back({operacao, 0.0, nullptr});
}

double TCodeGenerator::Executar() const
{
    std::vector<double> pilha;
    pilha.reserve(m_codigo.size());
    for (const Instrucao &instrucao : m_codigo) {
        if (instrucao.operacao == Operacao::Constante) {
            pilha.push_back(instrucao.constante);
        } else if (instrucao.operacao == Operacao::Variavel) {
            // A null address reads as NaN, so the finiteness check below makes the result 0.
            pilha.push_back(instrucao.endereco ? *instrucao.endereco : NAN);
        } else {
            if (pilha.size() < 2)
                return 0.0;
            const double b = pilha.back();
            pilha.pop_back();
            // The top value is the right operand: pushing 6, then 2, then Subtrair leaves 4.
            pilha.back() = aplicar(instrucao.operacao, pilha.back(), b);
        }
        if (!std::isfinite(pilha.back()))
            return 0.0;
    }
    // Values left over, as with 1 and 2 pushed and no operation, also give 0.
    return pilha.size() == 1 ? pilha.back() : 0.0;
}

} // namespace vosk::budget
