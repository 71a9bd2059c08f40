#pragma once

#include "core/Decimal.h"

#include <QDate>
#include <QString>

#include <optional>

// The texts the budget reports compute from a row: dotted item numbers, codes with their
// source, the names of kinds and units, the proposal line, the addresses, the cells of the
// budget sheets. Plain functions over plain values.
namespace vosk::reports {

// The dotted item number of an 11-character item: for the counters of levels 4, 3 and 2 (the
// three characters at positions 9, 6 and 3), a point before a counter that is not "000", the
// text cut before one that is. "01002005000" gives "01.002.005", "01000000000" "01"; an empty
// item gives the empty text.
QString ItemPontuado(const QString &item);

// The item of an undertaking sheet: the work code in two digits, ".", the dotted item.
QString CodigoItemEmpreendimento(qint64 obra, const QString &item);

// A code in five digits (more when it has more), "/" and its source: "00012/VOSK".
QString CodigoComFonte(qint64 codigo, const QString &fonte);

// The input lists' group of an input kind: 'E' "EQUIPAMENTO", 'M' "MATERIAIS", 'P' "PESSOAL",
// 'S' "SERVIÇO DE TERCEIRO", any other "OUTROS".
QString GrupoInsumo(QChar tipo);

// A labour input's ('P') unit cost with the hourly social charges, rounded to cents; any other
// kind's unit cost as it is.
double CustoComEncargo(QChar tipo, double custoUnitario, double encargoSocial);

// The schedule's time unit in words: 'A' "ANOS", 'D' "DIAS", 'E' "SEMESTRES", 'H' "HORAS",
// 'M' "MESES", 'Q' "QUINZENAS", 'S' "SEMANAS", 'T' "TRIMESTRES", any other empty.
QString UnidadeTempo(QChar unidade);

// "CALCULADO" for the kind 'C', "ARBITRADO" otherwise.
QString TipoCalculo(QChar tipo);

// The proposal line: "BDI: 25,5% " when asked, the proposal date "15/03/2012 " when asked,
// "PEDIDO CONVÊNIO " when asked, trimmed.
struct LinhaProposta
{
    bool bdi = false;
    bool data = false;
    bool convenio = false;
};
QString DataProposta(
    const LinhaProposta &mostrar, double percentualBDI, const std::optional<QDate> &proposta);

// A work's address: street, ", " district, " " village, " " municipality, "-" state.
QString EnderecoObra(const QString &endereco, const QString &bairro, const QString &povoado,
    const QString &municipio, const QString &estado);

// A quantity or price with 2 to 4 decimals, rounded half away from zero: 2,50; 2,1234;
// 1.000,00; -0,0001.
QString TextoQuatroDecimais(const Decimal &valor);

// The unit, quantity and unit-price cells of a budget-sheet row. A group printed as one item
// (identacao '+' on a group) shows "un", "1,00" and its total; another group its unit, its
// quantity when it has one and no price; an item its unit, quantity and price.
struct LinhaPlanilha
{
    bool grupo = false; // orca_in_item 'G'
    QChar identacao;
    QString unidade;
    std::optional<Decimal> quantidade;
    std::optional<Decimal> preco; // of one unit: sale price or cost
    Decimal total; // sale total or cost total
};
struct CelulasPlanilha
{
    QString unidade;
    QString quantidade;
    QString preco;
};
CelulasPlanilha CelulasDaLinha(const LinhaPlanilha &linha);

// The separator between a cost sheet's service code and its source: "/" on an item with a
// service code, a blank otherwise.
QString SeparadorServico(bool grupo, std::optional<qint64> codigo);

// The caption of an input kind in a composition: 'E' "EQUIPAMENTO", 'M' "MATERIAL",
// 'O' "SERVIÇO AUXILIAR", 'P' "MÃO-DE-OBRA (" + the hourly charges + ")", 'S' "SERVIÇOS DE
// TERCEIROS", any other empty.
QString TituloInsumoComposicao(QChar tipo, const QString &encargoSocial);

// Whether a composition row prints its productive and unproductive columns: never for a
// standard 'U' service, for a 'D' service only on its equipment, always for another standard.
bool LayoutProdutivo(QChar padrao, QChar tipo);

// A schedule cell: "0" and "0,00" give nothing, otherwise the text, with "%" when the flag is
// "S"; "%" alone gives nothing.
QString FormatarPercentual(const QString &texto, const QString &flag);

} // namespace vosk::reports
