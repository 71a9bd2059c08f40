// The runner's statements on the fixture undertaking (EmpreendimentoRelatorios.h), each read
// through the server as the runner reads it: which rows come back, and in which order where the
// statement orders them (the sheets, the summary, the curves, a service's composition).

#include "client/data/ClientDataSet.h"
#include "client/reports/ConsultasEmpreendimento.h"
#include "client/reports/LinhasPorServico.h"
#include "client/reports/RelatorioPadrao.h"
#include "tests/reports/EmpreendimentoRelatorios.h"

#include <QTest>

#include <memory>

using namespace vosk;
namespace q = vosk::reports::consultas;

// Each row of linhas_data names one report statement and the keys it must yield; linhas runs every
// row against the one fixture, and composicoesDeCadaServico checks the batched composition reader
// against each service's own statement.
class TstConsultasEmpreendimento : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void linhas_data();
    void linhas();
    void composicoesDeCadaServico();

private:
    // Created once in initTestCase and kept for every later slot, so all rows read the same
    // undertaking data.
    std::unique_ptr<EmpreendimentoRelatorios> m_base;
};

void TstConsultasEmpreendimento::initTestCase()
{
    m_base = std::make_unique<EmpreendimentoRelatorios>();
    // A failure here stops the remaining slots, with the fixture's own error text as the message.
    QVERIFY2(m_base->pronto(), qPrintable(m_base->erro()));
}

void TstConsultasEmpreendimento::linhas_data()
{
    // Holds the statement text the q:: builders return, ready to hand to PrepararLista.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("campos"); // each row's key: these fields joined by "/"
    // When false, linhas sorts what it read before comparing, so esperadas must already be in
    // QStringList::sort order, e.g. "101/2" before "101/3" before "102/1".
    QTest::addColumn<bool>("ordenada"); // the statement gives the order
    QTest::addColumn<QStringList>("esperadas");

    // Keys are work number and item code; the undertaking sheet must give work 1's rows before
    // work 2's, hence planilhaObra1 + planilhaObra2 in the Q5 row.
    const QStringList planilhaObra1 {"1/01000000000", "1/01001000000", "1/01001001000",
        "1/01001001001", "1/01001002000", "1/02000000000", "1/02001000000"};
    const QStringList planilhaObra2 {"2/01000000000", "2/01001000000", "2/01002000000"};
    const QString chaveLinha = QStringLiteral("obra_nr_codigo;orca_nr_item");
    const QString servico = QStringLiteral("serv_nr_codigo");
    const QString analitica = QStringLiteral("serv_nr_codigo;insu_nr_codigo");
    // Three services are chosen by code and source, yet the filtered Q7 row expects only rows of
    // 101 and 103, so the third entry contributes nothing.
    const q::SelecaoComposicoes selecao {true, false, {}, {"00103/VOSK", "00101/VOSK", "x/VOSK"}};

    QTest::newRow("Q1 undertaking") << q::Empreendimento(94) << "empr_tx_descricao" << true
                                    << QStringList {"Escola Estadual Modelo"};
    QTest::newRow("Q2 company") << q::Empresa(1) << "empr_nr_codigo" << true << QStringList {"1"};
    QTest::newRow("Q3 work totals")
        << q::TotaisObra(94, 2, true, true) << "obra_nr_codigo;obra_vl_faturamento" << true
        << QStringList {"2/3787,50"};
    QTest::newRow("Q4 summary") << q::ResumoEmpreendimento(94, true)
                                << "obra_nr_codigo;obra_vl_faturamento" << true
                                << QStringList {"1/3000,00", "2/3787,50"};
    // Undertaking 95 has no works, so the summary must come back empty rather than fail.
    QTest::newRow("Q4 summary, no works")
        << q::ResumoEmpreendimento(95, true) << "obra_nr_codigo" << true << QStringList {};
    QTest::newRow("Q5 undertaking sheet") << q::PlanilhaEmpreendimento(94, true) << chaveLinha
                                          << true << planilhaObra1 + planilhaObra2;
    QTest::newRow("Q6 work sheet")
        << q::PlanilhaObra(94, 2, true) << chaveLinha << true << planilhaObra2;
    QTest::newRow("Q7 compositions, all")
        << q::ComposicoesEmpreendimento(94, QString(), true) << analitica << false
        << QStringList {
               "101/2", "101/3", "102/1", "102/2", "103/2", "103/3", "104/1", "104/2", "104/3"};
    QTest::newRow("Q7 compositions, chosen services")
        << q::ComposicoesEmpreendimento(94, q::FiltroSelecao(selecao), true) << analitica << false
        << QStringList {"101/2", "101/3", "103/2", "103/3"};
    QTest::newRow("Q8 own composition, view")
        << q::ComposicaoServicoVista(94, "VOSK", 103, true) << "comp_in_tipo;comp_nr_codigo"
        << false << QStringList {"I/3", "S/101"};
    QTest::newRow("Q9 work compositions")
        << q::ComposicoesObra(94, 1, true) << analitica << false
        << QStringList {"101/2", "101/3", "102/1", "102/2", "103/2", "103/3"};
    QTest::newRow("Q10 own composition, by kind")
        << q::ComposicaoServico(94, "VOSK", 103, true) << "comp_in_insumo;comp_nr_codigo" << true
        << QStringList {"O/101", "P/3"};
    QTest::newRow("Q11 services") << q::ServicosEmpreendimento(94) << servico << false
                                  << QStringList {"101", "102", "103", "104"};
    QTest::newRow("Q12 services by total")
        << q::CurvaServicosEmpreendimento(94) << "serv_nr_codigo;serv_vl_total" << true
        << QStringList {"104/3000,00", "102/1000,00", "103/800,00", "101/600,00"};
    QTest::newRow("Q13 work services by group and description")
        << q::ServicosObra(94, 1, true) << "serv_tx_descricao" << true
        << QStringList {"Barracão de madeira", "Estaca pré-moldada", "Placa de obra em chapa"};
    QTest::newRow("Q14 work services by total")
        << q::CurvaServicosObra(94, 1) << servico << true << QStringList {"102", "103", "101"};
    QTest::newRow("Q15 inputs") << q::InsumosEmpreendimento(94) << "insu_nr_codigo" << false
                                << QStringList {"1", "2", "3"};
    QTest::newRow("Q16 inputs by total")
        << q::CurvaInsumosEmpreendimento(94) << "insu_nr_codigo;insu_vl_total" << true
        << QStringList {"1/500,00", "2/300,00", "3/200,00"};
    QTest::newRow("Q17 work inputs")
        << q::InsumosObra(94, 1) << "insu_nr_codigo" << false << QStringList {"1", "2", "3"};
    QTest::newRow("Q17 work without inputs")
        << q::InsumosObra(94, 2) << "insu_nr_codigo" << false << QStringList {};
    QTest::newRow("Q18 work inputs by total")
        << q::CurvaInsumosObra(94, 1) << "insu_nr_codigo" << true << QStringList {"1", "2", "3"};
    QTest::newRow("Q19 works") << q::Obras(94) << "obra_nr_codigo;obra_nr_periodo_inicio" << false
                               << QStringList {"1/1", "2/3"};
    QTest::newRow("Q20 work schedule")
        << q::CronogramaObra(94, 2, true) << "orca_nr_codigo;cron_nr_periodo" << false
        << QStringList {"1/1", "1/2", "1/3", "2/1", "2/2", "3/3", "8888/1", "8888/2", "8888/3",
               "9999/1", "9999/2", "9999/3"};
    QTest::newRow("Q21 work budget rows") << q::OrcamentoObra(94, 2, true) << "orca_nr_codigo"
                                          << false << QStringList {"1", "2", "3"};
    QTest::newRow("Q22 BDI") << q::PlanilhaBDI(94) << "bdii_nr_item" << false
                             << QStringList {"01000000000", "01001000000"};
    QTest::newRow("Q23 hourly charges")
        << q::EncargoSocial(94, true) << "enci_nr_item" << false << QStringList {"A", "A1"};
    QTest::newRow("Q24 monthly charges")
        << q::EncargoSocial2(94, true) << "enci_nr_item" << false << QStringList {};
    QTest::newRow("Q25 management team")
        << q::AdminLocal(1, 94, true) << "adlc_nr_item;adlc_vl_total" << false
        << QStringList {"01000000000/1234,50", "01001000000/1234,50"};
    QTest::newRow("Q26 site upkeep")
        << q::AdminLocal(2, 94, true) << "adlc_nr_item" << false << QStringList {};
    QTest::newRow("Q27 support equipment")
        << q::AdminLocal(3, 94, true) << "adlc_nr_item" << false << QStringList {};
}

// The statement read as the runner reads it (a list over the server), each row's key fields.
void TstConsultasEmpreendimento::linhas()
{
    QFETCH(QString, sql);
    QFETCH(QString, campos);
    QFETCH(bool, ordenada);
    QFETCH(QStringList, esperadas);
    data::ClientDataSet ds;
    // Binds the statement to ds through the fixture's broker; open then fetches the rows.
    reports::PrepararLista(ds, m_base->broker(), sql);
    ds.open();
    QStringList lidas;
    // Walks every row once, building one key per row.
    for (ds.first(); !ds.eof(); ds.next()) {
        QStringList chave;
        for (const QString &campo : campos.split(u';')) {
            const data::Field *f = ds.findField(campo);
            // A field missing from the result fails the row, naming the field, and leaves the slot
            // at once.
            QVERIFY2(f, qPrintable(campo));
            // Trimmed, so any padding around the value does not affect the comparison.
            chave << f->asString().trimmed();
        }
        // E.g. campos "obra_nr_codigo;orca_nr_item" on work 1's first row gives "1/01000000000".
        lidas << chave.join(u'/');
    }
    // Sorting keeps duplicates, so an unordered statement must still return each expected row
    // exactly as many times as listed.
    if (!ordenada)
        lidas.sort();
    QCOMPARE(lidas, esperadas);
}

// The composition reports read every service's own composition in one statement before their
// layout: each service's rows, taken from it, are what the service's own statement gives it,
// column by column and in its order.
void TstConsultasEmpreendimento::composicoesDeCadaServico()
{
    data::ConnectionBroker &broker = m_base->broker();
    // Reads a statement's whole result as a table through the "dspSQL" provider with no
    // parameters.
    const auto ler = [&broker](const QString &sql) {
        return broker.GetRecordsTable(QStringLiteral("dspSQL"), {}, sql);
    };
    reports::LinhasPorServico todas;
    // One statement for all services; the rows are then looked up by the source and service-code
    // values passed here.
    todas.ler(broker, q::ComposicoesServicos(94, true), QStringLiteral("font_sg_fonte"),
        QStringLiteral("serv_nr_codigo"));
    const packet::Table servicos = ler(q::ServicosEmpreendimento(94));
    // The undertaking has four services, the same set the Q11 row expects.
    QCOMPARE(servicos.rowCount(), 4);
    int comLinhas = 0;
    for (qsizetype r = 0; r < servicos.rowCount(); ++r) {
        const QString f = packet::toText(servicos.value(r, servicos.indexOf("font_sg_fonte")));
        const qint64 s
            = packet::toText(servicos.value(r, servicos.indexOf("serv_nr_codigo"))).toLongLong();
        // Both sides pass through textosLinhas, so rows are compared as text in their order,
        // column by column.
        const QStringList linhas = textosLinhas(todas.linhas(f, s));
        QCOMPARE(linhas, textosLinhas(ler(q::ComposicaoServico(94, f, s, true))));
        // Counts services whose composition has at least one row.
        comLinhas += linhas.isEmpty() ? 0 : 1;
    }
    // At least two non-empty compositions are required, so the check cannot pass on empty lists
    // alone.
    QVERIFY(comLinhas >= 2);
}

// QTEST_MAIN provides main and runs the private slots in declaration order; the moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TstConsultasEmpreendimento)
#include "tst_consultasempreendimento.moc"
