/*
 * Each login form is built on the stack and run modally over the stored parent window. Its data
 * comes back only when the form is accepted; a cancel or close gives an empty optional.
 */
#include "client/shell/DialogosQt.h"

#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Identificacao2Frm.h"
#include "client/shell/IdentificacaoFrm.h"
#include "client/shell/InitSystemFrm.h"

namespace vosk::shell {

std::optional<DadosIdentificacao> DialogosQt::Identificacao(const ConfigConexao &config)
{
    // The wait dialog stays on top of other windows, so it is hidden before the modal form opens.
    FecharEspera();
    TIdentificacaoForm dlg(config, m_pai);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.dados();
}

std::optional<DadosServidor> DialogosQt::Identificacao2(const ConfigConexao &config)
{
    FecharEspera();
    TIdentificacao2Form dlg(config, m_pai);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.dados();
}

std::optional<DadosInicializacao> DialogosQt::InitSystem(const InstalacaoEncontrada &instalacao)
{
    FecharEspera();
    TInitSystemForm dlg(instalacao, m_pai);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.dados();
}

} // namespace vosk::shell
