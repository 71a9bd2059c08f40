#include "server/MotorEmbarcado.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace vosk::server {

namespace {

// Where the system's engine keeps its plugins and messages: FIREBIRD when the environment
// names it, else the folder found when the program was built.
QString raizDoSistema()
{
    const QString ambiente = qEnvironmentVariable("FIREBIRD");
    return ambiente.isEmpty() ? QStringLiteral(VOSK_FIREBIRD_RAIZ) : ambiente;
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
    auto pasta = std::make_unique<QTemporaryDir>(QDir::temp().filePath("vosk_svr-firebird-XXXXXX"));
    const QByteArray conf = configuracao(destino);
    bool ok = pasta->isValid() && !conf.isEmpty() && !raiz.isEmpty() && QFileInfo(raiz).isDir();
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
