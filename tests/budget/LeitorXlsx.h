#pragma once

#include <QHash>
#include <QList>
#include <QString>

// A small reader of the workbooks the spreadsheet copy writes: the first sheet's name and cells
// with their kind and style, the columns' widths, the page setup, and the styles those cells use.
namespace vosk::testes {

struct EstiloXlsx
{
    QString fonte;
    double tamanho = 0;
    bool negrito = false;
    QString formato; // the number format's code; empty for General
    QString alinhamento; // horizontal
    bool quebra = false; // wrapText
    QString preenchimento; // the solid fill's colour, "FFC0C0C0"; empty without
    int bordas = 0; // how many of left, right, top and bottom are drawn
};

struct CelulaXlsx
{
    QString tipo; // "s" (shared text), "inlineStr", "n" (number), "" (blank), "f" if a formula
    QString valor; // the text, or the number as written
    EstiloXlsx estilo;
};

struct PlanilhaXlsx
{
    QString erro; // why it could not be read
    QString nomeFolha; // the first sheet's name, as the workbook lists it
    QHash<QString, CelulaXlsx> celulas; // by reference: "A1"
    QHash<int, double> larguras; // by column, from 1
    QString orientacao;
    QHash<QString, QString> margens; // "left" ... as written
    int ultimaLinha = 0;
};

PlanilhaXlsx LerXlsx(const QString &arquivo);

} // namespace vosk::testes
