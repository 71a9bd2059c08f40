#pragma once

#include "remote/LeitorCbor.h"

#include <QCborValue>

class QByteArray;

namespace vosk::remote {

class Sessao;
class SaidaQuadros;

// The answer to one frame's body: the session's result, or {"error": text} for an invalid
// request or for whatever the session threw. Never throws.
QCborValue atenderRequisicao(Sessao &sessao, const QByteArray &corpo, const LimitesCbor &limites);
// The same answer as frames sent to `saida`, through Sessao::responder (a large packet leaves
// in parts as it is written). A failure after parts have left is the answer's last frame, the
// error. Never throws; when `saida` can take no more, nothing more is sent.
void atenderQuadro(
    Sessao &sessao, const QByteArray &corpo, const LimitesCbor &limites, SaidaQuadros &saida);

} // namespace vosk::remote
