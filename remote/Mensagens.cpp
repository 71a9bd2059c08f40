/*
 * Builds and reads the protocol's messages: requests {"call", "args"}, answers {"result"} or
 * {"error"}, and the byte layout of packet answers. Requests are read with the restricted
 * lerMapaRequisicao, and answers with the general lerCbor; each is then checked for shape. Packet
 * answers skip QCborValue: their fixed prefixes are encoded once. A received body that is such a
 * prefix followed by one byte string is cut down to that string in place, so a large packet is
 * never decoded.
 */
#include "remote/Mensagens.h"

#include "packet/CborWriter.h"

#include <QCborMap>

namespace vosk::remote {

namespace {

// The same key texts both build and read messages and form the packet prefixes, so the two sides
// agree.
const QString chaveChamada = QStringLiteral("call");
const QString chaveArgs = QStringLiteral("args");
const QString chaveResultado = QStringLiteral("result");
const QString chaveErro = QStringLiteral("error");
const QString chaveParte = QStringLiteral("part");

// Every refusal carries the "Requisição inválida: ..." text, which valida() tests for being
// non-empty.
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

// A name made only of spaces is refused, yet a valid name is kept untrimmed. An absent "args"
// gives an empty list, since toArray() of an undefined value is empty.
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

// An answer must be a map with exactly one of two keys: a list under "result" or a text under
// "error". Both keys, neither, or other value types make it invalid; other keys are ignored.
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

namespace {

// When `corpo` is `inicio` followed by one byte string that runs to its end, cuts it down to
// that string's bytes in place.
bool cortarBytes(QByteArray &corpo, QByteArrayView inicio)
{
    // Reads the byte string's CBOR head by hand. The top three bits hold major type 2. The low
    // five bits hold the length itself when below 24; 24 to 27 mean 1, 2, 4 or 8 length bytes
    // follow, and 28 to 31, indefinite length included, are refused. Example: head 59 01 00 gives
    // a 3-byte head and length 256, so exactly 259 bytes must follow the prefix.
    if (!corpo.startsWith(inicio) || corpo.size() <= inicio.size())
        return false;
    const auto *p = reinterpret_cast<const uchar *>(corpo.constData()) + inicio.size();
    const qsizetype resto = corpo.size() - inicio.size();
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
    // The string must end exactly at the body's end; trailing bytes or a short body leave corpo
    // untouched.
    if (tamanho != quint64(resto - cabeca))
        return false;
    // Drops the prefix and the head together, leaving only the packet's bytes.
    corpo.remove(0, inicio.size() + cabeca);
    return true;
}

} // namespace

const QByteArray &inicioResultadoPacote()
{
    // Built once, and stops before the byte string's head, whose size depends on the packet.
    static const QByteArray inicio = [] {
        QByteArray b;
        packet::CborWriter w(b);
        w.head(5, 1); // a map of one entry
        w.append(chaveResultado);
        w.startArray(1);
        w.append(QCborTag(QCborKnownTags::EncodedCbor));
        return b;
    }();
    return inicio;
}

const QByteArray &inicioParte()
{
    static const QByteArray inicio = [] {
        QByteArray b;
        packet::CborWriter w(b);
        w.head(5, 1);
        w.append(chaveParte);
        return b;
    }();
    return inicio;
}

bool pacoteDaResposta(QByteArray &corpo)
{
    return cortarBytes(corpo, inicioResultadoPacote());
}

bool parteDaResposta(QByteArray &corpo)
{
    return cortarBytes(corpo, inicioParte());
}

// A tag other than 24, or tag 24 around anything but bytes, gives nothing.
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
