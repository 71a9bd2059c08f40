#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>

// The text of a PDF the tests wrote, as pdftotext lays it out, one blank between words
// whatever the columns' distances.
inline QString pdfParaTexto(const QString &arquivo)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("(pdftotext falhou: %1)")
            .arg(QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput())
        .replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
}
