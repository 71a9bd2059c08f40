#pragma once

#include <QMarginsF>
#include <QString>

class QPageLayout;

namespace vosk::shell {

// This computer's name (at most 15 characters), as the server's monitor shows it.
QString NomeComputador();

// The local IPv4 address in dotted form: the last one the host name resolves to; "" when the
// look-up fails.
QString ObterEnderecoIP();

// The client program's folder (the installation's bin/). Tests point it at a folder of their own.
QString PastaPrograma();
void DefinirPastaPrograma(const QString &pasta);

// "vosk_clt.ini" in the program's folder.
QString ArquivoIniCliente();

// A text as an SQL literal: in single quotes, each quote inside doubled. The one routine that
// puts typed text into SQL the client builds.
QString QuotedStr(const QString &texto);

// The report margins in millimetres from section "MARGEM" (6.35 where a key is absent).
QMarginsF MargensRelatorio(bool paisagem, const QString &arquivoIni = ArquivoIniCliente());

// Millimetres, and the margins of the layout's orientation.
void ConfigurarMargens(QPageLayout &layout, const QString &arquivoIni = ArquivoIniCliente());

} // namespace vosk::shell
