/*
 * Binds a QTextEdit to a field holding RTF through the link object set up in the constructor. The
 * exibir hook reads the field's bytes into the document with lerRtf, the gravar hook writes the
 * document back with escreverRtf, and the estadoMudou hook switches read-only. Text changes mark
 * the link modified unless they come from exibir's own load. Each formatting call first goes
 * through prepararSelecao, which asks the link to start the change and puts back the selection a
 * reload may have moved; it then applies the format and marks the link modified. The caret's line
 * and column are counted over the wrapped layout lines.
 */
#include "client/widgets/DBRichEdit.h"

#include "client/data/Field.h"
#include "client/widgets/DataSource.h"
#include "client/widgets/Rtf.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextList>

namespace vosk::widgets {

using data::Field;
using packet::FieldType;

namespace {

// Blob values come as bytes and a string value is taken as Latin-1 bytes, so exibir can compare
// both kinds the same way; any other alternative of the value gives empty bytes.
QByteArray bytesDoCampo(const Field &f)
{
    const packet::Value v = f.value();
    if (const auto *b = std::get_if<QByteArray>(&v))
        return *b;
    if (const auto *s = std::get_if<QString>(&v))
        return s->toLatin1();
    return {};
}

} // namespace

DBRichEdit::DBRichEdit(QWidget *parent)
    : QTextEdit(parent)
    , ControleDados(this)
{
    setReadOnly(true);
    setAcceptRichText(true);
    m_vinculo->exibir = [this] { exibir(); };
    // An emptied document clears the field instead of storing an empty RTF. Otherwise the RTF goes
    // as bytes to a blob field and as Latin-1 text to any other field.
    m_vinculo->gravar = [this] {
        Field *f = campo();
        if (document()->isEmpty()) {
            f->clear();
            return;
        }
        const QByteArray rtf = escreverRtf(*document());
        if (f->dataType() == FieldType::Blob)
            f->setValue(rtf);
        else
            f->setAsString(QString::fromLatin1(rtf));
    };
    // editavelMudou lets the window enable or disable its formatting actions together with the
    // read-only state.
    m_vinculo->estadoMudou = [this](bool editavel) {
        setReadOnly(!editavel);
        emit editavelMudou(editavel);
    };
    connect(this, &QTextEdit::textChanged, this, &DBRichEdit::aoMudarTexto);
    connect(this, &QTextEdit::cursorPositionChanged, this, &DBRichEdit::posicaoMudou);
}

DBRichEdit::DBRichEdit(DataSource *dataSource, const QString &campo, QWidget *parent)
    : DBRichEdit(parent)
{
    setDataField(campo);
    setDataSource(dataSource);
}

void DBRichEdit::exibir()
{
    // Read again only when the field changed (or the user's change is dropped): the caret
    // stays where it is when the dataset merely goes into edit.
    const Field *f = campo();
    const QByteArray bytes = f ? bytesDoCampo(*f) : QByteArray();
    // Loading is skipped when the same bytes were already loaded and the user changed nothing,
    // since reloading would reset the caret. A modified document is reloaded even when the bytes
    // are equal. m_temExibido makes the very first call load even when the field's bytes are
    // empty.
    if (m_temExibido && bytes == m_exibido && !document()->isModified())
        return;
    // m_exibindo keeps the textChanged signals raised by lerRtf from marking the field modified in
    // aoMudarTexto.
    m_exibindo = true;
    lerRtf(bytes, document());
    // Cleared here so that the isModified check above only sees the user's own edits made after
    // this load.
    document()->setModified(false);
    m_exibindo = false;
    m_exibido = bytes;
    m_temExibido = true;
}

void DBRichEdit::aoMudarTexto()
{
    if (!m_exibindo)
        m_vinculo->marcarModificado();
}

void DBRichEdit::keyPressEvent(QKeyEvent *event)
{
    // A key reaches QTextEdit only when the link's teclaEmTexto accepts it for the current
    // read-only state.
    if (m_vinculo->teclaEmTexto(event, isReadOnly()))
        QTextEdit::keyPressEvent(event);
}

void DBRichEdit::insertFromMimeData(const QMimeData *source)
{
    // A paste starts the change the way typing does; when prepararMudanca refuses, the paste is
    // dropped.
    if (m_vinculo->prepararMudanca())
        QTextEdit::insertFromMimeData(source);
}

void DBRichEdit::focusOutEvent(QFocusEvent *event)
{
    // The base handler runs first; the link then writes the field at once.
    QTextEdit::focusOutEvent(event);
    m_vinculo->gravarAgora();
}

// Putting the dataset in edit reads the field again: the selection is put back.
bool DBRichEdit::prepararSelecao(QTextCursor *c)
{
    // The anchor and position are read before prepararMudanca, since starting the edit can reload
    // the document and reset the cursor.
    const int ancora = textCursor().anchor(), posicao = textCursor().position();
    if (!m_vinculo->prepararMudanca())
        return false;
    *c = textCursor();
    // characterCount includes the closing paragraph separator, so this is the last valid position.
    // In a reloaded "abc" (count 4) a saved position of 7 becomes 3.
    const int fim = document()->characterCount() - 1;
    c->setPosition(std::min(ancora, fim));
    c->setPosition(std::min(posicao, fim), QTextCursor::KeepAnchor);
    return true;
}

void DBRichEdit::formatar(const QTextCharFormat &formato)
{
    QTextCursor c;
    if (!prepararSelecao(&c))
        return;
    // The restored selection is set as the editor's cursor, so mergeCurrentCharFormat acts on it.
    setTextCursor(c);
    mergeCurrentCharFormat(formato);
    m_vinculo->marcarModificado();
}

void DBRichEdit::setNegrito(bool on)
{
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    formatar(f);
}

void DBRichEdit::setItalico(bool on)
{
    QTextCharFormat f;
    f.setFontItalic(on);
    formatar(f);
}

void DBRichEdit::setSublinhado(bool on)
{
    QTextCharFormat f;
    f.setFontUnderline(on);
    formatar(f);
}

void DBRichEdit::setFonte(const QString &familia)
{
    QTextCharFormat f;
    f.setFontFamilies(QStringList {familia});
    formatar(f);
}

void DBRichEdit::setTamanho(qreal pontos)
{
    // A zero or negative size is ignored and starts no edit.
    if (pontos <= 0)
        return;
    QTextCharFormat f;
    f.setFontPointSize(pontos);
    formatar(f);
}

void DBRichEdit::setCor(const QColor &cor)
{
    QTextCharFormat f;
    f.setForeground(cor);
    formatar(f);
}

void DBRichEdit::setFormatoFonte(const QFont &fonte)
{
    QTextCharFormat f;
    f.setFontFamilies(QStringList {fonte.family()});
    // pointSizeF is -1 for a pixel-sized font, so the size is only set when the font has a point
    // size.
    if (fonte.pointSizeF() > 0)
        f.setFontPointSize(fonte.pointSizeF());
    f.setFontWeight(fonte.bold() ? QFont::Bold : QFont::Normal);
    f.setFontItalic(fonte.italic());
    f.setFontUnderline(fonte.underline());
    f.setFontStrikeOut(fonte.strikeOut());
    formatar(f);
}

void DBRichEdit::setAlinhamento(Qt::Alignment alinhamento)
{
    QTextCursor c;
    if (!prepararSelecao(&c))
        return;
    QTextBlockFormat b;
    b.setAlignment(alinhamento);
    // The alignment is merged into every block the selection touches.
    c.mergeBlockFormat(b);
    setTextCursor(c);
    m_vinculo->marcarModificado();
}

void DBRichEdit::setMarcadores(bool on)
{
    QTextCursor c;
    if (!prepararSelecao(&c))
        return;
    // The edit block makes the list change a single undo step.
    c.beginEditBlock();
    if (on) {
        QTextListFormat lista;
        lista.setStyle(QTextListFormat::ListDisc);
        lista.setIndent(1);
        c.createList(lista);
    } else {
        // Removal walks every block from the selection's start to its end. Each block in a list is
        // taken out of it and its indent is reset to 0. The end test runs after the block has been
        // handled, so the last block is included; an invalid block also ends the walk.
        QTextBlock b = document()->findBlock(c.selectionStart());
        const QTextBlock fim = document()->findBlock(c.selectionEnd());
        for (;; b = b.next()) {
            if (QTextList *l = b.textList()) {
                l->remove(b);
                QTextCursor cb(b);
                QTextBlockFormat f = b.blockFormat();
                f.setIndent(0);
                cb.setBlockFormat(f);
            }
            if (b == fim || !b.isValid())
                break;
        }
    }
    c.endEditBlock();
    setTextCursor(c);
    m_vinculo->marcarModificado();
}

int DBRichEdit::linhaCursor() const
{
    const QTextCursor c = textCursor();
    int linhas = 0;
    // Sums the laid-out lines of every block before the caret's block. A block with no layout, or
    // no lines yet, counts as one line.
    for (QTextBlock b = document()->begin(); b.isValid() && b != c.block(); b = b.next())
        linhas += b.layout() && b.layout()->lineCount() > 0 ? b.layout()->lineCount() : 1;
    const QTextLayout *layout = c.block().layout();
    // The line inside the caret's own block. It is clamped below so an invalid line (-1) counts as
    // the first.
    const int noBloco = layout && layout->lineCount() > 0
        ? layout->lineForTextPosition(c.positionInBlock()).lineNumber()
        : 0;
    // Example: earlier blocks with 2 and 1 lines, and the caret on the second line of its block,
    // give 3 + 1 + 1 = 5.
    return linhas + std::max(0, noBloco) + 1;
}

int DBRichEdit::colunaCursor() const
{
    const QTextCursor c = textCursor();
    const QTextLayout *layout = c.block().layout();
    if (!layout || layout->lineCount() == 0)
        return c.positionInBlock() + 1;
    const QTextLine linha = layout->lineForTextPosition(c.positionInBlock());
    // Measured from the start of the wrapped line: position 45 in a block whose second line starts
    // at 40 gives column 6.
    return c.positionInBlock() - (linha.isValid() ? linha.textStart() : 0) + 1;
}

QString DBRichEdit::textoPosicao() const
{
    // %3d pads each number to three characters wide.
    return QString::asprintf("Linha: %3d   Coluna: %3d", linhaCursor(), colunaCursor());
}

} // namespace vosk::widgets
