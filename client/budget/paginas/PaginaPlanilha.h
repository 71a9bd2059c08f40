#pragma once

#include "client/budget/ComandosEstrutura.h"
#include "client/budget/paginas/Pagina.h"

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QModelIndex;

namespace vosk::widgets {
class DBGrid;
class DataSource;
} // namespace vosk::widgets

namespace vosk::budget {

struct ServicoEscolhido;

// "Planilha da Obra": the current work's budget sheet. Its commands and keys (insert, delete,
// outdent, indent, move, collapse; the searches by F4 and F5), the views of its values (cost,
// sale, quick edit without values) and the cells a row lets the user type in, the item
// properties panel (the value kind), moving a row into another group, several services at once,
// the complementary items, the works menu and the work's totals band. Its files:
// PaginaPlanilha.cpp (building, entering, commands and keys), PaginaPlanilhaVisoes.cpp (views,
// properties, editable cells, totals band), PaginaPlanilhaItens.cpp (searches, move, several
// services, complementary items, the description and the group's check box).
class PaginaPlanilha : public Pagina
{
    Q_OBJECT
public:
    explicit PaginaPlanilha(AmbienteEmpreendimento &ambiente);

    bool Entrar() override;
    void AtualizarAcoes() override;
    void Atualizar() override;
    // The cost view.
    void Reiniciar() override { AplicarModoExibicao(u'S'); }

    // 'S' shows the cost view, or the sale view when it is chosen; anything else the view without
    // values (quick edit: no price columns, no totals bands).
    void AplicarModoExibicao(QChar modo);
    // The sheet is shown at sale prices ("Planilha de Venda").
    bool VistaVenda() const;

    // The sheet's commands (the grid's keys and the buttons).
    void InserirItem();
    void ExcluirItem();
    void btnLeftClick();
    void btnRightClick();
    void btnUpClick();
    void btnDownClick();
    void AlternarGrupoAtual();
    void LocalizarItem(QChar tipo); // 'S' services (F4), 'I' inputs (F5)
    void MontarMenuObras();
    void SelecionarObraMenu(int obra);

private:
    // building (PaginaPlanilha.cpp, PaginaPlanilhaVisoes.cpp, PaginaPlanilhaItens.cpp)
    void montarGrade();
    void montarBarra();
    void montarVisoes();
    void montarPropriedades();
    void montarItensComplementares();
    void aplicarPlanilha(const ResultadoPlanilha &resultado);
    void moverLinha(ComandoNumeracao comando);
    bool gridPlanilhaKeyDown(QKeyEvent *event);
    void AtualizarBotoesPlanilha();
    // views, properties, editable cells, totals (PaginaPlanilhaVisoes.cpp)
    bool PodeEditarCelula(const QString &campo) const;
    void atualizarEditabilidade();
    void atualizarTotaisMostrados();
    void btnProriedadeItemClick();
    void cbxTipoItemChange(int indice);
    void btnOKClick();
    // rows placed into groups, the complementary items, editing in place
    // (PaginaPlanilhaItens.cpp)
    void btnMoveSubItensClick();
    void btnInserirServicosClick();
    void InserirServicos(const QList<ServicoEscolhido> &servicos);
    bool GrupoRecolhido(int idGrupo);
    void mniInsereAdminLocalClick();
    void mniInsereFolhaAdminLocalClick(int folha);
    void mniInsereEncargosComplementaresClick();
    void mniInsereFreteClick();
    bool inserirLinha();
    int inserirGrupoNoFim(const QString &descricao);
    int inserirItem(
        int nivelGrupo, const QString &tipoValor, const QString &descricao, const QString &unidade);
    void inserirAdminLocal(int folha, int nivelGrupo);
    void cbxDescItemCustomDlg();
    void chkIdentacaoMouseDown(const QModelIndex &indice);
    void gridPlanilhaBotaoClicado(const QString &campo);

    widgets::DataSource *dtsOrcamento = nullptr;
    widgets::DBGrid *gridPlanilha = nullptr;
    QLabel *LblTituloPlanilha = nullptr;
    QLabel *lblTotaisObra = nullptr;
    QToolButton *btnLeft = nullptr;
    QToolButton *btnRight = nullptr;
    QToolButton *btnUp = nullptr;
    QToolButton *btnDown = nullptr;
    QToolButton *btnComboObra1 = nullptr;
    QMenu *pupObra = nullptr;
    // the views: "Planilha de Custo", "Planilha de Venda", "Omitir valores (edição rápida)"
    QAction *PlanilhadeCusto1 = nullptr;
    QAction *PlanilhadeVenda1 = nullptr;
    QAction *Escondervalores1 = nullptr;
    QAction *actCalcular = nullptr; // "Calcular Totais"
    // the item properties panel
    QToolButton *btnProriedadeItem = nullptr;
    QFrame *pnlPropriedadeItem = nullptr;
    QComboBox *cbxTipoItem = nullptr;
    QWidget *edtPercentualItem = nullptr; // orca_pr_bdi_lici
    QToolButton *btnMoveSubItens = nullptr;
    QToolButton *btnInserirServicos = nullptr;
    QToolButton *btnInsereItensComplementares = nullptr;
};

} // namespace vosk::budget
