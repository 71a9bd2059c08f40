#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vosk::budget {

// "Descrição do Item": a long description edited in a box of up to 250 characters, with word
// wrap and Enter for new lines.
class TDlgDescricaoItemForm : public QDialog
{
    Q_OBJECT
public:
    explicit TDlgDescricaoItemForm(QWidget *parent = nullptr);

    // The caption above the box ("Descrição do Item: 01.001").
    void setTitulo(const QString &titulo);
    QString texto() const;
    void setTexto(const QString &texto);

private:
    QLabel *LblTitulo = nullptr;
    QPlainTextEdit *edtDescricao = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancelar = nullptr;
};

} // namespace vosk::budget
