#pragma once

#include "client/budget/calc/GradeCronograma.h"
#include "client/budget/paginas/Pagina.h"

#include <memory>

class QLabel;

namespace vosk::budget {

struct EdicaoCronograma;

// "Cronograma da Obra": the current work's schedule, built with the wait dialog each time the
// page is shown; a percentage typed per period on a budget row (refused when the periods would
// pass or miss 100 %) completes the row, the groups and the totals, and the stored rows follow;
// in the detailed view a row's start and duration per period are typed too. Two views and a
// groups-only toggle.
class PaginaCronogramaObra : public Pagina
{
    Q_OBJECT
public:
    explicit PaginaCronogramaObra(AmbienteEmpreendimento &ambiente);

    bool Entrar() override;

private:
    void MontarCronogramaObra();
    void ligarEdicaoCronograma();
    void ligarInicioDuracao(int periodo);
    void vestir(bool peloMenu);
    void mmiExibirCronogramaObraClick(VisaoCronograma visao);
    void gridCronogramaIButtonClick();
    static void gridCronogramaCheckValue(QWidget &editor, bool passa);
    // A percentage typed in the grid, accepted: the stored rows and the grid rewritten.
    void AplicarEdicaoCronograma();

    QLabel *lblNomeObra9 = nullptr;
    data::ClientDataSet *cdsCronograma = nullptr; // the current work's, one row per budget row
    widgets::DBGrid *gridCronograma = nullptr;
    QToolButton *gridCronogramaIButton = nullptr; // the groups-only toggle
    VisaoCronograma m_visao = VisaoCronograma::Percentuais; // for the window's life
    std::shared_ptr<EdicaoCronograma> m_edicaoCronograma; // the grid as last built
};

} // namespace vosk::budget
