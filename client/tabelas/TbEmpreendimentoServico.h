#pragma once

#include <QLatin1String>

// tb_empreendimento_servico: the undertaking's copies of services (cdsEmpreendimentoServico).
// Its columns named in other headers: empr_nr_codigo (tb_empreendimento); font_sg_fonte (tb_fonte);
// serv_nr_codigo, serv_tx_descricao, serv_sg_unidade, serv_dt_ult_revisao, serv_nr_nivel
// (tb_servico); orca_nr_item (tb_empreendimento_obra_orca); gpsv_nr_codigo (tb_grupo_servico).
namespace vosk::tb_empreendimento_servico {

inline constexpr QLatin1String Tabela("tb_empreendimento_servico");
inline constexpr QLatin1String serv_in_padrao("serv_in_padrao"); // "D" per crew hour, "U" per unit
inline constexpr QLatin1String serv_vl_prod_equipe("serv_vl_prod_equipe");
inline constexpr QLatin1String serv_dt_incorporacao("serv_dt_incorporacao");
inline constexpr QLatin1String serv_nr_revisao("serv_nr_revisao");
inline constexpr QLatin1String serv_nm_responsavel("serv_nm_responsavel");
// The six costs and the six prices: these prefixes and the parts' suffixes.
inline constexpr QLatin1String PrefixoCusto("serv_vl_custo_");
inline constexpr QLatin1String PrefixoPreco("serv_vl_preco_");
inline constexpr QLatin1String serv_vl_custo_unitario("serv_vl_custo_unitario");
inline constexpr QLatin1String serv_vl_custo_equipamento("serv_vl_custo_equipamento");
inline constexpr QLatin1String serv_vl_custo_material("serv_vl_custo_material");
inline constexpr QLatin1String serv_vl_custo_maodeobra("serv_vl_custo_maodeobra");
inline constexpr QLatin1String serv_vl_custo_encargosocial("serv_vl_custo_encargosocial");
inline constexpr QLatin1String serv_vl_custo_terceiro("serv_vl_custo_terceiro");
inline constexpr QLatin1String serv_vl_preco_unitario("serv_vl_preco_unitario");
inline constexpr QLatin1String serv_qn_total("serv_qn_total");
inline constexpr QLatin1String serv_vl_total("serv_vl_total");
inline constexpr QLatin1String serv_pr_total("serv_pr_total");

} // namespace vosk::tb_empreendimento_servico
