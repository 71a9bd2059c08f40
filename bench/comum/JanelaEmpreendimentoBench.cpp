/*
 * Helpers that drive the undertaking window as a user does. Events are flushed before a step,
 * modal dialogs are answered through aoAbrir, and opened files are counted instead of launched. An
 * undertaking is opened, calculated and saved in that order.
 */
#include "bench/comum/JanelaEmpreendimentoBench.h"

#include "bench/comum/ServidorSeparado.h"
#include "client/budget/AtualizacaoEmpreendimentoFrm.h"
#include "client/budget/DlgConfCalculoFrm.h"
#include "client/budget/EmpreendimentoFrm.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QToolButton>
#include <QUrl>

#include <cstdio>

namespace bench {

using namespace vosk;

void pintar()
{
    // Three passes, so that events posted while earlier ones were handled are delivered too.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

double medianaDasRazoes(const std::vector<double> &valores, const std::vector<double> &abrir)
{
    // Only as many rounds are paired as the shorter list holds; values {2, 6} over opens {1, 2}
    // give ratios {2, 3}, median 2.5.
    std::vector<double> razoes;
    for (size_t i = 0; i < valores.size() && i < abrir.size(); ++i)
        razoes.push_back(valores[i] / abrir[i]);
    return mediana(razoes);
}

void responderOpcoes()
{
    aoAbrir<budget::TDlgConfCalculoForm>([](budget::TDlgConfCalculoForm *d) {
        d->findChild<QAbstractButton *>(QStringLiteral("btnOK"))->click();
    });
}

void responderAtualizacao()
{
    aoAbrir<budget::TAtualizacaoEmpreendimentoForm>([](budget::TAtualizacaoEmpreendimentoForm *d) {
        d->findChild<QComboBox *>(QStringLiteral("lkpIndice"))->setCurrentIndex(0);
        // Index 1 is the list's second entry.
        d->findChild<QComboBox *>(QStringLiteral("lkpRefDestino"))->setCurrentIndex(1);
        d->findChild<QAbstractButton *>(QStringLiteral("btnOK"))->click();
    });
}

Abridor::Abridor()
{
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "abrir");
}

Abridor::~Abridor()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void Abridor::abrir(const QUrl &)
{
    ++abertos;
}

bool calcularESalvar(budget::TEmpreendimentoForm &janela, int codigo)
{
    pintar();
    janela.AbrirEmpreendimento(codigo);
    // The answer is queued before the click; it runs once the options dialog the click opens is
    // modal.
    responderOpcoes();
    janela.findChild<QToolButton *>(QStringLiteral("btnCalcularEmpreendimento1"))->click();
    janela.findChild<QAction *>(QStringLiteral("actSalvar"))->trigger();
    // Changes still pending after the save mean that the calculation or the save did not go
    // through.
    if (janela.HaAlteracoesPendentes()) {
        std::fprintf(stderr, "o empreendimento %d não foi calculado e salvo\n", codigo);
        return false;
    }
    return true;
}

} // namespace bench
