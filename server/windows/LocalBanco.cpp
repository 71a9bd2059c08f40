/*
 * Helpers on names and paths: they split a DatabaseName into server and path, and choose names for
 * backup and restored files using only a directory listing.
 */
#include "server/windows/LocalBanco.h"

#include <QDateTime>
#include <QDir>

namespace vosk::server::windows {

LocalBanco localDoBanco(const QString &databaseName)
{
    const QString nome = databaseName.trimmed();
    const qsizetype doisPontos = nome.indexOf(u':');
    // Only the first colon counts. "srv:/dados/db.gdb" gives server "srv" and path
    // "/dados/db.gdb", while "C:\dados\db.gdb" stays local because a backslash follows the colon.
    if (doisPontos < 0 || nome.mid(doisPontos + 1, 1) == QStringLiteral("\\"))
        return {QString(), nome};
    return {nome.left(doisPontos), nome.mid(doisPontos + 1)};
}

bool existeSemCaixa(const QString &pasta, const QString &nome)
{
    const QStringList arquivos
        = QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return arquivos.contains(nome, Qt::CaseInsensitive);
}

QString nomeArquivoBackup(const QString &pasta, const QDateTime &momento)
{
    const QString base
        = QStringLiteral("db_vosk_") + momento.toString(QStringLiteral("yyyyMMddmmHH"));
    const QString extensao = QStringLiteral(".gbk");
    QString nome = base + extensao;
    // If base.gbk and base_2.gbk are both present, the loop stops at base_3.gbk.
    for (int n = 2; existeSemCaixa(pasta, nome); ++n)
        nome = base + u'_' + QString::number(n) + extensao;
    const bool temSeparador = pasta.endsWith(u'/') || pasta.endsWith(u'\\');
    return temSeparador ? pasta + nome : pasta + u'/' + nome;
}

QString nomeRestaurado(const QString &banco)
{
    // "db.gdb" becomes "db_RESTORED.GDB". A name of four characters or fewer is dropped whole,
    // which leaves just "_RESTORED.GDB".
    return banco.left(qMax<qsizetype>(0, banco.size() - 4)) + QStringLiteral("_RESTORED.GDB");
}

} // namespace vosk::server::windows
