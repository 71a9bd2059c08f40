/*
 * Reads numbers typed in Brazilian notation and provides a number editor built on DBEdit. separar
 * splits a text into sign, integer digits and decimal digits, and refuses separators in the wrong
 * place. normalizarNumeroDigitado turns a complete text into the plain form the field takes.
 * ValidadorNumero uses the same split in incomplete mode to tell partial input from bad input.
 * DBNumberEdit takes whether decimals are allowed from the field's type, writes through the
 * normaliser and turns the keypad's decimal key into a comma.
 */
#include "client/widgets/DBNumberEdit.h"

#include "client/data/Field.h"
#include "core/Erro.h"

#include <QKeyEvent>

namespace vosk::widgets {

using data::Field;
using packet::FieldType;

namespace {

// Digits are kept as text for each side, and thousands dots are dropped: "1.234,5" gives inteiros
// "1234" and decimais "5".
struct Partes
{
    bool negativo = false;
    QString inteiros, decimais;
    bool virgula = false;
};

// Splits the text; false when it can't be (or become) a number. `completo` asks for a whole
// number: no dangling '.' or bare sign.
bool separar(const QString &texto, bool decimais, bool completo, Partes *p)
{
    qsizetype i = 0;
    // Only a leading '-' is a sign; a '-' anywhere else fails in the loop.
    if (i < texto.size() && texto.at(i) == QLatin1Char('-')) {
        p->negativo = true;
        ++i;
    }
    bool ultimoPonto = false;
    for (; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        // Only ASCII digits count; other Unicode digits make the text fail.
        if (c.isDigit() && c.unicode() < 128) {
            (p->virgula ? p->decimais : p->inteiros) += c;
            ultimoPonto = false;
        } else if (c == QLatin1Char('.') && !p->virgula) {
            // Between thousands: after a digit, never twice in a row.
            if (p->inteiros.isEmpty() || ultimoPonto)
                return false;
            ultimoPonto = true;
        } else if (c == QLatin1Char(',') && !p->virgula && decimais && !ultimoPonto) {
            p->virgula = true;
        } else {
            return false;
        }
    }
    // Incomplete mode lets "-", "1." and "," through so typing can go on; complete mode refuses
    // them.
    if (completo && (ultimoPonto || (p->inteiros.isEmpty() && p->decimais.isEmpty())))
        return false;
    return true;
}

} // namespace

std::optional<QString> normalizarNumeroDigitado(const QString &texto, bool decimais)
{
    const QString t = texto.trimmed();
    // A blank text gives an empty string, which callers store as null.
    if (t.isEmpty())
        return QString();
    Partes p;
    if (!separar(t, decimais, true, &p))
        return std::nullopt;
    QString saida = p.negativo ? QStringLiteral("-") : QString();
    // Example: "-,5" becomes "-0,5", and "1.234," becomes "1234" because an empty decimal part is
    // dropped.
    saida += p.inteiros.isEmpty() ? QStringLiteral("0") : p.inteiros;
    if (!p.decimais.isEmpty())
        saida += QLatin1Char(',') + p.decimais;
    return saida;
}

ValidadorNumero::ValidadorNumero(bool decimais, QObject *parent)
    : QValidator(parent)
    , m_decimais(decimais)
{ }

QValidator::State ValidadorNumero::validate(QString &texto, int &) const
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return Acceptable;
    Partes p;
    if (!separar(t, m_decimais, false, &p))
        return Invalid;
    // A text that passes the first check but not the complete one, such as "12.", is Intermediate:
    // allowed while typing, not yet final.
    return normalizarNumeroDigitado(t, m_decimais) ? Acceptable : Intermediate;
}

DBNumberEdit::DBNumberEdit(QWidget *parent)
    : DBEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

DBNumberEdit::DBNumberEdit(DataSource *dataSource, const QString &campo, QWidget *parent)
    : DBNumberEdit(parent)
{
    setDataField(campo);
    setDataSource(dataSource);
}

void DBNumberEdit::configurar(const Field *campo)
{
    DBEdit::configurar(campo);
    // With no field, decimals are allowed; integer types turn them off, so a comma in their text
    // is refused when written.
    const FieldType t = campo ? campo->dataType() : FieldType::Numeric;
    m_decimais = t == FieldType::Numeric || t == FieldType::Float;
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void DBNumberEdit::gravarTexto(Field &campo, const QString &digitado) const
{
    const auto normal = normalizarNumeroDigitado(digitado, m_decimais);
    if (!normal)
        throw Erro(QStringLiteral("'%1' não é um valor válido para o campo '%2'.")
                       .arg(digitado.trimmed(), rotuloDoCampo(campo)));
    if (normal->isEmpty())
        campo.clear();
    else
        campo.setText(*normal);
}

bool inserirVirgulaDoTeclado(QLineEdit *edit, const QKeyEvent *event, bool decimais)
{
    // Only the keypad's period is converted, and only when decimals are allowed; the main
    // keyboard's '.' stays a thousands separator.
    if (event->key() != Qt::Key_Period || !(event->modifiers() & Qt::KeypadModifier) || !decimais)
        return false;
    edit->insert(QStringLiteral(","));
    return true;
}

void DBNumberEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Period && (event->modifiers() & Qt::KeypadModifier) && m_decimais) {
        // Typed like any other key: the dataset goes into edit first.
        QKeyEvent virgula(event->type(), Qt::Key_Comma, event->modifiers() & ~Qt::KeypadModifier,
            QStringLiteral(","));
        DBEdit::keyPressEvent(&virgula);
        event->setAccepted(virgula.isAccepted());
        return;
    }
    DBEdit::keyPressEvent(event);
}

} // namespace vosk::widgets
