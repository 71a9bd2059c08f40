#pragma once

// The same reads and writes as the providers', done straight with libfbclient: prepared
// statements, raw message buffers, no conversion of values.

#include <QString>

#include <vector>

namespace vosk::fb {
class Transaction;
}
namespace vosk::providers {
struct Consulta;
}

// Runs the query tree of `consulta` as the provider does (every nested query once per master
// row, its parameters copied from the master row's fields of the same names) and returns the
// number of rows read at every level.
long lerDireto(vosk::fb::Transaction &transacao, const vosk::providers::Consulta &consulta,
    int empreendimento);

// One budget row's change: its key and two new values (scaled integers).
struct AlteracaoOrcamento
{
    int obra = 0;
    int orcamento = 0;
    qint64 quantidade = 0; // NUMERIC(18,4) units
    qint64 totalVenda = 0; // NUMERIC(18,2) units
};

// Applies the changes with one prepared UPDATE; the rows it changed.
long alterarDireto(vosk::fb::Transaction &transacao, int empreendimento,
    const std::vector<AlteracaoOrcamento> &alteracoes);
