/*
 * Checks for a newer client version at start, every five minutes and on request. iniciar notes
 * whether downloaded program files wait, starts the timer and checks at once. Each tick rereads
 * vosk_clt.ini and stops when AutoUpdate is off and no files wait. Otherwise obter reads the
 * version file from a folder (UpdateType "Local") or downloads it over https, and both paths end
 * in processar. processar places waiting files by their checksums, compares versions when
 * automatic, and emits verificacaoConcluida. m_solicitado marks a check the user asked for, so
 * errors and "no new version" are shown only then.
 */
#include "client/shell/VerificadorVersao.h"

#include "client/shell/ArquivoVersao.h"
#include "client/shell/ConfigCliente.h"
#include "client/shell/Mensagem.h"
#include "core/IniFile.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QSslConfiguration>

namespace vosk::shell {

namespace {

const QString PerguntaNovaVersao
    = QStringLiteral("Existe uma nova versão do VOSK para ser atualizada, deseja atualizar agora?");
const QString SemNovaVersao
    = QStringLiteral("Não existe uma nova versão do VOSK para ser atualizada!");

bool local(const ConfigAtualizacao &c)
{
    // Case-insensitive, so "local" or "LOCAL" also select the folder.
    return c.UpdateType.compare(QLatin1String("Local"), Qt::CaseInsensitive) == 0;
}

QNetworkProxy proxyDe(const ConfigAtualizacao &c)
{
    // A port of zero or below means a direct connection and ignores ProxyServer. Otherwise an HTTP
    // proxy with the configured credentials is used.
    if (c.ProxyPort <= 0)
        return QNetworkProxy(QNetworkProxy::NoProxy);
    return QNetworkProxy(QNetworkProxy::HttpProxy, c.ProxyServer, quint16(c.ProxyPort),
        c.ProxyUsername, c.ProxyPassword);
}

} // namespace

VerificadorVersao::VerificadorVersao(QString pasta, QString versaoAtual, QObject *parent)
    : QObject(parent)
    , m_pasta(std::move(pasta))
    , m_versaoAtual(std::move(versaoAtual))
    , m_versaoRecente(m_versaoAtual)
{
    m_timer.setInterval(Intervalo);
    connect(&m_timer, &QTimer::timeout, this, &VerificadorVersao::TimerTimer);
    m_entrega = [this] { entregarAoAtualizador(); };
}

VerificadorVersao::~VerificadorVersao() = default;

void VerificadorVersao::iniciar()
{
    // Read before the first check so processar knows whether to place files from that check's
    // version file.
    m_novosPendentes = HaArquivosNovos(m_pasta);
    m_timer.start();
    // Checks at once instead of waiting for the first five-minute tick.
    TimerTimer();
}

void VerificadorVersao::actAutoUpdateExecute()
{
    m_solicitado = true;
    TimerTimer();
}

void VerificadorVersao::TimerTimer()
{
    // While a download runs, a tick or request is dropped. A request still leaves m_solicitado
    // set, so the running download's result is then reported to the user.
    if (m_emAndamento)
        return;
    const ConfigAtualizacao config
        = LerConfigAtualizacao(IniFile(QDir(m_pasta).filePath(QStringLiteral("vosk_clt.ini"))));
    m_automatico = config.AutoUpdate;
    // Nothing to do: the timer stops, and only actAutoUpdateExecute runs a check again. That check
    // also ends here without a message.
    if (!config.AutoUpdate && !m_novosPendentes) {
        m_timer.stop();
        m_solicitado = false;
        emit verificacaoConcluida();
        return;
    }
    obter(config);
}

void VerificadorVersao::obter(const ConfigAtualizacao &config)
{
    if (!local(config)) {
        baixar(config);
        return;
    }
    // Joined without a separator, so LocalDir must end with one.
    QFile arquivo(config.LocalDir + config.FileInf);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        // A missing file is reported once until a read succeeds, unless the user asked. processar
        // still runs so the flags, timer and signal follow the usual path.
        if (!m_avisouAusente || m_solicitado)
            Mensagem(QStringLiteral("O arquivo de versão \"%1\" não foi encontrado ou não pode "
                                    "ser lido.")
                         .arg(arquivo.fileName()),
                TipoMensagem::Aviso, BotaoOk);
        m_avisouAusente = true;
        processar({}, false);
        return;
    }
    m_avisouAusente = false;
    processar(arquivo.readAll(), true);
}

void VerificadorVersao::baixar(const ConfigAtualizacao &config)
{
    // The version file names the program files put in place: it comes over https only.
    const QUrl url(config.Url + config.FileInf);
    // An invalid address, a scheme other than https, or a missing host stops the check before any
    // network access.
    if (!url.isValid() || url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0
        || url.host().isEmpty()) {
        if (!m_avisouInseguro || m_solicitado)
            Mensagem(QStringLiteral("O endereço de atualização (\"%1\") precisa começar com "
                                    "https://: a versão só é verificada por conexão segura.")
                         .arg(config.Url),
                TipoMensagem::Aviso, BotaoOk);
        m_avisouInseguro = true;
        processar({}, false);
        return;
    }
    // Created on the first download and owned by this object, then reused by later checks.
    if (!m_rede)
        m_rede = new QNetworkAccessManager(this);
    m_rede->setProxy(proxyDe(config));
    QNetworkRequest pedido(url);
    pedido.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Extra authorities are added to the default configuration. Without them, the request keeps
    // Qt's default TLS settings.
    if (!m_certificados.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(m_certificados);
        pedido.setSslConfiguration(tls);
    }
    pedido.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    pedido.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    pedido.setTransferTimeout(m_tempoDownload);
    // Set before the request so ticks arriving during the download return early.
    m_emAndamento = true;
    QNetworkReply *resposta = m_rede->get(pedido);
    connect(resposta, &QNetworkReply::finished, this,
        [this, resposta] { downloadConcluido(resposta); });
}

void VerificadorVersao::downloadConcluido(QNetworkReply *resposta)
{
    // deleteLater keeps the reply valid for readAll below.
    resposta->deleteLater();
    m_emAndamento = false;
    const bool ok = resposta->error() == QNetworkReply::NoError;
    if (!ok && m_solicitado)
        Mensagem(QStringLiteral("Não foi possível obter o arquivo de versão: %1")
                     .arg(resposta->errorString()),
            TipoMensagem::Aviso, BotaoOk);
    processar(ok ? resposta->readAll() : QByteArray(), ok);
}

void VerificadorVersao::processar(const QByteArray &conteudo, bool obtido)
{
    // Files are placed only from the first version file obtained. The flag is cleared first, so a
    // failed placement is reported but not retried.
    if (obtido && m_novosPendentes) {
        m_novosPendentes = false;
        const QStringList problemas = ColocarArquivosNovos(m_pasta, ChecksumsDoArquivo(conteudo));
        if (!problemas.isEmpty())
            Mensagem(problemas.join(u'\n'), TipoMensagem::Aviso, BotaoOk);
    }
    // Without AutoUpdate the timer stops after this check. A start that only had files to place
    // therefore checks once.
    if (!m_automatico)
        m_timer.stop();
    else if (obtido)
        comparar(conteudo);
    // comparar clears m_solicitado itself, so it is kept here only for the automatic path that
    // reaches comparar.
    if (!m_automatico || !obtido)
        m_solicitado = false;
    emit verificacaoConcluida();
}

void VerificadorVersao::comparar(const QByteArray &conteudo)
{
    const QString versao = VersaoDoArquivo(conteudo);
    // A version that VersaoDoArquivo cannot read (null) counts as the current one, so nothing is
    // offered.
    m_versaoRecente = versao.isNull() ? m_versaoAtual : versao;
    // Compared as text, so any difference counts, an older version included; "2.1" and "2.10"
    // differ.
    if (m_versaoRecente != m_versaoAtual) {
        m_solicitado = false;
        if (Mensagem(PerguntaNovaVersao, TipoMensagem::Confirmacao, BotaoSim | BotaoNao)
            == BotaoSim)
            m_entrega();
        else
            m_timer.stop();
        return;
    }
    // Same version: the user is told only for a requested check, and that check also stops the
    // timer.
    if (m_solicitado) {
        Mensagem(SemNovaVersao, TipoMensagem::Informacao, BotaoOk);
        m_solicitado = false;
        m_timer.stop();
    }
}

void VerificadorVersao::entregarAoAtualizador()
{
    m_timer.stop();
    const QString atualizador = QDir(m_pasta).filePath(QStringLiteral("update"));
    // "update" in the client's folder starts detached with that folder as its working directory.
    // If it cannot start, the client keeps running and the timer stays stopped.
    if (!QProcess::startDetached(atualizador, {}, m_pasta)) {
        Mensagem(QStringLiteral("Não foi possível iniciar o atualizador \"%1\".").arg(atualizador),
            TipoMensagem::Erro, BotaoOk);
        return;
    }
    // Emitted only after the updater has started.
    emit encerrarPrograma();
}

} // namespace vosk::shell
