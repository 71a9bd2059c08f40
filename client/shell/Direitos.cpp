/*
 * Builds the visibility and enabled state of each main-window entry from the action table. Each
 * result starts from the design state, then switches action classes on or off by role. The
 * collection rule is applied last, so it overrides any earlier state of those names.
 */
#include "client/shell/Direitos.h"

#include "client/shell/Acoes.h"

namespace vosk::shell {

namespace {

// The actions of one class of the action table.
QStringList acoesDaClasse(ClasseDireito classe)
{
    // Walks the whole table on each call, so the names keep the table's order; a class with no
    // actions gives an empty list.
    QStringList nomes;
    for (const DefAcao &a : Acoes()) {
        if (a.direito == classe)
            nomes << QString::fromLatin1(a.nome);
    }
    return nomes;
}

// Shown exactly when the collection rights hold.
QStringList visiveisDaColeta()
{
    return {QString::fromLatin1(MenuColeta), QString::fromLatin1(MenuRelatoriosColeta),
        QString::fromLatin1(BotaoPreferencias), QStringLiteral("actPublicaInternet")};
}

bool perfilDaColeta(const QString &perfil)
{
    return perfil == QLatin1String("ro_admin") || perfil == QLatin1String("ro_servico")
        || perfil == QLatin1String("ro_coleta");
}

// Every entry in its design state: shown and enabled, but the hidden tool-bar report.
Direitos estadoDeProjeto()
{
    Direitos d;
    // Every action starts shown and enabled. The collection menus and tool button are not actions,
    // so they are added next with the same default.
    for (const QString &nome : NomesAcoes())
        d[nome] = EstadoEntrada {};
    for (const QString &nome : visiveisDaColeta())
        d[nome] = EstadoEntrada {};
    // Runs after the defaults above, so the Oculta class ends up hidden and disabled.
    for (const QString &nome : acoesDaClasse(ClasseDireito::Oculta))
        d[nome] = EstadoEntrada {false, false};
    return d;
}

void aplicarColeta(Direitos &d, bool coleta)
{
    for (const QString &nome : visiveisDaColeta())
        d[nome].visivel = coleta;
    for (const QString &nome : acoesDaClasse(ClasseDireito::Coleta))
        d[nome].habilitado = coleta;
}

} // namespace

bool InstalacaoCentral(const QString &fontePadrao, const QString &indice1)
{
    return fontePadrao == QLatin1String("VOSK") && indice1 == QLatin1String("DUVAK");
}

Direitos DireitosDoPerfil(const QString &perfil, bool central)
{
    Direitos d = estadoDeProjeto();
    const bool admin = perfil == QLatin1String("ro_admin");
    for (const QString &nome : acoesDaClasse(ClasseDireito::Administrador))
        d[nome].habilitado = admin;
    for (const QString &nome : acoesDaClasse(ClasseDireito::Calculo))
        d[nome].habilitado = admin || perfil == QLatin1String("ro_servico");
    // Example: "ro_coleta" on a non-central installation gives coleta false. The collection menus
    // are hidden and the Coleta actions disabled, and the Administrador and Calculo actions stay
    // disabled too.
    const bool coleta = central && perfilDaColeta(perfil);
    aplicarColeta(d, coleta);
    return d;
}

Direitos DireitosSemLogin()
{
    Direitos d = estadoDeProjeto();
    for (const ClasseDireito classe :
        {ClasseDireito::Usuario, ClasseDireito::Administrador, ClasseDireito::Calculo}) {
        for (const QString &nome : acoesDaClasse(classe))
            d[nome].habilitado = false;
    }
    aplicarColeta(d, false);
    return d;
}

const QStringList &NomesAcoes()
{
    // Built once, on the first call, from the table; the returned reference stays valid for the
    // rest of the program.
    static const QStringList nomes = [] {
        QStringList n;
        for (const DefAcao &a : Acoes())
            n << QString::fromLatin1(a.nome);
        return n;
    }();
    return nomes;
}

} // namespace vosk::shell
