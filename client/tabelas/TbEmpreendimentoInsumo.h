#pragma once

#include <QLatin1String>

// tb_empreendimento_insumo: the undertaking's inputs (cdsEmpreendimentoInsumo); also the
// columns of tb_empreendimento_obra_insumo (a work's, cdsEmpreendimentoObraInsumo), which has
// the work's code (obra_nr_codigo) and not insu_tx_responsavel, insu_dt_ult_revisao.
// Its columns named in other headers: empr_nr_codigo (tb_empreendimento); obra_nr_codigo
// (tb_empreendimento_obra); font_sg_fonte (tb_fonte); insu_nr_codigo, insu_tx_descricao,
// insu_sg_unidade, insu_tx_responsavel, insu_dt_ult_revisao (tb_insumo); insu_qn_produtiva,
// insu_qn_improdutiva (tb_composicao_resumo).
namespace vosk::tb_empreendimento_insumo {

inline constexpr QLatin1String Tabela("tb_empreendimento_insumo");
inline constexpr QLatin1String insu_in_tipo("insu_in_tipo");
inline constexpr QLatin1String insu_qn_total("insu_qn_total");
inline constexpr QLatin1String insu_vl_produtividade("insu_vl_produtividade");
inline constexpr QLatin1String insu_vl_improdutividade("insu_vl_improdutividade");
inline constexpr QLatin1String insu_vl_custo_unitario("insu_vl_custo_unitario");
inline constexpr QLatin1String insu_vl_custo_produtivo("insu_vl_custo_produtivo");
inline constexpr QLatin1String insu_vl_custo_improdutivo("insu_vl_custo_improdutivo");
inline constexpr QLatin1String insu_vl_total("insu_vl_total");
inline constexpr QLatin1String insu_pr_total("insu_pr_total");

} // namespace vosk::tb_empreendimento_insumo
