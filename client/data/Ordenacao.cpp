/*
 * Toggles and reports a column's sort by naming dataset indexes "ASC_" or "DES_" plus the field
 * name in upper case, so the active index name alone tells a column's order.
 */
#include "client/data/Ordenacao.h"

#include "client/data/ClientDataSet.h"

namespace vosk::data {

namespace {

QString nomeAsc(const QString &campo)
{
    return QStringLiteral("ASC_") + campo.toUpper();
}

QString nomeDes(const QString &campo)
{
    return QStringLiteral("DES_") + campo.toUpper();
}

} // namespace

bool alternarOrdenacao(ClientDataSet &dataSet, const QString &campo)
{
    const Field *f = dataSet.findField(campo);
    if (!f || f->isCalculated())
        return false;
    // The index name is built from the field's own name, not from the caller's spelling of it.
    const QString nome = f->fieldName().toUpper();
    if (dataSet.indexName().compare(nomeAsc(nome), Qt::CaseInsensitive) == 0) {
        dataSet.addIndex(nomeDes(nome), nome, true);
        dataSet.setIndexName(nomeDes(nome));
    } else {
        dataSet.addIndex(nomeAsc(nome), nome);
        dataSet.setIndexName(nomeAsc(nome));
    }
    return true;
}

int ordenacaoDoCampo(const ClientDataSet &dataSet, const QString &campo)
{
    // Compared case-insensitively, so campo may be given in any case.
    if (dataSet.indexName().compare(nomeAsc(campo), Qt::CaseInsensitive) == 0)
        return 1;
    if (dataSet.indexName().compare(nomeDes(campo), Qt::CaseInsensitive) == 0)
        return -1;
    return 0;
}

} // namespace vosk::data
