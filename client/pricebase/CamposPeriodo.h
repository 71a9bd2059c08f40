#pragma once

#include "client/pricebase/calc/BasePrecos.h"
#include "client/tabelas/TbPeriodo.h"
#include "packet/Packet.h"

#include <vector>

namespace vosk::data {
class ClientDataSet;
}

// The period key (peri_nr_ano, peri_nr_mes, peri_nr_ordem) of a dataset's rows and
// parameters.
namespace vosk::pricebase {

// The three key fields, as locate and the indexes take them.
inline constexpr QLatin1String ChavePeriodo = tb_periodo::Chave;

// The period of the dataset's current row.
Periodo PeriodoDe(const data::ClientDataSet &ds);
// The period written into the current row (inserting or editing).
void DefinirPeriodo(data::ClientDataSet &ds, const Periodo &p);
// The period as the three values locate takes.
std::vector<packet::Value> ValoresPeriodo(const Periodo &p);
// The period as the dataset's three parameters.
void DefinirParametrosPeriodo(data::ClientDataSet &ds, const Periodo &p);

} // namespace vosk::pricebase
