#pragma once

#include "client/shell/DBFrm.h"

namespace vosk::widgets {
class DBGrid;
}

namespace vosk::shell {

// A data window of one grid, edited in place: while a change is pending the grid keeps its
// row.
class TDBGridForm : public TDBForm
{
    Q_OBJECT
public:
    explicit TDBGridForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);

    void actDesfazerExecute() override;
    virtual void gridTodosDblClick();
    // Refuses (silently) to leave the row while a change is pending.
    virtual void cdsCadastroBeforeScroll();

protected:
    // What heirs build on; tests find these by their object names.
    widgets::DBGrid *gridTodos = nullptr;

    void FormCreate() override;
};

// The grids' look: alternating rows and titles in the windows' colours.
void AparenciaGrade(widgets::DBGrid *grade);

} // namespace vosk::shell
