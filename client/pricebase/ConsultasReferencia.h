#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringList>

// The SQL of the reference-table windows. A source goes through the quoting routine; group
// codes are numbers the program writes.
namespace vosk::pricebase {

// The items of a table of the price base (tb_insumo, tb_servico) in a source.
QString SqlContarItensDaFonte(QLatin1String tabela, const QString &fonte);

// The items of a table whose group column holds one of the groups.
QString SqlContarItensDosGrupos(
    const QString &tabela, const QString &campoGrupo, const QList<qint64> &grupos);

} // namespace vosk::pricebase
