#include "client/shell/DialogosQt.h"

#include "client/shell/ConexaoServidor.h"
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
    const QString servidor = dlg.edtServer->text().trimmed();
    return DadosIdentificacao {servidor, dlg.edtUser->text(), dlg.edtPassword->text(),
        dlg.chkInternet->isChecked() || TemPorta(servidor)};
}

std::optional<DadosServidor> DialogosQt::Identificacao2(const ConfigConexao &config)
{
    FecharEspera();
    TIdentificacao2Form dlg(config, m_pai);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    const QString servidor = dlg.edtServer->text().trimmed();
    return DadosServidor {servidor, dlg.chkInternet->isChecked() || TemPorta(servidor)};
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
