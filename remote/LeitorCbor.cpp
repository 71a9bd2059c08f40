/*
 * Decodes a peer's CBOR message by walking a QCborStreamReader item by item, so each item is
 * counted and each nesting level is checked before any of it is built. The Decodificador keeps one
 * element count for the whole message and passes the depth down its recursion. Any breach of a
 * limit, and any stream error, throws Falha, which the two entry points catch and turn into an
 * error text. lerCbor accepts any single item. lerMapaRequisicao uses the same decoder but forbids
 * maps below the request's own map. Both reject empty input and bytes left after the item.
 */
#include "remote/LeitorCbor.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborStreamReader>

#include <limits>

namespace vosk::remote {

namespace {

// Carries the reason out of the recursion to the entry points, which return it as the error text.
struct Falha
{
    QString motivo;
};

// Built once per message, so the element count and the no-maps switch cover one decoding only.
class Decodificador
{
public:
    Decodificador(QCborStreamReader &leitor, const LimitesCbor &limites)
        : m_leitor(leitor)
        , m_limites(limites)
    { }

    // Counts each item before reading it, so a container counts itself plus everything inside: [1,
    // 2] uses 3 elements. Only containers and tags check the depth; a scalar inside the deepest
    // allowed array is accepted.
    QCborValue item(int profundidade)
    {
        verificar();
        if (++m_elementos > m_limites.elementos)
            throw Falha {QStringLiteral("mais de %1 elementos").arg(m_limites.elementos)};
        switch (m_leitor.type()) {
        case QCborStreamReader::UnsignedInteger:
            return inteiroSemSinal();
        case QCborStreamReader::NegativeInteger:
            return inteiroNegativo();
        case QCborStreamReader::ByteArray:
            return bytes();
        case QCborStreamReader::String:
            return texto();
        case QCborStreamReader::Array:
            return lista(profundidade + 1);
        case QCborStreamReader::Map:
            return mapa(profundidade + 1);
        case QCborStreamReader::Tag:
            return marcado(profundidade + 1);
        case QCborStreamReader::SimpleType:
            return simples();
        case QCborStreamReader::Float16:
            return avancar(QCborValue(double(m_leitor.toFloat16())));
        case QCborStreamReader::Float:
            return avancar(QCborValue(double(m_leitor.toFloat())));
        case QCborStreamReader::Double:
            return avancar(QCborValue(m_leitor.toDouble()));
        case QCborStreamReader::Invalid:
            break;
        }
        // Invalid, or any type not handled above, means the stream cannot go on.
        throw Falha {QStringLiteral("conteúdo CBOR malformado")};
    }

private:
    // The reader reports errors through lastError() instead of throwing, so callers run this after
    // each step that may fail; it throws with the byte offset.
    void verificar() const
    {
        if (m_leitor.lastError() != QCborError::NoError)
            throw Falha {QStringLiteral("conteúdo CBOR malformado na posição %1")
                             .arg(m_leitor.currentOffset())};
    }

    void limitarProfundidade(int profundidade) const
    {
        // The top item is depth 0 and its first container depth 1, so with the default 32 the 33rd
        // nested array, map or tag is refused.
        if (profundidade > m_limites.profundidade)
            throw Falha {
                QStringLiteral("aninhamento acima de %1 níveis").arg(m_limites.profundidade)};
    }

    // Moves past a scalar that is already converted; strings and byte strings are consumed by
    // their own chunk loops instead.
    QCborValue avancar(const QCborValue &valor)
    {
        m_leitor.next();
        return valor;
    }

    QCborValue inteiroSemSinal()
    {
        const quint64 n = m_leitor.toUnsignedInteger();
        // Values above the qint64 maximum become a double, which may round: 2^64 - 1 reads as
        // about 1.8446744073709552e19.
        if (n > quint64(std::numeric_limits<qint64>::max()))
            return avancar(QCborValue(double(n)));
        return avancar(QCborValue(qint64(n)));
    }

    QCborValue inteiroNegativo()
    {
        // Qt gives the magnitude, 1 to 2^64; 2^64 itself wraps to 0.
        const quint64 magnitude = quint64(m_leitor.toNegativeInteger());
        // 2^63 is the one magnitude that fits qint64 only as its minimum, so it gets its own
        // branch instead of being negated as a qint64.
        constexpr quint64 menor = quint64(1) << 63;
        // Magnitude 0 therefore means CBOR -2^64, which only a double can hold.
        if (magnitude == 0)
            return avancar(QCborValue(-18446744073709551616.0));
        if (magnitude > menor)
            return avancar(QCborValue(-double(magnitude)));
        if (magnitude == menor)
            return avancar(QCborValue(std::numeric_limits<qint64>::min()));
        // Example: CBOR -1 carries magnitude 1 and yields qint64 -1.
        return avancar(QCborValue(-qint64(magnitude)));
    }

    QCborValue bytes()
    {
        QByteArray dados;
        auto parte = m_leitor.readByteArray();
        // A string may arrive in chunks (indefinite length); they are joined until the reader
        // reports the end or an error.
        while (parte.status == QCborStreamReader::Ok) {
            dados += parte.data;
            parte = m_leitor.readByteArray();
        }
        // The loop ends without Ok on an error, and verificar() then throws with the offset.
        if (parte.status == QCborStreamReader::Error)
            verificar();
        return QCborValue(dados);
    }

    QCborValue texto()
    {
        QString dados;
        auto parte = m_leitor.readString();
        while (parte.status == QCborStreamReader::Ok) {
            dados += parte.data;
            parte = m_leitor.readString();
        }
        if (parte.status == QCborStreamReader::Error)
            verificar();
        return QCborValue(dados);
    }

    QCborValue lista(int profundidade)
    {
        limitarProfundidade(profundidade);
        // The list grows only with items actually decoded, each already charged to the element
        // limit.
        QCborArray itens;
        // The declared length is the peer's word: never reserve from it.
        m_leitor.enterContainer();
        // Stops on a reader error too, so that verificar() reports it right below.
        while (m_leitor.lastError() == QCborError::NoError && m_leitor.hasNext())
            itens.append(item(profundidade));
        verificar();
        // Leaving needs every item read; the second check catches an error raised while closing
        // the container.
        m_leitor.leaveContainer();
        verificar();
        return QCborValue(itens);
    }

public:
    // The request's own map: two known keys, values without maps.
    MapaRequisicao requisicao()
    {
        verificar();
        if (m_leitor.type() != QCborStreamReader::Map)
            throw Falha {QStringLiteral("a mensagem deve ser um mapa")};
        // Counted by hand because the request's map does not go through item().
        ++m_elementos;
        MapaRequisicao r;
        // From here on mapa() refuses every map, so this map is the only one allowed in a request.
        m_semMapas = true;
        m_leitor.enterContainer();
        while (m_leitor.lastError() == QCborError::NoError && m_leitor.hasNext()) {
            // Keys and values enter at depth 1, so a list under "args" starts at depth 2.
            const QCborValue chave = item(1);
            verificar();
            // A key with nothing after it means the map ends on a key.
            if (!m_leitor.hasNext())
                throw Falha {QStringLiteral("mapa CBOR sem o valor da última chave")};
            // Keys are compared as CBOR values, so only the text strings "call" and "args" match;
            // integer or byte-string keys are refused.
            QCborValue *destino = chave == QCborValue(QStringLiteral("call")) ? &r.chamada
                : chave == QCborValue(QStringLiteral("args"))                 ? &r.args
                                                                              : nullptr;
            if (!destino)
                throw Falha {
                    QStringLiteral("a mensagem só pode ter as chaves \"call\" e \"args\"")};
            // A destination that is still undefined marks a key not yet seen; a second "call" or
            // "args" finds it already filled.
            if (!destino->isUndefined())
                throw Falha {QStringLiteral("chave repetida na mensagem")};
            *destino = item(1);
        }
        verificar();
        m_leitor.leaveContainer();
        verificar();
        return r;
    }

private:
    QCborValue mapa(int profundidade)
    {
        // Set only by requisicao(); lerCbor leaves it false and accepts maps.
        if (m_semMapas)
            throw Falha {QStringLiteral("os argumentos não podem conter mapas")};
        limitarProfundidade(profundidade);
        QCborMap itens;
        m_leitor.enterContainer();
        while (m_leitor.lastError() == QCborError::NoError && m_leitor.hasNext()) {
            // Keys share their map's depth, so a key that is itself a container falls under the
            // same limit.
            const QCborValue chave = item(profundidade);
            verificar();
            if (!m_leitor.hasNext())
                throw Falha {QStringLiteral("mapa CBOR sem o valor da última chave")};
            // insert() keeps the later value when a key repeats.
            itens.insert(chave, item(profundidade));
        }
        verificar();
        m_leitor.leaveContainer();
        verificar();
        return QCborValue(itens);
    }

    QCborValue marcado(int profundidade)
    {
        // A tag counts as one nesting level and one element, and its content is counted again as
        // its own item.
        limitarProfundidade(profundidade);
        const QCborTag marca = m_leitor.toTag();
        m_leitor.next();
        // The content is read at the tag's depth, so a chain of tags reaches the depth limit just
        // as nested arrays do.
        return QCborValue(marca, item(profundidade));
    }

    QCborValue simples()
    {
        const QCborSimpleType tipo = m_leitor.toSimpleType();
        return avancar(QCborValue(tipo));
    }

    QCborStreamReader &m_leitor;
    const LimitesCbor &m_limites;
    qint64 m_elementos = 0;
    bool m_semMapas = false;
};

} // namespace

CborLido lerCbor(const QByteArray &dados, const LimitesCbor &limites)
{
    if (dados.isEmpty())
        return {{}, QStringLiteral("mensagem vazia")};
    QCborStreamReader leitor(dados);
    Decodificador decodificador(leitor, limites);
    try {
        QCborValue valor = decodificador.item(0);
        if (leitor.lastError() != QCborError::NoError)
            return {{},
                QStringLiteral("conteúdo CBOR malformado na posição %1")
                    .arg(leitor.currentOffset())};
        // Example: for bytes 01 02 the item 1 ends at offset 1, not 2, so the answer is "bytes a
        // mais depois da mensagem".
        if (leitor.currentOffset() != dados.size())
            return {{}, QStringLiteral("bytes a mais depois da mensagem")};
        return {valor, {}};
    } catch (const Falha &falha) {
        return {{}, falha.motivo};
    }
}

MapaRequisicao lerMapaRequisicao(const QByteArray &dados, const LimitesCbor &limites)
{
    MapaRequisicao r;
    if (dados.isEmpty()) {
        r.erro = QStringLiteral("mensagem vazia");
        return r;
    }
    QCborStreamReader leitor(dados);
    Decodificador decodificador(leitor, limites);
    try {
        r = decodificador.requisicao();
        if (leitor.lastError() != QCborError::NoError)
            r.erro = QStringLiteral("conteúdo CBOR malformado na posição %1")
                         .arg(leitor.currentOffset());
        else if (leitor.currentOffset() != dados.size())
            r.erro = QStringLiteral("bytes a mais depois da mensagem");
    } catch (const Falha &falha) {
        // Reset so that a failed message returns no "call" or "args" read before the failure.
        r = MapaRequisicao();
        r.erro = falha.motivo;
    }
    return r;
}

} // namespace vosk::remote
