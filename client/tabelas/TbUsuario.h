/*
 * Holds the name of the tb_usuario table and of its four columns as compile-time Latin-1
 * constants, so code refers to each by one spelling.
 */
#pragma once

#include <QLatin1String>

// tb_usuario: the users and their roles.
namespace vosk::tb_usuario {

inline constexpr QLatin1String Tabela("tb_usuario");
inline constexpr QLatin1String user_tx_login("user_tx_login");
inline constexpr QLatin1String user_nm_completo("user_nm_completo");
inline constexpr QLatin1String user_tx_role("user_tx_role");
inline constexpr QLatin1String user_tx_password("user_tx_password");

} // namespace vosk::tb_usuario
