#pragma once

#include <QString>

namespace vosk::pricebase {

// Why a price source's acronym can't be used, or "" when it can. The acronym names the
// pictures' files and folders, so it must be a plain file-name part: no path separator, no
// "..", no character a file name can't hold (control characters, < > : " | ? * and the
// separators), not blank and without blanks at its ends.
QString ProblemaSiglaFonte(const QString &sigla);

} // namespace vosk::pricebase
