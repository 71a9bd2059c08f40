#pragma once

#include <QList>
#include <QString>

#include <optional>

// What the collection's closing window and its analysis report compute for each input: the
// variation against the previous period's price, the colours of the rows and of the
// suppliers' quotes, and the price of a quote per unit of the input.
namespace vosk::pricebase {

// Prices have 2 decimals and factors 4; the results are exact, rounded half away from zero.

// "Variação" of the closing grid, in percent with 2 decimals: from the previous price
// (inpr_vl_custo_anterior) to the adopted price when it is above 0, otherwise to the
// calculated one when above 0; 0 when neither is; empty when the previous price is not
// above 0.
std::optional<double> VariacaoFechamento(double anterior, double adotado, double previsto);

// `Variacao` of the analysis report: with an adopted price above 0, from the previous price
// to it (empty without a previous price above 0); otherwise from the previous price to the
// calculated one when both are above 0, else 0.
std::optional<double> VariacaoAnalise(double anterior, double adotado, double previsto);

// The text colour of a row of the closing grid, with the legend's caption.
enum class CorFechamento {
    Coletado, // black, "Coletado"
    SemPreco, // red, "Sem preço"
    Indexado, // navy, "Indexado"
    AdotadoPeloUsuario, // green, "Adotado pelo usuário"
};
// Green with an adopted price above 0; otherwise red when the calculated price is 0;
// otherwise navy when `coleta` (inpr_in_coleta) is "B"; otherwise black.
CorFechamento CorDaLinhaFechamento(double adotado, double previsto, const QString &coleta);

// A quote's price per unit of the input: the quote divided by the factor, rounded half away
// from zero to cents (as the database's collection calculation does); empty when the factor
// is not above 0.
std::optional<double> PrecoPorUnidade(double preco, double fator);

// "Preço Coletado" of the collection history: the quote divided by the supplier's factor of
// the relation when above 0, otherwise by the input's conversion factor when above 1,
// otherwise as quoted (not rounded: the grid shows it with 2 decimals).
double PrecoColetadoHistorico(double preco, double fatorRelacao, double fatorInsumo);

// A supplier's quote of one input, as the analysis report reads it (quotes come in ascending
// price per unit).
struct CotacaoAnalise
{
    int fornecedor = 0; // forn_nr_codigo
    QString fantasia; // forn_tx_fantasia
    QString unidade; // frin_sg_unidade_coleta
    double fator = 0; // frin_vl_fator_conversao
    double preco = 0; // frip_vl_unitario
};

enum class CorCotacao { Preto, Azul, Vermelho };

// One of the report's five quote columns: its three lines and their colour.
struct ColunaCotacao
{
    QString fornecedor; // forn_tx_fantasia
    QString unidadeFator; // unit + "/" + the factor as displayed
    QString preco; // price per unit, "##,##0.00"; empty when the factor is not above 0
    CorCotacao cor = CorCotacao::Preto;
};

// The five quote columns of an input (fewer when it has fewer quotes; quotes past the fifth
// are not shown). A column is blue when `fornecedorDoPreco` (the supplier recorded on the
// input's price row) is above 0 and is the quote's; otherwise, when the input has more than
// one quote, red when the price per unit lies below `inferior` or above `superior`, black
// within them (bounds included); with a single quote black. A quote without a price per unit
// is black.
QList<ColunaCotacao> ColunasDaAnalise(
    const QList<CotacaoAnalise> &cotacoes, int fornecedorDoPreco, double inferior, double superior);

// The factor as the report shows it: up to 4 decimals without trailing zeros, decimal comma.
QString TextoFator(double fator);

} // namespace vosk::pricebase
