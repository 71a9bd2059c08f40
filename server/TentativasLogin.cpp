/*
 * Tracks login attempts in one hash, keyed both by address (the "e:" prefix) and by address with
 * user (the "p:" prefix), all under one mutex. reservar counts an attempt as pending on both keys,
 * blocking on m_checado while the pending checks could use up the free failures. falhou, conseguiu
 * and desistiu each end one pending attempt through encerrar and then wake the waiters. Failures
 * past the free count set liberadoEm, which later reservar calls turn into seconds to wait.
 */
#include "server/TentativasLogin.h"

#include <chrono>

namespace vosk::server {

namespace {

constexpr int TamanhoUsuario = 64; // longer names are one key: the column holds 50

QString chaveEndereco(const QString &e)
{
    return QStringLiteral("e:") + e;
}

QString chavePar(const QString &e, const QString &u)
{
    // The user is trimmed and lowercased, so 'Ana ' and 'ana' from one address share a key. The
    // line break keeps the address apart from the user.
    return QStringLiteral("p:") + e + QLatin1Char('\n')
        + u.trimmed().left(TamanhoUsuario).toLower();
}

} // namespace

// Seconds the key is held off; `ocupado` when the checks running use up its free failures.
int TentativasLogin::esperaDe(
    const QString &chave, int livres, const QDateTime &agora, bool *ocupado) const
{
    const auto it = m_registros.constFind(chave);
    if (it == m_registros.constEnd())
        return 0;
    // The wait is rounded up to at least 1, so a wait ending within the current second is still
    // reported.
    if (!it->liberadoEm.isNull() && it->liberadoEm > agora)
        return int(qMax<qint64>(1, agora.secsTo(it->liberadoEm)));
    // Past its wait a key held off tries once more, and a failure holds it off longer.
    *ocupado = *ocupado || (it->pendentes > 0 && it->pendentes >= qMax(1, livres - it->falhas));
    return 0;
}

int TentativasLogin::reservar(const QString &endereco, const QString &usuario)
{
    const QString par = chavePar(endereco, usuario);
    const QString end = chaveEndereco(endereco);
    std::unique_lock trava(m_mutex);
    // One deadline serves the whole loop, however many wakeups happen.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(EsperaPendentes);
    for (;;) {
        const QDateTime agora = QDateTime::currentDateTimeUtc();
        bool ocupado = false;
        const int espera = qMax(esperaDe(par, m_livresPar, agora, &ocupado),
            esperaDe(end, m_livresEndereco, agora, &ocupado));
        if (espera > 0)
            return espera;
        if (!ocupado)
            break;
        // Each ended check wakes this wait and the loop checks again. After 30 s of waiting, the
        // caller is told to wait 1 s.
        if (m_checado.wait_until(trava, limite) == std::cv_status::timeout)
            return 1;
    }
    // Minus one, because up to two new keys are added below.
    if (m_registros.size() >= MaximoChaves - 1)
        podar(QDateTime::currentDateTimeUtc());
    reservarChave(par);
    reservarChave(end);
    return 0;
}

void TentativasLogin::reservarChave(const QString &chave)
{
    if (m_registros.size() >= MaximoChaves && !m_registros.contains(chave))
        return; // still full of recent failures: the keys it holds go on being held off
    ++m_registros[chave].pendentes;
}

void TentativasLogin::encerrar(const QString &chave, int livres, Fim fim, const QDateTime &agora)
{
    const auto it = m_registros.find(chave);
    if (it == m_registros.end())
        return;
    Registro &r = *it;
    r.pendentes = qMax(0, r.pendentes - 1);
    if (fim == Fim::Falhou) {
        ++r.falhas;
        r.ultimaFalha = agora;
        if (r.falhas >= livres) {
            // With livres 3, the third failure waits 2 s (2 << 0), the fourth 4 s and the fifth 8
            // s. The exponent stops at 5, whose 64 s is cut to EsperaMaxima.
            const int expoente = qMin(r.falhas - livres, 5);
            r.liberadoEm = agora.addSecs(qMin(2 << expoente, EsperaMaxima));
        }
    }
    // An entry stays only while it holds a failure or a pending check.
    if (r.falhas == 0 && r.pendentes == 0)
        m_registros.erase(it);
}

void TentativasLogin::falhou(const QString &endereco, const QString &usuario)
{
    {
        const std::lock_guard trava(m_mutex);
        const QDateTime agora = QDateTime::currentDateTimeUtc();
        encerrar(chavePar(endereco, usuario), m_livresPar, Fim::Falhou, agora);
        encerrar(chaveEndereco(endereco), m_livresEndereco, Fim::Falhou, agora);
    }
    // Notified after the lock is released, so the woken reservar calls can take it at once.
    m_checado.notify_all();
}

void TentativasLogin::conseguiu(const QString &endereco, const QString &usuario)
{
    {
        const std::lock_guard trava(m_mutex);
        const auto par = m_registros.find(chavePar(endereco, usuario));
        int falhasDoPar = 0;
        if (par != m_registros.end()) {
            falhasDoPar = par->falhas;
            par->falhas = 0;
            par->liberadoEm = QDateTime();
        }
        const QDateTime agora = QDateTime::currentDateTimeUtc();
        // The pair's failures were cleared above, so this drops the pair's entry unless other
        // checks of the pair are pending.
        encerrar(chavePar(endereco, usuario), m_livresPar, Fim::Desistiu, agora);
        const auto end = m_registros.find(chaveEndereco(endereco));
        if (end != m_registros.end()) {
            // The address's failures for this user were the user's own typing.
            end->falhas = qMax(0, end->falhas - falhasDoPar);
            if (end->falhas < m_livresEndereco)
                end->liberadoEm = QDateTime();
        }
        encerrar(chaveEndereco(endereco), m_livresEndereco, Fim::Desistiu, agora);
    }
    m_checado.notify_all();
}

void TentativasLogin::desistiu(const QString &endereco, const QString &usuario)
{
    {
        const std::lock_guard trava(m_mutex);
        const QDateTime agora = QDateTime::currentDateTimeUtc();
        encerrar(chavePar(endereco, usuario), m_livresPar, Fim::Desistiu, agora);
        encerrar(chaveEndereco(endereco), m_livresEndereco, Fim::Desistiu, agora);
    }
    m_checado.notify_all();
}

// Keys with no check running whose last failure is older than twice the longest wait are
// forgotten.
void TentativasLogin::podar(const QDateTime &agora)
{
    for (auto it = m_registros.begin(); it != m_registros.end();) {
        if (it->pendentes == 0 && it->ultimaFalha.secsTo(agora) > 2 * EsperaMaxima)
            it = m_registros.erase(it);
        else
            ++it;
    }
}

} // namespace vosk::server
