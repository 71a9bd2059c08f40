#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace vosk::data {
class ConnectionBroker;
}

namespace vosk::shell {

// "Definir Senha": the password typed twice; OK only when both agree and are not empty.
class TDlgDefinirSenhaForm : public QDialog
{
    Q_OBJECT
public:
    explicit TDlgDefinirSenhaForm(QWidget *parent = nullptr);

    void btnOKClick();
    // The password typed.
    QString senha() const;

private:
    QLineEdit *Password = nullptr;
    QLineEdit *RePassword = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancelar = nullptr;
};

// The user's password changed on the server, in a transaction of its own (the server stores
// its hash). Throws vosk::Erro with the server's message when it is refused.
void GravarSenha(data::ConnectionBroker &broker, const QString &login, const QString &senha);

} // namespace vosk::shell
