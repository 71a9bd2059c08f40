/*
 * Tests the read side of Provedores against the BaseProvedores fixture database under the role
 * ro_admin. Most reads go through ler, which runs GetRecords in a fresh transaction and passes the
 * result through encodeDataset and decodeDataset, so each assertion sees the packet as a client
 * would decode it. Data-driven slots pair a provider name and Params with an expected row count, a
 * nested path or a fragment of an error. contarNoCaminho walks nested dataset fields to count
 * detail rows. Tests that write through Execute or direct SQL on their own transaction roll that
 * transaction back at the end.
 */
#include "packet/DatasetWriter.h"
#include "packet/PacketCodec.h"
#include "server/firebird/ErroFb.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"
#include "server/providers/AplicacaoDelta.h"
#include "server/providers/Provedores.h"
#include "tests/providers/BaseProvedores.h"

#include <QTest>

using namespace vosk;
using namespace vosk::providers;
using packet::Params;
using packet::Value;

// GetRecords, Execute and GetParams on the fixture: rows, metadata, nested datasets to any
// depth, and the refusals of bad requests.
class TstLeitura : public QObject
{
    Q_OBJECT

private slots:
    void linhas_data();
    void linhas();
    void aninhados_data();
    void aninhados();
    void metadadosSemLinhas();
    void valoresDasConsultasProprias();
    void nomesRepetidosGanhamSufixo();
    void senhaNuncaSai();
    void pedidoRecusado_data();
    void pedidoRecusado();
    void respostaLimitada_data();
    void respostaLimitada();
    void limpaCronograma();
    void sqlLivre();
    void parametros();
    void calculoEFechamentoDaColeta();
    void usuarioDoBanco();

private:
    // Runs GetRecords and returns the dataset after a full encode and decode; a decode failure
    // stops the whole run through qFatal instead of failing one test.
    packet::Dataset ler(const QString &provedor, const Params &params, const QString &texto = {});

    // Fixture that owns the database attachment; every transaction here is opened on
    // m_base.anexo().
    BaseProvedores m_base;
    // Built with the role name ro_admin, the same role the session test gives its admin user.
    Provedores m_provedores {QStringLiteral("ro_admin")};
};

// Needed so QTest::addColumn<Params> and QFETCH can carry Params through QVariant.
Q_DECLARE_METATYPE(vosk::packet::Params)

namespace {

// Key of input 10 under source DUVAK, shared by several data rows.
const Params Insumo10 = {{"FONT_SG_FONTE", QString("DUVAK")}, {"INSU_NR_CODIGO", qint64(10)}};
// The period year 2024, month 1, order 1, which the price and charge providers take as parameters.
const Params Periodo
    = {{"PERI_NR_ANO", qint64(2024)}, {"PERI_NR_MES", qint64(1)}, {"PERI_NR_ORDEM", qint64(1)}};

// Appends b to a copy of a; duplicate names are kept, not merged. For example,
// mais({{FONT_SG_FONTE, DUVAK}}, Periodo) gives four entries with the source first.
Params mais(Params a, const Params &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Rows at the end of a path of nested dataset fields, summed over every master row.
int contarNoCaminho(const packet::Dataset &d, const QStringList &caminho)
{
    // End of the path: the rows of this level are the count.
    if (caminho.isEmpty())
        return int(d.rows.size());
    const int i = d.indexOf(caminho.first());
    // -1 tells a missing field apart from a level that holds zero rows.
    if (i < 0)
        return -1;
    // With no master rows the loop never runs and the count is 0, even if the field exists.
    int total = 0;
    for (const packet::Row &r : d.rows) {
        // get_if yields null when the cell holds a non-dataset value; a null DatasetPtr is refused
        // the same way.
        const auto *filho = std::get_if<packet::DatasetPtr>(&r.at(size_t(i)));
        if (!filho || !*filho)
            return -1;
        // Recurses with the rest of the path. For "a/b" with two master rows whose a datasets hold
        // one and two b rows, the total is 3.
        total += contarNoCaminho(**filho, caminho.mid(1));
    }
    return total;
}

// Case-insensitive lookup that returns a pointer into campos, valid only while that list lives; it
// returns null when no field matches.
const packet::FieldDef *campo(const QList<packet::FieldDef> &campos, const QString &nome)
{
    for (const packet::FieldDef &f : campos) {
        if (f.name.compare(nome, Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

} // namespace

packet::Dataset TstLeitura::ler(const QString &provedor, const Params &params, const QString &texto)
{
    fb::Transaction t(m_base.anexo());
    packet::Dataset d = m_provedores.GetRecords(t, provedor, params, texto);
    // What the client receives: the packet after the wire's encoding.
    packet::Dataset recebido;
    QString erro;
    // encodeDataset and decodeDataset form the wire round trip, so names, keys and values are
    // checked as they arrive on the client.
    if (!packet::decodeDataset(packet::encodeDataset(d), &recebido, &erro))
        qFatal("%s", qPrintable(erro));
    return recebido;
}

void TstLeitura::linhas_data()
{
    QTest::addColumn<QString>("provedor");
    QTest::addColumn<Params>("params");
    QTest::addColumn<int>("linhas");
    QTest::newRow("whole table") << "dspFonte" << Params() << 1;
    QTest::newRow("input by its key") << "dspInsumo" << Insumo10 << 1;
    // An unknown key is not an error: the provider answers with zero rows.
    QTest::newRow("no such input: no rows")
        << "dspInsumo"
        << Params {{"FONT_SG_FONTE", QString("DUVAK")}, {"INSU_NR_CODIGO", qint64(99)}} << 0;
    QTest::newRow("latest adopted price above zero only") << "dspUltPrecoValido" << Insumo10 << 1;
    QTest::newRow("villages under a municipality")
        << "dspPovoado" << Params {{"LOCA_NR_CODIGO", qint64(50)}} << 1;
    // Source DUVAK in Periodo has two price rows.
    QTest::newRow("prices of a source in a period")
        << "dspFonteInsumoPreco" << mais({{"FONT_SG_FONTE", QString("DUVAK")}}, Periodo) << 2;
    QTest::newRow("complementary charges: one row") << "dspGetEncComplementares" << Periodo << 1;
    QTest::newRow("undertaking") << "dspEmpreendimento" << Params {{"EMPR_NR_CODIGO", qint64(1)}}
                                 << 1;
    // Parameter names bind regardless of case.
    QTest::newRow("parameter names in any case")
        << "dspEmpreendimento" << Params {{"empr_nr_codigo", qint64(1)}} << 1;
    // Parameters the provider does not declare are ignored, not refused.
    QTest::newRow("extra parameters are ignored")
        << "dspFonte" << Params {{"QUALQUER", QString("x")}} << 1;
}

void TstLeitura::linhas()
{
    QFETCH(QString, provedor);
    QFETCH(Params, params);
    QFETCH(int, linhas);
    QCOMPARE(int(ler(provedor, params).rows.size()), linhas);
}

void TstLeitura::aninhados_data()
{
    QTest::addColumn<QString>("provedor");
    QTest::addColumn<Params>("params");
    QTest::addColumn<QString>("caminho");
    QTest::addColumn<int>("linhas");
    const Params e1 {{"EMPR_NR_CODIGO", qint64(1)}};
    QTest::newRow("input: prices of every period")
        << "dspInsumo" << Insumo10 << "qryInsumoPreco" << 2;
    QTest::newRow("input: equipment row of a price")
        << "dspInsumo" << Insumo10 << "qryInsumoPreco/qryInsumoPrecoEquipamento" << 1;
    QTest::newRow("input: crew, three levels down")
        << "dspInsumo" << Insumo10
        << "qryInsumoPreco/qryInsumoPrecoEquipamento/qryInsumoPrecoEquipMaoObra" << 1;
    QTest::newRow("input: conversions") << "dspInsumo" << Insumo10 << "qryInsumoConversao" << 1;
    // Paths under dspEmpreendimento with row counts summed over every master row. For example,
    // qryEmpreendimentoObra/qryEmpreendimentoObraOrcamento expects 2 budget rows in total across
    // the 2 works.
    const std::pair<const char *, int> detalhes[] = {{"qryEmpreendimentoObra", 2},
        {"qryEmpreendimentoObra/qryEmpreendimentoObraOrcamento", 2},
        {"qryEmpreendimentoObra/qryEmpreendimentoObraInsumo", 0},
        {"qryEmpreendimentoObra/qryEmpreendimentoObraServico", 0},
        {"qryEmpreendimentoObra/qryEmpreendimentoObraCronograma", 4},
        {"qryEmpreendimentoInsumo", 1}, {"qryEmpreendimentoServico", 1},
        {"qryEmpreendimentoServico/qryEmpreendimentoComposicao", 1},
        {"qryEmpreendimentoServico/qryEmpreendimentoCompRes", 1}, {"qryEmpreendimentoBdi", 1},
        {"qryEmpreendimentoEncargoSocial", 1}, {"qryEmpreendimentoEncargoSocial2", 1},
        {"qryEmpreendimentoAdminLocal01", 1}, {"qryEmpreendimentoAdminLocal02", 1},
        {"qryEmpreendimentoAdminLocal03", 1}, {"qryEmpreendimentoFrete", 1}};
    for (const auto &[caminho, n] : detalhes)
        QTest::newRow(qPrintable(QStringLiteral("undertaking: ") + caminho))
            << "dspEmpreendimento" << e1 << caminho << n;
}

void TstLeitura::aninhados()
{
    QFETCH(QString, provedor);
    QFETCH(Params, params);
    QFETCH(QString, caminho);
    QFETCH(int, linhas);
    // The path is given with '/' between levels and split into field names for contarNoCaminho.
    QCOMPARE(contarNoCaminho(ler(provedor, params), caminho.split(QLatin1Char('/'))), linhas);
}

void TstLeitura::metadadosSemLinhas()
{
    // Undertaking 99 has no row, yet the field definitions, nested ones included, must still
    // arrive.
    const packet::Dataset d = ler("dspEmpreendimento", {{"EMPR_NR_CODIGO", qint64(99)}});
    QCOMPARE(int(d.rows.size()), 0);
    QCOMPARE(d.fields.first().name, QStringLiteral("EMPR_NR_CODIGO"));
    QVERIFY(d.fields.first().key);
    QVERIFY(!campo(d.fields, "EMPR_TX_DESCRICAO")->key);
    const packet::FieldDef *obra = campo(d.fields, "qryEmpreendimentoObra");
    QVERIFY(obra);
    // A dataset field carries its own field list, which the next lookups descend into.
    QCOMPARE(obra->type, packet::FieldType::Dataset);
    const packet::FieldDef *orcamento = campo(obra->fields, "qryEmpreendimentoObraOrcamento");
    QVERIFY(orcamento);
    const packet::FieldDef *item = campo(orcamento->fields, "ORCA_NR_ITEM");
    QVERIFY(item);
    // Size and key flags of nested fields must survive the encoding as well.
    QCOMPARE(item->size, 11);
    QVERIFY(campo(orcamento->fields, "ORCA_NR_CODIGO")->key);
}

void TstLeitura::valoresDasConsultasProprias()
{
    const packet::Dataset enc = ler("dspGetEncComplementares", Periodo);
    QCOMPARE(
        enc.rows.at(0).at(size_t(enc.indexOf("CUSTO_VALE_TRANSPORTE"))), Value(Decimal {2000, 2}));
    // A null column arrives as an empty Value, not as zero.
    QCOMPARE(enc.rows.at(0).at(size_t(enc.indexOf("CUSTO_REFEICAO"))), Value());

    // The previous price comes from the last closed period named by vw_config.
    const packet::Dataset precos
        = ler("dspFonteInsumoPreco", mais({{"FONT_SG_FONTE", QString("DUVAK")}}, Periodo));
    const int codigo = precos.indexOf("INSU_NR_CODIGO");
    const int anterior = precos.indexOf("INPR_VL_CUSTO_ANTERIOR");
    QVERIFY(anterior >= 0);
    for (const packet::Row &r : precos.rows) {
        // Input 10 expects Decimal {15000, 2} and every other input expects Decimal {2000, 2}.
        const qint64 esperado = r.at(size_t(codigo)) == Value(qint64(10)) ? 15000 : 2000;
        QCOMPARE(r.at(size_t(anterior)), Value(Decimal {esperado, 2}));
    }
}

void TstLeitura::nomesRepetidosGanhamSufixo()
{
    // dspGetServico returns FONT_SG_FONTE twice; the second copy is renamed with _1 and comes
    // after the first, beside the nested qryGetComposicao.
    const packet::Dataset d = ler("dspGetServico",
        mais({{"FONT_SG_FONTE", QString("DUVAK")}, {"SERV_NR_CODIGO", qint64(1)}}, Periodo));
    QVERIFY(d.indexOf("FONT_SG_FONTE") >= 0);
    QVERIFY(d.indexOf("FONT_SG_FONTE_1") > d.indexOf("FONT_SG_FONTE"));
    QVERIFY(campo(d.fields, "qryGetComposicao"));
}

void TstLeitura::senhaNuncaSai()
{
    // Gives every user a non-null password, so an empty result cannot come from empty data.
    m_base.executar("UPDATE tb_usuario SET user_tx_password = 'pbkdf2-sha256$1$x$y'");
    const packet::Dataset d = ler("dspUsuario", {});
    QVERIFY(!d.rows.empty());
    // Every row's password cell must be an empty Value.
    for (const packet::Row &r : d.rows)
        QCOMPARE(r.at(size_t(d.indexOf("USER_TX_PASSWORD"))), Value());
}

void TstLeitura::pedidoRecusado_data()
{
    QTest::addColumn<QString>("provedor");
    QTest::addColumn<Params>("params");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mensagem"); // a part of the error the user is shown
    // For an unknown provider the message names it.
    QTest::newRow("unknown provider") << "dspNaoExiste" << Params() << ""
                                      << "dspNaoExiste";
    QTest::newRow("missing parameter")
        << "dspInsumo" << Params {{"FONT_SG_FONTE", QString("DUVAK")}} << ""
        << "INSU_NR_CODIGO";
    QTest::newRow("parameter of the wrong kind")
        << "dspInsumo"
        << Params {{"FONT_SG_FONTE", QString("DUVAK")}, {"INSU_NR_CODIGO", QString("dez")}} << ""
        << "INSU_NR_CODIGO";
    // Fixed providers refuse command text, so a client cannot run its own SQL through them.
    QTest::newRow("command text where none is allowed")
        << "dspFonte" << Params() << "SELECT * FROM tb_usuario"
        << "texto de comando";
    QTest::newRow("free SQL without command text") << "dspSQL" << Params() << ""
                                                   << "texto de comando";
    // dspSQL reads only queries, so DML is refused by GetRecords.
    QTest::newRow("free SQL that returns no rows") << "dspSQL" << Params() << "DELETE FROM tb_fonte"
                                                   << "lê somente consultas";
    // A database error comes through with the name of the missing table.
    QTest::newRow("an error of the database")
        << "dspSQL" << Params() << "SELECT * FROM tb_nao_existe"
        << "TB_NAO_EXISTE";
    // dspLimpaCronograma runs a statement that returns no rows, so GetRecords refuses it; the same
    // provider is used with Execute in limpaCronograma.
    QTest::newRow("a statement with no rows")
        << "dspLimpaCronograma" << Params {{"EMPR_NR_CODIGO", qint64(1)}} << ""
        << "não devolve registros";
}

void TstLeitura::pedidoRecusado()
{
    QFETCH(QString, provedor);
    QFETCH(Params, params);
    QFETCH(QString, texto);
    QFETCH(QString, mensagem);
    fb::Transaction t(m_base.anexo());
    QString erro;
    // If nothing is thrown, erro stays empty and the check fails, because every expected fragment
    // is non-empty.
    try {
        m_provedores.GetRecords(t, provedor, params, texto);
    } catch (const vosk::Erro &e) {
        erro = e.mensagem();
    }
    QVERIFY2(erro.contains(mensagem, Qt::CaseInsensitive), qPrintable(erro));
    // After the rollback, tb_fonte must still hold its single row, which shows that the refused
    // DELETE changed nothing.
    t.rollback();
    QCOMPARE(m_base.contar("tb_fonte"), qint64(1));
}

void TstLeitura::respostaLimitada_data()
{
    QTest::addColumn<QString>("provedor");
    QTest::addColumn<Params>("params");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<qint64>("limite");
    QTest::addColumn<QString>("mensagem");
    // Row 400 divides by zero: the reading has stopped long before it.
    const QString longa = "WITH RECURSIVE r (n) AS (SELECT 1 FROM rdb$database UNION ALL "
                          "SELECT n + 1 FROM r WHERE n < 500) SELECT n, 1 / (400 - n) AS x, "
                          "CAST(LPAD('', 200, 'x') AS VARCHAR(200)) AS texto FROM r";
    QTest::newRow("free SQL stops reading at the limit")
        << "dspSQL" << Params() << longa << qint64(10000) << "passa do limite";
    // A 300-byte limit is enough to stop a provider whose nested details push the answer over it.
    QTest::newRow("a provider with nested details")
        << "dspEmpreendimento" << Params {{"EMPR_NR_CODIGO", qint64(1)}} << "" << qint64(300)
        << "passa do limite";
}

void TstLeitura::respostaLimitada()
{
    QFETCH(QString, provedor);
    QFETCH(Params, params);
    QFETCH(QString, texto);
    QFETCH(qint64, limite);
    QFETCH(QString, mensagem);
    fb::Transaction t(m_base.anexo());
    QByteArray bytes;
    // This GetRecords overload streams into escritor and checks the running size against limite.
    packet::DatasetWriter escritor(bytes);
    QString erro;
    try {
        m_provedores.GetRecords(t, provedor, params, texto, escritor, limite);
    } catch (const vosk::Erro &e) {
        erro = e.mensagem();
    }
    // Unlike pedidoRecusado, the fragment is matched with its case.
    QVERIFY2(erro.contains(mensagem), qPrintable(erro));
}

void TstLeitura::limpaCronograma()
{
    fb::Transaction t(m_base.anexo());
    // Execute returns 1 for this call.
    QCOMPARE(
        m_provedores.Execute(t, "dspLimpaCronograma", {{"EMPR_NR_CODIGO", qint64(1)}}), qint64(1));
    const packet::Dataset d = fb::consultar(
        t, "SELECT orca_nr_codigo FROM tb_empreendimento_obra_cron ORDER BY orca_nr_codigo");
    QStringList restantes;
    for (const packet::Row &r : d.rows)
        restantes.append(packet::toText(r.at(0)));
    // The schedule rows left afterwards are 1, 8888 and 9999; the transaction is rolled back so
    // later tests see the original rows.
    QCOMPARE(restantes, QStringList({"1", "8888", "9999"}));
    t.rollback();
}

void TstLeitura::sqlLivre()
{
    // The named parameter :cod is bound from the Params entry COD.
    const packet::Dataset d = ler("dspSQL", {{"COD", qint64(10)}},
        "SELECT insu_nr_codigo, insu_tx_descricao FROM tb_insumo WHERE insu_nr_codigo = :cod");
    QCOMPARE(int(d.rows.size()), 1);
    // Field names come back upper-cased as the engine reports them, in the order of the select
    // list.
    QCOMPARE(d.fields.at(1).name, QStringLiteral("INSU_TX_DESCRICAO"));
    QCOMPARE(d.rows.at(0).at(1), Value(QString("Retroescavadeira")));
}

void TstLeitura::parametros()
{
    fb::Transaction t(m_base.anexo());
    // GetParams returns the declared names in a fixed order, each with an empty Value.
    const Params p = m_provedores.GetParams(t, "dspFindInsumoPreco");
    QStringList nomes;
    for (const auto &[nome, valor] : p) {
        nomes.append(nome);
        QCOMPARE(valor, Value());
    }
    QCOMPARE(nomes,
        QStringList(
            {"PERI_NR_ANO", "PERI_NR_MES", "PERI_NR_ORDEM", "FONT_SG_FONTE", "INSU_NR_CODIGO"}));
    // A provider with no parameters gives an empty list.
    QCOMPARE(int(m_provedores.GetParams(t, "dspFonte").size()), 0);
}

void TstLeitura::calculoEFechamentoDaColeta()
{
    fb::Transaction t(m_base.anexo());
    // Opens period 2024/2/1 so that the collection calculation works on month 2.
    fb::executar(t,
        "UPDATE tb_config SET conf_nr_ano_aberto = 2024, conf_nr_mes_aberto = 2, "
        "conf_nr_ordem_aberto = 1");
    // Three supplier prices for input 10 in that period: 10.00, 14.00 and 12.00.
    for (const auto &[fornecedor, preco] : {std::pair {3, "10.00"}, {1, "14.00"}, {2, "12.00"}})
        fb::executar(t,
            QString("INSERT INTO tb_fornecedor_insumo_preco (forn_nr_codigo, font_sg_fonte, "
                    "insu_nr_codigo, peri_nr_ano, peri_nr_mes, peri_nr_ordem, frip_vl_unitario) "
                    "VALUES (%1, 'DUVAK', 10, 2024, 2, 1, %2)")
                .arg(fornecedor)
                .arg(preco));
    m_provedores.Execute(t, "dspCalculoColeta", {});
    const packet::Dataset p = fb::consultar(t,
        "SELECT inpr_vl_media_aritimetica, inpr_vl_desvio_padrao, inpr_vl_limite_inferior, "
        "inpr_vl_limite_superior, inpr_vl_previsto, inpr_in_coleta, forn_nr_codigo "
        "FROM tb_insumo_preco WHERE insu_nr_codigo = 10 AND peri_nr_mes = 2");
    QStringList valores;
    for (const Value &v : p.rows.at(0))
        valores.append(packet::toText(v));
    // Mean (10+14+12)/3 = 12.00; the squared deviations 4+0+4 = 8, divided by n−1 = 2 and
    // square-rooted, give 2.00. The limits 10.00 and 14.00 equal the mean ∓ that deviation, the
    // forecast is 12.00, and supplier 3 is the one that quoted 10.00.
    QCOMPARE(valores, QStringList({"12.00", "2.00", "10.00", "14.00", "12.00", "A", "3"}));

    // Closing the collection records month 2 as closed, clears the open year and stamps one
    // month-2 period with a closing date.
    m_provedores.Execute(t, "dspFechamentoColeta", {});
    const packet::Dataset c = fb::consultar(t,
        "SELECT c.conf_nr_mes_fechado, c.conf_nr_ano_aberto, "
        "(SELECT COUNT(*) FROM tb_periodo WHERE peri_nr_mes = 2 AND peri_dt_fechamento IS NOT "
        "NULL) "
        "FROM tb_config c");
    QCOMPARE(c.rows.at(0), packet::Row({qint64(2), Value(), qint64(1)}));
    t.rollback();
}

void TstLeitura::usuarioDoBanco()
{
    // The fixture connects as SYSDBA, and dspUserInfo reports that user.
    const packet::Dataset d = ler("dspUserInfo", {});
    QCOMPARE(int(d.rows.size()), 1);
    QCOMPARE(d.rows.at(0).at(0), Value(QString("SYSDBA")));
}

QTEST_GUILESS_MAIN(TstLeitura)
#include "tst_leitura.moc"
