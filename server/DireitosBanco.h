#pragma once

#include <QString>

namespace vosk::fb {
class Attachment;
}

namespace vosk::server {

// The database user of the sessions when the settings name none: it owns nothing, and every
// right it has comes from the roles granted to it.
inline constexpr char UsuarioSessaoPadrao[] = "VOSK_SESSAO";

// Makes the database's roles and privileges what database/direitos.txt says, on the owner's
// attachment: the five roles, each with exactly its privileges, all granted to
// `usuarioSessao`; sp_copia_linhas executable by the duplication procedures only; the password
// table reachable by its trigger alone (created, with the hashes moved into it, on a database
// made before it existed), and the schema's columns and procedures a database made before them
// lacks. Rights on objects the table does not name (a script's own) are left as they are. Does
// nothing when the database already matches this table, these scripts and user (a mark on the
// role ro_admin says so). Throws fb::Erro.
void instalarDireitos(fb::Attachment &dono, const QString &usuarioSessao);

} // namespace vosk::server
