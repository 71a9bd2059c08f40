#pragma once

#include <QString>

namespace vosk::reports {

class Document;

// Writes pages `from` to `to` of a laid-out document as a PDF file straight from the page
// model: each text one string of glyphs in its font (embedded with the glyphs used and the
// characters they stand for), shapes and rules as paths. A report's pages are mostly text in
// two or three fonts, and this writes them several times faster than painting them.
// Returns false, leaving the file as it was, when the pages hold what only the painter draws
// (rich text, pictures, translucent colours, a font or a character it cannot embed); the caller
// then paints them. Throws Erro when the file cannot be written.
bool writeDirectPdf(
    const Document &document, const QString &fileName, int from, int to, const QString &creator);

} // namespace vosk::reports
