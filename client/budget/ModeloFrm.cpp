/*
 * Base window of the cost-model sheets. The constructor builds a read-only grid over dtsCadastro,
 * FormCreate hides the inherited row commands and creates the input search, and AposExibir loads
 * the installation settings that decide whether "Alterar" is enabled. Editing is a mode of the
 * window rather than a row edit: actAlterarExecute switches ModoCadastro and makes the grid
 * editable, save and undo switch it back, and each refreshes the actions through
 * dtsCadastroStateChange. A subclass calls LigarEstrutura before FormCreate so that its actions
 * also reach the menu.
 */
#include "client/budget/ModeloFrm.h"

#include "client/shell/DBFindFrm.h"
#include "client/shell/DBGridFrm.h"
#include "client/shell/Mensagem.h"
#include "client/shell/gvFormIntegrator.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DataSource.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

namespace vosk::budget {

TModeloForm::TModeloForm(data::ConnectionBroker &broker, const QString &titulo, const QString &nome,
    bool exigirFontePadrao, QWidget *parent)
    : TDBForm(broker, parent)
    , m_exigirFontePadrao(exigirFontePadrao)
{
    setObjectName(nome);
    gvFormIntegrator->Titulo = titulo;
    setWindowTitle(titulo);
    gridPlanilha = new widgets::DBGrid(dtsCadastro, this);
    gridPlanilha->setObjectName(QStringLiteral("gridPlanilha"));
    shell::AparenciaGrade(gridPlanilha);
    // The grid starts read-only; only modoEdicao(true) makes it editable.
    gridPlanilha->setSomenteLeitura(true);
    connect(gridPlanilha, &widgets::DBGrid::erro, this,
        [](const QString &m) { shell::Mensagem(m, shell::TipoMensagem::Aviso, shell::BotaoOk); });
    Corpo()->addWidget(gridPlanilha, 1);
}

TModeloForm::~TModeloForm()
{
    // The search is created by CriarPesquisaInsumoModelo in FormCreate, and the window deletes it
    // here.
    delete FindInsumo;
}

void TModeloForm::FormCreate()
{
    TDBForm::FormCreate();
    for (QAction *a : {actInserir, actExcluir, actLocalizar, sepLocalizar})
        a->setVisible(false);
    FindInsumo = CriarPesquisaInsumoModelo(broker());
    // This list is empty unless LigarEstrutura ran before this point, so the menu is built once,
    // here, only for outline sheets.
    if (!m_acoesEstrutura.isEmpty()) {
        mmiEditar->addSeparator();
        mmiEditar->addMenu(QStringLiteral("Movimentação da Planilha"))
            ->addActions(m_acoesEstrutura);
    }
}

QList<QAction *> TModeloForm::LigarEstrutura(
    ComandosEstrutura &estrutura, std::function<void()> inserir)
{
    estrutura.PodeAlterar = [this] { return ModoCadastro != Modo::Navegando; };
    m_acoesEstrutura = estrutura.CriarAcoes(this);
    tbrEditar->addSeparator();
    tbrEditar->addActions(m_acoesEstrutura);
    addActions(m_acoesEstrutura);
    // The lambda keeps a reference to estrutura, so the structure must outlive the grid's key
    // handling.
    gridPlanilha->OnKeyDown = [this, &estrutura, inserir = std::move(inserir)](QKeyEvent *ev) {
        return ComandosEstrutura::TeclaGrade(ev, *gridPlanilha, m_acoesEstrutura, inserir,
            [&estrutura] { estrutura.ExcluirLinha(); });
    };
    return m_acoesEstrutura;
}

void TModeloForm::AposExibir()
{
    // The settings are read before the base handler runs, so the edit right already uses this
    // installation's settings from the first refresh.
    m_config = LerConfigModelo(broker());
    TDBForm::AposExibir();
}

void TModeloForm::dtsCadastroStateChange()
{
    TDBForm::dtsCadastroStateChange();
    actAlterar->setEnabled(
        ModoCadastro == Modo::Navegando && PodeAlterarModelo(m_config, m_exigirFontePadrao));
    for (QAction *a : std::as_const(m_acoesEstrutura))
        a->setEnabled(ModoCadastro != Modo::Navegando);
}

void TModeloForm::modoEdicao(bool editando)
{
    gridPlanilha->setSomenteLeitura(!editando);
    dtsCadastro->setAutoEdit(editando);
}

void TModeloForm::actAlterarExecute()
{
    // No row enters edit state here, so the dataset sends no state change; the explicit
    // dtsCadastroStateChange below refreshes the actions instead.
    ModoCadastro = Modo::Editando;
    EdicaoIniciada();
    modoEdicao(true);
    dtsCadastroStateChange();
    gridPlanilha->setFocus();
}

void TModeloForm::actSalvarExecute()
{
    TDBForm::actSalvarExecute();
    modoEdicao(false);
    dtsCadastroStateChange();
}

void TModeloForm::actDesfazerExecute()
{
    TDBForm::actDesfazerExecute();
    modoEdicao(false);
    dtsCadastroStateChange();
}

} // namespace vosk::budget
