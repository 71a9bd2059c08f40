/*
 * Compares a report's PDF, laid out as text, with a reference text file, or writes that file when
 * the environment asks for it. ConferirReferencia drives the path: TextoLayout runs pdftotext,
 * masks the print moments and trims the line ends. Then either Gravar stores the text as the
 * reference, or Ler reads the reference and, on a mismatch, Diferenca writes both texts to a
 * temporary folder and runs diff -u on them for the failure message. Between calls the functions
 * share only their two static regular expressions.
 */
#include "tests/reports/Referencias.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

namespace {

// The reference texts of the source tree (the build sets the folder).
QString PastaReferencias()
{
    return QStringLiteral(VOSK_REFERENCIAS_RELATORIOS);
}

bool Atualizando()
{
    // Only the exact value "1" turns updating on; an unset, empty or other value means compare.
    return qEnvironmentVariable("VOSK_ATUALIZAR_REFERENCIAS") == QLatin1String("1");
}

QString Ler(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

bool Gravar(const QString &caminho, const QString &texto)
{
    QFile f(caminho);
    // A short write counts as failure, so a reference that was not fully written is reported.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && f.write(texto.toUtf8()) == texto.toUtf8().size();
}

// The unified diff of the two texts, through diff(1).
QString Diferenca(const QString &esperado, const QString &obtido, const QString &nome)
{
    QTemporaryDir pasta;
    const QString a = pasta.filePath(QStringLiteral("referencia.txt"));
    const QString b = pasta.filePath(QStringLiteral("obtido.txt"));
    Gravar(a, esperado);
    Gravar(b, obtido);
    QProcess p;
    p.start(QStringLiteral("diff"),
        {QStringLiteral("-u"), QStringLiteral("--label"), QStringLiteral("referencias/") + nome,
            QStringLiteral("--label"), QStringLiteral("obtido"), a, b});
    p.waitForFinished(30000);
    // diff exits with 1 when the files differ, so the exit code is not checked and only its
    // standard output becomes the message.
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

QString MascararDataHora(QString texto)
{
    static const QRegularExpression momento(
        QStringLiteral(R"(\b\d{2}/\d{2}/\d{4} \d{2}:\d{2}:\d{2}\b)"));
    return texto.replace(momento, QStringLiteral("dd/mm/aaaa hh:mm:ss"));
}

QString TextoLayout(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
        {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
            QStringLiteral("-")});
    // A missing pdftotext, a timeout, a crash or a nonzero exit all give an empty string, which
    // ConferirReferencia reports as text it could not read.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    QStringList linhas
        = MascararDataHora(QString::fromUtf8(p.readAllStandardOutput())).split(QLatin1Char('\n'));
    // Trailing blanks are dropped line by line after masking, so padding at the ends of lines
    // never makes a reference differ.
    static const QRegularExpression brancosNoFim(QStringLiteral("[ \\t]+$"));
    for (QString &l : linhas)
        l.remove(brancosNoFim);
    return linhas.join(QLatin1Char('\n'));
}

Conferencia ConferirReferencia(const QString &pdf, const QString &nome)
{
    const QString obtido = TextoLayout(pdf);
    if (obtido.trimmed().isEmpty())
        return {false, QStringLiteral("%1: pdftotext não leu texto algum de %2").arg(nome, pdf)};
    const QString arquivo = QDir(PastaReferencias()).filePath(nome + QStringLiteral(".txt"));
    // In update mode the text is written without comparing, and the check passes whether or not a
    // reference existed.
    if (Atualizando()) {
        if (!Gravar(arquivo, obtido))
            return {false, QStringLiteral("não foi possível gravar %1").arg(arquivo)};
        return {true, {}};
    }
    // A missing reference fails with the whole obtained text in the message, so it can be read
    // before the reference is written.
    if (!QFile::exists(arquivo))
        return {false,
            QStringLiteral("falta a referência %1 (make referencias a escreve):\n%2")
                .arg(arquivo, obtido)};
    const QString esperado = Ler(arquivo);
    if (esperado == obtido)
        return {true, {}};
    return {false,
        QStringLiteral("%1 difere da referência:\n%2")
            .arg(nome, Diferenca(esperado, obtido, nome + QStringLiteral(".txt")))};
}
