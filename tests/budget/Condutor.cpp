/*
 * Drives budget windows in UI tests as a user would. AcharObjeto finds each control and dataset by
 * object name and type under a root, and aborts the run unless exactly one matches. Condutor holds
 * the window, owning it when built from a unique_ptr, and offers typed lookups plus clicks on
 * actions and buttons. The free functions type into record controls and grid cells, click cells,
 * send keys and answer the search dialog through aoAbrir. Input helpers first make the target's
 * window active, and several end with QTest::qWait(0) so queued events run before the test checks
 * results.
 */
#include "tests/budget/Condutor.h"

#include "client/data/ClientDataSet.h"
#include "client/shell/DBFindFrm.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DBRecordView.h"
#include "tests/shell/ClienteDeTeste.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace vosk;

QObject *AcharObjeto(const QObject *raiz, const QString &nome, const QMetaObject &tipo)
{
    QList<QObject *> achados;
    // findChildren searches the whole subtree, not only direct children; QMetaObject::cast then
    // keeps objects of the type or a subclass.
    for (QObject *o : raiz->findChildren<QObject *>(nome)) {
        if (tipo.cast(o))
            achados << o;
    }
    // Zero matches and two or more matches are both fatal, so front() below is only reached with
    // exactly one element.
    if (achados.size() != 1) {
        qFatal("%lld objects of type %s named \"%s\" under \"%s\"", qlonglong(achados.size()),
            tipo.className(), qPrintable(nome), qPrintable(raiz->objectName()));
    }
    return achados.front();
}

// Members initialise in declaration order, so m_dono already holds the moved window when m_janela
// takes its raw pointer.
Condutor::Condutor(std::unique_ptr<QWidget> janela, const QSize &tamanho)
    : m_dono(std::move(janela))
    , m_janela(m_dono.get())
{
    m_janela->resize(tamanho);
    exibir(m_janela);
}

Condutor::~Condutor() = default;

widgets::DBGrid *Condutor::grade(const QString &nome) const
{
    return achar<widgets::DBGrid>(nome);
}

QAbstractButton *Condutor::botao(const QString &nome) const
{
    return achar<QAbstractButton>(nome);
}

QAction *Condutor::acao(const QString &nome) const
{
    return achar<QAction>(nome);
}

QLabel *Condutor::rotulo(const QString &nome) const
{
    return achar<QLabel>(nome);
}

widgets::DBRecordView *Condutor::registro(const QString &nome) const
{
    return achar<widgets::DBRecordView>(nome);
}

data::ClientDataSet *Condutor::conjunto(const QString &nome) const
{
    return achar<data::ClientDataSet>(nome);
}

QWidget *Condutor::campo(const QString &registro, const QString &campo) const
{
    // The parameter shadows the registro() method, hence this->; a record panel that isn't found
    // already stops the run inside achar.
    QWidget *c = this->registro(registro)->controle(campo);
    if (!c)
        qFatal("no control of %s in %s", qPrintable(campo), qPrintable(registro));
    return c;
}

void Condutor::clicar(const QString &nome) const
{
    QAction *a = acao(nome);
    QVERIFY2(a->isEnabled(), qPrintable(nome));
    QToolButton *botao = nullptr;
    // An action can sit on tool buttons in several windows; only those in this driver's top-level
    // window count, and the last one found is clicked.
    for (QObject *o : a->associatedObjects()) {
        if (auto *b = qobject_cast<QToolButton *>(o); b && b->window() == m_janela->window())
            botao = b;
    }
    QVERIFY2(botao, qPrintable(nome + QStringLiteral(" has no button")));
    QTest::mouseClick(botao, Qt::LeftButton);
    // Lets the events posted by the triggered action run before the caller checks their effect.
    QTest::qWait(0);
}

void Condutor::pressionar(const QString &nome) const
{
    QAbstractButton *b = botao(nome);
    QVERIFY2(b->isEnabled(), qPrintable(nome));
    QTest::mouseClick(b, Qt::LeftButton);
}

void redigitar(QWidget *controle, const QString &texto)
{
    auto *edit = qobject_cast<QLineEdit *>(controle);
    QVERIFY(edit);
    QApplication::setActiveWindow(edit->window()); // a dialog closed leaves none active
    edit->setFocus();
    // Selecting everything and pressing Delete clears the old text, so the typed text replaces it
    // instead of being appended.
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
    // F2 opens the cell editor, which is expected to take the application focus; the editor is
    // then reached through focusWidget.
    QTest::keyClick(grade, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY2(editor, qPrintable(QStringLiteral("the editor of %1 has the focus").arg(campo)));
    editor->selectAll();
    // With an empty text, Delete clears the selected old value; typing nothing would leave it in
    // place when Return confirms.
    if (texto.isEmpty())
        QTest::keyClick(editor, Qt::Key_Delete);
    else
        digitar(editor, texto);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(0);
}

void clicarCelula(widgets::DBGrid *grade, int linha, const QString &campo)
{
    const int coluna = grade->colunaDoCampo(campo);
    // A negative row or a field with no column fails the test, reporting for example "Qtd of row
    // 3".
    QVERIFY2(linha >= 0 && coluna >= 0,
        qPrintable(QStringLiteral("%1 of row %2").arg(campo, QString::number(linha))));
    const QModelIndex indice = grade->model()->index(linha, coluna);
    QApplication::setActiveWindow(grade->window());
    grade->scrollTo(indice);
    // scrollTo runs first so the cell's visual rectangle lies inside the viewport when its centre
    // is clicked.
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(indice).center());
    QTest::qWait(0);
}

int linhaComTexto(widgets::DBGrid *grade, const QString &campo, const QString &texto)
{
    const int coluna = grade->colunaDoCampo(campo);
    // The first row whose displayed string equals the text exactly wins.
    for (int r = 0; r < grade->model()->rowCount(); ++r) {
        if (grade->model()->index(r, coluna).data().toString() == texto)
            return r;
    }
    return -1;
}

void digitarTeclas(widgets::DBGrid *grade, const QString &texto, Qt::Key fim)
{
    QApplication::setActiveWindow(grade->window());
    if (!texto.isEmpty()) {
        // focusWidget is read again after the first key, so the remaining keys reach the editor
        // that the first key opened.
        QTest::keyClicks(QApplication::focusWidget(), texto.left(1));
        QTest::keyClicks(QApplication::focusWidget(), texto.mid(1));
    }
    QTest::keyClick(QApplication::focusWidget(), fim);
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

void escolherNaPesquisa(const QString &argumento, const QString &nome)
{
    // The lambda keeps its own copies of both strings because it runs later from the event loop,
    // after this function has returned.
    aoAbrir<shell::TDBFindForm>([argumento, nome](shell::TDBFindForm *d) {
        QVERIFY2(nome.isEmpty() || d->objectName() == nome, qPrintable(d->objectName()));
        // Every field offered has its caption, never the column's name.
        auto *campos = Achar<QComboBox>(d, QStringLiteral("cboCampo"));
        QStringList semRotulo;
        for (int i = 0; i < campos->count(); ++i) {
            // An underscore in an entry is taken as a raw column name shown in place of a caption.
            if (campos->itemText(i).contains(u'_'))
                semRotulo << campos->itemText(i);
        }
        QVERIFY2(semRotulo.isEmpty(), qPrintable(semRotulo.join(u' ')));
        auto *texto = Achar<QLineEdit>(d, QStringLiteral("edtArgumento"));
        texto->selectAll(); // the dialog keeps the last search's text
        QTest::keyClick(texto, Qt::Key_Delete);
        digitar(texto, argumento);
        QTest::mouseClick(
            Achar<QAbstractButton>(d, QStringLiteral("btnLocalizar")), Qt::LeftButton);
        // The search must find at least one row before OK confirms it; otherwise the failure
        // reports the argument.
        QVERIFY2(Achar<data::ClientDataSet>(d, QStringLiteral("cdsFind"))->recordCount() >= 1,
            qPrintable(argumento));
        QTest::mouseClick(Achar<QAbstractButton>(d, QStringLiteral("btnOK")), Qt::LeftButton);
    });
}

QString celula(widgets::DBGrid *g, const char *campo)
{
    // Reads the model's displayed data in the current row and the field's column, not the
    // dataset's stored value.
    return g->model()
        ->index(g->currentIndex().row(), g->colunaDoCampo(QLatin1String(campo)))
        .data()
        .toString();
}

double valor(const data::ClientDataSet &ds, const char *campo)
{
    return ds.fieldByName(QLatin1String(campo))->asFloat();
}

QString texto(const data::ClientDataSet &ds, const char *campo)
{
    return ds.fieldByName(QLatin1String(campo))->asString();
}
