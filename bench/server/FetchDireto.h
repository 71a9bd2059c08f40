#pragma once

#include <QString>

// Every row of `sql` fetched straight with libfbclient's interfaces into the message buffer,
// nothing converted: the floor any layer above it is measured against. Returns the row count.
qint64 fetchDireto(const QString &banco, const QString &usuario, const QString &sql);
