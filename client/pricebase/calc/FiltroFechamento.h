#pragma once

#include <QString>

#include <optional>

// The filters of the collection's closing window, built from what the user chose and typed:
// the grid's filter, the analysis report's filter over its own field names and the
// description the report prints. Numbers are read from the typed text and written by the
// program, so a quote or a bad number never reaches a filter: it gets a clear message.
namespace vosk::pricebase {

// What the filter panel holds.
struct CriteriosFechamento
{
    bool porGrupo = false; // "Filtrar por Grupo de Insumo"
    std::optional<int> grupo; // gpin_nr_codigo chosen from the list
    QString textoGrupo; // its text in the list, for the description

    bool porVariacao = false; // "Filtrar por % de Variação"
    // "=", "<>", ">=", "<=", "INTERVALO1" ("Dentro do Intervalo (Inclusive)") or
    // "INTERVALO2" ("Fora do Intervalo (Inclusive)").
    QString condicao = QStringLiteral(">=");
    QString valor; // the single value, as typed ("20", "-12,5")
    QString valor1; // the interval's low and high values, as typed
    QString valor2;

    bool porStatus = false; // "Filtrar por Status"
    QString status; // "M" (permanent masters) or "P" (masters of the period)
};

struct FiltroFechamento
{
    QString grade; // over the grid's fields: Grupo, Variacao, CestaBasica, inpr_in_cesta_basica
    QString relatorio; // over the report's: gpin_nr_codigo, Variacao, insu_in_cesta_basica, ...
    QString descricao; // "([GRUPO DE INSUMO] = ...) e ([VARIAÇÃO] ...)"; without "FILTRO: "
};

// The three texts, empty when no checked filter has its values. Throws vosk::Erro with a
// message naming the field when a variation value is not a number, or when the condition or
// the status is not one of the list's.
FiltroFechamento MontarFiltroFechamento(const CriteriosFechamento &criterios);

// On choosing a condition: the single value defaults to 20 when empty; the interval's two to
// -20 and 20.
void ValoresPadraoVariacao(CriteriosFechamento &criterios);

// Whether the condition takes two values.
bool CondicaoDeIntervalo(const QString &condicao);

// A percentage typed with "," or "." as the decimal separator, rounded to 2 decimals; empty
// when the text is not a number.
std::optional<double> LerPercentual(const QString &texto);

} // namespace vosk::pricebase
