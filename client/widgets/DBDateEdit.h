#pragma once

#include "client/widgets/DBEdit.h"

namespace vosk::widgets {

// A line edit for a date field, typed "dd/mm/yyyy" (date-time fields "dd/mm/yyyy hh:mm:ss",
// unless their edit format is "dd/mm/yyyy") through a mask, with a calendar behind its button.
// Shown through the field's display format when it hasn't the focus. Emptied, it stores null.
class DBDateEdit : public DBEdit
{
    Q_OBJECT
public:
    explicit DBDateEdit(QWidget *parent = nullptr);
    DBDateEdit(DataSource *dataSource, const QString &campo, QWidget *parent = nullptr);

    // Opens the calendar under the control (the button does it).
    void abrirCalendario();

protected:
    QString textoDoCampo(const data::Field &campo, bool edicao) const override;
    void gravarTexto(data::Field &campo, const QString &digitado) const override;
    QString mascaraDeEntrada(const data::Field &campo) const override;

private:
    void escolherData(const QDate &data);
};

} // namespace vosk::widgets
