/*
 * Asks for a new password twice and stores a password for a login on the server. The dialog
 * accepts only after btnOKClick finds both fields filled and equal; the caller then reads senha().
 * GravarSenha edits the login's record in the user dataset and applies the change inside a
 * transaction. A refusal from the server becomes an exception.
 */
#include "client/shell/DlgDefinirSenhaFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/data/Transacao.h"
#include "client/shell/Mensagem.h"
#include "client/tabelas/TbUsuario.h"
#include "core/Erro.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vosk::shell {

TDlgDefinirSenhaForm::TDlgDefinirSenhaForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgDefinirSenhaForm"));
    setWindowTitle(QStringLiteral("Definir Senha"));
    Password = new QLineEdit(this);
    Password->setObjectName(QStringLiteral("Password"));
    RePassword = new QLineEdit(this);
    RePassword->setObjectName(QStringLiteral("RePassword"));
    // Both fields hide what is typed and take at most 50 characters.
    for (QLineEdit *e : {Password, RePassword}) {
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(50);
    }
    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Digite sua senha:"), Password);
    campos->addRow(QStringLiteral("Redigite sua senha:"), RePassword);
    auto *botoes = new QDialogButtonBox(this);
    // Only btnOKClick accepts the dialog, so the fields are always checked before it closes with
    // OK.
    btnOK = botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancelar = botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &TDlgDefinirSenhaForm::btnOKClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addWidget(botoes);
}

QString TDlgDefinirSenhaForm::senha() const
{
    return Password->text();
}

void TDlgDefinirSenhaForm::btnOKClick()
{
    // Shows a warning and puts the focus on the field to fix. Returning its void result ends
    // btnOKClick without accepting.
    const auto recusar = [](const char *texto, QLineEdit *campo) {
        Mensagem(QString::fromUtf8(texto), TipoMensagem::Aviso, BotaoOk);
        campo->setFocus();
    };
    if (Password->text().isEmpty())
        return recusar("Favor digitar a senha!", Password);
    if (RePassword->text().isEmpty())
        return recusar("Favor redigitar a senha!", RePassword);
    // On a mismatch the first entry is kept and the focus goes to the retyped field.
    if (Password->text() != RePassword->text())
        return recusar("A senhas não conferem, Favor redigitar a senha correta!", RePassword);
    accept();
}

void GravarSenha(data::ConnectionBroker &broker, const QString &login, const QString &senha)
{
    data::ClientDataSet cdsUsuario;
    cdsUsuario.setRemoteServer(&broker);
    cdsUsuario.setProviderName(QStringLiteral("dspUsuario"));
    QString recusa;
    // Aborts on the first refused record and keeps its message, which becomes the text of the
    // exception thrown below.
    cdsUsuario.OnReconcileError = [&recusa](data::ClientDataSet &, const data::ReconcileError &e) {
        recusa = e.message;
        return data::ReconcileAction::Abort;
    };
    cdsUsuario.open();
    // A login absent from the dataset throws before anything is edited.
    if (!cdsUsuario.locate(tb_usuario::user_tx_login, {login}))
        throw Erro(QStringLiteral("O usuário \"%1\" não foi encontrado.").arg(login));
    cdsUsuario.edit();
    cdsUsuario.fieldByName(tb_usuario::user_tx_password)->setAsString(senha);
    cdsUsuario.post();
    data::EmTransacao(broker, [&] {
        // A count above zero means a record was refused; the message stored by OnReconcileError is
        // thrown inside the transaction.
        if (cdsUsuario.applyUpdates(0) > 0)
            throw Erro(recusa);
    });
}

} // namespace vosk::shell
