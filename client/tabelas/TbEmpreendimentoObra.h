/*
 * Names the columns of the works table as Latin-1 string constants. Each one is inline constexpr,
 * so every file that includes this header shares one object per column name. The key column is
 * defined here, and the other headers cite it by naming this table rather than defining their own
 * constant for it.
 */
#pragma once

#include <QLatin1String>

// tb_empreendimento_obra: an undertaking's works (cdsObra).
// Its columns named in other headers: empr_nr_codigo (tb_empreendimento).
namespace vosk::tb_empreendimento_obra {

inline constexpr QLatin1String Tabela("tb_empreendimento_obra");
// The work's key within its undertaking. The cron, budget, service, input and freight headers all
// list obra_nr_codigo as this table's column, and none of them defines its own constant for it.
inline constexpr QLatin1String obra_nr_codigo("obra_nr_codigo");
inline constexpr QLatin1String obra_tx_descricao("obra_tx_descricao");
inline constexpr QLatin1String obra_tx_endereco("obra_tx_endereco");
inline constexpr QLatin1String obra_tx_bairro("obra_tx_bairro");
inline constexpr QLatin1String obra_tx_municipio("obra_tx_municipio");
inline constexpr QLatin1String obra_tx_povoado("obra_tx_povoado");
inline constexpr QLatin1String loca_nr_codigo_cidade("loca_nr_codigo_cidade");
inline constexpr QLatin1String loca_nr_codigo_povoado("loca_nr_codigo_povoado");
inline constexpr QLatin1String obra_sg_estado("obra_sg_estado");
inline constexpr QLatin1String obra_nr_periodo_inicio("obra_nr_periodo_inicio");
inline constexpr QLatin1String obra_nr_periodo_cronograma("obra_nr_periodo_cronograma");
inline constexpr QLatin1String obra_vl_custo_bruto("obra_vl_custo_bruto");
inline constexpr QLatin1String obra_vl_custo_direto("obra_vl_custo_direto");
inline constexpr QLatin1String obra_vl_custo_direto_unico("obra_vl_custo_direto_unico");
inline constexpr QLatin1String obra_vl_admin_central("obra_vl_admin_central");
inline constexpr QLatin1String obra_vl_admin_obra("obra_vl_admin_obra");
inline constexpr QLatin1String obra_vl_encargo_fiscal("obra_vl_encargo_fiscal");
inline constexpr QLatin1String obra_vl_lucro("obra_vl_lucro");
inline constexpr QLatin1String obra_vl_faturamento("obra_vl_faturamento");
inline constexpr QLatin1String obra_vl_faturamento_unicio("obra_vl_faturamento_unicio");
// The category totals: this prefix and the categories' suffixes.
inline constexpr QLatin1String PrefixoCategorias("obra");
// Each of these six names starts with the PrefixoCategorias text. Equipamento, material,
// maodeobra, encargosocial and terceiro are also the suffixes of tb_empreendimento_servico's
// serv_vl_custo_ columns, while outros appears only here.
inline constexpr QLatin1String obra_vl_total_equipamento("obra_vl_total_equipamento");
inline constexpr QLatin1String obra_vl_total_material("obra_vl_total_material");
inline constexpr QLatin1String obra_vl_total_maodeobra("obra_vl_total_maodeobra");
inline constexpr QLatin1String obra_vl_total_encargosocial("obra_vl_total_encargosocial");
inline constexpr QLatin1String obra_vl_total_terceiro("obra_vl_total_terceiro");
inline constexpr QLatin1String obra_vl_total_outros("obra_vl_total_outros");
inline constexpr QLatin1String obra_tx_observacao("obra_tx_observacao");
inline constexpr QLatin1String obra_nr_fator_multiplicador("obra_nr_fator_multiplicador");
inline constexpr QLatin1String obra_pr_total("obra_pr_total");
inline constexpr QLatin1String obra_vl_area_construida("obra_vl_area_construida");
inline constexpr QLatin1String obra_vl_custo_metro2("obra_vl_custo_metro2");
inline constexpr QLatin1String obra_vl_preco_metro2("obra_vl_preco_metro2");

} // namespace vosk::tb_empreendimento_obra
