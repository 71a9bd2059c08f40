#pragma once

#include "client/widgets/VinculoCampo.h"

#include <QComboBox>

namespace vosk::widgets {

// What the two data-aware drop-down lists share: no list, key or wheel while the field can't
// be changed; Delete (or Backspace) clears a field that is not required.
class ComboDados
    : public QComboBox
    , public ControleDados
{
    Q_OBJECT
public:
    explicit ComboDados(QWidget *parent = nullptr);
    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    // Clears the value the list shows (the bound field, or the field it stands for).
    virtual void limpar(data::Field &campo);
};

} // namespace vosk::widgets
