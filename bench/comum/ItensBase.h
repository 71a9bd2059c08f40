#pragma once

// The price base's services or inputs a benchmark's budget names, read with libfbclient.

#include <QList>
#include <QString>

namespace vosk::fb {
class Transaction;
}

namespace bench {

struct ItemBase
{
    QString fonte;
    int codigo = 0;
};

// The rows of `sql`, each a source and a code, read in transaction `t`.
QList<ItemBase> escolherItens(vosk::fb::Transaction &t, const QString &sql);

} // namespace bench
