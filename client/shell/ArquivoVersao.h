#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <map>

namespace vosk::shell {

// The version file: text lines; the first that begins with "#version" gives the version after
// its "=" ("#version=1.2.3.4"); lines "#sha256 <program>=<hex>" give the SHA-256 of the
// program files it announces ("#sha256 vosk_svr=9f86d0..."). Carriage returns are dropped.
QString VersaoDoArquivo(const QByteArray &conteudo); // null when there is no version line
std::map<QString, QByteArray> ChecksumsDoArquivo(const QByteArray &conteudo); // hex, lower case

// The SHA-256 of a file in lower-case hex; empty when it can't be read.
QByteArray Sha256DoArquivo(const QString &caminho);

// A downloaded program file waiting beside the client: "Update.new" for the updater "update",
// "vosk_svr.new" for the server.
struct ArquivoNovo
{
    QString novo;
    QString programa;
};
const std::array<ArquivoNovo, 2> &ArquivosNovos();
bool HaArquivosNovos(const QString &pasta);

// Puts each waiting file in place when its checksum is the one listed; a file without a
// listed checksum or with another one is removed. A file whose copy fails is kept for the
// next start. The texts say what was refused or failed (empty when all went well).
QStringList ColocarArquivosNovos(const QString &pasta, const std::map<QString, QByteArray> &sha);

} // namespace vosk::shell
