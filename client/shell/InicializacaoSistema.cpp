/*
 * Builds the first-run set-up as one SQL script of five statements. The first two update and then
 * conditionally insert the administrator "vosk". The next two do the same for the installation's
 * own source. The last makes that source the default. Each insert is a SELECT guarded by NOT
 * EXISTS, so running the script again updates rows rather than duplicating them.
 */
#include "client/shell/InicializacaoSistema.h"

#include "client/shell/Rotinas.h"

#include <QStringList>

namespace vosk::shell {

QString ScriptInicializacao(
    const DadosInicializacao &dados, const QString &hashSenha, bool firebird)
{
    // Firebird needs a FROM clause for a one-row SELECT, so its inserts read RDB$DATABASE;
    // otherwise the bare SELECT ... WHERE is used.
    const QString deUmaLinha = firebird ? QStringLiteral(" FROM RDB$DATABASE") : QString();
    const QString senha = QuotedStr(hashSenha);
    // Trimmed and upper-cased here as well, so " abc " is written as 'ABC' in every statement.
    const QString sigla = QuotedStr(dados.sigla.trimmed().toUpper());
    const QString descricao = QuotedStr(dados.descricao);
    const QStringList comandos = {
        QStringLiteral("UPDATE tb_usuario SET user_tx_password = %1 WHERE user_tx_login = 'vosk'")
            .arg(senha),
        QStringLiteral("INSERT INTO tb_usuario (user_tx_login, user_nm_completo, user_tx_role, "
                       "user_tx_password) SELECT 'vosk', 'Administrador do Sistema VOSK', "
                       "'ro_admin', %1%2 WHERE NOT EXISTS (SELECT 1 FROM tb_usuario WHERE "
                       "user_tx_login = 'vosk')")
            .arg(senha, deUmaLinha),
        QStringLiteral("UPDATE tb_fonte SET font_tx_descricao = %1, font_in_referencia = 'N' "
                       "WHERE font_sg_fonte = %2")
            .arg(descricao, sigla),
        QStringLiteral("INSERT INTO tb_fonte (font_sg_fonte, font_tx_descricao, "
                       "font_in_referencia) SELECT %1, %2, 'N'%3 WHERE NOT EXISTS (SELECT 1 "
                       "FROM tb_fonte WHERE font_sg_fonte = %1)")
            .arg(sigla, descricao, deUmaLinha),
        QStringLiteral("UPDATE tb_config SET conf_sg_fonte_padrao = %1").arg(sigla),
    };
    // The last statement also gets its ';', e.g. "A;\nB" becomes "A;\nB;".
    return comandos.join(QStringLiteral(";\n")) + u';';
}

} // namespace vosk::shell
