#pragma once

#include "client/shell/SequenciaLogin.h"

#include <utility>

// The login dialog answers with one user once (`identificacao`); after that it is cancelled,
// and so are the first-run dialogs.
class DialogosUmLogin : public vosk::shell::DialogosLogin
{
public:
    std::optional<vosk::shell::DadosIdentificacao> identificacao;
    int vezes = 0; // the login dialog was shown

    std::optional<vosk::shell::DadosIdentificacao> Identificacao(
        const vosk::shell::ConfigConexao &) override
    {
        ++vezes;
        return std::exchange(identificacao, std::nullopt);
    }
    std::optional<vosk::shell::DadosServidor> Identificacao2(
        const vosk::shell::ConfigConexao &) override
    {
        return {};
    }
    std::optional<vosk::shell::DadosInicializacao> InitSystem(
        const vosk::shell::InstalacaoEncontrada &) override
    {
        return {};
    }
};
