#pragma once

#include <QString>

struct FetchMedido
{
    qint64 linhas = -1; // -1: the fetch failed (the message went to standard error)
    double segundos = 0; // from the prepare to the last row, attaching left out
};

// Every row of `sql` fetched straight with libfbclient's interfaces into the message buffer,
// nothing converted: the floor any layer above it is measured against.
FetchMedido fetchDireto(const QString &banco, const QString &usuario, const QString &sql);
