#pragma once

#include "client/widgets/ItemFixo.h"

#include <Qt>

namespace vosk::widgets {

// One column of a grid.
struct ColunaGrade
{
    QString campo;
    int largura = -1; // in characters; -1: the field's display width (or size); 0: hidden
    QString titulo; // empty: the field's display label (or name)
    QString formato; // display format ("##,##0.00"); empty: the field's
    bool somenteLeitura = false;
    Qt::Alignment alinhamento = {}; // empty: numbers to the right, the rest to the left
    QList<ItemFixo> itens; // fixed values: the caption shown, a drop-down list to edit
    QString marcado, desmarcado; // a check box storing these two values (when marcado is set)
    bool botao = false; // the cell editor has a button (DBGrid::botaoClicado)

    bool caixaMarcacao() const { return !marcado.isEmpty(); }
    bool operator==(const ColunaGrade &) const = default;
};

// Reads a column layout as the windows write it: columns separated by ';' (or ','), each the
// field name followed, in any order, by its width in characters, its title in double quotes
// and these words:
//   ro                        read-only (also "(ro)", "read-only", "somente-leitura")
//   oculto                    hidden (as a width of 0)
//   esquerda, centro, direita the alignment
//   fmt "##,##0.00"           the display format
//   check ["S" "N"]           a check box storing the two values ("S" and "N" by default)
//   botao                     the cell editor has a button
//   lista "Caption" V ...     fixed values, caption and stored value in pairs (last in a column)
// Field names may be in backquotes. Example:
//   `comp_in_tipo` 4 "Tipo"; comp_qn_quantidade 12 "Quant." fmt "##,##0.0000";
//   DescricaoComp 74 "Descrição do Insumo/Serviço" ro;
//   bdii_in_tipo 17 "Incidência" lista "Não Incide" N "Custo" C "Venda" F
// Throws vosk::Erro naming the column that can't be read.
QList<ColunaGrade> lerLayoutGrade(const QString &layout);

} // namespace vosk::widgets
