#pragma once

#include "packet/Packet.h"

#include <QList>
#include <QString>

#include <functional>

// The four forms in which the export writes a table: the package (a record of a ".VOSK" file),
// the XML data packet, fixed-width text and text separated by ";". The text forms are written
// here; plain code over packets.
namespace vosk::pricebase {

enum class FormatoExportacao : quint8 { Nativo, Xml, LarguraFixa, PontoEVirgula };

struct DescricaoFormato
{
    FormatoExportacao formato;
    QString legenda; // in the window's format list
    QString extensao; // of the files written
};

// The formats in the order of the window's list.
const QList<DescricaoFormato> &FormatosExportacao();
const DescricaoFormato &DescricaoDe(FormatoExportacao formato);

// The help text of the window's format list: what each text form writes.
extern const QString TextoAjudaFormatos;

// The text of a value in the text forms: numbers with ',' and every decimal of their scale,
// dates "dd/mm/aaaa", date-times "dd/mm/aaaa hh:mm:ss", null as nothing.
QString TextoDoCampo(const packet::Value &valor);

// The width of a field in the fixed-width form: by its type (16-bit integer and boolean 5;
// 32- and 64-bit integer and date 10; float and decimal 18; time 8; date-time 19), a text its
// declared size; a text without one (a memo, a blob) the longest of its values in `dados`.
QList<int> LargurasCampos(const packet::Dataset &dados);

// One row of each text form, without its line end. Fixed width: each field's text padded to its
// width (numbers on the left, the rest on the right) and cut to it, a line break inside it made a
// blank, fields joined by one blank. ";": fields joined by ";", a field holding ";", a double
// quote or a line break enclosed in double quotes, each double quote inside doubled; a text
// beginning with "=", "+", "-", "@", a tab or a carriage return (a formula to a spreadsheet)
// enclosed so too, with an apostrophe before it, unless it is just a number ("-12,50"); numbers
// of numeric fields as they are, a negative one with its sign.
QString LinhaLarguraFixa(
    const packet::Dataset &dados, const packet::Row &linha, const QList<int> &larguras);
QString LinhaPontoEVirgula(const packet::Row &linha);

// Writes a table as a text file (fixed width or ";"), one line per row ended by CR LF, in
// WIN1252. `aoGravarLinha` is told each row's number (from 1). Throws vosk::Erro (a FIFO, a
// device or a name in /proc, /sys or /dev refused first: core's ExigirDestinoComum).
void GravarTabelaTexto(const QString &caminho, const packet::Dataset &dados,
    FormatoExportacao formato, const std::function<void(qint64 linha)> &aoGravarLinha = {});

} // namespace vosk::pricebase
