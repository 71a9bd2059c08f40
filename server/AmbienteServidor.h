#pragma once

#include "server/Configuracao.h"

#include <QMutex>
#include <QString>

namespace vosk::server {

class MonitorConexoes;

// What every session of one server process shares: the connection monitor and the settings
// file. Sessions read the database settings at each login and write back the name they opened;
// the file is read and written under one mutex, as sessions run on threads of their own.
class AmbienteServidor
{
public:
    AmbienteServidor(
        MonitorConexoes &monitor, const QString &arquivoIni, const QString &pastaPrograma);

    MonitorConexoes &monitor() const { return m_monitor; }
    QString arquivoIni() const { return m_arquivoIni; }

    ConfigBanco configBanco() const;
    // "DatabaseName" = the name a session opened; a failure to write is not the session's.
    void registrarBancoAberto(const QString &nome);

private:
    MonitorConexoes &m_monitor;
    const QString m_arquivoIni;
    const QString m_pastaPrograma;
    mutable QMutex m_mutex;
};

} // namespace vosk::server
