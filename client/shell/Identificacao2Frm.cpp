/*
 * Builds the server-only dialog: a bold title, the server field filled from the configuration and
 * the "Sockect" box. OK refuses an empty server, and dados reads the fields once the dialog is
 * accepted.
 */
#include "client/shell/Identificacao2Frm.h"

#include "client/shell/ConexaoServidor.h"
#include "client/shell/ConfigCliente.h"
#include "client/shell/IdentificacaoFrm.h"
#include "client/shell/Mensagem.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vosk::shell {

TIdentificacao2Form::TIdentificacao2Form(const ConfigConexao &config, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Identificacao2Form"));
    setWindowTitle(QStringLiteral("VOSK - Sistema de Orçamento de Obras de Brevane"));
    AjustarLarguraAoTitulo(this);
    auto *titulo = new QLabel(QStringLiteral("Identificação do Sistema"), this);
    QFont fonte = titulo->font();
    fonte.setBold(true);
    fonte.setPointSize(fonte.pointSize() + 4);
    titulo->setFont(fonte);
    edtServer = new QLineEdit(config.DCOMServer, this);
    chkInternet = new QCheckBox(QStringLiteral("Sockect"), this);
    // Checked from the start when the configuration asks for a socket or the saved server has a
    // port. LigarServidorEConexao checks it as a typed port appears, but never unchecks it.
    chkInternet->setChecked(config.Socket || TemPorta(config.DCOMServer));
    LigarServidorEConexao(edtServer, chkInternet);
    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Servidor de Aplicações"), edtServer);
    campos->addRow(QString(), chkInternet);
    auto *botoes = new QDialogButtonBox(this);
    btnOK = botoes->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    btnCancelar = botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &TIdentificacao2Form::btnOKClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addLayout(campos);
    layout->addWidget(botoes);
}

void TIdentificacao2Form::btnOKClick()
{
    // Blank text counts as empty; the dialog stays open with focus on the field.
    if (edtServer->text().trimmed().isEmpty()) {
        Mensagem(QStringLiteral("Favor informar o nome do servidor de aplicações do VOSK."),
            TipoMensagem::Aviso, BotaoOk);
        edtServer->setFocus();
        return;
    }
    accept();
}

DadosServidor TIdentificacao2Form::dados() const
{
    const QString servidor = edtServer->text().trimmed();
    // A server such as "srv:211" yields a socket connection even with the box unchecked.
    return DadosServidor {servidor, chkInternet->isChecked() || TemPorta(servidor)};
}

} // namespace vosk::shell
