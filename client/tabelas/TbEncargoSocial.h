#pragma once

#include <QLatin1String>

// tb_encargo_social: the model hourly social-charges sheet (by period); tb_encargo_social_2
// (monthly) has the same columns, and the undertaking's tb_empreendimento_encargo and
// tb_empreendimento_encargo_2 have them with the undertaking's code instead of the period.
// Its columns named in other headers: empr_nr_codigo (tb_empreendimento); font_sg_fonte (tb_fonte);
// insu_nr_codigo (tb_insumo).
namespace vosk::tb_encargo_social {

inline constexpr QLatin1String Tabela("tb_encargo_social");
inline constexpr QLatin1String enci_nr_item("enci_nr_item");
inline constexpr QLatin1String enci_tx_descricao("enci_tx_descricao");
inline constexpr QLatin1String enci_sg_unidade("enci_sg_unidade");
inline constexpr QLatin1String enci_tx_formula("enci_tx_formula");
inline constexpr QLatin1String enci_vl_item("enci_vl_item");
inline constexpr QLatin1String enci_in_sinal("enci_in_sinal");

} // namespace vosk::tb_encargo_social
