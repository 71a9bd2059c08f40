#pragma once

#include "client/budget/paginas/Pagina.h"

class QLabel;

namespace vosk::budget {

struct CronogramaEmpreendimento;

// "Cronograma do Empreendimento": every work's schedule over the undertaking's periods,
// read-only, built with the wait dialog each time the page is shown (and by the calculation).
class PaginaCronogramaEmpreendimento : public Pagina
{
    Q_OBJECT
public:
    explicit PaginaCronogramaEmpreendimento(AmbienteEmpreendimento &ambiente);

    bool Entrar() override;

private:
    void MontarCronogramaEmpreendimento();
    void mostrar(const CronogramaEmpreendimento &grade);

    QLabel *lblNomeObra4 = nullptr;
    data::ClientDataSet *cdsCronogramaEmp = nullptr; // every work's rows over the periods
    widgets::DBGrid *gridCronogramaEmp = nullptr;
};

} // namespace vosk::budget
