#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace vosk::server::windows {

enum class TipoMensagem { Informacao, Aviso, Erro, Pergunta };

// The message boxes of the server's windows: true for OK or "Sim". Tests put a recording
// function in its place.
using CaixaMensagem = std::function<bool(TipoMensagem tipo, const QString &texto)>;

// A modal message box over `pai`, titled with the application's name.
CaixaMensagem caixaPadrao(QWidget *pai);

} // namespace vosk::server::windows
