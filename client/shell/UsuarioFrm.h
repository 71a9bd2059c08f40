#pragma once

#include "client/shell/DBGridDetalheFrm.h"

class QPushButton;

namespace vosk::widgets {
class DBEdit;
}

namespace vosk::shell {

// "Usuários": the logins, their names and roles; "Definir Senha" sets a password, stored (as
// the server's hash) when the record is saved. The accounts "vosk" and "suporte" can't be
// deleted nor renamed.
class TUsuarioForm : public TDBGridDetalheForm
{
    Q_OBJECT
public:
    explicit TUsuarioForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);

    // The login's control in the record view (built when the users are read).
    widgets::DBEdit *dbeLogin() const;

    void actInserirExecute() override;
    void actAlterarExecute() override;
    void actExcluirExecute() override;
    void btnSenhaClick();

private:
    QPushButton *btnSenha = nullptr;
    bool usuarioDoSistema() const;
};

// The roles as the combo offers them: caption and stored value.
QStringList PerfisDeAcesso();

} // namespace vosk::shell
