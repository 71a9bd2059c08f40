#pragma once

#include <vector>

namespace vosk::budget {

// Compiled form of a formula: a stack program over doubles, run by an interpreter. Variables are
// read through their addresses each time the program runs.
class TCodeGenerator
{
public:
    enum class Operacao { Constante, Variavel, Somar, Subtrair, Multiplicar, Dividir };

    void Limpar();
    void EmitirConstante(double valor);
    void EmitirVariavel(const double *endereco);
    void EmitirOperacao(Operacao operacao);

    // Runs the program in double precision, operations in the order they were emitted. A
    // division by zero, an overflow or an invalid operation makes the result 0, as does an
    // empty or incomplete program.
    double Executar() const;

private:
    struct Instrucao
    {
        Operacao operacao;
        double constante = 0.0;
        const double *endereco = nullptr;
    };
    std::vector<Instrucao> m_codigo;
};

} // namespace vosk::budget
