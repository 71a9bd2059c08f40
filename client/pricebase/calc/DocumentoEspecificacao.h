#pragma once

#include <QString>

namespace vosk::pricebase {

// The technical document (PDF) of a service group: "ES" + the group's code in five digits +
// ".pdf", in `pastaEsp` (the folder "esp" beside the program's folder; empty when it does not
// exist), else in `pastaConfigurada` (the setting "Especificacao"), else the bare name.
QString ArquivoEspecificacao(int grupo, const QString &pastaEsp, const QString &pastaConfigurada);

} // namespace vosk::pricebase
