/*
 * Turns one request body into one answer, either returned as a whole or sent as frames. Both paths
 * go through atender. It parses the body within the CBOR limits, calls the session, and turns a
 * parse error or anything thrown into an error built by montarErro. comoResposta decides how that
 * error leaves: returned as the value, or sent as a frame to saida.
 */
#include "remote/Atendimento.h"

#include "remote/Erros.h"
#include "remote/Mensagens.h"
#include "remote/Quadros.h"
#include "remote/RespostaPacote.h"
#include "remote/Sessao.h"

#include <exception>

namespace vosk::remote {

namespace {

QString textoDaExcecao(const std::exception &e)
{
    const QString texto = QString::fromUtf8(e.what()).trimmed();
    // An exception with a blank what() still gives the client a readable message.
    return texto.isEmpty() ? QStringLiteral("Erro interno do servidor.") : texto;
}

// Runs `responder` on the request; an invalid request or whatever it throws becomes the error
// answer, given as `comoResposta(montarErro(...))`.
template<class F, class G>
auto atender(const QByteArray &corpo, const LimitesCbor &limites, F &&responder, G &&comoResposta)
    -> decltype(responder(Requisicao()))
{
    const Requisicao requisicao = lerRequisicao(corpo, limites);
    // An invalid request is answered without calling the session.
    if (!requisicao.valida())
        return comoResposta(montarErro(requisicao.erro));
    try {
        return responder(requisicao);
    } catch (const ErroRemoto &e) {
        return comoResposta(montarErro(e.mensagem()));
    } catch (const std::exception &e) {
        return comoResposta(montarErro(textoDaExcecao(e)));
    } catch (...) {
        return comoResposta(montarErro(QStringLiteral("Erro interno do servidor.")));
    }
}

} // namespace

QCborValue atenderRequisicao(Sessao &sessao, const QByteArray &corpo, const LimitesCbor &limites)
{
    return atender(
        corpo, limites,
        [&](const Requisicao &r) { return montarResultado(sessao.chamar(r.metodo, r.args)); },
        [](const QCborValue &erro) { return erro; });
}

void atenderQuadro(
    Sessao &sessao, const QByteArray &corpo, const LimitesCbor &limites, SaidaQuadros &saida)
{
    // Here responder returns nothing, so atender returns void and every answer leaves only through
    // saida.
    atender(
        corpo, limites, [&](const Requisicao &r) { sessao.responder(r.metodo, r.args, saida); },
        [&](const QCborValue &erro) {
            try {
                // ErroConexao is swallowed so that atenderQuadro never throws; when the error
                // frame can't be sent, nothing is.
                saida.enviar(montarQuadro(erro));
            } catch (const ErroConexao &) {
                // the peer is gone: the connection ends without it
            }
        });
}

} // namespace vosk::remote
