#pragma once

#include "client/budget/calc/GradeCronograma.h"
#include "client/budget/paginas/Pagina.h"

#include <memory>

class QLabel;

namespace vosk::budget {

struct CronogramaEmpreendimento;

// "Cronograma do Empreendimento": every work's schedule over the undertaking's periods,
// read-only, built with the wait dialog each time the page is shown (and by the calculation);
// two views and a groups-only toggle, kept through the builds.
class PaginaCronogramaEmpreendimento : public Pagina
{
    Q_OBJECT
public:
    explicit PaginaCronogramaEmpreendimento(AmbienteEmpreendimento &ambiente);

    bool Entrar() override;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void MontarCronogramaEmpreendimento();
    void mostrar(const CronogramaEmpreendimento &grade);
    void mmiExibirCronogramaEmprClick(VisaoCronograma visao);
    void gridCronogramaEmpIButtonClick();

    QLabel *lblNomeObra4 = nullptr;
    data::ClientDataSet *cdsCronogramaEmp = nullptr; // every work's rows over the periods
    widgets::DBGrid *gridCronogramaEmp = nullptr;
    QToolButton *gridCronogramaEmpIButton = nullptr;
    VisaoCronograma m_visao = VisaoCronograma::Percentuais;
    FiltroCronograma m_filtro; // the groups-only choice
    int m_periodos = 0; // of the grid as last built
    // A grid built while the page was hidden (by a calculation): shown when the page shows.
    std::shared_ptr<CronogramaEmpreendimento> m_pendente;
};

} // namespace vosk::budget
