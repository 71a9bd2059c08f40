#pragma once

#include <QLatin1String>

// tb_bdi: the model BDI sheet; tb_empreendimento_bdi (the undertaking's, cdsEmpreendimentoBDI)
// has these with the undertaking's code, quantity, term and total.
// Its columns named in other headers: empr_nr_codigo (tb_empreendimento); font_sg_fonte (tb_fonte);
// insu_nr_codigo (tb_insumo).
namespace vosk::tb_bdi {

inline constexpr QLatin1String Tabela("tb_bdi");
inline constexpr QLatin1String TabelaEmpreendimento("tb_empreendimento_bdi");
inline constexpr QLatin1String bdii_nr_codigo("bdii_nr_codigo");
inline constexpr QLatin1String bdii_nr_item("bdii_nr_item");
inline constexpr QLatin1String bdii_tx_descricao("bdii_tx_descricao");
inline constexpr QLatin1String bdii_sg_unidade("bdii_sg_unidade");
inline constexpr QLatin1String bdii_in_tipo("bdii_in_tipo"); // incidence: "N", "C" cost, "F" sale
inline constexpr QLatin1String bdii_qn_quantidade("bdii_qn_quantidade"); // the undertaking's
inline constexpr QLatin1String bdii_nr_prazo("bdii_nr_prazo"); // the undertaking's
inline constexpr QLatin1String bdii_vl_incidencia("bdii_vl_incidencia");
inline constexpr QLatin1String bdii_pr_incidencia("bdii_pr_incidencia");
inline constexpr QLatin1String bdii_vl_total("bdii_vl_total"); // the undertaking's

} // namespace vosk::tb_bdi
