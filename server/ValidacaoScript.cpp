/*
 * Checks a script without running it: it must split without error, the parentheses of every
 * statement must balance, and at least one statement must be of the executable kind.
 */
#include "server/ValidacaoScript.h"

#include "server/firebird/LexicoSql.h"
#include "server/firebird/Script.h"

namespace vosk::server {

namespace {

bool parentesesPareados(QStringView comando)
{
    int profundidade = 0;
    // Spans that trechoEm recognises are skipped whole, so parentheses inside them do not count; a
    // ')' before its '(' fails at once, as in ")(", even though the totals match.
    for (qsizetype i = 0; i < comando.size();) {
        const fb::Trecho t = fb::trechoEm(comando, i);
        if (t.fim > i) {
            i = t.fim;
            continue;
        }
        const QChar c = comando.at(i++);
        if (c == u'(')
            ++profundidade;
        else if (c == u')' && --profundidade < 0)
            return false;
    }
    return profundidade == 0;
}

} // namespace

bool scriptValido(const QString &script)
{
    const fb::DivisaoScript divisao = fb::dividirScript(script);
    if (!divisao.erro.isEmpty())
        return false;
    bool algumExecutavel = false;
    for (const fb::ComandoScript &c : divisao.comandos) {
        if (!parentesesPareados(c.texto))
            return false;
        if (fb::tipoDoComando(c.texto) == fb::TipoComando::Executar)
            algumExecutavel = true;
    }
    return algumExecutavel;
}

} // namespace vosk::server
