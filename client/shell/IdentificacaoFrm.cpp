/*
 * Login dialog with server, user, password and socket box, filled from the configuration's server
 * and last user. It is drawn over the login picture when the images file has one. Focus goes to
 * the user or the password when the dialog shows. OK accepts only when both are filled, and dados
 * packs the result. LigarServidorEConexao is shared with the server-only dialog.
 */
#include "client/shell/IdentificacaoFrm.h"

#include "client/shell/ConexaoServidor.h"
#include "client/shell/ConfigCliente.h"
#include "client/shell/ImagensCliente.h"
#include "client/shell/Mensagem.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace vosk::shell {

TIdentificacaoForm::TIdentificacaoForm(const ConfigConexao &config, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("IdentificacaoForm"));
    setWindowTitle(QStringLiteral("VOSK - Sistema de Orçamento de Obras de Brevane"));
    AjustarLarguraAoTitulo(this);
    edtServer = new QLineEdit(config.DCOMServer, this);
    edtServer->setFocusPolicy(Qt::ClickFocus); // skipped by the tab key
    edtUser = new QLineEdit(config.UltimoAcesso, this);
    edtUser->setObjectName(QStringLiteral("edtUser"));
    edtPassword = new QLineEdit(this);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);
    chkInternet = new QCheckBox(QStringLiteral("Sockect"), this);
    chkInternet->setToolTip(QStringLiteral("Acessa o servidor através do Servidor Sockect"));
    chkInternet->setChecked(config.Socket || TemPorta(config.DCOMServer));
    LigarServidorEConexao(edtServer, chkInternet);

    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Servidor"), edtServer);
    campos->addRow(QStringLiteral("&Usuário"), edtUser);
    campos->addRow(QStringLiteral("&Senha"), edtPassword);
    campos->addRow(QString(), chkInternet);
    auto *botoes = new QDialogButtonBox(this);
    btnOK = botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    btnCancela = botoes->addButton(QStringLiteral("Cancela"), QDialogButtonBox::RejectRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancela->setObjectName(QStringLiteral("btnCancela"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &TIdentificacaoForm::btnOKClick);
    connect(btnCancela, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addLayout(campos);
    layout->addWidget(botoes);

    // If the picture exists, the dialog grows to the larger of the two sizes in each direction,
    // e.g. a 400x300 picture with a 350x320 hint gives 400x320.
    m_fundo = CarregarImagem(ImagemLogin);
    if (!m_fundo.isNull())
        resize(m_fundo.size().expandedTo(sizeHint()));
}

void TIdentificacaoForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A returning user, whose name is already filled in, only types the password.
    if (edtUser->text().isEmpty())
        edtUser->setFocus();
    else
        edtPassword->setFocus();
}

void TIdentificacaoForm::paintEvent(QPaintEvent *event)
{
    // Without a picture, the default painting. Otherwise the picture is stretched over the whole
    // dialog, behind the child widgets.
    if (m_fundo.isNull())
        return QDialog::paintEvent(event);
    QPainter p(this);
    p.drawPixmap(rect(), m_fundo);
}

void TIdentificacaoForm::btnOKClick()
{
    // Both checks trim, but dados returns the user and password as typed, spaces included.
    if (edtUser->text().trimmed().isEmpty()) {
        Mensagem(QStringLiteral("Favor informar a chave do usuário que deseja acessar o VOSK."),
            TipoMensagem::Aviso, BotaoOk);
        edtUser->setFocus();
        return;
    }
    if (edtPassword->text().trimmed().isEmpty()) {
        Mensagem(QStringLiteral("Favor informar a senha para o usuário acima."),
            TipoMensagem::Aviso, BotaoOk);
        edtPassword->setFocus();
        return;
    }
    accept();
}

DadosIdentificacao TIdentificacaoForm::dados() const
{
    const QString servidor = edtServer->text().trimmed();
    return DadosIdentificacao {servidor, edtUser->text(), edtPassword->text(),
        chkInternet->isChecked() || TemPorta(servidor)};
}

void LigarServidorEConexao(QLineEdit *edtServer, QCheckBox *chkInternet)
{
    edtServer->setObjectName(QStringLiteral("edtServer"));
    chkInternet->setObjectName(QStringLiteral("chkInternet"));
    // textEdited fires only for typing, not for setText. The box is only ever checked here, never
    // cleared, and the connection ends with the checkbox.
    QObject::connect(
        edtServer, &QLineEdit::textEdited, chkInternet, [chkInternet](const QString &t) {
            if (TemPorta(t))
                chkInternet->setChecked(true);
        });
}

} // namespace vosk::shell
