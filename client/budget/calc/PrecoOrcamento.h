#pragma once

#include <QChar>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>

#include <array>
#include <optional>

class QDebug;

namespace vosk::budget {

// Value kinds of a budget row (ORCA_IN_TIPO_VALOR).
inline constexpr QChar ValorPadrao = u'V'; // priced from the price base
inline constexpr QChar ValorPercentual = u'%'; // a share of the gross direct cost
inline constexpr QChar ValorEquipeDirigente = u'1'; // local-administration sheet 1
inline constexpr QChar ValorManutencaoCanteiro = u'2'; // local-administration sheet 2
inline constexpr QChar ValorApoioProducao = u'3'; // local-administration sheet 3
inline constexpr QChar ValorEncargosComplementares = u'E';
inline constexpr QChar ValorFrete = u'F';

// A budget row (`cdsOrcamento`) as the pricing and the totals see it. An empty quantity is an
// empty optional; every other empty value is 0.
struct LinhaOrcamento
{
    int codigo = 0; // orca_nr_codigo
    QString numero; // orca_nr_item, 11 characters
    bool grupo = false; // orca_in_item 'G'
    QChar servicoInsumo; // ORCA_IN_SERV_INSU: 'S' service, 'I' input
    QString fonte; // font_sg_fonte
    int codigoItem = 0; // serv_nr_codigo: the service's or input's code
    QString unidade; // orca_sg_unidade
    QChar tipoValor = ValorPadrao; // ORCA_IN_TIPO_VALOR
    std::optional<double> quantidadeUnico; // orca_qn_quantidade_unico: one unit of the work
    std::optional<double> quantidade; // orca_qn_quantidade: the whole work
    double precoCusto = 0; // orca_vl_preco_custo
    double precoVenda = 0; // orca_vl_preco_venda
    double bdi = 0; // orca_pr_bdi: the row's own BDI; 0 takes the undertaking's
    double percentualCusto = 0; // orca_pr_bdi_lici: for a '%' row, its share of the basis
    double totalCustoUnico = 0; // orca_vl_total_custo_unico
    double totalVendaUnico = 0; // orca_vl_total_venda_unico
    double totalCusto = 0; // orca_vl_total_custo
    double totalVenda = 0; // orca_vl_total_venda
    double percentual = 0; // orca_pr_item: share of the work's unit direct cost, per cent
    double precoCustoLici = 0; // orca_vl_preco_custo_lici
    double precoVendaLici = 0; // orca_vl_preco_venda_lici
    double totalCustoLici = 0; // orca_vl_total_custo_lici
    double totalVendaLici = 0; // orca_vl_total_venda_lici
    QString descricao {}; // orca_tx_descricao
    // ORCA_IN_IDENTACAO: '-' open group, '+' closed group, 'E' a row hidden under a closed group
    QChar identacao {};
    // As read: an item whose prices, totals or share were stored empty (read as 0 above). Its
    // figures are written at the next calculation even when they come out 0.
    bool figurasVazias = false;

    friend bool operator==(const LinhaOrcamento &, const LinhaOrcamento &) = default;
};

QDebug operator<<(QDebug debug, const LinhaOrcamento &linha);

// The freight pair linked to a row of kind 'F' (PrecoItemFrete): its freight per unit
// (CustoFrete) and the undertaking's total quantity of its second input (0 when the undertaking
// has no such input).
struct FreteLinha
{
    double custo = 0;
    double quantidade = 0;
};

// What the price of a row reads besides the row.
struct ContextoPreco
{
    double bdi = 0; // the undertaking's BDI percentage (PercentualBDI, empr_pr_bdi)
    int fator = 1; // the work's multiplier obra_nr_fator_multiplicador (FatorMultiplicador)
    double custoBruto = 0; // empr_vl_custo_bruto: the basis of the '%' rows
    std::array<double, 3> adminLocal {}; // empr_vl_admin_local_01 to _03
    double encargosComplementares = 0; // TEC of the direct cost (EncargosComplementares)
    QHash<int, FreteLinha> fretes; // the freight pairs of this work, by the row code they price
};

// The work's multiplier as the sheet uses it: an empty one counts (and is written back) as 1.
int FatorMultiplicador(std::optional<int> fator);

// The BDI percentage of a posted row's sale price: its own when above 0, else the undertaking's.
double BDIDaLinha(const LinhaOrcamento &linha, double bdiEmpreendimento);

// The source a row without one takes when a code is typed, by the undertaking's reference
// period: "VOSK" from July 2008 on, "DUVAK" before.
QString FontePorPeriodo(int ano, int mes);

// The unit cost a typed code gives a row: labour (an undertaking input of kind 'P', or a base
// input of a labour group) round2(cost x (1 + social charges / 100)), any other its cost.
double CustoUnitarioDoItem(double custo, bool maoDeObra, double encargoSocial);

// A code typed in a row's "Ser/Ins": the source the row takes (its own, else the reference
// period's, FontePorPeriodo) and whether the code names a service (the mark "S", or no mark:
// the row takes "S") or an input ("I").
struct ChaveDigitada
{
    QString fonte;
    bool servico = true;
};
ChaveDigitada ChaveDoCodigoDigitado(const QString &fonte, const QString &marca, int ano, int mes);

// A service or input as the undertaking (its own copy) or the price base (at the reference
// period) knows it: its cost (the undertaking's unit cost, the base's price; none for a base
// input whose group is not known) and whether it is labour (an undertaking input of kind 'P', a
// base input of a labour group).
struct ItemConhecido
{
    QString descricao;
    QString unidade;
    std::optional<double> custo;
    bool maoDeObra = false;
};

// What a typed code gives the row: the undertaking's own item when it has one, else the price
// base's; its description, unit and unit cost (CustoUnitarioDoItem with the undertaking's social
// charges; none leaves the row's cost as it was). Nothing when neither knows the code: the row
// keeps what it had.
std::optional<ItemConhecido> ItemDoCodigoDigitado(const std::optional<ItemConhecido> &proprio,
    const std::optional<ItemConhecido> &base, double encargoSocial);

// The price of an item row, in this order:
// 1. the value-kind rules: '%' per-unit quantity 1 and unit cost round2(basis x share / 100);
//    '1', '2', '3' per-unit quantity 1 and the local-administration sheet's total; 'E' the
//    complementary charges as unit cost for a total quantity of 1; 'F' (with a freight pair) the
//    freight per unit as unit cost for the second input's quantity;
// 2. the quantity of the work: round4(per-unit quantity x multiplier), empty when the per-unit
//    quantity is empty. The figures of 'E' and 'F' rows already cover the multiplied works, so
//    the multiplier counts once: they are the work's quantity, and the per-unit quantity is
//    round4(that / multiplier) (the figure itself under a multiplier of 0, the quantity then 0);
// 3. the sale price from the final unit cost: round2(cost x (1 + BDI / 100)), BDI being the
//    undertaking's (`contexto.bdi`) whatever the row's own: the full totals and a new multiplier
//    price every row with the undertaking's BDI;
// 4. the four totals: round2(quantity x price), an empty quantity counting 0.
// Rounding is Arredondar's (half away from zero).
LinhaOrcamento PrecificarLinhaOrcamento(LinhaOrcamento linha, const ContextoPreco &contexto);

// Posting a row (cdsOrcamentoBeforePost): the price of the row with the sale price at the row's
// own BDI when above 0 (BDIDaLinha), then a row with a unit (at any level) becomes an item; a
// row without unit becomes a group without source, code, unit, quantities and prices. The bid
// values (the _lici figures) are the contractor's, fixed when its file is read: posting never
// touches them.
LinhaOrcamento GravarLinhaOrcamento(LinhaOrcamento linha, const ContextoPreco &contexto);

// A quantity or a unit cost typed in a row that is being edited, before it is posted
// (`quantidadeDigitada` tells which; the row holds the typed value, an empty quantity counting 0):
// the work's quantity round4(quantity x multiplier) (empty with the typed quantity), a '%' row's
// unit cost round2(basis x share / 100) when its quantity was typed, the sale price
// round2(cost x (1 + BDI / 100)) at the undertaking's BDI and the four totals; nothing else of the
// row changes. Posting the row prices it again.
LinhaOrcamento RecalcularLinhaDigitada(
    LinhaOrcamento linha, bool quantidadeDigitada, const ContextoPreco &contexto);

// A new multiplier for the work (cdsObraobra_nr_fator_multiplicadorValidate): every row with a
// unit and a per-unit quantity above 0 is priced again under `contexto.fator` and the
// undertaking's BDI, rows under collapsed groups included; group rows and rows without quantity
// keep their values.
QList<LinhaOrcamento> RecalcularFatorMultiplicador(
    QList<LinhaOrcamento> linhas, const ContextoPreco &contexto);

} // namespace vosk::budget

Q_DECLARE_METATYPE(vosk::budget::LinhaOrcamento)
