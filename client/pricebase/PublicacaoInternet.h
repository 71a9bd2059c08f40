#pragma once

#include "client/pricebase/PacotePrecos.h"
#include "packet/Packet.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace vosk::data {
class ConnectionBroker;
}

// The publication of a closed period by the central installation: the full 21-table package read
// from the publication views, saved in the chosen folder under its annex number; then, once the
// user confirms the file, the publication recorded in tb_publicacao_internet with the package's
// SHA-256, the publication date stamped on the period's prices, and "update.xml" written beside
// the package. No widgets: progress and the question go through the callbacks.
namespace vosk::pricebase {

struct ResultadoPublicacao
{
    ChavePacote chave;
    QString arquivo; // the package written
    QByteArray sha256;
    bool registrada = false; // recorded and committed (the user confirmed the file)
    QString lista; // update.xml, when written
};

class PublicacaoInternet
{
public:
    explicit PublicacaoInternet(
        data::ConnectionBroker &broker, const QString &tipoBanco = QStringLiteral("FIREBIRD"));

    // The label and the bar (posicao of total).
    std::function<void(const QString &texto, int posicao, int total)> AoProgredir;
    // A yes/no question; true for yes. Without it the file is taken as generated.
    std::function<bool(const QString &pergunta)> Perguntar;

    // Throws vosk::Erro: before the file is saved with the server's or the file's message; in
    // the database step with MensagemNaoRegistrada (rolled back; the file stays, update.xml is
    // not written).
    ResultadoPublicacao Publicar(
        const Periodo &periodo, const QStringList &fontes, const QString &pasta);

    // The annex of a new publication of the period: the highest recorded for it when its
    // monthly package (annex 0) is recorded, else 0.
    static int Anexo(const packet::Dataset &publicacoes, const Periodo &periodo);
    // The date a publication records: the day, without time of day, on "FIREBIRD".
    QDateTime DataPublicacao() const;

    static const QString PerguntaArquivoGerado; // "O arquivo foi gerado com sucesso?"
    static const QString MensagemSucesso; // "Publicação de Preços p/ Internet efetuada ..."
    static QString MensagemNaoRegistrada(const QString &arquivo, const QString &motivo);

private:
    PacotePrecos LerPacote(const Periodo &periodo, const QStringList &fontes);
    void Registrar(const ResultadoPublicacao &publicacao, const QStringList &fontes,
        const packet::Dataset &publicacoes);
    void Progredir(const QString &texto, int posicao);

    data::ConnectionBroker &m_broker;
    QString m_tipoBanco;
};

} // namespace vosk::pricebase
