#pragma once

#include <QLatin1String>

// tb_admin_local_01, _02 and _03: the model local-administration sheets; the undertaking's
// tb_empreendimento_adm_local_01 to _03 have the same columns with the undertaking's code.
// Its columns named in other headers: empr_nr_codigo (tb_empreendimento); font_sg_fonte (tb_fonte).
namespace vosk::tb_admin_local {

inline constexpr QLatin1String adlc_nr_codigo("adlc_nr_codigo");
inline constexpr QLatin1String adlc_nr_item("adlc_nr_item");
inline constexpr QLatin1String adlc_in_item("adlc_in_item"); // "I" input, "S" service
inline constexpr QLatin1String adlc_nr_cod_insu_serv("adlc_nr_cod_insu_serv");
inline constexpr QLatin1String adlc_tx_descricao("adlc_tx_descricao");
inline constexpr QLatin1String adlc_sg_unidade("adlc_sg_unidade");
inline constexpr QLatin1String adlc_qn_quantidade("adlc_qn_quantidade");
inline constexpr QLatin1String adlc_vl_unitario("adlc_vl_unitario");
inline constexpr QLatin1String adlc_nr_prazo("adlc_nr_prazo");
inline constexpr QLatin1String adlc_vl_total("adlc_vl_total");
inline constexpr QLatin1String adlc_in_tipo_valor("adlc_in_tipo_valor");

} // namespace vosk::tb_admin_local
