#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

namespace vosk::shell {

// The wait dialog shown around every long operation. Callers write their progress into
// Legenda and drive Gauge; closing only hides it.
class TDlgEsperaForm : public QDialog
{
    Q_OBJECT
public:
    explicit TDlgEsperaForm(QWidget *parent = nullptr);

    QLabel *Legenda = nullptr; // hidden at first
    QProgressBar *Gauge = nullptr; // hidden at first

    // Gauge at 0 of `passos`, caption and bar shown with the text.
    void iniciarProgresso(int passos, const QString &legenda);
    // One step, while the bar is below its maximum.
    void avancar();
    // Caption and bar hidden, caption cleared, maximum 0.
    void encerrarProgresso();
};

// The one instance (created on first use by CriarDlgEspera; null before).
TDlgEsperaForm *DlgEsperaForm();
TDlgEsperaForm *CriarDlgEspera();

// Shows the dialog (created when needed) and lets pending events run.
void MostrarEspera();
// Hides it; nothing when it was never created.
void FecharEspera();

// The wait dialog shown while the guard lives.
class EsperaAberta
{
public:
    EsperaAberta() { MostrarEspera(); }
    ~EsperaAberta() { FecharEspera(); }
    EsperaAberta(const EsperaAberta &) = delete;
    EsperaAberta &operator=(const EsperaAberta &) = delete;
};

} // namespace vosk::shell
