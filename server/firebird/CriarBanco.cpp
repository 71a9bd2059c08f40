#include "server/firebird/CriarBanco.h"

#include "database/Esquema.h"
#include "server/firebird/Attachment.h"
#include "server/firebird/ErroFb.h"
#include "server/firebird/ExecutarScript.h"
#include "server/firebird/LimiteDigitos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vosk::fb {

void rodarEsquema(Attachment &anexo)
{
    const QStringList nomes = database::nomesScriptsDoEsquema();
    const QStringList scripts = database::scriptsDoEsquema();
    for (int i = 0; i < scripts.size(); ++i) {
        const ResultadoScript r = executarScript(anexo, scripts.at(i));
        if (!r.ok)
            throw Erro(QStringLiteral("%1: %2").arg(nomes.value(i), r.texto()));
    }
}

namespace {

// "host:/path", "host/porta:/path" and "inet://host/path" name a database on a Firebird
// server; a path of this machine (absolute, or relative without a colon) is opened by the
// embedded engine.
bool bancoLocal(const QString &caminho)
{
    return caminho.startsWith(QLatin1Char('/')) || !caminho.contains(QLatin1Char(':'));
}

} // namespace

void criarBanco(const QString &caminho, const QString &usuario, const QString &senha)
{
    const bool local = bancoLocal(caminho);
    if (local) {
        const QFileInfo info(caminho);
        if (info.exists())
            throw Erro(QStringLiteral("O banco de dados \"%1\" já existe.").arg(caminho));
        if (!QDir().mkpath(info.absolutePath()))
            throw Erro(
                QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(info.absolutePath()));
    }
    ParametrosConexao p;
    p.banco = caminho;
    p.usuario = usuario;
    p.senha = senha;
    Attachment anexo = Attachment::criar(p);
    try {
        rodarEsquema(anexo);
        limitarDigitos(anexo);
        anexo.desconectar();
    } catch (const Erro &) {
        try {
            anexo.apagarBanco();
        } catch (const Erro &) {
            anexo = Attachment(); // detach whatever is left, then remove the file by hand
            if (local)
                QFile::remove(caminho);
        }
        throw;
    }
}

} // namespace vosk::fb
