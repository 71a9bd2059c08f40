#include "server/MotorEmbarcado.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>

#include <signal.h>
#include <unistd.h>

namespace vosk::server {

namespace {

// Where the system's engine keeps its plugins and messages: FIREBIRD when the environment
// names it, else the folder found when the program was built.
QString raizDoSistema()
{
    const QString ambiente = qEnvironmentVariable("FIREBIRD");
    return ambiente.isEmpty() ? QStringLiteral(VOSK_FIREBIRD_RAIZ) : ambiente;
}

const QString Prefixo = QStringLiteral("vosk_svr-firebird-");
const QString ArquivoPid = QStringLiteral("vosk_svr.pid");

// The folders of servers that ended without removing theirs (killed, or the machine stopped):
// those of this user whose process no longer runs. A folder whose process id was not written
// yet is left alone unless it is a day old (a server that is starting writes it at once).
void limparPastasAbandonadas()
{
    const QDir temporaria = QDir::temp();
    const QFileInfoList pastas = temporaria.entryInfoList(
        {Prefixo + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo &info : pastas) {
        if (info.ownerId() != ::getuid())
            continue;
        QFile arquivo(QDir(info.absoluteFilePath()).filePath(ArquivoPid));
        bool abandonada = false;
        if (arquivo.open(QIODevice::ReadOnly)) {
            bool ok = false;
            const pid_t pid = pid_t(arquivo.readAll().trimmed().toLongLong(&ok));
            abandonada = ok && pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
        } else {
            abandonada = info.lastModified().secsTo(QDateTime::currentDateTime()) > 24 * 3600;
        }
        if (abandonada && QDir(info.absoluteFilePath()).removeRecursively())
            qInfo("vosk_svr: removida a pasta do motor de um servidor encerrado à força: %s",
                qPrintable(info.absoluteFilePath()));
    }
}

} // namespace

bool bancoLocal(const QString &banco)
{
    // A server's database is "host:path", "host/port:path" or "inet://host/path"; a local one
    // is an absolute path, or a relative one without ":".
    return banco.startsWith(u'/') || !banco.contains(u':');
}

MotorEmbarcado::MotorEmbarcado() = default;

MotorEmbarcado::~MotorEmbarcado() = default;

QByteArray MotorEmbarcado::configuracao(const QString &pastaBanco)
{
    QFile modelo(QStringLiteral(":/vosk/server/firebird.conf"));
    if (!modelo.open(QIODevice::ReadOnly))
        return {};
    return modelo.readAll().replace("@PASTA_BANCO@", QFile::encodeName(pastaBanco));
}

bool MotorEmbarcado::preparar(const QString &pastaBanco, QString *erro)
{
    const QString raiz = raizDoSistema();
    const QString destino = QDir(pastaBanco).absolutePath();
    limparPastasAbandonadas();
    auto pasta = std::make_unique<QTemporaryDir>(QDir::temp().filePath(Prefixo + "XXXXXX"));
    const QByteArray conf = configuracao(destino);
    bool ok = pasta->isValid() && !conf.isEmpty() && !raiz.isEmpty() && QFileInfo(raiz).isDir();
    if (ok) { // whose folder it is, for the next start after this process was killed
        QFile pid(pasta->filePath(ArquivoPid));
        ok = pid.open(QIODevice::WriteOnly)
            && pid.write(QByteArray::number(QCoreApplication::applicationPid())) > 0;
    }
    for (const char *item : {"plugins", "plugins.conf", "firebird.msg"}) {
        const QString nome = QString::fromLatin1(item);
        ok = ok && QFile::link(QDir(raiz).filePath(nome), pasta->filePath(nome));
    }
    // The character sets' module is loaded only from a file that really is in the folder
    // (a link is not followed): copied, with its settings.
    ok = ok && QDir(pasta->path()).mkdir(QStringLiteral("intl"));
    for (const char *item : {"intl/fbintl.conf", "intl/libfbintl.so"}) {
        const QString nome = QString::fromLatin1(item);
        ok = ok && QFile::copy(QDir(raiz).filePath(nome), pasta->filePath(nome));
    }
    if (ok) {
        QFile arquivo(pasta->filePath(QStringLiteral("firebird.conf")));
        ok = arquivo.open(QIODevice::WriteOnly) && arquivo.write(conf) == conf.size();
    }
    if (!ok) {
        *erro = QStringLiteral("não foi possível preparar a configuração do Firebird em %1 "
                               "(motor do sistema em %2)")
                    .arg(pasta->path(), raiz);
        return false;
    }
    qputenv("FIREBIRD", QFile::encodeName(pasta->path()));
    m_pasta = std::move(pasta);
    return true;
}

QString MotorEmbarcado::pasta() const
{
    return m_pasta ? m_pasta->path() : QString();
}

} // namespace vosk::server
