/*
 * Maps the user's role to rights in the sources window, and decides whether the group trees may be
 * edited, by plain comparison of the role and the first index.
 */
#include "client/pricebase/DireitosReferencia.h"

namespace vosk::pricebase {

DireitosFonte CalcularDireitosFonte(const QString &perfil)
{
    DireitosFonte d;
    d.inserir = perfil == QLatin1String("ro_admin") || perfil == QLatin1String("ro_servico")
        || perfil == QLatin1String("ro_coleta");
    // Any other role, an empty one included, gets neither right.
    d.alterarExcluir = perfil == QLatin1String("ro_admin");
    return d;
}

bool GruposEditaveis(const QString &perfil, const QString &indice1)
{
    return perfil == QLatin1String("ro_admin") && indice1 == QLatin1String("DUVAK");
}

} // namespace vosk::pricebase
