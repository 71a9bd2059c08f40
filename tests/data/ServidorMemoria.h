#pragma once

#include "packet/Packet.h"
#include "remote/Sessao.h"

#include <QMutex>

#include <atomic>
#include <map>
#include <vector>

// A stand-in for the application server's providers, over tables held in memory: enough of
// GetRecords, GetParams, ApplyUpdates, StartTransaction, Commit and Rollback for the client
// data layer's tests. Rows are found by their key fields; a text "RECUSAR" in a written row
// and a repeated key are refused per row, as the database would.
struct BancoMemoria
{
    QMutex mutex;
    std::map<QString, vosk::packet::Dataset> tabelas; // by provider name, lower case
    // ApplyUpdates of this provider (lower case) stalls for `esperaMs` before answering.
    QString provedorLento;
    int esperaMs = 0;
    std::atomic<int> aplicacoes {0};
    std::vector<QByteArray> deltas; // the bytes of every delta received

    vosk::packet::Dataset tabela(const QString &provider);
};

class SessaoMemoria : public vosk::remote::Sessao
{
public:
    explicit SessaoMemoria(BancoMemoria &banco);
    QCborArray chamar(const QString &metodo, const QCborArray &args) override;
    void encerrar() override;

private:
    QCborArray getRecords(const QCborArray &args);
    QCborArray applyUpdates(const QCborArray &args);
    QCborArray getParams(const QCborArray &args);
    std::map<QString, vosk::packet::Dataset> &dados();

    BancoMemoria &m_banco;
    bool m_transacao = false;
    std::map<QString, vosk::packet::Dataset> m_copia; // the bracket's work
};
