#pragma once

#include "client/shell/DBGridDetalheFrm.h"

#include <functional>

class QPushButton;

namespace vosk::widgets {
class DBEdit;
}

namespace vosk::shell {

class TDlgDefinirSenhaForm;

// "Usuários": the logins, their names and roles; "Definir Senha" sets a password, stored (as
// the server's hash) when the record is saved. The accounts "vosk" and "suporte" can't be
// deleted nor renamed.
class TUsuarioForm : public TDBGridDetalheForm
{
    Q_OBJECT
public:
    explicit TUsuarioForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);

    QPushButton *btnSenha = nullptr;
    // The login's control in the record view (built when the users are read).
    widgets::DBEdit *dbeLogin() const;

    void actInserirExecute() override;
    void actAlterarExecute() override;
    void actExcluirExecute() override;
    void btnSenhaClick();

    // Tests answer the password dialog; by default it is shown modally.
    std::function<bool(TDlgDefinirSenhaForm &)> executarDialogoSenha;

private:
    bool usuarioDoSistema() const;
};

// The roles as the combo offers them: caption and stored value.
QStringList PerfisDeAcesso();

} // namespace vosk::shell
