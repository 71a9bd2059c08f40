/*
 * Lists and reads the embedded .sql schema scripts, in case-sensitive order of their names.
 */
#include "database/Esquema.h"

#include <QDir>
#include <QFile>

namespace vosk::database {

namespace {

QString pastaDoEsquema()
{
    return QStringLiteral(":/database/esquema");
}

QString lerRecurso(const QString &caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        qFatal("Script do esquema ilegível: %s", qPrintable(caminho));
    return QString::fromUtf8(arquivo.readAll());
}

} // namespace

QStringList nomesScriptsDoEsquema()
{
    QStringList nomes = QDir(pastaDoEsquema()).entryList({QStringLiteral("*.sql")}, QDir::Files);
    // Case-sensitive sorting compares code units, so "01_" precedes "02_" and capitals precede
    // lowercase.
    nomes.sort(Qt::CaseSensitive);
    return nomes;
}

QStringList scriptsDoEsquema()
{
    QStringList textos;
    const QDir pasta(pastaDoEsquema());
    for (const QString &nome : nomesScriptsDoEsquema())
        textos << lerRecurso(pasta.filePath(nome));
    return textos;
}

} // namespace vosk::database
