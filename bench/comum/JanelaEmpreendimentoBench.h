#pragma once

// The undertaking window driven by the benchmarks as a user drives it: its dialogs answered when
// they show, what is left to paint painted, the desktop's opener replaced by one that records,
// and an undertaking calculated and saved through it.

#include <QApplication>
#include <QObject>
#include <QTimer>

#include <functional>
#include <vector>

namespace vosk::budget {
class TEmpreendimentoForm;
}

namespace bench {

// What earlier steps left to lay out and paint, done (a user acts on a window already painted).
void pintar();

// The dialog of type D answered by `responder` when it shows.
template<class D> void aoAbrir(std::function<void(D *)> responder)
{
    QTimer::singleShot(0, [responder] {
        auto *d = qobject_cast<D *>(QApplication::activeModalWidget());
        if (!d) {
            aoAbrir<D>(responder);
            return;
        }
        responder(d);
    });
}

// The median of each round's `valores` against that round's `abrir` (the undertaking's open).
double medianaDasRazoes(const std::vector<double> &valores, const std::vector<double> &abrir);

// The calculation's options answered with OK when they show.
void responderOpcoes();
// "Atualização Monetária" answered when it shows: the first index, the first other period.
void responderAtualizacao();

// The files the desktop is asked to open: recorded, nothing launched.
class Abridor : public QObject
{
    Q_OBJECT
public:
    Abridor();
    ~Abridor() override;
    int abertos = 0;

public slots:
    void abrir(const QUrl &);
};

// The undertaking `codigo` opened in the window, calculated (its options answered) and saved, as a
// user's budget is before it is printed or updated; false, told on standard error, when changes
// are left pending.
bool calcularESalvar(vosk::budget::TEmpreendimentoForm &janela, int codigo);

} // namespace bench
