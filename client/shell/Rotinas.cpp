/*
 * Gathers small client-shell helpers: the host's name and IPv4 address, the program folder and its
 * ini path, SQL text quoting, and report margins read from that ini. The folder can be overridden
 * through DefinirPastaPrograma, and ArquivoIniCliente, the margin functions' default ini and
 * anything else built on PastaPrograma follow it. An override therefore has to be set before any
 * of them is read.
 */
#include "client/shell/Rotinas.h"

#include "core/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QHostInfo>
#include <QPageLayout>

namespace vosk::shell {

namespace {

QString &pastaDefinida()
{
    // A function-local static exists on first use whatever the order of static initialisation.
    // Empty means no override.
    static QString pasta;
    return pasta;
}

constexpr double MargemPadrao = 6.35;

} // namespace

QString NomeComputador()
{
    // A longer name is cut, e.g. a 20-character name keeps only its first 15.
    return QHostInfo::localHostName().left(15);
}

QString ObterEnderecoIP()
{
    const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName());
    QString ultimo;
    // Each IPv4 match overwrites the previous one, so the last in resolver order wins. IPv6
    // entries are skipped.
    for (const QHostAddress &a : info.addresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            ultimo = a.toString();
    }
    return ultimo;
}

QString PastaPrograma()
{
    if (!pastaDefinida().isEmpty())
        return pastaDefinida();
    return QCoreApplication::applicationDirPath();
}

void DefinirPastaPrograma(const QString &pasta)
{
    pastaDefinida() = pasta;
}

QString ArquivoIniCliente()
{
    return QDir(PastaPrograma()).filePath(QStringLiteral("vosk_clt.ini"));
}

QString QuotedStr(const QString &texto)
{
    QString t = texto;
    // e.g. O'Brien becomes 'O''Brien', so the quote cannot end the literal early.
    t.replace(u'\'', QLatin1String("''"));
    return u'\'' + t + u'\'';
}

QMarginsF MargensRelatorio(bool paisagem, const QString &arquivoIni)
{
    const IniFile ini(arquivoIni);
    const QString secao = QStringLiteral("MARGEM");
    const QString prefixo = paisagem ? QStringLiteral("Paisagem_") : QStringLiteral("Retrato_");
    const auto ler = [&](const char *chave) {
        // Each side reads its own key, e.g. landscape top is "Paisagem_Topo". An absent key gives
        // MargemPadrao.
        return ini.lerReal(secao, prefixo + QLatin1String(chave), MargemPadrao);
    };
    return QMarginsF(ler("Esquerda"), ler("Topo"), ler("Direita"), ler("Base"));
}

void ConfigurarMargens(QPageLayout &layout, const QString &arquivoIni)
{
    const bool paisagem = layout.orientation() == QPageLayout::Landscape;
    // Units are set before the margins so the numbers from the ini are taken as millimetres.
    layout.setUnits(QPageLayout::Millimeter);
    layout.setMode(QPageLayout::StandardMode);
    layout.setMargins(MargensRelatorio(paisagem, arquivoIni));
}

} // namespace vosk::shell
