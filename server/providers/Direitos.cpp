/*
 * Decides from a session's role whether it may change a table, returning the refusal text or an
 * empty string when the change is allowed.
 */
#include "server/providers/Direitos.h"

#include <QStringList>

namespace vosk::providers {

bool ehTabelaDeReferencia(const QString &tabela)
{
    static const char *const Tabelas[] = {"TB_BDI", "TB_ENCARGO_SOCIAL", "TB_ENCARGO_SOCIAL_2",
        "TB_ADMIN_LOCAL_01", "TB_ADMIN_LOCAL_02", "TB_ADMIN_LOCAL_03", "TB_INSUMO_FRETE",
        "TB_GRUPO_INSUMO", "TB_GRUPO_SERVICO"};
    for (const char *t : Tabelas) {
        // Compared regardless of case, so "tb_bdi" matches too.
        if (tabela.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString recusaDeAlteracao(const QString &perfil, const QString &tabela)
{
    // Surrounding spaces and case in the role are ignored.
    const QString p = perfil.trimmed().toLower();
    if (p == QLatin1String("ro_consulta"))
        return QStringLiteral("O perfil Consultas (ro_consulta) não tem o direito de alterar "
                              "dados; nada foi alterado.");
    // An empty table name, as for a procedure, is never a reference table, so in that case only
    // ro_consulta is refused.
    if (ehTabelaDeReferencia(tabela) && p != QLatin1String("ro_admin"))
        return QStringLiteral("Somente o perfil Administrador (ro_admin) tem o direito de alterar "
                              "os modelos de custo, a planilha de fretes e as árvores de grupos "
                              "(%1); nada foi alterado.")
            .arg(tabela.toLower());
    return {};
}

} // namespace vosk::providers
