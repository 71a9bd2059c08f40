// The SQL text the client builds: the search dialogs' conditions in both dialects, and the
// condition of a new key's maximum.

#include "client/data/ClientDataSet.h"
#include "client/shell/PesquisaSql.h"
#include "client/shell/ProtocoloCadastro.h"
#include "core/Erro.h"

#include <QTest>

using namespace vosk::shell;
using vosk::data::ClientDataSet;
using Criterios = QList<CriterioPesquisa>;

// Registers CriterioPesquisa with the meta-type system, so argumentoRecusado_data can use it as a
// test data column.
Q_DECLARE_METATYPE(CriterioPesquisa)

namespace {

// A statement whose last line is its FROM and that has no WHERE, so the first added condition
// opens with WHERE.
const QStringList SemWhere
    = {"SELECT i.insu_nr_codigo, i.insu_tx_descricao ", "  FROM tb_insumo i "};
// A statement ending in its own WHERE line, so the added conditions must open with AND.
const QStringList ComWhere = {"SELECT i.insu_nr_codigo, i.insu_tx_descricao ",
    "  FROM tb_insumo i ", " WHERE i.insu_in_desativado = 'N' "};

// Each entry gives the field name in the result, the SQL that stands for it, the caption used in
// the description, and the type that picks the quoting. "nome" is an expression, which checks that
// the Firebird collation is applied to all of it inside parentheses. The list is static because a
// reference to it is returned.
const QList<CampoPesquisa> &campos()
{
    static const QList<CampoPesquisa> c = {
        {"insu_tx_descricao", "i.insu_tx_descricao", "Descrição", TipoCampoPesquisa::Texto},
        {"insu_tx_complemento", "i.insu_tx_complemento", "Complemento", TipoCampoPesquisa::Memo},
        {"insu_dt_cadastro", "i.insu_dt_cadastro", "Cadastro", TipoCampoPesquisa::Data},
        {"inpr_vl_adotado", "p.inpr_vl_adotado", "Preço", TipoCampoPesquisa::Numero},
        {"nome", "a.x || ' ' || b.y", "Nome", TipoCampoPesquisa::Texto},
    };
    return c;
}

// A criterion on the description field: field name, operator, then argument.
CriterioPesquisa desc(const char *op, const QString &arg)
{
    return {"insu_tx_descricao", QString::fromLatin1(op), arg};
}

} // namespace

class TstTextoSql : public QObject
{
    Q_OBJECT
private slots:
    void pesquisa_data();
    void pesquisa();
    void argumentoRecusado_data();
    void argumentoRecusado();
    void estrutura_data();
    void estrutura();
    void expressoes();
    void normalizarNumero_data();
    void normalizarNumero();
    void condicaoDaChave();
};

void TstTextoSql::pesquisa_data()
{
    // In each row, firebird true selects Firebird SQL and false selects MSSQL. The description is
    // the readable form of the same criteria, with captions in brackets.
    QTest::addColumn<QStringList>("sqlFind");
    QTest::addColumn<Criterios>("criterios");
    QTest::addColumn<bool>("firebird");
    QTest::addColumn<QStringList>("condicoes"); // the lines after the statement
    QTest::addColumn<QString>("descricao");

    // The apostrophe is doubled inside the SQL literal but shown single in the description.
    const QString agua = QStringLiteral("Caixa d'água");
    QTest::newRow("begins, Firebird: STARTING WITH, accents and case ignored")
        << SemWhere << Criterios {desc("BEGIN", agua)} << true
        << QStringList {"WHERE (i.insu_tx_descricao COLLATE WIN_PTBR STARTING WITH 'Caixa "
                        "d''água') "}
        << "([Descrição] Começa com 'Caixa d'água')";
    QTest::newRow("begins, MSSQL: a LIKE prefix")
        << SemWhere << Criterios {desc("BEGIN", agua)} << false
        << QStringList {"WHERE (i.insu_tx_descricao LIKE 'Caixa d''água%') "}
        << "([Descrição] Começa com 'Caixa d'água')";
    QTest::newRow("memo begins, Firebird")
        << SemWhere << Criterios {{"insu_tx_complemento", "BEGIN", "aço"}} << true
        << QStringList {"WHERE (i.insu_tx_complemento COLLATE WIN_PTBR STARTING WITH 'aço') "}
        << "([Complemento] Começa com 'aço')";
    QTest::newRow("anywhere, Firebird: CONTAINING")
        << SemWhere << Criterios {desc("LIKE", agua)} << true
        << QStringList {"WHERE (i.insu_tx_descricao COLLATE WIN_PTBR CONTAINING 'Caixa d''água') "}
        << "([Descrição] Contém 'Caixa d'água')";
    // Under MSSQL the typed % and _ are escaped with a backslash and declared with ESCAPE, so they
    // match themselves. The whole argument is then wrapped in % on both sides.
    QTest::newRow("anywhere, MSSQL: the typed wildcards match themselves")
        << SemWhere << Criterios {desc("LIKE", "50%_a")} << false
        << QStringList {"WHERE (i.insu_tx_descricao LIKE '%50\\%\\_a%' ESCAPE '\\') "}
        << "([Descrição] Contém '50%_a')";
    QTest::newRow("ends, both dialects a LIKE")
        << SemWhere << Criterios {desc("END", "mm")} << true
        << QStringList {"WHERE (i.insu_tx_descricao COLLATE WIN_PTBR LIKE '%mm') "}
        << "([Descrição] Termina com 'mm')";
    QTest::newRow("an expression, Firebird: the collation takes all of it")
        << SemWhere << Criterios {{"nome", "LIKE", "agua"}} << true
        << QStringList {"WHERE ((a.x || ' ' || b.y) COLLATE WIN_PTBR CONTAINING 'agua') "}
        << "([Nome] Contém 'agua')";
    // The operator is spelled "CONTANING ALL" as the code expects. The two blanks yield the two
    // words and no empty one. Each word becomes its own condition, joined with AND inside an outer
    // pair of parentheses.
    QTest::newRow("all words, two blanks between them, Firebird")
        << SemWhere << Criterios {desc("CONTANING ALL", "cimento  areia")} << true
        << QStringList {"WHERE ( ",
               "(i.insu_tx_descricao COLLATE WIN_PTBR CONTAINING 'cimento') AND ",
               "(i.insu_tx_descricao COLLATE WIN_PTBR CONTAINING 'areia') ", ") "}
        << "([Descrição] Contém todas as palavras 'cimento  areia')";
    // With "any", the per-word conditions are joined with OR. The last inner line carries no
    // trailing blank before the closing ") ".
    QTest::newRow("any word, MSSQL")
        << SemWhere << Criterios {desc("CONTANING ANY", "d'água areia")} << false
        << QStringList {"WHERE ( ", "(i.insu_tx_descricao LIKE '%d''água%') OR ",
               "(i.insu_tx_descricao LIKE '%areia%')", ") "}
        << "([Descrição] Contém qualquer das palavras 'd'água areia')";
    QTest::newRow("equal text")
        << SemWhere << Criterios {desc("=", agua)} << true
        << QStringList {"WHERE (i.insu_tx_descricao COLLATE WIN_PTBR = 'Caixa d''água') "}
        << "([Descrição] = 'Caixa d'água')";
    // For text, "blank" also covers the empty string, and the argument is ignored. A number, in
    // the next row, checks only IS NULL.
    QTest::newRow("blank text")
        << SemWhere << Criterios {desc("IS NULL", "ignored")} << true
        << QStringList {"WHERE ((i.insu_tx_descricao IS NULL) OR (i.insu_tx_descricao = ''))"}
        << "([Descrição] está em branco)";
    QTest::newRow("blank number") << SemWhere << Criterios {{"inpr_vl_adotado", "IS NULL", ""}}
                                  << true << QStringList {"WHERE (p.inpr_vl_adotado IS NULL) "}
                                  << "([Preço] está em branco)";
    // The argument is read day first, so 03/02/2024 is 3 February. Firebird gets '2024-02-03' and
    // MSSQL gets '20240203', and one-digit day and month are accepted.
    QTest::newRow("date, Firebird: day before month, ISO literal")
        << SemWhere << Criterios {{"insu_dt_cadastro", ">", "03/02/2024"}} << true
        << QStringList {"WHERE (i.insu_dt_cadastro > '2024-02-03') "}
        << "([Cadastro] > '03/02/2024')";
    QTest::newRow("date, MSSQL: yyyymmdd")
        << SemWhere << Criterios {{"insu_dt_cadastro", "<=", "3/2/2024"}} << false
        << QStringList {"WHERE (i.insu_dt_cadastro <= '20240203') "}
        << "([Cadastro] <= '3/2/2024')";
    // Dots are taken as thousands and the comma as the decimal, so 1.234,56 becomes the bare
    // literal 1234.56 with no quotes.
    QTest::newRow("number in the Brazilian form")
        << SemWhere << Criterios {{"inpr_vl_adotado", ">=", "1.234,56"}} << true
        << QStringList {"WHERE (p.inpr_vl_adotado >= 1234.56) "} << "([Preço] >= '1.234,56')";
    QTest::newRow("negative number with a comma")
        << SemWhere << Criterios {{"inpr_vl_adotado", "<>", "-1,5"}} << false
        << QStringList {"WHERE (p.inpr_vl_adotado <> -1.5) "} << "([Preço] <> '-1,5')";
    // The empty middle criterion is skipped. The next condition opens with AND, and the
    // descriptions are joined with " e ".
    QTest::newRow("stacked criteria: the second opens with AND")
        << SemWhere << Criterios {desc("LIKE", "from"), {}, {"inpr_vl_adotado", "<", "10"}} << true
        << QStringList {"WHERE (i.insu_tx_descricao COLLATE WIN_PTBR CONTAINING 'from') ",
               "AND (p.inpr_vl_adotado < 10) "}
        << "([Descrição] Contém 'from') e ([Preço] < '10')";
    QTest::newRow("statement with its own WHERE: the first opens with AND")
        << ComWhere << Criterios {desc("LIKE", "areia")} << true
        << QStringList {"AND (i.insu_tx_descricao COLLATE WIN_PTBR CONTAINING 'areia') "}
        << "([Descrição] Contém 'areia')";
    // The statement's own WHERE is found even when it sits on the same line as FROM.
    QTest::newRow("a WHERE on the line of its FROM: the first opens with AND")
        << QStringList {"SELECT i.insu_nr_codigo, i.insu_tx_descricao FROM tb_insumo i WHERE "
                        "i.insu_in_desativado = 'N'"}
        << Criterios {desc("LIKE", "areia")} << true
        << QStringList {"AND (i.insu_tx_descricao COLLATE WIN_PTBR CONTAINING 'areia') "}
        << "([Descrição] Contém 'areia')";
    // A WHERE inside the parenthesised subquery does not count, so the search condition still
    // opens with WHERE.
    QTest::newRow("a subquery's WHERE is not the statement's")
        << QStringList {"SELECT i.insu_tx_descricao, (SELECT MAX(p.inpr_vl_adotado) FROM "
                        "tb_insumo_preco p WHERE p.insu_nr_codigo = i.insu_nr_codigo) AS preco",
               "  FROM tb_insumo i "}
        << Criterios {desc("LIKE", "areia")} << true
        << QStringList {"WHERE (i.insu_tx_descricao COLLATE WIN_PTBR CONTAINING 'areia') "}
        << "([Descrição] Contém 'areia')";
    // When every criterion is empty, no line is added and the description is empty.
    QTest::newRow("no criteria: the statement as it is")
        << SemWhere << Criterios {{}, {}} << true << QStringList {} << "";
}

void TstTextoSql::pesquisa()
{
    QFETCH(QStringList, sqlFind);
    QFETCH(Criterios, criterios);
    QFETCH(bool, firebird);
    QFETCH(QStringList, condicoes);
    QFETCH(QString, descricao);
    const InstrucaoPesquisa r = MontarPesquisa(sqlFind, criterios, campos(), firebird);
    // The statement's own lines must come back unchanged at the start, with only the conditions
    // appended after them.
    QCOMPARE(r.linhas.mid(0, sqlFind.size()), sqlFind);
    QCOMPARE(r.linhas.mid(sqlFind.size()), condicoes);
    QCOMPARE(r.descricao, descricao);
}

// Each argument must be rejected with an Erro whose message contains the given fragment.
// 12/31/2024 fails because it is read as day 12 of month 31, and a field missing from campos() is
// refused.
void TstTextoSql::argumentoRecusado_data()
{
    QTest::addColumn<CriterioPesquisa>("criterio");
    QTest::addColumn<QString>("trecho");
    QTest::newRow("letters in a number")
        << CriterioPesquisa {"inpr_vl_adotado", "=", "12a"} << "não é um número válido";
    QTest::newRow("a quote in a number")
        << CriterioPesquisa {"inpr_vl_adotado", "=", "1' OR 1=1 --"} << "não é um número válido";
    QTest::newRow("no 31 of February")
        << CriterioPesquisa {"insu_dt_cadastro", "=", "31/02/2024"} << "não é uma data válida";
    QTest::newRow("a date as month/day/year")
        << CriterioPesquisa {"insu_dt_cadastro", "=", "12/31/2024"} << "não é uma data válida";
    QTest::newRow("an operator that is not one")
        << CriterioPesquisa {"inpr_vl_adotado", "; DROP", "1"} << "Operador desconhecido";
    QTest::newRow("a field outside the result")
        << CriterioPesquisa {"user_tx_password", "=", "x"} << "não faz parte";
}

void TstTextoSql::argumentoRecusado()
{
    QFETCH(CriterioPesquisa, criterio);
    QFETCH(QString, trecho);
    try {
        MontarPesquisa(SemWhere, {criterio}, campos(), true);
        // Reached only if MontarPesquisa returns instead of throwing.
        QFAIL("the argument was taken");
    } catch (const vosk::Erro &e) {
        QVERIFY2(e.mensagem().contains(trecho), qPrintable(e.mensagem()));
    }
}

// InstrucaoEstrutura appends one line with a condition no row meets: 0>0 for Firebird, and
// null=null for MSSQL, which is never true under the default null handling. The line opens with
// WHERE or with an indented AND, depending on whether the statement already has a WHERE.
void TstTextoSql::estrutura_data()
{
    QTest::addColumn<QStringList>("sqlFind");
    QTest::addColumn<bool>("firebird");
    QTest::addColumn<QString>("linha");
    QTest::newRow("FROM on the last line, Firebird") << SemWhere << true << "WHERE 0>0 ";
    QTest::newRow("FROM on the last line, MSSQL") << SemWhere << false << "WHERE null=null ";
    QTest::newRow("a WHERE line last, Firebird") << ComWhere << true << "  AND 0>0 ";
    QTest::newRow("a WHERE line last, MSSQL") << ComWhere << false << "  AND null=null ";
    // With neither FROM nor WHERE last, WHERE is still added, on a line after the ORDER BY.
    QTest::newRow("neither") << QStringList {"SELECT * ", "  FROM t ", " ORDER BY 1"} << true
                             << "WHERE 0>0 ";
    QTest::newRow("a WHERE on the line of its FROM")
        << QStringList {"SELECT a, b FROM t WHERE a = 1"} << true << "  AND 0>0 ";
    // A lowercase where is recognised too.
    QTest::newRow("a WHERE on the line of its FROM, MSSQL")
        << QStringList {"SELECT a, b ", "FROM t where a = 1"} << false << "  AND null=null ";
    // A 'where' literal, a quoted "WHERE", a subquery's WHERE and a table name containing "where"
    // are all not counted as the statement's WHERE.
    QTest::newRow("WHERE inside a literal, a quoted name and a subquery") << QStringList {
        "SELECT 'where' AS x, \"WHERE\" , (SELECT 1 FROM u WHERE u.a = t.a) ",
        "  FROM t_somewhere t "} << true << "WHERE 0>0 ";
}

void TstTextoSql::estrutura()
{
    QFETCH(QStringList, sqlFind);
    QFETCH(bool, firebird);
    QFETCH(QString, linha);
    // The input lines are returned unchanged, followed by exactly one added line.
    QCOMPARE(InstrucaoEstrutura(sqlFind, firebird), sqlFind + QStringList {linha});
}

void TstTextoSql::expressoes()
{
    // The select list is split at top-level commas only, so COALESCE keeps its inner comma.
    // DISTINCT and an AS alias are dropped, while a bare alias stays. When fewer expressions exist
    // than the count asked for, the result is padded with empty strings, as in the fourth item
    // here.
    QCOMPARE(ExpressoesDaLista("SELECT DISTINCT a.font_sg_fonte, COALESCE(b.vl, 0) AS vl,\n"
                               "  c.insu_tx_descricao descricao FROM tb a",
                 4),
        (QStringList {
            "a.font_sg_fonte", "COALESCE(b.vl, 0)", "c.insu_tx_descricao descricao", ""}));
    // The list ends at FROM even across a newline, and only the count asked for is returned.
    QCOMPARE(ExpressoesDaLista("SELECT x, y \n  FROM t WHERE z = 1", 2), (QStringList {"x", "y"}));
    // SemPrefixo drops everything up to the dot. A name without a dot comes back as it is.
    QCOMPARE(SemPrefixo("a.insu_nr_codigo"), QStringLiteral("insu_nr_codigo"));
    QCOMPARE(SemPrefixo("insu_nr_codigo"), QStringLiteral("insu_nr_codigo"));
}

void TstTextoSql::normalizarNumero_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("numero");
    QTest::newRow("thousands and decimals") << "1.234,56"
                                            << "1234.56";
    QTest::newRow("comma decimal") << "1,5"
                                   << "1.5";
    QTest::newRow("point decimal") << "1.5"
                                   << "1.5";
    // Every dot but the last is dropped and the last one is read as the decimal, so 1.234.567
    // becomes 1234.567.
    QTest::newRow("several thousands") << "1.234.567"
                                       << "1234.567";
    QTest::newRow("whole") << "42"
                           << "42";
}

void TstTextoSql::normalizarNumero()
{
    QFETCH(QString, texto);
    QFETCH(QString, numero);
    QCOMPARE(NormalizarNumero(texto), numero);
}

// MontarWhere builds the key condition from the current record. Strings are quoted with inner
// quotes doubled, integers are bare and dates are ISO. The numeric text "1.234,5" comes out as
// 1234.50. A name that is not a field, like "ausente", is skipped, and an empty name list gives an
// empty string.
void TstTextoSql::condicaoDaChave()
{
    ClientDataSet cds;
    cds.addField("font_sg_fonte", vosk::packet::FieldType::String, 8);
    cds.addField("serv_nr_codigo", vosk::packet::FieldType::Integer);
    cds.addField("peri_dt_inicio", vosk::packet::FieldType::Date);
    cds.addField("vl", vosk::packet::FieldType::Numeric, 0, vosk::data::FieldKind::Data, 2);
    cds.createDataSet();
    cds.append();
    cds.fieldByName("font_sg_fonte")->setAsString("D'OR");
    cds.fieldByName("serv_nr_codigo")->setAsInteger(5);
    cds.fieldByName("peri_dt_inicio")->setAsDate(QDate(2024, 2, 3));
    cds.fieldByName("vl")->setAsString("1.234,5");
    QCOMPARE(MontarWhere(cds, {}), QString());
    QCOMPARE(
        MontarWhere(cds, {"font_sg_fonte", "ausente", "serv_nr_codigo", "peri_dt_inicio", "vl"}),
        QStringLiteral("font_sg_fonte = 'D''OR' AND serv_nr_codigo = 5 AND peri_dt_inicio = "
                       "'2024-02-03' AND vl = 1234.50"));
    cds.fieldByName("serv_nr_codigo")->clear();
    // A key field that is null cannot form a condition, so MontarWhere throws Erro.
    QVERIFY_THROWS_EXCEPTION(vosk::Erro, MontarWhere(cds, {"serv_nr_codigo"}));
}

// QTEST_GUILESS_MAIN is enough here, because these tests open no widgets.
QTEST_GUILESS_MAIN(TstTextoSql)
#include "tst_textosql.moc"
