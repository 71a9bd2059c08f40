#include "server/AmbienteServidor.h"

#include <QMutexLocker>

namespace vosk::server {

AmbienteServidor::AmbienteServidor(
    MonitorConexoes &monitor, const QString &arquivoIni, const QString &pastaPrograma)
    : m_monitor(monitor)
    , m_arquivoIni(arquivoIni)
    , m_pastaPrograma(pastaPrograma)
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

} // namespace vosk::server
