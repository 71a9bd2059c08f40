#include "core/ArquivoComum.h"

#include "core/Erro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace vosk {

bool EmPastaDoSistema(const QString &caminhoAbsoluto)
{
    for (const QLatin1String pasta :
        {QLatin1String("/proc"), QLatin1String("/sys"), QLatin1String("/dev")}) {
        if (caminhoAbsoluto == pasta
            || (caminhoAbsoluto.startsWith(pasta) && caminhoAbsoluto.at(pasta.size()) == u'/'))
            return true;
    }
    return false;
}

bool EhArquivoComum(const QString &caminho)
{
    if (caminho.isEmpty())
        return false;
    const QFileInfo arquivo(caminho);
    // isFile() is true for a regular file only (a link is followed): not for a FIFO, a socket
    // or a device.
    if (!arquivo.isFile())
        return false;
    const QString canonico = arquivo.canonicalFilePath();
    return !canonico.isEmpty() && !EmPastaDoSistema(canonico)
        && !EmPastaDoSistema(QDir::cleanPath(arquivo.absoluteFilePath()));
}

QString MensagemArquivoEspecial(const QString &caminho)
{
    return QStringLiteral("\"%1\" não é um arquivo comum (é uma pasta, um dispositivo, um FIFO "
                          "ou um arquivo do sistema em /proc, /sys ou /dev) e não foi aberto.")
        .arg(QDir::toNativeSeparators(caminho));
}

namespace {

// A descriptor closed when it goes out of scope, unless handed on.
class Descritor
{
public:
    explicit Descritor(int fd)
        : m_fd(fd)
    { }
    Descritor(const Descritor &) = delete;
    Descritor &operator=(const Descritor &) = delete;
    ~Descritor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int fd() const { return m_fd; }
    int soltar() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

// The path of what a descriptor opened, as the kernel has it (links resolved); empty when the
// kernel does not tell (no /proc).
QString CaminhoAberto(int fd)
{
    char caminho[PATH_MAX];
    const QByteArray ligacao = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = ::readlink(ligacao.constData(), caminho, sizeof caminho);
    if (n <= 0 || size_t(n) >= sizeof caminho)
        return {};
    return QFile::decodeName(QByteArray(caminho, n));
}

// What a descriptor opened is a regular file outside the folders of the system's pseudo files:
// judged on the file itself (its kind, its file system, its path as the kernel has it), so no
// name swapped since can mislead it; `caminho`, the name it was opened by, is judged too.
bool DescritorComum(int fd, const QString &caminho)
{
    struct stat estado
    { };
    if (::fstat(fd, &estado) != 0 || !S_ISREG(estado.st_mode))
        return false;
    struct statfs sistema
    { };
    if (::fstatfs(fd, &sistema) == 0
        && (sistema.f_type == PROC_SUPER_MAGIC || sistema.f_type == SYSFS_MAGIC))
        return false;
    QString aberto = CaminhoAberto(fd);
    if (aberto.isEmpty())
        aberto = QFileInfo(caminho).canonicalFilePath();
    return !EmPastaDoSistema(aberto)
        && !EmPastaDoSistema(QDir::cleanPath(QFileInfo(caminho).absoluteFilePath()));
}

// A regular file's descriptor back to blocking reads and writes, handed to a QFile that closes it.
std::unique_ptr<QFile> ArquivoDoDescritor(
    Descritor &d, const QString &caminho, QIODevice::OpenMode modo)
{
    const int flags = ::fcntl(d.fd(), F_GETFL);
    if (flags >= 0)
        ::fcntl(d.fd(), F_SETFL, flags & ~O_NONBLOCK);
    auto arquivo = std::make_unique<QFile>(caminho);
    if (!arquivo->open(d.fd(), modo, QFileDevice::AutoCloseHandle))
        throw Erro(QStringLiteral("Não foi possível abrir o arquivo %1: %2")
                       .arg(QDir::toNativeSeparators(caminho), arquivo->errorString()));
    d.soltar();
    return arquivo;
}

} // namespace

std::unique_ptr<QFile> AbrirArquivoComum(const QString &caminho)
{
    const auto faltando = [&] {
        return Erro(QStringLiteral("Não foi possível abrir o arquivo %1: ele não existe.")
                        .arg(QDir::toNativeSeparators(caminho)));
    };
    // The name judged first, so a device or a FIFO that lies there is not even opened; what is
    // read is judged again below, on the descriptor.
    if (!EhArquivoComum(caminho)) {
        if (!caminho.isEmpty() && !QFileInfo::exists(caminho)) // nothing, or a broken link
            throw faltando();
        throw Erro(MensagemArquivoEspecial(caminho));
    }
    // O_NONBLOCK: a FIFO put in its place meanwhile opens at once instead of waiting for a
    // writer, and is refused by the judgement of the descriptor.
    Descritor d(::open(
        QFile::encodeName(caminho).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (d.fd() < 0) {
        const int erro = errno;
        if (erro == ENOENT)
            throw faltando();
        throw Erro(QStringLiteral("Não foi possível abrir o arquivo %1: %2")
                       .arg(QDir::toNativeSeparators(caminho), qt_error_string(erro)));
    }
    if (!DescritorComum(d.fd(), caminho))
        throw Erro(MensagemArquivoEspecial(caminho));
    return ArquivoDoDescritor(d, caminho, QIODevice::ReadOnly | QIODevice::Unbuffered);
}

QByteArray LerArquivoComum(const QString &caminho, qint64 limite, qint64 &tamanho)
{
    const std::unique_ptr<QFile> arquivo = AbrirArquivoComum(caminho);
    tamanho = arquivo->size();
    if (tamanho > limite)
        return {};
    // Read in blocks up to the bound and one byte more: a file that grew since its size was
    // taken is still read no further.
    constexpr qint64 Bloco = qint64(1) << 20;
    QByteArray bytes;
    bytes.reserve(qsizetype(tamanho + 1));
    while (bytes.size() <= limite) {
        const qsizetype antes = bytes.size();
        const qint64 pedidos = std::min(limite + 1 - antes, Bloco);
        bytes.resize(antes + qsizetype(pedidos));
        const qint64 lidos = arquivo->read(bytes.data() + antes, pedidos);
        if (lidos < 0)
            throw Erro(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                           .arg(QDir::toNativeSeparators(caminho), arquivo->errorString()));
        bytes.resize(antes + qsizetype(lidos));
        if (lidos == 0)
            break;
    }
    tamanho = std::max(tamanho, qint64(bytes.size()));
    return bytes;
}

bool EhDestinoComum(const QString &caminho)
{
    if (caminho.isEmpty())
        return false;
    const QFileInfo arquivo(caminho);
    if (arquivo.exists() || arquivo.isSymLink())
        return EhArquivoComum(caminho);
    const QString pasta = arquivo.absolutePath();
    const QString canonica = QFileInfo(pasta).canonicalFilePath();
    return !EmPastaDoSistema(QDir::cleanPath(pasta))
        && (canonica.isEmpty() || !EmPastaDoSistema(canonica));
}

QString MensagemDestinoEspecial(const QString &caminho)
{
    return QStringLiteral("\"%1\" não é um arquivo comum (é uma pasta, um dispositivo, um FIFO "
                          "ou um arquivo do sistema em /proc, /sys ou /dev) e nada foi gravado "
                          "nele.")
        .arg(QDir::toNativeSeparators(caminho));
}

void ExigirDestinoComum(const QString &caminho)
{
    if (!EhDestinoComum(caminho))
        throw Erro(MensagemDestinoEspecial(caminho));
}

std::unique_ptr<QFile> AbrirDestinoComum(const QString &caminho)
{
    ExigirDestinoComum(caminho);
    const QByteArray nome = QFile::encodeName(caminho);
    const auto falha = [&](int erro) {
        return Erro(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                        .arg(QDir::toNativeSeparators(caminho), qt_error_string(erro)));
    };
    // Another process may take the name away and put it back between the two opens below: a few
    // rounds, then the name is given up as not a regular file.
    for (int volta = 0; volta < 8; ++volta) {
        // Without O_CREAT, nothing is made where a FIFO or a device is; without O_TRUNC, nothing
        // is emptied before it is judged; O_NONBLOCK: the open of a FIFO with no reader fails
        // at once (ENXIO) instead of waiting for one.
        Descritor d(::open(nome.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (d.fd() >= 0) {
            if (!DescritorComum(d.fd(), caminho))
                throw Erro(MensagemDestinoEspecial(caminho));
            if (::ftruncate(d.fd(), 0) != 0)
                throw falha(errno);
            return ArquivoDoDescritor(d, caminho, QIODevice::WriteOnly);
        }
        const int erro = errno;
        if (erro == ENXIO || erro == EISDIR || erro == ENODEV)
            throw Erro(MensagemDestinoEspecial(caminho));
        if (erro != ENOENT)
            throw falha(erro);
        struct stat estado
        { };
        if (::lstat(nome.constData(), &estado) == 0 && S_ISLNK(estado.st_mode))
            throw Erro(MensagemDestinoEspecial(caminho)); // a broken link: not written through
        // O_EXCL: created here only where nothing is, a link included.
        Descritor novo(
            ::open(nome.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666));
        if (novo.fd() >= 0)
            return ArquivoDoDescritor(novo, caminho, QIODevice::WriteOnly);
        if (errno != EEXIST)
            throw falha(errno);
    }
    throw Erro(MensagemDestinoEspecial(caminho));
}

} // namespace vosk
