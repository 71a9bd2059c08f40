#pragma once

#include "client/pricebase/PacotePrecos.h"
#include "client/shell/ChildFrm.h"
#include "packet/Packet.h"

#include <QDateTime>
#include <QMap>

#include <functional>

class QCheckBox;
class QSslCertificate;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListView;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace vosk::data {
class ConnectionBroker;
}

namespace vosk::pricebase {

class ArvorePastas;
class AtualizacaoBaseDados;
class DownloadAtualizacao;
enum class ResultadoAtualizacao : quint8;

// "Atualização da Base de Dados": a price-base package taken from a folder ("Via Arquivo") or
// downloaded from the agency's web server ("Via Internet") and merged into the database in one
// server transaction.
class TAtualizacaoBaseDadosForm : public shell::TChildForm
{
    Q_OBJECT
public:
    // The colours of the list's "Selected" column and the text of a row.
    static const QColor CorEfetuada; // light green: "Atualização efetuada"
    static const QColor CorNaoEfetuada; // light red: "Atualização não efetuada"
    // "&OK" on a package of the list that is no longer in its folder (moved, renamed, deleted).
    static QString MensagemPacoteAusente(const QString &caminho);

    explicit TAtualizacaoBaseDadosForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);

    // The certificates the download trusts besides the system's (a test's own server).
    void DefinirCertificadosConfiaveis(const QList<QSslCertificate> &certificados);

    // The list of published packages as read from update.xml.
    const packet::Dataset &cdsPublicacaoInternet() const { return m_lista; }

    void pagUpdateChange(int pagina);
    void btnOKClick();
    void chkProxyClick();
    void auHTTPProgress(qint64 recebidos, qint64 total);

protected:
    void FormCreate() override;

private:
    QTabWidget *pagUpdate = nullptr; // "Via Arquivo" (0), "Via Internet" (1)
    ArvorePastas *ShellTreeView = nullptr;
    QListView *ShellListView = nullptr; // folders and ".VOSK" files
    QTableWidget *gridPeriodos = nullptr; // the published packages, newest first
    QCheckBox *chkProxy = nullptr; // "Usar Proxy"
    QLineEdit *edtProxyServidor = nullptr;
    QLineEdit *edtProxyPorta = nullptr;
    QLineEdit *edtProxyUsuario = nullptr; // always disabled
    QLineEdit *edtProxySenha = nullptr; // always disabled
    QCheckBox *chkNaoSincronizar = nullptr; // "Não Sincronizar"
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancelar = nullptr;
    QLabel *lblGeral = nullptr;
    QProgressBar *pbGeral = nullptr;
    QLabel *lblTabela = nullptr;
    QProgressBar *pbTabela = nullptr;
    DownloadAtualizacao *auHTTP = nullptr;
    void LerPublicacoesLocais();
    void LigarEscolha();
    void MostrarEscolha();
    void MostrarLista();
    void DefinirProxy();
    void Habilitar(bool ligado);
    void Aplicar(const std::function<ResultadoAtualizacao(AtualizacaoBaseDados &)> &aplicar);
    void PacoteBaixado(const QString &caminho);
    void FalhaDownload(const QString &mensagem);

    data::ConnectionBroker &m_broker;
    QFileSystemModel *m_arquivos = nullptr;
    // The entry of "Via Arquivo" the user selected, by its path: what "&OK" applies. Only the
    // user changes it; while the folder's listing changes (a file removed, added, the list
    // sorted) the list's moves are not a choice.
    QString m_escolhido;
    bool m_listaMudando = false;
    packet::Dataset m_lista;
    QMap<ChavePacote, QDateTime> m_locais; // pubi_dt_atualizacao of the local rows
    ChavePacote m_chave; // the package being downloaded
    bool m_baixandoPacote = false;
};

} // namespace vosk::pricebase
