/*
 * A line edit bound to a field through ControleDados, whose exibir, gravar and estadoMudou
 * callbacks show the field, write the typed text back and switch read-only mode. Out of focus, or
 * while not editable, it shows the field's display text; focused and editable, it shows the edit
 * text under an input mask translated from the field's edit mask. The first keystroke puts the
 * data source in edit and marks the link modified. Enter and leaving the control write the value,
 * and Escape reloads it. DBEditBotao adds a trailing button whose click emits botaoClicado.
 */
#include "client/widgets/DBEdit.h"

#include "client/data/ClientDataSet.h"
#include "client/data/MascaraEdicao.h"
#include "client/widgets/DataSource.h"

#include <QAction>
#include <QKeyEvent>
#include <QStyle>

namespace vosk::widgets {

using data::Field;
using data::MascaraEdicao;
using packet::FieldType;

namespace {

// Maps each mask position type to Qt's input-mask character; a literal has none and gives a null
// QChar.
QChar codigoQt(MascaraEdicao::Tipo t)
{
    using Tipo = MascaraEdicao::Tipo;
    switch (t) {
    case Tipo::Digito:
        return QLatin1Char('9');
    case Tipo::DigitoOpcional:
        return QLatin1Char('0');
    case Tipo::DigitoOuSinal:
        return QLatin1Char('#');
    case Tipo::Letra:
        return QLatin1Char('A');
    case Tipo::LetraOpcional:
        return QLatin1Char('a');
    case Tipo::Alfanumerico:
        return QLatin1Char('N');
    case Tipo::AlfanumericoOpcional:
        return QLatin1Char('n');
    case Tipo::Qualquer:
        return QLatin1Char('X');
    case Tipo::QualquerOpcional:
        return QLatin1Char('x');
    case Tipo::Literal:
        break;
    }
    return {};
}

} // namespace

QString mascaraEntradaQt(const QString &mascaraCampo)
{
    const MascaraEdicao m = MascaraEdicao::ler(mascaraCampo);
    if (m.vazia())
        return {};
    // These characters are codes in a Qt mask, so a literal among them is escaped with a
    // backslash: a literal '9' becomes \9.
    static const QString especiais = QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{}");
    QString saida;
    auto caixa = MascaraEdicao::Caixa::Livre;
    for (const auto &p : m.posicoes) {
        // Qt's '>', '<' and '!' switch case for all that follows, so one is written only where the
        // case changes; starting from Livre, a mask with no case rule writes none.
        if (p.caixa != caixa) {
            caixa = p.caixa;
            saida += caixa == MascaraEdicao::Caixa::Alta
                ? QLatin1Char('>')
                : (caixa == MascaraEdicao::Caixa::Baixa ? QLatin1Char('<') : QLatin1Char('!'));
        }
        if (p.tipo != MascaraEdicao::Tipo::Literal) {
            saida += codigoQt(p.tipo);
        } else {
            if (especiais.contains(p.literal))
                saida += QLatin1Char('\\');
            saida += p.literal;
        }
    }
    // After ';' comes the blank character: three digit positions with '_' as blank give "999;_".
    return saida + QLatin1Char(';') + m.branco;
}

// Walks the Qt mask alongside the shown text to find the first input position still holding the
// blank, which is a space when none follows ';'. For "99/99;_" showing "12/__" it returns 3. It
// returns -1 when every place is filled.
int primeiraPosicaoLivre(const QString &mascaraQt, const QString &exibido)
{
    static const QString entrada = QStringLiteral("AaNnXx90Dd#HhBb");
    const qsizetype fim = mascaraQt.lastIndexOf(QLatin1Char(';'));
    const qsizetype tamanho = fim < 0 ? mascaraQt.size() : fim;
    const QChar branco
        = fim >= 0 && fim + 1 < mascaraQt.size() ? mascaraQt.at(fim + 1) : QLatin1Char(' ');
    int posicao = 0;
    for (qsizetype i = 0; i < tamanho; ++i) {
        const QChar c = mascaraQt.at(i);
        if (c == QLatin1Char('>') || c == QLatin1Char('<') || c == QLatin1Char('!'))
            continue; // letter case: takes no position
        if (c == QLatin1Char('\\'))
            ++i; // the next character stands as it is
        else if (entrada.contains(c) && posicao < exibido.size() && exibido.at(posicao) == branco)
            return posicao;
        ++posicao;
    }
    return -1;
}

QString rotuloDoCampo(const Field &campo)
{
    return campo.rotulo();
}

DBEdit::DBEdit(QWidget *parent)
    : QLineEdit(parent)
    , ControleDados(this)
{
    m_vinculo->exibir = [this] { exibir(); };
    m_vinculo->gravar = [this] {
        if (Field *f = campo())
            gravarTexto(*f, text());
    };
    m_vinculo->estadoMudou = [this](bool editavel) { setReadOnly(!editavel); };
    connect(this, &QLineEdit::textEdited, this, &DBEdit::aoEditar);
    connect(this, &QLineEdit::returnPressed, this, [this] { m_vinculo->gravarAgora(); });
    setReadOnly(true);
}

DBEdit::DBEdit(DataSource *dataSource, const QString &campo, QWidget *parent)
    : DBEdit(parent)
{
    setDataField(campo);
    setDataSource(dataSource);
}

QString DBEdit::textoDoCampo(const Field &campo, bool edicao) const
{
    if (!edicao)
        return campo.displayText();
    // A masked string field shows its raw value laid into the mask.
    if (!campo.editMask.isEmpty() && campo.dataType() == FieldType::String)
        return data::aplicarMascara(campo.asString(), campo.editMask);
    return campo.editText();
}

void DBEdit::gravarTexto(Field &campo, const QString &digitado) const
{
    QString texto = digitado;
    // The typed text is turned back through the mask; an empty result clears the field.
    if (!campo.editMask.isEmpty() && campo.dataType() == FieldType::String)
        texto = data::valorDaMascara(digitado, campo.editMask);
    if (texto.isEmpty())
        campo.clear();
    else
        campo.setText(texto);
}

QString DBEdit::mascaraDeEntrada(const Field &campo) const
{
    if (campo.dataType() != FieldType::String || campo.editMask.isEmpty())
        return {};
    return mascaraEntradaQt(campo.editMask);
}

void DBEdit::configurar(const Field *campo)
{
    const bool numero = campo && tipoNumerico(campo->dataType());
    setAlignment((numero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    const bool texto
        = campo && (campo->dataType() == FieldType::String || campo->dataType() == FieldType::Memo);
    // Text fields without a mask are limited to their size; everything else gets QLineEdit's
    // default of 32767.
    setMaxLength(texto && campo->size() > 0 && campo->editMask.isEmpty() ? campo->size() : 32767);
}

bool DBEdit::emEdicao() const
{
    return hasFocus() && m_vinculo->editavel();
}

void DBEdit::mostrar(const QString &texto, const QString &mascara)
{
    // Each setter runs only on a change, since setInputMask and setText reset the text and move
    // the cursor.
    if (inputMask() != mascara)
        setInputMask(mascara);
    if (text() != texto)
        setText(texto);
}

void DBEdit::exibir()
{
    const Field *f = campo();
    configurar(f);
    if (!f) {
        mostrar(QString(), QString());
        return;
    }
    const bool edicao = emEdicao();
    mostrar(textoDoCampo(*f, edicao), edicao ? mascaraDeEntrada(*f) : QString());
}

void DBEdit::aoEditar(const QString &texto)
{
    // Only the first keystroke outside edit mode starts editing; a refused start leaves the link
    // unmarked.
    if (!m_vinculo->dataSource() || !m_vinculo->dataSource()->editando()) {
        const int posicao = cursorPosition();
        if (!m_vinculo->iniciarEdicao())
            return;
        // Putting the dataset in edit showed the field again: the user's text goes back.
        setText(texto);
        setCursorPosition(posicao);
    }
    m_vinculo->marcarModificado();
}

void DBEdit::focusInEvent(QFocusEvent *event)
{
    // A pending edit is not overwritten by the field's value when focus returns.
    if (!m_vinculo->modificado())
        exibir();
    QLineEdit::focusInEvent(event);
}

void DBEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Leaving writes the value; when gravarAgora reports success, the display text replaces the
    // edit text and mask.
    if (m_vinculo->gravarAgora())
        exibir();
}

void DBEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_vinculo->modificado()) {
        m_vinculo->recarregar();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// A click past what was typed in a masked field puts the cursor where typing goes on; at the
// end of the mask's blanks nothing typed would be taken.
void DBEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    // Skipped when there is no mask, or when the click left a selection.
    if (inputMask().isEmpty() || hasSelectedText())
        return;
    const int livre = primeiraPosicaoLivre(inputMask(), displayText());
    if (livre >= 0 && cursorPosition() > livre)
        setCursorPosition(livre);
}

DBEditBotao::DBEditBotao(QWidget *parent)
    : DBEdit(parent)
    , m_botao(addAction(
          style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition))
{
    connect(m_botao, &QAction::triggered, this, &DBEditBotao::botaoClicado);
}

DBEditBotao::DBEditBotao(DataSource *dataSource, const QString &campo, QWidget *parent)
    : DBEditBotao(parent)
{
    setDataField(campo);
    setDataSource(dataSource);
}

} // namespace vosk::widgets
