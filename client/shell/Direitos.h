#pragma once

#include <QString>
#include <QStringList>

#include <map>

namespace vosk::shell {

// What a user sees of one entry of the main window (an action, or a menu or tool button that
// the rights show or hide).
struct EstadoEntrada
{
    bool visivel = true;
    bool habilitado = true;

    friend bool operator==(const EstadoEntrada &, const EstadoEntrada &) = default;
};

using Direitos = std::map<QString, EstadoEntrada>;

// The central installation: tb_config names "VOSK" as default source and "DUVAK" as first
// index.
bool InstalacaoCentral(const QString &fontePadrao, const QString &indice1);

// Every entry of the main window after a login with this role (lower case) on this
// installation. The collection entries (suppliers, collection, closing, re-enabling, group
// allocation, publication and the collection reports) need the central installation and the
// role "ro_admin", "ro_servico" or "ro_coleta", whatever the server's database kind: the
// central installation runs on a Firebird server too.
Direitos DireitosDoPerfil(const QString &perfil, bool central);

// Every entry before a login (or after the connection ended): nothing that needs a user.
Direitos DireitosSemLogin();

// The names of every action of the main window, in menu order.
const QStringList &NomesAcoes();

// The menu, submenu and tool button whose visibility the rights decide.
inline constexpr char MenuColeta[] = "mnuColeta";
inline constexpr char MenuRelatoriosColeta[] = "mnuRelatoriosColeta";
inline constexpr char BotaoPreferencias[] = "tbPreferencias";

} // namespace vosk::shell
