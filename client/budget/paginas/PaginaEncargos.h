#pragma once

#include "client/budget/paginas/Pagina.h"

class QLabel;

namespace vosk::budget {

// "Encargos Sociais Horistas" (sheet 1) and "Encargos Sociais Mensalistas" (sheet 2): the
// undertaking's social-charges sheet, a copy of the reference period's model for the kind
// "Calculado" (read-only for "Arbitrado"), its rows typed (formulas, values, an hourly row's
// input by its search), Ctrl+Delete deleting a row, and the sheet's percentage in the footer.
class PaginaEncargos : public Pagina
{
    Q_OBJECT
public:
    PaginaEncargos(int planilha, AmbienteEmpreendimento &ambiente);

    bool Entrar() override;

private:
    void mostrarPercentual();
    void cbxInsumoEncargoCustomDlg();

    int m_planilha;
    widgets::DBGrid *grade = nullptr;
    QLabel *valor = nullptr; // the sheet's percentage
};

} // namespace vosk::budget
