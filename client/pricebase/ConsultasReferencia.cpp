/*
 * Builds the counting queries of the reference-table windows: the items of one source, or the
 * items whose group column holds any of a set of group codes.
 */
#include "client/pricebase/ConsultasReferencia.h"

#include "client/shell/Rotinas.h"

namespace vosk::pricebase {

QString SqlContarItensDaFonte(QLatin1String tabela, const QString &fonte)
{
    return QStringLiteral("SELECT COUNT(*) FROM %1 WHERE font_sg_fonte = %2")
        .arg(tabela, shell::QuotedStr(fonte));
}

QString SqlContarItensDosGrupos(
    const QString &tabela, const QString &campoGrupo, const QList<qint64> &grupos)
{
    // The codes are joined with commas, so {3, 8, 12} gives "IN (3,8,12)". The table and column
    // names are inserted exactly as given.
    QStringList codigos;
    for (const qint64 g : grupos)
        codigos << QString::number(g);
    return QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IN (%3)")
        .arg(tabela, campoGrupo, codigos.join(QLatin1Char(',')));
}

} // namespace vosk::pricebase
