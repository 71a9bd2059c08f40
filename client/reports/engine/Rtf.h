#pragma once

#include <QByteArray>
#include <QString>

namespace vosk::reports {

// The text of stored rich text without its formatting: paragraphs become line breaks, tabs
// blanks, escaped characters (\'e7, \u231?) their letters; font, colour and style tables and
// other destinations are left out. Text that is not RTF comes back as it is (WIN1252 read).
QString rtfToPlainText(const QByteArray &rtf);

} // namespace vosk::reports
