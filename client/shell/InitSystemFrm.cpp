/*
 * Dialog for the first-run set-up: it asks for the own source's sigla and description, and for the
 * administrator's password twice. When OK is clicked it checks them in a fixed order and, once
 * accepted, hands the typed values out through dados(). On the central installation the sigla is
 * fixed to the central source, so only the description and the password can be typed. Enter moves
 * between fields, so the dialog closes only through the OK checks or Cancel.
 */
#include "client/shell/InitSystemFrm.h"

#include "client/shell/Mensagem.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vosk::shell {

namespace {

// A password field owned by pai, echoing masked characters.
QLineEdit *senha(QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setEchoMode(QLineEdit::Password);
    return e;
}

} // namespace

TInitSystemForm::TInitSystemForm(const InstalacaoEncontrada &instalacao, QWidget *parent)
    : QDialog(parent)
    , m_central(instalacao.central)
{
    setObjectName(QStringLiteral("InitSystemForm"));
    setWindowTitle(QStringLiteral("VOSK"));
    AjustarLarguraAoTitulo(this);
    auto *titulo = new QLabel(QStringLiteral("Inicialização do Sistema"), this);
    QFont fonte = titulo->font();
    fonte.setBold(true);
    fonte.setPointSize(fonte.pointSize() + 4);
    titulo->setFont(fonte);
    edtSigla = new QLineEdit(this);
    edtSigla->setMaxLength(8); // tb_fonte.font_sg_fonte
    // Each user edit is replaced by its upper-case form. setText does not emit textEdited, so this
    // does not loop. The cursor is saved and restored because setText moves it to the end: typing
    // "a" between "X" and "Y" leaves the cursor right after the new "A".
    connect(edtSigla, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int cursor = edtSigla->cursorPosition();
        edtSigla->setText(t.toUpper());
        edtSigla->setCursorPosition(cursor);
    });
    edtDescricao = new QLineEdit(this);
    edtDescricao->setMaxLength(50); // tb_fonte.font_tx_descricao
    edtSenha = senha(this);
    edtNovaSenha = senha(this);
    edtSigla->setObjectName(QStringLiteral("edtSigla"));
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtNovaSenha->setObjectName(QStringLiteral("edtNovaSenha"));
    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("&Sigla da Fonte"), edtSigla);
    campos->addRow(QStringLiteral("&Descrição da Fonte"), edtDescricao);
    campos->addRow(QStringLiteral("&Senha do Administrador"), edtSenha);
    campos->addRow(QStringLiteral("&Confirmar a Senha do Administrador"), edtNovaSenha);
    auto *botoes = new QDialogButtonBox(this);
    btnOK = botoes->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    btnCancelar = botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    // Neither button is auto-default, so no button is pressed by Enter and keyPressEvent decides
    // what Enter does.
    btnOK->setAutoDefault(false);
    btnCancelar->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, &TInitSystemForm::btnOKClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    if (m_central) {
        // The central installation keeps its source: only its description may be typed.
        edtSigla->setText(FonteCentral);
        // Read-only and out of the focus chain, so Enter's focusNextChild passes over it.
        edtSigla->setReadOnly(true);
        edtSigla->setFocusPolicy(Qt::NoFocus);
        edtDescricao->setText(instalacao.descricaoFonte);
        auto *aviso = new QLabel(QStringLiteral("Esta é a instalação central do VOSK: a fonte "
                                                "própria é a %1, que a inicialização mantém.")
                                     .arg(FonteCentral),
            this);
        aviso->setObjectName(QStringLiteral("lblCentral"));
        aviso->setWordWrap(true);
        layout->addWidget(aviso);
    }
    layout->addLayout(campos);
    layout->addWidget(botoes);
}

// Enter moves to the next field instead of closing the dialog.
void TInitSystemForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Moves along the focus chain to the next field or button; the event is consumed, so
        // QDialog never sees Enter.
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Warns, moves focus to the field at fault and returns false, so a call can end an && chain.
bool TInitSystemForm::recusar(const QString &texto, QLineEdit *campo)
{
    Mensagem(texto, TipoMensagem::Aviso, BotaoOk);
    campo->setFocus();
    return false;
}

void TInitSystemForm::btnOKClick()
{
    const QString sigla = edtSigla->text().trimmed();
    // The central installation's own source is the one reserved source it keeps.
    const bool reservada = !(m_central && sigla == FonteCentral)
        && (sigla == QLatin1String("DUVAK") || sigla == QLatin1String("NUVA")
            || sigla == QLatin1String("VOSK"));
    // The checks short-circuit, so at most one warning appears: the one for the first failing
    // check, in this order. Emptiness is judged on trimmed text, but the two passwords are
    // compared exactly as typed.
    const bool valido = (!sigla.isEmpty()
                            || recusar(QStringLiteral("Favor informar a sigla para a fonte de "
                                                      "dados que você deseja manter."),
                                edtSigla))
        && (!edtDescricao->text().trimmed().isEmpty()
            || recusar(QStringLiteral("Favor informar a descrição para a fonte de dados que você "
                                      "deseja manter."),
                edtDescricao))
        && (!edtSenha->text().trimmed().isEmpty()
            || recusar(QStringLiteral("Favor informar a nova senha para o administrador do VOSK."),
                edtSenha))
        && (!edtNovaSenha->text().trimmed().isEmpty()
            || recusar(QStringLiteral("Favor confirmar a nova senha para o administrador do VOSK."),
                edtNovaSenha))
        && (!reservada
            || recusar(QStringLiteral("Favor informar outra sigla para a fonte de dados que você "
                                      "deseja manter, pois esta fonte é reservada ao sistema."),
                edtSigla))
        && (edtSenha->text() == edtNovaSenha->text()
            || recusar(
                QStringLiteral("As senhas informadas não conferem, favor redigitar as senha."),
                edtSenha));
    // accept() closes the dialog as Accepted; on failure it stays open with focus on the field at
    // fault.
    if (valido)
        accept();
}

DadosInicializacao TInitSystemForm::dados() const
{
    // The password is returned untrimmed, as btnOKClick compared it.
    return {edtSigla->text().trimmed().toUpper(), edtDescricao->text().trimmed(), edtSenha->text()};
}

} // namespace vosk::shell
