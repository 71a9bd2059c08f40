#pragma once

#include "client/pricebase/PacotePrecos.h"
#include "packet/Packet.h"

#include <QCryptographicHash>
#include <QFile>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QTemporaryDir;

// "Via Internet": the list of published packages (update.xml) and a package fetched from the
// agency's web server, over https only, through the proxy of the settings. A package is taken
// only when its SHA-256 is the one the list gives for it; everything read is bounded. No widgets:
// the window follows the signals.
namespace vosk::pricebase {

// The proxy of vosk_clt.ini, section "UPDATE" (ProxyServer, ProxyPort, ProxyUsername and the
// deciphered ProxyPassword).
struct ProxyAtualizacao
{
    bool usar = false; // "Usar Proxy": otherwise the system's own settings
    QString servidor;
    int porta = 0;
    QString usuario;
    QString senha;
};

// "Usar Proxy" starts checked when the settings give a port above 0.
ProxyAtualizacao ProxyDasConfiguracoes(
    const QString &servidor, int porta, const QString &usuario, const QString &senha);

class DownloadAtualizacao : public QObject
{
    Q_OBJECT
public:
    // The most a package download takes.
    static constexpr qint64 LimitePacote = LimitesPacote().arquivo;

    explicit DownloadAtualizacao(QObject *parent = nullptr);
    ~DownloadAtualizacao() override;

    // "Url" of the settings: the address the list's and the packages' names are appended to.
    void definirUrl(const QString &url) { m_url = url; }
    void definirProxy(const ProxyAtualizacao &proxy);
    // Certificates trusted beside the system's (an agency's own authority).
    void definirCertificadosConfiaveis(const QList<QSslCertificate> &certificados);
    void definirTempoLimite(int ms) { m_tempoLimite = ms; }

    // Fetches Url + "update.xml": listaRecebida or falhou.
    void BuscarLista();
    const packet::Dataset &lista() const { return m_lista; }
    // Fetches Url + the package's file name into a private temporary file: progresso while it
    // comes, then pacoteBaixado with the file's path (named as the package, removed with this
    // object) or falhou (the file deleted).
    void BaixarPacote(const ChavePacote &chave);
    void Cancelar();
    bool emAndamento() const { return m_resposta != nullptr; }
    // The private folder the packages are downloaded into (empty until the first one).
    QString pastaTemporaria() const;

    // "Efetuando download de n bytes do total de total bytes..."
    static QString TextoProgresso(qint64 recebidos, qint64 total);
    static const QString MensagemSemLista;

signals:
    void progresso(qint64 recebidos, qint64 total);
    void listaRecebida();
    void pacoteBaixado(const QString &caminho);
    void falhou(const QString &mensagem);

private:
    QNetworkReply *Pedir(const QString &nome);
    bool EnderecoSeguro(QString *mensagem) const;
    void Falhar(const QString &mensagem);
    void FalharPacote(const QString &mensagem);
    void Encerrar();
    void ListaConcluida();
    void PacoteChegou();
    void PacoteConcluido();

    QString m_url;
    int m_tempoLimite = 60000;
    QNetworkAccessManager *m_rede = nullptr;
    QList<QSslCertificate> m_certificados;
    QNetworkReply *m_resposta = nullptr;
    packet::Dataset m_lista;
    // The package under way.
    ChavePacote m_chave;
    QByteArray m_sha256;
    std::unique_ptr<QTemporaryDir> m_pasta;
    std::unique_ptr<QFile> m_arquivo;
    std::unique_ptr<QCryptographicHash> m_resumo;
    qint64 m_recebidos = 0;
};

} // namespace vosk::pricebase
