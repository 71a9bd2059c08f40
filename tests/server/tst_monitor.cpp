/*
 * Exercises MonitorConexoes on its own, without a server. novaConexao hands out ids from 1 and
 * adds a row. autenticada and liberada move a row from Conectado to Autenticado and Desconectado,
 * and conexoes counts the rows authenticated and not yet released. linhas and tabela list rows
 * newest first, and tabela also gives named, sized columns. Texts are cut to their column widths,
 * ids stay distinct under concurrent callers, and alterado fires only when a call changes
 * something.
 */
#include "packet/Packet.h"
#include "server/MonitorConexoes.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <memory>
#include <set>
#include <vector>

using vosk::server::Conexao;
using vosk::server::MonitorConexoes;

class TstMonitor : public QObject
{
    Q_OBJECT

private slots:
    void idsRunFromOneNewestFirst();
    void countFollowsStatus_data();
    void countFollowsStatus();
    void tableHasTheRecordColumns();
    void longTextsAreCutToTheColumn();
    void concurrentConnectionsGetDistinctIds();
    void changesAreSignalled();
};

void TstMonitor::idsRunFromOneNewestFirst()
{
    MonitorConexoes m(QStringLiteral("1.0"));
    // Ids start at 1 and grow by one for each connection.
    QCOMPARE(m.novaConexao("PC1", "10.0.0.1", "1.0", "ana"), 1);
    QCOMPARE(m.novaConexao("PC2", "10.0.0.2", "1.0", "bia"), 2);
    const QList<Conexao> linhas = m.linhas();
    QCOMPARE(linhas.size(), 2);
    // linhas puts the newest row first.
    QCOMPARE(linhas.at(0).id, 2);
    QCOMPARE(linhas.at(0).computador, QStringLiteral("PC2"));
    QCOMPARE(linhas.at(1).id, 1);
    QCOMPARE(m.ultimoId(), 2);
}

// Each step: 'n' new connection, 'a' authenticated, 'r' released, with the ID it acts on.
void TstMonitor::countFollowsStatus_data()
{
    QTest::addColumn<QString>("passos");
    QTest::addColumn<int>("conexoes");
    QTest::addColumn<int>("statusDaPrimeira");

    QTest::newRow("new connection only") << "n1" << 0 << int(Conexao::Conectado);
    QTest::newRow("authenticated") << "n1 a1" << 1 << int(Conexao::Autenticado);
    QTest::newRow("authenticated then released") << "n1 a1 r1" << 0 << int(Conexao::Desconectado);
    QTest::newRow("failed login released") << "n1 r1" << 0 << int(Conexao::Desconectado);
    QTest::newRow("authenticated twice counts once")
        << "n1 a1 a1" << 1 << int(Conexao::Autenticado);
    QTest::newRow("released twice counts once")
        << "n1 n2 a1 a2 r1 r1" << 1 << int(Conexao::Desconectado);
    QTest::newRow("released row is not authenticated again")
        << "n1 a1 r1 a1" << 0 << int(Conexao::Desconectado);
    // Ids 7 and 9 were never issued, so r7 and a9 are ignored.
    QTest::newRow("unknown id changes nothing") << "n1 a1 r7 a9" << 1 << int(Conexao::Autenticado);
    QTest::newRow("two clients authenticated") << "n1 n2 a1 a2" << 2 << int(Conexao::Autenticado);
}

void TstMonitor::countFollowsStatus()
{
    QFETCH(QString, passos);
    QFETCH(int, conexoes);
    QFETCH(int, statusDaPrimeira);

    MonitorConexoes m(QStringLiteral("1.0"));
    for (const QString &p : passos.split(u' ')) {
        // Only the a and r steps use the number; n always takes the monitor's next id.
        const int id = p.mid(1).toInt();
        if (p.startsWith(u'n'))
            m.novaConexao("PC", "127.0.0.1", "1.0", "u");
        else if (p.startsWith(u'a'))
            m.autenticada(id);
        else
            m.liberada(id);
    }
    QCOMPARE(m.conexoes(), conexoes);
    // Rows are newest first, so last() is the connection with id 1.
    QCOMPARE(m.linhas().last().status, statusDaPrimeira);
    // dataSaida is set exactly when the row has been released.
    QCOMPARE(m.linhas().last().dataSaida.isNull(), statusDaPrimeira != Conexao::Desconectado);
}

void TstMonitor::tableHasTheRecordColumns()
{
    MonitorConexoes m(QStringLiteral("1.0"));
    m.novaConexao("PC1", "10.0.0.1", "2.0", "ana");
    m.novaConexao("PC2", "10.0.0.2", "1.0", "bia");
    m.autenticada(2);
    m.liberada(1);

    const vosk::packet::Dataset d = m.tabela();
    QStringList nomes;
    for (const auto &f : d.fields)
        nomes << f.name;
    QCOMPARE(nomes,
        QStringList({"Status", "ID", "Computador", "EnderecoIP", "Version", "Usuario",
            "DataEntrada", "DataSaida", "Tentativas", "EnderecoReal"}));
    // EnderecoIP is declared 15 characters wide, the same cut longTextsAreCutToTheColumn sees.
    QCOMPARE(d.fields.at(d.indexOf("EnderecoIP")).size, 15);
    QCOMPARE(int(d.rows.size()), 2);
    // Row 0 is id 2, the newest, authenticated and not released, so DataSaida (index 7) and
    // Tentativas (index 8) are null.
    const auto &nova = d.rows.at(0);
    QCOMPARE(std::get<qint64>(nova.at(0)), qint64(Conexao::Autenticado));
    QCOMPARE(std::get<qint64>(nova.at(1)), qint64(2));
    QCOMPARE(std::get<QString>(nova.at(5)), QStringLiteral("bia"));
    QVERIFY(vosk::packet::isNull(nova.at(7)));
    QVERIFY(vosk::packet::isNull(nova.at(8)));
    // Row 1 is id 1, released without ever authenticating, with its own version "2.0" and a
    // DataSaida.
    const auto &velha = d.rows.at(1);
    QCOMPARE(std::get<qint64>(velha.at(0)), qint64(Conexao::Desconectado));
    QCOMPARE(std::get<QString>(velha.at(4)), QStringLiteral("2.0"));
    QVERIFY(std::holds_alternative<QDateTime>(velha.at(7)));
}

void TstMonitor::longTextsAreCutToTheColumn()
{
    MonitorConexoes m(QStringLiteral("1.0"));
    m.novaConexao(
        QString(40, u'c'), QStringLiteral("fe80::1234:5678:9abc:def0"), "1.0", QString(31, u'u'));
    const Conexao c = m.linhas().first();
    // Computer and user names are cut to 30 characters, and the address to its first 15,
    // "fe80::1234:5678".
    QCOMPARE(c.computador.size(), 30);
    QCOMPARE(c.enderecoIP, QStringLiteral("fe80::1234:5678"));
    QCOMPARE(c.usuario.size(), 30);
}

void TstMonitor::concurrentConnectionsGetDistinctIds()
{
    MonitorConexoes m(QStringLiteral("1.0"));
    const int threads = 20;
    const int porThread = 50;
    std::vector<std::vector<int>> ids(threads);
    std::vector<std::unique_ptr<QThread>> ts;
    for (int t = 0; t < threads; ++t) {
        // Each thread connects 50 times, authenticates every id it gets and releases those from
        // odd-numbered steps.
        ts.emplace_back(QThread::create([&m, &ids, t] {
            for (int i = 0; i < porThread; ++i) {
                const int id = m.novaConexao("PC", "127.0.0.1", "1.0", "u");
                m.autenticada(id);
                if (i % 2)
                    m.liberada(id);
                ids[t].push_back(id);
            }
        }));
        ts.back()->start();
    }
    for (auto &t : ts)
        QVERIFY(t->wait(30000));
    std::set<int> todos;
    for (const auto &v : ids)
        todos.insert(v.begin(), v.end());
    // 1000 distinct ids running from 1 to 1000, so none was given twice or skipped.
    QCOMPARE(int(todos.size()), threads * porThread);
    QCOMPARE(*todos.begin(), 1);
    QCOMPARE(*todos.rbegin(), threads * porThread);
    // 25 of each thread's 50 connections stay authenticated: 20 × 25 = 500.
    QCOMPARE(m.conexoes(), threads * porThread / 2);
}

void TstMonitor::changesAreSignalled()
{
    MonitorConexoes m(QStringLiteral("1.0"));
    QSignalSpy espiao(&m, &MonitorConexoes::alterado);
    const int id = m.novaConexao("PC", "127.0.0.1", "1.0", "u");
    m.autenticada(id);
    m.liberada(id);
    m.liberada(id); // nothing changed
    // One signal each for the new row, the authentication and the first release; the repeated
    // release signals nothing.
    QCOMPARE(espiao.count(), 3);
}

QTEST_GUILESS_MAIN(TstMonitor)
#include "tst_monitor.moc"
