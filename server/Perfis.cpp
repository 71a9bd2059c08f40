/*
 * Normalizes role names, checks them against the database's roles and tells whether the
 * administrator user exists.
 */
#include "server/Perfis.h"

#include "database/Direitos.h"
#include "server/firebird/Statement.h"

namespace vosk::server {

QString perfilNormalizado(const QString &perfil)
{
    return perfil.trimmed().toLower();
}

bool ehPerfilConhecido(const QString &perfil)
{
    for (const char *p : database::PapeisDoBanco) {
        if (perfil == QLatin1String(p))
            return true;
    }
    return false;
}

bool haAdministrador(fb::Transaction &transacao)
{
    const packet::Dataset d = fb::consultar(transacao,
        QStringLiteral(
            "SELECT COUNT(*) FROM tb_usuario WHERE UPPER(TRIM(user_tx_login)) = 'VOSK'"));
    // COUNT(*) gives one row; a value that is not an integer reads as no administrator.
    const qint64 *n = std::get_if<qint64>(&d.rows.at(0).at(0));
    return n && *n > 0;
}

} // namespace vosk::server
