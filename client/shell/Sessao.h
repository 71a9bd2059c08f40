#pragma once

#include <QString>

namespace vosk::shell {

// The logged-in user and the server, read by every window. Empty before the first login; the
// login sequence fills them and every later login overwrites them.
struct EstadoSessao
{
    QString UsuarioLogin; // login name as typed; "suporte" or "vosk" during a first run
    QString UsuarioSenha; // the password in plain text, sent to Login at every connection
    QString UsuarioNome; // Login's FullName
    QString UsuarioPerfil; // Login's Perfil in lower case ("ro_admin" ...)
    QString TipoBanco; // Login's DB: "FIREBIRD" or "MSSQL"
};

// The one session state of the client process.
EstadoSessao &Sessao();

// Firebird dialect when the server said "FIREBIRD" (exact comparison); any other kind is the
// SQL Server dialect.
bool DialetoFirebird();

} // namespace vosk::shell
