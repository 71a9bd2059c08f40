#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace vosk::widgets {

// The rich text the system stores (the services' complementary description, and any text kept
// as RTF): read into a QTextDocument, written back from one. No widgets: the report engine
// prints these texts through the same reader.
//
// Read: fonts and sizes, bold, italic, underline, strike-out, text and highlight colours,
// superscript and subscript, paragraph alignment (left, centre, right, justified), indents and
// spacing, bulleted and numbered paragraphs, tabs, line breaks, non-breaking spaces and
// hyphens, characters of the ANSI code page (\'hh) and Unicode (\uN). Control words it does not
// know are skipped; groups marked ignorable ({\*...}) and the tables of fonts, colours, styles,
// lists and document information are not shown; the text of every other group is kept.
// A final \par ends the last paragraph without opening an empty one.

// The data starts as an RTF document ("{\rtf").
bool ehRtf(const QByteArray &dados);

// Replaces the document's contents with the RTF's. Text that is not RTF is read as plain text
// in the WIN1252 code page.
void lerRtf(const QByteArray &rtf, QTextDocument *documento);

// The document as RTF: code page 1252, Unicode beyond it; every fragment's font, size, style
// and colours, every paragraph's alignment, indents, spacing and bullets. Fragments without a
// font or size of their own take the document's default font.
QByteArray escreverRtf(const QTextDocument &documento);

// The text of an RTF, paragraphs separated by "\n" (reports, searches); plain text as it is.
QString textoDoRtf(const QByteArray &rtf);

} // namespace vosk::widgets
