#pragma once

class QPrintDialog;

namespace vosk::reports {

// Qt's print dialog made safe with the system's special files. Its output file ("Arquivo de
// saída") has a completer over a folder model and a "..." chooser, both listing with Qt's own
// icon provider, which reads the first bytes of every entry on the main thread (in /proc it
// blocks for good on /proc/kmsg); and its "Print" opens the file to append before accepting,
// which blocks on a FIFO. Here the completer's model lists with widgets::IconesSemLeitura, the
// "..." opens a chooser of the client's own (widgets::PrepararDialogoArquivos), and "Print"
// refuses an output file that is a FIFO, a device or a name in /proc, /sys or /dev with
// MensagemDestinoEspecial, the dialog left open, before Qt's own checks run. Qt's dialog is
// reached through the names its form gives those parts ("filename", "fileBrowser", "printers");
// a part not found is left as Qt made it.
void prepareFileOutput(QPrintDialog &dialog);

} // namespace vosk::reports
