/*
 * Fetches the list of published packages and then single packages over https, driven by
 * QNetworkReply signals. BuscarLista and BaixarPacote each call Encerrar first, so only one reply
 * is live at a time; it is held in m_resposta, which the finished handlers read. A package goes
 * through PacoteChegou into a temporary file and a running SHA-256 digest. PacoteConcluido
 * compares that digest with the one the previously fetched list gives for the package. Every
 * failure goes through Falhar, which drops the reply, the partial file and the digest before
 * emitting falhou.
 */
#include "client/pricebase/DownloadAtualizacao.h"

#include "client/pricebase/AtualizacaoBaseDados.h"
#include "client/pricebase/ListaPublicacoes.h"
#include "core/Erro.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QUrl>

namespace vosk::pricebase {

namespace {

// Without "Usar Proxy": the system's preconfigured settings.
class ProxyDoSistema : public QNetworkProxyFactory
{
public:
    // The factory is asked once per request, so each URL gets the system's proxy for that URL.
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        return systemProxyForQuery(query);
    }
};

} // namespace

const QString DownloadAtualizacao::MensagemSemLista = QStringLiteral(
    "Não foi possível encontrar as atualizações no site da DUVAK, a internet não está conectada "
    "ou existe problemas com o site da DUVAK.");

ProxyAtualizacao ProxyDasConfiguracoes(
    const QString &servidor, int porta, const QString &usuario, const QString &senha)
{
    // A port above zero turns the proxy on: port 8080 gives usar true, while port 0 or a negative
    // port falls back to the system's settings.
    return {porta > 0, servidor, porta, usuario, senha};
}

QString DownloadAtualizacao::TextoProgresso(qint64 recebidos, qint64 total)
{
    return QStringLiteral("Efetuando download de %1 bytes do total de %2 bytes...")
        .arg(recebidos)
        .arg(total);
}

DownloadAtualizacao::DownloadAtualizacao(QObject *parent)
    : QObject(parent)
    , m_rede(new QNetworkAccessManager(this))
{
    // A default ProxyAtualizacao has usar false, so the system's proxy applies until definirProxy
    // is called with usar true.
    definirProxy({});
}

DownloadAtualizacao::~DownloadAtualizacao()
{
    // Runs in the destructor's body, before the child network manager and the temporary folder are
    // destroyed, so a running reply is aborted and a partial file is deleted first.
    Encerrar();
}

void DownloadAtualizacao::definirProxy(const ProxyAtualizacao &proxy)
{
    // Both calls are QNetworkAccessManager's. setProxy and setProxyFactory override each other,
    // and the manager takes ownership of the factory, so a new one per call is deleted by the
    // manager.
    if (proxy.usar)
        m_rede->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, proxy.servidor,
            quint16(proxy.porta), proxy.usuario, proxy.senha));
    else
        m_rede->setProxyFactory(new ProxyDoSistema);
}

void DownloadAtualizacao::definirCertificadosConfiaveis(const QList<QSslCertificate> &certificados)
{
    m_certificados = certificados;
}

bool DownloadAtualizacao::EnderecoSeguro(QString *mensagem) const
{
    const QUrl url(m_url);
    if (url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
        && !url.host().isEmpty())
        return true;
    *mensagem = QStringLiteral("O endereço das atualizações (\"%1\") precisa começar com "
                               "https://: os pacotes só são baixados por conexão segura. Nada "
                               "foi baixado.")
                    .arg(m_url);
    return false;
}

QNetworkReply *DownloadAtualizacao::Pedir(const QString &nome)
{
    QNetworkRequest pedido(QUrl(m_url + nome));
    // Redirects are followed only when they do not go from https to http, so the https-only rule
    // holds after the first hop.
    pedido.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // The request always goes to the network and saves no cookies, so no cached list or package is
    // read.
    pedido.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    pedido.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // If no data arrives for m_tempoLimite milliseconds (60000 by default), the reply is aborted
    // and ends with an error.
    pedido.setTransferTimeout(m_tempoLimite);
    // Extra authorities are added to the default trust store rather than replacing it; with none,
    // the request keeps Qt's default configuration.
    if (!m_certificados.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(m_certificados);
        pedido.setSslConfiguration(tls);
    }
    // This becomes the one live transfer; Encerrar, emAndamento and the finished handlers all work
    // on m_resposta.
    m_resposta = m_rede->get(pedido);
    return m_resposta;
}

// Stops what is under way: the reply dropped, a partial package deleted.
void DownloadAtualizacao::Encerrar()
{
    // The pointer is cleared and this object is disconnected before abort. abort emits finished,
    // and the handlers would otherwise run on the reply being dropped; deleteLater defers the
    // deletion past any signal still on the stack.
    if (m_resposta) {
        QNetworkReply *resposta = m_resposta;
        m_resposta = nullptr;
        resposta->disconnect(this);
        resposta->abort();
        resposta->deleteLater();
    }
    // remove closes the file and deletes the partial package, so a stopped or refused download
    // leaves no file in the temporary folder.
    if (m_arquivo) {
        m_arquivo->remove();
        m_arquivo.reset();
    }
    // Dropping the digest means the next package starts a fresh one.
    m_resumo.reset();
}

void DownloadAtualizacao::Falhar(const QString &mensagem)
{
    // Cleanup comes before the signal, so a receiver that starts a new request from falhou finds
    // nothing still running.
    Encerrar();
    emit falhou(mensagem);
}

// A package refused: nothing of it reached the database.
void DownloadAtualizacao::FalharPacote(const QString &mensagem)
{
    // Package refusals add the note that the database was not altered; list failures go to Falhar
    // without it.
    Falhar(mensagem + u'\n' + AtualizacaoBaseDados::MensagemNaoAlterado);
}

QString DownloadAtualizacao::pastaTemporaria() const
{
    // Empty until the first BaixarPacote creates the folder.
    return m_pasta ? m_pasta->path() : QString();
}

void DownloadAtualizacao::Cancelar()
{
    Encerrar();
}

void DownloadAtualizacao::BuscarLista()
{
    Encerrar();
    // The old list is cleared first, so a failed fetch leaves no stale digests for BaixarPacote.
    m_lista = {};
    QString mensagem;
    if (!EnderecoSeguro(&mensagem)) {
        emit falhou(mensagem);
        return;
    }
    QNetworkReply *r = Pedir(QLatin1String(NomeListaPublicacoes));
    // The list is bounded while it arrives: a received count or an announced size above
    // LimiteListaPublicacoes fails at once, without buffering the rest. An unknown size (-1)
    // passes. Falhar disconnects the reply, so ListaConcluida does not run afterwards.
    connect(r, &QNetworkReply::downloadProgress, this, [this](qint64 recebidos, qint64 total) {
        if (recebidos > LimiteListaPublicacoes || total > LimiteListaPublicacoes)
            Falhar(MensagemSemLista);
    });
    connect(r, &QNetworkReply::finished, this, &DownloadAtualizacao::ListaConcluida);
}

void DownloadAtualizacao::ListaConcluida()
{
    // Only the live reply is connected to this slot, so m_resposta is the reply that finished.
    QNetworkReply *r = m_resposta;
    // A network error, an HTTP error or a timeout gets the same message as a malformed list.
    if (r->error() != QNetworkReply::NoError) {
        Falhar(MensagemSemLista);
        return;
    }
    // LerListaPublicacoes reports a malformed list as vosk::Erro; it is caught here so it reaches
    // the user through falhou.
    try {
        m_lista = LerListaPublicacoes(r->readAll());
    } catch (const Erro &) {
        Falhar(MensagemSemLista);
        return;
    }
    // Cleared before the signal, so emAndamento is false when listaRecebida arrives and a receiver
    // may go straight on to BaixarPacote.
    m_resposta = nullptr;
    r->deleteLater();
    emit listaRecebida();
}

void DownloadAtualizacao::BaixarPacote(const ChavePacote &chave)
{
    // Encerrar stops any transfer still running but keeps m_lista, which is needed for the digest
    // below.
    Encerrar();
    QString mensagem;
    if (!EnderecoSeguro(&mensagem)) {
        FalharPacote(mensagem);
        return;
    }
    m_chave = chave;
    // The digest comes from m_lista, so BuscarLista must have succeeded first. A hex SHA-256 has
    // 64 characters; any other length, empty included, refuses the package before a byte is
    // requested.
    m_sha256 = Sha256DaLista(m_lista, chave);
    if (m_sha256.size() != 64) {
        FalharPacote(QStringLiteral("A lista de pacotes publicados não traz o resumo (SHA-256) do "
                                    "pacote %1: ele não pode ser baixado com segurança. Nada foi "
                                    "baixado.")
                         .arg(chave.NomeArquivo()));
        return;
    }
    // One temporary folder serves every package of this object. It is created on first use and
    // kept, so packages already downloaded stay until the object is destroyed.
    if (!m_pasta)
        m_pasta = std::make_unique<QTemporaryDir>();
    // The file is named after the package and opened WriteOnly, which truncates, so downloading
    // the same key again overwrites the earlier file.
    m_arquivo = std::make_unique<QFile>(m_pasta->filePath(chave.NomeArquivo()));
    // Either failure refuses the package before any request is sent.
    if (!m_pasta->isValid() || !m_arquivo->open(QIODevice::WriteOnly)) {
        FalharPacote(QStringLiteral("Não foi possível criar o arquivo temporário do pacote: %1")
                         .arg(m_arquivo->errorString()));
        return;
    }
    // Each package gets a fresh digest and byte count, both fed by PacoteChegou as the data
    // arrives.
    m_resumo = std::make_unique<QCryptographicHash>(QCryptographicHash::Sha256);
    m_recebidos = 0;
    QNetworkReply *r = Pedir(chave.NomeArquivo());
    connect(r, &QNetworkReply::readyRead, this, &DownloadAtualizacao::PacoteChegou);
    // total is the announced size, so an oversized package is refused before its bytes come: with
    // a total of 150 and a limit of 100, the first progress report fails. An unknown size (-1)
    // passes, and the count in PacoteChegou still bounds it.
    connect(r, &QNetworkReply::downloadProgress, this, [this](qint64 recebidos, qint64 total) {
        if (total > LimitePacote)
            FalharPacote(QStringLiteral("O pacote %1 tem %2 bytes, acima do limite de %3 bytes; "
                                        "não foi baixado.")
                             .arg(m_chave.NomeArquivo(), QString::number(total),
                                 QString::number(LimitePacote)));
        else
            emit progresso(recebidos, total);
    });
    connect(r, &QNetworkReply::finished, this, &DownloadAtualizacao::PacoteConcluido);
}

void DownloadAtualizacao::PacoteChegou()
{
    // Reads everything buffered so far, so each byte goes through the digest and the file once,
    // whether it came through readyRead or at finished.
    const QByteArray dados = m_resposta->readAll();
    m_recebidos += dados.size();
    // The count is checked before the data is hashed or written, so bytes past the limit never
    // reach the file.
    if (m_recebidos > LimitePacote) {
        FalharPacote(QStringLiteral("O pacote %1 passa do limite de %2 bytes e foi recusado; o "
                                    "arquivo foi excluído.")
                         .arg(m_chave.NomeArquivo(), QString::number(LimitePacote)));
        return;
    }
    m_resumo->addData(dados);
    // A short write refuses the package; FalharPacote clears m_resposta, which PacoteConcluido
    // checks.
    if (m_arquivo->write(dados) != dados.size())
        FalharPacote(QStringLiteral("Não foi possível gravar o pacote baixado: %1")
                         .arg(m_arquivo->errorString()));
}

void DownloadAtualizacao::PacoteConcluido()
{
    // Drains any bytes still buffered that no readyRead delivered.
    PacoteChegou();
    // PacoteChegou may have refused the package, which clears m_resposta through Encerrar.
    if (!m_resposta)
        return;
    if (m_resposta->error() != QNetworkReply::NoError) {
        FalharPacote(QStringLiteral("Não foi possível baixar o pacote %1: %2")
                         .arg(m_chave.NomeArquivo(), m_resposta->errorString()));
        return;
    }
    // toHex gives lowercase hex and the comparison is exact, so the listed digest must be
    // lowercase to match; a mismatch deletes the file.
    if (m_resumo->result().toHex() != m_sha256) {
        FalharPacote(
            QStringLiteral("O pacote %1 baixado não confere com o resumo (SHA-256) publicado "
                           "na lista update.xml: foi recusado e o arquivo, excluído.")
                .arg(m_chave.NomeArquivo()));
        return;
    }
    // The path is taken before the QFile is dropped. Closing flushes the file, and it stays in the
    // temporary folder for the receiver of pacoteBaixado.
    const QString caminho = m_arquivo->fileName();
    m_arquivo->close();
    m_arquivo.reset();
    m_resumo.reset();
    m_resposta->deleteLater();
    m_resposta = nullptr;
    emit pacoteBaixado(caminho);
}

} // namespace vosk::pricebase
