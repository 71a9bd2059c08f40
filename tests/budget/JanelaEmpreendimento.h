#pragma once

#include <QApplication>
#include <QKeySequence>
#include <QScopeGuard>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>

class QAction;
class QWidget;

namespace vosk::budget {
class TEmpreendimentoForm;
struct Empreendimento;
} // namespace vosk::budget
namespace vosk::data {
class ClientDataSet;
}
namespace vosk::shell {
class TDBFindForm;
}
namespace vosk::widgets {
class DBGrid;
}

// The undertaking window driven as a user drives it: its tool bar, its controls, its sheet.

// A tool-bar action clicked (it must be enabled).
void clicar(vosk::budget::TEmpreendimentoForm *janela, QAction *acao);

// A record control's text replaced by typing, then Tab.
void redigitar(QWidget *controle, const QString &texto);

// A cell of the sheet typed in and confirmed (the row stays open).
void digitarCelula(vosk::widgets::DBGrid *grade, const QString &campo, const QString &texto);

// A key in the sheet, the window active and the grid focused.
void tecla(vosk::widgets::DBGrid *grade, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier);

// A page chosen by its shortcut (Ctrl+1 ... Ctrl+9).
void navegar(QWidget *janela, Qt::Key k);

// The next show of a search dialog answered: the argument typed, searched, the first row
// confirmed.
void escolherNaPesquisa(vosk::shell::TDBFindForm *d, const QString &argumento);

// The undertaking of that description found by the window's search.
void localizar(vosk::budget::TEmpreendimentoForm *janela, const QString &descricao);

// The sheet as "number kind description code qty cost | unit cost total" lines, every row, in
// number order.
QStringList planilha(vosk::data::ClientDataSet &orc);

// A field's value and text in the dataset's current row.
double valor(const vosk::data::ClientDataSet &ds, const char *campo);
QString texto(const vosk::data::ClientDataSet &ds, const char *campo);

// The undertaking the window holds as its calculation reads it (a row being typed posted first).
vosk::budget::Empreendimento empreendimentoLido(vosk::budget::TEmpreendimentoForm &janela);

// The displayed text of a field in the grid's current row.
QString celula(vosk::widgets::DBGrid *g, const char *campo);

// The next modal dialog of that type handled while the current command waits for it.
template<class D, class F> void aoAbrir(F &&f)
{
    QTimer::singleShot(0, [f = std::forward<F>(f)] {
        auto *d = qobject_cast<D *>(QApplication::activeModalWidget());
        QVERIFY(d);
        const auto fechar = qScopeGuard([d] {
            if (d->isVisible())
                d->reject();
        });
        f(d);
    });
}
