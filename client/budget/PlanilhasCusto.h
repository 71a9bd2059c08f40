#pragma once

#include "client/budget/ModelosCusto.h"
#include "client/budget/calc/ChaveItem.h"
#include "client/budget/calc/FormulasPlanilha.h"

#include <QHash>
#include <QObject>

#include <optional>

namespace vosk::data {
class ClientDataSet;
class Field;
} // namespace vosk::data

namespace vosk::budget {

class DocumentoEmpreendimento;
struct ConjuntosEmpreendimento;

// The undertaking's cost sheets, a part of its document: the BDI sheet and its percentage, the
// two social-charges sheets (1 hourly, 2 monthly) and their percentages, the three
// local-administration sheets and their totals (sheet 1's complementary charges with them), and
// the freight pairs. Each sheet is a copy of the installation's model, taken when its kind asks
// for it; a changed sheet gives the undertaking its percentage or total, which the budget's
// prices read.
//
// The member functions are in files by sheet: the record's kinds (PlanilhasCusto.cpp), the BDI
// (PlanilhasCustoBDI.cpp), the social charges (PlanilhasCustoEncargos.cpp), the local
// administration and the complementary charges (PlanilhasCustoAdminLocal.cpp) and the freight
// (PlanilhasCustoFrete.cpp).
class PlanilhasCusto : public QObject
{
    Q_OBJECT
public:
    // Wires the sheets' datasets and the record's kind and percentage fields.
    explicit PlanilhasCusto(DocumentoEmpreendimento &documento);
    ~PlanilhasCusto() override;

    // --- the BDI sheet
    // Kind "Arbitrado": the sheet emptied; otherwise an empty sheet takes the model's rows. Then
    // the sheet is calculated.
    void PrepararPlanilhaBDI();
    // A sheet of kind "Calculado" where no row has an incidence group of 1 or more.
    bool PlanilhaBDIInadequada() const;
    // Group sums, the undertaking's BDI percentage and the percentage the sale prices use (not
    // inside a bulk change).
    void CalcularPlanilhaBDI();

    // --- the social-charges sheets
    // Sheet `planilha` (1 hourly, 2 monthly): emptied for the kind "Arbitrado", the period's
    // model copied into an empty one of any other kind.
    void PrepararEncargosSociais(int planilha);
    // While on, each sheet's model is read from the server once and kept (a calculation
    // prepares the sheets before and after its run, in the same period); off, read each time.
    void LerModelosEncargosUmaVez(bool ligado);
    bool PeriodoSemModeloEncargos() const;
    // The sheet totalled into the undertaking's percentage.
    void TotalizarEncargos(int planilha);
    // After a row of the sheet was posted by the user: its item renamed in the formulas, its
    // formula and the rows that read it computed, the sheet totalled.
    void EncargoGravado(int planilha);

    // --- the local-administration sheets
    // The one in use (1 to 3, 0 for none), prepared (the model copied into an empty one), all
    // three opened and totalled.
    int NumeroAdminLocal() const;
    data::ClientDataSet *AdminLocalAtual() const { return m_adminLocalAtual; }
    void DefinirAdminLocalAtual(int numero) { m_adminLocalAtual = PlanilhaAdminLocal(numero); }
    data::ClientDataSet *PlanilhaAdminLocal(int numero) const;
    void PrepararAdminLocal(int numero);
    void AbrirPlanilhasAdminLocal();
    // The sheet in use totalled into the undertaking; a changed total prices the budget again
    // and marks the calculation pending.
    void TotalizarAdminLocal();

    // --- the complementary labour charges (rows of kind "E")
    // The rows of kind "E" of the local-administration sheet in use priced again from the
    // team's hours.
    void AtualizarEncargosComplementares();
    // The direct cost's charges kept for the budget rows of kind "E": the man-hours of every
    // budget row (stored in the record when `gravarHoras` and no budget row is being posted).
    void EncargosComplementaresObra(bool gravarHoras);
    // The budget's copy just read: its charges when one of its rows is of kind "E".
    void AtualizarEncargosDoEspelho();

    // --- the freight sheet
    // The model's pairs the undertaking lacks appended.
    void PrepararPlanilhaFrete();

signals:
    // The BDI sheet was calculated (its page's footer follows).
    void bdiCalculado();
    // A social-charges percentage was written, or a sheet prepared (their pages follow).
    void encargosMudaram();
    // The local-administration sheet in use changed, or its total.
    void adminLocalMudou();

private:
    // The record's fields of social-charges sheet `planilha`: its kind and its percentage, with
    // their captions.
    struct CamposEncargos
    {
        QLatin1String tipo;
        QLatin1String percentual;
        const char *rotuloTipo;
        const char *rotuloPercentual;
    };
    static const CamposEncargos &camposEncargos(int planilha);
    static void excluirTodas(data::ClientDataSet &ds);

    void ligarTipos();
    void ligarBDI();
    void ligarEncargos();
    void ligarAdminLocal(data::ClientDataSet *ds, int numero);
    void ligarFrete();
    InsumoModelo insumoComPreco(const QString &fonte, int codigo);

    void totalLinhaBDI(const data::Field &editado);
    void insumoBDIDigitado(data::Field &campo);

    void gravarPercentualEncargos(int planilha, double total);
    void insumoEncargoDigitado(data::Field &campo);

    void precificarAdminLocal(data::ClientDataSet &ds);
    double horasMaoDeObra();
    double horasEquipe();
    void encargosComplementaresDaLinha();

    void calcularFrete(data::ClientDataSet &ds);

    DocumentoEmpreendimento &doc;
    const ConjuntosEmpreendimento &c;

    // the models, read at need
    data::ClientDataSet *m_modeloBDI = nullptr;
    data::ClientDataSet *m_modeloEncargos[2] = {};
    bool m_modelosUmaVez = false; // LerModelosEncargosUmaVez
    bool m_modeloEncargosLido[2] = {};
    data::ClientDataSet *m_modeloAdminLocal = nullptr;
    data::ClientDataSet *m_modeloFrete = nullptr;

    // each social-charges sheet's row as its edit began
    LinhaFormula m_antesEncargo[2];
    data::ClientDataSet *m_adminLocalAtual = nullptr;
    // The price base's inputs a freight pair names that the undertaking does not use, read once
    // per preparation of the sheet (empty: no price at the reference period).
    QHash<ChaveItem, std::optional<InsumoModelo>> m_insumosFrete;
};

} // namespace vosk::budget
