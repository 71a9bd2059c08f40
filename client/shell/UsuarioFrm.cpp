/*
 * A users window built on the grid and detail base form. Its dataset is read through provider
 * "dspUsuario". After each open, the login, full name and role columns get captions and become
 * required, and the password column is hidden. The role combo takes its items from PerfisDeAcesso.
 * Insert unlocks the login edit, alter locks it for "vosk" and "suporte", and delete refuses those
 * two accounts. "Definir Senha" asks for a password in a dialog and writes it into the current
 * record.
 */
#include "client/shell/UsuarioFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/shell/DlgDefinirSenhaFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/shell/gvFormIntegrator.h"
#include "client/tabelas/TbUsuario.h"
#include "client/widgets/DBEdit.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DBRecordView.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace vosk::shell {

QStringList PerfisDeAcesso()
{
    // Each entry is the caption, a tab, then the value stored in user_tx_role. The stored values
    // are lower case, matching the role kept in the session.
    return {QStringLiteral("Administrador\tro_admin"),
        QStringLiteral("Gerenciador de Serviços\tro_servico"),
        QStringLiteral("Gerenciador da Coleta de Preços\tro_coleta"),
        QStringLiteral("Orçamentista\tro_orcamento"), QStringLiteral("Consultas\tro_consulta")};
}

TUsuarioForm::TUsuarioForm(data::ConnectionBroker &broker, QWidget *parent)
    : TDBGridDetalheForm(broker, parent)
{
    setObjectName(QStringLiteral("UsuarioForm"));
    gvFormIntegrator->Titulo = QStringLiteral("Usuários");
    cdsCadastro->setProviderName(QStringLiteral("dspUsuario"));
    // fieldByName's result is used without a null check, so the provider must return all four
    // columns or this hook dereferences a missing field.
    cdsCadastro->AfterOpen = [](data::ClientDataSet &ds) {
        for (const auto &[campo, rotulo] : {std::pair {tb_usuario::user_tx_login, "Usuário"},
                 {tb_usuario::user_nm_completo, "Nome Completo"},
                 {tb_usuario::user_tx_role, "Grupo de Acesso"}}) {
            data::Field *f = ds.fieldByName(campo);
            f->displayLabel = QString::fromUtf8(rotulo);
            f->required = true;
        }
        ds.fieldByName(tb_usuario::user_tx_password)->visible = false;
    };
    // After arg the layout reads "user_tx_login 19; user_nm_completo 55", so only these two
    // columns are laid out in the grid.
    gridTodos->setLayoutColunas(QStringLiteral("%1 19; %2 55")
                                    .arg(tb_usuario::user_tx_login, tb_usuario::user_nm_completo));

    rvpDetalhe->setCampos(
        {tb_usuario::user_tx_login, tb_usuario::user_nm_completo, tb_usuario::user_tx_role});
    rvpDetalhe->setItensCampo(tb_usuario::user_tx_role, widgets::lerItensFixos(PerfisDeAcesso()));
    btnSenha = new QPushButton(QStringLiteral("Definir Senha"), tabDetalhe);
    btnSenha->setObjectName(QStringLiteral("btnSenha"));
    botoesDetalhe()->addWidget(btnSenha);
    botoesDetalhe()->addStretch();
    // Only the field is named here; the base form decides when to focus it.
    CampoInicial = tb_usuario::user_tx_login;
    connect(
        btnSenha, &QPushButton::clicked, this, [this] { Guardar([this] { btnSenhaClick(); }); });
}

widgets::DBEdit *TUsuarioForm::dbeLogin() const
{
    // Null when the record view has not built its controls yet, or when the login control is not a
    // DBEdit, so every caller checks it.
    return qobject_cast<widgets::DBEdit *>(rvpDetalhe->controle(tb_usuario::user_tx_login));
}

bool TUsuarioForm::usuarioDoSistema() const
{
    // Trimmed and lower-cased, so " VOSK " or "Suporte" also count as system accounts. The check
    // reads the record's field, not the edit's text.
    const QString login
        = cdsCadastro->fieldByName(tb_usuario::user_tx_login)->asString().trimmed().toLower();
    return login == QLatin1String("vosk") || login == QLatin1String("suporte");
}

void TUsuarioForm::actInserirExecute()
{
    if (widgets::DBEdit *login = dbeLogin())
        login->setSomenteLeitura(false);
    TDBGridDetalheForm::actInserirExecute();
}

void TUsuarioForm::actAlterarExecute()
{
    // Set before the base action so the edit opens already locked or unlocked for the current row.
    // Insert always unlocks it, because a new row holds no system login.
    if (widgets::DBEdit *login = dbeLogin())
        login->setSomenteLeitura(usuarioDoSistema());
    TDBGridDetalheForm::actAlterarExecute();
}

void TUsuarioForm::actExcluirExecute()
{
    // Checked before the base delete runs, so a system account never reaches its confirmation or
    // the server.
    if (usuarioDoSistema()) {
        Mensagem(QStringLiteral("Este usuário é um usuário padrão do sistema, portanto não pode "
                                "ser excluído."),
            TipoMensagem::Informacao, BotaoOk);
        return;
    }
    TDBGridDetalheForm::actExcluirExecute();
}

// The typed password goes into the record; the server keeps only its hash when it is saved.
void TUsuarioForm::btnSenhaClick()
{
    // Returns silently while only browsing: the password can change only while inserting or
    // altering.
    if (ModoCadastro == Modo::Navegando)
        return;
    TDlgDefinirSenhaForm dialogo(this);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    // An unmodified row in an edit session may still be in Browse, so it is put into edit first.
    // In Insert or Edit state the record is written as is.
    if (cdsCadastro->state() == data::DataSetState::Browse)
        cdsCadastro->edit();
    cdsCadastro->fieldByName(tb_usuario::user_tx_password)->setAsString(dialogo.senha());
}

} // namespace vosk::shell
