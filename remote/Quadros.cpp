#include "remote/Quadros.h"

#include "packet/CborWriter.h"
#include "remote/Erros.h"

#include <QBuffer>
#include <QCborStreamWriter>
#include <QCborValue>
#include <QIODevice>
#include <QtEndian>

namespace vosk::remote {

namespace {

// Writes the body's length in front of it; the room for it is already there.
QByteArray comComprimento(QByteArray quadro)
{
    const qint64 corpo = quadro.size() - TamanhoCabecalho;
    if (corpo > qint64(0xFFFFFFFFu))
        throw ErroChamada(
            QStringLiteral("A mensagem tem %1 bytes, acima do máximo do protocolo.").arg(corpo));
    qToBigEndian(quint32(corpo), quadro.data());
    return quadro;
}

} // namespace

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
    return comComprimento(std::move(quadro));
}

QByteArray quadroDePacote(const std::function<void(QByteArray &destino)> &escrever)
{
    // Length, {"result": [24(, then the byte string's head, as QCborValue writes them.
    static constexpr char inicio[] = "\0\0\0\0\xA1\x66result\x81\xD8\x18";
    constexpr qsizetype tamanhoInicio = sizeof inicio - 1;
    constexpr qsizetype cabecaMaxima = 9;
    QByteArray quadro;
    quadro.reserve(64 * 1024);
    quadro.append(inicio, tamanhoInicio);
    quadro.resize(tamanhoInicio + cabecaMaxima);
    escrever(quadro);
    const quint64 pacote = quint64(quadro.size() - tamanhoInicio - cabecaMaxima);
    char cabeca[cabecaMaxima];
    const qsizetype usados = packet::CborWriter::headAt(cabeca, 2, pacote);
    // The start moves up against the packet; the room left before it is dropped (in place).
    const qsizetype sobra = cabecaMaxima - usados;
    char *p = quadro.data();
    std::memmove(p + sobra, p, size_t(tamanhoInicio));
    std::memcpy(p + sobra + tamanhoInicio, cabeca, size_t(usados));
    quadro.remove(0, sobra);
    return comComprimento(std::move(quadro));
}

LeitorQuadros::LeitorQuadros(qint64 limite)
    : m_limite(limite)
{ }

void LeitorQuadros::descartarConsumidos()
{
    // Drop what was consumed before growing, so the buffer holds one frame at most plus a read.
    if (m_inicio > 0) {
        m_buffer.remove(0, m_inicio);
        m_inicio = 0;
    }
}

void LeitorQuadros::acrescentar(const QByteArray &dados)
{
    if (m_excedido)
        return;
    descartarConsumidos();
    m_buffer.append(dados);
}

void LeitorQuadros::lerDe(QIODevice &origem)
{
    const qint64 disponivel = origem.bytesAvailable();
    if (m_excedido || disponivel <= 0) {
        if (m_excedido)
            origem.skip(disponivel);
        return;
    }
    descartarConsumidos();
    const qsizetype antes = m_buffer.size();
    m_buffer.resize(antes + disponivel);
    const qint64 lidos = origem.read(m_buffer.data() + antes, disponivel);
    m_buffer.resize(antes + std::max<qint64>(lidos, 0));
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
    if (m_inicio == 0 && m_buffer.size() == TamanhoCabecalho + tamanho) {
        // The whole buffer is this frame: hand it over, dropping the length in place.
        corpo = std::move(m_buffer);
        corpo.remove(0, TamanhoCabecalho);
        m_buffer = QByteArray();
        return Estado::Pronto;
    }
    corpo = m_buffer.mid(m_inicio + TamanhoCabecalho, tamanho);
    m_inicio += TamanhoCabecalho + tamanho;
    if (m_inicio == m_buffer.size()) {
        m_buffer.clear();
        m_inicio = 0;
    }
    return Estado::Pronto;
}

} // namespace vosk::remote
