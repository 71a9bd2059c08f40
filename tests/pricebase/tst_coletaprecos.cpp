// The price collection's plain code against the real server, on the small price base and its
// collection of March 2024 (tests/fixtures/ColetaPequena.h): the manual collection keeps each
// quote's provenance, the history, the closing (adopted prices and equipment costs, all or
// nothing), re-enabling and the bulk allocations.

#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/pricebase/ColetaPrecos.h"
#include "client/pricebase/FechamentoColeta.h"
#include "client/pricebase/ManutencaoColeta.h"
#include "core/Erro.h"
#include "tests/fixtures/BasePrecosPequena.h"
#include "tests/fixtures/ColetaPequena.h"
#include "tests/pricebase/Bloqueio.h"
#include "tests/server/BrokerDeTeste.h"

#include <QTest>

#include <functional>

using namespace vosk;
using namespace vosk::pricebase;
using fixtures::Marco2024;
using fixtures::Vosk;

namespace {

// Turns a result set into text: one line per row, values joined by single spaces, and a null shown
// as "-". A one-column `LIST` query thus comes back as a single string.
QString Linhas(const packet::Dataset &d)
{
    QStringList linhas;
    for (const packet::Row &r : d.rows) {
        QStringList valores;
        for (const packet::Value &v : r)
            valores.append(packet::isNull(v) ? QStringLiteral("-") : packet::toText(v));
        linhas.append(valores.join(u' '));
    }
    return linhas.join(u'\n');
}

// Used as the typed collection date. `cotacoes` extracts the day, so "10" marks the quotes written
// with this date.
const QDateTime Dia10(QDate(2024, 3, 10), QTime(11, 0), Qt::UTC);

// A server on a fresh copy of the collection and a user of `perfil` logged in; the collection
// calculated when the role may run it.
struct Ambiente
{
    explicit Ambiente(const QString &perfil = QStringLiteral("ro_coleta"))
        : srv(fixtures::BancoModeloColetaPequena())
    {
        // If the server copy failed, the user is not logged in. Each test checks `srv.pronto()`
        // first, so it fails on `srv.erro()` rather than on the broker.
        if (!srv.pronto())
            return;
        EntrarComBroker(broker, srv, QStringLiteral("coletor"), perfil);
        // Every role except `ro_consulta` and `ro_orcamento` runs the calculation before the test.
        // Those two roles skip it, which lets `consultaNaoAltera` build the environment without
        // the calculation.
        if (perfil != QLatin1String("ro_consulta") && perfil != QLatin1String("ro_orcamento"))
            ColetaManual(broker).Calcular();
    }

    // Reads the database directly through the server, outside the broker and its transaction.
    // Assertions therefore see only what was actually committed.
    QString banco(const QString &sql) { return Linhas(srv.consultar(sql)); }
    // The March price row of an input: calculated, status, adopted.
    QString preco(int insumo)
    {
        // The columns are mean, standard deviation, forecast, status and adopted price, as in
        // "63.33 6.11 60.00 A 60.00".
        return banco(QStringLiteral("SELECT inpr_vl_media_aritimetica, inpr_vl_desvio_padrao, "
                                    "inpr_vl_previsto, inpr_in_coleta, inpr_vl_adotado FROM "
                                    "tb_insumo_preco WHERE font_sg_fonte = 'VOSK' AND "
                                    "insu_nr_codigo = %1 AND peri_nr_mes = 3")
                         .arg(insumo));
    }
    QString cotacoes(int fornecedor)
    {
        // One line per quote of the supplier, ordered by input: code, collection type ("E" or
        // "M"), unit price and day of the collection date.
        return banco(QStringLiteral("SELECT insu_nr_codigo, frip_in_tipo_coleta, "
                                    "frip_vl_unitario, EXTRACT(DAY FROM frip_dt_coleta) FROM "
                                    "tb_fornecedor_insumo_preco WHERE forn_nr_codigo = %1 "
                                    "ORDER BY insu_nr_codigo")
                         .arg(fornecedor));
    }
    QString equipamento(int mes)
    {
        // The equipment cost row of input 6 for the given month. The columns are depreciation,
        // interest, maintenance, material, personnel, productive and unproductive.
        return banco(QStringLiteral("SELECT ipeq_vl_depreciacao, ipeq_vl_juros, "
                                    "ipeq_vl_manutencao, ipeq_vl_material, ipeq_vl_pessoal, "
                                    "ipeq_vl_produtivo, ipeq_vl_improdutivo FROM "
                                    "tb_insumo_preco_equipamento WHERE insu_nr_codigo = 6 AND "
                                    "peri_nr_mes = %1")
                         .arg(mes));
    }

    ServidorDeTeste srv;
    // Declared after `srv`, so the broker is destroyed before the server it is connected to.
    data::ConnectionBroker broker;
};

// The closing window's two datasets: the inputs of the default source and its price rows of
// the open period.
struct DadosFechamento
{
    explicit DadosFechamento(data::ConnectionBroker &broker)
    {
        // Each dataset gets the broker and its parameters before `open`. The price dataset is
        // limited to VOSK, year 2024, month 3 and order 1.
        insumos.setRemoteServer(&broker);
        insumos.setProviderName(QStringLiteral("dspFonteInsumo"));
        insumos.setParam(QStringLiteral("FONT_SG_FONTE"), QStringLiteral("VOSK"));
        insumos.open();
        precos.setRemoteServer(&broker);
        precos.setProviderName(QStringLiteral("dspFonteInsumoPreco"));
        precos.setParam(QStringLiteral("FONT_SG_FONTE"), QStringLiteral("VOSK"));
        precos.setParam(QStringLiteral("PERI_NR_ANO"), qint64(2024));
        precos.setParam(QStringLiteral("PERI_NR_MES"), qint64(3));
        precos.setParam(QStringLiteral("PERI_NR_ORDEM"), qint64(1));
        precos.open();
    }
    // "Prç Adotado" typed on an input's row.
    void adotar(int insumo, double preco)
    {
        // On failure, `QVERIFY` returns from this helper only. The calling test goes on and is
        // reported as failed.
        QVERIFY(precos.locate(QStringLiteral("insu_nr_codigo"), {qint64(insumo)}));
        precos.edit();
        precos.fieldByName(QStringLiteral("inpr_vl_adotado"))->setAsFloat(preco);
        // After `post`, the change stays pending in `precos` (counted by `changeCount`) until the
        // closing or `SalvarAlteracoes` sends it.
        precos.post();
    }
    // The "*" check box of an input.
    void mestre(int insumo, const QString &valor)
    {
        QVERIFY(insumos.locate(QStringLiteral("insu_nr_codigo"), {qint64(insumo)}));
        insumos.edit();
        // The master flag is stored as "S" or "N" in `insu_in_cesta_basica`.
        insumos.fieldByName(QStringLiteral("insu_in_cesta_basica"))->setAsString(valor);
        insumos.post();
    }

    data::ClientDataSet insumos;
    data::ClientDataSet precos;
};

} // namespace

class TstColetaPrecos : public QObject
{
    Q_OBJECT

private slots:
    void coletaManualMantemProcedencia();
    void coletaManualInsereEExclui();
    void coletaManualTudoOuNada();
    void historico_data();
    void historico();
    void fechamentoGravaPrecosEEquipamentos();
    void fechamentoFalhaNaoGravaNada();
    void salvarAlteracoesRecusado();
    void perguntasDoFechamento();
    void reabilitacao();
    void reabilitacaoTudoOuNada();
    void alocacaoEmGrupo();
    void seguinteAoUltimoMovido();
    void alocacaoDeFornecedores();
    void consultaNaoAltera_data();
    void consultaNaoAltera();
};

void TstColetaPrecos::coletaManualMantemProcedencia()
{
    Ambiente a;
    QVERIFY2(a.srv.pronto(), qPrintable(a.srv.erro()));
    ColetaManual coleta(a.broker);
    // Supplier 3's rows. `Armazenados` maps the stored quotes by input: cement electronic and sand
    // at 75.00, two entries.
    const packet::Dataset linhas = coleta.Ler(3);
    const QHash<ChaveItem, PrecoArmazenado> armazenados = ColetaManual::Armazenados(linhas);
    QCOMPARE(armazenados.size(), 2);
    QCOMPARE(armazenados.value(Vosk(1)).tipo, QStringLiteral("E"));
    QCOMPARE(*armazenados.value(Vosk(2)).preco, 75.0);

    // Only the sand's quote is typed over; the cement's electronic quote stays as it was.
    const QList<AlteracaoColeta> plano = PlanejarGravacaoColeta(armazenados,
        {{Vosk(1), armazenados.value(Vosk(1)).data, 42.50, false}, {Vosk(2), Dia10, 70.00, true}});
    // Saves the plan for supplier 3 and March. Afterwards no broker transaction may be left open.
    coleta.Salvar(3, Marco2024, plano);
    QVERIFY(!a.broker.emTransacao());
    // The cement row is passed unchanged with its stored date, so it keeps "E", 42.50 and day 4.
    // The sand row, typed on the 10th, becomes "M".
    QCOMPARE(a.cotacoes(3), QStringLiteral("1 E 42.50 4\n2 M 70.00 10"));
    // The calculation ran: 62, 58, 70 give mean 63.33 and deviation 6.11; 70 is outside.
    QCOMPARE(a.preco(2), QStringLiteral("63.33 6.11 60.00 A 60.00"));
}

void TstColetaPrecos::coletaManualInsereEExclui()
{
    Ambiente a;
    QVERIFY(a.srv.pronto());
    ColetaManual coleta(a.broker);
    // The backhoe gets its first quote from supplier 1; supplier 2's diesel quote is erased.
    coleta.Salvar(1, Marco2024, {{TipoAlteracaoColeta::Inserir, Vosk(6), Dia10, 140.00}});
    // A delete needs only the input key; the date and price are left empty and zero.
    coleta.Salvar(2, Marco2024, {{TipoAlteracaoColeta::Excluir, Vosk(3), {}, 0}});
    QCOMPARE(a.cotacoes(1), QStringLiteral("1 M 45.00 5\n2 M 62.00 5\n6 M 140.00 10"));
    QCOMPARE(a.cotacoes(2), QStringLiteral("1 M 0.88 6\n2 M 58.00 6"));
    // A single quote gives mean 140.00, deviation 0.00 and forecast 140.00. The adopted price
    // keeps its 150.00.
    QCOMPARE(a.preco(6), QStringLiteral("140.00 0.00 140.00 A 150.00"));
    // Diesel has no quote left: mean and deviation are null, the forecast is 0.00 and the status
    // is "C", while the adopted 5.00 stays.
    QCOMPARE(a.preco(3), QStringLiteral("- - 0.00 C 5.00"));
}

void TstColetaPrecos::coletaManualTudoOuNada()
{
    // The second write repeats a stored quote: the server refuses it, and the first write and
    // the calculation are not kept either.
    Ambiente a;
    QVERIFY(a.srv.pronto());
    // A snapshot of supplier 3's quotes and the sand's calculated row, compared after the refused
    // save.
    const QString antes = a.cotacoes(3) + a.preco(2);
    ColetaManual coleta(a.broker);
    try {
        // The alter on sand comes first. The insert on cement repeats the quote supplier 3 already
        // has, and that is the write the server refuses.
        coleta.Salvar(3, Marco2024,
            {{TipoAlteracaoColeta::Alterar, Vosk(2), Dia10, 10.00},
                {TipoAlteracaoColeta::Inserir, Vosk(1), Dia10, 40.00}});
        QFAIL("the repeated quote was accepted");
    } catch (const Erro &e) {
        // The thrown `Erro` must carry a message for the user.
        QVERIFY2(!e.mensagem().isEmpty(), "no message");
    }
    QVERIFY(!a.broker.emTransacao());
    // Equal to the snapshot: the sand alter, written before the refused insert, was undone along
    // with the calculation.
    QCOMPARE(a.cotacoes(3) + a.preco(2), antes);
}

void TstColetaPrecos::historico_data()
{
    QTest::addColumn<int>("insumo");
    QTest::addColumn<double>("fatorInsumo");
    QTest::addColumn<QString>("esperado");
    // The collected price is the quote divided by a factor: 45.00 becomes 0.90 and 42.50 becomes
    // 0.85 (divided by 50), while supplier 2's 0.88 stays 0.88.
    QTest::newRow("cement by bag and by kilo")
        << 1 << 1.0
        << "1 Casa do Construtor 45.00 0.90 M; 2 Depósito Central 0.88 0.88 M; "
           "3 Mega Obras 42.50 0.85 E";
    QTest::newRow("relation factor 0 takes the input's")
        << 2 << 12.0
        << "1 Casa do Construtor 62.00 62.00 M; 2 Depósito Central 58.00 58.00 M; "
           "3 Mega Obras 75.00 6.25 E";
}

void TstColetaPrecos::historico()
{
    QFETCH(int, insumo);
    QFETCH(double, fatorInsumo);
    QFETCH(QString, esperado);
    Ambiente a;
    QVERIFY(a.srv.pronto());
    QStringList partes;
    // One line per supplier, in supplier order: number, trade name, quoted price, collected price
    // and collection type.
    for (const LinhaHistorico &l :
        LerHistoricoColeta(a.broker, Vosk(insumo), Marco2024, fatorInsumo))
        partes.append(QStringLiteral("%1 %2 %3 %4 %5")
                          .arg(l.fornecedor)
                          .arg(l.fantasia, QString::number(l.cotado, 'f', 2),
                              QString::number(l.precoColetado, 'f', 2), l.tipo));
    QCOMPARE(partes.join(QStringLiteral("; ")), esperado);
}

void TstColetaPrecos::fechamentoGravaPrecosEEquipamentos()
{
    Ambiente a;
    QVERIFY(a.srv.pronto());
    DadosFechamento dados(a.broker);
    // Diesel (the backhoe's fuel) and the operator (its crew) adopted at their calculated
    // prices; the scaffold too; diesel becomes a permanent master input.
    dados.adotar(3, 5.20);
    dados.adotar(7, 17.60);
    dados.adotar(8, 16.50);
    dados.mestre(3, QStringLiteral("S"));

    QList<ProgressoFechamento> progresso;
    FechamentoColeta fechamento(a.broker);
    // Collects each progress report. A successful closing gives three, the first one about saving
    // the adopted prices.
    fechamento.AoProgredir = [&](const ProgressoFechamento &p) { progresso.append(p); };
    const ResultadoFechamento r
        = fechamento.Fechar(dados.insumos, dados.precos, QStringLiteral("VOSK"), Marco2024);
    QVERIFY(!a.broker.emTransacao());
    QCOMPARE(r.equipamentos, 1);
    QCOMPARE(r.linhasGravadas, qsizetype(1));
    QVERIFY(r.avisos.isEmpty());
    // After a successful closing, neither dataset keeps pending changes.
    QCOMPARE(dados.precos.changeCount(), 0);
    QCOMPARE(dados.insumos.changeCount(), 0);
    QCOMPARE(progresso.size(), 3);
    QCOMPARE(progresso.first().texto, QStringLiteral("Salvando os preços adotados..."));

    // Only inputs 3, 7 and 8 take the typed values. The other March adopted prices read as they
    // were stored.
    QCOMPARE(a.banco("SELECT LIST(inpr_vl_adotado, ' ') FROM (SELECT inpr_vl_adotado FROM "
                     "tb_insumo_preco WHERE font_sg_fonte = 'VOSK' AND peri_nr_mes = 3 ORDER BY "
                     "insu_nr_codigo)"),
        QStringLiteral("0.85 60.00 5.20 12.00 10.00 150.00 17.60 16.50"));
    QCOMPARE(a.banco("SELECT insu_in_cesta_basica FROM tb_insumo WHERE font_sg_fonte = 'VOSK' "
                     "AND insu_nr_codigo = 3"),
        QStringLiteral("S"));
    // Closing variant, 12 % interest: D 8.00, J R2(13.8705 - 8.00) = 5.87, M 8.00,
    // F 100 x 0.15 x 5.20 = 78.00, C 1 x 17.60; productive 117.47, unproductive D + J + C.
    QCOMPARE(a.equipamento(3), QStringLiteral("8.00 5.87 8.00 78.00 17.60 117.47 31.47"));
    QCOMPARE(a.equipamento(2), QStringLiteral("8.00 0.00 8.00 75.00 35.28 126.28 35.28"));
}

void TstColetaPrecos::fechamentoFalhaNaoGravaNada()
{
    Ambiente a;
    QVERIFY(a.srv.pronto());
    // A snapshot of the March equipment row, all March adopted prices and all master flags, taken
    // before anything is typed.
    const QString antes = a.equipamento(3)
        + a.banco("SELECT LIST(inpr_vl_adotado, ' ') FROM tb_insumo_preco WHERE peri_nr_mes = 3")
        + a.banco("SELECT LIST(insu_in_cesta_basica, ' ') FROM tb_insumo");
    DadosFechamento dados(a.broker);
    dados.adotar(3, 5.20);
    dados.adotar(7, 17.60);
    dados.mestre(3, QStringLiteral("S"));
    FechamentoColeta fechamento(a.broker);
    {
        // Another user holds the backhoe's March record: the equipment step fails after the
        // prices were applied, and none of them may stay.
        Bloqueio bloqueio(a.srv.caminhoBanco(),
            QStringLiteral("UPDATE tb_insumo_preco_equipamento SET ipeq_in_imp_seguro = 'N' "
                           "WHERE insu_nr_codigo = 6 AND peri_nr_mes = 3"));
        QVERIFY_THROWS_EXCEPTION(Erro,
            fechamento.Fechar(dados.insumos, dados.precos, QStringLiteral("VOSK"), Marco2024));
    }
    QVERIFY(!a.broker.emTransacao());
    // None of the adopted prices or master flags written before the equipment step remain, and the
    // equipment row is unchanged.
    QCOMPARE(a.equipamento(3)
            + a.banco(
                "SELECT LIST(inpr_vl_adotado, ' ') FROM tb_insumo_preco WHERE peri_nr_mes = 3")
            + a.banco("SELECT LIST(insu_in_cesta_basica, ' ') FROM tb_insumo"),
        antes);
    // The window keeps what the user typed; released, the same closing goes through.
    QCOMPARE(dados.precos.changeCount(), 2);
    QCOMPARE(dados.insumos.changeCount(), 1);
    // The same datasets, with their edits still pending, close now that the lock is released. The
    // costs equal those of the successful closing.
    fechamento.Fechar(dados.insumos, dados.precos, QStringLiteral("VOSK"), Marco2024);
    QCOMPARE(a.equipamento(3), QStringLiteral("8.00 5.87 8.00 78.00 17.60 117.47 31.47"));
}

void TstColetaPrecos::salvarAlteracoesRecusado()
{
    Ambiente a;
    QVERIFY(a.srv.pronto());
    DadosFechamento dados(a.broker);
    dados.mestre(5, QStringLiteral("S"));
    dados.adotar(8, 16.50);
    // Meanwhile the scaffold's price row is gone: its change is refused.
    a.srv.executar(QStringLiteral("DELETE FROM tb_insumo_preco WHERE insu_nr_codigo = 8 AND "
                                  "peri_nr_mes = 3"));
    FechamentoColeta fechamento(a.broker);
    QVERIFY_THROWS_EXCEPTION(Erro, fechamento.SalvarAlteracoes(dados.insumos, dados.precos));
    // Input 5's master flag was not written either, although only the price row was missing.
    QCOMPARE(a.banco("SELECT insu_in_cesta_basica FROM tb_insumo WHERE font_sg_fonte = 'VOSK' "
                     "AND insu_nr_codigo = 5"),
        QStringLiteral("N"));
    // The master flag edit stays pending in the window, so the user does not lose it.
    QCOMPARE(dados.insumos.changeCount(), 1);
}

void TstColetaPrecos::perguntasDoFechamento()
{
    // The period is shown as month name, year and order, quoted inside the question.
    QCOMPARE(FechamentoColeta::PrimeiraPergunta(Marco2024),
        QStringLiteral("Você está prestes a fechar a coleta do período \"março/2024-1\", deseja "
                       "continuar com este procedimento?"));
    QCOMPARE(FechamentoColeta::SegundaPergunta(Marco2024),
        QStringLiteral("Deseja realmente continuar com o fechamento da coleta do período "
                       "\"março/2024-1\"?"));
}

void TstColetaPrecos::reabilitacao()
{
    Ambiente a;
    QVERIFY(a.srv.pronto());
    a.srv.executar(QStringLiteral("UPDATE tb_insumo SET insu_in_desativado = 'S' WHERE "
                                  "font_sg_fonte = 'VOSK' AND insu_nr_codigo IN (4, 5, 7, 8)"));
    a.srv.executar(QStringLiteral("UPDATE tb_servico SET serv_in_desativado = 'S' WHERE "
                                  "font_sg_fonte = 'VOSK' AND serv_nr_codigo IN (10, 11)"));
    // Inputs 7 and service 10 are left out, so they must stay disabled.
    ReabilitarInsumos(a.broker, {Vosk(4), Vosk(5), Vosk(8)});
    ReabilitarServicos(a.broker, {Vosk(11)});
    // Each value is the code followed by its disabled flag, in code order, as in "7S".
    QCOMPARE(a.banco("SELECT LIST(insu_nr_codigo || insu_in_desativado, ' ') FROM (SELECT * FROM "
                     "tb_insumo WHERE font_sg_fonte = 'VOSK' ORDER BY insu_nr_codigo)"),
        QStringLiteral("1N 2N 3N 4N 5N 6N 7S 8N"));
    QCOMPARE(a.banco("SELECT LIST(serv_nr_codigo || serv_in_desativado, ' ') FROM (SELECT * FROM "
                     "tb_servico WHERE font_sg_fonte = 'VOSK' AND serv_nr_codigo < 20 ORDER BY "
                     "serv_nr_codigo)"),
        QStringLiteral("10S 11N 12N"));
}

void TstColetaPrecos::reabilitacaoTudoOuNada()
{
    Ambiente a;
    QVERIFY(a.srv.pronto());
    a.srv.executar(
        QStringLiteral("UPDATE tb_insumo SET insu_in_desativado = 'S' WHERE insu_nr_codigo = 7"));
    // An input removed meanwhile: the whole re-enabling is refused.
    QVERIFY_THROWS_EXCEPTION(Erro, ReabilitarInsumos(a.broker, {Vosk(7), Vosk(99)}));
    QVERIFY(!a.broker.emTransacao());
    QCOMPARE(a.banco("SELECT insu_in_desativado FROM tb_insumo WHERE font_sg_fonte = 'VOSK' AND "
                     "insu_nr_codigo = 7"),
        QStringLiteral("S"));
}

void TstColetaPrecos::alocacaoEmGrupo()
{
    Ambiente a;
    QVERIFY(a.srv.pronto());
    // Moves VOSK inputs 1 and 2 to group 12.
    AlocarInsumosEmGrupo(a.broker, 12, {Vosk(1), Vosk(2)});
    QCOMPARE(a.banco("SELECT LIST(insu_nr_codigo || ':' || gpin_nr_codigo, ' ') FROM (SELECT * "
                     "FROM tb_insumo WHERE font_sg_fonte = 'VOSK' ORDER BY insu_nr_codigo)"),
        QStringLiteral("1:12 2:12 3:12 4:21 5:21 6:31 7:21 8:41"));
    // The DUVAK input stays in group 11: the keys passed carry the VOSK source.
    QCOMPARE(a.banco("SELECT gpin_nr_codigo FROM tb_insumo WHERE font_sg_fonte = 'DUVAK' AND "
                     "insu_nr_codigo = 101"),
        QStringLiteral("11"));
}

void TstColetaPrecos::seguinteAoUltimoMovido()
{
    const QList<ChaveItem> lista {Vosk(2), Vosk(1), Vosk(5), Vosk(4)};
    // With the list order 2, 1, 5, 4, the last moved item is 5, so the answer is the one after it,
    // 4.
    QCOMPARE(SeguinteAoUltimoMovido(lista, {Vosk(2), Vosk(5)}), std::optional(Vosk(4)));
    QCOMPARE(SeguinteAoUltimoMovido(lista, {Vosk(1)}), std::optional(Vosk(5)));
    // Moving the last item of the list, or nothing at all, gives no item.
    QCOMPARE(SeguinteAoUltimoMovido(lista, {Vosk(4)}), std::optional<ChaveItem>());
    QCOMPARE(SeguinteAoUltimoMovido(lista, {}), std::optional<ChaveItem>());
}

void TstColetaPrecos::alocacaoDeFornecedores()
{
    Ambiente a;
    QVERIFY(a.srv.pronto());
    // Three inputs to two suppliers; supplier 1 already has the backhoe: five new pairs.
    QCOMPARE(AlocarInsumosFornecedores(a.broker, {1, 2}, {Vosk(4), Vosk(5), Vosk(6)}), 5);
    QCOMPARE(a.banco("SELECT LIST(forn_nr_codigo || ':' || insu_nr_codigo, ' ') FROM (SELECT * "
                     "FROM tb_fornecedor_insumo WHERE forn_nr_codigo IN (1, 2) ORDER BY "
                     "forn_nr_codigo, insu_nr_codigo)"),
        QStringLiteral("1:1 1:2 1:4 1:5 1:6 2:1 2:2 2:3 2:4 2:5 2:6"));
    QCOMPARE(a.banco("SELECT frin_vl_fator_conversao FROM tb_fornecedor_insumo WHERE "
                     "forn_nr_codigo = 1 AND insu_nr_codigo = 6"),
        QStringLiteral("1.0000"));
    // Every pair already exists, so nothing is inserted and the count is 0.
    QCOMPARE(AlocarInsumosFornecedores(a.broker, {1, 2}, {Vosk(4)}), 0);
}

void TstColetaPrecos::consultaNaoAltera_data()
{
    QTest::addColumn<QString>("perfil");
    // These are the two roles that `Ambiente` does not run the calculation for.
    QTest::newRow("query role") << QStringLiteral("ro_consulta");
    QTest::newRow("budget role") << QStringLiteral("ro_orcamento");
}

void TstColetaPrecos::consultaNaoAltera()
{
    QFETCH(QString, perfil);
    Ambiente a(perfil);
    QVERIFY(a.srv.pronto());
    a.srv.executar(
        QStringLiteral("UPDATE tb_insumo SET insu_in_desativado = 'S' WHERE insu_nr_codigo = 7"));
    // Any `std::exception` is accepted, not only `Erro`.
    QVERIFY_THROWS_EXCEPTION(std::exception, ReabilitarInsumos(a.broker, {Vosk(7)}));
    QVERIFY_THROWS_EXCEPTION(std::exception, AlocarInsumosFornecedores(a.broker, {3}, {Vosk(7)}));
    QCOMPARE(a.banco("SELECT insu_in_desativado FROM tb_insumo WHERE font_sg_fonte = 'VOSK' AND "
                     "insu_nr_codigo = 7"),
        QStringLiteral("S"));
    // `contar` counts the table's rows that match the condition. Zero means no pair was inserted
    // for supplier 3.
    QCOMPARE(a.srv.contar(QStringLiteral("tb_fornecedor_insumo"),
                 QStringLiteral("forn_nr_codigo = 3 AND insu_nr_codigo = 7")),
        qint64(0));
}

// A test runner without a GUI application object.
QTEST_GUILESS_MAIN(TstColetaPrecos)
#include "tst_coletaprecos.moc"
