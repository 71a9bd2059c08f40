#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vosk::data {
class ClientDataSet;
}

namespace vosk::shell {

// The condition that restricts a new key's maximum to the current row's parent keys:
// "col = value" for each listed column the dataset has, joined with " AND ". Texts go through
// QuotedStr, dates are written 'yyyy-mm-dd' (date-times 'yyyy-mm-dd hh:mm:ss'), numbers as the
// program writes them; names are written as the list gives them. Empty for an empty list.
// Throws vosk::Erro when a listed column has no value yet.
QString MontarWhere(const data::ClientDataSet &cds, const QStringList &campos);

// Copies into every row of `detalhe` the values of the master's key fields of the same names,
// where they differ (`somenteDados`: only into the detail's data fields). The detail is posted
// first and comes back to its row; its views are told once, at the end.
void CopiarChaves(data::ClientDataSet &mestre, data::ClientDataSet &detalhe, bool somenteDados);

// Copies the master's keys into its nested details among `conjuntos`, level by level: each
// detail takes its master's current row's keys, then every row of that detail hands its own
// keys to the details nested under it (the server fills no key of a nested insert). Every
// dataset comes back to its row.
void CopiarChavesAninhadas(
    data::ClientDataSet &mestre, const QList<data::ClientDataSet *> &conjuntos);

} // namespace vosk::shell
