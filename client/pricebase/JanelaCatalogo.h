#pragma once

#include "client/pricebase/DireitosCatalogo.h"
#include "client/pricebase/PastaImagens.h"
#include "client/pricebase/calc/BasePrecos.h"
#include "client/shell/DBDetalheFrm.h"

#include <QLatin1String>
#include <QStringList>

#include <functional>
#include <memory>

class QPushButton;
class QTabWidget;

namespace vosk::widgets {
class DBGrid;
class DataSource;
} // namespace vosk::widgets

namespace vosk::pricebase {

class PaginaImagens;
class TDlgGrupoForm;

// "Usuário: (login) na Máquina: (computer)", at most 50 characters: who revised a price row.
QString TextoResponsavel();

// What differs between the services and the inputs window in the half they share.
struct ItemCatalogo
{
    TipoImagem tipoImagem; // the pictures' prefix
    QChar tipoComposicao; // the item's kind on composition rows: 'S' or 'I'
    QString nome; // the window's object name
    QString titulo; // "Serviço", "Insumo"
    QString nomeItem; // "serviço", "insumo" in the messages
    QLatin1String tabela, codigo, descricao, unidade, grupo, cadastro, desativado;
    QLatin1String publicacao; // of a price row
    QString provedor; // the record's provider
    QString campoPrecos; // the nested price rows
    QString conjuntoPrecos; // their dataset's name
    QString provedorGrupos, conjuntoGrupos;
    QStringList sqlBusca; // the search without its source condition
    QStringList invisiveis; // of the search
    int digitosCodigo = 6; // the code in the pictures viewer's caption
    QStringList papeis; // the roles that keep the items
    QString nomePaginas; // the page control's object name
    QString acaoDuplicar; // "Duplicar Serviço"
    QString nomeAcaoDuplicar;
    bool duplicarNaBarra = false; // on the tool bar as well as in the Edit menu
    QString metodoDuplicar; // the server's method
    QString acaoExibirServicos;
    QString dicaExibirServicos;
    QString botaoGrupo; // "Grupo de Serviço..."
    QString nomeBotaoGrupo; // its object name
    QString mensagemSemPeriodoAberto;
    QString mensagemEmUso; // deleting an item a composition uses
    QString mensagemDesabilitar; // disabling an item used in the current period
};

// The half the services and inputs windows share: the record of one item (service or input)
// with its price rows per period (newest first, the open period's in red, the period of an own
// source's new row chosen in the grid), the lists they read (periods, configuration, sources,
// groups), the search by source mode, the rights, the revision of a reference item into the open
// period, disabling, deleting, duplicating, the where-used list, the group picker and the
// pictures page. A heir builds its own pages and says what differs through ItemCatalogo and the
// virtual steps below.
class JanelaCatalogo : public shell::TDBDetalheForm
{
    Q_OBJECT
public:
    ~JanelaCatalogo() override;

    // Called right after creation: the sources the search offers (1: the legacy sources DUVAK
    // and NUVA; 0: every other source).
    void DefinirModoFontes(int modo);
    // The where-used list opens a service in the main window's services window; without it,
    // the services window opens it in itself and the inputs window opens nothing.
    void DefinirAberturaServico(std::function<void(const QString &fonte, int codigo)> abrir);

    // "Exibir Serviços...": the services whose compositions use the item in the shown row's
    // period.
    void actExibirServicosExecute();

protected:
    JanelaCatalogo(data::ConnectionBroker &broker, const ItemCatalogo &item, QWidget *parent);

    // --- what a heir says
    // The record opened on an item, or found by the search: the heir shows its pages.
    virtual void ItemMostrado(bool aposPesquisa) = 0;
    // Whether "Alterar" copies the shown price row into the open period (after the question).
    virtual bool CopiaParaPeriodoAberto() const = 0;
    // The copy itself, the shown price row being of a closed period and the item without a
    // row in the open period.
    virtual void CopiarParaPeriodoAberto(const Periodo &aberto) = 0;
    // The group picker of the item's group.
    virtual std::unique_ptr<TDlgGrupoForm> CriarDialogoGrupo(qint64 atual) = 0;
    // The where-used list, shown for the item in the period.
    virtual void MostrarOndeUsado(const Periodo &periodo) = 0;
    // The deletion itself, after the checks (the base window's, by default).
    virtual void ExcluirItem();
    // The lists read again on "Atualizar" and before a revision.
    virtual void AtualizarPeriodos();

    // --- building (heirs call these from their constructors)
    // The group button in a row under the record (`aoLado` at its left), then the pages.
    void MontarCorpo(QWidget *aoLado = nullptr);
    // The price rows' grid on its page, with the layout given; the "Periodo" column is chosen
    // in a list of the periods.
    widgets::DBGrid *CriarGradePrecos(QWidget *pagina, const QString &nome, const QString &layout);
    // The pictures page, added to the pages.
    void CriarPaginaImagens(const QString &titulo, const QString &cabecalho);
    // The duplicate and where-used actions (the where-used one added to the tool bar).
    void CriarAcoes();

    void FormCreate() override;
    void AposExibir() override;
    // The control focused when inserting or editing starts: that of CampoInicial.
    QWidget *controleInicial() const override;
    virtual QString CampoInicial() const = 0;

    // --- behaviour shared
    // AbrirServico / AbrirInsumo: saves first what is being edited, opens the record on the
    // item and shows its newest price row.
    void AbrirItem(const QString &fonte, int codigo);
    void actInserirExecute() override;
    void actAlterarExecute() override;
    void actExcluirExecute() override;
    void actLocalizarExecute() override;
    void dtsCadastroStateChange() override;
    void actDuplicarExecute();
    void cbxGrupoCustomDlg();
    // The configuration, the sources, the periods and the groups, once.
    virtual void CarregarReferencias();
    // The rights on the shown item (with the static-sources rule after a search).
    void CalcularDireitos();
    DireitosCatalogo Direitos() const;
    // The open period's price rows hidden from the roles that don't keep the items.
    void AplicarFiltroAberto();
    // The price rows (and the lists of the heir) editable while inserting or editing.
    virtual void EditarListas(bool editar);
    // Whether the item may be disabled: the message when a composition of the current period
    // uses it.
    bool VerificarDesabilitar();
    // After Salvar or Desfazer: the lists read-only, the rights again.
    void AposSalvarOuDesfazer();
    // The price rows' edits and their changes dropped (the nested rows go with their master).
    void DesfazerConjuntos(const QList<data::ClientDataSet *> &conjuntos);

    // --- the data
    const ItemCatalogo &Item() const { return m_item; }
    int ModoFontes() const { return m_modoFontes; }
    QString Fonte() const;
    qint64 Codigo() const;
    bool ComRegistro() const;
    // The period of the current price row.
    Periodo PeriodoAtual() const;
    Periodo PeriodoAberto() const;
    // The newest closed period (of the list).
    Periodo UltimoPeriodoFechado() const;
    bool PeriodoFechado(const Periodo &p) const;
    QDateTime FechamentoDe(const Periodo &p) const;
    bool FonteReferencia(const QString &fonte) const;
    QString FontePadrao() const;
    // The period a new price row of a composition takes when the period choice lists only
    // closed periods (a new service).
    void PeriodosSoFechados(bool fechados);
    // The period of the current price row when it was put in edit or appended.
    Periodo PeriodoEditado() const { return m_periodoEditado; }
    void LembrarPeriodo() { m_periodoEditado = PeriodoAtual(); }

    data::ClientDataSet *cdsPrecos = nullptr; // the nested price rows, newest first
    data::ClientDataSet *cdsPeriodo = nullptr; // every period, by year, month and order
    data::ClientDataSet *cdsPeriodoLookup = nullptr; // the period choice, newest first
    data::ClientDataSet *cdsConfig = nullptr;
    data::ClientDataSet *cdsFonte = nullptr;
    data::ClientDataSet *cdsGrupo = nullptr;
    widgets::DataSource *dtsPrecos = nullptr;
    widgets::DBGrid *gridPrecos = nullptr;
    QTabWidget *pgcPaginas = nullptr;
    QWidget *tabImagens = nullptr;
    PaginaImagens *pagImagens = nullptr;
    QPushButton *btnGrupo = nullptr;
    QAction *actDuplicar = nullptr;
    QAction *actExibirServicos = nullptr;
    std::function<void(const QString &fonte, int codigo)> m_abrirServico;
    bool m_calculando = false; // the window writes rows itself: the row events do nothing

    // Whether the price row's period may be chosen now: for an own source, while inserting or
    // editing.
    virtual bool PodeEscolherPeriodo() const;

private:
    void CriarConjuntos();
    bool PerguntarCopia(const Periodo &aberto);

    const ItemCatalogo m_item;
    int m_modoFontes = 0;
    QStringList m_fontesEstaticas;
    bool m_aposPesquisa = false;
    bool m_referenciasCarregadas = false;
    Periodo m_periodoEditado;
};

} // namespace vosk::pricebase
