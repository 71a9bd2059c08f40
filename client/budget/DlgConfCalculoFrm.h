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

    // Before it is shown: the works' items ("01 - Escola"), none checked, and the substitution
    // unchecked, offered only when `substituicaoPermitida`.
    void Preparar(const QStringList &itens, bool substituicaoPermitida);
    // The checked works' items, in the list's order, and the options chosen.
    QStringList ObrasMarcadas() const;
    bool CurvaABC() const;
    bool Cronograma() const;
    bool SubstituirFontes() const;

private:
    void btnOKClick();
    void btnCanelarClick();

    QCheckBox *chkPlanilha = nullptr; // "Cálculo da(s) Planilha(s)": always checked
    QCheckBox *chkCurvaABC = nullptr;
    QCheckBox *chkCronograma = nullptr;
    QLabel *Label1 = nullptr;
    QListWidget *chlObras = nullptr; // one checkable item per work
    QCheckBox *chkSubstFontes = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCanelar = nullptr;
};

} // namespace vosk::budget
