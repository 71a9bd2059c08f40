// Nested datasets against the real server: dspInsumo with its price rows, their equipment
// costs and the equipment's crew (four levels), opened on a key with no rows and on one with
// rows, then inserted, edited, followed and deleted through the master.

#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "core/Erro.h"
#include "tests/data/EntrarComBroker.h"
#include "tests/data/SalvarJanela.h"
#include "tests/server/Amostras.h"
#include "tests/server/ServidorDeTeste.h"

#include <QTemporaryDir>
#include <QTest>

using namespace vosk;
using namespace vosk::data;
using packet::Value;

namespace {

const QString Fonte = QStringLiteral("VOSK");
const int CodigoComLinhas = 10;
const int CodigoVazio = 77;

// The four levels of dspInsumo on a connection of their own, opened the way a window opens
// them.
struct Insumo
{
    ConnectionBroker broker;
    ClientDataSet insumo, preco, equipamento, mao;

    Insumo(const ServidorDeTeste &srv, int codigo)
    {
        entrarComBroker(broker, srv.porta(), QStringLiteral("chefe"), QStringLiteral("mandar"));
        insumo.setRemoteServer(&broker);
        insumo.setProviderName(QStringLiteral("dspInsumo"));
        insumo.setParam(QStringLiteral("font_sg_fonte"), Fonte);
        insumo.setParam(QStringLiteral("insu_nr_codigo"), qint64(codigo));
        preco.setDataSetField(&insumo, QStringLiteral("qryInsumoPreco"));
        equipamento.setDataSetField(&preco, QStringLiteral("qryInsumoPrecoEquipamento"));
        mao.setDataSetField(&equipamento, QStringLiteral("qryInsumoPrecoEquipMaoObra"));
        insumo.open();
    }
};

void definir(ClientDataSet &ds, const char *campo, const Value &valor)
{
    ds.fieldByName(QLatin1String(campo))->setValue(valor);
}

void chaveDoInsumo(ClientDataSet &ds, int codigo)
{
    definir(ds, "font_sg_fonte", Fonte);
    definir(ds, "insu_nr_codigo", qint64(codigo));
}

void chaveDoPeriodo(ClientDataSet &ds, int codigo, int mes)
{
    chaveDoInsumo(ds, codigo);
    definir(ds, "peri_nr_ano", qint64(2024));
    definir(ds, "peri_nr_mes", qint64(mes));
    definir(ds, "peri_nr_ordem", qint64(1));
}

void novoInsumo(ClientDataSet &ds, int codigo)
{
    ds.append();
    chaveDoInsumo(ds, codigo);
    definir(ds, "insu_tx_descricao", QStringLiteral("Trator de esteiras"));
    definir(ds, "insu_tx_descricao_coleta", QStringLiteral("Trator"));
    definir(ds, "insu_sg_unidade", QStringLiteral("h"));
    definir(ds, "insu_sg_unidade_coleta", QStringLiteral("h"));
    definir(ds, "gpin_nr_codigo", qint64(1));
}

// A new input with a price row in `mes`, its equipment cost and one crew row, every level
// appended and posted through its master.
void inserirCompleto(Insumo &i, int codigo, int mes)
{
    novoInsumo(i.insumo, codigo);
    i.preco.append();
    chaveDoPeriodo(i.preco, codigo, mes);
    i.preco.fieldByName(QStringLiteral("inpr_vl_adotado"))->setText(QStringLiteral("210,40"));
    i.equipamento.append();
    chaveDoPeriodo(i.equipamento, codigo, mes);
    i.equipamento.fieldByName(QStringLiteral("ipeq_vl_produtivo"))
        ->setText(QStringLiteral("180,00"));
    definir(i.equipamento, "ineq_vl_potencia", 120.0);
    definir(i.equipamento, "ineq_nr_vida_util", qint64(6));
    definir(i.equipamento, "ineq_nr_horas_trab_ano", qint64(2000));
    definir(i.equipamento, "ineq_vl_coef_manutencao", 0.9);
    definir(i.equipamento, "ineq_vl_residual", qint64(15));
    definir(i.equipamento, "font_sg_fonte_comb", Fonte);
    definir(i.equipamento, "insu_nr_codigo_comb", qint64(900));
    definir(i.equipamento, "ineq_pr_uso_material", 10.0);
    i.mao.append();
    chaveDoPeriodo(i.mao, codigo, mes);
    definir(i.mao, "font_sg_fonte_maodeobra", Fonte);
    definir(i.mao, "insu_nr_codigo_maodeobra", qint64(501));
    definir(i.mao, "inem_qn_quantidade", 2.0);
    i.insumo.post();
}

} // namespace

class TstAninhados : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void abreSemLinhasEmTodosOsNiveis_data();
    void abreSemLinhasEmTodosOsNiveis();
    void insereMestreComDetalhes_data();
    void insereMestreComDetalhes();
    void detalhesSeguemOMestre_data();
    void detalhesSeguemOMestre();
    void editaDetalhePeloMestre();
    void vistasDepoisDeSalvar();
    void excluiMestreComDetalhes();
    void arquivoIdaEVolta_data();
    void arquivoIdaEVolta();

private:
    qint64 linhas(const char *tabela, int codigo);

    std::unique_ptr<ServidorDeTeste> m_srv;
};

void TstAninhados::initTestCase()
{
    m_srv = std::make_unique<ServidorDeTeste>();
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    m_srv->criarUsuario(
        QStringLiteral("chefe"), QStringLiteral("mandar"), QStringLiteral("ro_admin"));
}

// Every test starts from one input with a price row, its equipment cost and a crew of two.
void TstAninhados::init()
{
    m_srv->executar(QStringLiteral("DELETE FROM tb_insumo"));
    amostras::insumo(*m_srv, CodigoComLinhas, true);
}

qint64 TstAninhados::linhas(const char *tabela, int codigo)
{
    return m_srv->contar(QLatin1String(tabela),
        QStringLiteral("font_sg_fonte = 'VOSK' AND insu_nr_codigo = %1").arg(codigo));
}

void TstAninhados::abreSemLinhasEmTodosOsNiveis_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<int>("esperado"); // rows at every level
    QTest::newRow("empty key") << CodigoVazio << 0;
    QTest::newRow("full key") << CodigoComLinhas << 1;
}

// An empty key leaves the middle levels without a row store: they open empty, with their
// fields, and say so instead of failing.
void TstAninhados::abreSemLinhasEmTodosOsNiveis()
{
    QFETCH(int, codigo);
    QFETCH(int, esperado);
    Insumo i(*m_srv, codigo);
    for (ClientDataSet *ds : {&i.insumo, &i.preco, &i.equipamento}) {
        QVERIFY(ds->active());
        QCOMPARE(ds->recordCount(), esperado);
        QVERIFY(ds->findField(QStringLiteral("insu_nr_codigo")));
    }
    QCOMPARE(i.mao.recordCount(), esperado * 2);
    QVERIFY(i.mao.findField(QStringLiteral("inem_qn_quantidade")));
    QCOMPARE(i.mao.data().fields.size(), i.mao.fieldCount());
    QCOMPARE(i.equipamento.changeCount(), 0);
    if (esperado == 0)
        QVERIFY_THROWS_EXCEPTION(Erro, i.equipamento.append());
    i.insumo.close();
    i.insumo.open();
    QCOMPARE(i.equipamento.recordCount(), esperado);
}

void TstAninhados::insereMestreComDetalhes_data()
{
    abreSemLinhasEmTodosOsNiveis_data();
}

void TstAninhados::insereMestreComDetalhes()
{
    QFETCH(int, codigo);
    QFETCH(int, esperado);
    Insumo i(*m_srv, codigo);
    const int novo = codigo == CodigoVazio ? CodigoVazio : 11;
    inserirCompleto(i, novo, 6);
    QCOMPARE(i.insumo.recordCount(), esperado + 1);
    QVERIFY(salvarComoJanela(i.broker, {&i.insumo}));
    QCOMPARE(i.insumo.changeCount(), 0);
    QCOMPARE(linhas("tb_insumo", novo), qint64(1));
    QCOMPARE(linhas("tb_insumo_preco", novo), qint64(1));
    QCOMPARE(linhas("tb_insumo_preco_equipamento", novo), qint64(1));
    QCOMPARE(linhas("tb_insumo_preco_equip_mao", novo), qint64(1));
    const packet::Dataset lido = m_srv->consultar(QStringLiteral(
        "SELECT p.inpr_vl_adotado, e.ipeq_vl_produtivo FROM tb_insumo_preco p JOIN "
        "tb_insumo_preco_equipamento e ON e.font_sg_fonte = p.font_sg_fonte AND e.insu_nr_codigo "
        "= p.insu_nr_codigo AND e.peri_nr_mes = p.peri_nr_mes WHERE p.insu_nr_codigo = %1")
                                                      .arg(novo));
    QCOMPARE(packet::toText(lido.rows.at(0).at(0)), QStringLiteral("210.40"));
    QCOMPARE(packet::toText(lido.rows.at(0).at(1)), QStringLiteral("180.00"));
    QCOMPARE(linhas("tb_insumo_preco_equip_mao", CodigoComLinhas), qint64(2));
}

void TstAninhados::detalhesSeguemOMestre_data()
{
    abreSemLinhasEmTodosOsNiveis_data();
}

// Two masters in the dataset (the one read, if any, and new ones): each level shows the rows
// of its master's current row, wherever the cursor goes.
void TstAninhados::detalhesSeguemOMestre()
{
    QFETCH(int, codigo);
    Insumo i(*m_srv, codigo);
    inserirCompleto(i, 20, 7);
    novoInsumo(i.insumo, 21); // no price rows
    i.insumo.post();
    int rolagens = 0;
    i.mao.AfterScroll = [&rolagens](ClientDataSet &) { ++rolagens; };

    const auto codigoDe = [](ClientDataSet &ds) {
        return ds.isEmpty() ? -1 : ds.fieldByName(QStringLiteral("insu_nr_codigo"))->asInteger();
    };
    for (i.insumo.first(); !i.insumo.eof(); i.insumo.next()) {
        const qint64 atual = codigoDe(i.insumo);
        const int esperado = atual == 21 ? 0 : 1;
        QCOMPARE(i.preco.recordCount(), esperado);
        QCOMPARE(i.equipamento.recordCount(), esperado);
        QCOMPARE(i.mao.recordCount(), atual == CodigoComLinhas ? 2 : esperado);
        if (esperado) {
            QCOMPARE(codigoDe(i.preco), atual);
            QCOMPARE(codigoDe(i.equipamento), atual);
            QCOMPARE(codigoDe(i.mao), atual);
        }
    }
    QVERIFY(rolagens > 0);
    i.insumo.last();
    QVERIFY(i.preco.isEmpty());
    QVERIFY(i.equipamento.isEmpty());
    QVERIFY(i.mao.isEmpty());
    QVERIFY_THROWS_EXCEPTION(Erro, i.mao.append());
}

void TstAninhados::editaDetalhePeloMestre()
{
    Insumo i(*m_srv, CodigoComLinhas);
    QVERIFY(i.mao.locate(QStringLiteral("insu_nr_codigo_maodeobra"), {qint64(502)}));
    i.mao.edit();
    definir(i.mao, "inem_qn_quantidade", 3.5);
    i.equipamento.edit();
    i.equipamento.fieldByName(QStringLiteral("ipeq_vl_produtivo"))
        ->setText(QStringLiteral("99,99"));
    QCOMPARE(i.insumo.state(), DataSetState::Edit); // put into edit by its details
    i.insumo.post();
    QCOMPARE(i.insumo.changeCount(), 1);
    QVERIFY(salvarComoJanela(i.broker, {&i.insumo}));
    QCOMPARE(i.insumo.changeCount(), 0);
    QCOMPARE(m_srv->contar(QStringLiteral("tb_insumo_preco_equip_mao"),
                 QStringLiteral("insu_nr_codigo_maodeobra = 502 AND inem_qn_quantidade = 3.5")),
        qint64(1));
    QCOMPARE(m_srv->contar(QStringLiteral("tb_insumo_preco_equipamento"),
                 QStringLiteral("ipeq_vl_produtivo = 99.99")),
        qint64(1));
    QCOMPARE(linhas("tb_insumo_preco_equip_mao", CodigoComLinhas), qint64(2));
}

// After a save of edits alone the detail keeps its rows and its cursor, each with its new value;
// after one that deletes a row, the others.
void TstAninhados::vistasDepoisDeSalvar()
{
    Insumo i(*m_srv, CodigoComLinhas);
    const auto quantidade = [&i](int mao, double q) {
        QVERIFY(i.mao.locate(QStringLiteral("insu_nr_codigo_maodeobra"), {qint64(mao)}));
        i.mao.edit();
        definir(i.mao, "inem_qn_quantidade", q);
        i.insumo.post();
    };
    quantidade(502, 4.0);
    i.insumo.applyUpdates(0);
    QCOMPARE(i.insumo.changeCount(), 0);
    QCOMPARE(i.mao.recordCount(), 2);
    QCOMPARE(i.mao.fieldByName(QStringLiteral("insu_nr_codigo_maodeobra"))->asInteger(), 502);
    QCOMPARE(i.mao.fieldByName(QStringLiteral("inem_qn_quantidade"))->asFloat(), 4.0);

    // A row deleted and one edited: the deleted one leaves the store, the view is built again.
    quantidade(501, 5.0);
    i.mao.last();
    i.mao.deleteRecord();
    i.insumo.post();
    i.insumo.applyUpdates(0);
    QCOMPARE(i.mao.recordCount(), 1);
    QCOMPARE(i.mao.fieldByName(QStringLiteral("insu_nr_codigo_maodeobra"))->asInteger(), 501);
    QCOMPARE(linhas("tb_insumo_preco_equip_mao", CodigoComLinhas), qint64(1));
}

void TstAninhados::excluiMestreComDetalhes()
{
    Insumo i(*m_srv, CodigoComLinhas);
    i.insumo.deleteRecord();
    QVERIFY(i.insumo.isEmpty());
    QVERIFY(i.mao.isEmpty());
    QVERIFY(salvarComoJanela(i.broker, {&i.insumo}));
    for (const char *tabela : {"tb_insumo", "tb_insumo_preco", "tb_insumo_preco_equipamento",
             "tb_insumo_preco_equip_mao"})
        QVERIFY2(linhas(tabela, CodigoComLinhas) == 0, tabela);
    i.insumo.close();
    i.insumo.open();
    QVERIFY(i.insumo.isEmpty());
}

void TstAninhados::arquivoIdaEVolta_data()
{
    QTest::addColumn<FileFormat>("formato");
    QTest::newRow("packet file") << FileFormat::Packet;
    QTest::newRow("XML data packet") << FileFormat::Xml;
}

// What the provider sent (field definitions with their key flags at every level, the nested
// rows) comes back whole from either file form.
void TstAninhados::arquivoIdaEVolta()
{
    QFETCH(FileFormat, formato);
    Insumo i(*m_srv, CodigoComLinhas);
    const packet::Dataset lido = i.insumo.data();
    QVERIFY(lido.fields.at(lido.indexOf(QStringLiteral("insu_nr_codigo"))).key);
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("insumo.dat"));
    i.insumo.saveToFile(caminho, formato);
    ClientDataSet copia;
    copia.loadFromFile(caminho);
    QCOMPARE(copia.data(), lido);
}

QTEST_GUILESS_MAIN(TstAninhados)
#include "tst_aninhados.moc"
