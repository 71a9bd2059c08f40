#pragma once

#include <QHash>
#include <QList>
#include <QtGlobal>

// The group trees as the price tables read them: plain functions over the groups' codes and
// parents, read once per print instead of one query per group and level.
namespace vosk::reports {

struct GrupoPai
{
    qint64 grupo = 0;
    qint64 pai = 0; // 0 (or a code no group has): a root
};

// The group followed by its subgroups, depth first: a child, then that child's own
// subgroups, then the next child, the children in the order of `grupos`. Each group once,
// whatever cycle the table may hold.
QList<qint64> GrupoESubgrupos(const QList<GrupoPai> &grupos, qint64 grupo);

// For each group, the items of the group and of all its subgroups; `proprios` holds the items
// of each group alone (a group it lacks has none).
QHash<qint64, qint64> TotaisComSubgrupos(
    const QList<GrupoPai> &grupos, const QHash<qint64, qint64> &proprios);

} // namespace vosk::reports
