/*
 * Reads the version file and installs downloaded program files waiting beside the client. The file
 * text is split into lines once per reader; VersaoDoArquivo takes the first "#version" line and
 * ChecksumsDoArquivo builds a program-to-hex map. ColocarArquivosNovos walks the ArquivosNovos
 * table, hashes each waiting ".new" file and, only on an exact match with that map, copies it over
 * its program through substituir; a mismatch deletes it.
 */
#include "client/shell/ArquivoVersao.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <cstdio>

namespace vosk::shell {

namespace {

QStringList linhas(const QByteArray &conteudo)
{
    QString texto = QString::fromUtf8(conteudo);
    // Dropping '\r' before splitting on '\n' makes CRLF files parse like LF ones, leaving no
    // carriage return at the end of a value.
    texto.remove(u'\r');
    return texto.split(u'\n');
}

// Copied beside the program, made executable, then renamed over it: a running program keeps
// its old file.
bool substituir(const QString &origem, const QString &destino)
{
    // For destino "vosk_svr" the temporary is "vosk_svr.tmp"; a leftover from an earlier attempt
    // is removed first because QFile::copy does not overwrite an existing file.
    const QString temporario = destino + QStringLiteral(".tmp");
    QFile::remove(temporario);
    if (!QFile::copy(origem, temporario))
        return false;
    QFile::setPermissions(temporario,
        QFile::permissions(temporario) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    // POSIX rename replaces an existing destination in one step, where QFile::rename fails if it
    // exists; on failure the temporary goes, so only the ".new" file remains.
    if (std::rename(
            QFile::encodeName(temporario).constData(), QFile::encodeName(destino).constData())
        != 0) {
        QFile::remove(temporario);
        return false;
    }
    return true;
}

} // namespace

QString VersaoDoArquivo(const QByteArray &conteudo)
{
    for (const QString &l : linhas(conteudo)) {
        if (!l.startsWith(QLatin1String("#version")))
            continue;
        const qsizetype igual = l.indexOf(u'=');
        return igual < 0 ? QString() : l.mid(igual + 1).trimmed();
    }
    return QString();
}

std::map<QString, QByteArray> ChecksumsDoArquivo(const QByteArray &conteudo)
{
    std::map<QString, QByteArray> sha;
    for (const QString &l : linhas(conteudo)) {
        if (!l.startsWith(QLatin1String("#sha256 ")))
            continue;
        const qsizetype igual = l.indexOf(u'=');
        if (igual < 0)
            continue;
        // mid(8) skips the eight characters of "#sha256 ": "#sha256 vosk_svr=9F86" gives
        // "vosk_svr" and "9f86". A program listed twice keeps its first line.
        const QString programa = l.mid(8, igual - 8).trimmed();
        const QByteArray hex = l.mid(igual + 1).trimmed().toLower().toLatin1();
        if (!programa.isEmpty() && sha.find(programa) == sha.end())
            sha[programa] = hex;
    }
    return sha;
}

QByteArray Sha256DoArquivo(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    // The file is streamed into the hash; a read failure returns empty, which ColocarArquivosNovos
    // treats as a mismatch.
    if (!h.addData(&f))
        return {};
    return h.result().toHex();
}

const std::array<ArquivoNovo, 2> &ArquivosNovos()
{
    static const std::array<ArquivoNovo, 2> arquivos = {
        ArquivoNovo {QStringLiteral("Update.new"), QStringLiteral("update")},
        ArquivoNovo {QStringLiteral("vosk_svr.new"), QStringLiteral("vosk_svr")},
    };
    return arquivos;
}

bool HaArquivosNovos(const QString &pasta)
{
    const QDir d(pasta);
    for (const ArquivoNovo &a : ArquivosNovos()) {
        if (QFile::exists(d.filePath(a.novo)))
            return true;
    }
    return false;
}

QStringList ColocarArquivosNovos(const QString &pasta, const std::map<QString, QByteArray> &sha)
{
    const QDir d(pasta);
    QStringList problemas;
    for (const ArquivoNovo &a : ArquivosNovos()) {
        const QString novo = d.filePath(a.novo);
        if (!QFile::exists(novo))
            continue;
        const auto listado = sha.find(a.programa);
        const QByteArray obtido = Sha256DoArquivo(novo);
        // A missing entry, an unreadable file or a differing hex all discard the download, so only
        // a listed, matching file reaches substituir.
        if (listado == sha.end() || obtido.isEmpty() || obtido != listado->second) {
            QFile::remove(novo);
            problemas.append(QStringLiteral("O arquivo \"%1\" não confere com a soma de "
                                            "verificação do arquivo de versão e foi descartado.")
                                 .arg(a.novo));
            continue;
        }
        // The ".new" file is removed only after it has replaced the program; when replacing fails
        // it stays, and the next start tries again.
        if (substituir(novo, d.filePath(a.programa)))
            QFile::remove(novo);
        else
            problemas.append(QStringLiteral("Não foi possível substituir \"%1\"; o arquivo \"%2\" "
                                            "foi mantido para a próxima execução.")
                                 .arg(a.programa, a.novo));
    }
    return problemas;
}

} // namespace vosk::shell
