#pragma once

#include "client/widgets/VinculoCampo.h"

#include <QPlainTextEdit>

namespace vosk::widgets {

// A multi-line text bound to a text or memo field, with word wrap; texts are limited to the
// field's size. Written when the control is left and whenever the row is posted; emptied, it
// stores null. Read-only while the field can't be changed.
class DBMemo
    : public QPlainTextEdit
    , public ControleDados
{
    Q_OBJECT
public:
    explicit DBMemo(QWidget *parent = nullptr);
    DBMemo(DataSource *dataSource, const QString &campo, QWidget *parent = nullptr);

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void exibir();
    void aoMudarTexto();
    int limite() const;

    bool m_exibindo = false;
};

} // namespace vosk::widgets
