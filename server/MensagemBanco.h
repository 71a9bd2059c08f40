#pragma once

#include <QString>

namespace vosk::fb {
class Erro;
}

namespace vosk::server {

// The text a user is shown for a database error. A procedure's own exception ("exception N",
// its name, its message, where it was raised) comes down to its message; any other text stays
// as the database wrote it.
QString mensagemAoUsuario(const QString &mensagemBanco);

// The same for an error of the database layer; a rule of the database the request broke (a key,
// a reference, a required value, a CHECK) is told in Portuguese, naming nothing of the schema
// but a value past its NUMERIC column's digits, which names the column the SQL text wrote to;
// the engine's own text goes to the server's log only.
QString mensagemAoUsuario(const fb::Erro &erro);

} // namespace vosk::server
