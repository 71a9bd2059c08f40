#pragma once

#include "packet/Packet.h"

namespace vosk::shell {

// The first row's text in a field, trimmed; empty when the field, the row or the text is absent.
inline QString TextoCampo(const packet::Dataset &d, const char *campo)
{
    const int i = d.indexOf(QLatin1String(campo));
    if (i < 0 || d.rows.empty())
        return QString();
    const auto *t = std::get_if<QString>(&d.rows.front().at(size_t(i)));
    return t ? t->trimmed() : QString();
}

} // namespace vosk::shell
