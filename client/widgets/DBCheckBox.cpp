/*
 * Binds a check box to a field through the ControleDados link. The link's exibir callback sets the
 * check from the field, and a click goes through nextCheckState, which writes the field instead of
 * toggling the box itself. Boolean fields take true or false; any other type compares with, and
 * stores, the two string values.
 */
#include "client/widgets/DBCheckBox.h"

#include "client/data/Field.h"

namespace vosk::widgets {

using data::Field;
using packet::FieldType;

DBCheckBox::DBCheckBox(QWidget *parent)
    : QCheckBox(parent)
    , ControleDados(this)
{
    m_vinculo->exibir = [this] { exibir(); };
    m_vinculo->estadoMudou
        = [this](bool editavel) { setFocusPolicy(editavel ? Qt::StrongFocus : Qt::NoFocus); };
}

DBCheckBox::DBCheckBox(
    DataSource *dataSource, const QString &campo, const QString &texto, QWidget *parent)
    : DBCheckBox(parent)
{
    setText(texto);
    setDataField(campo);
    setDataSource(dataSource);
}

void DBCheckBox::setValores(const QString &marcado, const QString &desmarcado)
{
    m_marcado = marcado;
    m_desmarcado = desmarcado;
    // Reloads so the box is shown again against the new values.
    m_vinculo->recarregar();
}

void DBCheckBox::exibir()
{
    const Field *f = campo();
    bool marcado = false;
    if (f && !f->isNull())
        marcado = f->dataType() == FieldType::Boolean ? f->asBoolean() : f->asString() == m_marcado;
    setChecked(marcado);
}

void DBCheckBox::nextCheckState()
{
    const bool marcar = !isChecked();
    m_vinculo->escrever([&](Field &f) {
        if (f.dataType() == FieldType::Boolean)
            f.setAsBoolean(marcar);
        else
            f.setAsString(marcar ? m_marcado : m_desmarcado);
    });
}

} // namespace vosk::widgets
