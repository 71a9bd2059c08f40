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
// made before it existed), and the schema's columns and procedures, triggers and views a
// database made before them lacks (a routine's script run whole, with what else it holds for
// such a database). Rights on objects the table does not name (a script's own) are left as they
// are. Does none of this when the database already matches this table, these scripts and user (a
// mark on the role ro_admin says so). Then, whatever the mark, holds the NUMERIC columns to their
// digits (limitarDigitosDoBanco). Throws fb::Erro.
void instalarDireitos(fb::Attachment &dono, const QString &usuarioSessao);

// Holds the database's NUMERIC columns to their digits (fb::limitarDigitos), the owner's
// attachment: those of a database made by an earlier version, and any a script added since. Run
// by instalarDireitos on every start, whatever the mark, and after each script. A failure (a
// lock held by another server's session, say) is written to the log and tried again next time:
// the sessions go on, the server's own check still holding every value they bind.
void limitarDigitosDoBanco(fb::Attachment &dono);

} // namespace vosk::server
