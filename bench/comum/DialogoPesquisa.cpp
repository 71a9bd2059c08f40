/*
 * Builds the search dialog over the broker with the given statements and starting field, then runs
 * it modally. A zero-delay timer, queued before the dialog's own loop starts, does the user's part
 * inside that loop: it types the argument, clicks Localizar and times it, reads the row count and
 * the statement sent, and clicks Cancel.
 */
#include "bench/comum/DialogoPesquisa.h"

#include "client/data/ClientDataSet.h"
#include "client/shell/DBFindFrm.h"
#include "tests/shell/DialogoPesquisa.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

namespace bench {

PesquisaFeita pesquisarNoDialogo(vosk::data::ConnectionBroker &broker, const QStringList &sqlFind,
    const QString &campo, const QString &argumento, bool pintar)
{
    vosk::shell::TDBFindForm dialogo(broker);
    vosk::shell::ConfiguracaoPesquisa config;
    config.sql = sqlFind;
    config.campoInicial = campo;
    dialogo.configurar(config);
    dialogo.resize(1000, 700);
    PesquisaFeita feita;
    // The lambda holds `feita` and `dialogo` by reference; both outlive it because Executar only
    // returns once the dialog's loop ends.
    QTimer::singleShot(0, &dialogo, [&] {
        QApplication::processEvents();
        pesquisa::argumento(&dialogo)->setText(argumento);
        QPushButton *localizar = pesquisa::botao(&dialogo, "btnLocalizar");
        QElapsedTimer relogio;
        relogio.start();
        localizar->click();
        if (pintar)
            dialogo.repaint();
        feita.segundos = relogio.nsecsElapsed() / 1e9;
        feita.linhas = dialogo.resultado().recordCount();
        feita.sql = dialogo.ultimaPesquisa();
        pesquisa::botao(&dialogo, "btnCancela")->click();
    });
    dialogo.Executar();
    return feita;
}

} // namespace bench
