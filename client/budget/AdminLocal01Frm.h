#pragma once

#include "client/budget/AdminLocalFrm.h"

namespace vosk::budget {

// "Modelo de Planilha da Equipe Dirigente": the model of the management-team sheet
// (tb_admin_local_01), with the command "Enc. Compl." that appends the complementary charges of
// the team: transport and meals for the team's working days at the last closed period.
class TAdminLocal01Form : public TAdminLocalForm
{
    Q_OBJECT
public:
    explicit TAdminLocal01Form(data::ConnectionBroker &broker, QWidget *parent = nullptr);

private:
    QAction *actEncCompl = nullptr; // "Enc. Compl."

    void dtsCadastroStateChange() override;
    void actEncComplExecute();
    double CalcularHorasEquipe() const;
    void CalcularEncargosComplementares();
};

} // namespace vosk::budget
