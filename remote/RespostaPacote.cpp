#include "remote/RespostaPacote.h"

#include "packet/CborWriter.h"
#include "remote/Erros.h"
#include "remote/Mensagens.h"
#include "remote/Quadros.h"

#include <QtEndian>

#include <cstring>

namespace vosk::remote {

namespace {

// Room in front of the packet's bytes for the frame's length, the longest head and the
// longest byte-string head.
constexpr qsizetype cabecaMaximaBytes = 9;
qsizetype folgaInicial()
{
    return TamanhoCabecalho + inicioResultadoPacote().size() + cabecaMaximaBytes;
}

QByteArray novoQuadro(qsizetype tamanhoParte)
{
    QByteArray q;
    // A part ends at the first row past its size: room for a row more, so it rarely grows.
    q.reserve(folgaInicial() + tamanhoParte + tamanhoParte / 4 + 4096);
    q.resize(folgaInicial());
    return q;
}

// Writes the frame's length, `cabeca` and the byte string's head right in front of the bytes
// from `inicio` on, and drops the room left before them (in place: no copy).
void fecharQuadro(QByteArray &q, qsizetype inicio, const QByteArray &cabeca)
{
    const quint64 tamanho = quint64(q.size() - inicio);
    char cabecaBytes[cabecaMaximaBytes];
    const int usados = packet::CborWriter::headAt(cabecaBytes, 2, tamanho);
    const qsizetype corpo = inicio - usados - cabeca.size();
    const qsizetype comeco = corpo - TamanhoCabecalho;
    char *p = q.data();
    std::memcpy(p + inicio - usados, cabecaBytes, size_t(usados));
    std::memcpy(p + corpo, cabeca.constData(), size_t(cabeca.size()));
    const qint64 tamanhoCorpo = q.size() - corpo;
    if (tamanhoCorpo > qint64(0xFFFFFFFFu))
        throw ErroChamada(QStringLiteral("A mensagem tem %1 bytes, acima do máximo do protocolo.")
                              .arg(tamanhoCorpo));
    qToBigEndian(quint32(tamanhoCorpo), p + comeco);
    q.remove(0, comeco);
}

} // namespace

SaidaQuadros::~SaidaQuadros() = default;

RespostaPacote::RespostaPacote(SaidaQuadros &saida, qsizetype tamanhoParte, qsizetype primeiraParte)
    : m_saida(saida)
    , m_tamanhoParte(tamanhoParte)
    , m_quadro(novoQuadro(primeiraParte > 0 ? primeiraParte : tamanhoParte))
    , m_escritor(m_quadro)
{
    m_escritor.setParts(primeiraParte > 0 ? primeiraParte : tamanhoParte,
        [this](QByteArray &quadro, qsizetype inicio) { return parte(quadro, inicio); });
}

qsizetype RespostaPacote::parte(QByteArray &quadro, qsizetype inicio)
{
    fecharQuadro(quadro, inicio, inicioParte());
    m_saida.enviar(std::move(quadro));
    quadro = novoQuadro(m_tamanhoParte);
    m_escritor.setPartSize(m_tamanhoParte);
    return quadro.size();
}

void RespostaPacote::terminar()
{
    fecharQuadro(m_quadro, m_escritor.partStart(), inicioResultadoPacote());
    m_saida.enviar(std::move(m_quadro));
    m_quadro = QByteArray();
}

} // namespace vosk::remote
