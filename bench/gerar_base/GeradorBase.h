#pragma once

#include <QString>

#include <functional>

// A synthetic price base at the size of a real state base, written straight to a database
// with prepared statements: the ground of the batch benchmark, and a way to fill an
// installation for trying the windows at scale. Its equipment costs, service prices,
// composition costs and analytic rows are those the batch calculation gives each period (its
// own functions compute them), so a search, a budget row and a calculation show one figure.
// Deterministic: the same sizes give the same base.
namespace gerador {

struct Escala
{
    int insumos = 6000; // VOSK half, SINAPI a third, DUVAK the rest
    int servicos = 10500; // in the same shares
    int linhasPorPeriodo = 56000; // composition rows of one period, all sources (about)
    int periodos = 24; // monthly, the last one open
    // The last closed period as the batch finds a period it has not calculated yet: its rows
    // hold what the calculation gave the period before, its legacy components are not
    // re-pointed, so that its first calculation changes nearly every row (the batch's
    // benchmarks). Otherwise every period holds what the calculation gives it.
    bool ultimoFechadoPorCalcular = false;

    // Every size times `fator` (periods unchanged): 0.1 gives a tenth of the base.
    Escala vezes(double fator) const;
};

struct Resumo
{
    qint64 linhas = 0; // rows written
    double segundos = 0;
    // The period a benchmark calculates (the last closed one) and the source it takes.
    int ano = 0;
    int mes = 0;
};

// Fills the database at `banco` (made from the schema; created when the file does not
// exist) as SYSDBA. Half of the base is the installation's own source, marked as its own: the
// default source of tb_config when the installation has one (its first-run set-up made it),
// else "VOSK", and the installation becomes the central one. Refuses a database that already
// holds inputs, or whose own source is one of the base's reference sources (vosk::Erro).
// `aoGravar` is told each table as it is written.
Resumo GerarBase(const QString &banco, const Escala &escala,
    const std::function<void(const QString &tabela, qint64 linhas)> &aoGravar = {});

} // namespace gerador
