#include "Sessao.h"

namespace vosk::cliente {

EstadoSessao &Sessao()
{
    static EstadoSessao estado;
    return estado;
}

bool DialetoFirebird()
{
    return Sessao().TipoBanco == QLatin1String("FIREBIRD");
}

} // namespace vosk::cliente
