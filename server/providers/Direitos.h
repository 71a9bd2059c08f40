#pragma once

#include <QString>

namespace vosk::providers {

// The reference data that only "ro_admin" changes: the cost models (BDI, social charges,
// local administration), the freight sheet and the group trees.
bool ehTabelaDeReferencia(const QString &tabela);

// Why a session of role `perfil` may not change `tabela` (empty: a change whose table is not
// known beforehand, such as a procedure); empty when it may. The text names the missing right.
QString recusaDeAlteracao(const QString &perfil, const QString &tabela);

} // namespace vosk::providers
