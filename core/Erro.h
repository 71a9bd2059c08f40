#pragma once

#include <QString>

#include <stdexcept>

namespace vosk {

// A failure of the shared routines (file, compression), with the text the user is shown.
class Erro : public std::runtime_error
{
public:
    explicit Erro(const QString &mensagem)
        : std::runtime_error(mensagem.toStdString())
    { }

    QString mensagem() const { return QString::fromUtf8(what()); }
};

} // namespace vosk
