#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QProgressBar;

namespace vosk::shell {

// The wait dialog shown around every long operation: a caption ("Legenda") and a bar
// ("Gauge") that callers drive through the functions below; closing only hides it.
class TDlgEsperaForm : public QDialog
{
    Q_OBJECT
public:
    explicit TDlgEsperaForm(QWidget *parent = nullptr);

    // Gauge at 0 of `passos`, caption and bar shown with the text.
    void iniciarProgresso(int passos, const QString &legenda);
    // One step, while the bar is below its maximum.
    void avancar();
    // Caption and bar hidden, caption cleared, maximum 0.
    void encerrarProgresso();
    // The bar shows (a progress is running).
    bool emProgresso() const;
    // The caption shown.
    QString legenda() const;
    // The caption alone.
    void definirLegenda(const QString &legenda);
    // The caption shown, and the bar at `posicao` of `maximo` when `maximo` is above 0 (hidden
    // otherwise); nothing repaints until the caller lets events run.
    void mostrarPasso(const QString &legenda, int posicao, int maximo);
    // Caption cleared and bar at 0, both shown: a run whose steps come later.
    void reiniciarProgresso();
    // What is being done and how far: the caption (kept when empty), the bar at `posicao` of
    // `total` (a moving bar when the total is not known, 0); the dialog shown and painted, so
    // it follows work that runs without returning to the event loop.
    void progresso(const QString &legenda, qint64 posicao, qint64 total);

signals:
    void progrediu(const QString &legenda, qint64 posicao, qint64 total);

private:
    void ajustarTamanho();

    QLabel *Legenda = nullptr; // hidden at first
    QProgressBar *Gauge = nullptr; // hidden at first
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

// A window that paints nothing while a long operation changes what it shows (the wait dialog,
// a window of its own, still paints); it paints once, as it then is, when the guard ends or
// `retomar` is called. A window already held is left to the guard that holds it.
class PinturaSuspensa
{
public:
    explicit PinturaSuspensa(QWidget *janela);
    ~PinturaSuspensa() { retomar(); }
    PinturaSuspensa(const PinturaSuspensa &) = delete;
    PinturaSuspensa &operator=(const PinturaSuspensa &) = delete;
    void retomar();

private:
    QPointer<QWidget> m_janela; // null when this guard holds nothing
};

} // namespace vosk::shell
