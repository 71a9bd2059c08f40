#pragma once

#include <QtGlobal>

#include <vector>

// Positions of rows by an integer code: an open-addressed table for the few dozen analytic
// rows of one composition, with no text hashed and no allocation per row.
namespace vosk::pricebase {

class IndicePorCodigo
{
public:
    IndicePorCodigo();

    // The first position stored under `codigo` for which `confere(posicao)` holds; -1 if none.
    template<typename Confere> qsizetype Procurar(int codigo, Confere confere) const
    {
        for (size_t i = Inicio(codigo);; i = (i + 1) & m_mascara) {
            const Entrada &e = m_entradas[i];
            if (e.posicao < 0)
                return -1;
            if (e.codigo == codigo && confere(e.posicao))
                return e.posicao;
        }
    }
    void Inserir(int codigo, qsizetype posicao);

private:
    struct Entrada
    {
        int codigo = 0;
        int posicao = -1; // -1: a free slot
    };
    size_t Inicio(int codigo) const
    {
        // Fibonacci hashing: the top bits of the product spread consecutive codes apart.
        const quint64 h = quint64(quint32(codigo)) * 0x9E3779B97F4A7C15ull;
        return size_t(h >> (64 - m_bits));
    }
    void Crescer();

    std::vector<Entrada> m_entradas;
    size_t m_mascara;
    int m_bits; // m_entradas.size() is 2 to this power
    qsizetype m_usadas = 0;
};

} // namespace vosk::pricebase
