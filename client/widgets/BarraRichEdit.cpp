/*
 * Builds a formatting tool bar whose widgets and actions forward to a DBRichEdit and mirror its
 * current character and block format. Every user-facing signal goes through seLivre, which drops
 * the call while m_atualizando is set or the editor is gone. atualizar and redefinir raise that
 * flag while they move the widgets, so showing a format never writes it back. The editor's format
 * and cursor signals call atualizar, and its editavelMudou signal calls habilitar, which enables
 * or disables the actions and both input widgets together.
 */
#include "client/widgets/BarraRichEdit.h"

#include "client/widgets/DBRichEdit.h"

#include <QActionGroup>
#include <QColorDialog>
#include <QFontComboBox>
#include <QFontDialog>
#include <QSpinBox>
#include <QTextList>

namespace vosk::widgets {

BarraRichEdit::BarraRichEdit(DBRichEdit *editor, QWidget *parent)
    : QToolBar(parent)
    , cboFonte(new QFontComboBox(this))
    , spnTamanho(new QSpinBox(this))
    , m_editor(editor)
{
    cboFonte->setToolTip(QStringLiteral("Font Name"));
    cboFonte->setStatusTip(QStringLiteral("Select font name"));
    // Sizes run from 1 to 72 points; 10 is only the starting value until atualizar or redefinir
    // shows the editor's size.
    spnTamanho->setRange(1, 72);
    spnTamanho->setValue(10);
    spnTamanho->setToolTip(QStringLiteral("Font Size"));
    spnTamanho->setStatusTip(QStringLiteral("Select font size"));
    addWidget(cboFonte);
    addWidget(spnTamanho);
    addSeparator();
    actDesfazer = acao(QStringLiteral("Desfazer digitação"), QStringLiteral("edit-undo"));
    actRefazer = acao(QStringLiteral("Refazer digitação"), QStringLiteral("edit-redo"));
    addSeparator();
    actRecortar = acao(QStringLiteral("Recortar"), QStringLiteral("edit-cut"));
    actCopiar = acao(QStringLiteral("Copiar"), QStringLiteral("edit-copy"));
    actColar = acao(QStringLiteral("Colar"), QStringLiteral("edit-paste"));
    addSeparator();
    actNegrito = acao(QStringLiteral("Negrito"), QStringLiteral("format-text-bold"), true);
    actItalico = acao(QStringLiteral("Itálico"), QStringLiteral("format-text-italic"), true);
    actSublinhado
        = acao(QStringLiteral("Sublinhado"), QStringLiteral("format-text-underline"), true);
    actFonte = acao(QStringLiteral("Modifica fonte"), QStringLiteral("preferences-desktop-font"));
    actCor = acao(QStringLiteral("Cor da fonte"), QStringLiteral("format-text-color"));
    addSeparator();
    actEsquerda
        = acao(QStringLiteral("Alinha à esquerda"), QStringLiteral("format-justify-left"), true);
    actCentro = acao(QStringLiteral("Centraliza"), QStringLiteral("format-justify-center"), true);
    actDireita
        = acao(QStringLiteral("Alinha à direita"), QStringLiteral("format-justify-right"), true);
    actJustificar = acao(QStringLiteral("Justificar"), QStringLiteral("format-justify-fill"), true);
    // The group is exclusive by default, so a click keeps at most one alignment checked; atualizar
    // still sets all four itself.
    auto *alinhamentos = new QActionGroup(this);
    for (QAction *a : {actEsquerda, actCentro, actDireita, actJustificar})
        alinhamentos->addAction(a);
    addSeparator();
    actMarcadores
        = acao(QStringLiteral("Marcadores"), QStringLiteral("format-list-unordered"), true);

    // Wraps a slot so it runs only when the change came from the user and the editor still exists;
    // m_editor is a QPointer, so a deleted editor reads as null here.
    const auto seLivre = [this](auto f) {
        return [this, f](auto... args) {
            if (!m_atualizando && m_editor)
                f(args...);
        };
    };
    connect(cboFonte, &QFontComboBox::textActivated, this,
        seLivre([this](const QString &f) { m_editor->setFonte(f); }));
    connect(spnTamanho, &QSpinBox::valueChanged, this,
        seLivre([this](int t) { m_editor->setTamanho(t); }));
    connect(actDesfazer, &QAction::triggered, this, seLivre([this](bool) { m_editor->undo(); }));
    connect(actRefazer, &QAction::triggered, this, seLivre([this](bool) { m_editor->redo(); }));
    connect(actRecortar, &QAction::triggered, this, seLivre([this](bool) { m_editor->cut(); }));
    connect(actCopiar, &QAction::triggered, this, seLivre([this](bool) { m_editor->copy(); }));
    connect(actColar, &QAction::triggered, this, seLivre([this](bool) { m_editor->paste(); }));
    connect(actNegrito, &QAction::triggered, this,
        seLivre([this](bool on) { m_editor->setNegrito(on); }));
    connect(actItalico, &QAction::triggered, this,
        seLivre([this](bool on) { m_editor->setItalico(on); }));
    connect(actSublinhado, &QAction::triggered, this,
        seLivre([this](bool on) { m_editor->setSublinhado(on); }));
    connect(actFonte, &QAction::triggered, this, seLivre([this](bool) { escolherFonte(); }));
    connect(actCor, &QAction::triggered, this, seLivre([this](bool) { escolherCor(); }));
    connect(actEsquerda, &QAction::triggered, this,
        seLivre([this](bool) { m_editor->setAlinhamento(Qt::AlignLeft); }));
    connect(actCentro, &QAction::triggered, this,
        seLivre([this](bool) { m_editor->setAlinhamento(Qt::AlignHCenter); }));
    connect(actDireita, &QAction::triggered, this,
        seLivre([this](bool) { m_editor->setAlinhamento(Qt::AlignRight); }));
    connect(actJustificar, &QAction::triggered, this,
        seLivre([this](bool) { m_editor->setAlinhamento(Qt::AlignJustify); }));
    connect(actMarcadores, &QAction::triggered, this,
        seLivre([this](bool on) { m_editor->setMarcadores(on); }));

    // Without an editor the bar keeps its widgets enabled, but every wrapped slot does nothing.
    if (editor) {
        connect(editor, &QTextEdit::currentCharFormatChanged, this, &BarraRichEdit::atualizar);
        connect(editor, &QTextEdit::cursorPositionChanged, this, &BarraRichEdit::atualizar);
        connect(editor, &DBRichEdit::editavelMudou, this, &BarraRichEdit::habilitar);
        // Takes the editor's present state at once rather than waiting for its first signal.
        habilitar(editor->editavel());
        atualizar();
    }
}

// Adds the action to the bar with a theme icon (null when the theme lacks it) and its text as tool
// tip; marcavel makes it a toggle.
QAction *BarraRichEdit::acao(const QString &texto, const QString &icone, bool marcavel)
{
    QAction *a = addAction(QIcon::fromTheme(icone), texto);
    a->setToolTip(texto);
    a->setCheckable(marcavel);
    return a;
}

// Called with the editor's editable state; the combo and the spin box are enabled separately,
// besides the bar's actions.
void BarraRichEdit::habilitar(bool on)
{
    for (QAction *a : actions())
        a->setEnabled(on);
    cboFonte->setEnabled(on);
    spnTamanho->setEnabled(on);
}

void BarraRichEdit::redefinir(const QString &fonte, int tamanho)
{
    // The flag stops the spin box's valueChanged from setting these values on the editor.
    m_atualizando = true;
    for (QAction *a : {actNegrito, actItalico, actSublinhado, actMarcadores})
        a->setChecked(false);
    cboFonte->setCurrentFont(QFont(fonte));
    spnTamanho->setValue(tamanho);
    m_atualizando = false;
}

void BarraRichEdit::atualizar()
{
    if (!m_editor)
        return;
    // While the flag is up, setValue on the spin box still emits valueChanged, which seLivre then
    // ignores.
    m_atualizando = true;
    const QTextCharFormat f = m_editor->currentCharFormat();
    const QFont fonte = f.font();
    actNegrito->setChecked(fonte.bold());
    actItalico->setChecked(fonte.italic());
    actSublinhado->setChecked(fonte.underline());
    // A format that names no family falls back to the document's default font family.
    const QStringList familias = f.fontFamilies().toStringList();
    cboFonte->setCurrentFont(QFont(
        familias.isEmpty() ? m_editor->document()->defaultFont().family() : familias.first()));
    // A point size of 0 means the format sets none, so the document's default is shown; 11.5
    // points round to int(12.0), that is 12, on the spin box.
    const qreal pontos = f.fontPointSize() > 0 ? f.fontPointSize()
                                               : m_editor->document()->defaultFont().pointSizeF();
    spnTamanho->setValue(int(pontos + 0.5));
    const QTextCursor c = m_editor->textCursor();
    // Only the horizontal bits count; left is checked when none of centre, right or justify is
    // set, which covers AlignLeft and an unset alignment alike.
    const Qt::Alignment a = c.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    actCentro->setChecked(a & Qt::AlignHCenter);
    actDireita->setChecked(a & Qt::AlignRight);
    actJustificar->setChecked(a & Qt::AlignJustify);
    actEsquerda->setChecked(!(a & (Qt::AlignHCenter | Qt::AlignRight | Qt::AlignJustify)));
    // Bullets show checked whenever the cursor's block belongs to any list.
    actMarcadores->setChecked(c.currentList() != nullptr);
    m_atualizando = false;
}

void BarraRichEdit::escolherFonte()
{
    bool ok = false;
    const QFont atual = m_editor->currentCharFormat().font();
    const QFont escolhida = QFontDialog::getFont(&ok, atual, this, QStringLiteral("Fonte"));
    if (ok)
        m_editor->setFormatoFonte(escolhida);
    // Refreshes the bar even when the dialog was cancelled.
    atualizar();
}

void BarraRichEdit::escolherCor()
{
    const QColor cor = QColorDialog::getColor(
        m_editor->currentCharFormat().foreground().color(), this, QStringLiteral("Cor da fonte"));
    // An invalid colour means the dialog was cancelled, and the editor is left as it was.
    if (cor.isValid())
        m_editor->setCor(cor);
}

} // namespace vosk::widgets
