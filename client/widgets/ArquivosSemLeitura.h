#pragma once

#include <QFileIconProvider>

class QFileDialog;
class QFileSystemModel;
class QObject;
class QWidget;

// Folder trees, file lists and file dialogs that open no file to show it.
//
// Qt's own icon provider tells a file's type by reading its first bytes, on the thread that
// draws the listing, for every entry of a folder, files a tree of folders hides included: in
// /proc that read blocks for good (/proc/kmsg), as it does on a FIFO or a device a link points
// to. Every listing of the client takes its icons and type names from here instead: from the
// entry's kind and name alone.
namespace vosk::widgets {

class IconesSemLeitura : public QFileIconProvider
{
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo &info) const override;
    QString type(const QFileInfo &info) const override;
};

// The program's one provider (it lives until the program ends: the models and dialogs that use
// it keep no ownership).
IconesSemLeitura *ProvedorIconesSemLeitura();

// A model of the file system whose listing opens no file, owned by `dono`.
QFileSystemModel *NovoModeloArquivos(QObject *dono);

// A file dialog of the client: its listing opens no file (a native dialog of the desktop keeps
// its own rules), and it lists the system's special files (FIFOs, sockets, devices) as well, so
// one can be chosen and the caller refuses it with its reason (core's MensagemArquivoEspecial,
// MensagemDestinoEspecial) rather than the dialog's button doing nothing.
void PrepararDialogoArquivos(QFileDialog &dialogo);
// Where such a dialog starts: the folder `inicial` names, or the folder of the file it names with
// that file selected, as QFileDialog's constructor takes them; called after
// PrepararDialogoArquivos. (Built with a start file, a QFileDialog selects it before any provider
// can be set, and Qt's own provider reads it: /proc/kmsg blocks that read for good.)
void IniciarDialogoArquivos(QFileDialog &dialogo, const QString &inicial);
// QFileDialog's getOpenFileName and getSaveFileName with such a dialog; empty: cancelled.
QString EscolherArquivoParaAbrir(QWidget *pai, const QString &titulo, const QString &filtro);
QString EscolherArquivoParaSalvar(
    QWidget *pai, const QString &titulo, const QString &sugerido, const QString &filtro);

} // namespace vosk::widgets
