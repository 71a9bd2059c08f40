#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace vosk::budget {

// "Opções de Cálculo": the options of a calculation started by a calculate button. The window
// keeps one for its life, so the boxes keep their state from run to run (but the substitution,
// which every run unchecks).
class TDlgConfCalculoForm : public QDialog
{
    Q_OBJECT
public:
    explicit TDlgConfCalculoForm(QWidget *parent = nullptr);

    QCheckBox *chkPlanilha = nullptr; // "Cálculo da(s) Planilha(s)": always checked
    QCheckBox *chkCurvaABC = nullptr;
    QCheckBox *chkCronograma = nullptr;
    QLabel *Label1 = nullptr;
    QListWidget *chlObras = nullptr; // one checkable item per work
    QCheckBox *chkSubstFontes = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCanelar = nullptr;

    // The works' items ("01 - Escola"), none checked.
    void PreencherObras(const QStringList &itens);
    // The checked items, in the list's order.
    QStringList ObrasMarcadas() const;

    void btnOKClick();
    void btnCanelarClick();
};

} // namespace vosk::budget
