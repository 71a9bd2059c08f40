#pragma once

#include "client/reports/RelatorioPadrao.h"

#include <QString>
#include <QVariant>

#include <vector>

// What the four reports of the cost models (BDI, the two social charges, local
// administration) share.
namespace vosk::reports {

// The list of a cost model: A4 in the orientation given, the company block (its number as
// stored), the title, "Ref :" when the model is of a period, "Moeda : R$", the bar of column
// captions; the detail shaded row by row; the footer's product line "VOSK - Orçamento de Obras
// de Brevane" and the identifier. Returns the width between the margins.
double MontarModeloCusto(Report &relatorio, QPageLayout::Orientation orientacao, DataSource &dados,
    DataSource &empresa, const QString &titulo, const std::vector<Coluna> &colunas,
    bool &linhaBranca, const QString &identificador, bool referencia,
    Cabecalho *cabecalho = nullptr);

// A percentage (a number or an exact decimal) through a display format followed by "%": 12.5
// -> "12,50%".
QString FormatarPercentual(
    const QVariant &valor, const QString &formato = QStringLiteral("##,##0.00"));

// Every text item of the band in the detail font.
void FonteDetalheNaBanda(Band &banda);

} // namespace vosk::reports
