#pragma once

#include "client/shell/InicializacaoSistema.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace vosk::shell {

// The first-run set-up dialog: the installation's own price source and the administrator's
// password. On the central installation the source is "VOSK", shown and kept.
class TInitSystemForm : public QDialog
{
    Q_OBJECT
public:
    explicit TInitSystemForm(
        const InstalacaoEncontrada &instalacao = {}, QWidget *parent = nullptr);

    void btnOKClick();
    DadosInicializacao dados() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLineEdit *edtSigla = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QLineEdit *edtSenha = nullptr;
    QLineEdit *edtNovaSenha = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancelar = nullptr;
    bool m_central = false;

    bool recusar(const QString &texto, QLineEdit *campo);
};

} // namespace vosk::shell
