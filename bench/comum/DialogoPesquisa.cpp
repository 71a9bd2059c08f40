#include "bench/comum/DialogoPesquisa.h"

#include "client/data/ClientDataSet.h"
#include "client/shell/DBFindFrm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace bench {

PesquisaFeita pesquisarNoDialogo(vosk::data::ConnectionBroker &broker, const QStringList &sqlFind,
    const QString &campo, const QString &argumento, bool pintar)
{
    vosk::shell::TDBFindForm dialogo(broker);
    dialogo.SQLFind = sqlFind;
    dialogo.FieldSearch = campo;
    dialogo.resize(1000, 700);
    PesquisaFeita feita;
    QTimer::singleShot(0, &dialogo, [&] {
        QApplication::processEvents();
        dialogo.edtArgumento->setText(argumento);
        QElapsedTimer relogio;
        relogio.start();
        dialogo.btnLocalizar->click();
        if (pintar)
            dialogo.repaint();
        feita.segundos = relogio.nsecsElapsed() / 1e9;
        feita.linhas = dialogo.cdsFind->recordCount();
        feita.sql = dialogo.UltimaPesquisa;
        dialogo.btnCancela->click();
    });
    dialogo.Executar();
    return feita;
}

} // namespace bench
