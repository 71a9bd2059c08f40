// The data layer against the real server: its session, its providers, an embedded database.

#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "packet/PacketCodec.h"
#include "remote/Erros.h"
#include "remote/Mensagens.h"
#include "tests/data/EntrarComBroker.h"
#include "tests/data/SalvarJanela.h"
#include "tests/server/Amostras.h"
#include "tests/server/ServidorDeTeste.h"

#include <QTest>

using namespace vosk;
using namespace vosk::data;
using packet::Value;

namespace {

// The first dataset field of an open dataset: the nested level below it.
QString campoAninhado(const ClientDataSet &ds)
{
    // Fields are scanned in order, so the first Dataset-typed field wins; an empty name comes back
    // when there is none, which insumoEmTresNiveis checks before using the third level.
    for (int i = 0; i < ds.fieldCount(); ++i) {
        if (ds.field(i)->dataType() == packet::FieldType::Dataset)
            return ds.field(i)->fieldName();
    }
    return {};
}

} // namespace

class TstServidor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void insumoEmTresNiveis();
    void recusaNoSegundoConjunto();
    void selectNoConjunto();

private:
    void conectar(ConnectionBroker &broker);

    // Created once in initTestCase and shared by every test, so rows that one test saves remain
    // for the tests after it.
    std::unique_ptr<ServidorDeTeste> m_srv;
    // Collects the messages salvarComoJanela reports; it is cleared before the save whose message
    // count is checked.
    QStringList m_mensagens;
};

void TstServidor::initTestCase()
{
    m_srv = std::make_unique<ServidorDeTeste>();
    // If the server did not start, its error text becomes the failure message, and QtTest then
    // runs none of the other tests.
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    m_srv->criarUsuario(
        QStringLiteral("chefe"), QStringLiteral("mandar"), QStringLiteral("ro_admin"));
    // Seeds input 10, which both save tests open through dspInsumo; the insert after it gives
    // tb_fonte another row.
    amostras::insumo(*m_srv, 10, true);
    m_srv->executar(QStringLiteral("INSERT INTO tb_fonte VALUES ('DUVAK', 'Fonte do órgão', 'N')"));
}

void TstServidor::conectar(ConnectionBroker &broker)
{
    entrarComBroker(broker, m_srv->porta(), QStringLiteral("chefe"), QStringLiteral("mandar"));
}

void TstServidor::insumoEmTresNiveis()
{
    ConnectionBroker broker;
    conectar(broker);
    ClientDataSet insumo, preco, terceiro;
    insumo.setRemoteServer(&broker);
    insumo.setProviderName(QStringLiteral("dspInsumo"));
    // fetchParams takes the provider's parameter list before the values are set; the other save
    // test sets upper-case names without it.
    insumo.fetchParams();
    insumo.setParam(QStringLiteral("font_sg_fonte"), QStringLiteral("VOSK"));
    insumo.setParam(QStringLiteral("insu_nr_codigo"), qint64(10));
    insumo.open();
    QCOMPARE(insumo.recordCount(), 1);
    // setDataSetField makes preco show the nested rows of insumo's current record, here one price
    // row.
    preco.setDataSetField(&insumo, campoAninhado(insumo));
    QCOMPARE(preco.recordCount(), 1);
    const QString nivel3 = campoAninhado(preco);
    QVERIFY2(!nivel3.isEmpty(), "the price rows nest a third level");
    terceiro.setDataSetField(&preco, nivel3);
    QVERIFY(terceiro.recordCount() >= 1);

    insumo.edit();
    insumo.fieldByName(QStringLiteral("insu_tx_descricao"))
        ->setAsString(QStringLiteral("Retroescavadeira 4x4"));
    preco.edit();
    preco.fieldByName(QStringLiteral("inpr_vl_adotado"))->setAsString(QStringLiteral("160,25"));
    // Only the master is posted, yet changeCount is 1 and the query below finds the new price, so
    // the nested edit travels inside the master's change.
    insumo.post();
    QCOMPARE(insumo.changeCount(), 1);
    // salvarComoJanela applies the listed datasets and, when it succeeds, leaves them with no
    // pending changes.
    QVERIFY(salvarComoJanela(broker, {&insumo}));
    QCOMPARE(insumo.changeCount(), 0);

    const packet::Dataset lido = m_srv->consultar(QStringLiteral(
        "SELECT i.insu_tx_descricao, p.inpr_vl_adotado FROM tb_insumo i JOIN tb_insumo_preco p "
        "ON p.font_sg_fonte = i.font_sg_fonte AND p.insu_nr_codigo = i.insu_nr_codigo "
        "WHERE i.font_sg_fonte = 'VOSK' AND i.insu_nr_codigo = 10"));
    QCOMPARE(int(lido.rows.size()), 1);
    QCOMPARE(lido.rows[0][0], Value(QStringLiteral("Retroescavadeira 4x4")));
    // toText writes the decimal with a dot: "160,25" typed into the field is stored as 160.25.
    QCOMPARE(packet::toText(lido.rows[0][1]), QStringLiteral("160.25"));
}

void TstServidor::recusaNoSegundoConjunto()
{
    ConnectionBroker broker;
    conectar(broker);
    ClientDataSet insumo, fonte;
    for (ClientDataSet *ds : {&insumo, &fonte})
        ds->setRemoteServer(&broker);
    insumo.setProviderName(QStringLiteral("dspInsumo"));
    insumo.setParam(QStringLiteral("FONT_SG_FONTE"), QStringLiteral("VOSK"));
    insumo.setParam(QStringLiteral("INSU_NR_CODIGO"), qint64(10));
    insumo.open();
    fonte.setProviderName(QStringLiteral("dspFonte"));
    fonte.open();
    const QString existente = fonte.fieldByName(QStringLiteral("font_sg_fonte"))->asString();
    QVERIFY(!existente.isEmpty());

    insumo.edit();
    insumo.fieldByName(QStringLiteral("insu_sg_unidade"))->setAsString(QStringLiteral("dia"));
    fonte.append();
    fonte.fieldByName(QStringLiteral("font_sg_fonte"))->setAsString(existente); // a repeated key
    fonte.fieldByName(QStringLiteral("font_tx_descricao"))->setAsString(QStringLiteral("Repetida"));
    m_mensagens.clear();
    // The repeated key makes the whole save fail: one message, both datasets keep their change,
    // and the unit 'dia' is absent from the database, so the insumo change did not stay either.
    QVERIFY(!salvarComoJanela(broker, {&insumo, &fonte}, &m_mensagens));
    QCOMPARE(m_mensagens.size(), 1);
    QCOMPARE(insumo.changeCount(), 1);
    QCOMPARE(fonte.changeCount(), 1);
    QCOMPARE(m_srv->contar(QStringLiteral("tb_insumo"), QStringLiteral("insu_sg_unidade = 'dia'")),
        qint64(0));

    // Giving the pending row a new key and saving again applies both datasets, as the two counts
    // show.
    fonte.edit();
    fonte.fieldByName(QStringLiteral("font_sg_fonte"))->setAsString(QStringLiteral("NOVA"));
    QVERIFY(salvarComoJanela(broker, {&insumo, &fonte}, &m_mensagens));
    QCOMPARE(insumo.changeCount(), 0);
    QCOMPARE(fonte.changeCount(), 0);
    QCOMPARE(m_srv->contar(QStringLiteral("tb_insumo"), QStringLiteral("insu_sg_unidade = 'dia'")),
        qint64(1));
    QCOMPARE(m_srv->contar(QStringLiteral("tb_fonte"), QStringLiteral("font_sg_fonte = 'NOVA'")),
        qint64(1));
}

// A Select of many rows of every kind (texts with accents, empty and null, numerics, dates,
// a memo), long enough to leave the server in parts, opened as the windows open it: the dataset
// holds exactly the packet the server sent, and the plain reading of the answer reads the same.
void TstServidor::selectNoConjunto()
{
    ConnectionBroker broker;
    conectar(broker);
    // A cross join of rdb$types with itself, cut to 3000 rows; the ORDER BY over all the columns
    // it uses keeps repeated Selects in one order.
    const QString sql = QStringLiteral(
        "SELECT FIRST 3000 a.rdb$type AS tipo, 'Ação ' || TRIM(a.rdb$type_name) AS texto, "
        "IIF(MOD(a.rdb$type, 3) = 0, NULL, TRIM(b.rdb$field_name)) AS nulo, "
        "IIF(MOD(b.rdb$type, 5) = 0, '', 'x') AS vazio, "
        "CAST(a.rdb$type * 1.25 - b.rdb$type AS NUMERIC(18,2)) AS valor, "
        "CAST(a.rdb$type / 7.0 AS NUMERIC(18,4)) AS quantidade, "
        "DATEADD(a.rdb$type DAY TO DATE '2024-01-31') AS dia, "
        "DATEADD(b.rdb$type MINUTE TO TIMESTAMP '2024-02-29 23:30:00') AS momento, "
        "a.rdb$description AS memo "
        "FROM rdb$types a CROSS JOIN rdb$types b ORDER BY a.rdb$type, b.rdb$type, "
        "a.rdb$field_name, b.rdb$field_name, a.rdb$type_name, b.rdb$type_name");
    ClientDataSet cds;
    cds.setData(broker.Select(sql));

    const std::optional<QByteArray> bytes
        = remote::bytesDoPacote(broker.chamar(QStringLiteral("Select"), {sql, QCborValue()}).at(0));
    QVERIFY(bytes);
    // Over 64 KiB, the answer is large enough to leave the server in more than one part.
    QVERIFY2(bytes->size() > 64 * 1024, "the answer leaves the server in parts");
    packet::Dataset esperado;
    QString erro;
    QVERIFY2(packet::decodeDataset(*bytes, &esperado, &erro), qPrintable(erro));
    QCOMPARE(int(esperado.rows.size()), 3000);
    // The dataset's data, the decoded raw bytes and toDataset of a second Select must all be the
    // same packet.
    QCOMPARE(cds.data(), esperado);
    QCOMPARE(broker.Select(sql).toDataset(), esperado);
    cds.first();
    QVERIFY(cds.fieldByName(QStringLiteral("texto"))->asString().startsWith(u"Ação "));
    QCOMPARE(
        cds.fieldByName(QStringLiteral("texto"))->asString(), packet::toText(esperado.rows[0][1]));
}

QTEST_GUILESS_MAIN(TstServidor)
#include "tst_servidor.moc"
