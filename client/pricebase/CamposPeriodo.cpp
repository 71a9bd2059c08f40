/*
 * Moves a Periodo between a ClientDataSet and the three tb_periodo key fields: it reads the
 * current row, writes it, builds the values locate takes, and sets the parameters of the same
 * names. Every function keeps the order year, month, order.
 */
#include "client/pricebase/CamposPeriodo.h"

#include "client/data/ClientDataSet.h"
#include "client/tabelas/TbPeriodo.h"

namespace vosk::pricebase {

Periodo PeriodoDe(const data::ClientDataSet &ds)
{
    // Each field's asInteger value is narrowed to int.
    const auto n = [&ds](QLatin1String campo) { return int(ds.fieldByName(campo)->asInteger()); };
    return {n(tb_periodo::peri_nr_ano), n(tb_periodo::peri_nr_mes), n(tb_periodo::peri_nr_ordem)};
}

void DefinirPeriodo(data::ClientDataSet &ds, const Periodo &p)
{
    ds.fieldByName(tb_periodo::peri_nr_ano)->setValue(qint64(p.ano));
    ds.fieldByName(tb_periodo::peri_nr_mes)->setValue(qint64(p.mes));
    ds.fieldByName(tb_periodo::peri_nr_ordem)->setValue(qint64(p.ordem));
}

std::vector<packet::Value> ValoresPeriodo(const Periodo &p)
{
    return {qint64(p.ano), qint64(p.mes), qint64(p.ordem)};
}

void DefinirParametrosPeriodo(data::ClientDataSet &ds, const Periodo &p)
{
    ds.setParam(tb_periodo::peri_nr_ano, qint64(p.ano));
    ds.setParam(tb_periodo::peri_nr_mes, qint64(p.mes));
    ds.setParam(tb_periodo::peri_nr_ordem, qint64(p.ordem));
}

} // namespace vosk::pricebase
