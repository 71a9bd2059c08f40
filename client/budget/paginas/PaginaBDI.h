#pragma once

#include "client/budget/ComandosEstrutura.h"
#include "client/budget/paginas/Pagina.h"

#include <optional>

class QAction;
class QLabel;

namespace vosk::budget {

// "B.D.I.": the undertaking's BDI sheet, a copy of the price base's model for the kind
// "Calculado" (read-only for "Arbitrado"), with the outline commands (Insert, Ctrl+Delete,
// Ctrl+arrows and the four buttons), a row's input chosen by its search, and the BDI percentage
// in the footer. Entering warns of a sheet whose rows have no incidence group.
class PaginaBDI : public Pagina
{
    Q_OBJECT
public:
    explicit PaginaBDI(AmbienteEmpreendimento &ambiente);

    bool Entrar() override;

private:
    void mostrarBDI();
    void InserirItemBDI(); // Insert
    void dbxInsumoBDICustomDlg();

    widgets::DBGrid *gridBDI = nullptr;
    QLabel *LblTituloBDI = nullptr;
    QLabel *pnlBDI4 = nullptr; // the footer's caption
    QLabel *lblBDI = nullptr; // empr_pr_bdi
    QList<QToolButton *> m_botoes; // "Voltar", "Avançar", "Subir Item", "Baixar Item"
    // The outline commands of the sheet and their actions (Ctrl+arrows on the page).
    std::optional<ComandosEstrutura> EstruturaBDI;
    QList<QAction *> acoesBDI;
};

// The input picker of the undertaking's cost sheets: the input search at the reference period;
// the chosen input's source and code written into the sheet's current row (its validation then
// fetches the input), and the grid on the input's column.
void EscolherInsumoDaLinha(
    AmbienteEmpreendimento &ambiente, data::ClientDataSet &ds, widgets::DBGrid *grade);

} // namespace vosk::budget
