/*
 * Builds the path of a service group's technical PDF from its code and the first non-empty folder.
 */
#include "client/pricebase/calc/DocumentoEspecificacao.h"

#include <QDir>

namespace vosk::pricebase {

QString ArquivoEspecificacao(int grupo, const QString &pastaEsp, const QString &pastaConfigurada)
{
    // Zero-padded to five digits: group 42 gives "ES00042.pdf".
    const QString nome = QStringLiteral("ES%1.pdf").arg(grupo, 5, 10, QLatin1Char('0'));
    const QString pasta = pastaEsp.isEmpty() ? pastaConfigurada : pastaEsp;
    // cleanPath normalises the separators of the joined path.
    return pasta.isEmpty() ? nome : QDir::cleanPath(QDir(pasta).filePath(nome));
}

} // namespace vosk::pricebase
