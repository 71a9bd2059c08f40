#include "remote/Quadros.h"

#include "packet/CborWriter.h"
#include "remote/Erros.h"

#include <QBuffer>
#include <QCborStreamWriter>
#include <QCborValue>
#include <QIODevice>
#include <QLocale>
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

QString textoBytes(qint64 bytes)
{
    return QStringLiteral("%1 bytes (%2)")
        .arg(QString::number(bytes),
            QLocale(QLocale::Portuguese, QLocale::Brazil).formattedDataSize(bytes, 1));
}

QString comoAumentarLimiteRequisicao(qint64 bytes)
{
    return QStringLiteral("peça ao administrador do servidor que aumente o limite, com "
                          "MaxRequisicao=%1 (ou mais) na seção [SERVIDOR] de vosk_svr.ini")
        .arg(bytes);
}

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
    // The head first; then the rest of its frame, into a buffer of the frame's size.
    qint64 querido = TamanhoCabecalho - m_buffer.size();
    if (querido <= 0) {
        const qint64 tamanho = qFromBigEndian<quint32>(m_buffer.constData());
        if (tamanho > m_limite)
            return; // proximo() says so
        const qint64 total = TamanhoCabecalho + tamanho;
        if (m_buffer.capacity() < total)
            reservar(total);
        querido = total - m_buffer.size();
        if (querido <= 0)
            return; // a whole frame is here: proximo() takes it first
    }
    const qint64 n = std::min(disponivel, querido);
    const qsizetype antes = m_buffer.size();
    m_buffer.resize(antes + n);
    const qint64 lidos = origem.read(m_buffer.data() + antes, n);
    m_buffer.resize(antes + std::max<qint64>(lidos, 0));
}

// Room for a frame of `total` bytes: the body handed back when it has it (the body lost the
// frame's head in front of it), else a new buffer with a little more, so that the frames of an
// answer in parts, all about one size, each fit the one before.
void LeitorQuadros::reservar(qint64 total)
{
    if (m_devolvido.capacity() - TamanhoCabecalho >= total) {
        m_devolvido.resize(0);
        m_devolvido.append(m_buffer);
        m_buffer = std::move(m_devolvido);
        m_devolvido = QByteArray();
    } else {
        m_devolvido = QByteArray();
        m_buffer.reserve(total + total / 8);
    }
}

void LeitorQuadros::devolver(QByteArray &&corpo)
{
    if (corpo.isDetached())
        m_devolvido = std::move(corpo);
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
