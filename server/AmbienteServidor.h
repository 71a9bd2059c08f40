#pragma once

#include "server/Configuracao.h"
#include "server/TentativasLogin.h"
#include "server/providers/DescricoesConsultas.h"

#include <QMutex>
#include <QSet>
#include <QString>

#include <atomic>

namespace vosk::fb {
class Attachment;
}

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
    TentativasLogin &tentativas() { return m_tentativas; }
    QString arquivoIni() const { return m_arquivoIni; }

    ConfigBanco configBanco() const;
    // Read once, when the server starts.
    const ConfigLimites &limites() const { return m_limites; }
    // "DatabaseName" = the name a session opened; a failure to write is not the session's.
    void registrarBancoAberto(const QString &nome);
    // The database's roles and privileges brought in line with database/direitos.txt, once
    // per database and sessions' user in this process (instalarDireitos). Throws fb::Erro.
    void garantirDireitos(fb::Attachment &dono, const ConfigBanco &config);
    // The version of the database's structure: a script makes it newer, and the sessions drop
    // the statements they keep prepared (providers::VersaoEsquema).
    std::atomic<quint64> &versaoEsquema() { return m_versaoEsquema; }
    // The catalogue queries' descriptions the applies of every session keep.
    providers::DescricoesConsultas &descricoes() { return m_descricoes; }

private:
    MonitorConexoes &m_monitor;
    const QString m_arquivoIni;
    const QString m_pastaPrograma;
    const ConfigLimites m_limites;
    mutable QMutex m_mutex;
    QMutex m_mutexDireitos;
    QSet<QString> m_direitosInstalados; // database + user
    TentativasLogin m_tentativas;
    std::atomic<quint64> m_versaoEsquema {0};
    providers::DescricoesConsultas m_descricoes;
};

} // namespace vosk::server
