/*
 * Builds a map from each parent code to its child codes from the flat group list, then walks that
 * map depth first, so a group's whole subtree comes from data already in memory. Both public
 * functions rebuild the map from `grupos` on every call. The walk's visited set stops at any group
 * seen before, so a cycle or a repeated child ends the descent instead of looping.
 */
#include "client/reports/GruposRelatorio.h"

#include <QSet>

#include <functional>

namespace vosk::reports {

namespace {

using MapaFilhos = QHash<qint64, QList<qint64>>;

MapaFilhos Filhos(const QList<GrupoPai> &grupos)
{
    MapaFilhos filhos;
    // Roots are filed under key 0, or under their unknown parent's code, so asking for group 0
    // returns 0 followed by every root's tree.
    for (const GrupoPai &g : grupos)
        filhos[g.pai].append(g.grupo);
    return filhos;
}

QList<qint64> Descendentes(const MapaFilhos &filhos, qint64 grupo)
{
    QList<qint64> lista;
    QSet<qint64> vistos;
    const std::function<void(qint64)> descer = [&](qint64 g) {
        if (vistos.contains(g))
            return;
        vistos.insert(g);
        lista.append(g);
        for (qint64 f : filhos.value(g))
            descer(f);
    };
    descer(grupo);
    return lista;
}

} // namespace

QList<qint64> GrupoESubgrupos(const QList<GrupoPai> &grupos, qint64 grupo)
{
    return Descendentes(Filhos(grupos), grupo);
}

QHash<qint64, qint64> TotaisComSubgrupos(
    const QList<GrupoPai> &grupos, const QHash<qint64, qint64> &proprios)
{
    const MapaFilhos filhos = Filhos(grupos);
    QHash<qint64, qint64> totais;
    for (const GrupoPai &g : grupos) {
        qint64 total = 0;
        for (qint64 s : Descendentes(filhos, g.grupo))
            total += proprios.value(s);
        // A group listed twice in `grupos` gets the same total twice, so the second insert changes
        // nothing.
        totais.insert(g.grupo, total);
    }
    return totais;
}

} // namespace vosk::reports
