#pragma once

#include "remote/LeitorCbor.h"

#include <QCborValue>

class QByteArray;

namespace vosk::remote {

class Sessao;

// The answer to one frame's body: the session's result, or {"error": text} for an invalid
// request or for whatever the session threw. Never throws.
QCborValue atenderRequisicao(Sessao &sessao, const QByteArray &corpo, const LimitesCbor &limites);
// The same answer as a whole frame, through Sessao::responder (a large packet is written
// straight into it). Never throws.
QByteArray atenderQuadro(Sessao &sessao, const QByteArray &corpo, const LimitesCbor &limites);

} // namespace vosk::remote
