#pragma once

#include <QString>

namespace vosk::server {

// The text a user is shown for a database error. A procedure's own exception ("exception N",
// its name, its message, where it was raised) comes down to its message; any other text stays
// as the database wrote it.
QString mensagemAoUsuario(const QString &mensagemBanco);

} // namespace vosk::server
