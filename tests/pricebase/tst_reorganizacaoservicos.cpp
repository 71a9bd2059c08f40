// The batch composition calculation against the real server, on the small price base.

#include "client/data/ConnectionBroker.h"
#include "client/pricebase/ReorganizacaoServicos.h"
#include "remote/Erros.h"
#include "server/firebird/Attachment.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"
#include "tests/fixtures/BasePrecosPequena.h"
#include "tests/server/ServidorDeTeste.h"

#include <QTest>

#include <memory>

using namespace vosk;
using namespace vosk::pricebase;
using namespace fixtures;

namespace {

const QString VOSK = QStringLiteral("VOSK");

// A server on a fresh database holding the small base, and a logged-in connection to it.
struct Ambiente
{
    Ambiente()
        : srv(BancoModeloBasePequena())
    {
        if (!srv.pronto())
            return;
        srv.criarUsuario(
            QStringLiteral("ana"), QStringLiteral("segredo"), QStringLiteral("ro_servico"));
        broker.AfterConnect = [](data::ConnectionBroker &b) {
            const QCborArray r = b.chamar(QStringLiteral("Login"),
                argumentosLogin(
                    QStringLiteral("ana"), QStringLiteral("segredo"), ServidorDeTeste::versao()));
            if (r.at(0).toString() != QLatin1String("OK"))
                throw remote::ErroChamada(r.at(0).toString());
        };
        broker.conectar(QStringLiteral("127.0.0.1"), srv.porta());
        lote.DefinirUsuario(QStringLiteral("ana"), QStringLiteral("ESTACAO-07"));
    }

    QString valor(const QString &sql, const packet::Params &params = {})
    {
        const packet::Dataset d = srv.consultar(sql, params);
        return d.rows.empty() ? QStringLiteral("(nenhuma linha)") : packet::toText(d.rows[0][0]);
    }
    // The six totals of a service's price row in February, and its level.
    QString totais(const ChaveItem &s)
    {
        return valor(QStringLiteral(
                         "SELECT svpr_vl_equipamento || ' ' || svpr_vl_material || ' ' || "
                         "svpr_vl_maodeobra || ' ' || svpr_vl_encargosocial || ' ' || "
                         "svpr_vl_terceiro || ' ' || svpr_vl_unitario FROM tb_servico_preco "
                         "WHERE font_sg_fonte = :f AND serv_nr_codigo = :c AND peri_nr_ano = 2024 "
                         "AND peri_nr_mes = 2"),
            {{"f", s.fonte}, {"c", qint64(s.codigo)}});
    }
    QString nivel(const ChaveItem &s)
    {
        return valor(QStringLiteral("SELECT serv_nr_nivel FROM tb_servico WHERE font_sg_fonte = "
                                    ":f AND serv_nr_codigo = :c"),
            {{"f", s.fonte}, {"c", qint64(s.codigo)}});
    }
    // What the database holds of February, to see that a failed run changed nothing.
    QString retrato()
    {
        QStringList partes;
        for (const char *tabela :
            {"tb_insumo_preco", "tb_insumo_preco_equipamento", "tb_insumo_preco_equip_mao",
                "tb_servico_preco", "tb_composicao", "tb_composicao_resumo"})
            partes.append(QString::number(srv.contar(QLatin1String(tabela), "peri_nr_mes = 2")));
        partes.append(valor("SELECT SUM(svpr_vl_unitario) FROM tb_servico_preco"));
        partes.append(valor("SELECT SUM(serv_nr_nivel) FROM tb_servico"));
        partes.append(valor("SELECT SUM(comp_nr_codigo) FROM tb_composicao"));
        partes.append(valor("SELECT SUM(ipeq_vl_pessoal) FROM tb_insumo_preco_equipamento"));
        return partes.join(u' ');
    }

    ServidorDeTeste srv;
    data::ConnectionBroker broker;
    ReorganizacaoServicos lote {broker};
};

QString Texto(const TotaisServico &t)
{
    QStringList v;
    for (double x :
        {t.equipamento, t.material, t.maodeobra, t.encargoSocial, t.terceiro, t.unitario})
        v.append(QString::number(x, 'f', 2));
    return v.join(u' ');
}

} // namespace

class TestReorganizacaoServicos : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void totaisENiveis_data();
    void totaisENiveis();
    void componentesLegadosRepontados();
    void composicaoCopiadaDoPeriodoAnterior();
    void linhasDaComposicaoEResumo();
    void custoDoEquipamentoGravado();
    void segundaExecucaoNaoGravaNada();
    void progressoComOsTextosDaJanela();
    void fonteEstaticaMantemPreco();
    void fonteLegadaRecusadaDesdeJulho2008();
    void precoCopiadoDoUltimoValido();
    void equipamentoEEquipeCopiados();
    void auxiliaresEmCadeia_data();
    void auxiliaresEmCadeia();
    void falhaDesfazOPeriodoInteiro_data();
    void falhaDesfazOPeriodoInteiro();
    void responsavelCabeNaColuna();
    void totalAlemDaColunaRecusado();
    void custoHorarioAlemDaColunaRecusado();

private:
    std::unique_ptr<Ambiente> m_calculado; // VOSK, February, calculated once
    ResultadoPeriodo m_resultado;
    QList<ProgressoReorganizacao> m_progresso;
};

void TestReorganizacaoServicos::initTestCase()
{
    m_calculado = std::make_unique<Ambiente>();
    QVERIFY2(m_calculado->srv.pronto(), qPrintable(m_calculado->srv.erro()));
    m_calculado->lote.AoProgredir
        = [this](const ProgressoReorganizacao &p) { m_progresso.append(p); };
    const QList<ResultadoPeriodo> r = m_calculado->lote.Executar(VOSK, {Fevereiro2024});
    QCOMPARE(r.size(), 1);
    m_resultado = r.first();
    QVERIFY2(m_resultado.avisos.isEmpty(), qPrintable(m_resultado.avisos.join(u'\n')));
    QVERIFY(!m_calculado->broker.emTransacao());
    m_calculado->lote.AoProgredir = nullptr;
}

void TestReorganizacaoServicos::totaisENiveis_data()
{
    QTest::addColumn<int>("indice");
    const QList<ServicoEsperado> esperado = EsperadoVoskFevereiro();
    for (int i = 0; i < esperado.size(); ++i)
        QTest::newRow(qPrintable(TextoItem(esperado.at(i).servico))) << i;
}

void TestReorganizacaoServicos::totaisENiveis()
{
    QFETCH(int, indice);
    const ServicoEsperado e = EsperadoVoskFevereiro().at(indice);
    QCOMPARE(m_calculado->totais(e.servico), Texto(e.totais));
    QCOMPARE(m_calculado->nivel(e.servico), QString::number(e.nivel));
}

void TestReorganizacaoServicos::componentesLegadosRepontados()
{
    const packet::Dataset d = m_calculado->srv.consultar(
        "SELECT comp_in_tipo || ' ' || comp_sg_fonte || ' ' || comp_nr_codigo FROM tb_composicao "
        "WHERE serv_nr_codigo = 30 AND peri_nr_mes = 2 ORDER BY 1");
    QStringList linhas;
    for (const packet::Row &r : d.rows)
        linhas.append(packet::toText(r[0]));
    // DUVAK 102 has no successor and stays.
    QCOMPARE(linhas, QStringList({"I DUVAK 102", "I VOSK 1", "S VOSK 31"}));
    // January is not the period calculated: untouched.
    QCOMPARE(m_calculado->srv.contar("tb_composicao",
                 "serv_nr_codigo = 30 AND peri_nr_mes = 1 AND comp_sg_fonte = 'DUVAK'"),
        qint64(3));
}

void TestReorganizacaoServicos::composicaoCopiadaDoPeriodoAnterior()
{
    QCOMPARE(m_calculado->valor(
                 "SELECT svpr_in_padrao || ' ' || svpr_nr_revisao || ' ' || svpr_nm_responsavel "
                 "FROM tb_servico_preco WHERE serv_nr_codigo = 50 AND peri_nr_mes = 2"),
        QStringLiteral("U 0 Usuário: (ana) na Máquina: (ESTACAO-07)"));
    QCOMPARE(m_calculado->srv.contar("tb_composicao", "serv_nr_codigo = 50 AND peri_nr_mes = 2"),
        qint64(2));
}

void TestReorganizacaoServicos::linhasDaComposicaoEResumo()
{
    Ambiente &a = *m_calculado;
    // The backhoe row of service 20 (standard D): R2(0.8 x 126.28 + 0.2 x 35.28) = 108.08,
    // the adopted 150.00 as unit price and the hourly costs beside it.
    QCOMPARE(a.valor("SELECT comp_vl_custo_unitario || ' ' || comp_vl_custo_encargo || ' ' || "
                     "comp_vl_custo_produtivo || ' ' || comp_vl_custo_improdutivo || ' ' || "
                     "comp_vl_custo_total || ' ' || comp_vl_total_encargo || ' ' || comp_in_insumo "
                     "FROM tb_composicao WHERE serv_nr_codigo = 20 AND comp_nr_codigo = 6 AND "
                     "peri_nr_mes = 2"),
        QStringLiteral("150.00 150.00 126.28 35.28 108.08 108.08 E"));
    // The servant row of service 10: 10 x 10.00 = 100.00 without charges, 220.50 with them.
    QCOMPARE(
        a.valor(
            "SELECT comp_vl_custo_unitario || ' ' || comp_vl_custo_encargo || ' ' || "
            "comp_vl_custo_total || ' ' || comp_vl_total_encargo || ' ' || "
            "CASE WHEN comp_vl_custo_produtivo IS NULL THEN 'vazio' END FROM tb_composicao WHERE "
            "serv_nr_codigo = 10 AND comp_nr_codigo = 5 AND peri_nr_mes = 2"),
        QStringLiteral("10.00 22.05 100.00 220.50 vazio"));
    // The auxiliary row of service 11 takes service 10's new price: 0.02 x 584.00 = 11.68.
    QCOMPARE(a.valor("SELECT comp_vl_custo_unitario || ' ' || comp_vl_custo_total FROM "
                     "tb_composicao WHERE serv_nr_codigo = 11 AND comp_in_tipo = 'S' AND "
                     "peri_nr_mes = 2"),
        QStringLiteral("584.00 11.68"));
    // Service 12 exploded down to six inputs; cement 7 + 4 = 11 kg.
    QCOMPARE(
        a.srv.contar("tb_composicao_resumo", "serv_nr_codigo = 12 AND peri_nr_mes = 2"), qint64(6));
    QCOMPARE(a.valor("SELECT insu_qn_quantidade || ' ' || comp_vl_total_encargo || ' ' || "
                     "comp_in_insumo FROM tb_composicao_resumo WHERE serv_nr_codigo = 12 AND "
                     "font_sg_fonte_insu = 'VOSK' AND insu_nr_codigo = 1 AND peri_nr_mes = 2"),
        QStringLiteral("11.0000 9.35 M"));
    // Service 21: the backhoe's own 0.05 h beside the productive and unproductive hours of
    // half of service 20.
    QCOMPARE(a.valor("SELECT insu_qn_quantidade || ' ' || insu_qn_produtiva || ' ' || "
                     "insu_qn_improdutiva || ' ' || comp_vl_total_encargo FROM "
                     "tb_composicao_resumo WHERE serv_nr_codigo = 21 AND insu_nr_codigo = 6 AND "
                     "peri_nr_mes = 2"),
        QStringLiteral("0.0500 0.0160 0.0040 9.66"));
}

void TestReorganizacaoServicos::custoDoEquipamentoGravado()
{
    const CustoEquipamento c = EsperadoRetroescavadeiraFevereiro();
    QCOMPARE(m_calculado->valor("SELECT ipeq_vl_pessoal || ' ' || ipeq_vl_produtivo || ' ' || "
                                "ipeq_vl_improdutivo FROM tb_insumo_preco_equipamento WHERE "
                                "peri_nr_mes = 2"),
        QStringLiteral("%1 %2 %3")
            .arg(c.pessoal, 0, 'f', 2)
            .arg(c.produtivo, 0, 'f', 2)
            .arg(c.improdutivo, 0, 'f', 2));
    QCOMPARE(m_resultado.equipamentos, 1);
    QCOMPARE(m_resultado.servicos, int(EsperadoVoskFevereiro().size()));
}

void TestReorganizacaoServicos::segundaExecucaoNaoGravaNada()
{
    Ambiente &a = *m_calculado;
    const QString antes = a.retrato();
    const ResultadoPeriodo r = a.lote.CalcularComposicoes(VOSK, Fevereiro2024);
    QCOMPARE(r.linhasGravadas, qsizetype(0));
    QCOMPARE(a.retrato(), antes);
}

void TestReorganizacaoServicos::progressoComOsTextosDaJanela()
{
    QStringList textos;
    for (const ProgressoReorganizacao &p : std::as_const(m_progresso)) {
        if (!p.texto.isEmpty() && !textos.contains(p.texto))
            textos.append(p.texto);
    }
    for (const char *esperado :
        {"Período: fevereiro/2024-1", "Preparando insumos para serem utilizados no calculo...",
            "Efetuando o calculo do custo prod/improd dos equipamentos...",
            "Preparando serviços para serem nivelados...", "Preparando serviços de nível 3...",
            "Calculando serviço: 12/VOSK - Parede de alvenaria chapiscada"})
        QVERIFY2(textos.contains(QString::fromUtf8(esperado)), esperado);
    // Every step ends with its check mark, in order, and the pricing bar reaches its end.
    QList<int> concluidas;
    for (const ProgressoReorganizacao &p : std::as_const(m_progresso)) {
        if (p.concluida)
            concluidas.append(p.etapa);
    }
    QCOMPARE(concluidas, QList<int>({1, 2, 3}));
    QCOMPARE(m_progresso.last().posicao, m_progresso.last().total);
}

void TestReorganizacaoServicos::fonteEstaticaMantemPreco()
{
    Ambiente a;
    const ResultadoPeriodo r = a.lote.CalcularComposicoes(QStringLiteral("SINAPI"), Fevereiro2024);
    QCOMPARE(r.servicos, 1);
    QCOMPARE(a.totais(Sinapi(900)), QStringLiteral("0.00 6.00 0.00 0.00 0.00 6.00"));
    // The composition and the analytic rows are rebuilt all the same.
    QCOMPARE(a.valor("SELECT SUM(comp_vl_total_encargo) FROM tb_composicao_resumo WHERE "
                     "font_sg_fonte = 'SINAPI' AND peri_nr_mes = 2"),
        QString::number(EsperadoSinapi900Fevereiro().totais.unitario, 'f', 2));
    QCOMPARE(a.valor("SELECT comp_vl_total_encargo FROM tb_composicao WHERE font_sg_fonte = "
                     "'SINAPI' AND comp_nr_codigo = 5 AND peri_nr_mes = 2"),
        QStringLiteral("4.41"));
}

void TestReorganizacaoServicos::fonteLegadaRecusadaDesdeJulho2008()
{
    Ambiente a;
    const QString antes = a.retrato();
    const QList<ResultadoPeriodo> r = a.lote.Executar(QStringLiteral("DUVAK"), {Fevereiro2024});
    QCOMPARE(r.size(), 1);
    QVERIFY(r[0].recusado);
    QCOMPARE(a.retrato(), antes);
}

void TestReorganizacaoServicos::precoCopiadoDoUltimoValido()
{
    // The scaffold loses its February price. With "Recalcular Existentes" nothing is copied
    // and service 12, which uses it, costs 0; without it, January's 15.00 is copied (March,
    // newer, has an adopted price of 0) and service 12 is back at 72.30.
    Ambiente a;
    a.srv.executar("DELETE FROM tb_insumo_preco WHERE insu_nr_codigo = 8 AND peri_nr_mes = 2");
    a.lote.recalcularExistentes = true;
    a.lote.CalcularComposicoes(VOSK, Fevereiro2024);
    QCOMPARE(a.totais(Vosk(12)), QStringLiteral("0.00 0.00 0.00 0.00 0.00 0.00"));
    QCOMPARE(a.totais(Vosk(50)), QStringLiteral("(nenhuma linha)"));

    a.lote.recalcularExistentes = false;
    a.lote.CalcularComposicoes(VOSK, Fevereiro2024);
    QCOMPARE(a.valor("SELECT inpr_vl_adotado || ' ' || inpr_vl_previsto FROM tb_insumo_preco "
                     "WHERE insu_nr_codigo = 8 AND peri_nr_mes = 2"),
        QStringLiteral("15.00 15.00"));
    QCOMPARE(a.totais(Vosk(12)), QStringLiteral("0.00 23.17 21.60 26.03 1.50 72.30"));
}

void TestReorganizacaoServicos::equipamentoEEquipeCopiados()
{
    // February loses the backhoe's record (and with it the crew); the newest record of
    // another period (March) comes back with its crew, and its costs are computed anew.
    Ambiente a;
    a.srv.executar("DELETE FROM tb_insumo_preco_equipamento WHERE peri_nr_mes = 2");
    a.srv.executar("UPDATE tb_insumo_preco_equipamento SET ipeq_vl_produtivo = 1, "
                   "ipeq_vl_pessoal = 1 WHERE peri_nr_mes = 3");
    a.lote.CalcularComposicoes(VOSK, Fevereiro2024);
    QCOMPARE(a.valor("SELECT ipeq_vl_pessoal || ' ' || ipeq_vl_produtivo FROM "
                     "tb_insumo_preco_equipamento WHERE peri_nr_mes = 2"),
        QStringLiteral("35.28 126.28"));
    QCOMPARE(a.srv.contar("tb_insumo_preco_equip_mao", "peri_nr_mes = 2"), qint64(1));
    QCOMPARE(a.totais(Vosk(20)), QStringLiteral("4.32 0.00 0.80 0.96 0.00 6.08"));

    // A record without crew rows gets the crew of the newest record of another period.
    a.srv.executar("DELETE FROM tb_insumo_preco_equip_mao WHERE peri_nr_mes = 2");
    a.lote.CalcularComposicoes(VOSK, Fevereiro2024);
    QCOMPARE(a.srv.contar("tb_insumo_preco_equip_mao", "peri_nr_mes = 2"), qint64(1));
    QCOMPARE(a.valor("SELECT ipeq_vl_pessoal FROM tb_insumo_preco_equipamento WHERE "
                     "peri_nr_mes = 2"),
        QStringLiteral("35.28"));
}

void TestReorganizacaoServicos::auxiliaresEmCadeia_data()
{
    // SINAPI 900 (twice in service 12) takes auxiliary 901, which takes 902... down to one
    // that takes diesel: a chain of a few levels is read with the period, a longer one beyond
    // that afterwards.
    QTest::addColumn<int>("niveis");
    QTest::newRow("um nível") << 1;
    QTest::newRow("dois níveis") << 2;
    QTest::newRow("doze níveis") << 12;
}

void TestReorganizacaoServicos::auxiliaresEmCadeia()
{
    QFETCH(int, niveis);
    Ambiente a;
    const auto linha = [&](int servico, QChar tipo, const QString &fonte, int codigo) {
        a.srv.executar(QStringLiteral(
            "INSERT INTO tb_composicao (comp_sg_fonte, comp_nr_codigo, font_sg_fonte, "
            "serv_nr_codigo, peri_nr_ano, peri_nr_mes, peri_nr_ordem, comp_in_tipo, "
            "comp_qn_quantidade, comp_in_insumo) VALUES ('%1', %2, 'SINAPI', %3, 2024, 2, 1, "
            "'%4', 1, '%5')")
                           .arg(fonte)
                           .arg(codigo)
                           .arg(servico)
                           .arg(tipo)
                           .arg(QChar(tipo == u'S' ? u'O' : u'M')));
    };
    for (int k = 1; k <= niveis; ++k) {
        const int codigo = 900 + k;
        a.srv.executar(QStringLiteral(
            "INSERT INTO tb_servico (font_sg_fonte, serv_nr_codigo, serv_tx_descricao, "
            "serv_sg_unidade, gpsv_nr_codigo, serv_dt_criacao, serv_nr_nivel, "
            "serv_in_desativado) VALUES ('SINAPI', %1, 'Auxiliar %1', 'm2', 11, "
            "'2023-12-01', 1, 'N')")
                           .arg(codigo));
        a.srv.executar(QStringLiteral(
            "INSERT INTO tb_servico_preco (font_sg_fonte, serv_nr_codigo, peri_nr_ano, "
            "peri_nr_mes, peri_nr_ordem, svpr_vl_unitario, svpr_vl_equipamento, "
            "svpr_vl_material, svpr_vl_maodeobra, svpr_vl_encargosocial, svpr_vl_terceiro, "
            "svpr_in_padrao, svpr_nr_revisao, svpr_nm_responsavel, svpr_dt_revisao) VALUES "
            "('SINAPI', %1, 2024, 2, 1, 0, 0, 0, 0, 0, 0, 'U', 1, 'Engª Ana', '2024-02-25')")
                           .arg(codigo));
        if (k < niveis)
            linha(codigo, u'S', QStringLiteral("SINAPI"), codigo + 1);
        else
            linha(codigo, u'I', VOSK, 3);
    }
    linha(900, u'S', QStringLiteral("SINAPI"), 901);
    a.lote.CalcularComposicoes(VOSK, Fevereiro2024);
    // Two of 900, each one of the chain's diesel: 2 l at 5.00.
    QCOMPARE(a.valor("SELECT insu_qn_quantidade || ' ' || comp_vl_custo_total FROM "
                     "tb_composicao_resumo WHERE serv_nr_codigo = 12 AND font_sg_fonte_insu = "
                     "'VOSK' AND insu_nr_codigo = 3 AND peri_nr_mes = 2"),
        QStringLiteral("2.0000 10.00"));
    QCOMPARE(
        a.srv.contar("tb_composicao_resumo", "serv_nr_codigo = 12 AND peri_nr_mes = 2"), qint64(7));
}

void TestReorganizacaoServicos::falhaDesfazOPeriodoInteiro_data()
{
    // The row another user holds, written by the batch after the levels (the price row) or
    // after the levels and the price rows (a composition row).
    // Each refusal also with every service's rows sent as soon as it is priced: the refusal
    // then comes back with later deltas already sent, whose answers must be read too.
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<qsizetype>("linhasPorEnvio");
    QTest::newRow("preço do serviço") << QStringLiteral("tb_servico_preco") << qsizetype(2000);
    QTest::newRow("composição do serviço") << QStringLiteral("tb_composicao") << qsizetype(2000);
    QTest::newRow("preço, enviado aos poucos")
        << QStringLiteral("tb_servico_preco") << qsizetype(1);
    QTest::newRow("composição, enviada aos poucos")
        << QStringLiteral("tb_composicao") << qsizetype(1);
}

void TestReorganizacaoServicos::falhaDesfazOPeriodoInteiro()
{
    // Another user holds a February row of service 12: the batch cannot store its costs, and
    // nothing of the period may stay (copies, levels, re-pointing, other prices).
    QFETCH(QString, tabela);
    QFETCH(qsizetype, linhasPorEnvio);
    Ambiente a;
    a.lote.linhasPorEnvio = linhasPorEnvio;
    const QString antes = a.retrato();
    fb::ParametrosConexao p;
    p.banco = a.srv.caminhoBanco();
    p.usuario = QStringLiteral("SYSDBA");
    fb::Attachment outro = fb::Attachment::conectar(p);
    {
        fb::Transaction t(outro);
        const qint64 presas = fb::executar(t,
            QStringLiteral("UPDATE %1 SET peri_nr_ordem = peri_nr_ordem WHERE "
                           "serv_nr_codigo = 12 AND peri_nr_mes = 2")
                .arg(tabela));
        QVERIFY(presas > 0);
        QVERIFY_THROWS_EXCEPTION(
            vosk::Erro, a.lote.Executar(VOSK, {Janeiro2024, Fevereiro2024, Marco2024}));
        t.rollback();
    }
    outro.desconectar();
    QVERIFY(!a.broker.emTransacao());
    // January ran and stays; February is as it was; March was never reached.
    QVERIFY(a.totais(Vosk(10)) != QStringLiteral("(nenhuma linha)"));
    QCOMPARE(a.valor("SELECT svpr_vl_unitario FROM tb_servico_preco WHERE serv_nr_codigo = 10 "
                     "AND peri_nr_mes = 1"),
        QStringLiteral("550.90"));
    QCOMPARE(a.retrato().section(u' ', 0, 5), antes.section(u' ', 0, 5));
    QCOMPARE(a.totais(Vosk(10)), QStringLiteral("0.00 0.00 0.00 0.00 0.00 0.00"));
    QCOMPARE(
        a.srv.contar("tb_composicao", "peri_nr_mes = 2 AND comp_sg_fonte = 'DUVAK'"), qint64(6));

    // Released, the same run goes through.
    a.lote.CalcularComposicoes(VOSK, Fevereiro2024);
    QCOMPARE(a.totais(Vosk(12)), QStringLiteral("0.00 23.17 21.60 26.03 1.50 72.30"));
}

void TestReorganizacaoServicos::responsavelCabeNaColuna()
{
    const QString r = ReorganizacaoServicos::Responsavel(
        QStringLiteral("administrador.regional"), QStringLiteral("ESTACAO-DE-TRABALHO"));
    QCOMPARE(r.size(), 50);
    QVERIFY(r.startsWith(QStringLiteral("Usuário: (administrador.regional) na Máquina: (")));
}

// Every input at 9e15: a composition's total passes the 18 digits NUMERIC(18,2) holds; the batch
// refuses it naming the service and the field, and stores nothing of the period (never a
// wrapped or zero total).
void TestReorganizacaoServicos::totalAlemDaColunaRecusado()
{
    Ambiente a;
    a.srv.executar(QStringLiteral("UPDATE tb_insumo_preco SET inpr_vl_adotado = 9000000000000000 "
                                  "WHERE font_sg_fonte = 'VOSK' AND peri_nr_mes = 2"));
    const QString antes = a.retrato();
    try {
        a.lote.CalcularComposicoes(VOSK, Fevereiro2024);
        QFAIL("the total was stored");
    } catch (const vosk::Erro &e) {
        QVERIFY2(e.mensagem().startsWith(QStringLiteral("Serviço ")), qPrintable(e.mensagem()));
        QVERIFY2(e.mensagem().contains(QStringLiteral(" da fonte VOSK: O valor "))
                && e.mensagem().contains(QStringLiteral("passa do maior que o campo '")),
            qPrintable(e.mensagem()));
    }
    QVERIFY(!a.broker.emTransacao());
    QCOMPARE(a.retrato(), antes);
}

// An equipment of one hour of life bought for 9e15: its depreciation and maintenance each fit
// NUMERIC(18,2), their productive sum does not; the batch refuses naming the input and the
// column, and stores nothing of the period (never a wrapped hourly cost).
void TestReorganizacaoServicos::custoHorarioAlemDaColunaRecusado()
{
    Ambiente a;
    a.srv.executar(QStringLiteral("UPDATE tb_insumo_preco_equipamento SET ipeq_vl_aquisicao = "
                                  "9000000000000000, ineq_vl_residual = 0, ineq_nr_vida_util = 1, "
                                  "ineq_nr_horas_trab_ano = 1, ineq_vl_coef_manutencao = 1 WHERE "
                                  "font_sg_fonte = 'VOSK' AND peri_nr_mes = 2"));
    const QString antes = a.retrato();
    // Every service's rows went to the server as it was priced: the equipment, written last,
    // is refused with their answers still due.
    a.lote.linhasPorEnvio = 1;
    try {
        a.lote.CalcularComposicoes(VOSK, Fevereiro2024);
        QFAIL("the hourly cost was stored");
    } catch (const vosk::Erro &e) {
        QVERIFY2(e.mensagem().startsWith(QStringLiteral("Insumo ")), qPrintable(e.mensagem()));
        QVERIFY2(e.mensagem().contains(QStringLiteral(" da fonte VOSK: O valor "))
                && e.mensagem().contains(QStringLiteral("passa do maior que o campo 'Custo "
                                                        "Produtivo'")),
            qPrintable(e.mensagem()));
    }
    QVERIFY(!a.broker.emTransacao());
    QCOMPARE(a.retrato(), antes);
    // Those answers were read and dropped: the connection goes on in step.
    QCOMPARE(a.broker.Select(QStringLiteral("SELECT 1 FROM rdb$database")).rowCount(), 1);
}

QTEST_GUILESS_MAIN(TestReorganizacaoServicos)
#include "tst_reorganizacaoservicos.moc"
