#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>
#include <QtCborCommon>

#include <cstddef>

namespace vosk::packet {

// A CBOR writer that appends straight to a byte array, for large packets: the same bytes
// QCborStreamWriter writes (shortest heads, definite lengths, 64-bit floats, UTF-8 texts),
// without a QIODevice call per item. It offers the subset of QCborStreamWriter the packet
// codec uses, so the codec writes through either.
class EscritorCbor
{
public:
    explicit EscritorCbor(QByteArray &destino)
        : m_destino(destino)
    { }

    void append(std::nullptr_t) { byte(0xF6); }
    void append(bool b) { byte(b ? 0xF5 : 0xF4); }
    void append(quint64 n) { cabecalho(0, n); }
    void append(qint64 n);
    void append(double d);
    void append(QCborTag tag) { cabecalho(6, quint64(tag)); }
    void append(QStringView texto);
    void append(const QString &texto) { append(QStringView(texto)); }
    void append(const QByteArray &bytes);
    void startArray(quint64 n) { cabecalho(4, n); }
    void endArray() { }

    // A text string whose bytes are already UTF-8.
    void appendUtf8(QByteArrayView utf8);

    // A list whose length is known only once its items are written: `abrirLista` leaves room
    // for the head and gives its place; `fecharLista` writes the shortest head there.
    qsizetype abrirLista();
    void fecharLista(qsizetype marca, quint64 n);

    // Room for `n` more bytes, to write in place; `avancar(fim)` keeps those before `fim`.
    char *reservar(qsizetype n);
    void avancar(char *fim) { m_destino.resize(fim - m_destino.data()); }

    void cabecalho(int tipoMaior, quint64 n);
    // The shortest head of major type `tipoMaior` and argument `n` written at `p` (room for 9
    // bytes); gives the bytes written.
    static int cabecalhoEm(char *p, int tipoMaior, quint64 n);

private:
    void byte(uchar b) { m_destino.append(char(b)); }

    QByteArray &m_destino;
};

} // namespace vosk::packet
