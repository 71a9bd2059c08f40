/*
 * Tests the server's main window, TMainForm, and its grid model ModeloConexoes as fed by
 * MonitorConexoes. The monitor is given logins, authentications and releases, directly or from
 * several threads, and the tests check what reaches the grid, the counter and sessoesAbertas.
 * Other tests cover status colours and icons, column titles and widths, the status bar read from
 * vosk_svr.ini, the question asked on closing, and how the window first shows. Message boxes are
 * replaced through setCaixaMensagem so questions are recorded and answered by the test.
 */
#include "server/MonitorConexoes.h"
#include "server/windows/MainFrm.h"
#include "server/windows/ModeloConexoes.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>
#include <vector>

using vosk::server::Conexao;
using vosk::server::MonitorConexoes;
using namespace vosk::server::windows;

namespace {

// Status of every row the model shows, by ID.
QMap<int, int> statusNoModelo(const ModeloConexoes &modelo)
{
    // Keyed by ID, so the map compares equal whatever order the grid shows its rows in.
    QMap<int, int> status;
    for (const Conexao &c : modelo.linhas())
        status.insert(c.id, c.status);
    return status;
}

} // namespace

class TstMainFrm : public QObject
{
    Q_OBJECT

private slots:
    void sessionsFromManyThreadsReachTheGrid();
    void statusColours_data();
    void statusColours();
    void gridColumns();
    void statusBarFromSettings_data();
    void statusBarFromSettings();
    void closingAsksWhileSessionsAreOpen_data();
    void closingAsksWhileSessionsAreOpen();
    void withoutTrayTheWindowIsShown();
    void startedByAClientTheWindowStaysBehind();
};

void TstMainFrm::sessionsFromManyThreadsReachTheGrid()
{
    // 8 threads with 25 logins each give 200 connections.
    const int Threads = 8;
    const int PorThread = 25;
    MonitorConexoes monitor(QStringLiteral("1.0"));
    QTemporaryDir pasta;
    TMainForm janela(monitor, pasta.filePath(QStringLiteral("vosk_svr.ini")), pasta.path());

    // Each thread: a login; two of three authenticate; every second one logs out.
    std::vector<QMap<int, int>> esperados(Threads);
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < Threads; ++t) {
        // Each thread writes only its own map in `esperados`, and the vector is never resized, so
        // no lock is needed. The maps are merged after every thread has ended.
        threads.emplace_back(QThread::create([&monitor, &esperado = esperados[size_t(t)], t] {
            for (int i = 0; i < PorThread; ++i) {
                const int id = monitor.novaConexao(QStringLiteral("PC%1").arg(t),
                    QStringLiteral("10.0.0.%1").arg(t), QStringLiteral("1.0"),
                    QStringLiteral("u%1").arg(i));
                int status = Conexao::Conectado;
                // Outcome per i: odd and not a multiple of 3 ends authenticated (8 per thread);
                // odd multiples of 3 stay merely connected (3, 9, 15, 21: 4 per thread); every
                // even i ends released (13 per thread).
                if (i % 3 != 0) {
                    monitor.autenticada(id);
                    status = Conexao::Autenticado;
                }
                if (i % 2 == 0) {
                    monitor.liberada(id);
                    status = Conexao::Desconectado;
                }
                esperado.insert(id, status);
            }
        }));
        threads.back()->start();
    }
    for (auto &thread : threads)
        QVERIFY(thread->wait(60000));

    QMap<int, int> esperado;
    int autenticadas = 0;
    for (const auto &porThread : esperados)
        for (auto it = porThread.cbegin(); it != porThread.cend(); ++it) {
            esperado.insert(it.key(), it.value());
            autenticadas += it.value() == Conexao::Autenticado;
        }
    // The IDs run from 1 to 200 with no gap, so the monitor numbers logins from 1 across all
    // threads.
    QCOMPARE(esperado.size(), Threads * PorThread);
    QCOMPARE(esperado.firstKey(), 1);
    QCOMPARE(esperado.lastKey(), Threads * PorThread);
    // Only authenticated, unreleased sessions are counted: 8 × 8 = 64.
    QCOMPARE(monitor.conexoes(), autenticadas);
    // The monitor keeps the live rows and only the latest released ones.
    int liberadas = 0;
    for (const int status : esperado)
        liberadas += status == Conexao::Desconectado;
    // QMap iterates by ascending ID, so the oldest released rows are dropped first until
    // LinhasLiberadas are left.
    for (auto it = esperado.begin();
         liberadas > MonitorConexoes::LinhasLiberadas && it != esperado.end();) {
        if (it.value() == Conexao::Desconectado) {
            it = esperado.erase(it);
            --liberadas;
        } else {
            ++it;
        }
    }

    // The grid gets its rows after the threads are done, so the comparison is retried until it
    // holds or times out.
    QTRY_COMPARE(statusNoModelo(*janela.modelo()), esperado);
    QTRY_COMPARE(janela.pnlCountConnections->text(), QString::number(autenticadas));
    const QList<Conexao> linhas = janela.modelo()->linhas();
    // IDs strictly decrease down the grid.
    for (int i = 1; i < linhas.size(); ++i)
        QVERIFY2(linhas.at(i - 1).id > linhas.at(i).id, "newest connection first");
    // Open sessions are the authenticated ones plus logins still at status 0, connected: 64 + 32 =
    // 96.
    QCOMPARE(sessoesAbertas(monitor), autenticadas + int(esperado.values().count(0)));
}

void TstMainFrm::statusColours_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QColor>("cor"); // invalid: the colour is left alone

    QTest::newRow("connected: blue") << 0 << QColor(0, 0, 255);
    QTest::newRow("authenticated: green") << 1 << QColor(0, 128, 0);
    QTest::newRow("disconnected: gray") << 2 << QColor(128, 128, 128);
    QTest::newRow("connection lost: red") << 3 << QColor(255, 0, 0);
    // Any status outside 0 to 3 gets no colour and a null icon.
    QTest::newRow("unknown status") << 4 << QColor();
    QTest::newRow("negative status") << -1 << QColor();
}

void TstMainFrm::statusColours()
{
    QFETCH(int, status);
    QFETCH(QColor, cor);
    // corDoStatus returns an optional; an absent colour is turned into an invalid QColor to match
    // the data column.
    QCOMPARE(corDoStatus(status).value_or(QColor()), cor);
    QCOMPARE(iconeDoStatus(status).isNull(), !cor.isValid());

    ModeloConexoes modelo;
    Conexao c;
    c.status = status;
    c.id = 1;
    modelo.atualizar({c});
    // The colour is carried as the foreground of the Usuario column. With no colour the role has
    // no value, which is mapped to an invalid QColor.
    const QVariant frente = modelo.index(0, ModeloConexoes::Usuario).data(Qt::ForegroundRole);
    QCOMPARE(frente.isValid() ? frente.value<QColor>() : QColor(), cor);
}

void TstMainFrm::gridColumns()
{
    ModeloConexoes modelo;
    QStringList titulos;
    QList<int> larguras;
    for (int coluna = 0; coluna < modelo.columnCount(); ++coluna) {
        titulos << modelo.headerData(coluna, Qt::Horizontal).toString();
        larguras << ModeloConexoes::largura(coluna);
    }
    QCOMPARE(titulos,
        (QStringList {
            "*", "ID", "Computador", "Endereço IP", "Versão", "Usuário", "Entrada", "Saída"}));
    // Widths come from the static largura, given in column order.
    QCOMPARE(larguras, (QList<int> {3, 5, 20, 15, 10, 20, 18, 18}));

    Conexao c;
    c.id = 7;
    c.computador = QStringLiteral("ESTACAO");
    c.dataEntrada = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 31));
    modelo.atualizar({c});
    QCOMPARE(modelo.index(0, ModeloConexoes::ID).data().toInt(), 7);
    QCOMPARE(modelo.index(0, ModeloConexoes::Computador).data().toString(), c.computador);
    // The entry time is shown as dd/MM/yyyy hh:mm:ss.
    QCOMPARE(modelo.index(0, ModeloConexoes::DataEntrada).data().toString(),
        QStringLiteral("05/03/2024 14:07:31"));
    // A connection with no exit time shows an empty cell.
    QCOMPARE(modelo.index(0, ModeloConexoes::DataSaida).data().toString(), QString());
}

void TstMainFrm::statusBarFromSettings_data()
{
    QTest::addColumn<QByteArray>("ini"); // empty: no file
    QTest::addColumn<QString>("banco");
    QTest::addColumn<QString>("usuario");

    QTest::newRow("both keys") << QByteArray(
        "[FIREBIRD]\nDatabaseName=srv:/d/db_vosk.gdb\nuser_name=VOSK\n")
                               << "srv:/d/db_vosk.gdb"
                               << "VOSK";
    // Section and key names are matched without regard to case.
    QTest::newRow("keys in other case")
        << QByteArray("[firebird]\ndatabasename=/d/db.gdb\nUSER_NAME=ana\n") << "/d/db.gdb"
        << "ana";
    // A missing key, or a missing file, leaves the panel empty rather than failing.
    QTest::newRow("missing keys") << QByteArray("[FIREBIRD]\nlc_ctype=WIN1252\n") << ""
                                  << "";
    QTest::newRow("missing file") << QByteArray() << ""
                                  << "";
}

void TstMainFrm::statusBarFromSettings()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, banco);
    QFETCH(QString, usuario);

    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("vosk_svr.ini"));
    if (!ini.isEmpty()) {
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ini);
    }
    MonitorConexoes monitor(QStringLiteral("1.2.3.4"));
    TMainForm janela(monitor, arquivo, pasta.path());
    // The title does not depend on the settings.
    QCOMPARE(janela.windowTitle(), QStringLiteral("VOSK Server - FIREBIRD"));
    QCOMPARE(janela.pnlDB->text(), banco);
    QCOMPARE(janela.pnlUser->text(), usuario);
    // The counter starts at 0 with no sessions.
    QCOMPARE(janela.pnlCountConnections->text(), QStringLiteral("0"));
    QCOMPARE(janela.lblVersao->text(), QStringLiteral("Versão: 1.2.3.4"));
}

void TstMainFrm::closingAsksWhileSessionsAreOpen_data()
{
    QTest::addColumn<QString>("passos"); // 'n' a login, 'a' it authenticates, 'r' it is released
    QTest::addColumn<bool>("peloMenu"); // false: the program ends (signal, quit)
    QTest::addColumn<bool>("resposta");
    QTest::addColumn<bool>("pergunta");
    QTest::addColumn<bool>("encerra");

    QTest::newRow("no client: closes at once") << "" << true << false << false << true;
    QTest::newRow("every client gone: closes at once") << "nar" << true << false << false << true;
    QTest::newRow("client logged in, answer no") << "na" << true << false << true << false;
    QTest::newRow("client logged in, answer yes") << "na" << true << true << true << true;
    // A login that never authenticated still counts as open, so the question is asked.
    QTest::newRow("failed login still open, answer no") << "n" << true << false << true << false;
    // Closing the window while the program ends does not ask, even with a client logged in.
    QTest::newRow("program ending with a client: no question")
        << "na" << false << false << false << true;
}

void TstMainFrm::closingAsksWhileSessionsAreOpen()
{
    QFETCH(QString, passos);
    QFETCH(bool, peloMenu);
    QFETCH(bool, resposta);
    QFETCH(bool, pergunta);
    QFETCH(bool, encerra);

    MonitorConexoes monitor(QStringLiteral("1.0"));
    int id = 0;
    // `a` and `r` act on the ID of the latest `n`.
    for (QChar passo : passos) {
        if (passo == u'n')
            id = monitor.novaConexao("PC", "10.0.0.1", "1.0", "ana");
        else if (passo == u'a')
            monitor.autenticada(id);
        else
            monitor.liberada(id);
    }
    QTemporaryDir pasta;
    TMainForm janela(monitor, pasta.filePath(QStringLiteral("vosk_svr.ini")), pasta.path());
    QStringList perguntas;
    // Only questions are recorded. Every box gets the row's answer.
    janela.setCaixaMensagem([&](TipoMensagem tipo, const QString &texto) {
        if (tipo == TipoMensagem::Pergunta)
            perguntas << texto;
        return resposta;
    });
    QSignalSpy encerrar(&janela, &TMainForm::encerrar);
    // The window is shown first, so its visibility after the close attempt tells whether it ended.
    janela.mostrarInicial();
    if (peloMenu)
        janela.mmiFechar->trigger();
    else
        janela.close();
    QCOMPARE(perguntas.size(), pergunta ? 1 : 0);
    QCOMPARE(encerrar.size(), encerra ? 1 : 0);
    // The window stays visible exactly when it did not end.
    QCOMPARE(janela.isVisible(), !encerra);
}

void TstMainFrm::withoutTrayTheWindowIsShown()
{
    MonitorConexoes monitor(QStringLiteral("1.0"));
    QTemporaryDir pasta;
    TMainForm janela(monitor, pasta.filePath(QStringLiteral("vosk_svr.ini")), pasta.path());
    QVERIFY(!janela.temBandeja()); // offscreen has no tray
    janela.mostrarInicial();
    QVERIFY(janela.isVisible());
    QStringList entradas;
    // Separators show up as actions with empty text.
    for (QAction *acao : janela.pupVOSK->actions())
        entradas << acao->text();
    QCOMPARE(entradas,
        (QStringList {"&Abrir Monitor", "", "Backup do Banco de Dados", "Restaurar Banco de Dados",
            "", "&Fechar"}));
    // The popup's default action opens the monitor.
    QCOMPARE(janela.pupVOSK->defaultAction(), janela.mmiAbrir);
}

// A server a client of this machine started: its window opens minimized and asks not to be
// activated, so it neither covers the client's menu bar nor takes the user's first clicks (the
// offscreen platform activates every window it shows, whatever it asks: the request is what is
// checked); "&Abrir Monitor" brings it back as any window.
void TstMainFrm::startedByAClientTheWindowStaysBehind()
{
    MonitorConexoes monitor(QStringLiteral("1.0"));
    QTemporaryDir pasta;
    TMainForm janela(monitor, pasta.filePath(QStringLiteral("vosk_svr.ini")), pasta.path());
    QVERIFY(!janela.temBandeja()); // offscreen has no tray
    // true means started by a client: minimized, and asking not to be activated.
    janela.mostrarInicial(true);
    // Lets the show and the minimizing take effect before they are checked.
    QCoreApplication::processEvents();
    QVERIFY(janela.isVisible());
    QVERIFY(janela.isMinimized());
    QVERIFY(janela.testAttribute(Qt::WA_ShowWithoutActivating));
    // Opening restores the window and drops the no-activation request.
    janela.mmiAbrir->trigger();
    QVERIFY(!janela.isMinimized());
    QVERIFY(!janela.testAttribute(Qt::WA_ShowWithoutActivating));
    // Activation arrives through the event loop, so it is retried.
    QTRY_COMPARE(QApplication::activeWindow(), &janela);

    // Started by hand, the window shows as it is.
    TMainForm outra(monitor, pasta.filePath(QStringLiteral("vosk_svr.ini")), pasta.path());
    // The default argument is the start by hand.
    outra.mostrarInicial();
    QVERIFY(outra.isVisible());
    QVERIFY(!outra.isMinimized());
}

QTEST_MAIN(TstMainFrm)
#include "tst_mainfrm.moc"
