#pragma once

// The rounds of a benchmark of a file reader's bounds: the largest file the reader takes, read
// and stored whole as the import stores it (then deleted), and a file past the bounds refused;
// each step timed with this process's peak (MedidaPico.h). The first round warms both sides up
// and is not kept.

#include "bench/comum/MedidaPico.h"
#include "client/budget-io/ImportacaoEmpreendimento.h"
#include "client/data/ConnectionBroker.h"
#include "core/Erro.h"
#include "packet/Packet.h"

#include <QString>

#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

struct MedidasLimites
{
    std::vector<MedidaPico> ler, guardar, recusar;
    bool guardado = true; // every round stored the largest file
    QString recusa; // the refusal of the file past the bounds; empty when it was read
};

inline MedidasLimites medirLimites(vosk::data::ConnectionBroker &broker, qint64 codigo,
    int execucoes, const std::function<vosk::packet::Dataset()> &lerMaior,
    const std::function<void()> &lerRecusado)
{
    MedidasLimites m;
    for (int rodada = 0; rodada <= execucoes; ++rodada) {
        vosk::packet::Dataset fonte;
        const MedidaPico l = medirPico([&] { fonte = lerMaior(); });
        const MedidaPico g = medirPico([&] {
            try {
                vosk::budgetio::ImportarEmpreendimento(broker, fonte, codigo, false);
            } catch (const vosk::Erro &e) {
                m.guardado = false;
                std::printf("o servidor recusou o maior arquivo: %s\n", qPrintable(e.mensagem()));
            }
        });
        fonte = vosk::packet::Dataset();
        broker.Execute(QStringLiteral("dspSQL"), {{QStringLiteral("c"), codigo}},
            QStringLiteral("DELETE FROM tb_empreendimento WHERE empr_nr_codigo = :c"));
        const MedidaPico r = medirPico([&] {
            try {
                lerRecusado();
            } catch (const vosk::Erro &e) {
                m.recusa = e.mensagem();
            }
        });
        if (rodada == 0)
            continue;
        m.ler.push_back(l);
        m.guardar.push_back(g);
        m.recusar.push_back(r);
    }
    return m;
}

} // namespace bench
