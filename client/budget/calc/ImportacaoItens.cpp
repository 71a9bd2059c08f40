/*
 * Supports importing rows into a budget sheet. It decides what an imported row brings and reads
 * the level of an imported number. It appends a row at the next free number, then moves it level
 * by level towards the level asked for. It also adds an input's quantities from a summary.
 */
#include "client/budget/calc/ImportacaoItens.h"

#include "client/budget/calc/NumeroItem.h"
#include "core/Numeros.h"

namespace vosk::budget {

ItemTrazido ItemTrazidoPelaLinha(
    const QString &tipoItem, const QString &fonte, const QString &marca, bool importadoPendente)
{
    // A row brings something only when its type is "I" and its source is not blank. Mark "I" makes
    // it an input; otherwise it is a service, unless an import of it is pending.
    if (tipoItem != QLatin1String("I") || fonte.trimmed().isEmpty())
        return ItemTrazido::Nenhum;
    if (marca == QLatin1String("I"))
        return ItemTrazido::Insumo;
    return importadoPendente ? ItemTrazido::Nenhum : ItemTrazido::Servico;
}

int NivelDaLinhaImportada(const QString &numero)
{
    int nivel = 1;
    // Every non-empty block other than "000" adds a level, starting from index 2 in steps of 3. A
    // zero block between non-zero ones is skipped, not treated as the end of the number.
    for (int inicio = 2; inicio < TamanhoNumeroItem; inicio += 3) {
        const QString bloco = numero.mid(inicio, 3);
        if (!bloco.isEmpty() && bloco != QLatin1String("000"))
            ++nivel;
    }
    return nivel;
}

namespace {

// The number after the last row at its own level ("01" -> "02", "01.002" -> "01.003"); empty
// when that level's counter is at its largest.
QString NumeroAposUltima(const Planilha &linhas)
{
    // An empty sheet starts at the first number.
    if (linhas.isEmpty())
        return PrimeiroNumeroItem();
    const QString ultimo = linhas.back().numero;
    const int nivel = NivelItem(ultimo);
    ContadoresItem contadores = ContadoresItemDe(ultimo);
    if (contadores[nivel - 1] >= MaximoContadorItem(nivel))
        return QString();
    ++contadores[nivel - 1];
    return NumeroItemDe(contadores);
}

int NivelDe(const ResultadoPlanilha &r, int id)
{
    for (const LinhaPlanilha &l : r.linhas) {
        if (l.id == id)
            return NivelItem(l.numero);
    }
    // 0 means the id is not in the sheet.
    return 0;
}

} // namespace

ResultadoPlanilha AnexarLinhaImportada(const Planilha &entrada, LinhaPlanilha nova, int nivel)
{
    // The sheet is sorted first, so back() is its last number and the new row follows it.
    const Planilha linhas = OrdenarPlanilha(entrada);
    nova.numero = NumeroAposUltima(linhas);
    if (nova.numero.isEmpty()) {
        const QString ultimo = FormatarNumeroItem(linhas.back().numero);
        return {linhas,
            QStringLiteral("Não há mais números livres após o item %1 neste nível.").arg(ultimo),
            -1};
    }
    ResultadoPlanilha r {linhas, QString(), nova.id};
    r.linhas.append(nova);
    // Each move changes the level by one or is refused; a refusal ends the placement.
    while (NivelDe(r, nova.id) != nivel) {
        const int antes = NivelDe(r, nova.id);
        ResultadoPlanilha movido
            = antes > nivel ? VoltarNivel(r.linhas, nova.id) : AvancarNivel(r.linhas, nova.id);
        // A move that leaves the level unchanged also ends the loop, so it cannot spin when the
        // level is never reached.
        if (!movido.aviso.isEmpty() || NivelDe(movido, nova.id) == antes)
            break;
        r = movido;
    }
    // The result always points at the new row and carries no warning, even when the requested
    // level was not reached.
    r.idAtual = nova.id;
    r.aviso.clear();
    return r;
}

QuantidadesInsumo SomarQuantidadesDoResumo(
    const QuantidadesInsumo &atual, double q, const QuantidadesInsumo &porUnidade)
{
    // Each product is rounded to 4 decimals before it is added: q = 2 and a per-unit total of
    // 0.12345 add 0.2469.
    return {atual.total + Arredondar(q * porUnidade.total, 4),
        atual.produtiva + Arredondar(q * porUnidade.produtiva, 4),
        atual.improdutiva + Arredondar(q * porUnidade.improdutiva, 4)};
}

} // namespace vosk::budget
