#pragma once

#include "client/budget/comandos/ComandoEmpreendimento.h"

namespace vosk::budget {

class TDlgConfCalculoForm;

// "Calcular" (the undertaking page, the work page and the sheet): the undertaking's calculation,
// through "Opções de Cálculo" (works to calculate, "Cálculo da Curva ABC", "Cálculo do
// Cronograma", the substitution of "DUVAK"/"NUVA" by "VOSK" from July 2008). Cancel changes
// nothing and leaves the options asked for, so the next calculation (the save's) shows them.
// The run: the social-charges sheets of kind "Calculado" take their models, the document
// calculates with the wait dialog, the schedules follow (when chosen, and always without the
// dialog), the run's messages are shown, the run is closed. Never for the consultation role.
class ComandoCalcular : public ComandoEmpreendimento
{
public:
    explicit ComandoCalcular(AmbienteEmpreendimento &ambiente);

    bool Habilitado() const override;
    // The buttons: the options asked for, then the calculation.
    void Executar() override;

    // The calculation (with the options while they are asked for).
    void CalcularEmpreendimento();
    // The next calculation runs without the options (the re-import, the restructuring).
    void DispensarOpcoes() { m_mostrarOpcoes = false; }
    // Before a save, with the calculation pending and budget rows there: the calculation offered.
    void PerguntarAntesDeSalvar();
    // After an open or a save: rows whose stored totals disagree with their quantity and price
    // offered their correction.
    void VerificarInconsistencias();

private:
    void substituirFontes();

    TDlgConfCalculoForm *m_opcoes = nullptr; // kept with the window: the boxes keep their state
    bool m_mostrarOpcoes = false; // MostrarOpcoesCalculo
};

// The calculation command registered with the window.
ComandoCalcular &Calculo(AmbienteEmpreendimento &ambiente);

} // namespace vosk::budget
