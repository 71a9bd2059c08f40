#pragma once

// The search dialog driven as a user drives it, for the benchmarks of the windows' reads.

#include <QString>
#include <QStringList>

namespace vosk::data {
class ConnectionBroker;
}

namespace bench {

struct PesquisaFeita
{
    double segundos = 0; // from the click on "Localizar"
    int linhas = 0; // the rows found
    QString sql; // the statement the dialog sent
};

// A search over `sqlFind`: `argumento` typed in the search of `campo`, then a click on
// "Localizar", timed until the dialog's dataset holds the rows (and, with `pintar`, until its
// grid has painted them).
PesquisaFeita pesquisarNoDialogo(vosk::data::ConnectionBroker &broker, const QStringList &sqlFind,
    const QString &campo, const QString &argumento, bool pintar);

} // namespace bench
