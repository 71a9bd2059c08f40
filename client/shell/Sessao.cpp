/*
 * Keeps a single session state for the process, built on first use, and reports whether its
 * database kind is Firebird.
 */
#include "client/shell/Sessao.h"

namespace vosk::shell {

EstadoSessao &Sessao()
{
    static EstadoSessao estado;
    return estado;
}

bool DialetoFirebird()
{
    return Sessao().TipoBanco == QLatin1String("FIREBIRD");
}

} // namespace vosk::shell
