/*
 * Sets up the single-grid data window, whose grid edits cdsCadastro in place through dtsCadastro.
 * Double click starts editing when allowed, cell errors are shown as warnings, and a BeforeScroll
 * hook holds the row while anything is pending. AparenciaGrade gives the grids of these windows
 * the same row and title colours.
 */
#include "client/shell/DBGridFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/data/SilentAbort.h"
#include "client/shell/Mensagem.h"
#include "client/widgets/DBGrid.h"

#include <QAction>
#include <QVBoxLayout>

namespace vosk::shell {

void AparenciaGrade(widgets::DBGrid *grade)
{
    grade->setCorAlternada(widgets::corBGR(15725294));
    grade->setCorTitulo(widgets::corBGR(12766654));
}

TDBGridForm::TDBGridForm(data::ConnectionBroker &broker, QWidget *parent)
    : TDBForm(broker, parent)
{
    gridTodos = new widgets::DBGrid(dtsCadastro, this);
    gridTodos->setObjectName(QStringLiteral("gridTodos"));
    AparenciaGrade(gridTodos);
    Corpo()->addWidget(gridTodos);
    connect(gridTodos, &widgets::DBGrid::doubleClicked, this, [this] { gridTodosDblClick(); });
    // a value the grid's cell can't take (a refused field) is told, as the controls' are
    connect(gridTodos, &widgets::DBGrid::erro, this,
        [](const QString &mensagem) { Mensagem(mensagem, TipoMensagem::Aviso, BotaoOk); });
    cdsCadastro->BeforeScroll = [this](data::ClientDataSet &) { cdsCadastroBeforeScroll(); };
}

void TDBGridForm::FormCreate()
{
    TDBForm::FormCreate();
    actLocalizar->setVisible(false);
    sepLocalizar->setVisible(false);
}

void TDBGridForm::gridTodosDblClick()
{
    if (actAlterar->isEnabled())
        actAlterar->trigger();
}

void TDBGridForm::cdsCadastroBeforeScroll()
{
    // Unlike the two-page window there is no Salvando exception here: any logged change, or an
    // open insert or edit, cancels the move.
    if (cdsCadastro->changeCount() > 0 || ModoCadastro != Modo::Navegando)
        data::silentAbort();
}

void TDBGridForm::actDesfazerExecute()
{
    TDBForm::actDesfazerExecute();
    // The focus goes back to the grid only when it can take it, so undo leaves the user on the
    // rows.
    if (gridTodos->isEnabled() && gridTodos->isVisible())
        gridTodos->setFocus();
}

} // namespace vosk::shell
