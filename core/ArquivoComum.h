#pragma once

#include <QByteArray>
#include <QString>

namespace vosk {

// The folders of the system's pseudo files (/proc, /sys, /dev): their entries look like files,
// but reading one may block for good (/proc/kmsg) or never end. True for such a folder or a
// path inside one; the path is taken as given, absolute and clean.
bool EmPastaDoSistema(const QString &caminhoAbsoluto);

// A file the program may open to read what a user chose or a folder listed: a regular file (a
// link is followed to its target), outside the folders of the system's pseudo files. A folder, a
// FIFO, a socket, a device or a missing path is not one. Decided from the file's status alone:
// nothing is opened.
bool EhArquivoComum(const QString &caminho);

// The message that refuses a path EhArquivoComum turned down.
QString MensagemArquivoEspecial(const QString &caminho);

// A file from outside (one a user chose or a folder listed) read whole, within `limite` bytes.
// It is judged when it is opened, not when it was listed: one that is not EhArquivoComum then (a
// listed file replaced since by a link into /proc or to a FIFO) is refused with
// MensagemArquivoEspecial, and one that is not there or can't be opened or read with the
// reason; both throw vosk::Erro. No more than `limite` + 1 of its bytes are read, whatever size it
// reports (a file of /proc reports 0). `tamanho` gets its size, the larger of the size it reports
// and the bytes read: over `limite`, the bytes are not the whole file (none are read when the size
// it reports is over already), and the caller refuses it with its own message.
QByteArray LerArquivoComum(const QString &caminho, qint64 limite, qint64 &tamanho);

// A path the program may write a chosen file to: a regular file it replaces (EhArquivoComum),
// or nothing yet, outside the folders of the system's pseudo files. Writing to a FIFO blocks
// until someone reads it, and replacing a device would destroy it.
bool EhDestinoComum(const QString &caminho);

// The message that refuses a path EhDestinoComum turned down.
QString MensagemDestinoEspecial(const QString &caminho);

// What every writer of a file a user chose calls before it writes: vosk::Erro with
// MensagemDestinoEspecial when the path is not EhDestinoComum. (A file saved through QSaveFile
// would not block on a FIFO, but would replace it, or a device, with a regular file.)
void ExigirDestinoComum(const QString &caminho);

} // namespace vosk
