// The synthetic price base a new installation can be filled with (bench/gerar_base), written into
// a temporary database: one without a source of its own (it becomes the central installation's,
// "VOSK") and one whose first-run set-up made its own source. The base's own source is the
// installation's own, the others are reference sources, and each group's tree text is its path,
// so that a subgroup is listed after its parent. Its prices are those the batch calculation
// gives: run through a server, the calculation finds nothing to change.

#include "bench/gerar_base/GeradorBase.h"
#include "client/budget/calc/BaseInstantaneo.h"
#include "client/budget/calc/CalculoEmpreendimento.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/data/ConnectionBroker.h"
#include "client/pricebase/LeituraPeriodo.h"
#include "client/pricebase/ReorganizacaoServicos.h"
#include "server/firebird/Attachment.h"
#include "server/firebird/CriarBanco.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"
#include "tests/server/BrokerDeTeste.h"
#include "tests/server/ServidorDeTeste.h"

#include <QSet>
#include <QTemporaryDir>

#include <QTest>
#include <algorithm>

using namespace vosk;

namespace {

fb::Attachment Conectar(const QString &banco)
{
    fb::ParametrosConexao p;
    p.banco = banco;
    p.usuario = QStringLiteral("SYSDBA");
    return fb::Attachment::conectar(p);
}

// The rows of a statement, each as its values' text joined by "|" (a null as nothing), in the
// statement's order.
QStringList Linhas(const QString &banco, const QString &sql)
{
    fb::Attachment anexo = Conectar(banco);
    fb::Transaction t(anexo);
    const packet::Dataset d = fb::consultar(t, sql);
    t.commit();
    QStringList linhas;
    for (const packet::Row &r : d.rows) {
        QStringList valores;
        for (const packet::Value &v : r)
            valores << packet::toText(v);
        linhas << valores.join(u'|');
    }
    return linhas;
}

// A group tree read in the order its texts are listed: every group after its parent, and each
// subgroup's text its parent's followed by " / " and its description. Empty when so, else the
// first group that breaks it.
QString ArvoreForaDeOrdem(const QString &banco, const QString &prefixo, const QString &tabela)
{
    const QStringList grupos = Linhas(banco,
        QStringLiteral("SELECT %1_nr_codigo, %1_nr_codigo_pai, %1_tx_descricao, "
                       "%1_tx_descricao_tree FROM %2 ORDER BY %1_tx_descricao_tree")
            .arg(prefixo, tabela));
    QHash<QString, QString> textos;
    for (const QString &linha : grupos) {
        const QStringList g = linha.split(u'|');
        const bool raiz = g[1] == QLatin1String("0");
        if (!raiz && !textos.contains(g[1]))
            return linha + QStringLiteral(" (antes do seu grupo)");
        const QString esperado = raiz ? g[2] : textos[g[1]] + QStringLiteral(" / ") + g[2];
        if (g[3] != esperado)
            return linha + QStringLiteral(" (esperado: ") + esperado + u')';
        textos.insert(g[0], g[3]);
    }
    return grupos.size() > 10 ? QString() : QStringLiteral("poucos grupos");
}

// A small base generated into a temporary database, served by a real server, and a client
// logged in to it; the period is the base's last closed one. `insumos` and `servicos`: the
// base's sizes, five composition rows a service.
struct BaseGerada
{
    explicit BaseGerada(bool porCalcular, int insumos = 240, int servicos = 120)
        : srv(Gerar(pasta, porCalcular, insumos, servicos, periodo))
    {
        const QDate seguinte = QDate(periodo.ano, periodo.mes, 1).addMonths(1);
        aberto = {seguinte.year(), seguinte.month(), 1};
        if (srv.pronto())
            EntrarComBroker(broker, srv, QStringLiteral("ana"), QStringLiteral("ro_servico"));
    }

    static QString Gerar(const QTemporaryDir &pasta, bool porCalcular, int insumos, int servicos,
        pricebase::Periodo &periodo)
    {
        const QString banco = pasta.filePath(QStringLiteral("db_vosk.gdb"));
        gerador::Escala escala;
        escala.insumos = insumos;
        escala.servicos = servicos;
        escala.linhasPorPeriodo = 5 * servicos;
        escala.periodos = 3;
        escala.ultimoFechadoPorCalcular = porCalcular;
        const gerador::Resumo r = gerador::GerarBase(banco, escala);
        periodo = {r.ano, r.mes, 1};
        return banco;
    }

    QTemporaryDir pasta;
    pricebase::Periodo periodo;
    pricebase::Periodo aberto; // the open period, the one after it
    ServidorDeTeste srv;
    data::ConnectionBroker broker;
};

} // namespace

class TestGeradorBase : public QObject
{
    Q_OBJECT

private slots:
    void gerar_data();
    void gerar();
    void calculoEmLote_data();
    void calculoEmLote();
    void periodoAbertoPrecificado();
    void servicosCalculadosNoEmpreendimento();
};

void TestGeradorBase::gerar_data()
{
    QTest::addColumn<QString>("propria"); // the source the first-run set-up made; none if empty
    QTest::addColumn<QStringList>("fontes");
    QTest::addColumn<QString>("configuracao"); // default source and first index
    QTest::newRow("a new database: the central installation")
        << QString()
        << QStringList(
               {"DUVAK|Tabela DUVAK (legada)|S", "SINAPI|Sistema SINAPI|S", "VOSK|Fonte VOSK|N"})
        << "VOSK|DUVAK";
    QTest::newRow("an installation after its first-run set-up")
        << "PREF"
        << QStringList(
               {"DUVAK|Tabela DUVAK (legada)|S", "PREF|Prefeitura|N", "SINAPI|Sistema SINAPI|S"})
        << "PREF|";
}

void TestGeradorBase::gerar()
{
    QFETCH(QString, propria);
    QFETCH(QStringList, fontes);
    QFETCH(QString, configuracao);
    QTemporaryDir pasta;
    const QString banco = pasta.filePath(QStringLiteral("db_vosk.gdb"));
    if (!propria.isEmpty()) {
        // What the first-run set-up leaves: the own source, the installation's default.
        fb::criarBanco(banco, QStringLiteral("SYSDBA"), QString());
        fb::Attachment anexo = Conectar(banco);
        fb::Transaction t(anexo);
        fb::executar(t,
            "INSERT INTO tb_fonte (font_sg_fonte, font_tx_descricao, font_in_referencia) VALUES "
            "(:f, 'Prefeitura', 'N')",
            {{"f", propria}});
        fb::executar(t, "UPDATE tb_config SET conf_sg_fonte_padrao = :f", {{"f", propria}});
        t.commit();
    }
    gerador::Escala escala;
    escala.insumos = 240;
    escala.servicos = 60;
    escala.linhasPorPeriodo = 120;
    escala.periodos = 2;
    gerador::GerarBase(banco, escala);

    QCOMPARE(Linhas(banco,
                 "SELECT font_sg_fonte, font_tx_descricao, font_in_referencia FROM tb_fonte "
                 "ORDER BY font_sg_fonte"),
        fontes);
    QCOMPARE(Linhas(banco, "SELECT conf_sg_fonte_padrao, conf_sg_indice_1 FROM tb_config"),
        QStringList {configuracao});
    const QString fonte = configuracao.section(u'|', 0, 0);
    QCOMPARE(Linhas(banco,
                 "SELECT DISTINCT font_sg_fonte FROM tb_insumo WHERE font_sg_fonte IN "
                 "(SELECT font_sg_fonte FROM tb_fonte WHERE font_in_referencia = 'N')"),
        QStringList {fonte});
    QCOMPARE(Linhas(banco,
                 "SELECT gpin_tx_descricao_tree FROM tb_grupo_insumo WHERE "
                 "gpin_nr_codigo = 11"),
        QStringList {"Materiais / Agregados"});
    QCOMPARE(ArvoreForaDeOrdem(banco, QStringLiteral("gpin"), QStringLiteral("tb_grupo_insumo")),
        QString());
    QCOMPARE(ArvoreForaDeOrdem(banco, QStringLiteral("gpsv"), QStringLiteral("tb_grupo_servico")),
        QString());
}

// The batch calculation run through a server on a period of a small generated base: on a
// demonstration base, its last closed period and its open one alike, it finds every equipment
// cost, service price, composition cost, analytic row and level as it computes them and writes
// nothing, so the price a search and a typed budget row show is the one a calculation gives; on
// the batch benchmarks' base the last closed period is not calculated yet and its first
// calculation writes, the next one nothing.
void TestGeradorBase::calculoEmLote_data()
{
    QTest::addColumn<bool>("porCalcular");
    QTest::addColumn<bool>("aberto"); // the open period, else the last closed one
    QTest::newRow("a demonstration base") << false << false;
    QTest::newRow("a demonstration base's open period") << false << true;
    QTest::newRow("the batch benchmarks' base") << true << false;
}

void TestGeradorBase::calculoEmLote()
{
    QFETCH(bool, porCalcular);
    QFETCH(bool, aberto);
    BaseGerada gerada(porCalcular);
    QVERIFY2(gerada.srv.pronto(), qPrintable(gerada.srv.erro()));
    const pricebase::Periodo periodo = aberto ? gerada.aberto : gerada.periodo;
    pricebase::ReorganizacaoServicos lote(gerada.broker);
    lote.DefinirUsuario(QStringLiteral("ana"), QStringLiteral("ESTACAO-07"));
    for (const QString &fonte : {QStringLiteral("SINAPI"), QStringLiteral("VOSK")}) {
        for (int vez = 1; vez <= 2; ++vez) {
            const pricebase::ResultadoPeriodo r = lote.CalcularComposicoes(fonte, periodo);
            QVERIFY2(r.avisos.isEmpty(), qPrintable(r.avisos.join(u'\n')));
            QVERIFY(r.servicos > 0);
            if (porCalcular && vez == 1)
                QVERIFY(r.linhasGravadas > r.servicos);
            else
                QCOMPARE(r.linhasGravadas, qsizetype(0));
        }
    }
}

// The open period of a demonstration base is as a base is between closings, collected and
// priced: the services window, which shows it first, shows no service at 0,00 beside a priced
// composition, in any source. The base is large enough for the legacy source to have services
// of the DNER standard whose equipment is re-pointed to the own source's.
void TestGeradorBase::periodoAbertoPrecificado()
{
    BaseGerada gerada(false, 1200, 240);
    QVERIFY2(gerada.srv.pronto(), qPrintable(gerada.srv.erro()));
    const packet::Params aberto {
        {"ano", qint64(gerada.aberto.ano)}, {"mes", qint64(gerada.aberto.mes)}};
    QCOMPARE(gerada.srv.contar("tb_periodo",
                 QStringLiteral("peri_nr_ano = %1 AND peri_nr_mes = %2 AND peri_dt_fechamento IS "
                                "NULL")
                     .arg(QString::number(gerada.aberto.ano), QString::number(gerada.aberto.mes))),
        qint64(1));
    const packet::Dataset servicos = gerada.srv.consultar(
        "SELECT p.font_sg_fonte, COUNT(*), SUM(IIF(p.svpr_vl_unitario = 0 AND EXISTS (SELECT 1 "
        "FROM tb_composicao c WHERE c.font_sg_fonte = p.font_sg_fonte AND c.serv_nr_codigo = "
        "p.serv_nr_codigo AND c.peri_nr_ano = p.peri_nr_ano AND c.peri_nr_mes = p.peri_nr_mes AND "
        "c.peri_nr_ordem = p.peri_nr_ordem AND c.comp_vl_custo_total > 0), 1, 0)) FROM "
        "tb_servico_preco p WHERE p.peri_nr_ano = :ano AND p.peri_nr_mes = :mes AND "
        "p.peri_nr_ordem = 1 GROUP BY p.font_sg_fonte ORDER BY p.font_sg_fonte",
        aberto);
    QStringList porFonte;
    for (const packet::Row &r : servicos.rows) {
        QVERIFY(std::get<qint64>(r.at(1)) > 0);
        porFonte << packet::toText(r.at(0)) + u':' + packet::toText(r.at(2));
    }
    QCOMPARE(porFonte, QStringList({"DUVAK:0", "SINAPI:0", "VOSK:0"}));
    QCOMPARE(gerada.srv.contar("tb_insumo_preco",
                 QStringLiteral("peri_nr_ano = %1 AND peri_nr_mes = %2 AND inpr_vl_adotado = 0")
                     .arg(QString::number(gerada.aberto.ano), QString::number(gerada.aberto.mes))),
        qint64(0));
}

// Every own service of a demonstration base typed in a budget (taking its stored costs) and the
// undertaking calculated with the period's social charges: each service costs what its price row
// stores, the price the search shows.
void TestGeradorBase::servicosCalculadosNoEmpreendimento()
{
    BaseGerada gerada(false);
    QVERIFY2(gerada.srv.pronto(), qPrintable(gerada.srv.erro()));
    const pricebase::LeituraPeriodo lida
        = pricebase::LerPeriodo(gerada.broker, QStringLiteral("VOSK"), gerada.periodo);
    budget::BaseInstantaneo base(lida.base, gerada.periodo);
    QList<int> codigos = lida.servicos.keys();
    std::sort(codigos.begin(), codigos.end());
    QHash<int, double> armazenados;
    budget::ObraOrcamento obra;
    obra.codigo = 1;
    obra.fator = 1;
    budget::LinhaOrcamento grupo;
    grupo.grupo = true;
    grupo.codigo = 1;
    grupo.descricao = QStringLiteral("Serviços");
    grupo.numero = budget::NumeroItemDe({1, 0, 0, 0});
    obra.linhas.append(grupo);
    for (const int codigo : std::as_const(codigos)) {
        const packet::Row &t = lida.servicos.value(codigo).totais;
        const auto v = [&t](int i) { return pricebase::Numero(t.at(size_t(i))); };
        base.DefinirCustos({QStringLiteral("VOSK"), codigo}, {v(0), v(1), v(2), v(3), v(4), v(5)});
        armazenados.insert(codigo, v(5));
        budget::LinhaOrcamento item;
        item.codigo = int(obra.linhas.size()) + 1;
        item.numero = budget::NumeroItemDe({1, int(obra.linhas.size()), 0, 0});
        item.servicoInsumo = u'S';
        item.fonte = QStringLiteral("VOSK");
        item.codigoItem = codigo;
        item.descricao = QStringLiteral("Serviço %1").arg(codigo);
        item.unidade = QStringLiteral("m2");
        item.quantidadeUnico = 1;
        item.quantidade = 1;
        obra.linhas.append(item);
    }
    budget::Empreendimento empreendimento;
    empreendimento.periodo = gerada.periodo;
    empreendimento.fontePadrao = QStringLiteral("VOSK");
    empreendimento.orcamento.encargoSocial = lida.base.dadosPeriodo(gerada.periodo)->encargoSocial;
    empreendimento.orcamento.obras.append(obra);
    budget::OpcoesCalculo opcoes;
    opcoes.obraAtual = 1;
    const budget::ResultadoCalculo r = budget::CalcularEmpreendimento(empreendimento, opcoes, base);
    QStringList diferentes;
    int vistos = 0;
    for (const budget::ServicoEmpreendimento &s : r.empreendimento.servicos) {
        if (s.chave.fonte != QLatin1String("VOSK"))
            continue;
        ++vistos;
        const double armazenado = armazenados.value(s.chave.codigo);
        if (qRound64(armazenado * 100) != qRound64(s.custo.unitario * 100))
            diferentes << QStringLiteral("%1: %2 armazenado, %3 calculado")
                              .arg(s.chave.codigo)
                              .arg(armazenado, 0, 'f', 2)
                              .arg(s.custo.unitario, 0, 'f', 2);
    }
    QCOMPARE(vistos, int(codigos.size()));
    QVERIFY2(diferentes.isEmpty(), qPrintable(diferentes.join(QStringLiteral("; "))));
}

QTEST_GUILESS_MAIN(TestGeradorBase)
#include "tst_geradorbase.moc"
