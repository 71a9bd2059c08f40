#pragma once

#include <QString>

class QDialog;
class QPushButton;
class QTreeView;
class QVBoxLayout;
class QWidget;

// What the export and import windows of undertakings share: the folder they start at, the folder
// tree, the title band and the "&OK"/"&Cancelar" row.
namespace vosk::budget {

// The desktop, or the home folder when there is none.
QString PastaInicialTroca();

// A tree of the file system's folders ("tvPastas", hidden ones left out) open on
// PastaInicialTroca, which is chosen and scrolled to; and the folder chosen in it (the starting
// folder while none is).
QTreeView *ArvorePastas(QWidget *dono);
QString PastaDaArvore(const QTreeView *arvore);

// The dialog's name, caption and title band; the layout its controls go into.
QVBoxLayout *MontarJanelaTroca(QDialog *janela, const char *nome, const QString &titulo);

struct BotoesTroca
{
    QPushButton *ok = nullptr; // "btnOK"
    QPushButton *cancelar = nullptr; // "btnCancelar", rejects the dialog
};
BotoesTroca MontarBotoesTroca(QDialog *janela, QVBoxLayout *layout);

} // namespace vosk::budget
