#pragma once

#include "client/data/ClientDataSet.h"

#include <QWidget>

// Datasets in memory and a window for the widget tests.
namespace dadosteste {

// Companies: empr_nr_codigo (integer, key), empr_tx_nome (50, required, "Nome"), empr_in_tipo
// (1), empr_nr_cnpj (14, CNPJ mask), empr_vl_preco (NUMERIC 18,2, "#,##0.00"),
// empr_dt_cadastro (date, "dd/mm/yyyy"), empr_dt_alteracao (date-time), empr_in_ativo (1),
// empr_tx_obs (memo), empr_tx_descricao (blob: RTF), empr_im_logotipo (blob),
// font_sg_fonte (8). Rows: (1, "Alfa", "J", "12345678000190", 1234.50, 31/12/2024, ...,
// "S", ..., "VOSK"), (2, "Beta", "F", null, null, null, ..., "N", ..., "DUVAK"),
// (3, "Gama", "J", ..., 99.90, ..., "S", ..., "VOSK").
void empresas(vosk::data::ClientDataSet &ds);

// Sources: font_sg_fonte (8), font_tx_descricao (50): DUVAK, NUVA, VOSK.
void fontes(vosk::data::ClientDataSet &ds);

// `n` rows of five columns: codigo (integer), descricao (text), unidade, preco (NUMERIC 18,2),
// data (date), in an order no index has; descricao repeats every 1,000 rows.
void muitasLinhas(vosk::data::ClientDataSet &ds, int n);

// Shows the window and waits until it is active, so focus and keys reach its widgets.
bool mostrar(QWidget &janela);

} // namespace dadosteste
