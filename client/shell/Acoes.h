#pragma once

#include <span>

namespace vosk::shell {

// Who may use an entry of the main window (DireitosDoPerfil reads it).
enum class ClasseDireito {
    Livre, // always enabled: logout, exit, help, version check, entries of hidden menus
    Usuario, // every role, once logged in
    Administrador, // "ro_admin"
    Calculo, // "ro_admin" and "ro_servico"
    Coleta, // enabled exactly when the collection rights hold
    Oculta, // never shown nor enabled from the menus (reached from its window)
};

// One action of the main window: its name, caption, the menu it hangs in (a code of Menus(),
// "" for none), the Name of the MDI child it opens ("" for none), who may use it, its icon
// from the desktop's theme (with a fallback of our own) and its tip.
struct DefAcao
{
    const char *nome;
    const char *texto;
    const char *menu;
    const char *janela;
    ClasseDireito direito;
    const char *icone = "";
    const char *dica = "";
};

// Menus by code, with their captions and where they hang.
struct DefMenu
{
    const char *codigo;
    const char *texto;
    const char *pai; // "" for the menu bar
    const char *nome; // objectName, for the menus the rights show or hide
};

// Every action, in menu order; every menu, parents first.
std::span<const DefAcao> Acoes();
std::span<const DefMenu> Menus();

// The action of that name; nullptr when there is none.
const DefAcao *AcaoPorNome(const char *nome);

} // namespace vosk::shell
