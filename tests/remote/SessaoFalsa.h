#pragma once

#include "remote/Despachante.h"
#include "remote/Sessao.h"

#include <QList>

#include <condition_variable>
#include <mutex>

class QThread;

// What the fake sessions of one test saw, shared by their threads.
struct Registro
{
    std::mutex mutex;
    std::condition_variable mudou;
    QList<quint64> encerradas; // ids, in the order `encerrar` ran
    int foraDaPropriaThread = 0; // calls, `encerrar` or destructions off the creating thread
    int chegadas = 0; // calls that reached "Encontro"
    int chamadasEmCurso = 0;

    QList<quint64> encerradasAgora();
    int foraDaThread();
    int emCurso();
};

// Echo, sleep, throw, meet: the behaviours the protocol tests need from a session.
class SessaoFalsa : public vosk::remote::Sessao
{
public:
    SessaoFalsa(const vosk::remote::InfoConexao &info, Registro &registro);
    ~SessaoFalsa() override;

    QCborArray chamar(const QString &metodo, const QCborArray &args) override;
    void encerrar() override;

private:
    void conferirThread();
    QCborArray encontro(const QCborArray &args);

    vosk::remote::InfoConexao m_info;
    Registro &m_registro;
    QThread *m_thread;
    vosk::remote::Despachante m_metodos;
};
