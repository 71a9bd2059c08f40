#pragma once

#include <QString>

namespace vosk::pricebase {

// What a role may do in the sources window, on top of the base window's state rules.
struct DireitosFonte
{
    bool inserir = false; // "ro_admin", "ro_servico" and "ro_coleta"
    bool alterarExcluir = false; // "ro_admin" only
};

DireitosFonte CalcularDireitosFonte(const QString &perfil);

// The input- and service-group trees are edited only by "ro_admin" on the installation whose
// first index (conf_sg_indice_1) is "DUVAK", the central one; read-only everywhere else.
bool GruposEditaveis(const QString &perfil, const QString &indice1);

} // namespace vosk::pricebase
