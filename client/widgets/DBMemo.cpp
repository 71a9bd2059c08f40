/*
 * Edits a field's text in a plain-text box and writes it back through the binding's callbacks.
 * exibir copies the field in, and the m_exibindo guard keeps the resulting textChanged from
 * marking the row modified. aoMudarTexto marks the row modified and cuts text that goes past a
 * string field's size. The gravar callback stores the text as UTF-8 bytes for a blob, as a string
 * otherwise, or null when the text is empty; leaving the control writes it at once.
 */
#include "client/widgets/DBMemo.h"

#include "client/data/Field.h"
#include "client/widgets/DataSource.h"

#include <QKeyEvent>
#include <QMimeData>

namespace vosk::widgets {

using data::Field;
using packet::FieldType;

DBMemo::DBMemo(QWidget *parent)
    : QPlainTextEdit(parent)
    , ControleDados(this)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Starts read-only; estadoMudou below makes it editable only when the binding reports the
    // field editable.
    setReadOnly(true);
    m_vinculo->exibir = [this] { exibir(); };
    m_vinculo->gravar = [this] {
        Field *f = campo();
        const QString texto = toPlainText();
        if (texto.isEmpty())
            f->clear();
        else if (f->dataType() == FieldType::Blob)
            f->setValue(texto.toUtf8()); // a blob of text holds it in UTF-8
        else
            f->setAsString(texto);
    };
    m_vinculo->estadoMudou = [this](bool editavel) { setReadOnly(!editavel); };
    connect(this, &QPlainTextEdit::textChanged, this, &DBMemo::aoMudarTexto);
}

DBMemo::DBMemo(DataSource *dataSource, const QString &campo, QWidget *parent)
    : DBMemo(parent)
{
    setDataField(campo);
    setDataSource(dataSource);
}

int DBMemo::limite() const
{
    const Field *f = campo();
    // Only string fields with a positive size have a limit; memo and blob fields give -1, meaning
    // no limit.
    return f && f->dataType() == FieldType::String && f->size() > 0 ? f->size() : -1;
}

void DBMemo::exibir()
{
    const Field *f = campo();
    QString texto;
    if (f && f->dataType() == FieldType::Blob) {
        const packet::Value v = f->value();
        if (const auto *bytes = std::get_if<QByteArray>(&v))
            texto = QString::fromUtf8(*bytes);
    } else if (f) {
        texto = f->asString();
    }
    // Skipped when the text is equal, since setPlainText resets the cursor and the undo history.
    if (texto != toPlainText()) {
        m_exibindo = true;
        setPlainText(texto);
        m_exibindo = false;
    }
}

void DBMemo::aoMudarTexto()
{
    if (m_exibindo)
        return;
    const int max = limite();
    // Example: with a limit of 10, pasting that leaves 12 characters and the cursor at 12 cuts the
    // text to 10 and puts the cursor at 10.
    if (max >= 0 && toPlainText().size() > max) {
        QTextCursor c = textCursor();
        const int posicao = c.position();
        m_exibindo = true;
        setPlainText(toPlainText().left(max));
        m_exibindo = false;
        c = textCursor();
        c.setPosition(std::min(posicao, max));
        setTextCursor(c);
    }
    // Also reached after a cut; the guard silences only the inner setPlainText.
    m_vinculo->marcarModificado();
}

void DBMemo::keyPressEvent(QKeyEvent *event)
{
    if (m_vinculo->teclaEmTexto(event, isReadOnly()))
        QPlainTextEdit::keyPressEvent(event);
}

void DBMemo::insertFromMimeData(const QMimeData *source)
{
    // Pasted or dropped text goes through prepararMudanca first, as keys go through teclaEmTexto,
    // so inserting text is held to the same check as typing.
    if (m_vinculo->prepararMudanca())
        QPlainTextEdit::insertFromMimeData(source);
}

void DBMemo::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    // Called after the base handling, so the text is written each time the control is left.
    m_vinculo->gravarAgora();
}

} // namespace vosk::widgets
