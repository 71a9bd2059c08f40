#pragma once

#include "client/shell/SequenciaLogin.h"

class QWidget;

namespace vosk::shell {

// The login sequence's dialogs as windows, shown modally over the main window.
class DialogosQt : public DialogosLogin
{
public:
    explicit DialogosQt(QWidget *pai)
        : m_pai(pai)
    { }

    std::optional<DadosIdentificacao> Identificacao(const ConfigConexao &config) override;
    std::optional<DadosServidor> Identificacao2(const ConfigConexao &config) override;
    std::optional<DadosInicializacao> InitSystem(const InstalacaoEncontrada &instalacao) override;

private:
    QWidget *m_pai;
};

} // namespace vosk::shell
