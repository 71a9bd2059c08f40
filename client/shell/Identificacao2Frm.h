#pragma once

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

    QLineEdit *edtServer = nullptr;
    QCheckBox *chkInternet = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancelar = nullptr;

    void btnOKClick();
};

} // namespace vosk::shell
