/*
 * Runs ClientDataSet against a remote::Servidor on localhost whose sessions all share one
 * in-memory BancoMemoria, reached through a ConnectionBroker that logs in after connecting. init
 * fills the bank with three providers and starts the server. Each slot then connects its own
 * broker, opens datasets by provider name, changes them and applies, alone or inside
 * StartTransaction/Commit, and checks both the change logs and the bank's tables. The tests pin
 * down when a change leaves the log: at once outside a transaction, only at the commit inside one.
 * They also cover what stays pending after a refusal or a lost server, and check that the bytes
 * sent equal encodeDelta of the dataset's delta.
 */
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/data/SilentAbort.h"
#include "packet/PacketCodec.h"
#include "remote/Erros.h"
#include "remote/Servidor.h"
#include "tests/data/AmostrasDados.h"
#include "tests/data/SalvarJanela.h"
#include "tests/data/ServidorMemoria.h"

#include <QHostAddress>
#include <QTest>

using namespace vosk;
using namespace vosk::data;
using packet::FieldType;
using packet::Value;

namespace {

// Table for the "dspfonte" provider: a key column for the source's short name and a description,
// with one row, so an append of "SINAPI" makes two.
packet::Dataset fontes()
{
    packet::Dataset d;
    d.fields << amostras::campo(QStringLiteral("font_sg_fonte"), FieldType::String, 10)
             << amostras::campo(QStringLiteral("font_tx_descricao"), FieldType::String, 40);
    d.fields[0].key = true;
    d.rows.push_back({QStringLiteral("VOSK"), QStringLiteral("Base própria")});
    return d;
}

// Undertakings, their works and the works' budget rows, as one provider gives them.
struct TresNiveis
{
    // obra and orca have no provider of their own; they read the nested columns of their master,
    // so opening empr fills all three.
    ClientDataSet empr, obra, orca;

    // The detail links are set before empr opens, so the nested columns have their datasets when
    // the master's rows arrive.
    void abrir(ConnectionBroker &broker)
    {
        obra.setDataSetField(&empr, QStringLiteral("tb_obra"));
        orca.setDataSetField(&obra, QStringLiteral("tb_orcamento"));
        empr.setRemoteServer(&broker);
        empr.setProviderName(QStringLiteral("dspEmpreendimento"));
        empr.open();
    }

    // Master, detail and second-level detail: edit, insert and delete.
    void editar()
    {
        // The master row is left in Edit while its details change, and the work edit and the
        // budget rows hang on it. Only the final empr.post posts the whole tree, leaving two
        // master changes in the log: the edited row and the appended one.
        empr.edit();
        empr.fieldByName(QStringLiteral("empr_tx_descricao"))
            ->setAsString(QStringLiteral("Escola"));
        obra.last();
        obra.edit();
        obra.fieldByName(QStringLiteral("obra_tx_descricao"))
            ->setAsString(QStringLiteral("Bloco B"));
        orca.first();
        // On the last work the first budget row is deleted, and a row with code 3 takes its place.
        // The reread later finds codes 2 and 3 there.
        orca.deleteRecord();
        orca.append();
        for (const auto &[campo, valor] : std::vector<std::pair<const char *, Value>> {
                 {"empr_nr_codigo", qint64(1)}, {"obra_nr_codigo", qint64(2)},
                 {"orca_nr_codigo", qint64(3)}, {"orca_tx_descricao", QStringLiteral("Pintura")}})
            orca.fieldByName(QString::fromLatin1(campo))->setValue(valor);
        // A new undertaking 3 with one work and one budget row of its own, all posted together
        // with the master.
        empr.append();
        empr.fieldByName(QStringLiteral("empr_nr_codigo"))->setAsInteger(3);
        obra.append();
        obra.fieldByName(QStringLiteral("empr_nr_codigo"))->setAsInteger(3);
        obra.fieldByName(QStringLiteral("obra_nr_codigo"))->setAsInteger(1);
        orca.append();
        orca.fieldByName(QStringLiteral("empr_nr_codigo"))->setAsInteger(3);
        orca.fieldByName(QStringLiteral("obra_nr_codigo"))->setAsInteger(1);
        orca.fieldByName(QStringLiteral("orca_nr_codigo"))->setAsInteger(1);
        empr.post();
    }
};

// Counts the rows whose cell in column campo equals valor, for example how many rows of a table
// hold code 10 in column 0.
int contar(const packet::Dataset &t, int campo, const Value &valor)
{
    return int(std::count_if(t.rows.begin(), t.rows.end(),
        [&](const packet::Row &r) { return r[size_t(campo)] == valor; }));
}

} // namespace

class TstConexao : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void abreComParametros();
    void tresNiveisNumaTransacao();
    void recusaNoSegundoConjunto();
    void servidorSomeDuranteASalvacao_data();
    void servidorSomeDuranteASalvacao();
    void foraDaTransacaoMesclaAoAplicar();
    void linhaAninhadaRecusadaFicaPendente();
    void duasAplicacoesNaMesmaTransacao();
    void mesclaGuardaOQueFoiEnviado_data();
    void mesclaGuardaOQueFoiEnviado();
    void deltaEnviadoIgualAoGeral_data();
    void deltaEnviadoIgualAoGeral();

private:
    void reiniciarServidor();
    void conectar(ConnectionBroker &broker);
    void abrir(ClientDataSet &ds, ConnectionBroker &broker, const char *provider);
    void reconciliar(ClientDataSet &ds, ConnectionBroker &broker);

    // Every session the server creates works on this one bank, so what one broker stores, the test
    // and later sessions read.
    std::unique_ptr<BancoMemoria> m_banco;
    std::unique_ptr<remote::Servidor> m_servidor;
    // Zero until the first start; afterwards the port the server reported, reused by every
    // restart.
    quint16 m_porta = 0;
    // Messages gathered by the handler reconciliar installs.
    QStringList m_mensagens;
};

void TstConexao::init()
{
    m_banco = std::make_unique<BancoMemoria>();
    // Keys are lower case, while the tests name providers in mixed case ("dspInsumo"), and opening
    // still finds them.
    m_banco->tabelas[QStringLiteral("dspinsumo")] = amostras::insumos();
    m_banco->tabelas[QStringLiteral("dspfonte")] = fontes();
    m_banco->tabelas[QStringLiteral("dspempreendimento")] = amostras::empreendimentos();
    m_porta = 0;
    reiniciarServidor();
    m_mensagens.clear();
}

void TstConexao::cleanup()
{
    // The server goes first: its session factory holds a pointer into m_banco, which must not be
    // gone before it.
    m_servidor.reset();
    m_banco.reset();
}

void TstConexao::reiniciarServidor()
{
    // The old server is dropped before the new one starts on the same port, so the two never hold
    // it at once.
    m_servidor.reset();
    BancoMemoria *banco = m_banco.get();
    // Each connection gets a new SessaoMemoria over the same bank, so a restart loses sessions and
    // their open transactions but no stored rows.
    m_servidor = std::make_unique<remote::Servidor>(
        [banco](const remote::InfoConexao &) { return std::make_unique<SessaoMemoria>(*banco); });
    m_servidor->iniciar(QHostAddress::LocalHost, m_porta);
    // Kept so that a later restart listens where the broker first connected, letting it reconnect
    // without knowing of the restart.
    m_porta = m_servidor->porta();
}

void TstConexao::conectar(ConnectionBroker &broker)
{
    // Runs once connected: a Login call whose first answer element must read "OK", else
    // ErroChamada propagates out of conectar and the broker is not usable.
    broker.AfterConnect = [](ConnectionBroker &b) {
        const QCborArray r = b.chamar(QStringLiteral("Login"),
            {QStringLiteral("admin"), QString(), QString(), QString(), QString(), QString(),
                QString(), QString(), QString()});
        if (r.at(0).toString() != QLatin1String("OK"))
            throw remote::ErroChamada(QStringLiteral("login recusado"));
    };
    broker.conectar(QStringLiteral("127.0.0.1"), m_porta);
}

void TstConexao::abrir(ClientDataSet &ds, ConnectionBroker &broker, const char *provider)
{
    ds.setRemoteServer(&broker);
    ds.setProviderName(QString::fromLatin1(provider));
    ds.open();
}

void TstConexao::reconciliar(ClientDataSet &ds, ConnectionBroker &broker)
{
    // On the first refused row the handler rolls the server's transaction back, records the
    // message and aborts silently, so the apply stops at that row.
    ds.OnReconcileError = [this, &broker](ClientDataSet &, const ReconcileError &e) {
        broker.chamar(QStringLiteral("RollBack"));
        m_mensagens << e.message;
        silentAbort();
        return ReconcileAction::Abort;
    };
}

void TstConexao::abreComParametros()
{
    ConnectionBroker broker;
    conectar(broker);
    ClientDataSet ds;
    ds.setRemoteServer(&broker);
    ds.setProviderName(QStringLiteral("dspInsumo"));
    // The provider is asked for its parameters before opening: one, named in upper case.
    ds.fetchParams();
    QCOMPARE(int(ds.params().size()), 1);
    QCOMPARE(ds.params().at(0).first, QStringLiteral("INSU_NR_CODIGO"));
    // Set by its lower-case name; the match ignores case, and the provider then returns only code
    // 4.
    ds.setParam(QStringLiteral("insu_nr_codigo"), qint64(4));
    ds.open();
    QCOMPARE(ds.recordCount(), 1);
    QCOMPARE(
        ds.fieldByName(QStringLiteral("insu_tx_descricao"))->asString(), QStringLiteral("brita"));

    // Someone else's change shows after a refresh; the cursor stays on the same key.
    ds.setParam(QStringLiteral("insu_nr_codigo"), Value());
    ds.refresh();
    QCOMPARE(ds.recordCount(), 4);
    ds.locate(QStringLiteral("insu_nr_codigo"), {qint64(2)});
    {
        // The bank is edited directly under its mutex, as another client's change. Row 2 of the
        // stored table is code 2, the row the cursor was put on, so the refresh must keep the
        // cursor there to read the new text.
        QMutexLocker trava(&m_banco->mutex);
        std::get<QString>(m_banco->tabelas[QStringLiteral("dspinsumo")].rows[2][1])
            = QStringLiteral("Água potável");
    }
    ds.refresh();
    QCOMPARE(ds.fieldByName(QStringLiteral("insu_tx_descricao"))->asString(),
        QStringLiteral("Água potável"));

    // An unknown provider: the server's message.
    ClientDataSet outro;
    outro.setRemoteServer(&broker);
    outro.setProviderName(QStringLiteral("dspNada"));
    // The open fails with the server's error, and the dataset is not left half open.
    QVERIFY_THROWS_EXCEPTION(remote::ErroChamada, outro.open());
    QVERIFY(!outro.active());
}

void TstConexao::tresNiveisNumaTransacao()
{
    ConnectionBroker broker;
    conectar(broker);
    TresNiveis niveis;
    auto &[empr, obra, orca] = niveis;
    niveis.abrir(broker);
    reconciliar(empr, broker);

    niveis.editar();
    // Two changes: the edited first undertaking, carrying its work and budget changes, and the new
    // undertaking 3.
    QCOMPARE(empr.changeCount(), 2);

    broker.StartTransaction();
    // -1 sets no limit on errors; 0 errors returned means every row was accepted.
    QCOMPARE(empr.applyUpdates(-1), 0);
    // Applied but not committed: the change log stays until the commit.
    QCOMPARE(empr.changeCount(), 2);
    broker.Commit();
    QCOMPARE(empr.changeCount(), 0);
    QVERIFY(m_mensagens.isEmpty());

    TresNiveis relidos;
    auto &[empr2, obra2, orca2] = relidos;
    relidos.abrir(broker);
    // A fresh set of datasets reads back what was committed: two undertakings plus the new one.
    QCOMPARE(empr2.recordCount(), 3);
    QCOMPARE(empr2.fieldByName(QStringLiteral("empr_tx_descricao"))->asString(),
        QStringLiteral("Escola"));
    QVERIFY(obra2.locate(QStringLiteral("obra_nr_codigo"), {qint64(2)}));
    QCOMPARE(obra2.fieldByName(QStringLiteral("obra_tx_descricao"))->asString(),
        QStringLiteral("Bloco B"));
    // The work with code 2 had budget rows 1 and 2. Row 1 was deleted and row 3 added, so 2 and 3
    // remain, in that order.
    QCOMPARE(orca2.recordCount(), 2);
    QCOMPARE(orca2.fieldByName(QStringLiteral("orca_nr_codigo"))->asInteger(), 2);
    orca2.last();
    QCOMPARE(orca2.fieldByName(QStringLiteral("orca_tx_descricao"))->asString(),
        QStringLiteral("Pintura"));
    // The last undertaking is the new one, with one work holding one budget row.
    empr2.last();
    QCOMPARE(obra2.recordCount(), 1);
    QCOMPARE(orca2.recordCount(), 1);
}

void TstConexao::recusaNoSegundoConjunto()
{
    ConnectionBroker broker;
    conectar(broker);
    ClientDataSet insumo, fonte;
    abrir(insumo, broker, "dspInsumo");
    abrir(fonte, broker, "dspFonte");
    insumo.edit();
    insumo.fieldByName(QStringLiteral("insu_tx_descricao"))
        ->setAsString(QStringLiteral("Cimento CP-V"));
    fonte.append();
    fonte.fieldByName(QStringLiteral("font_sg_fonte"))->setAsString(QStringLiteral("SINAPI"));
    fonte.fieldByName(QStringLiteral("font_tx_descricao"))->setAsString(QStringLiteral("RECUSAR"));

    // salvarComoJanela saves both datasets. The refusal of the "RECUSAR" source rolls back the
    // whole save, so the first dataset's description never reaches the bank, and neither log is
    // emptied.
    QVERIFY(!salvarComoJanela(broker, {&insumo, &fonte}, &m_mensagens));
    QCOMPARE(m_mensagens, QStringList {QStringLiteral("Valor recusado pelo banco de dados.")});
    QCOMPARE(insumo.changeCount(), 1);
    QCOMPARE(fonte.changeCount(), 1);
    QCOMPARE(std::get<QString>(m_banco->tabela(QStringLiteral("dspInsumo")).rows[0][1]),
        QStringLiteral("Cimento"));

    // Corrected, the next save stores both.
    fonte.edit();
    fonte.fieldByName(QStringLiteral("font_tx_descricao"))->setAsString(QStringLiteral("Federal"));
    QVERIFY(salvarComoJanela(broker, {&insumo, &fonte}));
    QCOMPARE(insumo.changeCount(), 0);
    QCOMPARE(fonte.changeCount(), 0);
    QCOMPARE(std::get<QString>(m_banco->tabela(QStringLiteral("dspInsumo")).rows[0][1]),
        QStringLiteral("Cimento CP-V"));
    // The original source and "SINAPI", now accepted.
    QCOMPARE(m_banco->tabela(QStringLiteral("dspFonte")).rows.size(), size_t(2));
}

void TstConexao::servidorSomeDuranteASalvacao_data()
{
    QTest::addColumn<bool>("reiniciar");
    QTest::newRow("no answer in time during the second apply") << false;
    QTest::newRow("server restarted between the applies") << true;
}

void TstConexao::servidorSomeDuranteASalvacao()
{
    QFETCH(bool, reiniciar);
    ConnectionBroker broker;
    conectar(broker);
    ClientDataSet insumo, fonte;
    abrir(insumo, broker, "dspInsumo");
    abrir(fonte, broker, "dspFonte");
    insumo.append();
    insumo.fieldByName(QStringLiteral("insu_nr_codigo"))->setAsInteger(10);
    insumo.fieldByName(QStringLiteral("insu_tx_descricao"))->setAsString(QStringLiteral("Cal"));
    insumo.post();
    fonte.append();
    fonte.fieldByName(QStringLiteral("font_sg_fonte"))->setAsString(QStringLiteral("SINAPI"));
    fonte.post();
    // First case: the source provider waits 1500 ms while the broker gives up after 300 ms, so the
    // second apply times out. Second case: the restart drops the session holding the transaction.
    if (!reiniciar) {
        m_banco->provedorLento = QStringLiteral("dspfonte");
        m_banco->esperaMs = 1500;
        broker.definirTempoChamada(300);
    }

    QString erro;
    try {
        broker.StartTransaction();
        // The first apply succeeds inside the transaction, so its row is stored but not committed.
        QCOMPARE(insumo.applyUpdates(-1), 0);
        if (reiniciar)
            reiniciarServidor();
        fonte.applyUpdates(-1);
        broker.Commit();
    } catch (const remote::ErroConexao &e) {
        erro = e.mensagem();
    }
    // Either way the broker reports ErroConexao, ends up disconnected and outside any transaction,
    // and both change logs keep their row.
    QVERIFY2(!erro.isEmpty(), "the caller must be told");
    QVERIFY(!broker.conectado());
    QVERIFY(!broker.emTransacao());
    QCOMPARE(insumo.changeCount(), 1);
    QCOMPARE(fonte.changeCount(), 1);
    m_servidor->parar(); // every session ended: their brackets rolled back
    reiniciarServidor();
    // Code 10, applied but never committed, is absent from the bank once the sessions are gone.
    QCOMPARE(contar(m_banco->tabela(QStringLiteral("dspInsumo")), 0, qint64(10)), 0);

    m_banco->provedorLento.clear();
    // The delay and timeout are lifted before reconnecting, so the repeated save can finish.
    broker.definirTempoChamada(10'000);
    conectar(broker);
    QVERIFY(salvarComoJanela(broker, {&insumo, &fonte}));
    QCOMPARE(insumo.changeCount(), 0);
    QCOMPARE(fonte.changeCount(), 0);
    QCOMPARE(contar(m_banco->tabela(QStringLiteral("dspInsumo")), 0, qint64(10)), 1);
    QCOMPARE(contar(m_banco->tabela(QStringLiteral("dspFonte")), 0, QStringLiteral("SINAPI")), 1);
}

void TstConexao::foraDaTransacaoMesclaAoAplicar()
{
    ConnectionBroker broker;
    conectar(broker);
    ClientDataSet insumo;
    abrir(insumo, broker, "dspInsumo");
    QStringList vistos;
    // The handler runs with the dataset on the refused row, so the field reads "RECUSAR". Skip
    // leaves that row pending and lets the apply go on.
    insumo.OnReconcileError = [&vistos](ClientDataSet &ds, const ReconcileError &e) {
        vistos << ds.fieldByName(QStringLiteral("insu_tx_descricao"))->asString() + QLatin1Char(':')
                + e.message;
        return ReconcileAction::Skip;
    };
    insumo.edit();
    insumo.fieldByName(QStringLiteral("insu_tx_descricao"))
        ->setAsString(QStringLiteral("Cimento 2"));
    insumo.next();
    insumo.edit();
    insumo.fieldByName(QStringLiteral("insu_tx_descricao"))->setAsString(QStringLiteral("RECUSAR"));
    insumo.post();

    // Over the limit of errors nothing is stored and everything stays pending.
    QCOMPARE(insumo.applyUpdates(0), 1);
    QCOMPARE(insumo.changeCount(), 2);
    QCOMPARE(std::get<QString>(m_banco->tabela(QStringLiteral("dspInsumo")).rows[0][1]),
        QStringLiteral("Cimento"));
    // Without a limit the good row is stored at once and leaves the log; the refused one stays.
    QCOMPARE(insumo.applyUpdates(-1), 1);
    QCOMPARE(insumo.changeCount(), 1);
    QCOMPARE(insumo.updateStatus(), UpdateStatus::Modified);
    QCOMPARE(std::get<QString>(m_banco->tabela(QStringLiteral("dspInsumo")).rows[0][1]),
        QStringLiteral("Cimento 2"));
    // One message per apply, each seen on the refused row.
    QCOMPARE(vistos,
        (QStringList {"RECUSAR:Valor recusado pelo banco de dados.",
            "RECUSAR:Valor recusado pelo banco de dados."}));
}

void TstConexao::mesclaGuardaOQueFoiEnviado_data()
{
    QTest::addColumn<bool>("colchete");
    QTest::newRow("fora de transação") << false;
    QTest::newRow("duas aplicações numa transação") << true;
}

// After the merge the dataset reads, from its table, what the server stored: every cell the
// applies wrote, the others as they were.
void TstConexao::mesclaGuardaOQueFoiEnviado()
{
    QFETCH(bool, colchete);
    ConnectionBroker broker;
    conectar(broker);
    ClientDataSet insumo;
    abrir(insumo, broker, "dspInsumo");
    Field *descricao = insumo.fieldByName(QStringLiteral("insu_tx_descricao"));
    Field *preco = insumo.fieldByName(QStringLiteral("insu_vl_preco"));
    insumo.edit();
    descricao->setAsString(QStringLiteral("Cimento CP II"));
    preco->setAsDecimal(Decimal {3310, 2});
    insumo.post();
    // With the bracket, the first apply stores description and price inside the transaction, and
    // the price is then changed again before a second apply.
    if (colchete) {
        broker.StartTransaction();
        QCOMPARE(insumo.applyUpdates(-1), 0);
        // Sent again against what the transaction holds: only the price differs from it.
        insumo.edit();
        preco->setAsDecimal(Decimal {3400, 2});
        insumo.post();
    }
    QCOMPARE(insumo.applyUpdates(-1), 0);
    if (colchete)
        broker.Commit();
    QCOMPARE(insumo.changeCount(), 0);
    const packet::Dataset banco = m_banco->tabela(QStringLiteral("dspInsumo"));
    // Every row of the dataset equals the bank's, so the merge took exactly what was stored: 34,00
    // after the second apply, 33,10 without it.
    QVERIFY(insumo.data().rows == banco.rows);
    QCOMPARE(banco.rows[0][1], Value(QStringLiteral("Cimento CP II")));
    QCOMPARE(banco.rows[0][2], Value(Decimal {colchete ? 3400 : 3310, 2}));
    // The next change is sent against those values.
    insumo.edit();
    insumo.fieldByName(QStringLiteral("insu_dt_cadastro"))->setAsDate(QDate(2025, 1, 2));
    insumo.post();
    // The new date change's original row is the stored row, so later applies compare against the
    // committed values.
    QVERIFY(insumo.delta().rows.at(0).original == banco.rows[0]);
}

void TstConexao::linhaAninhadaRecusadaFicaPendente()
{
    ConnectionBroker broker;
    conectar(broker);
    TresNiveis niveis;
    auto &[empr, obra, orca] = niveis;
    niveis.abrir(broker);
    int erros = 0;
    // Refused inserts are skipped and left pending; any other refusal aborts. Only the "RECUSAR"
    // budget row is refused here, so the counter ends at 1.
    empr.OnReconcileError = [&erros](ClientDataSet &, const ReconcileError &e) {
        ++erros;
        return e.updateKind == packet::Change::Insert ? ReconcileAction::Skip
                                                      : ReconcileAction::Abort;
    };
    empr.edit();
    empr.fieldByName(QStringLiteral("empr_tx_descricao"))->setAsString(QStringLiteral("Posto"));
    // The new budget row goes under the last work (code 2) of the first undertaking, which already
    // holds two rows.
    obra.last();
    orca.append();
    orca.fieldByName(QStringLiteral("empr_nr_codigo"))->setAsInteger(1);
    orca.fieldByName(QStringLiteral("obra_nr_codigo"))->setAsInteger(2);
    orca.fieldByName(QStringLiteral("orca_nr_codigo"))->setAsInteger(7);
    orca.fieldByName(QStringLiteral("orca_tx_descricao"))->setAsString(QStringLiteral("RECUSAR"));
    empr.post();

    broker.StartTransaction();
    QCOMPARE(empr.applyUpdates(-1), 1);
    broker.Commit();
    QCOMPARE(erros, 1);
    // The master's own change is stored and merged; the refused row two levels down stays.
    QCOMPARE(empr.changeCount(), 1);
    QCOMPARE(empr.updateStatus(), UpdateStatus::Unmodified);
    QCOMPARE(orca.recordCount(), 3);
    orca.last();
    QCOMPARE(orca.updateStatus(), UpdateStatus::Inserted);
    const packet::Dataset t = m_banco->tabela(QStringLiteral("dspEmpreendimento"));
    QCOMPARE(std::get<QString>(t.rows[0][1]), QStringLiteral("Posto"));

    // The cursor of orca is on the pending insert; changing its text and posting through the
    // master lets the next save store it.
    orca.edit();
    orca.fieldByName(QStringLiteral("orca_tx_descricao"))->setAsString(QStringLiteral("Muro"));
    empr.post();
    QVERIFY(salvarComoJanela(broker, {&empr}));
    QCOMPARE(empr.changeCount(), 0);
    const packet::Dataset gravado = m_banco->tabela(QStringLiteral("dspEmpreendimento"));
    // Work index 1 of the first undertaking (code 2), nested column 3: its two rows plus the saved
    // one.
    const auto &obras = *std::get<packet::DatasetPtr>(gravado.rows[0][2]);
    QCOMPARE(std::get<packet::DatasetPtr>(obras.rows[1][3])->rows.size(), size_t(3));
}

void TstConexao::duasAplicacoesNaMesmaTransacao()
{
    ConnectionBroker broker;
    conectar(broker);
    ClientDataSet insumo;
    abrir(insumo, broker, "dspInsumo");
    Field *codigo = insumo.fieldByName(QStringLiteral("insu_nr_codigo"));
    Field *descricao = insumo.fieldByName(QStringLiteral("insu_tx_descricao"));
    const auto novo = [&](qint64 c, const char *d) {
        insumo.append();
        codigo->setAsInteger(c);
        descricao->setAsString(QString::fromUtf8(d));
        insumo.post();
    };

    broker.StartTransaction();
    novo(10, "Cal");
    insumo.setRecNo(2);
    insumo.edit();
    descricao->setAsString(QStringLiteral("Areia média"));
    // Both the insert of 10 and the first edit of row 2 (code 1) go to the server inside the
    // transaction and stay in the log until the commit.
    QCOMPARE(insumo.applyUpdates(-1), 0);
    // Sent rows go again only when changed again, against what the transaction holds.
    insumo.edit();
    descricao->setAsString(QStringLiteral("Areia grossa"));
    insumo.post();
    novo(11, "Gesso");
    insumo.locate(QStringLiteral("insu_nr_codigo"), {qint64(10)});
    insumo.deleteRecord();
    // Three rows: row 2 modified against "Areia média", which the transaction holds; a delete of
    // 10, sent earlier as an insert; and the new 11 as an insert.
    const packet::Delta d = insumo.delta();
    QCOMPARE(int(d.rows.size()), 3);
    QCOMPARE(d.rows[0].change, packet::Change::Modify);
    QCOMPARE(d.rows[0].original[1], Value(QStringLiteral("Areia média")));
    QCOMPARE(d.rows[1].change, packet::Change::Delete);
    QCOMPARE(d.rows[1].original[1], Value(QStringLiteral("Cal")));
    QCOMPARE(d.rows[2].change, packet::Change::Insert);
    QCOMPARE(insumo.applyUpdates(-1), 0);
    broker.Commit();
    QCOMPARE(insumo.changeCount(), 0);
    const packet::Dataset t = m_banco->tabela(QStringLiteral("dspInsumo"));
    // After the commit, 10 is gone, 11 is stored and row 2 holds the second text.
    QCOMPARE(contar(t, 0, qint64(10)), 0);
    QCOMPARE(contar(t, 0, qint64(11)), 1);
    QCOMPARE(contar(t, 1, QStringLiteral("Areia grossa")), 1);

    // A row inserted and deleted in a transaction rolled back never existed.
    broker.StartTransaction();
    novo(12, "Brita 1");
    QCOMPARE(insumo.applyUpdates(-1), 0);
    insumo.deleteRecord();
    // After the apply, deleting the new row leaves one pending change: the delete of a row the
    // transaction already holds.
    QCOMPARE(insumo.changeCount(), 1);
    broker.Rollback();
    // The rollback removes the row from the server and from the log, so neither the insert nor its
    // delete is left behind.
    QCOMPARE(insumo.changeCount(), 0);
    QCOMPARE(contar(m_banco->tabela(QStringLiteral("dspInsumo")), 0, qint64(12)), 0);
}

// The delta an apply writes straight from the change log is the bytes of the dataset's delta.
void TstConexao::deltaEnviadoIgualAoGeral_data()
{
    QTest::addColumn<QString>("caso");
    QTest::newRow("three levels edited") << "niveis";
    QTest::newRow("master deleted with its details") << "exclusao";
    QTest::newRow("second apply in a transaction") << "transacao";
    QTest::newRow("cells written, set back, cancelled, kept past a commit") << "escritas";
}

void TstConexao::deltaEnviadoIgualAoGeral()
{
    QFETCH(QString, caso);
    ConnectionBroker broker;
    conectar(broker);
    // The expected bytes are taken before applying. The bank records each delta it receives, and
    // the last one must match them exactly, with no errors.
    const auto aplicar = [this](ClientDataSet &ds) {
        const QByteArray esperado = packet::encodeDelta(ds.delta());
        return ds.applyUpdates(-1) == 0 && m_banco->deltas.back() == esperado;
    };
    if (caso == "niveis" || caso == "exclusao") {
        TresNiveis niveis;
        niveis.abrir(broker);
        if (caso == "niveis") {
            niveis.editar();
        } else {
            // Deleting the first undertaking sends one delta holding its works and their budget
            // rows.
            niveis.empr.first();
            niveis.empr.deleteRecord();
        }
        QVERIFY(aplicar(niveis.empr));
        return;
    }
    ClientDataSet insumo;
    abrir(insumo, broker, "dspInsumo");
    Field *descricao = insumo.fieldByName(QStringLiteral("insu_tx_descricao"));
    Field *preco = insumo.fieldByName(QStringLiteral("insu_vl_preco"));
    if (caso == "escritas") {
        // A cell written with its own value, one changed, one written in a cancelled edit.
        insumo.setRecNo(2);
        insumo.edit();
        // Writing a cell with its own value, then a cancelled edit: neither may add to what is
        // sent; only the price does.
        descricao->setAsString(descricao->asString());
        preco->setAsDecimal(vosk::Decimal {777, 2});
        insumo.post();
        insumo.edit();
        descricao->setAsString(QStringLiteral("Desistida"));
        insumo.cancel();
        broker.StartTransaction();
        QVERIFY(aplicar(insumo));
        // Changed again after it was sent: the commit keeps the current values over what the
        // transaction stored, and the next apply goes against that.
        insumo.edit();
        descricao->setAsString(QStringLiteral("Depois do envio"));
        insumo.post();
        broker.Commit();
        // After the commit the second edit is the one pending change, sent against the stored
        // values, so the bank ends with that text once.
        QCOMPARE(insumo.changeCount(), 1);
        QVERIFY(aplicar(insumo));
        QCOMPARE(contar(m_banco->tabela(QStringLiteral("dspInsumo")), 1,
                     QStringLiteral("Depois do envio")),
            1);
        return;
    }
    broker.StartTransaction();
    insumo.append();
    insumo.fieldByName(QStringLiteral("insu_nr_codigo"))->setAsInteger(10);
    descricao->setAsString(QStringLiteral("Cal"));
    insumo.post();
    insumo.setRecNo(3);
    insumo.edit();
    descricao->setAsString(QStringLiteral("Água potável"));
    preco->setAsDecimal(vosk::Decimal {1234, 2});
    insumo.post();
    QVERIFY(aplicar(insumo));
    // Against what the transaction holds: the rows sent, changed again or deleted.
    insumo.edit();
    preco->clear();
    insumo.post();
    insumo.locate(QStringLiteral("insu_nr_codigo"), {qint64(10)});
    insumo.deleteRecord();
    QVERIFY(aplicar(insumo));
    broker.Commit();
}

QTEST_GUILESS_MAIN(TstConexao)
#include "tst_conexao.moc"
