/*
 * Names the supplier table's columns as shared Latin-1 constants. After identity and tax numbers
 * come a street address, then the company's phone, fax, web and mail. A separate contact person
 * follows with their own phone and mail, and the list ends with forn_tx_senha and forn_in_coleta.
 */
#pragma once

#include <QLatin1String>

// tb_fornecedor: the suppliers.
namespace vosk::tb_fornecedor {

inline constexpr QLatin1String Tabela("tb_fornecedor");
// The key that the collection, supplier-input, supplier-price and input-price headers all list as
// coming from this table.
inline constexpr QLatin1String forn_nr_codigo("forn_nr_codigo");
inline constexpr QLatin1String forn_tx_nome("forn_tx_nome");
inline constexpr QLatin1String forn_tx_fantasia("forn_tx_fantasia");
inline constexpr QLatin1String forn_nr_cnpj_cpf("forn_nr_cnpj_cpf");
inline constexpr QLatin1String forn_nr_insest_ident("forn_nr_insest_ident");
inline constexpr QLatin1String forn_tx_logradouro("forn_tx_logradouro");
inline constexpr QLatin1String forn_nr_numero("forn_nr_numero");
inline constexpr QLatin1String forn_tx_complemento("forn_tx_complemento");
inline constexpr QLatin1String forn_nr_cep("forn_nr_cep");
inline constexpr QLatin1String forn_tx_bairro("forn_tx_bairro");
inline constexpr QLatin1String forn_tx_cidade("forn_tx_cidade");
inline constexpr QLatin1String forn_sg_estado("forn_sg_estado");
inline constexpr QLatin1String forn_tx_pais("forn_tx_pais");
inline constexpr QLatin1String forn_nr_telefone("forn_nr_telefone");
inline constexpr QLatin1String forn_nr_fax("forn_nr_fax");
inline constexpr QLatin1String forn_tx_homepage("forn_tx_homepage");
inline constexpr QLatin1String forn_tx_email("forn_tx_email");
inline constexpr QLatin1String forn_nm_contato("forn_nm_contato");
inline constexpr QLatin1String forn_nr_tel_contato("forn_nr_tel_contato");
inline constexpr QLatin1String forn_tx_email_contato("forn_tx_email_contato");
inline constexpr QLatin1String forn_tx_senha("forn_tx_senha");
inline constexpr QLatin1String forn_in_coleta("forn_in_coleta");

} // namespace vosk::tb_fornecedor
