#pragma once

// The client session the windows read, as after the login of the benchmarks' user "bench" in
// the administrator's role on a Firebird database.

#include "client/shell/Sessao.h"

namespace bench {

inline void sessaoBench()
{
    vosk::shell::EstadoSessao &s = vosk::shell::Sessao();
    s.UsuarioLogin = QStringLiteral("bench");
    s.TipoBanco = QStringLiteral("FIREBIRD");
    s.UsuarioPerfil = QStringLiteral("ro_admin");
}

} // namespace bench
