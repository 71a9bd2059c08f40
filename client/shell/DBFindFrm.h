#pragma once

#include "client/data/ClientDataSet.h"

#include "client/shell/ChildFrm.h"
#include "client/shell/PesquisaSql.h"

#include <QPointer>

#include <functional>
#include <memory>

class QComboBox;
class QEventLoop;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace vosk::data {
class ConnectionBroker;
}

namespace vosk::widgets {
class DBGrid;
}

namespace vosk::reports {
class ImpressaoResultado;
}

namespace vosk::shell {

// What a caller searches and how the result shows.
struct ConfiguracaoPesquisa
{
    QStringList sql; // the search statement without its condition
    QStringList sqlEstrutura; // given: run instead of sql + an empty condition for the fields
    QString campoInicial; // the field chosen when the dialog is prepared
    QStringList camposInvisiveis; // select-list expressions of the columns not shown
    QStringList largurasColunas; // pixels, one per shown column, in order
    QStringList rotulosCampos; // "field=caption"
    int alturaLinhaPercentual = 100;
};

// The search dialog: the user stacks criteria (field, operator, argument) over the caller's
// statement, searches, and picks a row; the caller's base dataset is then reopened with its
// parameters taken from that row. Closing only hides it: one instance serves many searches.
//
// The caller sets the base dataset and the configuration, asks for the dialog to be prepared
// again after changing the configuration of a dialog already used, and calls Executar; the
// chosen row is then the current row of resultado().
class TDBFindForm : public TChildForm
{
    Q_OBJECT
public:
    explicit TDBFindForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);
    ~TDBFindForm() override;

    const ConfiguracaoPesquisa &configuracao() const { return m_config; }
    void configurar(const ConfiguracaoPesquisa &config) { m_config = config; }
    // The next Executar takes the configuration again: the result's fields and columns, the
    // list of fields to search by.
    void prepararDeNovo() { Preparar = true; }
    // The dataset reopened on the chosen row (none: the dialog only picks a row).
    void definirBase(data::ClientDataSet *base) { BaseClient = base; }
    // "&Imprimir" drops the services' print menu down instead of printing the list.
    void usarMenuServicos() { m_menuServicos = true; }
    // A button of the caller's in the bottom row, before "&OK".
    void acrescentarBotao(QPushButton *botao);
    // The criterion on the field set to this operator and argument: in the field's row when it
    // has one, else in the first empty row, else in a new one.
    void fixarCriterio(const QString &campo, const QString &operador, const QString &argumento);

    // The rows of the last search, on the chosen one after a confirmed Executar.
    const data::ClientDataSet &resultado() const { return *cdsFind; }
    // The statement of the last search, and its criteria as the printed list describes them.
    const QString &ultimaPesquisa() const { return UltimaPesquisa; }
    const QString &descricaoFiltro() const { return DescricaoFiltro; }

    // Opens the composition report window with these lines ("00012 - description") and, when
    // every row found has the same one, that source. Installed by the report windows' library
    // at start-up; while none is, the menu's entry stays disabled.
    using AbridorComposicoes = std::function<void(const QStringList &linhas, const QString &fonte)>;
    static AbridorComposicoes &AbrirComposicoes();

    // The title band ("Localização de ..."), also after FormCreate.
    void definirTitulo(const QString &titulo);
    // Prepares when asked, shows the dialog modally; true when a row was chosen and the base
    // dataset reopened on it.
    bool Executar();

    void btnLocalizarClick();
    void btnAdicionarClick();
    void btnRemoverClick();
    void BtnOKClick();
    void BtnCancelaClick();
    void cboCampoChange();
    void cboOperChange();
    void edtArgumentoChange();
    void GridFindDblClick();
    // The result list printed: on the screen, on the printer, as a PDF file.
    void dxButton2Click();
    void btnImprimirClick();
    void btnSalvarClick();
    void ImprimirResultado(const QString &dispositivo);
    void Imprimirrelaodeservios1Click();
    void Imprimircomposiesdosserviosacima1Click();

protected:
    void FormCreate() override;
    void FormShow() override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

    // The criterion of the argument box may be taken with an empty box.
    virtual bool aceitaArgumentoVazio() const { return false; }
    // Positions the result on the typed text.
    virtual void posicionarNoTexto(const QString &texto);
    // Reopens the base dataset with the parameters of the chosen row.
    virtual void reabrirBase();
    // The wait dialog while the base dataset is reopened.
    virtual bool mostrarEspera() const { return true; }
    // Where the base dataset's parameters come from.
    virtual data::ClientDataSet *conjuntoEscolhido() const { return cdsFind; }
    // The display format of a number field of the result that takes none from the base
    // dataset (none, unless an heir gives one).
    virtual QString formatoPadrao(const QString &campo) const;
    data::ClientDataSet *base() const { return BaseClient; }
    data::ConnectionBroker &broker() const { return m_broker; }
    // The layout pieces heirs rearrange.
    QWidget *paginaCriterios() const { return m_paginaCriterios; }
    QWidget *painelBotoes() const { return m_botoes; }
    // The parts heirs work on: the rows found and the argument box.
    data::ClientDataSet &achados() const { return *cdsFind; }
    QLineEdit *caixaArgumento() const { return edtArgumento; }

    void preparar();
    void AjustarColunas();
    void configurarCampos();
    CampoPesquisa campoPesquisa(const QString &nome) const;
    QString campoEscolhido() const;
    QComboBox *operadorVisivel() const;
    // Takes the argument box's criterion into the list; its row number, or 0 when none.
    int tomarCriterio();

private:
    void montarControles();
    void montarCriterios();
    void fechar(bool ok);
    void carregarResultado(const QString &sql);
    void apagarCriterio(int linha, bool acrescentada);
    // The row of the field's criterion, else the first empty row; 0 when neither.
    int linhaDoCriterio(const QString &campo) const;

    data::ConnectionBroker &m_broker;
    ConfiguracaoPesquisa m_config;
    QPointer<data::ClientDataSet> BaseClient;
    bool Preparar = true;
    bool m_menuServicos = false;

    // Field name = select-list expression, one per result field.
    QStringList ExpressoesCampos;
    QString DescricaoFiltro;
    int PesquisasComResultado = 0;
    QString UltimaPesquisa;

    data::ClientDataSet *cdsCriterio = nullptr;
    data::ClientDataSet *cdsFind = nullptr;
    QComboBox *cboCampo = nullptr;
    QComboBox *cboOperString = nullptr;
    QComboBox *cboOperNumerico = nullptr;
    QLineEdit *edtArgumento = nullptr;
    widgets::DBGrid *gridCriterio = nullptr;
    widgets::DBGrid *GridFind = nullptr; // sorted by a click on a title
    QLabel *lblTotReg = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnRemover = nullptr;
    QPushButton *btnLocalizar = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancela = nullptr;
    QPushButton *dxButton2 = nullptr; // "&Visualizar"
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSalvar = nullptr;
    QMenu *pupServico = nullptr; // the services' print menu
    QAction *Imprimirrelaodeservios1 = nullptr;
    QAction *Imprimircomposiesdosserviosacima1 = nullptr;

    QWidget *m_paginaCriterios = nullptr;
    QWidget *m_botoes = nullptr;
    QString m_titulo;
    bool m_resultado = false;
    bool m_criterioAcrescentado = false; // tomarCriterio appended a row
    QEventLoop *m_laco = nullptr;
    std::unique_ptr<reports::ImpressaoResultado> m_impressao;
};

// The composition report's lines for the services found: the code as "00000", " - ", the
// description; `fonte` gets the source when every row has the same one, else stays empty.
QStringList LinhasComposicoes(data::ClientDataSet &resultado, QString &fonte);

} // namespace vosk::shell
