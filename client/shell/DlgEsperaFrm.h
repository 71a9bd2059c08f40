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
    // What is being done and how far: the caption (kept when empty), the bar at `posicao` of
    // `total` (a moving bar when the total is not known, 0); the dialog shown and painted, so
    // it follows work that runs without returning to the event loop.
    void progresso(const QString &legenda, qint64 posicao, qint64 total);

signals:
    void progrediu(const QString &legenda, qint64 posicao, qint64 total);

private:
    void ajustarTamanho();
};

// The one instance (created on first use by CriarDlgEspera; null before).
TDlgEsperaForm *DlgEsperaForm();
TDlgEsperaForm *CriarDlgEspera();

// Shows the dialog (created when needed) and lets pending events run.
void MostrarEspera();
// Hides it; nothing when it was never created.
void FecharEspera();

// The wait dialog's progress (TDlgEsperaForm::progresso), the dialog created when needed: long
// work hands it to its progress callbacks.
void MostrarProgresso(const QString &legenda, qint64 posicao, qint64 total);

// The wait dialog shown while the guard lives; its progress ends with it.
class EsperaAberta
{
public:
    EsperaAberta() { MostrarEspera(); }
    ~EsperaAberta();
    EsperaAberta(const EsperaAberta &) = delete;
    EsperaAberta &operator=(const EsperaAberta &) = delete;
};

} // namespace vosk::shell
