#pragma once

#include <QByteArray>
#include <QPixmap>
#include <QString>

namespace vosk::shell {

// The pictures of the images file "vosk_clt.dat" beside the program: an enciphered packet file
// of rows (ID, File).
inline constexpr int ImagemLogin = 1;
inline constexpr int ImagemFundoPequeno = 2; // screens narrower than 1024 pixels
inline constexpr int ImagemFundoGrande = 3;

QString ArquivoImagens();
// The bytes of picture `id`; empty when the file, or the picture, is missing or unreadable.
QByteArray LerImagem(int id, const QString &arquivo = ArquivoImagens());
QPixmap CarregarImagem(int id, const QString &arquivo = ArquivoImagens());

} // namespace vosk::shell
