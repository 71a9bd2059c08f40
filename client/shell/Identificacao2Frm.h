#pragma once

#include "client/shell/SequenciaLogin.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vosk::shell {

struct ConfigConexao;

// The first-run server dialog, when the application server runs on another machine.
class TIdentificacao2Form : public QDialog
{
    Q_OBJECT
public:
    explicit TIdentificacao2Form(const ConfigConexao &config, QWidget *parent = nullptr);

    void btnOKClick();
    // The server typed, trimmed, reached by socket when asked or when it has a port.
    DadosServidor dados() const;

private:
    QLineEdit *edtServer = nullptr;
    QCheckBox *chkInternet = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancelar = nullptr;
};

} // namespace vosk::shell
