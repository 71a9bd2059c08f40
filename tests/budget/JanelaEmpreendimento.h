#pragma once

// What the undertaking window's tests do as a user does: a tool-bar action clicked, a field
// typed again, a cell of a grid typed in, a key in a grid, a page by its shortcut, a search
// dialog answered.

#include <QString>
#include <Qt>

class QAction;
class QWidget;

namespace vosk::budget {
class TEmpreendimentoForm;
}
namespace vosk::shell {
class TDBFindForm;
}
namespace vosk::widgets {
class DBGrid;
}

void clicar(vosk::budget::TEmpreendimentoForm *janela, QAction *acao);
void redigitar(QWidget *controle, const QString &texto);
// A cell of a grid typed in and confirmed (the row stays open).
void digitarCelula(vosk::widgets::DBGrid *grade, const QString &campo, const QString &texto);
// A key in a grid, the window active and the grid focused.
void tecla(vosk::widgets::DBGrid *grade, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier);
// A page chosen by its shortcut (Ctrl+1 ... Ctrl+9).
void navegar(QWidget *janela, Qt::Key k);
// A search dialog answered when it shows: the argument typed, searched, the first row confirmed.
void escolherNaPesquisa(vosk::shell::TDBFindForm *d, const QString &argumento);
