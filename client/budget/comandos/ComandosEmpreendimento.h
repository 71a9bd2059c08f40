#pragma once

#include <QHash>
#include <QString>

#include <memory>

namespace vosk::budget {

class AmbienteEmpreendimento;
class ComandoEmpreendimento;

// The undertaking window's commands by the names they are registered under (comando::Calcular
// ...): a new command joins this list, and pages wire their buttons to it by its name.
QHash<QString, std::shared_ptr<ComandoEmpreendimento>> CriarComandos(
    AmbienteEmpreendimento &ambiente);

} // namespace vosk::budget
