#include "Atendimento.h"

#include "Erros.h"
#include "Mensagens.h"
#include "Sessao.h"

#include <exception>

namespace vosk::remote {

namespace {

QString textoDaExcecao(const std::exception &e)
{
    const QString texto = QString::fromUtf8(e.what()).trimmed();
    return texto.isEmpty() ? QStringLiteral("Erro interno do servidor.") : texto;
}

} // namespace

QCborValue atenderRequisicao(Sessao &sessao, const QByteArray &corpo, const LimitesCbor &limites)
{
    const Requisicao requisicao = lerRequisicao(corpo, limites);
    if (!requisicao.valida())
        return montarErro(requisicao.erro);
    try {
        return montarResultado(sessao.chamar(requisicao.metodo, requisicao.args));
    } catch (const ErroRemoto &e) {
        return montarErro(e.mensagem());
    } catch (const std::exception &e) {
        return montarErro(textoDaExcecao(e));
    } catch (...) {
        return montarErro(QStringLiteral("Erro interno do servidor."));
    }
}

} // namespace vosk::remote
