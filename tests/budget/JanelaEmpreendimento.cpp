#include "tests/budget/JanelaEmpreendimento.h"

#include "client/budget/EmpreendimentoFrm.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/data/ClientDataSet.h"
#include "client/shell/DBFindFrm.h"
#include "client/widgets/DBGrid.h"
#include "tests/shell/ClienteDeTeste.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using namespace vosk;
using namespace vosk::budget;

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

void tecla(widgets::DBGrid *grade, Qt::Key k, Qt::KeyboardModifiers mods)
{
    QApplication::setActiveWindow(grade->window());
    grade->setFocus();
    QTest::keyClick(grade, k, mods);
    QTest::qWait(0);
}

void navegar(QWidget *janela, Qt::Key k)
{
    QApplication::setActiveWindow(janela);
    QTest::keyClick(janela, k, Qt::ControlModifier);
    QTest::qWait(0);
}

void escolherNaPesquisa(shell::TDBFindForm *d, const QString &argumento)
{
    QTimer::singleShot(0, d, [d, argumento] {
        const auto fechar = qScopeGuard([d] {
            if (d->isVisible())
                d->BtnCancelaClick();
        });
        // Every field offered has its caption, never the column's name.
        QStringList semRotulo;
        for (int i = 0; i < d->cboCampo->count(); ++i) {
            if (d->cboCampo->itemText(i).contains(u'_'))
                semRotulo << d->cboCampo->itemText(i);
        }
        QVERIFY2(semRotulo.isEmpty(), qPrintable(semRotulo.join(u' ')));
        d->edtArgumento->selectAll(); // the dialog keeps the last search's text
        QTest::keyClick(d->edtArgumento, Qt::Key_Delete);
        digitar(d->edtArgumento, argumento);
        QTest::mouseClick(d->btnLocalizar, Qt::LeftButton);
        QVERIFY2(d->cdsFind->recordCount() >= 1, qPrintable(argumento + " " + d->UltimaPesquisa));
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
}

QStringList planilha(data::ClientDataSet &orc)
{
    QStringList linhas;
    const bool filtrado = orc.filtered();
    orc.setFiltered(false);
    for (int r = 0; r < orc.recordCount(); ++r) {
        orc.withRecord(r, [&] {
            const auto t = [&orc](const char *c) { return orc.fieldByName(QLatin1String(c)); };
            linhas << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                          .arg(FormatarNumeroItem(t("orca_nr_item")->asString()),
                              t("orca_in_item")->asString(), t("orca_tx_descricao")->asString(),
                              t("font_sg_fonte")->asString() + t("serv_nr_codigo")->asString(),
                              QString::number(t("orca_qn_quantidade_unico")->asFloat(), 'f', 2),
                              QString::number(t("orca_vl_preco_custo")->asFloat(), 'f', 2),
                              QString::number(t("orca_vl_total_custo_unico")->asFloat(), 'f', 2));
        });
    }
    orc.setFiltered(filtrado);
    linhas.sort();
    return linhas;
}

void localizar(TEmpreendimentoForm *janela, const QString &descricao)
{
    escolherNaPesquisa(janela->FindForm, descricao);
    clicar(janela, janela->actLocalizar);
    QCOMPARE(janela->cdsCadastro->fieldByName("empr_tx_descricao")->asString(), descricao);
}

double valor(const data::ClientDataSet &ds, const char *campo)
{
    return ds.fieldByName(QLatin1String(campo))->asFloat();
}

QString texto(const data::ClientDataSet &ds, const char *campo)
{
    return ds.fieldByName(QLatin1String(campo))->asString();
}

Empreendimento empreendimentoLido(TEmpreendimentoForm &janela)
{
    DocumentoEmpreendimento &d = janela.Documento();
    const ConjuntosEmpreendimento &c = d.Conjuntos();
    if (c.cdsOrcamento->active())
        c.cdsOrcamento->checkBrowseMode();
    Empreendimento lido;
    d.EmLote([&] {
        lido = LerEmpreendimento(
            c, c.cdsCadastro->fieldByName("empr_pr_bdi")->asFloat(), d.Configuracao());
    });
    return lido;
}

QString celula(widgets::DBGrid *g, const char *campo)
{
    return g->model()
        ->index(g->currentIndex().row(), g->colunaDoCampo(QLatin1String(campo)))
        .data()
        .toString();
}
