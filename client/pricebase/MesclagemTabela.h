#pragma once

#include "packet/Packet.h"

#include <QStringList>

#include <functional>
#include <vector>

// How a package table is brought into the database: the rows of one scope of a provider (what
// the database holds) against the package's rows of that scope, giving the changes to apply as
// one delta of the provider. Plain code over packets.
namespace vosk::pricebase {

// The package rows of one round: a table's rows, or those of one source.
struct VistaImportacao
{
    const packet::Dataset *dados = nullptr;
    std::vector<qsizetype> linhas; // positions in dados->rows

    bool vazia() const { return linhas.empty(); }
    // Every row, or those whose `campo` holds `valor`.
    static VistaImportacao Todas(const packet::Dataset &dados);
    static VistaImportacao Filtrada(
        const packet::Dataset &dados, const QString &campo, const QString &valor);
};

// Called with the position of the row just handled and the total.
using AoAvancar = std::function<void(qint64 posicao, qint64 total)>;

// The fields an installation keeps as its own whatever a package says (their names, matched
// regardless of case): never copied from the package; a row the merge inserts takes the value
// given here.
using CamposProprios = QList<std::pair<QString, packet::Value>>;

// The merge: each package row updates the database row of the same key (a field the package has
// that differs, or a null that clears it) or is inserted; unchanged rows give nothing. With
// `substituirInteira` (the cost models) the database rows the package lacks are deleted as well,
// first. The delta has the database's fields (nested datasets left out).
packet::Delta MesclarTabela(const VistaImportacao &importacao, const packet::Dataset &banco,
    const QStringList &chaves, bool substituirInteira, const AoAvancar &aoAvancar = {},
    const CamposProprios &proprios = {});

// The synchronisation: deletes of the database rows whose key the package lacks.
packet::Delta SincronizarTabela(const VistaImportacao &importacao, const packet::Dataset &banco,
    const QStringList &chaves, const AoAvancar &aoAvancar = {});

// The delta's rows in slices of at most `tamanho` rows, in order (the import applies a slice at
// a time).
std::vector<packet::Delta> EmPartes(packet::Delta delta, qsizetype tamanho);

} // namespace vosk::pricebase
