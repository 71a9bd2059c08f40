#include "server/TentativasLogin.h"

#include <QMutexLocker>

namespace vosk::server {

namespace {

QString chaveEndereco(const QString &e)
{
    return QStringLiteral("e:") + e;
}

QString chaveUsuario(const QString &u)
{
    return QStringLiteral("u:") + u.trimmed().toLower();
}

} // namespace

int TentativasLogin::espera(const QString &endereco, const QString &usuario)
{
    QMutexLocker trava(&m_mutex);
    const QDateTime agora = QDateTime::currentDateTimeUtc();
    return qMax(esperaDe(chaveEndereco(endereco), agora), esperaDe(chaveUsuario(usuario), agora));
}

void TentativasLogin::falhou(const QString &endereco, const QString &usuario)
{
    QMutexLocker trava(&m_mutex);
    const QDateTime agora = QDateTime::currentDateTimeUtc();
    if (m_registros.size() >= MaximoChaves)
        podar(agora);
    anotarFalha(chaveEndereco(endereco), agora);
    anotarFalha(chaveUsuario(usuario), agora);
}

void TentativasLogin::conseguiu(const QString &endereco, const QString &usuario)
{
    QMutexLocker trava(&m_mutex);
    m_registros.remove(chaveEndereco(endereco));
    m_registros.remove(chaveUsuario(usuario));
}

void TentativasLogin::anotarFalha(const QString &chave, const QDateTime &agora)
{
    if (m_registros.size() >= MaximoChaves && !m_registros.contains(chave))
        return; // still full of recent failures: the existing keys go on being held off
    Registro &r = m_registros[chave];
    ++r.falhas;
    r.ultimaFalha = agora;
    if (r.falhas >= m_falhasLivres) {
        const int expoente = qMin(r.falhas - m_falhasLivres, 5);
        r.liberadoEm = agora.addSecs(qMin(2 << expoente, EsperaMaxima));
    }
}

int TentativasLogin::esperaDe(const QString &chave, const QDateTime &agora) const
{
    const auto it = m_registros.constFind(chave);
    if (it == m_registros.constEnd() || it->liberadoEm.isNull() || it->liberadoEm <= agora)
        return 0;
    return int(qMax<qint64>(1, agora.secsTo(it->liberadoEm)));
}

// Keys whose last failure is older than twice the longest wait are forgotten.
void TentativasLogin::podar(const QDateTime &agora)
{
    for (auto it = m_registros.begin(); it != m_registros.end();) {
        if (it->ultimaFalha.secsTo(agora) > 2 * EsperaMaxima)
            it = m_registros.erase(it);
        else
            ++it;
    }
}

} // namespace vosk::server
