/*
 * Holds what all sessions of one server share and serializes their access to it. The settings file
 * is read and written under m_mutex. The rights installation runs under m_mutexDireitos, with a
 * set that records which database and user pairs are done.
 */
#include "server/AmbienteServidor.h"

#include "server/DireitosBanco.h"

#include <QMutexLocker>

namespace vosk::server {

AmbienteServidor::AmbienteServidor(
    MonitorConexoes &monitor, const QString &arquivoIni, const QString &pastaPrograma)
    : m_monitor(monitor)
    , m_arquivoIni(arquivoIni)
    , m_pastaPrograma(pastaPrograma)
    , m_limites(lerConfigLimites(arquivoIni))
    , m_tentativas(m_limites.falhasLoginLivres, m_limites.falhasLoginLivresEndereco)
{ }

ConfigBanco AmbienteServidor::configBanco() const
{
    QMutexLocker trava(&m_mutex);
    return lerConfigBanco(m_arquivoIni, m_pastaPrograma);
}

void AmbienteServidor::registrarBancoAberto(const QString &nome)
{
    QMutexLocker trava(&m_mutex);
    QString erro;
    if (!gravarDatabaseName(m_arquivoIni, nome, &erro))
        qWarning("vosk_svr: não foi possível gravar DatabaseName em %s: %s",
            qPrintable(m_arquivoIni), qPrintable(erro));
}

void AmbienteServidor::garantirDireitos(fb::Attachment &dono, const ConfigBanco &config)
{
    QMutexLocker trava(&m_mutexDireitos);
    // The user is upper-cased, so names that differ only in case share one entry.
    const QString chave = config.databaseName + u'\n' + config.sessionUserName.toUpper();
    if (m_direitosInstalados.contains(chave))
        return;
    instalarDireitos(dono, config.sessionUserName);
    // Recorded only after instalarDireitos returns, so if it throws the next session tries again;
    // the lock is held throughout, so two sessions never install at once.
    m_direitosInstalados.insert(chave);
}

} // namespace vosk::server
