#include "remote/Mensagens.h"

#include <QCborMap>

namespace vosk::remote {

namespace {

const QString chaveChamada = QStringLiteral("call");
const QString chaveArgs = QStringLiteral("args");
const QString chaveResultado = QStringLiteral("result");
const QString chaveErro = QStringLiteral("error");

Requisicao invalida(const QString &motivo)
{
    Requisicao requisicao;
    requisicao.erro = QStringLiteral("Requisição inválida: %1.").arg(motivo);
    return requisicao;
}

Resposta respostaInvalida()
{
    Resposta resposta;
    resposta.valida = false;
    return resposta;
}

} // namespace

QCborValue montarRequisicao(const QString &metodo, const QCborArray &args)
{
    return QCborMap {{chaveChamada, metodo}, {chaveArgs, args}};
}

QCborValue montarResultado(const QCborArray &resultado)
{
    return QCborMap {{chaveResultado, resultado}};
}

QCborValue montarErro(const QString &mensagem)
{
    return QCborMap {{chaveErro, mensagem}};
}

Requisicao lerRequisicao(const QByteArray &corpo, const LimitesCbor &limites)
{
    const MapaRequisicao mapa = lerMapaRequisicao(corpo, limites);
    if (!mapa.erro.isEmpty())
        return invalida(mapa.erro);
    const QCborValue &chamada = mapa.chamada;
    if (!chamada.isString())
        return invalida(QStringLiteral("falta o nome do método (\"call\")"));
    if (chamada.toString().trimmed().isEmpty())
        return invalida(QStringLiteral("o nome do método está vazio"));
    const QCborValue &args = mapa.args;
    if (!args.isUndefined() && !args.isArray())
        return invalida(QStringLiteral("\"args\" deve ser uma lista"));
    Requisicao requisicao;
    requisicao.metodo = chamada.toString();
    requisicao.args = args.toArray();
    return requisicao;
}

Resposta lerResposta(const QByteArray &corpo, const LimitesCbor &limites)
{
    const CborLido lido = lerCbor(corpo, limites);
    if (!lido.erro.isEmpty() || !lido.valor.isMap())
        return respostaInvalida();
    const QCborMap mapa = lido.valor.toMap();
    const QCborValue resultado = mapa.value(chaveResultado);
    const QCborValue erro = mapa.value(chaveErro);
    Resposta resposta;
    if (resultado.isArray() && erro.isUndefined()) {
        resposta.resultado = resultado.toArray();
    } else if (erro.isString() && resultado.isUndefined()) {
        resposta.falhou = true;
        resposta.erro = erro.toString();
    } else {
        return respostaInvalida();
    }
    return resposta;
}

QCborValue valorPacote(const QByteArray &pacote)
{
    return QCborValue(QCborKnownTags::EncodedCbor, pacote);
}

bool pacoteDaResposta(QByteArray &corpo)
{
    static constexpr char inicio[] = "\xA1\x66result\x81\xD8\x18";
    constexpr qsizetype tamanhoInicio = sizeof inicio - 1;
    if (!corpo.startsWith(QByteArrayView(inicio, tamanhoInicio)) || corpo.size() <= tamanhoInicio)
        return false;
    const auto *p = reinterpret_cast<const uchar *>(corpo.constData()) + tamanhoInicio;
    const qsizetype resto = corpo.size() - tamanhoInicio;
    if ((p[0] >> 5) != 2)
        return false; // not a byte string
    const int extra = p[0] & 0x1F;
    static constexpr int bytesDoTamanho[] = {1, 2, 4, 8};
    const int cabeca = extra < 24 ? 1 : extra <= 27 ? 1 + bytesDoTamanho[extra - 24] : -1;
    if (cabeca < 0 || resto < cabeca)
        return false;
    quint64 tamanho = extra < 24 ? quint64(extra) : 0;
    for (int i = 1; i < cabeca; ++i)
        tamanho = (tamanho << 8) | p[i];
    if (tamanho != quint64(resto - cabeca))
        return false;
    corpo.remove(0, tamanhoInicio + cabeca);
    return true;
}

std::optional<QByteArray> bytesDoPacote(const QCborValue &valor)
{
    if (valor.isByteArray())
        return valor.toByteArray();
    if (valor.isTag() && valor.tag() == QCborTag(QCborKnownTags::EncodedCbor)
        && valor.taggedValue().isByteArray())
        return valor.taggedValue().toByteArray();
    return std::nullopt;
}

} // namespace vosk::remote
