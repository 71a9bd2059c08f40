#pragma once

#include "packet/Table.h"

#include <QLatin1String>

namespace vosk::shell {

// The first row's text in a field, trimmed; empty when the field, the row or the text is absent.
inline QString TextoCampo(const packet::Table &t, QLatin1String campo)
{
    const int i = t.indexOf(campo);
    if (i < 0 || t.rowCount() == 0)
        return QString();
    const packet::Value v = t.value(0, i);
    const auto *texto = std::get_if<QString>(&v);
    return texto ? texto->trimmed() : QString();
}

} // namespace vosk::shell
