#pragma once

#include "packet/Packet.h"

#include <QDialog>
#include <QFileInfoList>

#include <functional>
#include <memory>

class QFileSystemWatcher;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTreeView;
class QTreeWidget;

namespace vosk::data {
class ClientDataSet;
class ConnectionBroker;
} // namespace vosk::data

namespace vosk::shell {
class TDBFindForm;
}

namespace vosk::budget {

// What the file list of the import window shows in a folder: its folders and its exchange
// (".VSK") and contractor (".GRV") files, the extensions in any case, sorted by name; nothing
// whose extension is ".ZIP" (a compressed folder is not a folder), and no FIFO, socket or device
// a link of the folder points to (only regular files are listed).
QFileInfoList ArquivosDeTroca(const QString &pasta);

// "Importação de Empreendimento/Obra/Itens": the chooser of an import's source, an exchange
// file, a contractor file (tab "Arquivo") or a stored undertaking (tab "Existentes"). The source
// shown is held as the undertaking packet; after "&OK" it is the whole source with the chosen
// work. Nothing it loads reaches the database.
class TImportacaoEmpreendimentoForm : public QDialog
{
    Q_OBJECT
public:
    explicit TImportacaoEmpreendimentoForm(
        data::ConnectionBroker &broker, QWidget *parent = nullptr);
    ~TImportacaoEmpreendimentoForm() override;

    // 'E' a whole undertaking (the default), 'O' one work, 'I' chosen budget rows; set before it
    // shows.
    void definirModo(char modo) { ModoImportacao = modo; }

    // The file selected in the list loaded as the source (an exchange file; a contractor file
    // in preview or in full). Throw vosk::Erro; a refused file leaves no source: the panel and
    // the works grid empty and "&OK" disabled, so nothing but what is shown can be imported.
    void CarregarArquivoEmpreendimento();
    void CarregarArquivoGaruv(bool previa);

    // After "&OK": the source (one undertaking row and its nested tables) and its chosen work.
    const packet::Dataset &Fonte() const { return m_fonte; }
    // After "&OK": the file the source was read from; empty for a stored undertaking.
    QString ArquivoDaFonte() const { return m_arquivoFonte; }
    qint64 ObraEscolhida() const { return m_obra; }
    // After "&OK" in mode 'I': the item numbers of the rows chosen in "Planilha", in the order
    // they were chosen.
    QStringList ItensEscolhidos() const { return m_itens; }

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void montarArquivo();
    void montarExistentes();
    void pastaMudou();
    // The folder's files listed again (the one selected stays selected), the names' column as
    // wide as the longest name.
    void listarArquivos();
    void arquivoClicado();
    // The file's source shown in the panel and the works grid (`arquivo` its path), or nothing
    // when the file was refused.
    void carregarArquivo(const QString &arquivo, const std::function<packet::Dataset()> &ler);
    void carregarGaruv(const QString &arquivo, bool previa);
    void mostrarFonte();
    void abrirEmpreendimentos();
    void empreendimentoMudou();
    void localizarCodigo();
    void localizarDescricao();
    void btnPesquisarClick();
    // The inner tab "Planilha" asked for: refused for an undertaking without works; else the
    // current work's rows read into its grid.
    void planilhaPedida();
    void abrirPlanilha();
    void btnOKClick();
    // Whether the source may be stored as it numbers its rows: a contractor's file whose numbers
    // the save changes asks the user first.
    bool numerosConfirmados();
    QString arquivoSelecionado() const;
    qint64 codigoEmpreendimento() const;

    data::ConnectionBroker &m_broker;
    char ModoImportacao = 'E';
    packet::Dataset m_fonte;
    QString m_arquivoFonte;
    qint64 m_obra = 0;
    QStringList m_itens;
    data::ClientDataSet *cdsGetEmpreendimento = nullptr;
    std::unique_ptr<shell::TDBFindForm> m_pesquisa;

    QTabWidget *pgcImportacao = nullptr;
    QWidget *tabArquivo = nullptr;
    QWidget *tabExistentes = nullptr;
    QTreeView *tvPastas = nullptr;
    QTreeWidget *lvArquivos = nullptr;
    QFileSystemWatcher *m_vigia = nullptr; // the folder listed: files added or removed show
    // The source's header: Código, Descrição do Empreendimento, Responsável, Data de Cadastro,
    // Valor Total.
    QLineEdit *dbeCodigo = nullptr;
    QLineEdit *dbeDescricao = nullptr;
    QLineEdit *dbeResponsavel = nullptr;
    QLineEdit *dbeDataCadastro = nullptr;
    QLineEdit *dbeValorTotal = nullptr;
    QTableWidget *grdObraArquivo = nullptr;

    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QTabWidget *pgcExistentes = nullptr;
    QWidget *tabEmpreendimentos = nullptr;
    QWidget *tabPlanilha = nullptr;
    QTableWidget *grdEmpreendimentos = nullptr;
    QTableWidget *grdObras = nullptr;
    QLabel *lblObraPlanilha = nullptr; // the work's code and description
    // The work's budget rows, read-only, several chosen with Ctrl and Shift.
    QTableWidget *grdPlanilha = nullptr;

    QPushButton *btnOK = nullptr;
};

} // namespace vosk::budget
