#pragma once

#include "client/widgets/VinculoCampo.h"

#include <QLineEdit>

namespace vosk::widgets {

// A line edit bound to a field. It shows the field's display text, and its edit text while
// it has the focus and may be changed; text fields with an edit mask are typed through it
// (Field::editMask); texts are limited to the field's size. What the user types is written when
// the control is left, on Enter, and whenever the row is posted; an emptied control stores
// null, so a required field left empty is refused by the post. Escape brings the field's value
// back. Read-only while the field can't be changed (see DataSource).
class DBEdit
    : public QLineEdit
    , public ControleDados
{
    Q_OBJECT
public:
    explicit DBEdit(QWidget *parent = nullptr);
    DBEdit(DataSource *dataSource, const QString &campo, QWidget *parent = nullptr);

protected:
    // The field's text to show: its display text, or (edicao) the text to edit.
    virtual QString textoDoCampo(const data::Field &campo, bool edicao) const;
    // Writes the typed text into the field; throws vosk::Erro when it can't be read.
    virtual void gravarTexto(data::Field &campo, const QString &digitado) const;
    // The input mask while the field is edited ("" for none).
    virtual QString mascaraDeEntrada(const data::Field &campo) const;
    // Alignment, length and marks for the field (called whenever it is shown again).
    virtual void configurar(const data::Field *campo);

    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

    bool emEdicao() const; // focused and the field may be changed

private:
    void exibir();
    void aoEditar(const QString &texto);
    void mostrar(const QString &texto, const QString &mascara);
};

// A line edit with a button at its right, for a field whose value is chosen in a dialog
// (a code picked in a search): `botaoClicado` is the window's cue to open it.
class DBEditBotao : public DBEdit
{
    Q_OBJECT
public:
    explicit DBEditBotao(QWidget *parent = nullptr);
    DBEditBotao(DataSource *dataSource, const QString &campo, QWidget *parent = nullptr);
    QAction *botao() const { return m_botao; }

signals:
    void botaoClicado();

private:
    QAction *m_botao;
};

// The line edit's input mask for a field's edit mask ("00\.000-000;0;_" gives
// "99\.999-999;_"): the positions that must or may be typed, the literals in place.
QString mascaraEntradaQt(const QString &mascaraCampo);

// The first position still to be typed in a masked line edit's text (its input mask in the line
// edit's own form, blank character after ';'), or -1 when every position is filled.
int primeiraPosicaoLivre(const QString &mascaraQt, const QString &exibido);

// Text of a field's caption for messages: its display label, or its name.
QString rotuloDoCampo(const data::Field &campo);

} // namespace vosk::widgets
