#pragma once

#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QTimer>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace vosk::shell {

struct ConfigAtualizacao;

// The version check of the main window: reads the version file (from a folder or an address,
// through the proxy of the settings), compares its version with the client's as text and
// offers the hand-over to the updater. At start it also puts downloaded program files in place
// when their checksums are the ones the version file lists.
class VerificadorVersao : public QObject
{
    Q_OBJECT
public:
    static constexpr int Intervalo = 300000; // five minutes

    VerificadorVersao(QString pasta, QString versaoAtual, QObject *parent = nullptr);
    ~VerificadorVersao() override;

    // At start-up: the waiting program files, then the check once (and every five minutes).
    void iniciar();
    // The timer's handler.
    void TimerTimer();
    // "Verificar atualizações de versão": the check, which then also tells when there is none.
    void actAutoUpdateExecute();

    QTimer &Timer() { return m_timer; }
    QString versaoMaisRecente() const { return m_versaoRecente; }

    // What "Yes" to the new version does; by default starts "update" beside the client and
    // asks the program to end.
    void definirEntrega(std::function<void()> entrega) { m_entrega = std::move(entrega); }
    // The download's timeout (ms).
    void definirTempoDownload(int ms) { m_tempoDownload = ms; }
    // Authorities trusted besides the system's, for the version file's https server.
    void definirCertificadosConfiaveis(const QList<QSslCertificate> &certificados)
    {
        m_certificados = certificados;
    }

signals:
    void encerrarPrograma(); // the updater took over
    void verificacaoConcluida(); // a check ended (with or without a version file)

private:
    void obter(const ConfigAtualizacao &config);
    void baixar(const ConfigAtualizacao &config);
    void downloadConcluido(QNetworkReply *resposta);
    void processar(const QByteArray &conteudo, bool obtido);
    void comparar(const QByteArray &conteudo);
    void entregarAoAtualizador();

    QString m_pasta;
    QString m_versaoAtual;
    QString m_versaoRecente;
    QTimer m_timer;
    QNetworkAccessManager *m_rede = nullptr;
    std::function<void()> m_entrega;
    int m_tempoDownload = 60000;
    bool m_solicitado = false; // the user asked for this check
    bool m_novosPendentes = false; // program files wait to be put in place
    bool m_automatico = false; // "AutoUpdate" of the check under way
    bool m_avisouAusente = false; // the missing local version file was reported
    bool m_avisouInseguro = false; // the address without https was reported
    QList<QSslCertificate> m_certificados;
    bool m_emAndamento = false;
};

} // namespace vosk::shell
