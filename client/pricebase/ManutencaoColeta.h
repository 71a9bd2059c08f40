#pragma once

#include "client/pricebase/calc/BasePrecos.h"

#include <QList>

#include <optional>

namespace vosk::data {
class ConnectionBroker;
}

// The central installation's bulk maintenance of its catalogue and of the supplier/input
// relation, over the server connection. Each runs in one server transaction: all of it is
// stored or, when the server refuses a row, nothing (vosk::Erro with the server's message).
// Codes and sources travel as bound values, never inside SQL text.
namespace vosk::pricebase {

// "Reabilitar": the marked inputs (insu_in_desativado) or services (serv_in_desativado) of
// their source turned back on ("N"), in one apply.
void ReabilitarInsumos(data::ConnectionBroker &broker, const QList<ChaveItem> &insumos);
void ReabilitarServicos(data::ConnectionBroker &broker, const QList<ChaveItem> &servicos);

// "Alocar Insumos" of the group allocation: the marked inputs moved to group `destino`.
void AlocarInsumosEmGrupo(
    data::ConnectionBroker &broker, int destino, const QList<ChaveItem> &insumos);

// The row the group allocation's list returns to after it is read again: the one that
// followed the last moved row in the list as it was (`lista`, in its order); empty when the
// last moved row was the list's last.
std::optional<ChaveItem> SeguinteAoUltimoMovido(
    const QList<ChaveItem> &lista, const QList<ChaveItem> &movidos);

// "Alocar Insumos" of the bulk allocation: every marked input related to every marked
// supplier; pairs that exist are left as they are. Returns the number of pairs inserted.
int AlocarInsumosFornecedores(data::ConnectionBroker &broker, const QList<int> &fornecedores,
    const QList<ChaveItem> &insumos);

} // namespace vosk::pricebase
