#pragma once

#include <QLatin1String>

// tb_servico_preco: a service's price in a period.
// Its columns named in other headers: font_sg_fonte (tb_fonte); serv_nr_codigo (tb_servico);
// peri_nr_ano, peri_nr_mes, peri_nr_ordem (tb_periodo).
namespace vosk::tb_servico_preco {

inline constexpr QLatin1String Tabela("tb_servico_preco");
inline constexpr QLatin1String svpr_vl_unitario("svpr_vl_unitario");
inline constexpr QLatin1String svpr_vl_equipamento("svpr_vl_equipamento");
inline constexpr QLatin1String svpr_vl_material("svpr_vl_material");
inline constexpr QLatin1String svpr_vl_maodeobra("svpr_vl_maodeobra");
inline constexpr QLatin1String svpr_vl_encargosocial("svpr_vl_encargosocial");
inline constexpr QLatin1String svpr_vl_terceiro("svpr_vl_terceiro");
inline constexpr QLatin1String svpr_in_padrao("svpr_in_padrao");
inline constexpr QLatin1String svpr_vl_prod_equipe("svpr_vl_prod_equipe");
inline constexpr QLatin1String svpr_nr_revisao("svpr_nr_revisao");
inline constexpr QLatin1String svpr_nm_responsavel("svpr_nm_responsavel");
inline constexpr QLatin1String svpr_dt_revisao("svpr_dt_revisao");
inline constexpr QLatin1String svpr_dt_publicacao("svpr_dt_publicacao");

} // namespace vosk::tb_servico_preco
