#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

// The catalogue pictures: JPEG files in the pictures folder, named by kind, source, code and
// number ("IN-VOSK-000006-01.jpg"), so no table lists them. Plain functions over names and
// folders; the windows' thumbnail pages stand on them.
namespace vosk::pricebase {

// The kind prefix of a picture's name.
enum class TipoImagem {
    Servico, // "SV"
    Insumo, // "IN"
};

QString PrefixoTipo(TipoImagem tipo);

// A source acronym that can be part of a file name inside the pictures folder: not empty, no
// path separator, no "..", no character a file name cannot hold (: * ? " < > | and control
// characters), no leading or trailing blank or dot. Picture routines refuse any other.
bool SiglaSeguraParaArquivo(const QString &fonte);
// The message that refuses an unsafe source acronym.
QString MensagemSiglaInsegura(const QString &fonte);

// "IN-VOSK-000006-": the start of every picture name of one item. Throws vosk::Erro for a
// source SiglaSeguraParaArquivo refuses.
QString PrefixoImagem(TipoImagem tipo, const QString &fonte, int codigo);
// "IN-VOSK-000006-02.jpg". Throws vosk::Erro for an unsafe source or a number outside 1..99.
QString NomeImagem(TipoImagem tipo, const QString &fonte, int codigo, int numero);

// The picture number of a name of the item ("…-07.jpg" gives 7); 0 when the name is not one.
int NumeroDaImagem(const QString &nome, const QString &prefixo);

// The number a new picture takes: the count of pictures shown + 1 when no file has it,
// otherwise the next number above it that is free, then the lowest free one; never the number
// of a picture that exists. 0 when every number up to 99 is taken.
int ProximoNumeroImagem(const QStringList &existentes, const QString &prefixo);

// The pictures folder: `configurada` (the "IMAGENS" setting) when that folder exists,
// otherwise "../img" beside the program's folder; without a trailing separator.
QString ResolverPastaImagens(const QString &configurada, const QString &pastaPrograma);
// The same from the "IMAGENS" key of section "VOSK" of the client's settings file.
QString PastaImagens(const QString &arquivoIni, const QString &pastaPrograma);
// After a page showed pictures: the resolved folder written back to "IMAGENS" when the setting
// differs from it.
void GravarPastaImagens(const QString &arquivoIni, const QString &resolvida);

// The item's picture files in the folder, ordered by name (file names, not paths): regular files
// only (EhArquivoComum), so a link to a FIFO or a device is never opened as a picture.
QStringList ListarImagens(const QString &pasta, TipoImagem tipo, const QString &fonte, int codigo);
// The full path of a picture, checked to lie directly inside the folder. Throws vosk::Erro.
QString CaminhoImagem(
    const QString &pasta, TipoImagem tipo, const QString &fonte, int codigo, int numero);
// The item's first picture ("-01.jpg") when it exists as a regular file; empty otherwise (and
// for an unsafe source).
QString PrimeiraImagem(const QString &pasta, TipoImagem tipo, const QString &fonte, int codigo);

// Copies a chosen file in as the item's next picture; returns its full path. Throws vosk::Erro
// (unsafe source, a chosen path that is not a regular file, all numbers taken, the copy failed).
QString AdicionarImagem(
    const QString &pasta, TipoImagem tipo, const QString &fonte, int codigo, const QString &origem);

// Where the thumbnails of a page go: size, first position, step and the width they stay within.
struct GradeMiniaturas
{
    QSize tamanho;
    QPoint inicio;
    int passoX = 0;
    int passoY = 0;
    int limite = 0; // a next thumbnail goes right while left + passoX stays below this
};
GradeMiniaturas GradeServicos(); // 230 x 200 at (5, 5), 235 and 205 apart, below 710
GradeMiniaturas GradeInsumos(); // 160 x 140 at (10, 5), 170 and 145 apart, below 520
// The top-left corner of the thumbnail with this index (from 0).
QPoint PosicaoMiniatura(const GradeMiniaturas &grade, int indice);

} // namespace vosk::pricebase
