#pragma once

#include "client/shell/SequenciaLogin.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vosk::shell {

struct ConfigConexao;

// The login dialog: server, user, password, and "Sockect".
class TIdentificacaoForm : public QDialog
{
    Q_OBJECT
public:
    explicit TIdentificacaoForm(const ConfigConexao &config, QWidget *parent = nullptr);

    void btnOKClick();
    // What was typed: the server trimmed, reached by socket when asked or when it has a port.
    DadosIdentificacao dados() const;

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QLineEdit *edtServer = nullptr;
    QLineEdit *edtUser = nullptr;
    QLineEdit *edtPassword = nullptr;
    QCheckBox *chkInternet = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancela = nullptr;
    QPixmap m_fundo;
};

// The server field and "Sockect" of the login dialogs, named for their users, and the kind
// following the field: a server typed with its port ("host:port") is reached by socket.
void LigarServidorEConexao(QLineEdit *edtServer, QCheckBox *chkInternet);

} // namespace vosk::shell
