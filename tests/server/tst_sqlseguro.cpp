/*
 * Checks montarMaxValue, which builds a SELECT MAX query from a table name, a field name and
 * free-text conditions, turning every literal into a numbered parameter. Accepted cases compare
 * the exact SQL text and the parameter values in order. Refused cases check that the call returns
 * false, that the error begins with the expected prefix and that the ConsultaMaxima is left with
 * empty SQL. Conditions may be separated by line breaks or by AND between blanks. Each condition
 * is a column equal to one text, integer, decimal or ISO date literal.
 */
#include "server/SqlSeguro.h"

#include <QTest>

using vosk::server::ConsultaMaxima;
using vosk::server::montarMaxValue;

class TstSqlSeguro : public QObject
{
    Q_OBJECT

private slots:
    void accepted_data();
    void accepted();
    void refused_data();
    void refused();
};

void TstSqlSeguro::accepted_data()
{
    QTest::addColumn<QString>("condicoes");
    QTest::addColumn<QString>("sql");
    // These are the expected values bound to :p1, :p2 and so on, in order: integers as qint64,
    // text and decimals as strings.
    QTest::addColumn<QVariantList>("valores");

    // With no condition the SQL has no WHERE and keeps the trailing blank after the table name.
    QTest::newRow("no condition") << ""
                                  << "SELECT MAX(serv_nr_codigo) FROM tb_servico "
                                  << QVariantList {};
    // Lines holding only blanks are skipped rather than refused.
    QTest::newRow("blank lines ignored")
        << "\n  \n"
        << "SELECT MAX(serv_nr_codigo) FROM tb_servico " << QVariantList {};
    QTest::newRow("one text condition")
        << "font_sg_fonte = 'VOSK'"
        << "SELECT MAX(serv_nr_codigo) FROM tb_servico \n WHERE font_sg_fonte = :p1 "
        << QVariantList {QStringLiteral("VOSK")};
    // CRLF splits like LF, and the blanks around '=' and at the line ends are dropped. The first
    // condition goes after WHERE on a new line, and each later one goes on a new line with an
    // indented AND.
    QTest::newRow("two conditions, CRLF")
        << "font_sg_fonte='VOSK'\r\n  peri_nr_ano = 2024 "
        << "SELECT MAX(serv_nr_codigo) FROM tb_servico \n WHERE font_sg_fonte = :p1 \n   AND "
           "peri_nr_ano = :p2 "
        << QVariantList {QStringLiteral("VOSK"), qint64(2024)};
    // A doubled quote inside a literal becomes one quote in the parameter value, not the end of
    // the text.
    QTest::newRow("quote doubled inside text")
        << "x = 'D''Ávila'"
        << "SELECT MAX(serv_nr_codigo) FROM tb_servico \n WHERE x = :p1 "
        << QVariantList {QStringLiteral("D'Ávila")};
    // The minus sign belongs to the literal, so -5 binds as the integer -5.
    QTest::newRow("negative number")
        << "x = -5"
        << "SELECT MAX(serv_nr_codigo) FROM tb_servico \n WHERE x = :p1 "
        << QVariantList {qint64(-5)};
    // A decimal literal is compared through its text, so 12.50 must keep its trailing zero.
    QTest::newRow("decimal number")
        << "x = 12.50"
        << "SELECT MAX(serv_nr_codigo) FROM tb_servico \n WHERE x = :p1 "
        << QVariantList {QStringLiteral("12.50")};
    // The data windows' own shape: conditions joined by " AND " on one line, a blank at the end.
    QTest::newRow("window shape, one text")
        << "font_sg_fonte = 'VOSK' "
        << "SELECT MAX(serv_nr_codigo) FROM tb_servico \n WHERE font_sg_fonte = :p1 "
        << QVariantList {QStringLiteral("VOSK")};
    // AND splits conditions on one line too. Three conditions give :p1 to :p3 and the same layout
    // as three separate lines.
    QTest::newRow("window shape, text and numbers joined by AND")
        << "font_sg_fonte = 'VOSK' AND peri_nr_ano = 2024 AND peri_nr_mes = 3 "
        << "SELECT MAX(serv_nr_codigo) FROM tb_servico \n WHERE font_sg_fonte = :p1 \n   AND "
           "peri_nr_ano = :p2 \n   AND peri_nr_mes = :p3 "
        << QVariantList {QStringLiteral("VOSK"), qint64(2024), qint64(3)};
    // An ISO date stays a text parameter.
    QTest::newRow("window shape, ISO date")
        << "empr_nr_codigo = 7 AND obra_dt_inicio = '2024-03-05' "
        << "SELECT MAX(serv_nr_codigo) FROM tb_servico \n WHERE empr_nr_codigo = :p1 \n   AND "
           "obra_dt_inicio = :p2 "
        << QVariantList {qint64(7), QStringLiteral("2024-03-05")};
    QTest::newRow("ISO date and time")
        << "x = '2024-03-05 14:07:00'"
        << "SELECT MAX(serv_nr_codigo) FROM tb_servico \n WHERE x = :p1 "
        << QVariantList {QStringLiteral("2024-03-05 14:07:00")};
    // AND inside quotes is not a separator, while a lowercase and between conditions is one.
    QTest::newRow("AND inside a text is text")
        << "x = 'A AND B' and y = 1"
        << "SELECT MAX(serv_nr_codigo) FROM tb_servico \n WHERE x = :p1 \n   AND y = :p2 "
        << QVariantList {QStringLiteral("A AND B"), qint64(1)};
    // Line breaks and AND combine, and numbering runs across both, so a, b and c get :p1 to :p3.
    QTest::newRow("lines and AND mixed")
        << "a = 1 AND b = 2\nc = 'x'"
        << "SELECT MAX(serv_nr_codigo) FROM tb_servico \n WHERE a = :p1 \n   AND b = :p2 \n   "
           "AND c = :p3 "
        << QVariantList {qint64(1), qint64(2), QStringLiteral("x")};
}

void TstSqlSeguro::accepted()
{
    QFETCH(QString, condicoes);
    QFETCH(QString, sql);
    QFETCH(QVariantList, valores);

    // c receives the SQL and its parameters, and erro holds the reason when the call refuses.
    ConsultaMaxima c;
    QString erro;
    QVERIFY2(
        montarMaxValue("tb_servico", "serv_nr_codigo", condicoes, &c, &erro), qPrintable(erro));
    QCOMPARE(c.sql, sql);
    // The counts are compared first, so the loop below never indexes past the parameters.
    QCOMPARE(int(c.parametros.size()), int(valores.size()));
    for (int i = 0; i < valores.size(); ++i) {
        // Each parameter is a pair whose second member is a variant. The std::get below throws
        // std::bad_variant_access if the variant holds neither Decimal, qint64 nor QString.
        const auto &v = c.parametros.at(i).second;
        // Decimals are compared as text, so the expected list can hold plain strings.
        if (const auto *d = std::get_if<vosk::Decimal>(&v))
            QCOMPARE(QVariant(d->toString()), valores.at(i));
        else if (const auto *n = std::get_if<qint64>(&v))
            QCOMPARE(QVariant(*n), valores.at(i));
        else
            QCOMPARE(QVariant(std::get<QString>(v)), valores.at(i));
    }
}

void TstSqlSeguro::refused_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("condicoes");
    QTest::addColumn<QString>("inicioDoErro");

    // The table and the field must be plain names; anything with blanks, comment marks or
    // parentheses is refused. The error prefix says which of the two is wrong.
    QTest::newRow("table with a subquery") << "tb_x WHERE 1=1"
                                           << "a"
                                           << ""
                                           << "Nome de tabela";
    QTest::newRow("table with a comment") << "tb_x--"
                                          << "a"
                                          << ""
                                          << "Nome de tabela";
    QTest::newRow("field with a function") << "tb_x"
                                           << "a) FROM rdb$database; --"
                                           << ""
                                           << "Nome de campo";
    QTest::newRow("empty field") << "tb_x"
                                 << ""
                                 << ""
                                 << "Nome de campo";
    // A 32-character table name is refused, one past the 31 allowed.
    QTest::newRow("name over 31 characters") << QString(32, u't') << "a"
                                             << ""
                                             << "Nome de tabela";
    // Only AND joins conditions; OR, UNION or anything else after a literal makes the condition
    // invalid.
    QTest::newRow("OR injection") << "tb_x"
                                  << "a"
                                  << "b = 1 OR 1=1"
                                  << "Condição inválida";
    QTest::newRow("UNION injection") << "tb_x"
                                     << "a"
                                     << "b = 1 UNION SELECT user_tx_password FROM tb_usuario"
                                     << "Condição inválida";
    // The literal ends at its closing quote, so the rest, OR 'a'='a', is left over and refused.
    QTest::newRow("quote breaking out") << "tb_x"
                                        << "a"
                                        << "b = 'x' OR 'a'='a'"
                                        << "Condição inválida";
    QTest::newRow("unclosed quote") << "tb_x"
                                    << "a"
                                    << "b = 'x"
                                    << "Condição inválida";
    // Only '=' is allowed, and its right side must be a literal, not another column.
    QTest::newRow("comparison other than equal") << "tb_x"
                                                 << "a"
                                                 << "b > 1"
                                                 << "Condição inválida";
    QTest::newRow("column compared with column") << "tb_x"
                                                 << "a"
                                                 << "b = c"
                                                 << "Condição inválida";
    // One bad later line refuses the whole set, not only that line.
    QTest::newRow("second line bad") << "tb_x"
                                     << "a"
                                     << "b = 1\nc = 2; DELETE FROM tb_x"
                                     << "Condição inválida";
    QTest::newRow("AND then OR") << "tb_x"
                                 << "a"
                                 << "b = 1 AND c = 2 OR 1=1"
                                 << "Condição inválida";
    // AND needs a condition on both sides and a blank before it. A trailing, leading or doubled
    // AND is refused, and so is a quote touching AND.
    QTest::newRow("AND at the end") << "tb_x"
                                    << "a"
                                    << "b = 1 AND "
                                    << "Condição inválida";
    QTest::newRow("AND at the start") << "tb_x"
                                      << "a"
                                      << "AND b = 1"
                                      << "Condição inválida";
    QTest::newRow("AND twice") << "tb_x"
                               << "a"
                               << "b = 1 AND AND c = 2"
                               << "Condição inválida";
    QTest::newRow("no blank before AND") << "tb_x"
                                         << "a"
                                         << "b = 'x'AND c = 2"
                                         << "Condição inválida";
    // ISO dates are checked as real calendar dates, so 30 February is refused. Dates in
    // day/month/year form are not accepted as literals at all.
    QTest::newRow("ISO date that does not exist") << "tb_x"
                                                  << "a"
                                                  << "d = '2024-02-30'"
                                                  << "Condição inválida";
    QTest::newRow("short date format") << "tb_x"
                                       << "a"
                                       << "d = 05/03/2024"
                                       << "Condição inválida";
}

void TstSqlSeguro::refused()
{
    QFETCH(QString, tabela);
    QFETCH(QString, campo);
    QFETCH(QString, condicoes);
    QFETCH(QString, inicioDoErro);

    ConsultaMaxima c;
    QString erro;
    // Besides returning false, a refusal must leave c.sql empty, so no half-built query is handed
    // back.
    QVERIFY(!montarMaxValue(tabela, campo, condicoes, &c, &erro));
    QVERIFY2(erro.startsWith(inicioDoErro), qPrintable(erro));
    QVERIFY(c.sql.isEmpty());
}

QTEST_GUILESS_MAIN(TstSqlSeguro)
#include "tst_sqlseguro.moc"
