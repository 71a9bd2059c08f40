#pragma once

class QString;

namespace vosk::data {

class ClientDataSet;

// A click on a column title: "ASC_" + FIELD (upper case) becomes the active index, or
// "DES_" + FIELD when "ASC_" + FIELD already is, so clicks toggle. Calculated fields are not
// sorted. The index is defined anew at each click. Returns false when nothing changed.
bool alternarOrdenacao(ClientDataSet &dataSet, const QString &campo);

// 1 when the field's "ASC_" index is active, -1 for its "DES_" index, 0 otherwise.
int ordenacaoDoCampo(const ClientDataSet &dataSet, const QString &campo);

} // namespace vosk::data
