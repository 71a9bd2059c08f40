#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

namespace vosk::budget {

// The proposal analysis of a work: its proposed sale totals against its bid totals, the shares
// of its groups against their bid shares, and the proposed unit price of each of its services
// against the price base's reference price, each against a percentage threshold.

// The five thresholds, in per cent.
struct LimitesAnalise
{
    double subitemMaior = 0; // P1 "SubItem maior que (%)"
    double subitemMenor = 0; // P2 "SubItem menor que (%)"
    double totalMaior = 0; // T1 "Total maior que (%)"
    double totalMenor = 0; // T2 "Total menor que (%)"
    double pesoItemMaior = 0; // W "Peso item maior que (%)"
};

// The mark of one test.
enum class MarcaAnalise : int {
    NaoSeAplica = -1, // the test does not apply to the row
    Reprovado = 0, // outside the limit
    Aprovado = 1, // within the limit
    NaoAnalisado = 2, // a service of a source the analysis does not cover
};

// A service of the work: its reference price with the bid BDI (`base`, empty when the price base
// has no price in the reference period), its proposed price with the undertaking's BDI.
struct ServicoAnalise
{
    QString fonte;
    int codigo = 0;
    QString descricao {};
    QString unidade {};
    std::optional<double> base {}; // serv_vl_base
    std::optional<double> proposto {}; // serv_vl_proposto
    std::optional<double> diferenca {}; // serv_vl_diferenca: proposed minus base
    double percentual = 0; // serv_pr_diferenca
    MarcaAnalise marca1 = MarcaAnalise::NaoSeAplica; // upper test
    MarcaAnalise marca2 = MarcaAnalise::NaoSeAplica; // lower test
};

// A budget row of the work as the analysis copies it.
struct LinhaAnalise
{
    int codigo = 0; // orca_nr_codigo
    QString numero; // orca_nr_item
    bool item = false; // orca_in_item 'I'; anything else is a group row
    QString fonte {};
    int codigoItem = 0; // serv_nr_codigo (item rows only)
    QString descricao {};
    QString unidade {};
    double totalVenda = 0; // orca_vl_total_venda: proposed
    double totalVendaLici = 0; // orca_vl_total_venda_lici: bid
    double percentual = 0; // orca_pr_item: the row's share of the work, proposed
    double percentualLici = 0; // orca_pr_item_lici: the same, bid
    double diferenca = 0; // orca_pr_diferenca
    MarcaAnalise marca1 = MarcaAnalise::NaoSeAplica; // upper test of an item
    MarcaAnalise marca2 = MarcaAnalise::NaoSeAplica; // lower test of an item
    MarcaAnalise marca3 = MarcaAnalise::NaoSeAplica; // share test of a group
};

// The work as a whole: bid and proposed totals of the item rows, their difference in per cent
// and the three pictures (upper, lower, final verdict).
struct ResultadoAnalise
{
    double totalLicitado = 0; // TL
    double totalProposto = 0; // TP
    bool comTotais = false; // both totals above 0: the difference is computed
    double diferenca = 0; // D
    bool total1 = false; // D within "Total maior que"
    bool total2 = false; // D within "Total menor que"
    bool situacaoFinal = false; // every row passed its tests
    // The picture of the verdict: without both totals all three pictures show a failure.
    bool imagemFinal() const { return comTotais && situacaoFinal; }
};

// The totals panel's texts: the bid and proposed totals and the difference with "%", as money
// ("1.234,50"); "0" each while the difference is not computed.
struct TextosTotaisAnalise
{
    QString licitado;
    QString proposto;
    QString diferenca;
};
TextosTotaisAnalise TextosTotais(const ResultadoAnalise &resultado);

// A price with a BDI: price + r(price x BDI / 100), r taking the product to 4 decimals (ties
// to even) and then to cents (half away from zero).
double PrecoComBDI(double preco, double bdi);

// A service priced: `referencia` the base's unit price in the reference period (empty when there
// is none), `custo` the undertaking's unit cost; base with the bid BDI, proposed with the
// undertaking's, their difference.
ServicoAnalise PrecificarServicoAnalise(ServicoAnalise servico, std::optional<double> referencia,
    double custo, double bdi, double bdiLicitacao);

// The services' differences and marks: only "DUVAK" and "NUVA" services are analysed.
QList<ServicoAnalise> AnalisarServicos(QList<ServicoAnalise> servicos, const LimitesAnalise &l);

struct AnalisePlanilha
{
    QList<LinhaAnalise> linhas;
    ResultadoAnalise resultado;
};

// The rows' differences and marks, the totals and the verdict (the rows' marks only).
AnalisePlanilha AnalisarPlanilha(QList<LinhaAnalise> linhas, const LimitesAnalise &l);

} // namespace vosk::budget

Q_DECLARE_METATYPE(vosk::budget::LimitesAnalise)
Q_DECLARE_METATYPE(vosk::budget::LinhaAnalise)
