#pragma once

#include <QLatin1String>

// tb_empreendimento_comp_res: a copied service's summary by input
// (cdsEmpreendimentoComposicaoResumo).
// Its columns named in other headers: empr_nr_codigo (tb_empreendimento); font_sg_fonte (tb_fonte);
// serv_nr_codigo (tb_servico); font_sg_fonte_insu, insu_qn_quantidade, insu_qn_produtiva,
// insu_qn_improdutiva (tb_composicao_resumo); insu_nr_codigo (tb_insumo); insu_vl_produtividade,
// insu_vl_improdutividade (tb_empreendimento_insumo); comp_in_insumo, comp_vl_custo_unitario,
// comp_vl_custo_encargo, comp_vl_custo_produtivo, comp_vl_custo_improdutivo, comp_vl_custo_total,
// comp_vl_total_encargo (tb_composicao).
namespace vosk::tb_empreendimento_comp_res {

inline constexpr QLatin1String Tabela("tb_empreendimento_comp_res");

} // namespace vosk::tb_empreendimento_comp_res
