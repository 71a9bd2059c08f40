#pragma once

#include <QString>

namespace vosk::fb {
class Transaction;
}

namespace vosk::server {

// A role as stored in tb_usuario, compared everywhere after trimming and in lower case
// (" RO_CONSULTA " is "ro_consulta").
QString perfilNormalizado(const QString &perfil);

// One of the five roles, which are also the database's roles.
bool ehPerfilConhecido(const QString &perfilNormalizado);

// The installation has its administrator: a user "vosk" (any case, blanks around it ignored).
bool haAdministrador(fb::Transaction &transacao);

} // namespace vosk::server
