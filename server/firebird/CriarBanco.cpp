#include "CriarBanco.h"

#include "Attachment.h"
#include "ErroFb.h"
#include "Esquema.h"
#include "ExecutarScript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vosk::fb {

namespace {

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

} // namespace

void criarBanco(const QString &caminho, const QString &usuario, const QString &senha)
{
    const QFileInfo info(caminho);
    if (info.exists())
        throw Erro(QStringLiteral("O banco de dados \"%1\" já existe.").arg(caminho));
    if (!QDir().mkpath(info.absolutePath()))
        throw Erro(
            QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(info.absolutePath()));
    ParametrosConexao p;
    p.banco = caminho;
    p.usuario = usuario;
    p.senha = senha;
    Attachment anexo = Attachment::criar(p);
    try {
        rodarEsquema(anexo);
        anexo.desconectar();
    } catch (const Erro &) {
        try {
            anexo.apagarBanco();
        } catch (const Erro &) {
            anexo = Attachment(); // detach whatever is left, then remove the file by hand
            QFile::remove(caminho);
        }
        throw;
    }
}

} // namespace vosk::fb
