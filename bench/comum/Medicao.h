#pragma once

// What the benchmarks that fill a database and time a step share.

#include "packet/Packet.h"
#include "server/firebird/Attachment.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"

#include <QElapsedTimer>

#include <ctime>
#include <functional>

namespace bench {

// An attachment to a benchmark's own embedded database, as its owner.
inline vosk::fb::Attachment conectar(const QString &banco, const QString &usuario)
{
    vosk::fb::ParametrosConexao p;
    p.banco = banco;
    p.usuario = usuario;
    return vosk::fb::Attachment::conectar(p);
}

// One statement run `vezes` times with the values of each run.
inline void repetir(vosk::fb::Transaction &t, const QString &sql, int vezes,
    const std::function<vosk::packet::Params(int)> &valores)
{
    vosk::fb::Statement s(t, sql);
    for (int i = 0; i < vezes; ++i) {
        s.definir(valores(i));
        s.executar();
    }
}

// A column of a packet built by hand.
inline vosk::packet::FieldDef campo(
    const char *nome, vosk::packet::FieldType tipo, int tamanho = 0, int escala = 0)
{
    vosk::packet::FieldDef f;
    f.name = QString::fromLatin1(nome);
    f.type = tipo;
    f.size = tamanho;
    f.scale = escala;
    return f;
}

// The milliseconds one run of `f` takes.
template<class F> double ms(F &&f)
{
    QElapsedTimer relogio;
    relogio.start();
    f();
    return relogio.nsecsElapsed() / 1e6;
}

// The milliseconds of CPU this process (all its threads) spends in one run of `f`: a client's
// own work, whatever it waits for from a server in a process of its own.
template<class F> double cpuMs(F &&f)
{
    timespec antes {}, depois {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &antes);
    f();
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &depois);
    return double(depois.tv_sec - antes.tv_sec) * 1e3
        + double(depois.tv_nsec - antes.tv_nsec) / 1e6;
}

} // namespace bench
