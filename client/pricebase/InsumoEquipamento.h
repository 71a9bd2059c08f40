#pragma once

#include "client/pricebase/calc/CustoHorario.h"

#include <optional>

namespace vosk::data {
class ClientDataSet;
}

// The inputs window's equipment page over its datasets: the technical values of the current
// equipment record, the fuel and labour prices of the window's two price lists, and the costs
// the engine computes written back into the record.
namespace vosk::pricebase {

// The equipment record's technical values; an empty column is an empty value.
DadosTecnicosEquipamento LerDadosEquipamento(data::ClientDataSet &equipamento);

// The price row of (source, code) in a price list (the fuels of dspBrowseCombustivel, the
// labour inputs of dspMaodeObra); empty when the list has no such input.
std::optional<PrecoInsumo> PrecoDaLista(data::ClientDataSet &lista, const QString &campoFonte,
    const QString &campoCodigo, const QString &fonte, qint64 codigo);

// The fuel and crew prices of the current record from the two lists (an input missing from a
// list costs 0).
PrecosEquipamento PrecosDasListas(data::ClientDataSet &equipamento, data::ClientDataSet &equipe,
    data::ClientDataSet &combustiveis, data::ClientDataSet &maoDeObra);

// Stores the seven outputs in the current record (put in edit when browsing), in the order
// depreciation, interest, maintenance, material, crew, productive, unproductive.
void GravarCustoEquipamento(data::ClientDataSet &equipamento, const CustoEquipamento &custo);

// The technical fields whose change recomputes the costs, in the equipment page's order.
const QStringList &CamposTecnicosEquipamento();

} // namespace vosk::pricebase
