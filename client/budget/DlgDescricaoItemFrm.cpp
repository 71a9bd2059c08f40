/*
 * Builds the item-description dialog: a bold caption, a plain-text box wrapped at the widget's
 * width, and OK/Cancel closing with accept or reject. The text is cut to TamanhoDescricao
 * characters both in setTexto and after each edit in the box, so texto() returns no more than
 * that.
 */
#include "client/budget/DlgDescricaoItemFrm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vosk::budget {

namespace {
// The cap counts QString units, as QString::size and left count them.
constexpr int TamanhoDescricao = 250;
}

TDlgDescricaoItemForm::TDlgDescricaoItemForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgDescricaoItemForm"));
    setWindowTitle(QStringLiteral("Descrição do Item"));
    auto *layout = new QVBoxLayout(this);
    LblTitulo = new QLabel(QStringLiteral("Descrição do Item"), this);
    LblTitulo->setObjectName(QStringLiteral("LblTitulo"));
    QFont negrito = LblTitulo->font();
    negrito.setBold(true);
    LblTitulo->setFont(negrito);
    layout->addWidget(LblTitulo);
    edtDescricao = new QPlainTextEdit(this);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves focus to the buttons instead of inserting a tab, while Enter still starts a new
    // line.
    edtDescricao->setTabChangesFocus(true);
    layout->addWidget(edtDescricao);
    // Nothing past the column's size is kept.
    connect(edtDescricao, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = edtDescricao->toPlainText();
        if (t.size() <= TamanhoDescricao)
            return;
        // textChanged is blocked while the cut text is written back, so the handler does not run
        // again on its own change. A paste that makes 260 characters keeps the first 250, with the
        // cursor placed at the end.
        QSignalBlocker bloqueio(edtDescricao);
        edtDescricao->setPlainText(t.left(TamanhoDescricao));
        edtDescricao->moveCursor(QTextCursor::End);
    });
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancelar);
    layout->addLayout(botoes);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(520, 220);
}

void TDlgDescricaoItemForm::setTitulo(const QString &titulo)
{
    LblTitulo->setText(titulo);
}

QString TDlgDescricaoItemForm::texto() const
{
    return edtDescricao->toPlainText();
}

void TDlgDescricaoItemForm::setTexto(const QString &texto)
{
    // A longer stored text opens already cut to 250 characters.
    edtDescricao->setPlainText(texto.left(TamanhoDescricao));
}

} // namespace vosk::budget
