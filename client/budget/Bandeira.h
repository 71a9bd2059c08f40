#pragma once

namespace vosk::budget {

// Sets one of the window's flags for a scope and puts back what it was, however the scope ends
// (an error never leaves a flag set).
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

} // namespace vosk::budget
