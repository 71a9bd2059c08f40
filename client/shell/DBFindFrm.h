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

// The search dialog: the user stacks criteria (field, operator, argument) over the caller's
// statement, searches, and picks a row; the caller's BaseClient is then reopened with its
// parameters taken from that row. Closing only hides it: one instance serves many searches.
//
// The caller sets BaseClient, SQLFind (and, as it needs, SQLEstrutura, RotulosCampos,
// InvisibleFields, FieldsTitleWidth, FieldSearch, RowHeightPercent, the title band), sets
// Preparar after changing any of them, and calls Executar.
class TDBFindForm : public TChildForm
{
    Q_OBJECT
public:
    explicit TDBFindForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);
    ~TDBFindForm() override;

    QPointer<data::ClientDataSet> BaseClient;
    QStringList SQLFind;
    QStringList SQLEstrutura; // given: run instead of SQLFind + an empty condition
    QString FieldSearch;
    QStringList InvisibleFields;
    QStringList FieldsTitleWidth;
    QStringList RotulosCampos; // "field=caption"
    int RowHeightPercent = 100;
    bool Preparar = true;

    // Field name = select-list expression, one per result field.
    QStringList ExpressoesCampos;
    QString DescricaoFiltro;
    int PesquisasComResultado = 0;
    QString UltimaPesquisa; // the statement of the last search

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
    // The services' print menu: with pupServicoTag (the menu's Tag) above 0, "&Imprimir" drops
    // it down instead of printing the list.
    QMenu *pupServico = nullptr;
    int pupServicoTag = 0;
    QAction *Imprimirrelaodeservios1 = nullptr;
    QAction *Imprimircomposiesdosserviosacima1 = nullptr;

    // Opens the composition report window with these lines ("00012 - description") and, when
    // every row found has the same one, that source. Installed by the report windows' library
    // at start-up; while none is, the menu's entry stays disabled.
    using AbridorComposicoes = std::function<void(const QStringList &linhas, const QString &fonte)>;
    static AbridorComposicoes &AbrirComposicoes();

    // The title band ("Localização de ..."), also after FormCreate.
    void definirTitulo(const QString &titulo);
    // Prepares when asked, shows the dialog modally; true when a row was chosen and BaseClient
    // reopened on it.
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
    // Reopens BaseClient with the parameters of the chosen row.
    virtual void reabrirBase();
    // The wait dialog while BaseClient is reopened.
    virtual bool mostrarEspera() const { return true; }
    // Where BaseClient's parameters come from.
    virtual data::ClientDataSet *conjuntoEscolhido() const { return cdsFind; }
    data::ConnectionBroker &broker() const { return m_broker; }
    // The layout pieces heirs rearrange.
    QWidget *paginaCriterios() const { return m_paginaCriterios; }
    QWidget *painelBotoes() const { return m_botoes; }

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

    data::ConnectionBroker &m_broker;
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
