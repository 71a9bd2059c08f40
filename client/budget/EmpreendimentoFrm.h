#pragma once

#include "client/budget/ConjuntosEmpreendimento.h"
#include "client/budget/EspelhoEmpreendimento.h"
#include "client/budget/calc/NumeracaoItens.h"
#include "client/budget/calc/TotaisPlanilha.h"
#include "client/shell/DBFrm.h"

#include <QList>
#include <QSet>

#include <functional>
#include <memory>

class QAction;
class QBoxLayout;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QModelIndex;
class QTabWidget;
class QToolButton;

namespace vosk::widgets {
class DataSource;
class DBGrid;
class DBRecordView;
} // namespace vosk::widgets

namespace vosk::shell {
class TDBFindForm;
}

namespace vosk::budget {

struct ServicoEscolhido;
class TAnalisePropostaForm;
class TDlgConfCalculoForm;
class BaseReferencia;
struct PaginasServicos;

// The budget editor: one undertaking with its works and the budget sheet of each work, in a
// notebook of 14 pages. The record and works (EmpreendimentoFrm.cpp, EmpreendimentoObras.cpp),
// the pages and their navigation (EmpreendimentoNavegacao.cpp), the sheet's commands
// (EmpreendimentoPlanilha.cpp), the price of a row and the sheet's totals
// (EmpreendimentoPreco.cpp) are kept apart. The pages of the other sheets show their rows
// read-only.
class TEmpreendimentoForm : public shell::TDBForm
{
    Q_OBJECT
public:
    explicit TEmpreendimentoForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);
    ~TEmpreendimentoForm() override;

    ConjuntosEmpreendimento c;
    data::ClientDataSet *cdsPeriodo = nullptr; // closed periods, the latest first
    data::ClientDataSet *cdsConfig = nullptr;
    data::ClientDataSet *cdsEmpresa = nullptr;
    data::ClientDataSet *cdsGetServico = nullptr; // the base service of a typed code
    data::ClientDataSet *cdsGetInsumo = nullptr; // the base input of a typed code
    data::ClientDataSet *cdsGrupoInsumo = nullptr;
    widgets::DataSource *dtsEmpreendimento = nullptr; // the record's controls
    widgets::DataSource *dtsObra = nullptr;
    widgets::DataSource *dtsOrcamento = nullptr;

    QTabWidget *nbkEmpreendimento = nullptr;
    QList<QWidget *> paginas; // by index, pagEmpreendimento ... pagFrete
    QMenu *mmiNavegacao = nullptr;
    QList<QAction *> acoesNavegacao; // tags 0 to 15
    QAction *Escondervalores1 = nullptr; // "Omitir valores (edição rápida)"
    QAction *actCalcular = nullptr;

    // Page 0: the record and the works.
    widgets::DBRecordView *rvpEmpreendimento = nullptr;
    widgets::DBGrid *gridObras = nullptr;
    QLabel *lblTotaisEmpreendimento = nullptr;
    // Page 4: the work.
    widgets::DBRecordView *rvpObra = nullptr;
    QToolButton *btnInserirObra2 = nullptr;
    QToolButton *btnPrevObra1 = nullptr;
    QToolButton *btnNextObra1 = nullptr;
    // Page 5: the budget sheet.
    widgets::DBGrid *gridPlanilha = nullptr;
    QLabel *LblTituloPlanilha = nullptr;
    QLabel *lblTotaisObra = nullptr;
    QToolButton *btnLeft = nullptr;
    QToolButton *btnRight = nullptr;
    QToolButton *btnUp = nullptr;
    QToolButton *btnDown = nullptr;
    QToolButton *btnPrevObra2 = nullptr;
    QToolButton *btnNextObra2 = nullptr;
    QToolButton *btnComboObra1 = nullptr;
    QMenu *pupObra = nullptr;

    shell::TDBFindForm *FindServico = nullptr;
    shell::TDBFindForm *FindInsumo = nullptr;

    // Unit-wide state (false when the window opens).
    bool NovoEmpreendimento = false;
    bool CalculoPendente = true;
    bool Processando = false;
    bool AjustandoPlanilha = false;
    bool ExcluindoGrupo = false;
    bool AtualizandoEmpreendimento = false;
    double PercentualBDI = 0;
    QList<int> ObrasPercentuais;

    // --- record (EmpreendimentoFrm.cpp)
    void actLocalizarExecute() override;
    void actInserirExecute() override;
    void actAlterarExecute() override;
    void actDesfazerExecute() override;
    void actSalvarExecute() override;
    void dtsCadastroStateChange() override;
    void cdsCadastroReconcileError(
        data::ClientDataSet &dataSet, const data::ReconcileError &erro) override;
    bool HaAlteracoesPendentes() const override;
    void cdsCadastroNewRecord();
    void AtualizarAcoes();
    bool SomenteConsulta() const;

    // --- works (EmpreendimentoObras.cpp)
    void btnInserirObra2Click();
    void btnInserirObra1Click();
    void btnPrevObraClick();
    void btnNextObraClick();
    void SelecionarObraMenu(int obra);
    void cdsObraNewRecord();
    void MontarMenuObras();
    void cdsObraFatorChange();

    // --- navigation (EmpreendimentoNavegacao.cpp)
    void MostrarPagina(int indice);
    void nbkEmpreendimentoPageChanged(int indice);
    bool ExigirSalvarNovo();

    // --- the sheet's commands (EmpreendimentoPlanilha.cpp)
    void InserirItem();
    void ExcluirItem();
    void btnLeftClick();
    void btnRightClick();
    void btnUpClick();
    void btnDownClick();
    void AlternarGrupoAtual();
    bool gridPlanilhaKeyDown(QKeyEvent *event);
    void AtualizarBotoesPlanilha();

    // --- price and totals (EmpreendimentoPreco.cpp)
    void cdsOrcamentoBeforePost();
    void cdsOrcamentoAfterPost();
    void cdsOrcamentoAfterDelete();
    void cdsOrcamentoserv_nr_codigoValidate();
    void LocalizarItem(QChar tipo); // 'S' services (F4), 'I' inputs (F5)
    void CalcularTotaisPlanilha(bool completo);
    void LerEspelho(); // the budget as the calculations see it, read again
    Orcamento &Espelho() { return m_orcamento; }
    int ObraAtual() const;

    // --- the undertaking as a whole: open, delete, duplicate, close, the record's commands and
    //     captions, the reference period (EmpreendimentoCiclo.cpp)
    QAction *actDuplicacaoEmpreendimento = nullptr; // "Duplicar Empreendimento"
    QToolButton *btnObraUp = nullptr;
    QToolButton *btnObraDown = nullptr;
    QComboBox *cbxReferencia = nullptr; // the closed periods
    // Opens a service of the price base in the services window (set by the main window).
    std::function<void(const QString &fonte, int codigo)> abrirServicoExterno;
    void actExcluirExecute() override;
    void actAtualizarExecute() override;
    void actDuplicacaoEmpreendimentoExecute();
    void AbrirEmpreendimento(int codigo);
    void PrepararEmpreendimentoAberto();
    void AtualizarComandosRegistro();
    QString LegendaBDI(int painel) const; // pnlBDI1 ... pnlBDI4
    void PreencherReferencias();
    void cdsCadastroReferenciaValidate(int indice);

    // --- the order of the works (EmpreendimentoOrdemObras.cpp)
    void btnObraUpClick();
    void btnObraDownClick();
    void TrocarObras(bool subir);

    // --- the sheet's views, editable cells and the item properties panel
    //     (EmpreendimentoVisoes.cpp)
    QMenu *pupExibirCustoVenda = nullptr;
    QToolButton *btnExibirCustoVenda = nullptr;
    QAction *PlanilhadeCusto1 = nullptr; // "Planilha de Custo"
    QAction *PlanilhadeVenda1 = nullptr; // "Planilha de Venda"
    QToolButton *btnProriedadeItem = nullptr;
    QFrame *pnlPropriedadeItem = nullptr;
    QComboBox *cbxTipoItem = nullptr;
    QWidget *edtPercentualItem = nullptr; // orca_pr_bdi_lici
    QToolButton *btnOK = nullptr; // "Fechar"
    void AplicarModoExibicao(QChar modo); // 'S' cost or sale, anything else without values
    bool PodeEditarCelula(const QString &campo) const;
    void btnProriedadeItemClick();
    void cbxTipoItemChange(int indice);
    void btnOKClick();
    void cdsOrcamentoORCA_IN_TIPO_VALORValidate(data::Field &campo);

    // --- moving into another group, several services, opening a service
    //     (EmpreendimentoSubitens.cpp)
    QToolButton *btnMoveSubItens = nullptr;
    QToolButton *btnInserirServicos = nullptr;
    void btnMoveSubItensClick();
    void btnInserirServicosClick();
    void InserirServicos(const QList<ServicoEscolhido> &servicos);
    void AbrirServicoLocalizado();
    // --- the calculation (EmpreendimentoCalculo.cpp)
    TDlgConfCalculoForm *DlgConfCalculo = nullptr; // "Opções de Cálculo", kept with the window
    bool MostrarOpcoesCalculo = false; // set by the calculate buttons
    bool BDIPendente = false;
    QToolButton *btnCalcularEmpreendimento1 = nullptr; // pages 0, 4 and 5
    QToolButton *btnCalcularEmpreendimento2 = nullptr;
    QToolButton *btnCalcularEmpreendimento3 = nullptr;
    QToolButton *btnReimportServico1 = nullptr;
    QToolButton *btnReimportServico4 = nullptr;
    QToolButton *btnReimportServico5 = nullptr;
    void btnCalcularEmpreendimento1Click();
    void btnCalcularEmpreendimento2Click();
    void btnCalcularEmpreendimento3Click();
    void CalcularEmpreendimento();
    void VerificarInconsistencias();
    void ReimportarServicos();
    // Before a save: offers the calculation while one is pending and the sheet has rows.
    void PerguntarCalculoAoSalvar();
    void AtualizarBotoesCalculo(); // none for the consultation role or without an undertaking
    ConfiguracaoCalculo ConfiguracaoDoCalculo();
    QStringList BasesEstaticas() { return ConfiguracaoDoCalculo().fontesEstaticas; }
    Empreendimento LerEmpreendimentoAberto();
    void EscreverEmpreendimentoAberto(const Empreendimento &empreendimento);
    // --- services and inputs pages (EmpreendimentoServicos.cpp)
    PaginasServicos *ps = nullptr;
    void montarPaginasServicos();
    void liberarPaginasServicos();
    void MontarComposicaoAnalitica();
    void RecarregarCustosServicos();

    // --- editing a row in place: a typed quantity or unit cost re-prices the row, the
    //     description's dialog, the check box of a group (EmpreendimentoEdicao.cpp)
    bool ValidandoQuantidade = false;
    bool CliqueIdentacao = false;
    void cdsOrcamentoorca_qn_quantidade_unicoValidate(bool quantidade);
    void cbxDescItemCustomDlg();
    void chkIdentacaoMouseDown(const QModelIndex &indice);
    void gridPlanilhaBotaoClicado(const QString &campo);

    // --- duplicating a work (EmpreendimentoDuplicarObra.cpp)
    QToolButton *btnDuplicarObra1 = nullptr; // page 0
    QToolButton *btnDuplicarObra2 = nullptr; // page 4
    void btnDuplicarObra1Click();
    void btnDuplicarObra2Click();
    void DuplicarObraAtual();
    void somarInsumosCopiados();

    // --- an imported undertaking restructured (EmpreendimentoReestruturacao.cpp)
    void OferecerReestruturacao();
    void ReestruturarEmpreendimento();

    // --- the proposal analysis of the current work (EmpreendimentoAnalise.cpp)
    QToolButton *btnAnalise1 = nullptr; // hidden, on the budget page
    QToolButton *btnAnalise2 = nullptr; // "Analisar a Proposta da Obra", on the work page
    void btnAnalise1Click();
    void btnAnalise2Click();
    TAnalisePropostaForm *AnaliseAberta() const;

protected:
    void FormCreate() override;
    void AposExibir() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void montarPaginas();
    void montarPaginaEmpreendimento(QWidget *pagina);
    void montarPaginaObra(QWidget *pagina);
    void montarPaginaPlanilha(QWidget *pagina);
    void montarPaginaSomenteLeitura(QWidget *pagina, data::ClientDataSet *ds);
    void montarNavegacao();
    void montarCiclo();
    void montarVisoes();
    void montarSubitens();
    void montarEdicaoPlanilha();
    void montarDuplicarObra();
    void montarAnalise();
    void prepararAbrirServico();
    void atualizarEditabilidade();
    void prepararConjuntos();
    void prepararPesquisas();
    void aplicarPlanilha(const ResultadoPlanilha &resultado);
    void aposComandoPlanilha();
    void atualizarTotaisMostrados();
    void salvarUmaVez();
    void montarCalculo();
    void substituirFontes();
    std::unique_ptr<BaseReferencia> criarBase();
    QList<widgets::DBGrid *> m_gradesLeitura;
    Orcamento m_orcamento;
    // The works whose rows in m_orcamento are known to be those of their sheets: a row posted
    // in one of them needs no new reading of the sheet; a post or delete of a work's row that
    // the window's row events do not follow takes that work out.
    QSet<int> m_linhasEspelhadas;
    int m_codigoRecusado = 0;
    bool m_chaveRecusada = false;
    bool m_ultimaTentativa = false;
};

// The horizontal bar of a page that holds the named button (new buttons join it), and a new
// button of a page.
QBoxLayout *BarraDoBotao(QWidget *pagina, const char *botao);
QToolButton *BotaoDaPagina(QWidget *pagina, const char *nome, const char *texto, const char *dica);

} // namespace vosk::budget
