/*
 * Exercises the server's duplication calls for services, inputs and undertakings through one
 * logged-in session, then reads the resulting rows straight from the database to check what was
 * copied. initTestCase builds a single server, user, sample data and session that every slot
 * shares, so earlier slots and data rows leave rows that later expectations rely on. erroDe turns
 * a refused call into its message, and each refusal test counts rows before and after to show the
 * refusal left nothing behind. The target code argument 0 lets the server pick the new code, which
 * the call returns with its source.
 */
#include "remote/Conexao.h"
#include "remote/Erros.h"
#include "tests/server/Amostras.h"
#include "tests/server/ServidorDeTeste.h"

#include <QTest>

using vosk::remote::ErroChamada;

class TstDuplicacao : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void service_data();
    void service();
    void serviceWithoutPriceInPeriod();
    void takenCodeChangesNothing();
    void input_data();
    void input();
    void undertaking_data();
    void undertaking();
    void unknownUndertaking();

private:
    // Returns the message of an ErroChamada, or an empty string when the call succeeds; callers
    // rely on isEmpty() for success, and any other exception propagates out of the test.
    QString erroDe(const QString &metodo, const QCborArray &args)
    {
        try {
            m_c->chamar(metodo, args);
        } catch (const ErroChamada &e) {
            return e.mensagem();
        }
        return QString();
    }

    // Owned here and alive for the whole test case; m_c is a session obtained from this server.
    std::unique_ptr<ServidorDeTeste> m_srv;
    std::unique_ptr<vosk::remote::Conexao> m_c;
};

void TstDuplicacao::initTestCase()
{
    m_srv = std::make_unique<ServidorDeTeste>();
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    // The role given here is the one every duplication call below runs under.
    m_srv->criarUsuario("ana", "segredo", "ro_servico");
    amostras::servico(*m_srv, "VOSK", 1, 3);
    amostras::servico(*m_srv, "VOSK", 2, 1);
    amostras::servico(*m_srv, "MINHA", 10, 1);
    // Input 1 is the one input_data expects to carry equipment and crew rows; input 2 is expected
    // to carry neither.
    amostras::insumo(*m_srv, 1, true);
    amostras::insumo(*m_srv, 2, false);
    // One session serves every slot, so all calls below share this login.
    m_c = m_srv->entrar("ana", "segredo");
}

void TstDuplicacao::service_data()
{
    QTest::addColumn<QCborValue>("fonteDestino");
    QTest::addColumn<QString>("fonteNova");
    QTest::addColumn<int>("codigoNovo");

    // Rows run in order and share the database: MINHA holds only code 10, so the copy gets 11;
    // VOSK then holds 1 and 2, so the second row expects 3 and the third 4. A null or an empty
    // target source both keep the service's own source.
    QTest::newRow("into the installation's source") << QCborValue("MINHA") << "MINHA" << 11;
    QTest::newRow("no target source: the service's own") << QCborValue(nullptr) << "VOSK" << 3;
    QTest::newRow("empty target source: the service's own") << QCborValue("") << "VOSK" << 4;
    QTest::newRow("a source with no service yet") << QCborValue("NOVA") << "NOVA" << 1;
}

void TstDuplicacao::service()
{
    QFETCH(QCborValue, fonteDestino);
    QFETCH(QString, fonteNova);
    QFETCH(int, codigoNovo);

    // Arguments: source and code of the service, the period copied from (year, month, order), the
    // target period, the target source and a target code of 0.
    const QCborArray r
        = m_c->chamar("DuplicateServico", {"VOSK", 1, 2024, 5, 1, 2024, 6, 1, fonteDestino, 0});
    // The answer is the pair of source and code that the new service received.
    QCOMPARE(r, QCborArray({fonteNova, codigoNovo}));

    const vosk::packet::Params chave {{"f", fonteNova}, {"c", qint64(codigoNovo)}};
    const auto servico = m_srv->consultar(
        "SELECT serv_tx_descricao, serv_sg_unidade FROM tb_servico WHERE font_sg_fonte = :f AND "
        "serv_nr_codigo = :c",
        chave);
    QCOMPARE(int(servico.rows.size()), 1);
    QCOMPARE(std::get<QString>(servico.rows.at(0).at(0)),
        QStringLiteral("Alvenaria de tijolo cerâmico"));
    const auto precos = m_srv->consultar(
        "SELECT peri_nr_ano, peri_nr_mes, peri_nr_ordem, svpr_vl_unitario FROM tb_servico_preco "
        "WHERE font_sg_fonte = :f AND serv_nr_codigo = :c",
        chave);
    QCOMPARE(int(precos.rows.size()), 1);
    // Only the price of the source period is copied, and it lands in month 6 of the target period.
    QCOMPARE(std::get<qint64>(precos.rows.at(0).at(1)), qint64(6));
    QCOMPARE(std::get<vosk::Decimal>(precos.rows.at(0).at(3)), (vosk::Decimal {12345, 2}));
    const auto composicao = m_srv->consultar(
        "SELECT comp_nr_codigo, comp_qn_quantidade FROM tb_composicao WHERE font_sg_fonte = :f "
        "AND serv_nr_codigo = :c AND peri_nr_mes = 6 ORDER BY 1",
        chave);
    // ORDER BY 1 fixes the order, so at(2) is the composition with the highest code.
    QCOMPARE(int(composicao.rows.size()), 3);
    QCOMPARE(std::get<vosk::Decimal>(composicao.rows.at(2).at(1)), (vosk::Decimal {12345, 4}));
    // the original keeps its own rows only
    QCOMPARE(
        m_srv->contar("tb_composicao", "font_sg_fonte = 'VOSK' AND serv_nr_codigo = 1"), qint64(3));
}

void TstDuplicacao::serviceWithoutPriceInPeriod()
{
    const qint64 antes = m_srv->contar("tb_servico");
    // Service 2 is asked for period 2023/1/1; the message names it as month/year-order, 1/2023-1.
    const QString erro = erroDe("DuplicateServico", {"VOSK", 2, 2023, 1, 1, 2024, 6, 1, "", 0});
    QVERIFY2(
        erro == (QStringLiteral("O serviço não tem preço no período 1/2023-1.")), qPrintable(erro));
    // An unchanged count shows that no service row was left behind by the refused copy.
    QCOMPARE(m_srv->contar("tb_servico"), antes);
}

void TstDuplicacao::takenCodeChangesNothing()
{
    const qint64 antes = m_srv->contar("tb_servico_preco");
    // Code 2 of VOSK exists from initTestCase, so asking for it as the target must fail and must
    // add no price row.
    QVERIFY(!erroDe("DuplicateServico", {"VOSK", 1, 2024, 5, 1, 2024, 6, 1, "VOSK", 2}).isEmpty());
    QCOMPARE(m_srv->contar("tb_servico_preco"), antes);
}

void TstDuplicacao::input_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<int>("linhasEquipamento");
    QTest::addColumn<int>("linhasEquipe");

    QTest::newRow("equipment with its crew") << 1 << 1 << 2;
    QTest::newRow("plain input") << 2 << 0 << 0;
}

void TstDuplicacao::input()
{
    QFETCH(int, codigo);
    QFETCH(int, linhasEquipamento);
    QFETCH(int, linhasEquipe);

    // Copies into MINHA at target period 2024/7/2 with the code left to the server; the reply
    // gives the new source and code.
    const QCborArray r
        = m_c->chamar("DuplicateInsumo", {"VOSK", codigo, 2024, 5, 1, 2024, 7, 2, "MINHA", 0});
    QCOMPARE(r.size(), 2);
    QCOMPARE(r.at(0).toString(), QStringLiteral("MINHA"));
    // Builds the filter from the returned code, so every count below looks only at the new input's
    // rows.
    const QString novo = QStringLiteral("font_sg_fonte = 'MINHA' AND insu_nr_codigo = %1")
                             .arg(r.at(1).toInteger());
    QCOMPARE(m_srv->contar("tb_insumo", novo), qint64(1));
    QCOMPARE(m_srv->contar("tb_insumo_preco",
                 novo
                     + " AND peri_nr_mes = 7 AND peri_nr_ordem = 2 "
                       "AND inpr_vl_adotado = 150.75"),
        qint64(1));
    // Equipment and crew rows follow the input into month 7, with as many rows as the data row
    // expects.
    QCOMPARE(m_srv->contar("tb_insumo_preco_equipamento",
                 novo + " AND peri_nr_mes = 7 AND ineq_vl_potencia = 75.5"),
        qint64(linhasEquipamento));
    QCOMPARE(m_srv->contar("tb_insumo_preco_equip_mao", novo + " AND peri_nr_mes = 7"),
        qint64(linhasEquipe));
}

void TstDuplicacao::undertaking_data()
{
    QTest::addColumn<QList<int>>("existentes");
    QTest::addColumn<int>("novo");

    // With undertaking 1 alone the copy gets 2; with 1, 2 and 5 it gets 3, the lowest free code.
    QTest::newRow("one undertaking") << QList<int> {1} << 2;
    QTest::newRow("the first gap") << QList<int> {1, 2, 5} << 3;
}

void TstDuplicacao::undertaking()
{
    QFETCH(QList<int>, existentes);
    QFETCH(int, novo);

    // Each data row starts from an empty table, so the gap rule sees only that row's undertakings.
    m_srv->executar("DELETE FROM tb_empreendimento");
    for (int codigo : existentes)
        amostras::empreendimento(*m_srv, codigo);
    // The first listed undertaking, always 1 here, is the one copied.
    const QCborArray r = m_c->chamar("DuplicateEmpreendimento", {existentes.first(), 0});
    QCOMPARE(r, QCborArray({novo}));

    const QString copia = QStringLiteral("empr_nr_codigo = %1").arg(novo);
    const auto e = m_srv->consultar("SELECT empr_tx_descricao, empr_pr_bdi FROM tb_empreendimento "
                                    "WHERE "
        + copia);
    QCOMPARE(std::get<QString>(e.rows.at(0).at(0)), QStringLiteral("Escola estadual"));
    QCOMPARE(std::get<vosk::Decimal>(e.rows.at(0).at(1)), (vosk::Decimal {251234, 4}));
    // For each detail table, the expected row count is the same for the copy and the original,
    // including zero freight rows, so the copy neither drops nor adds detail rows.
    const std::pair<const char *, int> detalhes[] = {
        {"tb_empreendimento_obra", 2},
        {"tb_empreendimento_obra_orca", 3},
        {"tb_empreendimento_servico", 1},
        {"tb_empreendimento_composicao", 1},
        {"tb_empreendimento_bdi", 1},
        {"tb_empreendimento_frete", 0},
    };
    for (const auto &[tabela, linhas] : detalhes) {
        QCOMPARE(m_srv->contar(tabela, copia), qint64(linhas));
        QCOMPARE(
            m_srv->contar(tabela, QStringLiteral("empr_nr_codigo = %1").arg(existentes.first())),
            qint64(linhas));
    }
}

void TstDuplicacao::unknownUndertaking()
{
    const qint64 antes = m_srv->contar("tb_empreendimento");
    // No undertaking uses code 999, so the call must be refused with a message that names the
    // code.
    const QString erro = erroDe("DuplicateEmpreendimento", {999, 0});
    QVERIFY2(erro == QStringLiteral("Empreendimento não encontrado: 999."), qPrintable(erro));
    QCOMPARE(m_srv->contar("tb_empreendimento"), antes);
}

// Runs the test without a GUI application; the moc include is needed because the QObject class is
// declared in this .cpp.
QTEST_GUILESS_MAIN(TstDuplicacao)
#include "tst_duplicacao.moc"
