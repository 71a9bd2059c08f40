#pragma once

#include "client/pricebase/ImagensCatalogo.h"
#include "client/pricebase/JanelaCatalogo.h"
#include "client/pricebase/PrecosJanela.h"
#include "client/pricebase/calc/CalculoComposicao.h"
#include "client/shell/DBDetalheFrm.h"

#include <QHash>
#include <QStringList>

#include <functional>

class QLabel;
class QDialog;
class QPushButton;
class QTabWidget;

namespace vosk::widgets {
class BarraRichEdit;
class DBGrid;
class DBRichEdit;
class DataSource;
} // namespace vosk::widgets

namespace vosk::shell {
class TFindInsumoForm;
class TDBFindForm;
} // namespace vosk::shell

namespace vosk::pricebase {

// "Serviço": the catalogue services with their price rows per period (newest first), the
// synthetic composition of the shown price row edited in place (F4 an input, F5 an auxiliary
// service), the analytic composition and the six totals priced by the engine as the user types,
// the revision of a published service into the open period, disabling, deleting, duplicating,
// the where-used list and the complementary description.
class TServicoForm : public shell::TDBDetalheForm
{
    Q_OBJECT
public:
    explicit TServicoForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);
    ~TServicoForm() override;

    data::ClientDataSet *cdsServicoPreco = nullptr;
    data::ClientDataSet *cdsComposicao = nullptr;
    data::ClientDataSet *cdsComposicaoResumo = nullptr;
    data::ClientDataSet *cdsPeriodo = nullptr;
    data::ClientDataSet *cdsConfig = nullptr;
    data::ClientDataSet *cdsFonte = nullptr;
    data::ClientDataSet *cdsGrupoServico = nullptr;
    data::ClientDataSet *cdsFindInsumoPreco = nullptr;
    data::ClientDataSet *cdsFindServicoPreco = nullptr;

    QLabel *lblPeriodo = nullptr; // "Período: ..."
    QPushButton *btnGrupoServico = nullptr;
    QTabWidget *pgcComposicao = nullptr;
    QWidget *tabPeriodos = nullptr;
    QWidget *tabSintetica = nullptr;
    QWidget *tabAnalitica = nullptr;
    QWidget *tabDescricao = nullptr;
    QWidget *tabImagens = nullptr; // "Imagens Relacionadas"
    PaginaImagens *pagImagens = nullptr;
    widgets::DBGrid *gridPeriodos = nullptr;
    widgets::DBGrid *gridSintetica = nullptr;
    widgets::DBGrid *gridAnalitica = nullptr;
    widgets::DBRichEdit *redDescricao = nullptr;
    widgets::BarraRichEdit *barraDescricao = nullptr;
    QLabel *lblLinhaColuna = nullptr; // "Linha: ... Coluna: ..."
    // The totals bands under the two grids: "Equipamentos", "Materiais", "Mão-de-obra",
    // "Encargos Sociais", "Serv. Terceiros", "Total do Serviço".
    QList<QLabel *> lblTotaisSintetica;
    QList<QLabel *> lblTotaisAnalitica;
    QAction *actDuplicarServico = nullptr;
    QAction *actExibirServicos = nullptr;

    shell::TFindInsumoForm *FindInsumoForm = nullptr;
    shell::TDBFindForm *FindServicoForm = nullptr;

    int ModoFontes = 0; // 1: the legacy sources DUVAK and NUVA; 0: every other source
    QStringList FontesEstaticas;

    // Called right after creation: the sources the search offers.
    void DefinirModoFontes(int modo);
    // Shows a service (saving first what is being edited), on its newest price row.
    void AbrirServico(const QString &fonte, int codigo);

    void actInserirExecute() override;
    void actAlterarExecute() override;
    void actExcluirExecute() override;
    void actLocalizarExecute() override;
    void actSalvarExecute() override;
    void actDesfazerExecute() override;
    void actAtualizarExecute() override;
    void dtsCadastroStateChange() override;
    void actDuplicarServicoExecute();
    void actExibirServicosExecute();
    void pgcComposicaoChange();
    // F4 ('I') and F5 ('S') on the code column: the item search for the current row.
    void dbxInsumoServicoCustomDlg(QChar tipo);
    // The group picker (not while browsing); `escolher` shows the dialog and answers whether
    // OK was pressed (tests answer for the user).
    void cbxGrupoServicoCustomDlg();
    std::function<bool(QDialog &)> executarDialogo;

    // Prices the composition being shown and writes the analytic rows and the price row's
    // totals (while inserting or editing).
    void MontarComposicaoAnalitica();
    // The pricing of the composition as the grid holds it now.
    const ResultadoComposicao &resultado() const { return m_resultado; }
    // The period of the shown price row.
    Periodo PeriodoMostrado() const;
    const PrecosJanela &precos() const { return m_precos; }

    // The where-used list opens a service in the main window's services window; by default in
    // this one.
    std::function<void(const QString &fonte, int codigo)> abrirServicoExterno;

    // Ctrl+P: the composition report of the shown service, its price row's period and the page
    // shown; the report windows' library installs what opens it (nothing until it does).
    struct PedidoComposicao
    {
        QString fonte;
        int codigo = 0;
        Periodo periodo;
        enum class Pagina { Sintetica, Analitica, Outra } pagina = Pagina::Outra;
    };
    static std::function<void(const PedidoComposicao &)> &ImprimirComposicao();
    void actImprimirExecute() override;

protected:
    void FormCreate() override;
    void AposExibir() override;

private:
    void criarPaginas();
    void CarregarReferencias();
    void criarConjuntos();
    void prepararCamposComposicao();
    void prepararCamposResumo();
    void configurarGradeSintetica();
    void CalcularDireitos(bool regraEstaticas);
    void AplicarFiltroAberto();
    void AtualizarTotais();
    void AtualizarTitulo();
    void CarregarComposicao(bool forcar = false);
    void Recalcular();
    QList<LinhaComposicao> LerComposicao() const;
    void GravarCustosLinha();
    void SincronizarResumo();
    void EditarGrades(bool editar);
    bool VerificarDesabilitar();
    qint64 Contar(const QString &sql);
    Periodo PeriodoAberto() const;
    bool PeriodoFechado(const Periodo &p) const;
    bool FonteReferencia(const QString &fonte) const;
    QString Responsavel() const;
    void cdsComposicaoNewRecord();
    void cdsComposicaoBeforePost();
    void cdsComposicaoCalcFields();
    void cdsComposicaoResumoCalcFields();
    void comp_in_tipoValidate();
    void comp_nr_codigoValidate();
    void cdsServicoPrecoBeforeEdit();

    void AbrirFotoItem();

    PrecosJanela m_precos;
    MiniaturasGrade m_miniaturas;
    ResultadoComposicao m_resultado;
    QHash<QString, qsizetype> m_linhaPorChave; // "T|FONTE|codigo" -> m_resultado.linhas
    QHash<QString, qsizetype> m_resumoPorChave; // "FONTE|codigo" -> m_resultado.resumo
    widgets::DataSource *dtsServicoPreco = nullptr;
    widgets::DataSource *dtsComposicao = nullptr;
    widgets::DataSource *dtsComposicaoResumo = nullptr;
    bool m_segurarAnalitica = false; // during a save and the copy of a revision
    bool m_sincronizando = false;
    bool m_referenciasCarregadas = false;
};

// The rights of the services window: those of the catalogue windows for "Alterar"
// ("Excluir" and "Excluir imagem" follow it), "Inserir", "Duplicar Serviço" and "Adicionar
// imagem".
using DireitosServico = DireitosCatalogo;

// The rights of the services window while browsing: "Alterar" for an own source, or for the
// source "VOSK" on the central installation (default source "VOSK", first index "DUVAK");
// never for a static source after a search; "Inserir", "Alterar" and "Duplicar Serviço" for
// the roles "ro_admin" and "ro_servico" only; nothing of it in the legacy sources' mode.
DireitosServico CalcularDireitosServico(const SituacaoDireitos &s);

// The key of a composition row in the engine's result.
QString ChaveLinha(QChar tipo, const QString &fonte, int codigo);

} // namespace vosk::pricebase
