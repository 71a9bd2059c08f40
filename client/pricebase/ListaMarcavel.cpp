/*
 * Sets up grids for marking several rows, reads the source and code of the marked rows from the
 * grid's dataset, and moves a dataset to the first row whose field starts with a text. Grid row
 * indexes are used directly as dataset row positions.
 */
#include "client/pricebase/ListaMarcavel.h"

#include "client/data/ClientDataSet.h"
#include "client/tabelas/TbFonte.h"
#include "client/widgets/DBGrid.h"

#include <QItemSelectionModel>

#include <algorithm>

namespace vosk::pricebase {

void PrepararListaMarcavel(widgets::DBGrid &grade)
{
    grade.setSomenteLeitura(true);
    grade.setSelecaoLinha(true);
    grade.setSelectionMode(QAbstractItemView::ExtendedSelection);
    grade.setAlturaLinhaPercentual(180);
}

QList<ChaveItem> ItensMarcados(widgets::DBGrid &grade, const QString &campoCodigo)
{
    data::ClientDataSet *ds = grade.dataSet();
    QList<ChaveItem> itens;
    // Returns an empty list when there is no dataset, the dataset is closed, or the grid has no
    // selection model.
    if (!ds || !ds->active() || !grade.selectionModel())
        return itens;
    QModelIndexList linhas = grade.selectionModel()->selectedRows();
    // selectedRows follows the order in which rows were marked, so sorting by row restores the
    // list's order: marking row 5 and then row 2 gives 2, 5.
    std::sort(linhas.begin(), linhas.end(),
        [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    const data::Field *fonte = ds->fieldByName(tb_fonte::font_sg_fonte);
    const data::Field *codigo = ds->fieldByName(campoCodigo);
    for (const QModelIndex &i : linhas)
        itens.append({packet::toText(ds->valueAt(i.row(), fonte)).trimmed(),
            packet::toText(ds->valueAt(i.row(), codigo)).toInt()});
    return itens;
}

void BuscarPorPrefixo(data::ClientDataSet &ds, const QString &campo, const QString &texto)
{
    // An empty text would match the first row, so it returns early and the current position stays
    // as it is.
    if (texto.isEmpty() || !ds.active())
        return;
    const data::Field *f = ds.fieldByName(campo);
    for (int linha = 0; linha < ds.recordCount(); ++linha) {
        if (packet::toText(ds.valueAt(linha, f)).startsWith(texto, Qt::CaseInsensitive)) {
            // Record numbers count from 1 here, so row 0 becomes record 1.
            ds.setRecNo(linha + 1);
            return;
        }
    }
}

} // namespace vosk::pricebase
