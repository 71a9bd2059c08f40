#pragma once

#include "packet/Packet.h"

// Small packets the data tests share.
namespace amostras {

vosk::packet::FieldDef campo(
    const QString &nome, vosk::packet::FieldType tipo, int tamanho = 0, int escala = 0);

// insu_nr_codigo (key), insu_tx_descricao, insu_vl_preco NUMERIC(18,2), insu_dt_cadastro;
// rows (3, "Cimento", 32.50), (1, "Areia", 80.00), (2, "Água", null), (4, "brita", 95.10).
vosk::packet::Dataset insumos();

// Undertakings > works > budget rows, three levels: empr_nr_codigo 1 and 2; each with works
// (obra_nr_codigo 1, 2) in the nested field "tb_obra"; each work with two rows in
// "tb_orcamento" (orca_nr_codigo, orca_tx_descricao, orca_vl_total).
vosk::packet::Dataset empreendimentos();

} // namespace amostras
