// The undertaking window's data side against a real server over the small price base: the
// search texts run by the server (an undertaking without works is found), the code of a new
// undertaking, the budget read into the calculations' structures and written back, the sheet
// commands on the rows of a work.

#include "client/budget/BaseServidor.h"
#include "client/budget/ConjuntosEmpreendimento.h"
#include "client/budget/EspelhoOrcamento.h"
#include "client/budget/PesquisaEmpreendimento.h"
#include "client/budget/PlanilhaOrcamento.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "packet/Packet.h"
#include "tests/budget/ServidorOrcamento.h"

#include <QScopeGuard>
#include <QTest>

#include <cmath>

using namespace vosk;
using namespace vosk::budget;

namespace {

// Rows of a work written straight to the database: number, kind ('G' group), quantity, cost,
// value kind, percentage of a '%' row.
struct LinhaSql
{
    // Written to orca_nr_item as the eleven-digit text, e.g. "01001000000", which
    // FormatarNumeroItem shows as 01.001.
    const char *numero;
    // 'G' makes inserirLinhas write the row as a group, with null unit, quantity and cost; any
    // other letter, such as 'I', keeps them.
    char item;
    double quantidade;
    double custo;
    // Defaults to 'V'; initTestCase passes '%' for the one row priced as a percentage.
    char tipo = 'V';
    // Written to orca_pr_bdi_lici for every row, groups included, so it stays 0 wherever it is not
    // given.
    double percentual = 0;
};

// Renders every figure of a budget and its rows as text, costs to two decimals and quantities to
// four, so two budgets compare equal exactly when all these figures agree at that precision.
QString texto(const Orcamento &o)
{
    QStringList t;
    t << QStringLiteral("emp bruto %1 direto %2 venda %3")
             .arg(o.custoBruto, 0, 'f', 2)
             .arg(o.custoDireto, 0, 'f', 2)
             .arg(o.faturamento, 0, 'f', 2);
    for (const ObraOrcamento &obra : o.obras) {
        // A work with no multiplier prints -1 as its factor.
        t << QStringLiteral("obra %1 fator %2 unico %3/%4 total %5/%6 bruto %7 %8%")
                 .arg(obra.codigo)
                 .arg(obra.fator.value_or(-1))
                 .arg(obra.custoDiretoUnico, 0, 'f', 2)
                 .arg(obra.faturamentoUnico, 0, 'f', 2)
                 .arg(obra.custoDireto, 0, 'f', 2)
                 .arg(obra.faturamento, 0, 'f', 2)
                 .arg(obra.custoBruto, 0, 'f', 2)
                 .arg(obra.percentual, 0, 'f', 2);
        for (const LinhaOrcamento &l : obra.linhas) {
            // Group rows print G in place of their value kind, and an absent quantity prints
            // -1.0000.
            t << QStringLiteral("  %1 %2 q %3/%4 c %5 v %6 unico %7/%8 total %9/%10 %11%")
                     .arg(FormatarNumeroItem(l.numero),
                         l.grupo ? QStringLiteral("G") : QString(l.tipoValor))
                     .arg(l.quantidadeUnico.value_or(-1), 0, 'f', 4)
                     .arg(l.quantidade.value_or(-1), 0, 'f', 4)
                     .arg(l.precoCusto, 0, 'f', 2)
                     .arg(l.precoVenda, 0, 'f', 2)
                     .arg(l.totalCustoUnico, 0, 'f', 2)
                     .arg(l.totalVendaUnico, 0, 'f', 2)
                     .arg(l.totalCusto, 0, 'f', 2)
                     .arg(l.totalVenda, 0, 'f', 2)
                     .arg(l.percentual, 0, 'f', 2);
        }
    }
    return t.join(QLatin1Char('\n'));
}

// The shortest text that reads back as the same double.
QString numero(double v)
{
    // The shortest digits that read back as the same double, so any two different doubles give
    // different texts and no rounding can hide a difference.
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// Everything the calculation reads of a service of the base.
QString texto(const ServicoBase *s)
{
    // A null pointer gives "(ausente)", so an item one reader lacks compares equal only when the
    // other reader lacks it too.
    if (!s)
        return QStringLiteral("(ausente)");
    QStringList t {s->descricao, s->unidade, QString::number(s->grupo), QString::number(s->nivel),
        s->padrao, numero(s->producaoEquipe), QString::number(s->revisao), s->responsavel,
        s->dataRevisao.toString(Qt::ISODateWithMs), numero(s->custos.equipamento),
        numero(s->custos.material), numero(s->custos.maodeobra), numero(s->custos.encargoSocial),
        numero(s->custos.terceiro), numero(s->custos.unitario)};
    // Composition and summary lines are appended in the order the service holds them, so the
    // comparison also checks their order.
    for (const ComposicaoEmpreendimento &c : s->composicao)
        t << QStringLiteral("comp %1 %2/%3 %4 %5 %6 %7")
                 .arg(c.tipo, c.item.fonte, QString::number(c.item.codigo), numero(c.quantidade),
                     numero(c.produtividade), numero(c.improdutividade), c.insumo);
    for (const ResumoEmpreendimento &r : s->resumo)
        t << QStringLiteral("resumo %1/%2 %3 %4 %5 %6")
                 .arg(r.insumo.fonte, QString::number(r.insumo.codigo), r.tipo,
                     numero(r.quantidade), numero(r.produtiva), numero(r.improdutiva));
    return t.join(u'|');
}

QString texto(const InsumoBase *i)
{
    if (!i)
        return QStringLiteral("(ausente)");
    // An absent group kind prints '-'. The last two fields are the productive and unproductive
    // values, which baseLidaDeUmaVez checks with endsWith.
    return QStringList {i->descricao, i->unidade, i->tipoGrupo.value_or(u'-'), numero(i->adotado),
        numero(i->produtivo), numero(i->improdutivo)}
        .join(u'|');
}

} // namespace

class TstDadosEmpreendimento : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void textosDeBusca_data();
    void textosDeBusca();
    void localizaEmpreendimentoSemObras();
    void codigoNovo_data();
    void codigoNovo();
    void consultaDoCodigoNovo_data();
    void consultaDoCodigoNovo();
    void espelhoIdaEVolta();
    void nadaMudadoNadaEscrito();
    void comandosDaPlanilha();
    void linhaDeCustoZeroGanhaZeros();
    void baseLidaDeUmaVez_data();
    void baseLidaDeUmaVez();
    void faixaDeInsumosLidaDeUmaVez();

private:
    void inserirLinhas(int empreendimento, int obra, const QList<LinhaSql> &linhas);
    void abrir(int codigo);

    std::unique_ptr<ServidorOrcamento> m_srv;
    std::unique_ptr<data::ConnectionBroker> m_broker;
    // The undertaking's dataset, owned by this object. Its parameter picks the undertaking, and
    // every dataset in m_c is built on it.
    data::ClientDataSet *m_cadastro = nullptr;
    ConjuntosEmpreendimento m_c;
};

void TstDadosEmpreendimento::initTestCase()
{
    // The server must be ready before anyone logs in, and the broker must exist before m_cadastro
    // and the datasets built on it can reach the server.
    m_srv = std::make_unique<ServidorOrcamento>();
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    m_broker = m_srv->entrar(QStringLiteral("orcamentista"));
    m_cadastro = new data::ClientDataSet(this);
    m_cadastro->setRemoteServer(m_broker.get());
    m_c = CriarConjuntosEmpreendimento(this, m_cadastro);

    // Undertaking 1 is created with two works, which is the two works LerOrcamento is expected to
    // read back.
    m_srv->criarEmpreendimento(1, QStringLiteral("Escola"), 2);
    // Only work 2 gets a multiplier, so texto prints factor 3 for it and -1 for work 1.
    m_srv->servidor().executar(
        QStringLiteral("UPDATE tb_empreendimento_obra SET obra_nr_fator_multiplicador = 3 "
                       "WHERE empr_nr_codigo = 1 AND obra_nr_codigo = 2"));
    // Work 1 holds two groups, 10 x 2.5, a '%' row at 5 % (third row) and 4 x 12.34. The '%' row
    // is the one espelhoIdaEVolta checks.
    inserirLinhas(1, 1,
        {{"01000000000", 'G', 0, 0}, {"01001000000", 'I', 10, 2.5},
            {"01002000000", 'I', 1, 0, '%', 5}, {"02000000000", 'G', 0, 0},
            {"02001000000", 'I', 4, 12.34}});
    // Work 2 holds 0.3333 x 10, a quantity that does not round to two decimals, and a row of cost
    // 0 that linhaDeCustoZeroGanhaZeros empties.
    inserirLinhas(1, 2,
        {{"01000000000", 'G', 0, 0}, {"01001000000", 'I', 0.3333, 10},
            {"01002000000", 'I', 1.5, 7.77}, {"01003000000", 'I', 2, 0}});
    // Undertaking 2 has no works and is the one the left join must still find.
    m_srv->criarEmpreendimento(2, QStringLiteral("Posto sem obras"), 0);
}

void TstDadosEmpreendimento::inserirLinhas(
    int empreendimento, int obra, const QList<LinhaSql> &linhas)
{
    // Row codes start again at 1 for each call and follow the order of the list.
    int codigo = 0;
    for (const LinhaSql &l : linhas) {
        const bool grupo = l.item == 'G';
        packet::Params p {{QStringLiteral("e"), qint64(empreendimento)},
            {QStringLiteral("o"), qint64(obra)}, {QStringLiteral("c"), qint64(++codigo)},
            {QStringLiteral("n"), QString::fromLatin1(l.numero)},
            {QStringLiteral("i"), QString(QChar::fromLatin1(l.item))},
            {QStringLiteral("t"), QString(QChar::fromLatin1(l.tipo))},
            {QStringLiteral("u"), grupo ? packet::Value() : packet::Value(QStringLiteral("m2"))},
            {QStringLiteral("q"), grupo ? packet::Value() : packet::Value(l.quantidade)},
            {QStringLiteral("v"), grupo ? packet::Value() : packet::Value(l.custo)},
            {QStringLiteral("p"), l.percentual}};
        // Every row gets the description "Linha".
        m_srv->servidor().executar(
            QStringLiteral("INSERT INTO tb_empreendimento_obra_orca (empr_nr_codigo, "
                           "obra_nr_codigo, orca_nr_codigo, orca_nr_item, orca_in_item, "
                           "orca_in_tipo_valor, orca_tx_descricao, orca_sg_unidade, "
                           "orca_qn_quantidade_unico, orca_vl_preco_custo, orca_pr_bdi_lici) "
                           "VALUES (:e, :o, :c, :n, :i, :t, 'Linha', :u, :q, :v, :p)"),
            p);
    }
}

void TstDadosEmpreendimento::abrir(int codigo)
{
    // Closed first so that open fetches the rows for the new parameter.
    m_cadastro->close();
    m_cadastro->setParam(QStringLiteral("empr_nr_codigo"), qint64(codigo));
    m_cadastro->open();
}

void TstDadosEmpreendimento::textosDeBusca_data()
{
    // Each row compares the lines a builder returns, or a slice of them taken with mid, against
    // the expected lines.
    QTest::addColumn<QStringList>("obtido");
    QTest::addColumn<QStringList>("esperado");
    // Firebird quotes the accented aliases in double quotes, and the works are joined from the
    // left so that an undertaking without works still gives a row.
    QTest::newRow("undertakings, Firebird: the works joined from the left")
        << SqlLocalizarEmpreendimento(true)
        << QStringList {"SELECT DISTINCT a.empr_nr_codigo, a.empr_tx_descricao, "
                        "b.obra_tx_endereco AS \"Endereço\", b.obra_tx_municipio AS "
                        "\"Município\", a.empr_vl_faturamento, ",
               "a.empr_nm_responsavel, a.empr_tx_operador, a.empr_dt_cadastro, a.peri_nr_ano, "
               "a.peri_nr_mes ",
               "  FROM tb_empreendimento a LEFT OUTER JOIN tb_empreendimento_obra b ",
               "    ON a.empr_nr_codigo = b.empr_nr_codigo "};
    // The SQL Server text leaves the accented aliases unquoted.
    QTest::newRow("undertakings, SQL Server")
        << SqlLocalizarEmpreendimento(false).mid(0, 2)
        << QStringList {"SELECT DISTINCT a.empr_nr_codigo, a.empr_tx_descricao, "
                        "b.obra_tx_endereco AS Endereço, b.obra_tx_municipio AS Município, "
                        "a.empr_vl_faturamento, ",
               "a.empr_nm_responsavel, a.empr_tx_operador,  a.empr_dt_cadastro, a.peri_nr_ano, "
               "a.peri_nr_mes "};
    QTest::newRow("services, Firebird, February 2024")
        << SqlLocalizarServico(true, 2024, 2, 1).mid(1)
        << QStringList {"       tb_servico_preco.svpr_vl_unitario AS \"Custo Unit\", "
                        "tb_servico.serv_dt_criacao AS \"Data de Criação\", "
                        "tb_servico_preco.svpr_dt_revisao AS \"Última revisão\", ",
               "       tb_servico_preco.svpr_dt_publicacao AS \"Data de Publicação\" ",
               " FROM  tb_servico_preco RIGHT OUTER JOIN tb_servico ON "
               "tb_servico_preco.font_sg_fonte = tb_servico.font_sg_fonte AND "
               "tb_servico_preco.serv_nr_codigo = tb_servico.serv_nr_codigo ",
               "WHERE  tb_servico.serv_in_desativado = 'N' ",
               "  AND  tb_servico_preco.peri_nr_ano = 2024 ",
               "  AND  tb_servico_preco.peri_nr_mes = 2 ",
               "  AND  tb_servico_preco.peri_nr_ordem = 1 "};
    // SQL Server quotes the service aliases in single quotes, and the period's figures are placed
    // into the filter.
    QTest::newRow("services, SQL Server: single quotes")
        << SqlLocalizarServico(false, 2008, 7, 2).mid(1, 2)
        << QStringList {"       tb_servico_preco.svpr_vl_unitario AS 'Custo Unit', "
                        "tb_servico.serv_dt_criacao AS 'Data de Criação', "
                        "tb_servico_preco.svpr_dt_revisao AS 'Última revisão', ",
               "       tb_servico_preco.svpr_dt_publicacao AS 'Data de Publicação' "};
    // Firebird reads the input's price in a sub-select, while SQL Server (next row) reaches it
    // through a right outer join.
    QTest::newRow("inputs, Firebird: the price in a sub-select")
        << SqlLocalizarInsumo(true, 2024, 2, 1).mid(5, 6)
        << QStringList {"           AND tb_insumo_preco.insu_nr_codigo = tb_insumo.insu_nr_codigo",
               "           AND tb_insumo_preco.peri_nr_ano = 2024 ",
               "           AND tb_insumo_preco.peri_nr_mes = 2 ",
               "           AND tb_insumo_preco.peri_nr_ordem = 1 ", ") AS \"Custo Unit\"",
               "  FROM tb_insumo "};
    QTest::newRow("inputs, SQL Server: joined")
        << SqlLocalizarInsumo(false, 2024, 2, 1).mid(3, 2)
        << QStringList {" FROM  tb_insumo_preco RIGHT OUTER JOIN tb_insumo ON "
                        "tb_insumo_preco.font_sg_fonte = tb_insumo.font_sg_fonte AND "
                        "tb_insumo_preco.insu_nr_codigo = tb_insumo.insu_nr_codigo ",
               "WHERE  tb_insumo.insu_in_desativado = 'N' "};
    // The sheet table is named tb_empreendimento_obra_orca for Firebird and
    // tb_empreendimento_obra_orcamento for SQL Server.
    QTest::newRow("group descriptions by dialect")
        << QStringList {SqlDescricoesGrupos(true), SqlDescricoesGrupos(false)}
        << QStringList {"SELECT DISTINCT orca_tx_descricao FROM tb_empreendimento_obra_orca "
                        "WHERE orca_in_item = 'G'",
               "SELECT DISTINCT orca_tx_descricao FROM tb_empreendimento_obra_orcamento WHERE "
               "orca_in_item = 'G'"};
}

void TstDadosEmpreendimento::textosDeBusca()
{
    QFETCH(QStringList, obtido);
    QFETCH(QStringList, esperado);
    QCOMPARE(obtido, esperado);
}

// Runs the Firebird text against the server. The left join gives undertaking 1 once per work and
// undertaking 2 exactly once.
void TstDadosEmpreendimento::localizaEmpreendimentoSemObras()
{
    const packet::Dataset d
        = m_broker->Select(SqlLocalizarEmpreendimento(true).join(u'\n')).toDataset();
    // QMultiMap::values(key) lists the latest insertion first, so {"Cidade 2", "Cidade 1"} means
    // the row for Cidade 1 arrived first.
    QMultiMap<qint64, QString> achados;
    for (const packet::Row &r : d.rows)
        achados.insert(std::get<qint64>(r.at(0)), packet::toText(r.at(3)));
    QCOMPARE(achados.values(1), (QStringList {"Cidade 2", "Cidade 1"}));
    QCOMPARE(achados.count(2), 1);
    // The work-less undertaking's address comes back null on the last row, or its municipality is
    // empty.
    QVERIFY(
        packet::isNull(d.rows.at(size_t(d.rows.size() - 1)).at(2)) || achados.value(2).isEmpty());
    // Neither dialect of the service or input search may contain an always-false "WHERE 0" filter.
    for (const bool firebird : {true, false}) {
        for (const auto &sql :
            {SqlLocalizarServico(firebird, 2024, 2, 1), SqlLocalizarInsumo(firebird, 2024, 2, 1)}) {
            QVERIFY(!sql.join(u' ').contains(QLatin1String("WHERE 0")));
        }
    }
    // The service and input searches run as written for Firebird.
    QVERIFY(m_broker->Select(SqlLocalizarServico(true, 2024, 2, 1).join(u'\n')).rowCount() > 0);
    QVERIFY(m_broker->Select(SqlLocalizarInsumo(true, 2024, 2, 1).join(u'\n')).rowCount() > 0);
    // The free-text input search carries the quoted price alias on its second line and runs on the
    // server.
    const QStringList pesquisa = SqlPesquisaInsumo(true, 2024, 2, 1);
    QVERIFY(pesquisa.at(1).contains(QLatin1String("AS \"Custo Unit\"")));
    QVERIFY(m_broker->Select(pesquisa.join(u'\n')).rowCount() > 0);
}

void TstDadosEmpreendimento::codigoNovo_data()
{
    // consulta is the gap query's answer, recusado a code the insert refused (0 for none), and
    // codigo the code expected.
    QTest::addColumn<int>("consulta");
    QTest::addColumn<int>("recusado");
    QTest::addColumn<int>("codigo");
    QTest::newRow("empty table") << 0 << 0 << 1;
    // The expected code is the larger of the query's answer and the refused code plus one: 4 with
    // 4 refused gives 5, and 4 with 5 refused gives 6, while 6 with 4 refused keeps 6.
    QTest::newRow("the gap") << 4 << 0 << 4;
    QTest::newRow("the gap taken by another user meanwhile") << 4 << 4 << 5;
    QTest::newRow("the other user's code stored since") << 6 << 4 << 6;
    QTest::newRow("a second refusal") << 4 << 5 << 6;
    // Adding 1 to 2147483647 would leave int's range, so the query's answer 3 is expected instead.
    QTest::newRow("the largest code refused: the query's answer, never past the column")
        << 3 << 2147483647 << 3;
}

void TstDadosEmpreendimento::codigoNovo()
{
    QFETCH(int, consulta);
    QFETCH(int, recusado);
    QFETCH(int, codigo);
    QCOMPARE(CodigoNovoEmpreendimento(consulta, recusado), codigo);
}

void TstDadosEmpreendimento::consultaDoCodigoNovo_data()
{
    // Undertakings 1 and 2 from initTestCase are always stored, so the first gap is 3 unless 3 is
    // taken.
    QTest::addColumn<QList<int>>("outros"); // stored besides 1 and 2 (initTestCase)
    QTest::addColumn<int>("codigo");
    QTest::newRow("the gap after 2") << QList<int> {} << 3;
    QTest::newRow("after 5, the gap after 2 still") << QList<int> {4, 5} << 3;
    QTest::newRow("3 taken: the gap after 4") << QList<int> {3, 4, 6} << 5;
    // Codes of 0 or below are stored to show that they never move the answer below 3 or onto a
    // stored code.
    QTest::newRow("a code 0 stored") << QList<int> {0} << 3;
    QTest::newRow("a code -1 stored, 0 free") << QList<int> {-1} << 3;
    QTest::newRow("a negative code stored") << QList<int> {-5} << 3;
    QTest::newRow("negative codes and a gap") << QList<int> {-7, -3, 3} << 4;
    QTest::newRow("the largest code stored, the gap after 2 still") << QList<int> {2147483647} << 3;
}

// The gap query's answer as a new undertaking takes it: never a stored code, whatever rows of
// codes below 1 the table holds.
void TstDadosEmpreendimento::consultaDoCodigoNovo()
{
    QFETCH(QList<int>, outros);
    QFETCH(int, codigo);
    // Each extra code is stored as an undertaking with no works.
    for (int c : outros)
        m_srv->criarEmpreendimento(c, QStringLiteral("Outro"), 0);
    // The guard deletes the extra codes even when a comparison fails and returns early, so each
    // data row sees only undertakings 1 and 2.
    const auto apagar = qScopeGuard([&] {
        for (int c : outros)
            m_srv->servidor().executar(
                QStringLiteral("DELETE FROM tb_empreendimento WHERE empr_nr_codigo = %1").arg(c));
    });
    const packet::Table d = m_broker->Select(SqlCodigoNovoEmpreendimento());
    // The query's first cell is read as text, turned into an int, and passed with no refused code.
    QCOMPARE(CodigoNovoEmpreendimento(packet::toText(d.value(0, 0)).toInt(), 0), codigo);
}

void TstDadosEmpreendimento::espelhoIdaEVolta()
{
    abrir(1);
    const Orcamento lido = LerOrcamento(m_c, 25);
    QCOMPARE(lido.obras.size(), 2);
    QCOMPARE(lido.obras.at(0).linhas.size(), 5);
    // Only work 1 holds a '%' row, so it is the only work listed.
    QCOMPARE(lido.obrasPercentuais, QList<int> {1});
    // Reading leaves the works' cursor on the first work, and writing (below) must leave it there
    // too.
    QCOMPARE(m_c.cdsObra->recNo(), 1);

    // The totals are computed with the flag set to true, and the written figures must read back
    // exactly as computed.
    const Orcamento calculado = CalcularTotaisPlanilha(lido, true);
    EscreverOrcamento(m_c, lido, calculado);
    QCOMPARE(m_c.cdsObra->recNo(), 1);
    QCOMPARE(texto(LerOrcamento(m_c, 25)), texto(calculado));
    // The written figures show up as pending changes of the undertaking's dataset.
    QVERIFY(m_cadastro->changeCount() > 0);

    // Any open edit is posted before the changes are sent, and applyUpdates(0) is expected to
    // return 0.
    m_cadastro->checkBrowseMode();
    QCOMPARE(m_cadastro->applyUpdates(0), 0);
    // Opened again from the server, the stored figures read back equal to the computed ones.
    abrir(1);
    QCOMPARE(texto(LerOrcamento(m_c, 25)), texto(calculado));
    // The '%' row of work 1 priced from the gross direct cost of both works.
    const LinhaOrcamento &percentual = calculado.obras.at(0).linhas.at(2);
    // 5 % of the gross direct cost, rounded to the cent. For example, a gross cost of 100.37 gives
    // round(501.85) / 100 = 5.02.
    QCOMPARE(percentual.precoCusto, std::round(5 * calculado.custoBruto) / 100);
}

void TstDadosEmpreendimento::nadaMudadoNadaEscrito()
{
    abrir(1);
    const Orcamento lido = LerOrcamento(m_c, 25);
    // Writing back the figures just read must change nothing and leave the dataset browsing.
    EscreverOrcamento(m_c, lido, lido);
    QCOMPARE(m_cadastro->changeCount(), 0);
    QCOMPARE(m_cadastro->state(), data::DataSetState::Browse);
    // Computed again from stored figures, nothing changes either.
    EscreverOrcamento(m_c, lido, CalcularTotaisPlanilha(lido, true));
    m_cadastro->checkBrowseMode();
    QCOMPARE(m_cadastro->changeCount(), 0);
}

void TstDadosEmpreendimento::comandosDaPlanilha()
{
    abrir(1);
    data::ClientDataSet &orc = *m_c.cdsOrcamento;
    QCOMPARE(orc.recordCount(), 5);
    const Planilha antes = LerPlanilha(orc);
    QCOMPARE(antes.size(), 5);

    // Insert on 01.002 (not the last row): the new row takes 01.002 and the others shift.
    IrParaLinha(orc, 3);
    // The new row's code is one past the largest code in the dataset, so it is larger than every
    // code already there.
    ResultadoPlanilha r
        = InserirItem(antes, 3, {QString(), false, false, MaiorCodigoLinha(orc) + 1});
    QVERIFY(r.aviso.isEmpty());
    AplicarPlanilha(orc, r);
    QStringList numeros;
    for (const LinhaPlanilha &l : LerPlanilha(orc))
        numeros << QString::number(l.id) + u'=' + FormatarNumeroItem(l.numero);
    QCOMPARE(numeros, (QStringList {"1=01", "2=01.001", "3=01.003", "4=02", "5=02.001"}));

    // Collapsing group 01 hides its rows from the view, not from the sheet.
    AlternarGrupo(orc, 1, true);
    QCOMPARE(orc.recordCount(), 3);
    QCOMPARE(orc.fieldByName(QStringLiteral("orca_nr_codigo"))->asInteger(), 1);
    QCOMPARE(orc.fieldByName(QStringLiteral("orca_in_identacao"))->asString(), QStringLiteral("+"));
    // Both the sheet and the work's row list still read all 5 rows while the group is collapsed.
    QCOMPARE(LerPlanilha(orc).size(), 5);
    QCOMPARE(LerLinhasObra(orc).size(), 5);
    AlternarGrupo(orc, 1, false);
    QCOMPARE(orc.recordCount(), 5);

    // Deleting group 02 with its item: absent rows are deleted, the rest renumbered.
    r = ExcluirItem(LerPlanilha(orc), 4);
    AplicarPlanilha(orc, r);
    numeros.clear();
    for (const LinhaPlanilha &l : LerPlanilha(orc))
        numeros << QString::number(l.id) + u'=' + FormatarNumeroItem(l.numero);
    QCOMPARE(numeros, (QStringList {"1=01", "2=01.001", "3=01.002"}));
    // The sheet's changes are discarded so that later slots read the budget as stored.
    m_cadastro->cancelUpdates();
}

// An item priced at zero whose figures were stored empty shows zeros after a calculation, even
// though nothing it computes differs from the empty cells read as 0.
void TstDadosEmpreendimento::linhaDeCustoZeroGanhaZeros()
{
    // Item rows priced at 0 with either the unit cost total or the sale total stored empty.
    const char *vazias = "orca_in_item = 'I' AND orca_vl_preco_custo = 0 AND "
                         "(orca_vl_total_custo_unico IS NULL OR orca_vl_total_venda IS NULL)";
    m_srv->servidor().executar(
        QStringLiteral("UPDATE tb_empreendimento_obra_orca SET orca_vl_total_custo_unico = NULL, "
                       "orca_vl_total_venda = NULL WHERE orca_in_item = 'I' AND "
                       "orca_vl_preco_custo = 0"));
    // Precondition: at least one such row exists, so the final count of 0 shows the calculation
    // filled them.
    QVERIFY(m_srv->servidor().contar("tb_empreendimento_obra_orca", vazias) > 0);
    abrir(1);
    const Orcamento lido = LerOrcamento(m_c, 25);
    // Nothing computed differs from the empty cells read as 0, yet after saving every one of them
    // holds a zero.
    EscreverOrcamento(m_c, lido, CalcularTotaisPlanilha(lido, true));
    m_cadastro->checkBrowseMode();
    QCOMPARE(m_cadastro->applyUpdates(0), 0);
    QCOMPARE(m_srv->servidor().contar("tb_empreendimento_obra_orca", vazias), qint64(0));
}

void TstDadosEmpreendimento::baseLidaDeUmaVez_data()
{
    QTest::addColumn<int>("mes");
    QTest::newRow("February, the last closed period") << 2;
    QTest::newRow("January, a service of its own and other prices") << 1;
}

// The base's items an undertaking lacks, read at once before a calculation (a few statements
// per level, table and source), answer as the providers answer them one at a time: services of
// three sources, auxiliary services three levels deep, an equipment, items the base lacks. Read
// at once on a connection closed afterwards, so every answer comes from what was read.
void TstDadosEmpreendimento::baseLidaDeUmaVez()
{
    QFETCH(int, mes);
    // Year, month and order of the period, in the order peri_nr_ano, peri_nr_mes, peri_nr_ordem.
    const pricebase::Periodo periodo {2024, mes, 1};
    // Service 99 of VOSK is expected to be absent from the base, as the check at the end shows.
    const QList<ChaveItem> servicos = {{"VOSK", 12}, {"VOSK", 21}, {"VOSK", 30}, {"DUVAK", 40},
        {"VOSK", 50}, {"VOSK", 99}, {"SINAPI", 900}};
    const QList<ChaveItem> insumos = {{"VOSK", 6}, {"SINAPI", 501}, {"VOSK", 8}, {"VOSK", 77}};
    // A second connection is used for the preload and cut right after it, while umAUm answers
    // through the test's own broker.
    std::unique_ptr<data::ConnectionBroker> outra = m_srv->entrar(QStringLiteral("orcamentista"));
    BaseServidor deUmaVez(*outra, periodo);
    deUmaVez.Precarregar(servicos, insumos);
    outra->desconectar();
    BaseServidor umAUm(*m_broker, periodo);

    // A walk over the services: pendentes is the queue, and lidos keeps each service from being
    // compared twice when compositions share it. Composition lines of kind 'S' join the queue, and
    // every other item is gathered for the input checks.
    QList<ChaveItem> pendentes = servicos;
    QList<ChaveItem> lidos, itens = insumos;
    while (!pendentes.isEmpty()) {
        const ChaveItem c = pendentes.takeFirst();
        if (lidos.contains(c))
            continue;
        lidos << c;
        const ServicoBase *s = umAUm.Servico(c);
        QCOMPARE(texto(deUmaVez.Servico(c)), texto(s));
        // An absent service has no composition to follow, once both readers agree that it is
        // absent.
        if (!s)
            continue;
        for (const ComposicaoEmpreendimento &l : s->composicao)
            (l.tipo == u'S' ? pendentes : itens) << l.item;
        for (const ResumoEmpreendimento &r : s->resumo)
            itens << r.insumo;
    }
    // More services were compared than were listed, so the walk reached auxiliary services.
    QVERIFY(lidos.size() > servicos.size()); // auxiliary services were reached
    for (const ChaveItem &i : std::as_const(itens))
        QCOMPARE(texto(deUmaVez.Insumo(i)), texto(umAUm.Insumo(i)));
    QCOMPARE(texto(deUmaVez.Servico({"VOSK", 99})), QStringLiteral("(ausente)"));
    // Input 6's productive and unproductive values differ by month, which shows that the preload
    // read the chosen period.
    QVERIFY(texto(deUmaVez.Insumo({"VOSK", 6}))
                .endsWith(mes == 2 ? u"|126.28|35.28" : u"|121.79|33.79"));
}

// A run of consecutive codes is read as one range of the period: the inputs answer as the
// provider answers them one at a time, and one the base lacks is absent.
void TstDadosEmpreendimento::faixaDeInsumosLidaDeUmaVez()
{
    // Copies of input 6 with their prices as 2001 to 2040, 2010 left out.
    for (int i = 1; i <= 40; ++i) {
        // Code 2010 is skipped, leaving a hole inside the run of codes.
        if (i == 10)
            continue;
        // Each copy's adopted price is input 6's price plus i, so every copy prices differently.
        const packet::Params p {{QStringLiteral("c"), qint64(2000 + i)},
            {QStringLiteral("d"), QStringLiteral("Cópia %1").arg(i)},
            {QStringLiteral("v"), qint64(i)}};
        // Each copy takes input 6's source, units and group, and gets its own code and
        // description.
        m_srv->servidor().executar(
            QStringLiteral("INSERT INTO tb_insumo (font_sg_fonte, insu_nr_codigo, "
                           "insu_tx_descricao, insu_tx_descricao_coleta, insu_sg_unidade, "
                           "insu_sg_unidade_coleta, gpin_nr_codigo) SELECT font_sg_fonte, :c, :d, "
                           ":d, insu_sg_unidade, insu_sg_unidade_coleta, gpin_nr_codigo FROM "
                           "tb_insumo WHERE font_sg_fonte = 'VOSK' AND insu_nr_codigo = 6"),
            p);
        // Input 6's prices are copied for every period it has.
        m_srv->servidor().executar(
            QStringLiteral("INSERT INTO tb_insumo_preco (font_sg_fonte, insu_nr_codigo, "
                           "peri_nr_ano, peri_nr_mes, peri_nr_ordem, inpr_vl_previsto, "
                           "inpr_vl_adotado) SELECT font_sg_fonte, :c, peri_nr_ano, peri_nr_mes, "
                           "peri_nr_ordem, inpr_vl_previsto, inpr_vl_adotado + :v FROM "
                           "tb_insumo_preco WHERE font_sg_fonte = 'VOSK' AND insu_nr_codigo = 6"),
            p);
    }
    const pricebase::Periodo periodo {2024, 2, 1};
    QList<ChaveItem> insumos;
    // The keys are listed from 2040 down to 2001, not in ascending order.
    for (int codigo = 2040; codigo > 2000; --codigo)
        insumos << ChaveItem {"VOSK", codigo};
    std::unique_ptr<data::ConnectionBroker> outra = m_srv->entrar(QStringLiteral("orcamentista"));
    BaseServidor deUmaVez(*outra, periodo);
    deUmaVez.Precarregar({}, insumos);
    outra->desconectar();
    BaseServidor umAUm(*m_broker, periodo);
    for (const ChaveItem &i : std::as_const(insumos))
        QCOMPARE(texto(deUmaVez.Insumo(i)), texto(umAUm.Insumo(i)));
    // 2010 lies inside the range that was read but is not in the base, so it stays absent.
    QCOMPARE(texto(deUmaVez.Insumo({"VOSK", 2010})), QStringLiteral("(ausente)"));
    // The description comes first in texto, so this confirms code 2039 got its own row rather than
    // a neighbour's.
    QVERIFY(texto(deUmaVez.Insumo({"VOSK", 2039})).startsWith(u"Cópia 39|"));
}

// QTEST_GUILESS_MAIN runs the tests with a QCoreApplication, because none of these slots opens a
// window.
QTEST_GUILESS_MAIN(TstDadosEmpreendimento)
#include "tst_dadosempreendimento.moc"
