#pragma once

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

// A path the program may write a chosen file to: a regular file it replaces (EhArquivoComum),
// or nothing yet, outside the folders of the system's pseudo files. Writing to a FIFO blocks
// until someone reads it, and replacing a device would destroy it.
bool EhDestinoComum(const QString &caminho);

// The message that refuses a path EhDestinoComum turned down.
QString MensagemDestinoEspecial(const QString &caminho);

} // namespace vosk
