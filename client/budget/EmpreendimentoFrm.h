#pragma once

#include "client/budget/ComandosEstrutura.h"
#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/calc/FormulasPlanilha.h"
#include "client/budget/calc/NumeracaoItens.h"
#include "client/budget/calc/TotaisPlanilha.h"
#include "client/shell/DBFrm.h"

#include <QList>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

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
struct ItemFixo;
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
struct PaginasServicos;

// The budget editor: one undertaking with its works and the budget sheet of each work, in a
// notebook of 14 pages, over the undertaking's document (DocumentoEmpreendimento: the datasets,
// the copy of the budget, the rules and the calculation). The record and works
// (EmpreendimentoFrm.cpp, EmpreendimentoObras.cpp), the pages and their navigation
// (EmpreendimentoNavegacao.cpp), the sheet's commands (EmpreendimentoPlanilha.cpp), the searches
// (EmpreendimentoPreco.cpp) are kept apart, and so are the schedules
// (EmpreendimentoCronograma.cpp) and the cost sheets' pages (EmpreendimentoBDI.cpp,
// EmpreendimentoEncargos.cpp, EmpreendimentoAdminLocal.cpp, EmpreendimentoFrete.cpp).
class TEmpreendimentoForm : public shell::TDBForm
{
    Q_OBJECT
public:
    explicit TEmpreendimentoForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);
    ~TEmpreendimentoForm() override;

    // The undertaking without widgets: its datasets, the copy of its budget, what is pending.
    DocumentoEmpreendimento &Documento() const { return *m_doc; }
    ConjuntosEmpreendimento c;
    data::ClientDataSet *cdsPeriodo = nullptr; // closed periods, the latest first
    data::ClientDataSet *cdsConfig = nullptr;
    data::ClientDataSet *cdsEmpresa = nullptr;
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
    void AtualizarAcoes();
    bool SomenteConsulta() const;

    // --- works (EmpreendimentoObras.cpp)
    void btnInserirObra2Click();
    void btnInserirObra1Click();
    void btnPrevObraClick();
    void btnNextObraClick();
    void SelecionarObraMenu(int obra);
    void MontarMenuObras();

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

    // --- the searches by F4 and F5 (EmpreendimentoPreco.cpp)
    void LocalizarItem(QChar tipo); // 'S' services (F4), 'I' inputs (F5)
    // "Calcular Totais": every row of every work priced again.
    void CalcularTotaisPlanilha(bool completo);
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
    // --- services and inputs pages (EmpreendimentoServicos.cpp)
    PaginasServicos *ps = nullptr;
    void montarPaginasServicos();
    void liberarPaginasServicos();
    // --- a service's composition: the code search, the standard and the layouts it steers
    //     (EmpreendimentoComposicao.cpp)
    QComboBox *dbxPadrao = nullptr; // "D.N.E.R." D, "Custo Unitário" U
    void dbxInsumoServicoCustomDlg();
    void dbxPadraoEnter();
    void dbxPadraoExit();
    void pgcComposicaoChange();
    // --- the schedules, pages 3 and 8 (EmpreendimentoCronograma.cpp)
    data::ClientDataSet *cdsCronograma = nullptr; // the current work's, one row per budget row
    data::ClientDataSet *cdsCronogramaEmp = nullptr; // every work's rows over the periods
    widgets::DBGrid *gridCronograma = nullptr;
    widgets::DBGrid *gridCronogramaEmp = nullptr;
    QLabel *lblNomeObra9 = nullptr;
    QLabel *lblNomeObra4 = nullptr;
    void MontarCronogramaObra();
    void MontarCronogramaEmpreendimento();
    void MostrarCronograma(int pagina); // turning to page 3 or 8: with the wait dialog
    // A percentage typed in the work grid, accepted: the stored rows and the grid rewritten.
    void AplicarEdicaoCronograma();
    // The calculation's step: the works to calculate (all when empty) from the run's budget.
    void CalcularCronogramas(const QList<int> &obrasSelecionadas);
    // --- the social-charges sheets, pages 10 and 11 (EmpreendimentoEncargos.cpp); sheet 1 is
    //     the hourly one, sheet 2 the monthly one
    widgets::DBGrid *gridEncargoSocial = nullptr;
    widgets::DBGrid *gridEncargoSocial2 = nullptr;
    QLabel *lblEncargoSocial = nullptr; // the footers' percentages
    QLabel *lblEncargoSocial2 = nullptr;
    bool EntrarPaginaEncargos(int planilha); // false when the page is left at once
    void cbxInsumoEncargoCustomDlg();
    // --- the BDI sheet, page 9 (EmpreendimentoBDI.cpp)
    widgets::DBGrid *gridBDI = nullptr;
    QLabel *LblTituloBDI = nullptr;
    QLabel *pnlBDI4 = nullptr; // the footer's caption
    QLabel *lblBDI = nullptr; // empr_pr_bdi
    QToolButton *btnVoltarBDI = nullptr;
    QToolButton *btnAvancarBDI = nullptr;
    QToolButton *btnSubirBDI = nullptr;
    QToolButton *btnBaixarBDI = nullptr;
    void EntrarPaginaBDI();
    void PerguntarRecalculoBDI(); // entering the budget sheet while the BDI sheet changed
    void dbxInsumoBDICustomDlg();
    void InserirItemBDI(); // Insert
    // The outline commands of the sheet, and its actions "Voltar", "Avançar", "Subir Item",
    // "Baixar Item" (Ctrl+arrows on the page).
    std::optional<ComandosEstrutura> EstruturaBDI;
    QList<QAction *> acoesBDI;

    // --- the three local-administration sheets, page 12 (EmpreendimentoAdminLocal.cpp)
    widgets::DataSource *dtsEmpreendimentoAdminLocal = nullptr;
    widgets::DBGrid *gridAdminLocal = nullptr;
    QLabel *lblAdminLocal = nullptr;
    QLabel *txtTotalAdminLocal = nullptr; // "Valor Total"
    QMenu *mmiAdminLocal = nullptr; // the three sheets in the navigation menu
    QList<QAction *> acoesAdminLocal; // "Voltar", "Avançar", "Subir Item", "Baixar Item"
    void MostrarAdminLocal(int numero);
    void PrepararAdminLocal(int numero);
    void RenumerarPlanilhaAdminLocal();
    void InserirItemAdminLocal();
    void dbxInsumoDlgAdminLocalCustomDlg();
    // --- the freight sheet, page 13 (EmpreendimentoFrete.cpp)
    widgets::DBGrid *gridPlanilhaFrete = nullptr;
    void PrepararPlanilhaFrete();
    void dbxInsumoFreteCustomDlg(int lado);
    // --- the complementary items appended to the sheet (EmpreendimentoItensComplementares.cpp)
    QToolButton *btnInsereItensComplementares = nullptr;
    QMenu *pupItenComplementares = nullptr;
    void montarItensComplementares();
    void mniInsereAdminLocalClick();
    void mniInsereEquipeDirigenteClick();
    void mniInsereManutencaoCanteiroClick();
    void mniInsereApoioProducaoClick();
    void mniInsereEncargosComplementaresClick();
    void mniInsereFreteClick();

    // --- editing a row in place: the description's dialog, the check box of a group
    //     (EmpreendimentoEdicao.cpp)
    void cbxDescItemCustomDlg();
    void chkIdentacaoMouseDown(const QModelIndex &indice);
    void gridPlanilhaBotaoClicado(const QString &campo);

    // --- duplicating a work (EmpreendimentoDuplicarObra.cpp)
    QToolButton *btnDuplicarObra1 = nullptr; // page 0
    QToolButton *btnDuplicarObra2 = nullptr; // page 4
    void btnDuplicarObra1Click();
    void btnDuplicarObra2Click();
    QToolButton *BotaoDeObra(int pagina, const char *nome, const char *vizinho, const char *legenda,
        const char *dica, void (TEmpreendimentoForm::*acao)());
    void SalvarSemCalculo();
    bool ConfirmarComandoDeObra(const QString &pergunta);

    // --- deleting a work (EmpreendimentoExcluirObra.cpp)
    QToolButton *btnExcluirObra1 = nullptr; // page 0
    QToolButton *btnExcluirObra2 = nullptr; // page 4
    void btnExcluirObra1Click();
    void btnExcluirObra2Click();
    void RenumerarObras(int de, int para);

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
    bool FormKeyDown(QWidget *controle, QKeyEvent *tecla) override;

private:
    void montarPaginas();
    void montarPaginaEmpreendimento(QWidget *pagina);
    void montarPaginaObra(QWidget *pagina);
    void montarPaginaPlanilha(QWidget *pagina);
    void montarNavegacao();
    void montarCiclo();
    void montarVisoes();
    void montarSubitens();
    void montarEdicaoPlanilha();
    void montarDuplicarObra();
    void montarExcluirObra();
    void montarAnalise();
    void prepararAbrirServico();
    void atualizarEditabilidade();
    void prepararDocumento();
    void prepararPesquisas();
    void moverLinha(ComandoNumeracao comando);
    void aplicarPlanilha(const ResultadoPlanilha &resultado);
    void atualizarTotaisMostrados();
    void salvarUmaVez();
    void montarCalculo();
    void montarComposicao();
    void montarCronograma();
    void mostrarCronogramaEmpreendimento(const CronogramaEmpreendimento &grade);
    void ligarEdicaoCronograma();
    void montarPaginaAdminLocal(QWidget *pagina);
    void montarPaginaFrete(QWidget *pagina);
    std::unique_ptr<ComandosEstrutura> m_estruturaAdminLocal;
    void substituirFontes();
    void montarEncargosSociais();
    void mostrarPercentualEncargos();
    void montarPaginaBDI();
    void mostrarBDI();
    void escolherInsumoDaLinha(data::ClientDataSet &ds, widgets::DBGrid *grade);
    DocumentoEmpreendimento *m_doc = nullptr;
    bool m_chaveRecusada = false;
    bool m_ultimaTentativa = false;
    QString m_padraoLembrado;
    std::shared_ptr<EdicaoCronograma> m_edicaoCronograma; // the work grid as last built
    QString m_layoutComposicao, m_layoutResumo;
};

// The kinds of BDI and social charges: "Arbitrado" (A, typed) and "Calculado" (C, from the
// sheet).
QList<widgets::ItemFixo> TiposCalculo();

// The horizontal bar of a page that holds the named button (new buttons join it), and a new
// button of a page.
QBoxLayout *BarraDoBotao(QWidget *pagina, const char *botao);
QToolButton *BotaoDaPagina(QWidget *pagina, const char *nome, const char *texto, const char *dica);

} // namespace vosk::budget
