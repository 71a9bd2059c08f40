#pragma once

// A step timed with the peak of this process's resident size above what it held before it, and
// the medians of several runs printed as one line.

#include "bench/comum/Medicao.h"
#include "bench/comum/ServidorSeparado.h"

#include <cstdio>
#include <vector>

namespace bench {

struct MedidaPico
{
    double ms = 0;
    double picoMib = 0;
};

template<class F> MedidaPico medirPico(F &&f)
{
    devolverMemoriaLivre();
    zerarPicoProprio();
    const qint64 antes = residenteProprio();
    MedidaPico m;
    m.ms = ms(f);
    m.picoMib = double(picoProprio() - antes) / 1024.0;
    return m;
}

inline void imprimirMedianas(const char *oque, const std::vector<MedidaPico> &medidas)
{
    std::vector<double> tempos, picos;
    for (const MedidaPico &m : medidas) {
        tempos.push_back(m.ms);
        picos.push_back(m.picoMib);
    }
    std::printf("%-52s %10.1f ms %10.1f MiB\n", oque, mediana(tempos), mediana(picos));
}

} // namespace bench
