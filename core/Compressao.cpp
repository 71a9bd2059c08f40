/*
 * Whole-buffer zlib compression and decompression, plus stream versions that read the source
 * device from its start and write the result where the target stands. Descompactar feeds the input
 * to one inflater in slices of at most a 32-bit size. It grows the output in steps capped by the
 * limit, probes one extra byte once the limit is reached, and refuses a stream that ends early or
 * has bytes after its end. Every failure throws vosk::Erro.
 */
#include "core/Compressao.h"

#include "core/Erro.h"

#include <QIODevice>

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace vosk {

namespace {

// zlib counts in 32-bit sizes: larger buffers go through in slices.
constexpr qint64 fatiaMaxima = std::numeric_limits<uInt>::max();

[[noreturn]] void erroDados()
{
    throw Erro(QStringLiteral("Os dados compactados estão corrompidos ou incompletos."));
}

[[noreturn]] void erroLimite(qint64 limite)
{
    throw Erro(QStringLiteral("Os dados descompactados excedem o limite de %1 bytes.").arg(limite));
}

// Owns the z_stream, so inflateEnd runs on every way out of Descompactar, errors included.
struct Inflador
{
    z_stream z {};
    Inflador()
    {
        if (inflateInit(&z) != Z_OK)
            throw Erro(QStringLiteral("Não foi possível iniciar a descompactação."));
    }
    ~Inflador() { inflateEnd(&z); }
    Inflador(const Inflador &) = delete;
    Inflador &operator=(const Inflador &) = delete;
};

QByteArray lerTudoDoInicio(QIODevice &origem)
{
    if (origem.pos() != 0 && !origem.seek(0))
        throw Erro(QStringLiteral("Não foi possível voltar ao início dos dados."));
    return origem.readAll();
}

void gravar(QIODevice &destino, const QByteArray &dados)
{
    if (destino.write(dados) != dados.size())
        throw Erro(
            QStringLiteral("Não foi possível gravar os dados: %1").arg(destino.errorString()));
}

} // namespace

QByteArray Compactar(const QByteArray &dados)
{
    // compress2 takes a uLong length, so larger buffers are refused rather than cut.
    if (dados.size() > fatiaMaxima)
        throw Erro(QStringLiteral("Os dados são grandes demais para compactar."));
    // compressBound is the worst-case size, so one call always has room; compress2 then sets
    // tamanho to the real length, which the truncate keeps.
    uLongf tamanho = compressBound(uLong(dados.size()));
    QByteArray saida(qsizetype(tamanho), Qt::Uninitialized);
    const int r = compress2(reinterpret_cast<Bytef *>(saida.data()), &tamanho,
        reinterpret_cast<const Bytef *>(dados.constData()), uLong(dados.size()),
        Z_BEST_COMPRESSION);
    if (r != Z_OK)
        throw Erro(QStringLiteral("Não foi possível compactar os dados."));
    saida.truncate(qsizetype(tamanho));
    return saida;
}

QByteArray Descompactar(const QByteArray &dados, qint64 limite)
{
    if (dados.isEmpty())
        return QByteArray();
    Inflador inf;
    inf.z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(dados.constData()));
    qint64 restante = dados.size();
    QByteArray saida;
    int r = Z_OK;
    while (r != Z_STREAM_END) {
        if (inf.z.avail_in == 0) {
            // All input is spent but inflate never reported the stream's end, so the data are
            // truncated.
            if (restante == 0)
                erroDados(); // the stream stops before its end
            inf.z.avail_in = uInt(std::min(restante, fatiaMaxima));
            restante -= inf.z.avail_in;
        }
        const qint64 usado = saida.size();
        if (usado >= limite) {
            // One byte more than the limit tells a stream that fits exactly from one that
            // does not.
            char sonda;
            // With limite 0 this runs on the first pass: only a stream whose content is empty ends
            // without filling the probe.
            inf.z.next_out = reinterpret_cast<Bytef *>(&sonda);
            inf.z.avail_out = 1;
            r = inflate(&inf.z, Z_NO_FLUSH);
            if (inf.z.avail_out == 0)
                erroLimite(limite);
        } else {
            // The step is at least 64 KiB, otherwise the size already used, so the buffer roughly
            // doubles; it never passes the limit or a 32-bit size. Example: usado 100000 and
            // limite 150000 give min(100000, 50000, 2^32-1) = 50000.
            const qint64 bloco
                = std::min({std::max<qint64>(usado, 64 * 1024), limite - usado, fatiaMaxima});
            saida.resize(usado + bloco);
            inf.z.next_out = reinterpret_cast<Bytef *>(saida.data() + usado);
            inf.z.avail_out = uInt(bloco);
            r = inflate(&inf.z, Z_NO_FLUSH);
            // Keeps only the bytes inflate actually wrote.
            saida.resize(usado + bloco - inf.z.avail_out);
        }
        // Any other return code from inflate is reported as corrupt data.
        if (r != Z_OK && r != Z_STREAM_END)
            erroDados();
    }
    // The stream ended while input remained, in the current slice or in slices not yet given.
    if (inf.z.avail_in != 0 || restante != 0)
        erroDados(); // something follows the stream
    return saida;
}

void Compactar(QIODevice &origem, QIODevice &destino)
{
    gravar(destino, Compactar(lerTudoDoInicio(origem)));
}

void Descompactar(QIODevice &origem, QIODevice &destino, qint64 limite)
{
    const QByteArray dados = lerTudoDoInicio(origem);
    if (!dados.isEmpty())
        gravar(destino, Descompactar(dados, limite));
    if (!destino.seek(0))
        throw Erro(QStringLiteral("Não foi possível voltar ao início dos dados."));
}

} // namespace vosk
