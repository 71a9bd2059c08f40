#pragma once

#include "client/pricebase/calc/BasePrecos.h"
#include "client/pricebase/calc/CalculoComposicao.h"
#include "packet/Packet.h"

// What the batch calculation stores of what it priced: each figure at its column's scale (half
// away from zero, as Arredondar), appended to a row in the order of the table's columns. A figure
// past what its column holds throws vosk::Erro naming the column. The batch's delta and the
// synthetic price base (bench/gerar_base) write the same values.
namespace vosk::pricebase {

// A computed figure at its column's scale.
packet::Value NaEscala(double valor, int escala, const char *campo);

// The six stored costs of a synthetic row (comp_vl_custo_unitario, comp_vl_custo_encargo,
// comp_vl_custo_produtivo, comp_vl_custo_improdutivo, comp_vl_custo_total,
// comp_vl_total_encargo): the adopted price (an auxiliary service's unit cost), the unit cost
// with charges, the equipment's hourly costs (empty on other rows), the total without and with
// charges.
void AcrescentarCustosLinha(packet::Row &linha, const LinhaPrecificada &l);

// An analytic row's insu_qn_quantidade, insu_qn_produtiva, insu_qn_improdutiva, comp_in_insumo
// and its six stored costs.
void AcrescentarValoresResumo(packet::Row &linha, const LinhaResumo &r);

// A price row's svpr_vl_equipamento, svpr_vl_material, svpr_vl_maodeobra,
// svpr_vl_encargosocial, svpr_vl_terceiro, svpr_vl_unitario.
void AcrescentarTotais(packet::Row &linha, const TotaisServico &t);

// An equipment record's ipeq_vl_depreciacao, ipeq_vl_juros, ipeq_vl_manutencao,
// ipeq_vl_material, ipeq_vl_pessoal, ipeq_vl_produtivo, ipeq_vl_improdutivo.
void AcrescentarCustosEquipamento(packet::Row &linha, const CustoEquipamento &c);

} // namespace vosk::pricebase
