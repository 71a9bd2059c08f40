/*
 * Makes the drop-down list inert while the bound field can't be edited, ignoring popups, keys and
 * the wheel. Delete or Backspace clears a field that is not required.
 */
#include "client/widgets/ComboDados.h"

#include "client/data/Field.h"

#include <QKeyEvent>

namespace vosk::widgets {

ComboDados::ComboDados(QWidget *parent)
    : QComboBox(parent)
    , ControleDados(this)
{ }

void ComboDados::showPopup()
{
    if (m_vinculo->editavel())
        QComboBox::showPopup();
}

void ComboDados::keyPressEvent(QKeyEvent *event)
{
    if (!m_vinculo->editavel()) {
        event->ignore();
        return;
    }
    const data::Field *f = campo();
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && f
        && !f->required) {
        // The clear goes through escrever, and limpar is virtual, so a subclass clears whatever
        // its list stands for.
        m_vinculo->escrever([this](data::Field &c) { limpar(c); });
        return;
    }
    QComboBox::keyPressEvent(event);
}

void ComboDados::limpar(data::Field &campo)
{
    campo.clear();
}

void ComboDados::wheelEvent(QWheelEvent *event)
{
    if (m_vinculo->editavel())
        QComboBox::wheelEvent(event);
}

} // namespace vosk::widgets
