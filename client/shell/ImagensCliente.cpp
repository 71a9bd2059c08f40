/*
 * Reads pictures from an enciphered packet file beside the program. The whole file is deciphered
 * with the images key and decoded into rows, and the File bytes of the first row whose ID matches
 * are returned. CarregarImagem turns those bytes into a pixmap. Every failure yields an empty
 * result.
 */
#include "client/shell/ImagensCliente.h"

#include "client/shell/Rotinas.h"
#include "core/EncryptIt.h"
#include "packet/PacketFile.h"

#include <QDir>
#include <QFile>

namespace vosk::shell {

QString ArquivoImagens()
{
    return QDir(PastaPrograma()).filePath(QStringLiteral("vosk_clt.dat"));
}

// Deciphered in memory: no clear copy is left on disk.
QByteArray LerImagem(int id, const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    packet::Dataset d;
    if (!packet::decodeFile(Decrypt(f.readAll(), cifra::ChaveImagens), &d, nullptr))
        return {};
    const int cId = d.indexOf(QStringLiteral("ID"));
    const int cFile = d.indexOf(QStringLiteral("File"));
    if (cId < 0 || cFile < 0)
        return {};
    for (const packet::Row &r : d.rows) {
        // get_if skips rows whose cells hold other types instead of throwing; the first matching
        // row wins.
        const auto *v = std::get_if<qint64>(&r.at(size_t(cId)));
        const auto *b = std::get_if<QByteArray>(&r.at(size_t(cFile)));
        if (v && b && *v == id)
            return *b;
    }
    return {};
}

QPixmap CarregarImagem(int id, const QString &arquivo)
{
    QPixmap p;
    const QByteArray bytes = LerImagem(id, arquivo);
    // No bytes, or bytes that loadFromData cannot read, leave a null pixmap.
    if (!bytes.isEmpty())
        p.loadFromData(bytes);
    return p;
}

} // namespace vosk::shell
