#pragma once

#include "client/pricebase/calc/DinheiroExato.h"

#include <QChar>
#include <QList>

// Costs of composition rows, analytic rows and a service's category totals: the rules shared
// by the services window, the batch calculation and the undertaking's own services.
namespace vosk::pricebase {

struct PrecoItem;

// The calculated costs of a composition or analytic row (money, 2 decimals).
struct CustoLinha
{
    double unitario = 0; // CustoUnitario (labour with social charges)
    double unitarioSemEncargo = 0; // CustoUnitarioSemEncargo
    double produtivo = 0; // CustoProdutivo (equipment)
    double improdutivo = 0; // CustoImprodutivo (equipment)
    double total = 0; // CustoTotal
    double totalSemEncargo = 0; // CustoTotalSemEncargo
};

// Cost of a synthetic input row of quantity q (and, for equipment, productive and
// unproductive shares) under the service's standard, with social charges s (percent).
CustoLinha CustoLinhaInsumo(const PrecoItem &preco, QChar padrao, double q, double produtividade,
    double improdutividade, double encargoSocial);
// Cost of a synthetic auxiliary-service row: the service's unit price times q.
CustoLinha CustoLinhaServico(double precoUnitario, double q);
// Cost of an analytic row of kind `tipo` with quantity q and productive and unproductive hours.
CustoLinha CustoLinhaResumo(const PrecoItem &preco, QChar tipo, double q, double horasProdutivas,
    double horasImprodutivas, double encargoSocial);
// The factor 1 + s/100 of social charges s (percent), worked out once for many rows.
struct FatorEncargo
{
    explicit FatorEncargo(double encargoSocial)
        : valor(1.0 + encargoSocial / 100.0)
    { }
    double valor;
};
// The totals of a row as exact money, as the rounding found them.
struct TotaisExatos
{
    Decimal total {0, EscalaDinheiro};
    Decimal totalSemEncargo {0, EscalaDinheiro};
};
// The same with the factor worked out, and the totals as exact money too: CustoResumo.h.

// The zero-price rule: whether a synthetic row of input kind `tipo` counts as unpriced.
// Standard 'U': no unit cost; 'D': no unit cost, or for equipment no productive cost (and no
// unproductive cost when `testarImprodutivo`); any other standard: never.
bool SemPreco(QChar padrao, QChar tipo, const CustoLinha &custo, bool testarImprodutivo);

// The six totals of a service price row (svpr_vl_*).
struct TotaisServico
{
    double equipamento = 0;
    double material = 0;
    double maodeobra = 0;
    double encargoSocial = 0;
    double terceiro = 0;
    double unitario = 0;
};

// An analytic row's contribution to the totals: its kind and its two totals.
struct ParcelaCusto
{
    QChar tipo;
    double total = 0;
    double totalSemEncargo = 0;
};

// Category sums by kind ('E', 'M', 'P' split into labour and social charges, 'S'; every row
// into the unit price), then the residue rule.
TotaisServico TotalizarCategorias(const QList<ParcelaCusto> &parcelas);
// The same sums taken row by row as exact money (so in any order the same). A sum past what its
// price column holds throws ValorForaDaColuna naming that column.
class SomaCategorias
{
public:
    void Somar(const ParcelaCusto &parcela);
    // A row of kind `tipo` whose totals are already exact.
    void Somar(QChar tipo, const TotaisExatos &exatos)
    {
        const Decimal &comEncargo = exatos.total;
        SomarDinheiro(m_total, comEncargo, coluna::CustoUnitario);
        switch (tipo.unicode()) {
        case u'E':
            SomarDinheiro(m_equipamento, comEncargo, coluna::Equipamento);
            break;
        case u'M':
            SomarDinheiro(m_material, comEncargo, coluna::Material);
            break;
        case u'P': {
            Decimal encargo = comEncargo;
            SubtrairDinheiro(encargo, exatos.totalSemEncargo, coluna::EncargoSocial);
            SomarDinheiro(m_maodeobra, exatos.totalSemEncargo, coluna::MaoDeObra);
            SomarDinheiro(m_encargo, encargo, coluna::EncargoSocial);
            break;
        }
        case u'S':
            SomarDinheiro(m_terceiro, comEncargo, coluna::Terceiros);
            break;
        default:
            break;
        }
    }
    TotaisServico Totais() const;

private:
    static constexpr Decimal Zero {0, EscalaDinheiro};
    Decimal m_equipamento = Zero, m_material = Zero, m_maodeobra = Zero, m_encargo = Zero,
            m_terceiro = Zero, m_total = Zero;
};
// The residue (unit price minus the five categories) goes to social charges when there is
// labour, else to subcontracted services, else to material, else to equipment.
void AplicarResiduo(TotaisServico &totais);

// One row's quantity, times the multiplier m, added to its analytic row as the 4-decimal
// columns store it. Standard 'U': quantity += m x q. Any other standard, by the analytic row's
// kind: equipment hours += m x share x q / t, labour quantity += m x q / t (t: crew production
// per hour), other kinds quantity += m x q. False, with nothing added, when a division by a
// crew production of 0 would be needed.
struct QuantidadesResumo
{
    double quantidade = 0; // insu_qn_quantidade
    double produtiva = 0; // insu_qn_produtiva
    double improdutiva = 0; // insu_qn_improdutiva
};
bool AcumularQuantidade(QuantidadesResumo &resumo, QChar tipoResumo, QChar padrao,
    double producaoEquipe, double m, double q, double produtividade, double improdutividade);

// The same sums kept in whole ten-thousandths: SomaQuantidades (CustoResumo.h).

} // namespace vosk::pricebase
