#pragma once

// A benchmark's steps counted in instructions, which the machine's load does not move. Run the
// benchmark under callgrind:
//
//   valgrind --tool=callgrind --callgrind-out-file=passos.%p benchmark ARGS
//
// and each step counted is written to a file of its own (passos.PID.N), its name on the line
// "desc: Trigger: Client Request: NAME" and its instructions on the line "summary:"; only this
// process is counted, not the server it talks to. Outside callgrind (or where valgrind's header
// is missing) the step only runs.

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define VOSK_BENCH_CALLGRIND 1
#endif

#include "bench/comum/Medicao.h"

#include <QByteArray>

namespace bench {

// `f` run, its instructions alone written under `passo`.
template<class F> void contarInstrucoes(const QByteArray &passo, F &&f)
{
#ifdef VOSK_BENCH_CALLGRIND
    CALLGRIND_ZERO_STATS;
    f();
    CALLGRIND_DUMP_STATS_AT(passo.constData());
#else
    (void)passo;
    f();
#endif
}

// The milliseconds of one step of round `rodada`; under callgrind its instructions too, written
// under "NAME ROUND".
template<class F> double passo(const char *nome, int rodada, F &&f)
{
    double t = 0;
    contarInstrucoes(QByteArray(nome) + ' ' + QByteArray::number(rodada), [&] { t = ms(f); });
    return t;
}

} // namespace bench
