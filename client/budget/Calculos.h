#pragma once

#include "client/budget/ModelosCusto.h"
#include "client/budget/calc/CalculoEmpreendimento.h"
#include "client/budget/calc/ReimportacaoServicos.h"
#include "client/budget/calc/TotaisPlanilha.h"

#include <memory>

namespace vosk::budget {

class DocumentoEmpreendimento;
struct ConjuntosEmpreendimento;

// The undertaking's calculation, a part of its document: the whole calculation (the undertaking
// read once, the items it lacks read from the price base, the engine, the result written back
// once), the monetary update that goes before it, and the paths that change the undertaking's
// services before a calculation (the legacy sources substituted, the re-import, an imported
// undertaking restructured).
class Calculos
{
public:
    explicit Calculos(DocumentoEmpreendimento &documento);
    ~Calculos();

    // The whole calculation: the undertaking read once, the items it lacks read from the base,
    // calculated, written back once; the run's messages, each once. Then (the calculate
    // command's order) the schedules when asked (Cronogramas::CalcularCronogramas over
    // Calculado()) and ConcluirCalculo.
    QList<AvisoCalculo> Calcular(const OpcoesCalculo &opcoes);
    // The last run's budget as the engine gave it, until the run is closed.
    const Orcamento &Calculado() const { return m_calculado; }
    // The run closed: the social-charges sheets prepared again, the record marked as
    // calculated, the work `obra` and row `linha` current again, the copy of the budget taken
    // from the run, nothing pending.
    void ConcluirCalculo(int obra, int linha);
    // The monetary update to the closed period `destino` with the index's factor: the record's
    // period, the inputs re-priced there (or by the factor), the items priced by hand by the
    // factor; pending until the save, the calculation to follow. The re-priced undertaking is
    // kept for that calculation, which takes it as it is instead of reading it again, and writes
    // it back with its own result.
    void AtualizarMonetariamente(const PeriodoModelo &destino, double fator);
    // The re-priced undertaking written back when no calculation took it (an error before the
    // run); nothing otherwise.
    void EscreverAtualizacao();
    // The legacy sources' rows taken to their successors (written, not saved).
    void SubstituirFontes();
    // The services to offer for the re-import (the undertaking read for it), and the chosen
    // ones deleted where the base gives them again (a calculation copies them after).
    QList<ItemReimportacao> ItensReimportacao();
    void Reimportar(const OpcoesReimportacao &opcoes);
    // An imported undertaking restructured: its services and inputs, and the works', dropped
    // (the calculation rebuilds them), the record marked restructured.
    void Reestruturar();

private:
    Empreendimento tomarAtualizado();

    DocumentoEmpreendimento &doc;
    const ConjuntosEmpreendimento &c;
    Orcamento m_calculado;
    // The undertaking as read for a re-import, until its choice is applied.
    std::unique_ptr<Empreendimento> m_reimportacao;
    // The undertaking as the monetary update re-priced it (at the fields' scales), until the
    // calculation that follows takes it; the datasets still hold it as it was read.
    std::unique_ptr<Empreendimento> m_atualizado;
    Orcamento m_lidoAtualizacao; // the budget the update read, as the datasets still hold it
};

} // namespace vosk::budget
