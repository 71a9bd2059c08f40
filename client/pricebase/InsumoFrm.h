#pragma once

#include "client/pricebase/ImagensCatalogo.h"
#include "client/pricebase/JanelaCatalogo.h"
#include "client/pricebase/calc/BasePrecos.h"
#include "client/shell/DBDetalheFrm.h"

#include <QStringList>

#include <functional>

class QDialog;
class QLabel;
class QPushButton;
class QTabWidget;

namespace vosk::widgets {
class DBGrid;
class DBRecordView;
class DataSource;
} // namespace vosk::widgets

namespace vosk::shell {
class TFindInsumoForm;
}

namespace vosk::pricebase {

// "Insumo": the inputs of the price base with their adopted price per period (newest first),
// the equipment data and crew of equipment inputs with the hourly costs recomputed on every
// change, and their pictures; the revision of a reference input into the open period,
// disabling, deleting, duplicating, the where-used list and the group picker.
class TInsumoForm : public shell::TDBDetalheForm
{
    Q_OBJECT
public:
    explicit TInsumoForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);
    ~TInsumoForm() override;

    data::ClientDataSet *cdsInsumoPreco = nullptr;
    data::ClientDataSet *cdsInsumoConversao = nullptr;
    data::ClientDataSet *cdsEquipamento = nullptr;
    data::ClientDataSet *cdsEquipe = nullptr;
    data::ClientDataSet *cdsPeriodo = nullptr;
    data::ClientDataSet *cdsConfig = nullptr;
    data::ClientDataSet *cdsFonte = nullptr;
    data::ClientDataSet *cdsGrupoInsumo = nullptr;
    data::ClientDataSet *cdsCombustivel = nullptr; // the fuels with their prices in the period
    data::ClientDataSet *cdsMaoDeObra = nullptr; // the labour inputs with their prices

    QPushButton *btnGrupoInsumo = nullptr;
    QTabWidget *pgcInsumo = nullptr;
    QWidget *tabPrecos = nullptr; // "Preços"
    QWidget *tabEquipamento = nullptr; // "Equipamento"
    QWidget *tabImagens = nullptr; // "Imagens"
    widgets::DBGrid *gridPrecos = nullptr;
    widgets::DBRecordView *rvpEquipamento = nullptr;
    widgets::DBGrid *gridEquipe = nullptr;
    QLabel *lblCustoProdutivo = nullptr; // "Custo Produtivo:"
    QLabel *lblCustoImprodutivo = nullptr; // "Custo Improdutivo:"
    PaginaImagens *pagImagens = nullptr;
    QAction *actDuplicarInsumo = nullptr; // "Duplicar Insumo..."
    QAction *actExibirServicos = nullptr; // "Exibir Serviços..."
    shell::TFindInsumoForm *FindInsumoForm = nullptr;

    int ModoFontes = 0; // 1: the legacy sources DUVAK and NUVA; 0: every other source
    QStringList FontesEstaticas;
    // Set by a window that opens this one to change one input: Alterar when shown, closed
    // after Salvar or Desfazer.
    bool AbrirParaAlterar = false;

    void DefinirModoFontes(int modo);
    // Shows an input (saving first what is being edited), on its newest price row.
    void AbrirInsumo(const QString &fonte, int codigo);

    void actInserirExecute() override;
    void actAlterarExecute() override;
    void actExcluirExecute() override;
    void actLocalizarExecute() override;
    void actSalvarExecute() override;
    void actDesfazerExecute() override;
    void actAtualizarExecute() override;
    void dtsCadastroStateChange() override;
    void actDuplicarInsumoExecute();
    void actExibirServicosExecute();
    void cbxGrupoInsumoCustomDlg();
    void pgcInsumoChange();
    // The hourly costs of the current equipment record from its values, its crew and the
    // fuel and labour prices of its period.
    void CalcularCustoEquipamento();

    // The group picker's dialog (tests answer for the user).
    std::function<bool(QDialog &)> executarDialogo;
    // The where-used list opens services in the main window's services window; by default
    // nothing is opened.
    std::function<void(const QString &fonte, int codigo)> abrirServicoExterno;

    // The period of the current price row.
    Periodo PeriodoAtual() const;
    // Whether the central installation's collection fields are shown.
    bool PainelColeta() const { return m_painelColeta; }

protected:
    void FormCreate() override;
    void AposExibir() override;

private:
    void criarConjuntos();
    void criarPaginas();
    void criarPaginaEquipamento();
    void criarPaginaImagens();
    void MontarPainel();
    void CarregarReferencias();
    void CarregarListasPreco();
    void CalcularDireitos(bool aposPesquisa);
    SituacaoDireitos Situacao(bool aposPesquisa) const;
    void AplicarFiltroAberto();
    void EditarListas(bool editar);
    bool VerificarDesabilitar();
    void CopiarParaPeriodoAberto(const Periodo &aberto);
    void AposSalvarOuDesfazer();
    qint64 Contar(const QString &sql);
    void cdsInsumoPrecoBeforeEdit();
    void cdsInsumoPrecoBeforePost();
    void insu_in_desativadoValidate();
    bool FonteReferencia(const QString &fonte) const;
    QChar TipoGrupo() const;
    QString Responsavel() const;
    Periodo PeriodoAberto() const;
    bool PeriodoFechado(const Periodo &p) const;
    QDateTime FechamentoDe(const Periodo &p) const;

    widgets::DataSource *dtsInsumoPreco = nullptr;
    widgets::DataSource *dtsEquipamento = nullptr;
    widgets::DataSource *dtsEquipe = nullptr;
    Periodo m_periodoListas;
    int m_paginaAnterior = 0;
    bool m_painelColeta = false;
    bool m_referenciasCarregadas = false;
    bool m_calculando = false;
    bool m_trocandoPagina = false;
};

struct DireitosInsumo
{
    bool inserir = false;
    bool alterar = false; // "&Excluir" and "Excluir imagem" follow it
    bool duplicar = false;
    bool adicionarImagem = false;
    bool periodoSomenteLeitura = true; // the period chooser of the price grid
};

// The rights of the inputs window while browsing: "&Alterar" for an own source, or for the
// source "VOSK" on the central installation; never for a static source after a search;
// "&Inserir", "&Alterar" and "Duplicar Insumo..." for "ro_admin", "ro_servico" and "ro_coleta"
// only; nothing of it in the legacy sources' mode.
DireitosInsumo CalcularDireitosInsumo(const SituacaoDireitos &s);

} // namespace vosk::pricebase
