#include "client/shell/Icones.h"

#include <QFile>

// The resource lives in this static library: its registration must be referenced to be linked.
static void registrarIcones()
{
    static const bool registrados = [] {
        Q_INIT_RESOURCE(icones);
        return true;
    }();
    Q_UNUSED(registrados);
}

namespace vosk::shell {

namespace {

QString arquivoProprio(const QString &nome)
{
    registrarIcones();
    return QStringLiteral(":/icones/%1.svg").arg(nome);
}

} // namespace

QIcon IconeDoTema(const QString &nome)
{
    if (nome.isEmpty())
        return {};
    return QIcon::fromTheme(nome, QIcon(arquivoProprio(nome)));
}

QIcon IconePrograma()
{
    return QIcon(arquivoProprio(QStringLiteral("vosk")));
}

bool TemIconeProprio(const QString &nome)
{
    return QFile::exists(arquivoProprio(nome));
}

} // namespace vosk::shell
