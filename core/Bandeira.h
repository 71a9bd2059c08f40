#pragma once

namespace vosk {

// Sets a flag for the life of the guard and puts back what it held, however the scope ends (an
// error never leaves a flag set, and a guard inside another leaves the outer one's flag set).
// The one guard of the programs' "while this runs" flags: a window's busy flags, a dataset's
// quiet writes, a command that must not re-enter itself.
class Bandeira
{
public:
    explicit Bandeira(bool &bandeira)
        : m_bandeira(bandeira)
        , m_antes(bandeira)
    {
        m_bandeira = true;
    }
    ~Bandeira() { m_bandeira = m_antes; }
    Bandeira(const Bandeira &) = delete;
    Bandeira &operator=(const Bandeira &) = delete;

private:
    bool &m_bandeira;
    bool m_antes;
};

} // namespace vosk
