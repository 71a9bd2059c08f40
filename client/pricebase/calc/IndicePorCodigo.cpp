#include "client/pricebase/calc/IndicePorCodigo.h"

namespace vosk::pricebase {

namespace {

constexpr int BitsIniciais = 7; // 128 slots: room for the rows of most compositions
}

IndicePorCodigo::IndicePorCodigo()
    : m_entradas(size_t(1) << BitsIniciais)
    , m_mascara(m_entradas.size() - 1)
    , m_bits(BitsIniciais)
{ }

void IndicePorCodigo::Inserir(int codigo, qsizetype posicao)
{
    // At most half full, so every search meets a free slot soon.
    if (2 * (m_usadas + 1) > qsizetype(m_entradas.size()))
        Crescer();
    size_t i = Inicio(codigo);
    while (m_entradas[i].posicao >= 0)
        i = (i + 1) & m_mascara;
    m_entradas[i] = {codigo, static_cast<int>(posicao)};
    ++m_usadas;
}

void IndicePorCodigo::Crescer()
{
    std::vector<Entrada> antigas(2 * m_entradas.size());
    antigas.swap(m_entradas);
    m_mascara = m_entradas.size() - 1;
    ++m_bits;
    m_usadas = 0;
    for (const Entrada &e : antigas) {
        if (e.posicao >= 0)
            Inserir(e.codigo, e.posicao);
    }
}

} // namespace vosk::pricebase
