#include "DialogosQt.h"

#include "DlgEsperaFrm.h"
#include "Identificacao2Frm.h"
#include "IdentificacaoFrm.h"
#include "InitSystemFrm.h"

#include <QCheckBox>
#include <QLineEdit>

namespace vosk::cliente {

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

} // namespace vosk::cliente
