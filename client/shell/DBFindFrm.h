#pragma once

#include "client/data/ClientDataSet.h"

#include "client/shell/ChildFrm.h"
#include "client/shell/PesquisaSql.h"

#include <QPointer>

class QComboBox;
class QEventLoop;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vosk::data {
class ConnectionBroker;
}

namespace vosk::widgets {
class DBGrid;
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
    QPushButton *dxButton2 = nullptr; // "&Visualizar": with the report engine
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSalvar = nullptr;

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
};

} // namespace vosk::shell
