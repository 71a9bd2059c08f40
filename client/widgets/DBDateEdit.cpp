/*
 * Specialises DBEdit for dates: textoDoCampo, mascaraDeEntrada and gravarTexto give the edit text,
 * the input mask and the write-back, with or without the time as comHora decides. A calendar popup
 * under the control writes the chosen date through the link, keeping the time a date-time field
 * already had.
 */
#include "client/widgets/DBDateEdit.h"

#include "client/data/Field.h"

#include <QAction>
#include <QCalendarWidget>
#include <QStyle>

namespace vosk::widgets {

using data::Field;
using packet::FieldType;

namespace {

// A date-time field is typed with its time, unless its edit format is a date alone.
bool comHora(const Field &campo)
{
    // An empty edit format, or one with an 'h', means the time is edited: "dd/MM/yyyy hh:mm" keeps
    // it, while "dd/MM/yyyy" drops it.
    return campo.dataType() == FieldType::DateTime
        && (campo.editFormat.isEmpty() || campo.editFormat.contains(QLatin1Char('h')));
}

} // namespace

DBDateEdit::DBDateEdit(QWidget *parent)
    : DBEdit(parent)
{
    QAction *calendario = addAction(
        style()->standardIcon(QStyle::SP_FileDialogDetailedView), QLineEdit::TrailingPosition);
    calendario->setToolTip(QStringLiteral("Calendário"));
    connect(calendario, &QAction::triggered, this, &DBDateEdit::abrirCalendario);
}

DBDateEdit::DBDateEdit(DataSource *dataSource, const QString &campo, QWidget *parent)
    : DBDateEdit(parent)
{
    setDataField(campo);
    setDataSource(dataSource);
}

QString DBDateEdit::textoDoCampo(const Field &campo, bool edicao) const
{
    if (!edicao)
        return campo.displayText();
    if (campo.isNull())
        return {};
    return comHora(campo) ? campo.asDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
                          : campo.asDate().toString(QStringLiteral("dd/MM/yyyy"));
}

QString DBDateEdit::mascaraDeEntrada(const Field &campo) const
{
    // '9' requires a digit, and '_' is the blank shown in unfilled places.
    return comHora(campo) ? QStringLiteral("99/99/9999 99:99:99;_")
                          : QStringLiteral("99/99/9999;_");
}

void DBDateEdit::gravarTexto(Field &campo, const QString &digitado) const
{
    QString texto = digitado;
    // The blanks become spaces, so an untouched mask "__/__/____" holds no digit and clears the
    // field; otherwise simplified() trims and squeezes the spaces before setText.
    texto.replace(QLatin1Char('_'), QLatin1Char(' '));
    bool algumDigito = false;
    for (const QChar c : texto)
        algumDigito = algumDigito || c.isDigit();
    if (!algumDigito)
        campo.clear();
    else
        campo.setText(texto.simplified());
}

void DBDateEdit::abrirCalendario()
{
    if (!m_vinculo->editavel())
        return;
    auto *calendario = new QCalendarWidget(this);
    // A Qt::Popup closes itself on a click outside, and WA_DeleteOnClose then frees it.
    calendario->setWindowFlags(Qt::Popup);
    calendario->setAttribute(Qt::WA_DeleteOnClose);
    if (const Field *f = campo(); f && !f->isNull())
        calendario->setSelectedDate(f->asDate());
    connect(calendario, &QCalendarWidget::activated, this, [this, calendario](const QDate &d) {
        calendario->close();
        escolherData(d);
    });
    calendario->move(mapToGlobal(QPoint(0, height())));
    calendario->show();
}

void DBDateEdit::escolherData(const QDate &data)
{
    m_vinculo->escrever([&](Field &f) {
        if (comHora(f)) {
            // A null field gets midnight; otherwise its time is kept.
            const QTime hora = f.isNull() ? QTime(0, 0) : f.asDateTime().time();
            f.setAsDateTime(QDateTime(data, hora));
        } else {
            f.setAsDate(data);
        }
    });
}

} // namespace vosk::widgets
