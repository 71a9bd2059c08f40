/*
 * Runs a query in the caller's transaction and keeps each result row as a source and code pair, in
 * the order the query returns them.
 */
#include "bench/comum/ItensBase.h"

#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"

namespace bench {

QList<ItemBase> escolherItens(vosk::fb::Transaction &t, const QString &sql)
{
    QList<ItemBase> itens;
    vosk::fb::Statement s(t, sql);
    const vosk::packet::Dataset d = s.abrir();
    for (const vosk::packet::Row &r : d.rows)
        itens.append(
            {vosk::packet::toText(r.at(0)).trimmed(), vosk::packet::toText(r.at(1)).toInt()});
    return itens;
}

} // namespace bench
