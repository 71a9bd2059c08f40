#pragma once

#include "core/Erro.h"

namespace vosk::fb {

// A failure of the database layer: Firebird's own message, or ours when the layer refuses a
// value before it reaches the database. The text is what the user is shown.
class Erro : public vosk::Erro
{
public:
    explicit Erro(const QString &mensagem, int sqlcode = 0, long codigoGds = 0)
        : vosk::Erro(mensagem)
        , m_sqlcode(sqlcode)
        , m_codigoGds(codigoGds)
    { }

    int sqlcode() const { return m_sqlcode; }
    long codigoGds() const { return m_codigoGds; } // first isc_* code of the status, 0 for ours

private:
    int m_sqlcode = 0;
    long m_codigoGds = 0;
};

} // namespace vosk::fb
