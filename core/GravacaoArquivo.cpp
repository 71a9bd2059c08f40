#include "core/GravacaoArquivo.h"

#include "core/ArquivoComum.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vosk {

namespace {

QByteArray Nome(const QString &caminho)
{
    return QFile::encodeName(caminho);
}

// The name a file written to `nome` takes: a link is written through to its target, as QSaveFile
// writes it (a chain of links followed to its end).
QString NomeFinal(const QString &nome)
{
    QFileInfo info(nome);
    for (int profundidade = 0; profundidade < 128 && info.isSymLink(); ++profundidade)
        info.setFile(info.symLinkTarget());
    return info.filePath();
}

} // namespace

GravacaoArquivo::GravacaoArquivo(const QString &nome, QObject *pai)
    : QIODevice(pai)
    , m_nome(nome)
{ }

GravacaoArquivo::~GravacaoArquivo()
{
    if (m_arquivo.isOpen())
        m_arquivo.close();
    removerTemporario();
}

bool GravacaoArquivo::falhar(const QString &motivo)
{
    setErrorString(motivo);
    return false;
}

bool GravacaoArquivo::open(OpenMode modo)
{
    if (isOpen() || !m_temporario.isEmpty())
        return falhar(QStringLiteral("o arquivo já está aberto."));
    if ((modo & (ReadOnly | Append | NewOnly | ExistingOnly)) || !(modo & WriteOnly))
        return falhar(QStringLiteral("o arquivo só pode ser aberto para gravação."));
    m_cancelado = false;
    if (!EhDestinoComum(m_nome))
        return falhar(MensagemDestinoEspecial(m_nome));
    m_final = NomeFinal(m_nome);
    struct stat existente
    { };
    const bool existe = ::stat(Nome(m_final).constData(), &existente) == 0;
    if (existe && !S_ISREG(existente.st_mode))
        return falhar(MensagemDestinoEspecial(m_nome));
    if (existe && ::access(Nome(m_final).constData(), W_OK) != 0)
        return falhar(qt_error_string(errno));
    // The new file beside the name, made here (O_EXCL), so nothing else lies under its name.
    const QFileInfo final(m_final);
    int fd = -1;
    for (int volta = 0; volta < 100 && fd < 0; ++volta) {
        m_temporario = final.dir().filePath(QStringLiteral("%1.%2").arg(
            final.fileName(), QString::number(QRandomGenerator::global()->generate(), 36)));
        fd = ::open(Nome(m_temporario).constData(),
            O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        const int erro = errno;
        m_temporario.clear();
        return falhar(qt_error_string(erro));
    }
    struct stat novo
    { };
    ::fstat(fd, &novo);
    m_inode = qint64(novo.st_ino);
    m_dispositivo = qint64(novo.st_dev);
    if (existe)
        ::fchmod(fd, existente.st_mode & 07777);
    if (!m_arquivo.open(fd, WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        removerTemporario();
        return falhar(m_arquivo.errorString());
    }
    return QIODevice::open(modo | Unbuffered);
}

qint64 GravacaoArquivo::readData(char *, qint64)
{
    return -1;
}

qint64 GravacaoArquivo::writeData(const char *dados, qint64 tamanho)
{
    if (m_cancelado)
        return -1;
    const qint64 escritos = m_arquivo.write(dados, tamanho);
    if (escritos < 0)
        setErrorString(m_arquivo.errorString());
    return escritos;
}

qint64 GravacaoArquivo::size() const
{
    return m_arquivo.size();
}

bool GravacaoArquivo::seek(qint64 posicao)
{
    return QIODevice::seek(posicao) && m_arquivo.seek(posicao);
}

void GravacaoArquivo::cancelWriting()
{
    if (!isOpen())
        return;
    m_cancelado = true;
    setErrorString(QStringLiteral("a gravação foi cancelada."));
}

// Closed without commit(): what was written is thrown away.
void GravacaoArquivo::close()
{
    if (m_arquivo.isOpen())
        m_arquivo.close();
    removerTemporario();
    QIODevice::close();
}

bool GravacaoArquivo::commit()
{
    if (!isOpen())
        return falhar(QStringLiteral("o arquivo não está aberto."));
    bool gravado = !m_cancelado && m_arquivo.flush() && ::fsync(m_arquivo.handle()) == 0;
    if (!gravado && !m_cancelado)
        setErrorString(m_arquivo.error() != QFileDevice::NoError ? m_arquivo.errorString()
                                                                 : qt_error_string(errno));
    m_arquivo.close();
    QIODevice::close();
    if (gravado)
        gravado = colocar();
    removerTemporario();
    return gravado;
}

// The file written takes the name. Whatever held it is judged under the name it was exchanged
// to, which no one else uses: only a regular file or a link is removed.
bool GravacaoArquivo::colocar()
{
    const QByteArray temporario = Nome(m_temporario);
    const QByteArray final = Nome(m_final);
    const auto comum = [](const QByteArray &nome) {
        struct stat estado
        { };
        return ::lstat(nome.constData(), &estado) == 0
            && (S_ISREG(estado.st_mode) || S_ISLNK(estado.st_mode));
    };
    for (int volta = 0; volta < 8; ++volta) {
        if (::renameat2(
                AT_FDCWD, temporario.constData(), AT_FDCWD, final.constData(), RENAME_EXCHANGE)
            == 0) {
            if (comum(temporario)) {
                ::unlink(temporario.constData());
                m_temporario.clear();
                return true;
            }
            // A FIFO, a device, a socket or a folder took the name since it was judged: it goes
            // back, and the file written is removed below.
            ::renameat2(
                AT_FDCWD, temporario.constData(), AT_FDCWD, final.constData(), RENAME_EXCHANGE);
            return falhar(MensagemDestinoEspecial(m_nome));
        }
        int erro = errno;
        if (erro == ENOENT) {
            // Nothing holds the name: a link made there fails (EEXIST) where something appeared
            // meanwhile, and the exchange is tried again.
            if (::link(temporario.constData(), final.constData()) == 0)
                return true; // the temporary name is removed by the caller: same file
            erro = errno;
            if (erro == EEXIST)
                continue;
            if (erro != EPERM && erro != EOPNOTSUPP && erro != ENOSYS)
                return falhar(qt_error_string(erro));
        } else if (erro != EINVAL && erro != ENOSYS && erro != EOPNOTSUPP) {
            return falhar(qt_error_string(erro));
        }
        // A file system that can neither exchange names nor link: the name judged right before
        // a plain rename.
        struct stat estado
        { };
        if (::lstat(final.constData(), &estado) == 0 && !S_ISREG(estado.st_mode)
            && !(S_ISLNK(estado.st_mode) && EhArquivoComum(m_final)))
            return falhar(MensagemDestinoEspecial(m_nome));
        if (::rename(temporario.constData(), final.constData()) != 0)
            return falhar(qt_error_string(errno));
        m_temporario.clear();
        return true;
    }
    return falhar(MensagemDestinoEspecial(m_nome));
}

// The temporary name removed, if it still names the file this object made.
void GravacaoArquivo::removerTemporario()
{
    if (m_temporario.isEmpty())
        return;
    const QByteArray nome = Nome(m_temporario);
    struct stat estado
    { };
    if (::lstat(nome.constData(), &estado) == 0 && S_ISREG(estado.st_mode)
        && qint64(estado.st_ino) == m_inode && qint64(estado.st_dev) == m_dispositivo)
        ::unlink(nome.constData());
    m_temporario.clear();
}

} // namespace vosk
