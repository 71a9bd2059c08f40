/*
 * Supplies one shared icon provider that names and draws entries from their kind and extension
 * alone, and installs it in file-system models and file dialogs. The two Escolher functions build
 * a dialog, prepare it and run it through Escolher, which returns the first selected path or an
 * empty string. For a save dialog, IniciarDialogoArquivos sets the starting folder and file only
 * after the provider is in place.
 */
#include "client/widgets/ArquivosSemLeitura.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMimeDatabase>

namespace vosk::widgets {

// Picks the icon by kind only: a root shows the drive icon, a folder the folder icon, and
// everything else, FIFOs and devices included, the file icon.
QIcon IconesSemLeitura::icon(const QFileInfo &info) const
{
    if (info.isRoot())
        return icon(Drive);
    return icon(info.isDir() ? Folder : File);
}

// By the name's extension only (a name without one is "Arquivo").
QString IconesSemLeitura::type(const QFileInfo &info) const
{
    if (info.isDir())
        return QStringLiteral("Pasta");
    // MatchExtension makes the database judge by the name alone, so the file itself is never read.
    const QMimeType tipo
        = QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    if (tipo.isDefault())
        return QStringLiteral("Arquivo");
    return tipo.comment().isEmpty() ? tipo.name() : tipo.comment();
}

IconesSemLeitura *ProvedorIconesSemLeitura()
{
    static auto *const provedor = new IconesSemLeitura; // never deleted: see the header
    return provedor;
}

QFileSystemModel *NovoModeloArquivos(QObject *dono)
{
    auto *modelo = new QFileSystemModel(dono);
    modelo->setIconProvider(ProvedorIconesSemLeitura());
    return modelo;
}

void PrepararDialogoArquivos(QFileDialog &dialogo)
{
    dialogo.setIconProvider(ProvedorIconesSemLeitura());
    // FIFOs, sockets and devices listed too: hidden, one typed by name left the dialog's button
    // disabled, and the user was never told why.
    dialogo.setFilter(dialogo.filter() | QDir::System);
}

void IniciarDialogoArquivos(QFileDialog &dialogo, const QString &inicial)
{
    if (inicial.isEmpty())
        return;
    const QFileInfo info(inicial);
    if (info.isDir()) {
        dialogo.setDirectory(inicial);
        return;
    }
    if (QFileInfo(info.absolutePath()).isDir())
        dialogo.setDirectory(info.absolutePath());
    dialogo.selectFile(info.fileName());
}

namespace {

QString Escolher(QFileDialog &dialogo, const QString &filtro)
{
    PrepararDialogoArquivos(dialogo);
    dialogo.setNameFilter(filtro);
    // A rejected dialog and an accepted one with nothing selected both give the empty string,
    // which callers read as cancelled.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    return dialogo.selectedFiles().constFirst();
}

} // namespace

QString EscolherArquivoParaAbrir(QWidget *pai, const QString &titulo, const QString &filtro)
{
    QFileDialog dialogo(pai, titulo);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    return Escolher(dialogo, filtro);
}

QString EscolherArquivoParaSalvar(
    QWidget *pai, const QString &titulo, const QString &sugerido, const QString &filtro)
{
    QFileDialog dialogo(pai, titulo);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    PrepararDialogoArquivos(dialogo);
    IniciarDialogoArquivos(dialogo, sugerido);
    return Escolher(dialogo, filtro);
}

} // namespace vosk::widgets
