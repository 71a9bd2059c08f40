#pragma once

#include "client/pricebase/calc/BasePrecos.h"

#include <QList>
#include <QString>

namespace vosk::data {
class ClientDataSet;
}

namespace vosk::widgets {
class DBGrid;
}

// What the bulk maintenance windows share: a read-only list of items (source and code) where
// the user marks several rows, and a search that moves to the first row starting with a text.
namespace vosk::pricebase {

// The grid's look for such a list: whole rows, several marked with Ctrl and Shift, rows of
// 180 % height, not editable.
void PrepararListaMarcavel(widgets::DBGrid &grade);

// The source and code of every marked row, in the list's order.
QList<ChaveItem> ItensMarcados(widgets::DBGrid &grade, const QString &campoCodigo);

// Moves the dataset to the first row whose field, as text, starts with `texto` (case aside).
void BuscarPorPrefixo(data::ClientDataSet &ds, const QString &campo, const QString &texto);

} // namespace vosk::pricebase
