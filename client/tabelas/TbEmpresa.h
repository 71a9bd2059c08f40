/*
 * Names the company table's columns as shared Latin-1 constants, with the key empr_nr_codigo
 * first.
 */
#pragma once

#include <QLatin1String>

// tb_empresa: the companies (the agency, contractors and owners of undertakings).
namespace vosk::tb_empresa {

inline constexpr QLatin1String Tabela("tb_empresa");
// Holds the same text as the column that the other headers credit to tb_empreendimento in their
// column lists.
inline constexpr QLatin1String empr_nr_codigo("empr_nr_codigo");
inline constexpr QLatin1String empr_tx_nome("empr_tx_nome");
inline constexpr QLatin1String empr_tx_endereco("empr_tx_endereco");
inline constexpr QLatin1String empr_tx_complemento("empr_tx_complemento");
inline constexpr QLatin1String empr_tx_bairro("empr_tx_bairro");
inline constexpr QLatin1String empr_tx_cidade("empr_tx_cidade");
inline constexpr QLatin1String empr_sg_estado("empr_sg_estado");
inline constexpr QLatin1String empr_nr_cnpj_cpf("empr_nr_cnpj_cpf");
inline constexpr QLatin1String empr_nr_insest_ident("empr_nr_insest_ident");
inline constexpr QLatin1String empr_in_tipo("empr_in_tipo");
inline constexpr QLatin1String empr_im_logotipo("empr_im_logotipo");
inline constexpr QLatin1String empr_in_referencia("empr_in_referencia");

} // namespace vosk::tb_empresa
