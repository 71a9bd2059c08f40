#pragma once

#include "client/budget/calc/Cronograma.h"
#include "client/budget/calc/GradeCronograma.h"
#include "packet/Table.h"

#include <QList>
#include <QString>

#include <functional>

class QAction;
class QPixmap;
class QToolButton;
class QWidget;

namespace vosk::data {
class ClientDataSet;
class Field;
} // namespace vosk::data
namespace vosk::widgets {
class DBGrid;
}

namespace vosk::budget {

// The schedule grids of the undertaking window (the work's and the undertaking's pages): their
// datasets made in memory from the builders' rows, and their columns.

// The two digits of a period in the grid's field names ("01").
QString SufixoPeriodo(int periodo);

// The rows of a grid as the dataset holds them: the row fields (the work's code first on the
// undertaking grid), then six fields per period.
packet::Table DadosGradeCronograma(
    const QList<LinhaCronograma> &linhas, int periodos, bool empreendimento);

// The field of a period in a grid's dataset (`prefixo` "cron_pr_execucao_" and the period's NN),
// found by its place: after the row fields, six fields a period, in the order
// DadosGradeCronograma gives them. A grid of 999 periods has some six thousand fields, and a walk
// over their names for each period's would be quadratic.
data::Field *CampoDoPeriodo(const data::ClientDataSet &ds, const char *prefixo, int periodo);

// A grid's dataset opened on new rows and fields, with the formats, the rows in item order (the
// total rows last), the item-number
// display, and (on the work grid) the display filter of the budget sheet.
void AbrirGradeCronograma(
    data::ClientDataSet &ds, packet::Table dados, int periodos, bool empreendimento);

// A grid laid out in a view: the view's columns (a detailed period's five under their period's
// title), their widths (shared by the grid's width up to 6 periods in the percentages view;
// beyond it, and always in the detailed view, each column as wide as its figures and the grid
// scrolling sideways), the rows' colours and bold, blue for the typed columns, the 7-point font.
void VestirGradeCronograma(widgets::DBGrid &grade, GradeCronograma qual, VisaoCronograma visao,
    int periodos, int inicioObra, bool peloMenu, bool editavel);

// The view button of a schedule page and its menu of two exclusive items ("Percentuais de
// Execução" checked, "Cronograma Físico-Financeiro"), named by `prefixo` ("ExibirCronogramaObra":
// btn…, pup…, mmi…1, mmi…2); `escolher` gets the view chosen.
QToolButton *BotaoVisaoCronograma(
    QWidget *pai, const QString &prefixo, std::function<void(VisaoCronograma)> escolher);

// The groups-only toggle's pictures: shown while only the groups are (imgPlus, the next click
// expands) and while every row is (imgMinus).
QPixmap imgPlus();
QPixmap imgMinus();

// The groups-only toggle's button as the toggle left it (picture and hint).
void MostrarFiltroCronograma(QToolButton &botao, const FiltroCronograma &filtro);

// The wait dialog of a schedule built when its page is shown: its text and bar cleared.
void AbrirEsperaCronograma();

} // namespace vosk::budget
