/*
 * Builds BasePrecos values by hand for the price-base tests. BaseVazia gives two periods, Jan
 * closed and Fev open, with Jan as the last closed one. The Add helpers then write inputs, prices,
 * hourly costs and services into the base's maps, keyed through Vosk by the VOSK source and a
 * code. LinhaInsumo and LinhaServico make composition lines that a test passes to AddServico.
 */
#pragma once

#include "client/pricebase/calc/BasePrecos.h"

// Small builders for hand-made price bases in the tests.
namespace teste {

using namespace vosk::pricebase;

inline const Periodo Jan {2024, 1, 1}; // the last closed period
inline const Periodo Fev {2024, 2, 1}; // the open period

inline ChaveItem Vosk(int codigo)
{
    return {QStringLiteral("VOSK"), codigo};
}

// January closed with 120.5 % of social charges, February open with 100 %.
inline BasePrecos BaseVazia()
{
    BasePrecos base;
    base.periodos = {{Jan, true, 120.5, 12.0}, {Fev, false, 100.0, 12.0}};
    // This must name the period marked closed in periodos, which is Jan and not Fev.
    base.ultimoFechado = Jan;
    return base;
}

// Returned by reference so a test can change further fields after the defaults written here.
inline Insumo &AddInsumo(BasePrecos &base, int codigo, QChar tipo)
{
    Insumo &insumo = base.insumos[Vosk(codigo)];
    insumo.descricao = QStringLiteral("Insumo %1").arg(codigo);
    insumo.unidade = QStringLiteral("un");
    insumo.tipo = tipo;
    return insumo;
}

inline void AddPreco(
    BasePrecos &base, int codigo, const Periodo &periodo, double adotado, double previsto = 0)
{
    // previsto defaults to 0, so a call with one price sets the adopted price and zeroes the
    // forecast.
    base.insumos[Vosk(codigo)].precos[periodo] = {adotado, previsto};
}

inline void AddCustoHorario(
    BasePrecos &base, int codigo, const Periodo &periodo, double produtivo, double improdutivo)
{
    // Only the two hourly costs of that period's equipment entry are written; its other fields
    // keep their values.
    CustoEquipamento &custo = base.insumos[Vosk(codigo)].equipamentos[periodo].custo;
    custo.produtivo = produtivo;
    custo.improdutivo = improdutivo;
}

inline LinhaComposicao LinhaInsumo(
    int codigo, double quantidade, double produtividade = 0, double improdutividade = 0)
{
    // Input line: productivity and unproductivity default to 0, for inputs without hourly use.
    LinhaComposicao linha;
    linha.tipo = u'I';
    linha.item = Vosk(codigo);
    linha.quantidade = quantidade;
    linha.produtividade = produtividade;
    linha.improdutividade = improdutividade;
    return linha;
}

// fonte lets a line point at a service of another source, for example one that is not in the base.
inline LinhaComposicao LinhaServico(
    int codigo, double quantidade, const QString &fonte = QStringLiteral("VOSK"))
{
    LinhaComposicao linha;
    linha.tipo = u'S';
    linha.item = {fonte, codigo};
    linha.quantidade = quantidade;
    linha.insumo = u'O';
    return linha;
}

inline PrecoServico &AddServico(BasePrecos &base, int codigo, const Periodo &periodo,
    QList<LinhaComposicao> composicao, QChar padrao = u'U', double producao = 0,
    double unitario = 0)
{
    // The whole composition given replaces any earlier one for that service and period.
    PrecoServico &preco = base.servicos[Vosk(codigo)].precos[periodo];
    preco.padrao = padrao;
    preco.producaoEquipe = producao;
    preco.unitario = unitario;
    preco.composicao = composicao;
    return preco;
}

} // namespace teste
