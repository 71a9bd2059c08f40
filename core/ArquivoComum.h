#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>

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

// A file from outside (one a user chose or a folder listed) opened to read, and judged on what
// was opened, not on its name: the name is opened without waiting (the open of a FIFO with no
// writer would wait for one) and the file behind the descriptor must be a regular file outside the
// folders of the system's pseudo files; the file returned reads from that very file, so another
// process that swaps the name for a link to a FIFO or into /proc meanwhile changes nothing. A file
// not EhArquivoComum is refused with MensagemArquivoEspecial (a device is never opened: its name
// is judged first), one that is not there (or a broken link) with "ele não existe", one that
// can't be opened with the reason; all throw vosk::Erro.
std::unique_ptr<QFile> AbrirArquivoComum(const QString &caminho);

// A file from outside read whole, within `limite` bytes, from the file AbrirArquivoComum opened
// (refused as it refuses). No more than `limite` + 1 of its bytes are read, whatever size it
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

// What every writer of a file a user chose calls before it works: vosk::Erro with
// MensagemDestinoEspecial when the path is not EhDestinoComum. It judges the name only: the file
// is then written through AbrirDestinoComum or a GravacaoArquivo (core/GravacaoArquivo.h), which
// judge what they write over.
void ExigirDestinoComum(const QString &caminho);

// A chosen file opened to be written over in place, emptied, judged on what was opened: the name
// is opened without waiting and without creating anything (the open of a FIFO with no reader
// fails at once, one with a reader is refused), and only a regular file outside the folders of the
// system's pseudo files is emptied; where nothing is, the file is created, never over something
// that appeared there meanwhile. A FIFO, a device, a folder or a broken link is refused with
// MensagemDestinoEspecial, before anything is written; another failure with "Não foi possível
// gravar o arquivo ...". Both throw vosk::Erro.
std::unique_ptr<QFile> AbrirDestinoComum(const QString &caminho);

} // namespace vosk
