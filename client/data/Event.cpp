/*
 * Builds the messages for two misuses of event handlers and throws them as EventConflict carrying
 * the text as std::string. The dataset is named by its objectName, or a generic phrase when that
 * is empty or the source is null.
 */
#include "client/data/Event.h"

namespace vosk::data::detail {

namespace {

QString nomeDa(const QObject *source)
{
    return source && !source->objectName().isEmpty() ? source->objectName()
                                                     : QStringLiteral("um conjunto de dados");
}

} // namespace

void eventConflict(const char *event, const QObject *source)
{
    // The event name fills every %1, so the message shows the exact add and clear calls to use.
    throw EventConflict(QStringLiteral(
        "O evento %1 de %2 já tem um tratador, que seria perdido. Quem ouve o evento além dele "
        "assina com %1.add(dono, tratador); para trocar o tratador, limpe-o antes (%1 = nullptr).")
                            .arg(QLatin1String(event), nomeDa(source))
                            .toStdString());
}

void eventWithoutOwner(const char *event, const QObject *source)
{
    throw EventConflict(
        QStringLiteral("%1.add de %2 pede um dono e um tratador: o tratador vai com o seu dono.")
            .arg(QLatin1String(event), nomeDa(source))
            .toStdString());
}

} // namespace vosk::data::detail
