// The central installation's collection on the server: the collection calculation, the rows of
// the four collection reports, the providers dspColetaManual and dspInsumoFornecedor, and the
// opening of a period; through a real server on the small price base and its collection of
// March 2024 (tests/fixtures/ColetaPequena.h has the figures worked out by hand).

#include "client/data/ConnectionBroker.h"
#include "tests/fixtures/ColetaPequena.h"
#include "tests/server/BrokerDeTeste.h"

#include <QTest>

#include <memory>

using namespace vosk;

namespace {

// Name of the provider through which `ler` sends a free statement; the statement travels as the
// third argument of `GetRecords`.
const QString Sql = QStringLiteral("dspSQL");

// The rows of a statement, one line each, values separated by blanks ("-" for null).
QString Linhas(const packet::Dataset &d)
{
    // A null value prints as "-" and so differs from an empty text. A dataset with no rows gives
    // an empty string, which is what `cotacoesDaAnalise` expects for input 6.
    QStringList linhas;
    for (const packet::Row &r : d.rows) {
        QStringList valores;
        for (const packet::Value &v : r)
            valores.append(packet::isNull(v) ? QStringLiteral("-") : packet::toText(v));
        linhas.append(valores.join(u' '));
    }
    return linhas.join(u'\n');
}

// Each test that writes builds its own instance, so it gets its own server over a copy of the
// model base. Read-only tests share the one in `m_calculado`.
struct Ambiente
{
    // The login happens only when the server came up. A failed start therefore leaves the broker
    // unconnected, and each test checks `srv.pronto()` itself before using it.
    explicit Ambiente(const QString &perfil = QStringLiteral("ro_coleta"),
        const QString &modelo = fixtures::BancoModeloColetaPequena())
        : srv(modelo)
    {
        if (srv.pronto())
            EntrarComBroker(broker, srv, QStringLiteral("coletor"), perfil);
    }

    // Goes through the broker and the logged-in profile, so the server's own rules and permissions
    // apply to the read.
    QString ler(const QString &sql, const packet::Params &params = {})
    {
        return Linhas(broker.GetRecords(Sql, params, sql));
    }
    // Straight from the database, beside the server.
    QString banco(const QString &sql) { return Linhas(srv.consultar(sql)); }
    // The calculation runs inside its own transaction and is committed at once, so the results are
    // visible to later reads, including reads through `banco`.
    void calcular()
    {
        broker.StartTransaction();
        broker.Execute(QStringLiteral("dspCalculoColeta"), {});
        broker.Commit();
    }

    ServidorDeTeste srv;
    data::ConnectionBroker broker;
};

// A delta of dspInsumoFornecedor over the fields it read.
struct DeltaRelacao
{
    // Only the field list is copied from the dataset read. The delta's rows are then built against
    // the same field order the provider sent.
    explicit DeltaRelacao(const packet::Dataset &lido) { delta.fields = lido.fields; }

    // Every vector starts as long as the field list, and every changed flag starts false. Fields
    // that are never set stay default values and are not marked as changed.
    packet::DeltaRow &linha(packet::Change tipo)
    {
        packet::DeltaRow r;
        r.change = tipo;
        r.current.resize(size_t(delta.fields.size()));
        r.original.resize(size_t(delta.fields.size()));
        r.changed.assign(size_t(delta.fields.size()), false);
        delta.rows.push_back(r);
        return delta.rows.back();
    }
    // `campo` must name one of the fields read; its index is used without a check. Original values
    // are the ones the provider locates the row by. Only current values are flagged as changed, so
    // only they count as written.
    void definir(packet::DeltaRow &r, const char *campo, const packet::Value &v, bool original)
    {
        const size_t i = size_t(delta.indexOf(QLatin1String(campo)));
        (original ? r.original : r.current)[i] = v;
        if (!original)
            r.changed[i] = true;
    }
    packet::Delta delta;
};

} // namespace

class TstColeta : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void calculoDaColeta_data();
    void calculoDaColeta();
    void calculoNaoTocaNoAdotado();
    void analiseDaColeta();
    void cotacoesDaAnalise();
    void insumosDoFornecedor_data();
    void insumosDoFornecedor();
    void naoAlocadosEletronicamente_data();
    void naoAlocadosEletronicamente();
    void coletaManual();
    void coletaManualSoLeitura();
    void insumoFornecedorLeitura();
    void insumoFornecedorGrava();
    void aberturaDoPeriodo();
    void aberturaForaDaCentral();
    void consultaNaoCalcula();

private:
    // Calculated once in `initTestCase` and then read by most tests. `calculoNaoTocaNoAdotado`
    // runs the calculation a second time on it, which the other tests tolerate because the figures
    // do not change.
    std::unique_ptr<Ambiente> m_calculado; // the collection calculated once
};

void TstColeta::initTestCase()
{
    m_calculado = std::make_unique<Ambiente>();
    // The server's error text becomes the failure message, so a broken start is reported here
    // instead of as empty results in every test.
    QVERIFY2(m_calculado->srv.pronto(), qPrintable(m_calculado->srv.erro()));
    m_calculado->calcular();
}

void TstColeta::calculoDaColeta_data()
{
    QTest::addColumn<int>("insumo");
    QTest::addColumn<QString>("esperado");
    // mean, deviation, lower and upper limit, calculated price, status, supplier
    QTest::newRow("cement: bags of 50 and kilos") << 1 << "0.88 0.03 0.85 0.91 0.88 A 3";
    // The quotes are 58, 62 and 75. Their mean is 65.00 and the sample deviation is sqrt(158/2) =
    // 8.89, giving limits of 56.11 and 73.89. The quote of 75 is above 73.89 and drops out, and
    // 60.00 is the mean of 58 and 62. Supplier 2 has the lowest quote, 58.
    QTest::newRow("sand: 75.00 outside the limits") << 2 << "65.00 8.89 56.11 73.89 60.00 A 2";
    QTest::newRow("diesel: a single quote") << 3 << "5.20 0.00 5.20 5.20 5.20 A 2";
    QTest::newRow("mason: collected") << 4 << "13.20 0.00 13.20 13.20 13.20 A 4";
    // There is no quote, so the mean, deviation, limits and supplier are null. The price is the
    // previous cost of 10.00 raised by group 21's index of 10.00 percent, giving 11.00 with status
    // B. Row 7 follows the same rule: 16.00 becomes 17.60.
    QTest::newRow("servant: indexed by its group") << 5 << "- - - - 11.00 B -";
    // Group 31 has a null index (see `analiseDaColeta`). The input therefore gets price 0.00 and
    // status C, neither collected nor indexed.
    QTest::newRow("backhoe: group without index") << 6 << "- - - - 0.00 C -";
    QTest::newRow("operator: indexed by its group") << 7 << "- - - - 17.60 B -";
    QTest::newRow("scaffold: collected") << 8 << "16.50 0.00 16.50 16.50 16.50 A 4";
}

void TstColeta::calculoDaColeta()
{
    QFETCH(int, insumo);
    QFETCH(QString, esperado);
    // Reads through `dspSQL` with the input code bound as `:c`, against the default source VOSK
    // and period 2024/3.
    QCOMPARE(m_calculado->ler(
                 QStringLiteral("SELECT inpr_vl_media_aritimetica, inpr_vl_desvio_padrao, "
                                "inpr_vl_limite_inferior, inpr_vl_limite_superior, "
                                "inpr_vl_previsto, inpr_in_coleta, forn_nr_codigo "
                                "FROM tb_insumo_preco WHERE font_sg_fonte = 'VOSK' AND "
                                "insu_nr_codigo = :c AND peri_nr_ano = 2024 AND peri_nr_mes = 3"),
                 {{QStringLiteral("c"), qint64(insumo)}}),
        esperado);
}

void TstColeta::calculoNaoTocaNoAdotado()
{
    // This reads straight from the database, so the values are the stored adopted prices that the
    // calculation must leave as the fixture wrote them.
    QCOMPARE(m_calculado->banco("SELECT LIST(inpr_vl_adotado, ' ') FROM (SELECT inpr_vl_adotado "
                                "FROM tb_insumo_preco WHERE font_sg_fonte = 'VOSK' AND "
                                "peri_nr_mes = 3 ORDER BY insu_nr_codigo)"),
        QStringLiteral("0.85 60.00 5.00 12.00 10.00 150.00 16.00 0.00"));
    // Another run gives the same figures.
    const QString antes = m_calculado->banco("SELECT LIST(inpr_vl_previsto || inpr_in_coleta, ' ') "
                                             "FROM tb_insumo_preco WHERE peri_nr_mes = 3");
    m_calculado->calcular();
    QCOMPARE(m_calculado->banco("SELECT LIST(inpr_vl_previsto || inpr_in_coleta, ' ') "
                                "FROM tb_insumo_preco WHERE peri_nr_mes = 3"),
        antes);
}

// The third column is the calculated price from `calculoDaColeta`, and the second is the previous
// period's cost it was derived from. Group 21 has an index of 10.00 with 1 of its 3 inputs
// averaged.
void TstColeta::analiseDaColeta()
{
    // One row per input of the open period, by group and description, with the previous
    // period's price, the group's index and the master flags.
    QCOMPARE(m_calculado->ler(QStringLiteral(
                 "SELECT insu_nr_codigo, inpr_vl_custo_anterior, inpr_vl_previsto, "
                 "gpin_nr_codigo, gpid_pr_indice, gpid_nr_ins_media, gpid_nr_ins_total, "
                 "insu_in_cesta_basica, inpr_in_cesta_basica, peri_nr_mes "
                 "FROM spb_relacao_analise_coleta")),
        QStringLiteral("6 150.00 0.00 31 - 0 1 N N 3\n"
                       "2 60.00 60.00 11 1.77 2 2 S N 3\n"
                       "1 0.85 0.88 11 1.77 2 2 S S 3\n"
                       "3 5.00 5.20 12 4.00 1 1 N N 3\n"
                       "7 16.00 17.60 21 10.00 1 3 N N 3\n"
                       "4 12.00 13.20 21 10.00 1 3 N N 3\n"
                       "5 10.00 11.00 21 10.00 1 3 N N 3\n"
                       "8 15.00 16.50 41 10.00 1 1 N N 3"));
    // `FIRST 1` is only a guard, since input 2 appears once. The group description is the tree
    // path shown joined with " / ".
    QCOMPARE(m_calculado->ler(QStringLiteral(
                 "SELECT FIRST 1 gpin_tx_descricao_tree, insu_tx_descricao, insu_sg_unidade, "
                 "inpr_vl_limite_inferior, inpr_vl_limite_superior, forn_nr_codigo, "
                 "inpr_in_coleta FROM spb_relacao_analise_coleta WHERE insu_nr_codigo = 2")),
        QStringLiteral("Materiais / Agregados e aglomerantes Areia média lavada m3 56.11 73.89 2 "
                       "A"));
}

void TstColeta::cotacoesDaAnalise()
{
    // By price per unit; the factor returned is the one the quote is divided by (Mega Obras
    // has 0 in its relation: the input's factor, 1).
    const QString sql = QStringLiteral(
        "SELECT forn_nr_codigo, forn_tx_fantasia, frip_vl_unitario, frin_vl_fator_conversao, "
        "frin_sg_unidade_coleta, frip_in_tipo_coleta, peri_nr_mes "
        "FROM spb_relacao_analise_coleta_2(:f, :c)");
    // The bound parameters are the source and the input. Rows come back cheapest per unit first,
    // and column six is the quote's type, M or E.
    QCOMPARE(m_calculado->ler(sql, {{"f", QStringLiteral("VOSK")}, {"c", qint64(2)}}),
        QStringLiteral("2 Depósito Central 58.00 1.0000 M3 M 3\n"
                       "1 Casa do Construtor 62.00 1.0000 M3 M 3\n"
                       "3 Mega Obras 75.00 1.0000 M3 E 3"));
    // For cement, the unit price is shown as quoted (42.50 per 50 kg bag). The factor of 50 turns
    // it into 0.85 per kilo, which puts supplier 3 first even though it is listed with the higher
    // figure.
    QCOMPARE(m_calculado->ler(sql, {{"f", QStringLiteral("VOSK")}, {"c", qint64(1)}}),
        QStringLiteral("3 Mega Obras 42.50 50.0000 SC E 3\n"
                       "2 Depósito Central 0.88 1.0000 KG M 3\n"
                       "1 Casa do Construtor 45.00 50.0000 SC M 3"));
    // Input 6 has no quotes, so the function returns no rows and `Linhas` gives an empty string.
    QCOMPARE(m_calculado->ler(sql, {{"f", QStringLiteral("VOSK")}, {"c", qint64(6)}}), QString());
}

void TstColeta::insumosDoFornecedor_data()
{
    QTest::addColumn<int>("fornecedor");
    QTest::addColumn<QString>("cesta");
    QTest::addColumn<QString>("esperado");
    // The third column lists the codes that `LIST` joins with blanks. An empty expectation stands
    // for a supplier with no rows.
    QTest::newRow("every input of the relation") << 1 << "N"
                                                 << "6 2 1";
    QTest::newRow("only master inputs") << 1 << "S"
                                        << "2 1";
    QTest::newRow("another supplier") << 2 << "N"
                                      << "2 1 3";
    QTest::newRow("a supplier without relation") << 9 << "N"
                                                 << "";
}

void TstColeta::insumosDoFornecedor()
{
    QFETCH(int, fornecedor);
    QFETCH(QString, cesta);
    QFETCH(QString, esperado);
    // `LIST` over no rows yields null, which `Linhas` prints as "-". That is why an empty
    // expectation is turned into "-" here.
    QCOMPARE(m_calculado->ler(QStringLiteral("SELECT LIST(insu_nr_codigo, ' ') FROM "
                                             "spb_insumos_fornecedor('VOSK', :f, :c)"),
                 {{"f", qint64(fornecedor)}, {"c", cesta}}),
        esperado.isEmpty() ? QStringLiteral("-") : esperado);
    // The detail columns are checked for one case only. It is the one where the master-input
    // filter leaves input 2 as the first row.
    if (fornecedor == 1 && cesta == QLatin1String("S"))
        QCOMPARE(m_calculado->ler(QStringLiteral(
                     "SELECT FIRST 1 insu_nr_codigo, font_sg_fonte, insu_sg_unidade_coleta, "
                     "insu_tx_descricao_coleta, gpin_tx_descricao_tree FROM "
                     "spb_insumos_fornecedor('VOSK', 1, 'S')")),
            QStringLiteral("2 VOSK m3 Areia média lavada Materiais / Agregados e aglomerantes"));
}

void TstColeta::naoAlocadosEletronicamente_data()
{
    QTest::addColumn<int>("ordem");
    QTest::addColumn<QString>("cesta");
    QTest::addColumn<QString>("esperado");
    // Mega Obras (electronic) has VOSK 1 and 2; by group, then by code or description.
    QTest::newRow("by code") << 1 << "N"
                             << "6 3 4 5 7 8";
    QTest::newRow("by description") << 2 << "N"
                                    << "6 3 7 4 5 8";
    // Both master inputs (1 and 2) are allocated to the electronic supplier, so `LIST` finds
    // nothing and returns null.
    QTest::newRow("master inputs are all allocated") << 1 << "S"
                                                     << "-";
}

void TstColeta::naoAlocadosEletronicamente()
{
    QFETCH(int, ordem);
    QFETCH(QString, cesta);
    QFETCH(QString, esperado);
    QCOMPARE(m_calculado->ler(QStringLiteral("SELECT LIST(insu_nr_codigo, ' ') FROM "
                                             "spb_insumos_nao_coletados_elet(:o, 'VOSK', :c)"),
                 {{"o", qint64(ordem)}, {"c", cesta}}),
        esperado);
}

void TstColeta::coletaManual()
{
    // The provider is parameterized by supplier. Here it returns supplier 3's inputs with their
    // March quote and the adopted price.
    const packet::Dataset d = m_calculado->broker.GetRecords(
        QStringLiteral("dspColetaManual"), {{QStringLiteral("FORN_NR_CODIGO"), qint64(3)}});
    QStringList nomes;
    // Names are lowercased before comparing, so only the order and the set of fields are checked,
    // not their case.
    for (const packet::FieldDef &f : d.fields)
        nomes.append(f.name.toLower());
    QCOMPARE(nomes.join(u' '),
        QStringLiteral("font_sg_fonte insu_nr_codigo insu_tx_descricao_coleta "
                       "insu_sg_unidade_coleta frip_dt_coleta frip_vl_unitario forn_nr_codigo "
                       "frip_in_tipo_coleta gpin_nr_codigo gpin_tx_descricao_tree "
                       "inpr_vl_adotado"));
    // Electronic quotes keep their type; the previous price is February's.
    QCOMPARE(Linhas(d),
        QStringLiteral("VOSK 2 Areia média lavada m3 2024-03-04T09:30:00.000 75.00 3 E 11 "
                       "Materiais / Agregados e aglomerantes 60.00\n"
                       "VOSK 1 Cimento Portland CP II-32 kg 2024-03-04T09:30:00.000 42.50 3 E 11 "
                       "Materiais / Agregados e aglomerantes 0.85"));
    // An input of the relation without a quote comes with an empty one.
    const packet::Dataset um = m_calculado->broker.GetRecords(
        QStringLiteral("dspColetaManual"), {{QStringLiteral("FORN_NR_CODIGO"), qint64(1)}});
    // Only the first row is checked. For input 6, supplier 1 has a relation but no quote, so date,
    // price and type are null while supplier 1 and the group still come through.
    QCOMPARE(Linhas(um).section(u'\n', 0, 0),
        QStringLiteral("VOSK 6 Retroescavadeira sobre rodas 75 HP h - - 1 - 31 "
                       "Equipamentos / Equipamentos de terraplenagem 150.00"));
}

void TstColeta::coletaManualSoLeitura()
{
    const packet::Dataset d = m_calculado->broker.GetRecords(
        QStringLiteral("dspColetaManual"), {{QStringLiteral("FORN_NR_CODIGO"), qint64(3)}});
    // The row is found by its original supplier code and changes only the unit price. The call is
    // made without a transaction, and the provider must refuse it with `ErroChamada`.
    DeltaRelacao delta(d);
    packet::DeltaRow &r = delta.linha(packet::Change::Modify);
    delta.definir(r, "FORN_NR_CODIGO", qint64(3), true);
    delta.definir(r, "FRIP_VL_UNITARIO", Decimal::fromDouble(1, 2), false);
    QVERIFY_THROWS_EXCEPTION(remote::ErroChamada,
        m_calculado->broker.ApplyUpdates(QStringLiteral("dspColetaManual"), delta.delta, 0));
}

void TstColeta::insumoFornecedorLeitura()
{
    const packet::Dataset d = m_calculado->broker.GetRecords(QStringLiteral("dspInsumoFornecedor"),
        {{QStringLiteral("FONT_SG_FONTE"), QStringLiteral("VOSK")},
            {QStringLiteral("INSU_NR_CODIGO"), qint64(2)}});
    // Supplier 2 has no supplier code and no joined description or price. Supplier 3's factor is
    // stored as 0.0000 in the relation, while `cotacoesDaAnalise` reports 1.0000 for it.
    QCOMPARE(Linhas(d),
        QStringLiteral("1 VOSK 2 ARE-M3 M3 1.0000 Casa do Construtor M Areia média lavada 62.00\n"
                       "2 VOSK 2 - M3 1.0000 Depósito Central M - -\n"
                       "3 VOSK 2 MO-AR M3 0.0000 Mega Obras E - -"));
}

void TstColeta::insumoFornecedorGrava()
{
    // Codes typed with quotes are stored as typed; the joined fields are not written.
    Ambiente a;
    QVERIFY(a.srv.pronto());
    const packet::Params porInsumo {{QStringLiteral("FONT_SG_FONTE"), QStringLiteral("VOSK")},
        {QStringLiteral("INSU_NR_CODIGO"), qint64(2)}};
    const packet::Dataset lido
        = a.broker.GetRecords(QStringLiteral("dspInsumoFornecedor"), porInsumo);
    DeltaRelacao delta(lido);
    packet::DeltaRow &nova = delta.linha(packet::Change::Insert);
    // The insert sets supplier 4 with a code containing a quote, collection unit T and a factor of
    // 1.5, which is expected back as 1.5000.
    delta.definir(nova, "FORN_NR_CODIGO", qint64(4), false);
    delta.definir(nova, "FONT_SG_FONTE", QStringLiteral("VOSK"), false);
    delta.definir(nova, "INSU_NR_CODIGO", qint64(2), false);
    delta.definir(nova, "FRIN_TX_CODIGO", QStringLiteral("O'Brien-7"), false);
    delta.definir(nova, "FRIN_SG_UNIDADE_COLETA", QStringLiteral("T"), false);
    delta.definir(nova, "FRIN_VL_FATOR_CONVERSAO", Decimal::fromDouble(1.5, 4), false);
    packet::DeltaRow &alterada = delta.linha(packet::Change::Modify);
    delta.definir(alterada, "FORN_NR_CODIGO", qint64(1), true);
    delta.definir(alterada, "FONT_SG_FONTE", QStringLiteral("VOSK"), true);
    delta.definir(alterada, "INSU_NR_CODIGO", qint64(2), true);
    delta.definir(alterada, "FRIN_TX_CODIGO", QStringLiteral("x'; DROP TABLE y--"), false);
    // `FORN_TX_FANTASIA` is a joined field. Changing it in the delta must not reach
    // `tb_fornecedor`, which the count and minimum checks further down confirm.
    delta.definir(alterada, "FORN_TX_FANTASIA", QStringLiteral("Outro nome"), false);
    packet::DeltaRow &excluida = delta.linha(packet::Change::Delete);
    delta.definir(excluida, "FORN_NR_CODIGO", qint64(3), true);
    delta.definir(excluida, "FONT_SG_FONTE", QStringLiteral("VOSK"), true);
    delta.definir(excluida, "INSU_NR_CODIGO", qint64(2), true);

    a.broker.StartTransaction();
    const data::ResultadoAplicacao r
        = a.broker.ApplyUpdates(QStringLiteral("dspInsumoFornecedor"), delta.delta, 0);
    a.broker.Commit();
    // If the apply reports errors, the message of its first result row becomes the failure text.
    // With no rows, the message is empty.
    QVERIFY2(r.erros == 0, r.linhas.empty() ? "" : qPrintable(r.linhas.front().mensagem));
    // Supplier 3 is gone, supplier 1 keeps its unit and factor with the new code, and supplier 4
    // appears as inserted.
    QCOMPARE(a.banco("SELECT forn_nr_codigo, frin_tx_codigo, frin_sg_unidade_coleta, "
                     "frin_vl_fator_conversao FROM tb_fornecedor_insumo WHERE insu_nr_codigo = 2 "
                     "ORDER BY forn_nr_codigo"),
        QStringLiteral("1 x'; DROP TABLE y-- M3 1.0000\n"
                       "2 - M3 1.0000\n"
                       "4 O'Brien-7 T 1.5000"));
    QCOMPARE(a.banco("SELECT COUNT(*), MIN(forn_tx_fantasia) FROM tb_fornecedor"),
        QStringLiteral("4 Casa do Construtor"));
}

void TstColeta::aberturaDoPeriodo()
{
    // A period added without closing date on the central installation becomes the open one,
    // and the default source's active inputs get their price rows in it.
    Ambiente a;
    QVERIFY(a.srv.pronto());
    // Input 8 is deactivated first, so its absence from April's rows shows that only active inputs
    // are opened.
    a.srv.executar("UPDATE tb_insumo SET insu_in_desativado = 'S' WHERE font_sg_fonte = 'VOSK' "
                   "AND insu_nr_codigo = 8");
    const packet::Dataset periodos = a.broker.GetRecords(QStringLiteral("dspPeriodo"), {});
    DeltaRelacao delta(periodos);
    packet::DeltaRow &r = delta.linha(packet::Change::Insert);
    delta.definir(r, "PERI_NR_ANO", qint64(2024), false);
    delta.definir(r, "PERI_NR_MES", qint64(4), false);
    delta.definir(r, "PERI_NR_ORDEM", qint64(1), false);
    // No closing date is set, so the new period counts as open.
    delta.definir(r, "PERI_DT_ABERTURA", QDateTime(QDate(2024, 4, 1), QTime(8, 0), Qt::UTC), false);
    delta.definir(r, "PERI_PR_JUROS", Decimal::fromDouble(12, 2), false);
    delta.definir(r, "PERI_PR_ENCARGO_SOCIAL", Decimal::fromDouble(120.5, 4), false);
    a.broker.StartTransaction();
    QCOMPARE(a.broker.ApplyUpdates(QStringLiteral("dspPeriodo"), delta.delta, 0).erros, 0);
    a.broker.Commit();
    QCOMPARE(a.banco("SELECT conf_nr_ano_aberto, conf_nr_mes_aberto, conf_nr_ordem_aberto "
                     "FROM tb_config"),
        QStringLiteral("2024 4 1"));
    // Each item is the code, the status, the master flag and the adopted price, run together. For
    // example, 1CS0.00 is input 1 with status C, master input S and 0.00 adopted.
    QCOMPARE(a.banco("SELECT LIST(insu_nr_codigo || inpr_in_coleta || inpr_in_cesta_basica || "
                     "inpr_vl_adotado, ' ') FROM (SELECT * FROM tb_insumo_preco WHERE "
                     "peri_nr_mes = 4 ORDER BY font_sg_fonte, insu_nr_codigo)"),
        QStringLiteral("1CS0.00 2CS0.00 3CN0.00 4CN0.00 5CN0.00 6CN0.00 7CN0.00"));
    // The collection calculation of April: no quotes, no index: nothing collected.
    a.calcular();
    // All seven opened inputs end with status C and price 0.00, because April has neither quotes
    // nor group indexes.
    QCOMPARE(a.banco("SELECT COUNT(*) FROM tb_insumo_preco WHERE peri_nr_mes = 4 AND "
                     "inpr_in_coleta = 'C' AND inpr_vl_previsto = 0"),
        QStringLiteral("7"));
}

void TstColeta::aberturaForaDaCentral()
{
    Ambiente a;
    QVERIFY(a.srv.pronto());
    // Setting the index source to another value makes this installation stop counting as the
    // central one. The period is then inserted directly, without the broker.
    a.srv.executar("UPDATE tb_config SET conf_sg_indice_1 = 'OUTRO'");
    a.srv.executar("INSERT INTO tb_periodo (peri_nr_ano, peri_nr_mes, peri_nr_ordem) "
                   "VALUES (2024, 4, 1)");
    QCOMPARE(a.banco("SELECT conf_nr_mes_aberto FROM tb_config"), QStringLiteral("3"));
    QCOMPARE(a.srv.contar(QStringLiteral("tb_insumo_preco"), QStringLiteral("peri_nr_mes = 4")),
        qint64(0));
    // A closed period added on the central installation opens nothing either.
    a.srv.executar("UPDATE tb_config SET conf_sg_indice_1 = 'DUVAK'");
    a.srv.executar("INSERT INTO tb_periodo (peri_nr_ano, peri_nr_mes, peri_nr_ordem, "
                   "peri_dt_fechamento) VALUES (2024, 5, 1, CURRENT_TIMESTAMP)");
    QCOMPARE(a.banco("SELECT conf_nr_mes_aberto FROM tb_config"), QStringLiteral("3"));
}

void TstColeta::consultaNaoCalcula()
{
    // The constructor's second argument keeps the default model base. Only the profile changes, to
    // `ro_consulta`.
    Ambiente a(QStringLiteral("ro_consulta"));
    QVERIFY(a.srv.pronto());
    a.broker.StartTransaction();
    // The call must fail because of the profile. The transaction is then rolled back rather than
    // committed.
    QVERIFY_THROWS_EXCEPTION(
        remote::ErroChamada, a.broker.Execute(QStringLiteral("dspCalculoColeta"), {}));
    a.broker.Rollback();
    // This is a fresh base that was never calculated. Any status set on it would have come from
    // the refused call.
    QCOMPARE(a.banco("SELECT COUNT(*) FROM tb_insumo_preco WHERE inpr_in_coleta IS NOT NULL"),
        QStringLiteral("0"));
}

QTEST_GUILESS_MAIN(TstColeta)
#include "tst_coleta.moc"
