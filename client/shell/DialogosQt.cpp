#include "client/shell/DialogosQt.h"

#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Identificacao2Frm.h"
#include "client/shell/IdentificacaoFrm.h"
#include "client/shell/InitSystemFrm.h"

#include <QCheckBox>
#include <QLineEdit>

namespace vosk::shell {

std::optional<DadosIdentificacao> DialogosQt::Identificacao(const ConfigConexao &config)
{
    FecharEspera();
    TIdentificacaoForm dlg(config, m_pai);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return DadosIdentificacao {dlg.edtServer->text().trimmed(), dlg.edtUser->text(),
        dlg.edtPassword->text(), dlg.chkInternet->isChecked()};
}

std::optional<DadosServidor> DialogosQt::Identificacao2(const ConfigConexao &config)
{
    FecharEspera();
    TIdentificacao2Form dlg(config, m_pai);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return DadosServidor {dlg.edtServer->text().trimmed(), dlg.chkInternet->isChecked()};
}

std::optional<DadosInicializacao> DialogosQt::InitSystem()
{
    FecharEspera();
    TInitSystemForm dlg(m_pai);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.dados();
}

} // namespace vosk::shell
