#pragma once

#include <QString>
#include <QStringList>

namespace vosk::fb {

// SQL text with its named parameters (":nome") replaced by '?'.
struct SqlTraduzido
{
    QString sql;
    // One entry per '?', in order: the name as written, or empty for a '?' of the original text.
    // A name used twice appears twice.
    QStringList parametros;
};

// Finds ":nome" outside literals, quoted identifiers and comments; "::" is left as it stands.
SqlTraduzido traduzirParametros(const QString &sql);

} // namespace vosk::fb
