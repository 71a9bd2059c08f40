/*
 * Names the period table's columns and Chave, the composite key in text form.
 */
#pragma once

#include <QLatin1String>

// tb_periodo: the price periods.
namespace vosk::tb_periodo {

inline constexpr QLatin1String Tabela("tb_periodo");
// The first of the three key columns. Chave spells these same three names joined by semicolons in
// this order, so renaming any of them means changing Chave as well. The other headers list all
// three together as the period key.
inline constexpr QLatin1String peri_nr_ano("peri_nr_ano");
inline constexpr QLatin1String peri_nr_mes("peri_nr_mes");
inline constexpr QLatin1String peri_nr_ordem("peri_nr_ordem");
inline constexpr QLatin1String peri_dt_abertura("peri_dt_abertura");
inline constexpr QLatin1String peri_dt_fechamento("peri_dt_fechamento");
inline constexpr QLatin1String peri_pr_juros("peri_pr_juros");
inline constexpr QLatin1String peri_pr_encargo_social("peri_pr_encargo_social");
inline constexpr QLatin1String peri_pr_encargo_social_2("peri_pr_encargo_social_2");
inline constexpr QLatin1String peri_vl_indice_1("peri_vl_indice_1");
inline constexpr QLatin1String peri_vl_indice_2("peri_vl_indice_2");

// The key (year, month, order), as locate and the indexes take it.
inline constexpr QLatin1String Chave("peri_nr_ano;peri_nr_mes;peri_nr_ordem");

} // namespace vosk::tb_periodo
