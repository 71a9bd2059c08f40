/*
 * Helpers shared by the price-base window tests. One clicks an action's button on the form's edit
 * tool bar. The other answers a search dialog that is opened after the helper is called.
 */
#include "tests/pricebase/JanelaPrecosTeste.h"

#include "client/data/ClientDataSet.h"
#include "client/shell/DBFindFrm.h"
#include "client/shell/DBFrm.h"
#include "tests/shell/ClienteDeTeste.h"

#include <QAction>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using namespace vosk;

void ClicarAcao(shell::TDBForm *janela, QAction *acao)
{
    QVERIFY2(acao->isEnabled(), qPrintable(acao->objectName()));
    // Only the tbrEditar tool bar is searched, so an action without a button there fails the check
    // below.
    QWidget *botao = janela->tbrEditar->widgetForAction(acao);
    QVERIFY(botao);
    QTest::mouseClick(botao, Qt::LeftButton);
}

void EscolherNaPesquisa(shell::TDBFindForm *dialogo, const QString &texto)
{
    // A zero-delay timer runs once the event loop turns, which is after the caller has opened the
    // dialog.
    QTimer::singleShot(0, dialogo, [dialogo, texto] {
        // If a check below returns early, the guard cancels a still visible dialog so it does not
        // block the test.
        const auto fechar = qScopeGuard([dialogo] {
            if (dialogo->isVisible())
                dialogo->BtnCancelaClick();
        });
        digitar(dialogo->edtArgumento, texto);
        QTest::keyClick(dialogo->edtArgumento, Qt::Key_Return); // searches
        QCOMPARE(dialogo->cdsFind->recordCount(), 1);
        QTest::keyClick(dialogo->edtArgumento, Qt::Key_Return); // confirms
    });
}
