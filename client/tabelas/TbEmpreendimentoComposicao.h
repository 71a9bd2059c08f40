#pragma once

#include <QLatin1String>

// tb_empreendimento_composicao: a copied service's composition (cdsEmpreendimentoComposicao).
// Its columns named in other headers: empr_nr_codigo (tb_empreendimento); font_sg_fonte (tb_fonte);
// serv_nr_codigo (tb_servico); comp_in_tipo, comp_sg_fonte, comp_nr_codigo, comp_qn_quantidade,
// comp_vl_produtividade, comp_vl_improdutividade, comp_in_insumo, comp_vl_custo_unitario,
// comp_vl_custo_encargo, comp_vl_custo_produtivo, comp_vl_custo_improdutivo, comp_vl_custo_total,
// comp_vl_total_encargo (tb_composicao).
namespace vosk::tb_empreendimento_composicao {

inline constexpr QLatin1String Tabela("tb_empreendimento_composicao");

} // namespace vosk::tb_empreendimento_composicao
