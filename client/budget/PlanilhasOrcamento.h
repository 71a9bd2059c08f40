#pragma once

#include "client/budget/calc/ChaveItem.h"
#include "client/budget/calc/ImportacaoItens.h"
#include "client/budget/calc/NumeracaoItens.h"

#include <QObject>
#include <QSet>

#include <functional>
#include <optional>

namespace vosk::data {
class ClientDataSet;
class Field;
} // namespace vosk::data

namespace vosk::budget {

class DocumentoEmpreendimento;
class FonteImportacao;
class LinhaFonte;
struct ConjuntosEmpreendimento;

// The works' budget sheets, a part of the undertaking's document: the rules a budget row follows
// as it is typed and posted (the price of a typed code, quantity or unit cost, a row's value
// kind, a work's multiplier), the sheet commands' results written into the open work's rows, and
// the save's numbering of the open sheet, and the imports of works and rows from another
// undertaking. (The sheet's rows as the numbering commands see them are PlanilhaOrcamento.h's.)
//
// The member functions are in three files: the rows and the commands (PlanilhasOrcamento.cpp),
// the save's numbering (PlanilhasOrcamentoNumeracao.cpp) and the imports
// (PlanilhasOrcamentoImportacao.cpp).
class PlanilhasOrcamento : public QObject
{
    Q_OBJECT
public:
    // Wires the budget rows' and the works' multiplier's events.
    explicit PlanilhasOrcamento(DocumentoEmpreendimento &documento);
    ~PlanilhasOrcamento() override;

    // --- the rows posted or deleted by the user (the document's recompute)
    // The posted row put into the copy of the budget, then the partial totals (not for a group,
    // nor while values are omitted).
    void LinhaGravada();
    // The partial totals after a row was deleted (not while values are omitted).
    void LinhaExcluida();

    // --- the save's numbering of the open sheet (PlanilhasOrcamentoNumeracao.cpp)
    // The undertaking just read: the sheets whose rows a save would number to themselves known.
    void ConhecerNumeradas();
    // Inside the save's batch, before the base window's save: rows without description and unit
    // dropped from the open work and the sheet numbered again (not when its stored rows are
    // known numbered, as read or by the last save that numbered it, and kept their places,
    // numbers and texts since: it would number to itself), the cursor on the row `linha`.
    void NumerarAoSalvar(int linha);
    // After the save: the sheet it numbered known numbered; of the others, those it wrote with
    // rows moved no longer (all of them after a save that inserted or deleted a row, when not
    // `soValores`).
    void AposSalvar(bool soValores);
    // After a save that moved no row of the open work's sheet: back on the work `obra` and the
    // row `linha` with its view kept rather than built again; false (nothing done) otherwise.
    bool VoltarAPlanilhaIntacta(int obra, int linha);
    // How many saves read the open sheet and numbered it again (a save that moved no row of a
    // sheet whose stored rows are known numbered reads none).
    int NumeracoesAoSalvar() const { return m_numeracoes; }

    // --- the sheet commands
    // A command's result written into the open work's rows with their events quiet, then
    // `tambem` in the same batch, then the partial totals.
    void AplicarPlanilha(
        const ResultadoPlanilha &resultado, const std::function<void()> &tambem = {});
    // A new row posted at once as a group numbered by the engine (the current row's number when
    // it is not the last); false with the engine's warning told.
    bool InserirLinha();
    // The current row made a group (no source, code, unit, quantities or prices).
    void TornarGrupo();
    // The current group row collapsed or expanded.
    void AlternarGrupoAtual();

    // --- imports from another undertaking (PlanilhasOrcamentoImportacao.cpp)
    // The source's chosen work as a new work (the next code; the address of the last work, or
    // the source's for work 1), its rows copied whole with their numbers and figures after what
    // each brings; the totals of the work unless values are omitted. A period the schedule
    // refuses is told and ends it with the new work still being inserted.
    void ImportarObra(const FonteImportacao &fonte);
    // The source rows numbered `itens`, in that order, appended to the current work at their
    // level (as deep as the sheet allows there), each filled as typed and priced by the sheet.
    void ImportarItens(const FonteImportacao &fonte, const QStringList &itens);
    // A service of the source brought into the undertaking (with its composition and summary,
    // its sale prices by the BDI) and into the current work where missing; true when the
    // undertaking did not have it. A source service without composition is not brought.
    bool ImportarServicoEmpreendimento(const FonteImportacao &fonte, const ChaveItem &servico);

private:
    void ligar();
    void linhaAntesDeGravar();
    void codigoDigitado();
    void quantidadeDigitada(bool quantidade);
    void tipoValorValidado(data::Field &campo);
    void fatorAlterado();

    void trazerItemDaLinha(const FonteImportacao &fonte, const LinhaFonte &linha);
    // The undertaking's and the current work's input of the source input `origem` (appended
    // with kind `tipo` when missing); a service's summary row adds `quantidade` x `porUnidade`
    // to the work's quantities.
    void atualizarInsumosImportados(const LinhaFonte &origem, QChar tipo, double quantidade,
        const std::optional<QuantidadesInsumo> &porUnidade);
    QString anexarGrupoNovo(const ResultadoPlanilha &r, int id);
    void copiarItemImportado(const LinhaFonte &linha);
    void preencherLinhaImportada(const LinhaFonte &linha);

    DocumentoEmpreendimento &doc;
    const ConjuntosEmpreendimento &c;
    // read at need: the base row of a typed code, the input groups
    data::ClientDataSet *m_getServico = nullptr;
    data::ClientDataSet *m_getInsumo = nullptr;
    data::ClientDataSet *m_grupoInsumo = nullptr;
    bool m_validandoQuantidade = false; // a typed quantity's figures being written

    // The works' sheets (a work's rows, whatever its code, by their store's number, which no
    // other sheet ever has) whose rows as stored a save numbers to themselves, dropping none: the
    // sheets read so and the sheet the last save numbered, less those a later save wrote with
    // rows moved unnumbered.
    QSet<quint64> m_planilhasNumeradas;
    // Of the save under way: the sheet it numbers, and the known numbered ones it writes with
    // rows moved (another work's sheet is not numbered).
    std::optional<quint64> m_planilhaNumerando;
    QSet<quint64> m_planilhasMovidas;
    int m_numeracoes = 0;
    // The save under way moves no row of the open sheet: the return to it after the save need
    // not build its view again.
    bool m_planilhaIntacta = false;
};

} // namespace vosk::budget
