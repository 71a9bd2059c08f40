#pragma once

namespace vosk::budget {

class AmbienteEmpreendimento;
class DocumentoEmpreendimento;

// A command of the undertaking window over its document: what it does (its questions and
// dialogs included) and when it may be run. The window registers it by name (CriarComandos);
// the buttons and actions wired to it run it and are enabled by its rule.
class ComandoEmpreendimento
{
public:
    explicit ComandoEmpreendimento(AmbienteEmpreendimento &ambiente)
        : m_ambiente(ambiente)
    { }
    virtual ~ComandoEmpreendimento() = default;
    ComandoEmpreendimento(const ComandoEmpreendimento &) = delete;
    ComandoEmpreendimento &operator=(const ComandoEmpreendimento &) = delete;

    // Whether it may run now.
    virtual bool Habilitado() const = 0;
    virtual void Executar() = 0;

protected:
    AmbienteEmpreendimento &Ambiente() const { return m_ambiente; }
    DocumentoEmpreendimento &Documento() const;

private:
    AmbienteEmpreendimento &m_ambiente;
};

} // namespace vosk::budget
