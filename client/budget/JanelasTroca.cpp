/*
 * Builds the pieces that the folder-choosing dialogs share: a starting folder, a folder tree over
 * the whole file system, a titled vertical layout and an OK/Cancel row. MontarJanelaTroca names
 * the dialog and returns the layout that the other pieces go into. MontarBotoesTroca then appends
 * its button row to that layout, so it belongs after the dialog's other controls. PastaDaArvore
 * reads the chosen folder back only from a tree that ArvorePastas built.
 */
#include "client/budget/JanelasTroca.h"

#include "client/widgets/ArquivosSemLeitura.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeView>
#include <QVBoxLayout>

namespace vosk::budget {

QString PastaInicialTroca()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Falls back to the home folder whenever the desktop path is not an existing directory.
    return QFileInfo(desktop).isDir() ? desktop : QDir::homePath();
}

QTreeView *ArvorePastas(QWidget *dono)
{
    auto *arvore = new QTreeView(dono);
    arvore->setObjectName(QStringLiteral("tvPastas"));
    auto *pastas = widgets::NovoModeloArquivos(arvore);
    // The filter lists only directories and drive roots and leaves out "." and ".."; since
    // QDir::Hidden is not set, hidden folders are not shown.
    pastas->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    // The whole file system is reachable; the tree opens on the starting folder.
    const QString raiz = QDir::rootPath();
    pastas->setRootPath(raiz);
    arvore->setModel(pastas);
    // The model is rooted at the file system root, so every folder can be reached, and the view
    // shows that root too.
    arvore->setRootIndex(pastas->index(raiz));
    // Hides every column after the first, which is the name, so the tree shows folder names only.
    for (int c = 1; c < pastas->columnCount(); ++c)
        arvore->hideColumn(c);
    arvore->header()->hide();
    // The starting folder is made current and centred, so PastaDaArvore returns it until the user
    // picks another.
    const QModelIndex inicio = pastas->index(PastaInicialTroca());
    arvore->setCurrentIndex(inicio);
    arvore->scrollTo(inicio, QAbstractItemView::PositionAtCenter);
    return arvore;
}

QString PastaDaArvore(const QTreeView *arvore)
{
    // Relies on the model that ArvorePastas installed; the cast is unchecked.
    const auto *pastas = static_cast<const QFileSystemModel *>(arvore->model());
    const QModelIndex i = arvore->currentIndex();
    // With no current item, the starting folder stands in as the answer.
    return i.isValid() ? pastas->filePath(i) : PastaInicialTroca();
}

QVBoxLayout *MontarJanelaTroca(QDialog *janela, const char *nome, const QString &titulo)
{
    janela->setObjectName(QLatin1String(nome));
    janela->setWindowTitle(titulo);
    auto *layout = new QVBoxLayout(janela);
    auto *faixa = new QLabel(titulo, janela);
    faixa->setObjectName(QStringLiteral("LblTitulo"));
    layout->addWidget(faixa);
    return layout;
}

BotoesTroca MontarBotoesTroca(QDialog *janela, QVBoxLayout *layout)
{
    // The row has no parent until addLayout below adopts it into the dialog's layout.
    auto *linha = new QHBoxLayout;
    // The stretch comes first, which pushes both buttons to the right edge.
    linha->addStretch();
    BotoesTroca b;
    b.ok = new QPushButton(QStringLiteral("&OK"), janela);
    b.ok->setObjectName(QStringLiteral("btnOK"));
    b.cancelar = new QPushButton(QStringLiteral("&Cancelar"), janela);
    b.cancelar->setObjectName(QStringLiteral("btnCancelar"));
    linha->addWidget(b.ok);
    linha->addWidget(b.cancelar);
    layout->addLayout(linha);
    // Only Cancelar is wired here, to reject the dialog; ok is returned unconnected for the caller
    // to handle.
    QObject::connect(b.cancelar, &QPushButton::clicked, janela, &QDialog::reject);
    return b;
}

} // namespace vosk::budget
