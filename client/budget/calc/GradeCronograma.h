#pragma once

#include "client/budget/calc/Cronograma.h"

#include <QList>
#include <QString>

#include <optional>

// How the two schedule grids show their rows: page 8's work grid (gridCronograma) and page 3's
// undertaking grid (gridCronogramaEmp). Columns of each view, the sizing by period count, the
// colours of a row, the groups-only toggle and the order of the rows.
namespace vosk::budget {

enum class GradeCronograma { Obra, Empreendimento };

// "Percentuais de Execução" (one column per period) or "Cronograma Físico-Financeiro" (five
// columns per period under a group title).
enum class VisaoCronograma { Percentuais, FisicoFinanceiro };

struct ColunaCronograma
{
    QString campo;
    int largura = 0; // characters
    QString titulo;
    QString grupo; // the group title above a detailed period's five columns
    bool editavel = false;
    bool centralizada = false;
    QString formato; // display format; empty for text and whole numbers

    friend bool operator==(const ColunaCronograma &, const ColunaCronograma &) = default;
};

// The columns of a grid in a view: "Nº Item", "Descrição do Serviço", "Unid.", "Vlr Item", "%",
// then each period's. Page 8 titles a period with the undertaking period it falls in (the
// work's start + NN - 1), page 3 with its own number. The description narrows in the detailed
// view chosen from the menu (`peloMenu`); the builders keep its width. Only page 8's percentage,
// start and duration are typed in.
QList<ColunaCronograma> ColunasCronograma(
    GradeCronograma grade, VisaoCronograma visao, int periodos, int inicioObra, bool peloMenu);

// The field of a period: "cron_pr_execucao_" + NN ("01" to "99", then "100" on).
QString CampoPeriodo(const char *prefixo, int periodo);

// More than 6 periods, or the detailed view (five columns a period): columns keep their widths,
// wide enough for their figures, and the grid scrolls sideways; otherwise the columns share the
// grid's width.
bool RolagemCronograma(int periodos, VisaoCronograma visao);

// Colours as red, green and blue.
struct CorCronograma
{
    int vermelho = 0;
    int verde = 0;
    int azul = 0;

    friend bool operator==(const CorCronograma &, const CorCronograma &) = default;
};

struct EstiloLinhaCronograma
{
    std::optional<CorCronograma> fundo; // empty: the grid's colour
    bool negritoFixas = false; // the five fixed columns in bold
    bool negritoDescricao = false; // the description alone in bold

    friend bool operator==(const EstiloLinhaCronograma &, const EstiloLinhaCronograma &) = default;
};

// Items white; groups of level 1 (204, 230, 230) with the fixed columns bold, of level 2
// (226, 241, 241), of level 3 (242, 249, 249), of another level the grid's colour; the total
// rows (204, 230, 230) with the description bold.
EstiloLinhaCronograma EstiloCronograma(const LinhaCronograma &linha);

// Blue for the typed columns of a period (percentage, start, duration), black for the others.
bool CampoAzulCronograma(const QString &campo);

// The groups-only toggle of a grid's corner button.
struct FiltroCronograma
{
    QString filtro; // empty: every row
    bool somenteGrupos = false; // the picture of imgPlus, else of imgMinus
    QString dica;
};

// Page 8 switches between the groups and the budget sheet's collapse filter `recolhidos`
// (FiltroOrcamento; never to every row); page 3 between the groups and every row.
FiltroCronograma AlternarGruposCronograma(
    GradeCronograma grade, const QString &filtroAtual, const QString &recolhidos);

// The key the grids order their rows by: the item number, the total rows 8888 and 9999 last
// whatever the numbers (a level-1 counter of 89 or a work code of 89 sorts above
// "88888888888").
QString ChaveOrdemCronograma(const LinhaCronograma &linha);

} // namespace vosk::budget
