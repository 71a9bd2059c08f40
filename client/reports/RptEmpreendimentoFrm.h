#pragma once

#include "client/data/ClientDataSet.h"
#include "client/reports/RptFrm.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QToolButton;

namespace vosk::shell {
class TDBFindForm;
}

namespace vosk::reports {

class ExecucaoRelatorios;

// "Relatórios do Empreendimento": the undertaking by its code (typed or searched), the
// reference period printed in the headers, the reports of the whole undertaking (tab "Por
// Empreendimento") or of the works chosen in the grid (tab "Por Obra") with their options, and
// one run that prints every chosen report on the device of the button pressed.
class TRptEmpreendimentoForm : public TRptForm
{
    Q_OBJECT
public:
    explicit TRptEmpreendimentoForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);
    ~TRptEmpreendimentoForm() override;

    // The budget editor's print command: the undertaking's code put in and loaded.
    void AbrirEmpreendimento(qint64 codigo);

    void GerarRelatorio() override { GerarRelatorios(); }
    // Prints every chosen report of the undertaking in the code box on `Dispositivo`.
    void GerarRelatorios();

private:
    data::ClientDataSet cdsEmpreendimentos;
    data::ClientDataSet cdsObras;

    // Top and bottom.
    QLineEdit *edtCodigo = nullptr;
    QToolButton *btnLocalizar = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QComboBox *dbxMes = nullptr;
    QLineEdit *edtOrdem = nullptr;
    QSpinBox *edtAno = nullptr;
    QTabWidget *pgcEmprObra = nullptr;

    // Tab "Por Empreendimento".
    QCheckBox *chkEmprResumoPlanilhas = nullptr;
    QCheckBox *chkShowBDI3 = nullptr, *chkShowData3 = nullptr, *chkShowPedidoConvenio3 = nullptr,
              *chkImprimirResponsavel3 = nullptr;
    QCheckBox *chkEmprPlanilhaOrcamentaria = nullptr;
    QRadioButton *rdbPlanilhaVenda = nullptr, *rdbPlanilhaCusto = nullptr;
    QCheckBox *chkShowBDI1 = nullptr, *chkShowData1 = nullptr, *chkShowPedidoConvenio1 = nullptr,
              *chkImprimirResponsavel1 = nullptr;
    QCheckBox *chkEmprRelacaoServicosSintetico = nullptr;
    QCheckBox *chkEmprRelacaoServicosAnalitico = nullptr;
    QRadioButton *rdbEmprRelacaoServicosTodos = nullptr, *rdbEmprRelacaoServicosSelecao = nullptr;
    QListWidget *lstEmprCompSelFontes = nullptr;
    QPushButton *btnEmprRelacaoServicosAdd = nullptr, *btnEmprRelacaoServicosAddRemove = nullptr;
    QListWidget *lstEmprCompSel = nullptr;
    QCheckBox *chkEmprCurvaABCInsumo = nullptr, *chkEmprCurvaABCServico = nullptr;
    QCheckBox *chkEmprCronograma = nullptr;
    QRadioButton *rdbCronObraEmpr = nullptr, *rdbCronItemEmpr = nullptr,
                 *rdbCronSubItemEmpr = nullptr;
    QCheckBox *chkShowBDI2 = nullptr, *chkShowData2 = nullptr, *chkImprimirResponsavel2 = nullptr;
    QCheckBox *chkEmprInsumos = nullptr, *chkPrecoInsumo = nullptr;
    QCheckBox *chkPlanilhaBDI = nullptr, *chkPlanilhaEncargoSocial = nullptr,
              *chkPlanilhaEncargoSocial2 = nullptr;
    QCheckBox *chkAdminLocal01 = nullptr, *chkAdminLocal02 = nullptr, *chkAdminLocal03 = nullptr;
    QCheckBox *chkEncComplCustoDireto = nullptr, *chkEncComplCustoIndireto = nullptr;

    // Tab "Por Obra".
    QTableWidget *gridObras = nullptr;
    QCheckBox *chkObraPlanilhaOrcamentaria = nullptr;
    QRadioButton *rdbPlanilhaVendaObra = nullptr, *rdbPlanilhaCustoObra = nullptr;
    QCheckBox *chkShowBDI1Obra = nullptr, *chkShowData1Obra = nullptr,
              *chkShowPedidoConvenio1Obra = nullptr;
    QCheckBox *chkObraInsumos = nullptr, *chkPrecoInsumoEmpr = nullptr;
    QCheckBox *chkObraCronograma = nullptr;
    QRadioButton *rdbCronItemObra = nullptr, *rdbCronSubItemObra = nullptr;
    QCheckBox *chkShowBDI2Obra = nullptr, *chkShowData2Obra = nullptr;
    QCheckBox *chkObraRelacaoServicosSintetico = nullptr,
              *chkObraRelacaoServicosAnalitico = nullptr;
    QCheckBox *chkObraCurvaABCInsumo = nullptr, *chkObraCurvaABCServico = nullptr;

    shell::TDBFindForm *DBFindForm = nullptr; // the undertaking search
    shell::TDBFindForm *FindServicoForm = nullptr; // the service search

    QWidget *criarAbaEmpreendimento();
    QWidget *criarAbaObra();
    void ligarOpcoes();

    void edtCodigoExit();
    void btnLocalizarClick();
    void carregarEmpreendimento(qint64 codigo);
    void carregarObras(qint64 codigo);
    void carregarFontes(qint64 codigo);
    void btnEmprRelacaoServicosAddClick();
    void btnEmprRelacaoServicosAddRemoveClick();
    void habilitarSelecao();

    // The run.
    void relatoriosEmpreendimento(ExecucaoRelatorios &x);
    void relatoriosObra(ExecucaoRelatorios &x, qint64 obra);
    qint64 codigoEmpreendimento() const;
};

} // namespace vosk::reports
