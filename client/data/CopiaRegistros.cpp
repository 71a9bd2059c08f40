/*
 * Copies field values between two ClientDataSets, pairing each writable, non-nested data field of
 * the target with the source field of the same name, once for the current row or once per source
 * row. pares builds the pairs once per copy. Guarda undoes the bulk copy's side effects on every
 * exit.
 */
#include "client/data/CopiaRegistros.h"

#include "client/data/ClientDataSet.h"

#include <vector>

namespace vosk::data {

namespace {

// Pairs of (source field, target field) with the same name.
std::vector<std::pair<Field *, Field *>> pares(
    const ClientDataSet &origem, const ClientDataSet &destino)
{
    std::vector<std::pair<Field *, Field *>> p;
    for (int i = 0; i < destino.fieldCount(); ++i) {
        Field *d = destino.field(i);
        // Calculated or lookup fields, read-only fields and nested dataset fields of the target
        // are never written.
        if (d->fieldKind() != FieldKind::Data || d->readOnly
            || d->dataType() == packet::FieldType::Dataset)
            continue;
        if (Field *o = origem.findField(d->fieldName()))
            p.emplace_back(o, d);
    }
    return p;
}

// Restores the source's position and the target's views even when a copy fails.
struct Guarda
{
    ClientDataSet &origem;
    ClientDataSet &destino;
    Bookmark marca;
    ~Guarda()
    {
        if (origem.bookmarkValid(marca))
            origem.gotoBookmark(marca);
        origem.enableControls();
        destino.enableControls();
    }
};

} // namespace

int copiarRegistro(ClientDataSet &origem, ClientDataSet &destino)
{
    const auto p = pares(origem, destino);
    for (const auto &[o, d] : p)
        d->setValue(o->value());
    return int(p.size());
}

int copiarRegistros(ClientDataSet &origem, ClientDataSet &destino)
{
    const auto p = pares(origem, destino);
    origem.disableControls();
    destino.disableControls();
    // The guard is built after both disableControls calls, so each of them is matched by one
    // enableControls even when append or post throws. The position is restored only if the
    // bookmark is still valid.
    Guarda guarda {origem, destino, origem.bookmark()};
    int n = 0;
    for (origem.first(); !origem.eof(); origem.next()) {
        destino.append();
        for (const auto &[o, d] : p)
            d->setValue(o->value());
        destino.post();
        ++n;
    }
    return n;
}

} // namespace vosk::data
