/*
 * Drives a running test server's data calls (MaxValue, Select, transaction brackets and service
 * duplication) through a session of user ana, who has role ro_servico, and through one session of
 * a reader with role RO_CONSULTA. initTestCase builds the server, both users and four sample
 * services: VOSK 1 to 3 and MINHA 10. Every count and maximum the tests compare rests on those
 * four rows. cleanup sends Rollback on the shared session after each test. Tests that duplicate
 * first delete codes from 100 up, the range copias counts.
 */
#include "remote/Conexao.h"
#include "server/MonitorConexoes.h"
#include "tests/server/Amostras.h"
#include "tests/server/ServidorDeTeste.h"

#include <QTest>

using vosk::packet::FieldType;
using vosk::remote::Conexao;

namespace {

// DuplicateServico of VOSK 1 (period 2024-05-1) into VOSK, the new period 2024-06-1.
QCborArray duplicar(Conexao &c, int novoCodigo)
{
    // The reply is the new source and code, as transactionSequences checks. A new code of 0 lets
    // the server pick the source's next code, which bracketSeesItsOwnWork sees as 4.
    return c.chamar("DuplicateServico", {"VOSK", 1, 2024, 5, 1, 2024, 6, 1, "VOSK", novoCodigo});
}

} // namespace

// QtTest feeds the rows of each slot ending in _data to the slot of the same name without that
// suffix, once per row.
class TstDados : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Closes any bracket a test left open on the shared session. Writes made outside a bracket
    // have already committed and stay, which is why the duplication tests first delete codes from
    // 100 up.
    void cleanup() { m_ana->chamar("Rollback"); }
    void maxValue_data();
    void maxValue();
    void maxValueRefused_data();
    void maxValueRefused();
    void selectReturnsRowsAndFields();
    void selectWithNoRows();
    void selectRefusesOtherStatements_data();
    void selectRefusesOtherStatements();
    void selectPassesTheDatabaseMessage();
    void transactionSequences_data();
    void transactionSequences();
    void droppedSessionRollsBack();
    void bracketSeesItsOwnWork();
    void readOnlyRoleCannotWrite();

private:
    // The tests code their copies from 100 up, above every sample code, so this counts only the
    // copies.
    qint64 copias() { return m_srv->contar("tb_servico", "serv_nr_codigo >= 100"); }

    std::unique_ptr<ServidorDeTeste> m_srv;
    // Shared by most tests and opened last in initTestCase, after its user exists.
    std::unique_ptr<Conexao> m_ana;
};

void TstDados::initTestCase()
{
    m_srv = std::make_unique<ServidorDeTeste>();
    // Stops the whole test case if the server did not start, showing the server's own error text.
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    m_srv->criarUsuario("ana", "segredo", "ro_servico"); // duplicates services
    m_srv->criarUsuario("leitor", "olhar", "RO_CONSULTA");
    for (int codigo : {1, 2, 3})
        amostras::servico(*m_srv, "VOSK", codigo);
    amostras::servico(*m_srv, "MINHA", 10);
    m_ana = m_srv->entrar("ana", "segredo");
}

void TstDados::maxValue_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("condicoes");
    QTest::addColumn<int>("maximo");

    // Highest code over all four samples: MINHA's 10 beats VOSK's 1 to 3.
    QTest::newRow("whole table") << "tb_servico"
                                 << "serv_nr_codigo"
                                 << "" << 10;
    // Only VOSK's codes 1, 2 and 3 count, so the maximum is 3.
    QTest::newRow("one parent key") << "tb_servico"
                                    << "serv_nr_codigo"
                                    << "font_sg_fonte = 'VOSK'" << 3;
    // Several conditions go one per line. The expected 2 rests on the composition rows
    // amostras::servico stores.
    QTest::newRow("two conditions") << "tb_composicao"
                                    << "comp_nr_codigo"
                                    << "font_sg_fonte = 'VOSK'\nserv_nr_codigo = 2" << 2;
    // A filter that matches nothing yields 0, not null and not an error.
    QTest::newRow("no row matches") << "tb_servico"
                                    << "serv_nr_codigo"
                                    << "font_sg_fonte = 'NADA'" << 0;
    QTest::newRow("empty table") << "tb_indice"
                                 << "indi_nr_codigo"
                                 << "" << 0;
    // Upper-case table, column and condition text are accepted; MINHA's only code is 10.
    QTest::newRow("names in upper case") << "TB_SERVICO"
                                         << "SERV_NR_CODIGO"
                                         << "FONT_SG_FONTE = 'MINHA'" << 10;
}

void TstDados::maxValue()
{
    QFETCH(QString, tabela);
    QFETCH(QString, campo);
    QFETCH(QString, condicoes);
    QFETCH(int, maximo);

    // MaxValue answers with a single element, the maximum as an integer.
    const QCborArray r = m_ana->chamar("MaxValue", {tabela, campo, condicoes});
    QCOMPARE(r.size(), 1);
    QCOMPARE(r.at(0).toInteger(), qint64(maximo));
}

void TstDados::maxValueRefused_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("condicoes");
    QTest::addColumn<QString>("inicio");

    // Conditions that would widen or escape the query (an OR, a second statement after the quote,
    // a subquery on the user table) must each come back as an invalid condition.
    QTest::newRow("OR in a condition") << "tb_servico"
                                       << "font_sg_fonte = 'X' OR 1=1"
                                       << "Condição inválida";
    QTest::newRow("quote closing early") << "tb_servico"
                                         << "font_sg_fonte = 'X'; DELETE FROM tb_servico"
                                         << "Condição inválida";
    QTest::newRow("subquery") << "tb_servico"
                              << "serv_nr_codigo = (SELECT MAX(user_tx_password) FROM tb_usuario)"
                              << "Condição inválida";
    // A comma in the table name would make a join, so this refusal starts with the table-name text
    // instead.
    QTest::newRow("table with a join") << "tb_servico, tb_usuario"
                                       << ""
                                       << "Nome de tabela";
    // An empty expected start matches any text, so this row only asks that some error comes back.
    QTest::newRow("unknown table") << "tb_nao_existe"
                                   << ""
                                   << "";
}

void TstDados::maxValueRefused()
{
    QFETCH(QString, tabela);
    QFETCH(QString, condicoes);
    QFETCH(QString, inicio);

    // erroDe yields the call's error text. The next line checks that it is non-empty, so a call
    // that succeeded fails the row.
    const QString erro = erroDe(*m_ana, "MaxValue", {tabela, "serv_nr_codigo", condicoes});
    QVERIFY(!erro.isEmpty());
    QVERIFY2(erro.startsWith(inicio), qPrintable(erro));
    // Still 4 services (three VOSK and one MINHA), so the DELETE in the second row never ran.
    QCOMPARE(m_srv->contar("tb_servico"), qint64(4));
}

void TstDados::selectReturnsRowsAndFields()
{
    // The null second argument stands for no parameters.
    const QCborArray r = m_ana->chamar("Select",
        {"SELECT font_sg_fonte, serv_nr_codigo, serv_tx_descricao, svpr_vl_unitario "
         "FROM tb_servico JOIN tb_servico_preco USING (font_sg_fonte, serv_nr_codigo) "
         "ORDER BY 1, 2",
            QCborValue()});
    QCOMPARE(r.size(), 1);
    const vosk::packet::Dataset d = pacoteDe(r.at(0));
    QCOMPARE(d.fields.size(), 4);
    QCOMPARE(d.fields.at(0).name.toUpper(), QStringLiteral("FONT_SG_FONTE"));
    QCOMPARE(d.fields.at(0).type, FieldType::String);
    // font_sg_fonte is described as a string of size 8.
    QCOMPARE(d.fields.at(0).size, 8);
    QCOMPARE(d.fields.at(1).type, FieldType::Integer);
    QCOMPARE(d.fields.at(3).type, FieldType::Numeric);
    // The price column arrives as Numeric with scale 2.
    QCOMPARE(d.fields.at(3).scale, 2);
    QCOMPARE(int(d.rows.size()), 4);
    // ORDER BY 1, 2 puts MINHA 10 before VOSK 1, 2 and 3, since M sorts before V. Row 1 is
    // therefore VOSK 1.
    QCOMPARE(std::get<QString>(d.rows.at(0).at(0)), QStringLiteral("MINHA"));
    QCOMPARE(std::get<QString>(d.rows.at(1).at(2)), QStringLiteral("Alvenaria de tijolo cerâmico"));
    // Unscaled 12345 at scale 2, that is 123.45.
    QCOMPARE(std::get<vosk::Decimal>(d.rows.at(1).at(3)), (vosk::Decimal {12345, 2}));
}

void TstDados::selectWithNoRows()
{
    // WHERE 0>0 matches nothing, yet the packet still carries every column's description.
    const vosk::packet::Dataset d = pacoteDe(
        m_ana->chamar("Select", {"SELECT * FROM tb_servico WHERE 0>0", QCborValue()}).at(0));
    QVERIFY(d.rows.empty());
    QVERIFY(d.indexOf("serv_tx_descricao") >= 0);
    QCOMPARE(d.fields.at(d.indexOf("serv_tx_descricao")).size, 250);
}

void TstDados::selectRefusesOtherStatements_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("recusa");
    // Each statement that is not a query gets this refusal text, except EXECUTE BLOCK below.
    const QString soConsultas = "Select aceita somente consultas";
    QTest::newRow("DELETE") << "DELETE FROM tb_servico" << soConsultas;
    QTest::newRow("UPDATE") << "UPDATE tb_servico SET serv_tx_descricao = 'x'" << soConsultas;
    QTest::newRow("INSERT ... RETURNING")
        << "INSERT INTO tb_fonte (font_sg_fonte) VALUES ('Z') RETURNING font_sg_fonte"
        << soConsultas;
    QTest::newRow("EXECUTE PROCEDURE")
        << "EXECUTE PROCEDURE sp_duplicate_empreendimento(1)" << soConsultas;
    QTest::newRow("DDL") << "DROP TABLE tb_indice" << soConsultas;
    // A block is refused with its own text, as dynamic SQL.
    QTest::newRow("EXECUTE BLOCK") << "EXECUTE BLOCK AS BEGIN DELETE FROM tb_servico; END"
                                   << "O comando usa SQL dinâmico ou um bloco";
}

void TstDados::selectRefusesOtherStatements()
{
    QFETCH(QString, sql);
    QFETCH(QString, recusa);
    const QString erro = erroDe(*m_ana, "Select", {sql, QCborValue()});
    QVERIFY2(erro.startsWith(recusa), qPrintable(erro));
    // Four services remain and no source Z exists, so neither the DELETE nor the INSERT ...
    // RETURNING, which would return a row like a query, ran.
    QCOMPARE(m_srv->contar("tb_servico"), qint64(4));
    QCOMPARE(m_srv->contar("tb_fonte", "font_sg_fonte = 'Z'"), qint64(0));
}

void TstDados::selectPassesTheDatabaseMessage()
{
    const QString erro = erroDe(*m_ana, "Select", {"SELECT * FROM tb_inexistente", QCborValue()});
    // The database's own message, naming the table in upper case, reaches the client. The MaxValue
    // call after it shows the session still works.
    QVERIFY2(erro.contains(QLatin1String("TB_INEXISTENTE")), qPrintable(erro));
    // the session goes on
    QCOMPARE(m_ana->chamar("MaxValue", {"tb_servico", "serv_nr_codigo", ""}).at(0).toInteger(),
        qint64(10));
}

// Steps: 's' StartTransaction, 'd' a duplication (a write), 'c' Commit, 'r' Rollback.
void TstDados::transactionSequences_data()
{
    QTest::addColumn<QString>("passos");
    QTest::addColumn<int>("copiasGravadas");

    QTest::newRow("bracket committed") << "s d c" << 1;
    QTest::newRow("bracket rolled back") << "s d r" << 0;
    QTest::newRow("write outside a bracket commits at once") << "d" << 1;
    // The second StartTransaction drops the open bracket with its copy, so the final Commit has
    // nothing to keep: 0.
    QTest::newRow("StartTransaction twice discards the first's work") << "s d s c" << 0;
    QTest::newRow("two writes in one bracket") << "s d d c" << 2;
    // c and r with no bracket open change nothing; d commits at once, so the later r cannot undo
    // it: 1.
    QTest::newRow("Commit and Rollback without a bracket") << "c r d r c" << 1;
    // r ends the bracket with its copy; the next d runs outside any bracket and commits at once:
    // 1.
    QTest::newRow("work after a rollback commits at once") << "s d r d" << 1;
}

void TstDados::transactionSequences()
{
    QFETCH(QString, passos);
    QFETCH(int, copiasGravadas);

    // Each row starts with no copies, since copies committed by an earlier row survive cleanup's
    // Rollback.
    m_srv->executar("DELETE FROM tb_servico WHERE serv_nr_codigo >= 100");
    int codigo = 100;
    // Steps are separated by single spaces, so each token is one letter.
    for (const QString &p : passos.split(u' ')) {
        if (p == u"s")
            m_ana->chamar("StartTransaction");
        else if (p == u"c")
            m_ana->chamar("Commit");
        else if (p == u"r")
            m_ana->chamar("RollBack");
        else {
            // Each write takes the next code (100, 101 and so on), so two writes in one bracket do
            // not collide.
            const int novo = codigo++;
            // The reply echoes the new source and code, also for a write made inside an open
            // bracket.
            QCOMPARE(duplicar(*m_ana, novo), QCborArray({"VOSK", novo}));
        }
    }
    QCOMPARE(copias(), qint64(copiasGravadas));
}

void TstDados::droppedSessionRollsBack()
{
    m_srv->executar("DELETE FROM tb_servico WHERE serv_nr_codigo >= 100");
    {
        // A second session of the same user. It is destroyed at the closing brace while its
        // bracket holding copy 100 is still open.
        auto c = m_srv->entrar("ana", "segredo");
        c->chamar("StartTransaction");
        duplicar(*c, 100);
    }
    // Polls the server's monitor until its first entry reads Desconectado, so the count below runs
    // after the server has handled the drop.
    QTRY_COMPARE(
        m_srv->monitor().linhas().first().status, int(vosk::server::Conexao::Desconectado));
    // The open bracket went with the session: no copy remains.
    QCOMPARE(copias(), qint64(0));
    // nothing is left locked: the same code can be written again
    QCOMPARE(duplicar(*m_ana, 100).at(1).toInteger(), qint64(100));
    // Only the copy ana just made remains.
    QCOMPARE(copias(), qint64(1));
}

void TstDados::bracketSeesItsOwnWork()
{
    m_srv->executar("DELETE FROM tb_servico WHERE serv_nr_codigo >= 100");
    m_ana->chamar("StartTransaction");
    duplicar(*m_ana, 0); // the next code of the source
    const QCborArray maximo
        = m_ana->chamar("MaxValue", {"tb_servico", "serv_nr_codigo", "font_sg_fonte = 'VOSK'"});
    // Inside the bracket the session sees its own copy: VOSK's codes 1 to 3 plus the new 4.
    QCOMPARE(maximo.at(0).toInteger(), qint64(4));
    // The server's own count, outside ana's bracket, still finds only the three samples, so the
    // copy stays unseen until a Commit.
    QCOMPARE(m_srv->contar("tb_servico", "font_sg_fonte = 'VOSK'"), qint64(3));
    // After the rollback the maximum is back to 3.
    m_ana->chamar("Rollback");
    QCOMPARE(m_ana->chamar("MaxValue", {"tb_servico", "serv_nr_codigo", "font_sg_fonte = 'VOSK'"})
                 .at(0)
                 .toInteger(),
        qint64(3));
}

void TstDados::readOnlyRoleCannotWrite()
{
    // leitor was created with role RO_CONSULTA, written in upper case.
    auto c = m_srv->entrar("leitor", "olhar");
    // The new code 200 is the one checked absent afterwards.
    QVERIFY(!erroDe(*c, "DuplicateServico", {"VOSK", 1, 2024, 5, 1, 2024, 6, 1, "VOSK", 200})
                 .isEmpty());
    c->chamar("StartTransaction");
    // Duplicating an undertaking is refused inside a bracket too, so the Commit that follows has
    // nothing to keep.
    QVERIFY(!erroDe(*c, "DuplicateEmpreendimento", {1, 0}).isEmpty());
    c->chamar("Commit");
    // A script is refused for any role but administrator, whatever it contains.
    QVERIFY(erroDe(
        *c, "ExecuteScript", {"INSERT INTO tb_fonte (font_sg_fonte) VALUES ('LIDO');", "Error"})
                .contains("Somente o perfil Administrador"));
    QCOMPARE(m_srv->contar("tb_servico", "serv_nr_codigo = 200"), qint64(0));
    QCOMPARE(m_srv->contar("tb_fonte", "font_sg_fonte = 'LIDO'"), qint64(0));
    // reading works
    QCOMPARE(
        c->chamar("MaxValue", {"tb_servico", "serv_nr_codigo", ""}).at(0).toInteger(), qint64(10));
    // Select returns all four sample services to the reader.
    QCOMPARE(int(pacoteDe(c->chamar("Select", {"SELECT * FROM tb_servico", QCborValue()}).at(0))
                     .rows.size()),
        4);
}

QTEST_GUILESS_MAIN(TstDados)
#include "tst_dados.moc"
