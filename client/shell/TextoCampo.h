#pragma once

#include "packet/Table.h"

namespace vosk::shell {

// The first row's text in a field, trimmed; empty when the field, the row or the text is absent.
inline QString TextoCampo(const packet::Table &t, const char *campo)
{
    const int i = t.indexOf(QLatin1String(campo));
    if (i < 0 || t.rowCount() == 0)
        return QString();
    const packet::Value v = t.value(0, i);
    const auto *texto = std::get_if<QString>(&v);
    return texto ? texto->trimmed() : QString();
}

} // namespace vosk::shell
