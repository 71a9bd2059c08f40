/*
 * Builds the two-page list-and-record window on top of TDBForm: the list page holds a locate panel
 * and a read-only grid, and the record page holds rvpDetalhe and the heir's button row, both over
 * dtsCadastro. The base actions do the data work, and the overrides here only switch pages and
 * move the focus once that work is done. A BeforeScroll hook on cdsCadastro keeps the current row
 * while a change is pending. Typing in the locate box moves cdsCadastro to the row found for the
 * field picked in the combo.
 */
#include "client/shell/DBGridDetalheFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/data/SilentAbort.h"
#include "client/shell/DBGridFrm.h"
#include "client/shell/gvFormIntegrator.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DBRecordView.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vosk::shell {

TDBGridDetalheForm::TDBGridDetalheForm(data::ConnectionBroker &broker, QWidget *parent)
    : TDBForm(broker, parent)
{
    // The pages are created without a parent; addTab reparents them into pgcDefault.
    pgcDefault = new QTabWidget(this);
    pgcDefault->setObjectName(QStringLiteral("pgcDefault"));
    tabTodos = new QWidget;
    tabTodos->setObjectName(QStringLiteral("tabTodos"));
    tabDetalhe = new QWidget;
    tabDetalhe->setObjectName(QStringLiteral("tabDetalhe"));
    // The ampersands give the pages the Alt+1 and Alt+2 mnemonics.
    pgcDefault->addTab(tabTodos, QStringLiteral("&1 - Todos"));
    pgcDefault->addTab(tabDetalhe, QStringLiteral("&2 - Detalhe"));

    pnlTopTodos = new QWidget(tabTodos);
    pnlTopTodos->setObjectName(QStringLiteral("pnlTopTodos"));
    lblLocalizar = new QLabel(pnlTopTodos);
    lblLocalizar->setObjectName(QStringLiteral("lblLocalizar"));
    dbcFind = new QComboBox(pnlTopTodos);
    dbcFind->setObjectName(QStringLiteral("dbcFind"));
    dbeFind = new QLineEdit(pnlTopTodos);
    dbeFind->setObjectName(QStringLiteral("dbeFind"));
    auto *topo = new QHBoxLayout(pnlTopTodos);
    topo->setContentsMargins(0, 0, 0, 0);
    topo->addWidget(lblLocalizar);
    topo->addWidget(dbcFind);
    // Stretch factor 1 gives the locate edit all of the panel's spare width.
    topo->addWidget(dbeFind, 1);
    gridTodos = new widgets::DBGrid(dtsCadastro, tabTodos);
    gridTodos->setObjectName(QStringLiteral("gridTodos"));
    AparenciaGrade(gridTodos);
    // The list only browses: edits go through the record page, reached by double click through
    // actAlterar.
    gridTodos->setSomenteLeitura(true);
    gridTodos->setSelecaoLinha(true);
    auto *todos = new QVBoxLayout(tabTodos);
    todos->addWidget(pnlTopTodos);
    todos->addWidget(gridTodos, 1);

    // The record view shares dtsCadastro with the grid, so both follow the same current row.
    rvpDetalhe = new widgets::DBRecordView(dtsCadastro, tabDetalhe);
    rvpDetalhe->setObjectName(QStringLiteral("rvpDetalhe"));
    auto *detalhe = new QVBoxLayout(tabDetalhe);
    detalhe->addWidget(rvpDetalhe, 1);
    // The row has no parent here; the record page's layout takes it, and heirs reach it through
    // botoesDetalhe().
    m_botoesDetalhe = new QHBoxLayout;
    detalhe->addLayout(m_botoesDetalhe);
    Corpo()->addWidget(pgcDefault);

    connect(gridTodos, &widgets::DBGrid::doubleClicked, this, [this] { gridTodosDblClick(); });
    connect(dbeFind, &QLineEdit::textChanged, this, [this] { dbeFindChange(); });
    // BeforeScroll is assigned, not connected, so this replaces any handler set earlier, and an
    // heir that assigns it later replaces this guard.
    cdsCadastro->BeforeScroll = [this](data::ClientDataSet &) { cdsCadastroBeforeScroll(); };
}

void TDBGridDetalheForm::adicionarLocalizar(const QString &titulo, const QString &campo)
{
    // The field name rides as the item's data and dbeFindChange reads it back through currentData.
    // Fields must be added before FormCreate, which hides the panel when the combo is empty.
    dbcFind->addItem(titulo, campo);
}

void TDBGridDetalheForm::FormCreate()
{
    TDBForm::FormCreate();
    // Read here and not in the constructor because the heir fills gvFormIntegrator in its own
    // constructor, which runs after this base one.
    lblLocalizar->setText(QStringLiteral("Localizar ") + gvFormIntegrator->Titulo);
    pnlTopTodos->setVisible(dbcFind->count() > 0);
    // Picks the first field so that typing searches at once, without the user opening the combo.
    if (dbcFind->count() > 0 && dbcFind->currentIndex() < 0)
        dbcFind->setCurrentIndex(0);
    // In this window the locate panel takes the place of the tool bar's Localizar action and its
    // separator.
    actLocalizar->setVisible(false);
    sepLocalizar->setVisible(false);
}

QWidget *TDBGridDetalheForm::controleInicial() const
{
    QWidget *c = TDBForm::controleInicial();
    // The metadata's StartControl wins; CampoInicial is used only when that is unset, and the
    // result stays null when CampoInicial is empty too.
    return c || CampoInicial.isEmpty() ? c : rvpDetalhe->controle(CampoInicial);
}

void TDBGridDetalheForm::gridTodosDblClick()
{
    // Double click follows the same enabled state as the tool bar, so it never starts an edit the
    // action would refuse.
    if (actAlterar->isEnabled())
        actAlterar->trigger();
}

void TDBGridDetalheForm::cdsCadastroBeforeScroll()
{
    // While Salvando is set, moves made during the save pass. Otherwise any logged change, or an
    // insert or edit in progress, cancels the scroll silently and keeps the row.
    if (!Salvando && (cdsCadastro->changeCount() > 0 || ModoCadastro != Modo::Navegando))
        data::silentAbort();
}

// The first row whose chosen field begins with the typed text, ignoring case.
void TDBGridDetalheForm::dbeFindChange()
{
    const QString campo = dbcFind->currentData().toString();
    // With no field chosen, an empty box or a closed dataset nothing is searched, so clearing the
    // box leaves the row where it was.
    if (campo.isEmpty() || dbeFind->text().isEmpty() || !cdsCadastro->active())
        return;
    try {
        // Any exception from locate is swallowed, so a failed search leaves the current row
        // unchanged.
        cdsCadastro->locate(campo, {dbeFind->text()}, {true, true});
    } catch (...) {
        // a text that can't be compared with the field finds nothing
    }
}

void TDBGridDetalheForm::actInserirExecute()
{
    TDBForm::actInserirExecute();
    // The page switch follows the base action, so the record view already shows the row being
    // inserted before its start control takes the focus.
    pgcDefault->setCurrentWidget(tabDetalhe);
    focarStartControl();
}

void TDBGridDetalheForm::actAlterarExecute()
{
    TDBForm::actAlterarExecute();
    pgcDefault->setCurrentWidget(tabDetalhe);
    focarStartControl();
}

void TDBGridDetalheForm::actSalvarExecute()
{
    TDBForm::actSalvarExecute();
    pgcDefault->setCurrentWidget(tabTodos);
    // The state handler runs again once the list page is showing, so ModoCadastro and the actions
    // reflect the finished save.
    dtsCadastroStateChange();
}

void TDBGridDetalheForm::actDesfazerExecute()
{
    TDBForm::actDesfazerExecute();
    pgcDefault->setCurrentWidget(tabTodos);
    dtsCadastroStateChange();
}

} // namespace vosk::shell
