#include "tests/budget/JanelaEmpreendimento.h"

#include "client/budget/EmpreendimentoFrm.h"
#include "client/shell/DBFindFrm.h"
#include "client/widgets/DBGrid.h"
#include "tests/shell/ClienteDeTeste.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using namespace vosk;
using budget::TEmpreendimentoForm;

void clicar(TEmpreendimentoForm *janela, QAction *acao)
{
    QVERIFY2(acao->isEnabled(), qPrintable(acao->objectName()));
    QWidget *botao = janela->tbrEditar->widgetForAction(acao);
    QVERIFY(botao);
    QTest::mouseClick(botao, Qt::LeftButton);
}

void redigitar(QWidget *controle, const QString &texto)
{
    auto *edit = qobject_cast<QLineEdit *>(controle);
    QVERIFY(edit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    digitar(edit, texto);
    QTest::keyClick(edit, Qt::Key_Tab);
}

// A cell of the sheet typed in and confirmed (the row stays open).
void digitarCelula(widgets::DBGrid *grade, const QString &campo, const QString &texto)
{
    QApplication::setActiveWindow(grade->window()); // a dialog closed leaves none active
    grade->setFocus();
    grade->setCampoAtual(campo);
    QTest::keyClick(grade, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY2(editor, qPrintable(QStringLiteral("the editor of %1 has the focus").arg(campo)));
    editor->selectAll();
    digitar(editor, texto);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(0);
}

// A key in the sheet, the window active and the grid focused.
void tecla(widgets::DBGrid *grade, Qt::Key k, Qt::KeyboardModifiers mods)
{
    QApplication::setActiveWindow(grade->window());
    grade->setFocus();
    QTest::keyClick(grade, k, mods);
    QTest::qWait(0);
}

// A page chosen by its shortcut (Ctrl+1 ... Ctrl+9).
void navegar(QWidget *janela, Qt::Key k)
{
    QApplication::setActiveWindow(janela);
    QTest::keyClick(janela, k, Qt::ControlModifier);
    QTest::qWait(0);
}

// A search dialog answered: the argument typed, searched, the first row confirmed.
void escolherNaPesquisa(shell::TDBFindForm *d, const QString &argumento)
{
    QTimer::singleShot(0, d, [d, argumento] {
        const auto fechar = qScopeGuard([d] {
            if (d->isVisible())
                d->BtnCancelaClick();
        });
        d->edtArgumento->selectAll(); // the dialog keeps the last search's text
        QTest::keyClick(d->edtArgumento, Qt::Key_Delete);
        digitar(d->edtArgumento, argumento);
        QTest::mouseClick(d->btnLocalizar, Qt::LeftButton);
        QVERIFY2(d->cdsFind->recordCount() >= 1, qPrintable(argumento + " " + d->UltimaPesquisa));
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
}
