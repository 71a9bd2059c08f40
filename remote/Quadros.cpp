#include "Quadros.h"

#include "Erros.h"

#include <QBuffer>
#include <QCborStreamWriter>
#include <QCborValue>
#include <QtEndian>

namespace vosk::remote {

QByteArray montarQuadro(const QCborValue &mensagem)
{
    QByteArray quadro(TamanhoCabecalho, '\0');
    {
        // Written after the room left for the length, so the message is never copied.
        QBuffer buffer(&quadro);
        buffer.open(QIODevice::WriteOnly | QIODevice::Append);
        QCborStreamWriter escritor(&buffer);
        mensagem.toCbor(escritor);
    }
    const qint64 corpo = quadro.size() - TamanhoCabecalho;
    if (corpo > qint64(0xFFFFFFFFu))
        throw ErroChamada(
            QStringLiteral("A mensagem tem %1 bytes, acima do máximo do protocolo.").arg(corpo));
    qToBigEndian(quint32(corpo), quadro.data());
    return quadro;
}

LeitorQuadros::LeitorQuadros(qint64 limite)
    : m_limite(limite)
{ }

void LeitorQuadros::acrescentar(const QByteArray &dados)
{
    if (m_excedido)
        return;
    // Drop what was consumed before growing, so the buffer holds one frame at most plus a read.
    if (m_inicio > 0) {
        m_buffer.remove(0, m_inicio);
        m_inicio = 0;
    }
    m_buffer.append(dados);
}

LeitorQuadros::Estado LeitorQuadros::proximo(QByteArray &corpo)
{
    if (m_excedido)
        return Estado::Excedido;
    if (pendentes() < TamanhoCabecalho)
        return Estado::Incompleto;
    const qint64 tamanho = qFromBigEndian<quint32>(m_buffer.constData() + m_inicio);
    m_tamanhoDeclarado = tamanho;
    if (tamanho > m_limite) {
        m_excedido = true;
        m_buffer.clear();
        m_inicio = 0;
        return Estado::Excedido;
    }
    if (pendentes() < TamanhoCabecalho + tamanho)
        return Estado::Incompleto;
    corpo = m_buffer.mid(m_inicio + TamanhoCabecalho, tamanho);
    m_inicio += TamanhoCabecalho + tamanho;
    if (m_inicio == m_buffer.size()) {
        m_buffer.clear();
        m_inicio = 0;
    }
    return Estado::Pronto;
}

} // namespace vosk::remote
