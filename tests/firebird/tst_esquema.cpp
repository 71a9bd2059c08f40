/*
 * Checks the schema that fb::criarBanco builds on a fresh database: which tables it holds, how its
 * NUMERIC columns are bounded, how text and decimals round-trip, how deletes cascade, what happens
 * to an existing file, and what its views return. One database is created and connected in
 * initTestCase and shared by every test through m_anexo. Tests that write do so in their own
 * fb::Transaction and roll it back or let it be destroyed, so each test starts from the schema as
 * created. valorDeTeste and inserir build rows for tables whose required columns are read from the
 * system tables rather than named in the test.
 */
#include "server/firebird/CriarBanco.h"
#include "server/firebird/ErroFb.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"
#include "tests/firebird/BancoTemporario.h"

#include <QFile>
#include <QTest>

using namespace vosk;
using packet::Value;

class TstEsquema : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void esquemaCompleto();
    void numericoETextoDeTabelaReal();
    void numericosLimitadosDesdeACriacao();
    void excluirMestreApagaDetalhes();
    void bancoExistenteNaoEhTocado();
    void vistasComDescricoes_data();
    void vistasComDescricoes();

private:
    void excluirMestre();

    // Declared before m_anexo, so it is destroyed after the connection.
    BancoTemporario m_pasta;
    QString m_caminho;
    fb::Attachment m_anexo;
};

void TstEsquema::initTestCase()
{
    m_caminho = m_pasta.pasta() + QStringLiteral("/nova/pasta/db_vosk.gdb");
    fb::criarBanco(m_caminho, QStringLiteral("SYSDBA"), QString());
    fb::ParametrosConexao p;
    p.banco = m_caminho;
    p.usuario = QStringLiteral("SYSDBA");
    m_anexo = fb::Attachment::conectar(p);
}

void TstEsquema::cleanupTestCase()
{
    // Swaps in a default-constructed Attachment, so the test object no longer holds the one opened
    // in initTestCase once the test case ends.
    m_anexo = fb::Attachment();
}

void TstEsquema::esquemaCompleto()
{
    // rdb$system_flag = 0 drops the engine's own relations and a null rdb$view_blr drops views, so
    // only the schema's tables are counted.
    const Value tabelas = valorUnico(m_anexo,
        "SELECT COUNT(*) FROM rdb$relations "
        "WHERE rdb$system_flag = 0 AND rdb$view_blr IS NULL");
    QVERIFY2(std::get<qint64>(tabelas) > 20, qPrintable(packet::toText(tabelas)));
    // Unquoted names are stored in upper case, so the bound names are written that way; each must
    // match exactly one relation.
    for (const char *tabela : {"TB_CONFIG", "TB_USUARIO", "TB_EMPREENDIMENTO", "TB_INSUMO"}) {
        const Value n = valorUnico(m_anexo,
            "SELECT COUNT(*) FROM rdb$relations "
            "WHERE rdb$relation_name = :t",
            {{"t", QString(tabela)}});
        QVERIFY2(n == Value(qint64(1)), tabela);
    }
}

// Every NUMERIC column of every table is held to 18 digits by the database from its creation on,
// a column added to a table script later included.
void TstEsquema::numericosLimitadosDesdeACriacao()
{
    int vistas = 0;
    // An empty list means numericosSemLimite named no offending column; the number it writes to
    // vistas must also reach 220, so an empty list alone is not enough to pass.
    QCOMPARE(numericosSemLimite(m_anexo, &vistas), QStringList());
    QVERIFY2(vistas >= 220, qPrintable(QString::number(vistas)));
}

void TstEsquema::numericoETextoDeTabelaReal()
{
    fb::Transaction t(m_anexo);
    // Emptying tb_config first makes the later SELECT return only the inserted row; nothing is
    // committed, so destroying t at the end undoes both steps.
    fb::executar(t, "DELETE FROM tb_config");
    // The text mixes accented letters with the euro sign, and the decimal carries an 18-digit
    // integer with scale 4, so both character conversion and full NUMERIC precision are exercised.
    fb::executar(t,
        "INSERT INTO tb_config (conf_sg_fonte_padrao, conf_pr_tributacao) "
        "VALUES (:fonte, :tributo)",
        {{"fonte", QStringLiteral("AÇÃO€")}, {"tributo", Decimal {123456789012345678, 4}}});
    const packet::Dataset ds
        = fb::consultar(t, "SELECT conf_sg_fonte_padrao, conf_pr_tributacao FROM tb_config");
    QCOMPARE(ds.rows.size(), size_t(1));
    QCOMPARE(ds.fields[1].scale, 4);
    QCOMPARE(ds.rows[0][0], Value(QStringLiteral("AÇÃO€")));
    QCOMPARE(ds.rows[0][1], Value(Decimal {123456789012345678, 4}));
}

namespace {

// A value of the column's type for a required column of a test row.
Value valorDeTeste(int tipo, qint64 numero)
{
    // The switch is on the rdb$field_type code. The text codes get "A", the date, time and
    // timestamp codes get fixed moments, and the boolean code gets true. Every other code, numeric
    // types included, gets numero, so a column of any unlisted type receives an integer.
    switch (tipo) {
    case 14: // CHAR
    case 37:
        return QStringLiteral("A"); // VARCHAR
    case 12:
        return QDate(2024, 1, 1);
    case 13:
        return QTime(1, 0);
    case 35:
        return QDateTime(QDate(2024, 1, 1), QTime(0, 0));
    case 23:
        return true;
    default:
        return numero;
    }
}

// Inserts a row into `tabela` with the given values and a test value for every other required
// column.
void inserir(fb::Transaction &t, const QString &tabela, const packet::Params &fixos)
{
    // A column counts as required if it is NOT NULL on itself (rf.rdb$null_flag) or on its domain
    // (f.rdb$null_flag). TRIM is needed because system-table names are padded to a fixed width.
    const packet::Dataset colunas = fb::consultar(t,
        "SELECT TRIM(rf.rdb$field_name), f.rdb$field_type FROM rdb$relation_fields rf "
        "JOIN rdb$fields f ON f.rdb$field_name = rf.rdb$field_source "
        "WHERE rf.rdb$relation_name = :t AND (rf.rdb$null_flag = 1 OR f.rdb$null_flag = 1)",
        {{"t", tabela}});
    packet::Params valores = fixos;
    for (const packet::Row &c : colunas.rows) {
        const QString nome = std::get<QString>(c[0]);
        // Names given in fixos are matched case-insensitively and get no second value. For
        // example, fixos {"id", 5} on a table requiring ID and NOME yields INSERT INTO T (id,NOME)
        // VALUES (:id,:NOME).
        const bool dado = std::any_of(fixos.begin(), fixos.end(),
            [&](const auto &p) { return p.first.compare(nome, Qt::CaseInsensitive) == 0; });
        if (!dado)
            valores.push_back({nome, valorDeTeste(int(std::get<qint64>(c[1])), 1)});
    }
    // Each column name is reused as its parameter name, so nomes and marcas stay in the order of
    // valores, with the fixed values first.
    QStringList nomes, marcas;
    for (const auto &[nome, valor] : valores) {
        nomes << nome;
        marcas << QLatin1Char(':') + nome;
    }
    fb::executar(t,
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(tabela, nomes.join(QLatin1Char(',')), marcas.join(QLatin1Char(','))),
        valores);
}

} // namespace

void TstEsquema::excluirMestreApagaDetalhes()
{
    // Turns any fb::Erro from the steps below into a test failure that carries the engine's
    // message, instead of letting it escape the test function.
    try {
        excluirMestre();
    } catch (const fb::Erro &e) {
        QFAIL(qPrintable(e.mensagem()));
    }
}

void TstEsquema::excluirMestre()
{
    // A master/detail pair the schema declares ON DELETE CASCADE, read from the database, so the
    // test follows the schema's own files.
    fb::Transaction t(m_anexo);
    // Because neither table has another parent, both rows can be inserted with only their required
    // columns. ORDER BY 3 sorts by constraint name, so the same pair is chosen on every run.
    const packet::Dataset pares = fb::consultar(t,
        "SELECT TRIM(d.rdb$relation_name), TRIM(m.rdb$relation_name), TRIM(rc.rdb$constraint_name) "
        "FROM rdb$ref_constraints rc "
        "JOIN rdb$relation_constraints d ON d.rdb$constraint_name = rc.rdb$constraint_name "
        "JOIN rdb$relation_constraints m ON m.rdb$constraint_name = rc.rdb$const_name_uq "
        "WHERE rc.rdb$delete_rule = 'CASCADE' "
        // a master that refers to nothing, and a detail that refers to nothing else
        "AND NOT EXISTS (SELECT 1 FROM rdb$relation_constraints x "
        "  WHERE x.rdb$relation_name = m.rdb$relation_name "
        "  AND x.rdb$constraint_type = 'FOREIGN KEY') "
        "AND NOT EXISTS (SELECT 1 FROM rdb$relation_constraints x "
        "  WHERE x.rdb$relation_name = d.rdb$relation_name "
        "  AND x.rdb$constraint_type = 'FOREIGN KEY' "
        "  AND x.rdb$constraint_name <> rc.rdb$constraint_name) "
        "ORDER BY 3");
    QVERIFY2(!pares.rows.empty(), "the schema declares no cascading pair");
    const QString detalhe = std::get<QString>(pares.rows[0][0]);
    const QString mestre = std::get<QString>(pares.rows[0][1]);
    const QString restricao = std::get<QString>(pares.rows[0][2]);

    // Every column of the foreign key gets the same value in both rows.
    const packet::Dataset chave = fb::consultar(t,
        "SELECT TRIM(s.rdb$field_name), f.rdb$field_type FROM rdb$relation_constraints rc "
        "JOIN rdb$index_segments s ON s.rdb$index_name = rc.rdb$index_name "
        "JOIN rdb$relation_fields rf ON rf.rdb$relation_name = rc.rdb$relation_name "
        " AND rf.rdb$field_name = s.rdb$field_name "
        "JOIN rdb$fields f ON f.rdb$field_name = rf.rdb$field_source "
        "WHERE rc.rdb$constraint_name = :c",
        {{"c", restricao}});
    // The key columns come from the index segments of the detail's foreign key, and their names
    // are reused for the master insert. This needs the master's key columns to have the same
    // names. Key columns get 7; other required columns get 1 from inserir.
    packet::Params valoresChave;
    for (const packet::Row &c : chave.rows)
        valoresChave.push_back(
            {std::get<QString>(c[0]), valorDeTeste(int(std::get<qint64>(c[1])), 7)});
    // The master goes first because the detail row refers to it.
    inserir(t, mestre, valoresChave);
    inserir(t, detalhe, valoresChave);
    const QString contarDetalhe = QStringLiteral("SELECT COUNT(*) FROM %1").arg(detalhe);
    // The detail table must start empty, so the row just inserted is its only one.
    QCOMPARE(fb::consultar(t, contarDetalhe).rows[0][0], Value(qint64(1)));
    // Deleting every master row must take the detail row with it through ON DELETE CASCADE.
    fb::executar(t, QStringLiteral("DELETE FROM %1").arg(mestre));
    QCOMPARE(fb::consultar(t, contarDetalhe).rows[0][0], Value(qint64(0)));
    // Rolling back returns the shared database to its created state for the other tests.
    t.rollback();
}

void TstEsquema::bancoExistenteNaoEhTocado()
{
    const QString caminho = m_pasta.pasta() + QStringLiteral("/existente.gdb");
    QFile arquivo(caminho);
    // The file holds bytes that are not a database. criarBanco must refuse it by throwing
    // fb::Erro, and the bytes must read back unchanged.
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("dados de alguém");
    arquivo.close();
    QVERIFY_THROWS_EXCEPTION(
        fb::Erro, fb::criarBanco(caminho, QStringLiteral("SYSDBA"), QString()));
    QVERIFY(arquivo.open(QIODevice::ReadOnly));
    QCOMPARE(arquivo.readAll(), QByteArray("dados de alguém"));
}

namespace {

// The rows of a statement, each as its values' text joined by "|" (a null as nothing).
QStringList linhas(fb::Transaction &t, const QString &sql)
{
    // For example, a row (2, '02000000000', 'F', 'Venda', 7.25, four nulls) becomes
    // "2|02000000000|F|Venda|7.2500||||".
    QStringList texto;
    for (const packet::Row &r : fb::consultar(t, sql).rows) {
        QStringList valores;
        for (const Value &v : r)
            valores << packet::toText(v);
        texto << valores.join(u'|');
    }
    return texto;
}

} // namespace

void TstEsquema::vistasComDescricoes_data()
{
    // Decimals are printed at their column's scale, so 4.5 appears as 4.5000 and 120 as 120.00.
    QTest::addColumn<QString>("consulta");
    QTest::addColumn<QStringList>("esperado");
    // Every row of the table, the incidence captions of the model window (none for another
    // letter), the description of the input a row names.
    QTest::newRow("vw_bdi_modelo")
        << "SELECT bdii_nr_codigo, bdii_nr_item, bdii_in_tipo, bdii_tx_incidencia, "
           "bdii_pr_incidencia, font_sg_fonte, insu_nr_codigo, insu_tx_descricao, "
           "insu_sg_unidade FROM vw_bdi_modelo ORDER BY bdii_nr_codigo"
        << QStringList({"1|01000000000|C|Custo|4.5000|VOSK|7|Seguro de obra|%",
               "2|02000000000|F|Venda|7.2500||||", "3|03000000000|N|Não Incide|0.0000||||",
               "4|04000000000|||||||"});
    // Every collected price, the supplier's names and way of collection, the relation's code,
    // unit and factor (none for a supplier without the relation), the input's descriptions.
    QTest::newRow("vw_fornecedor_insumo_preco")
        << "SELECT forn_nr_codigo, font_sg_fonte, insu_nr_codigo, peri_nr_ano, peri_nr_mes, "
           "peri_nr_ordem, frip_in_tipo_coleta, frip_vl_unitario, forn_tx_nome, "
           "forn_tx_fantasia, forn_in_coleta, frin_tx_codigo, frin_sg_unidade_coleta, "
           "frin_vl_fator_conversao, insu_tx_descricao, insu_tx_descricao_coleta, "
           "insu_sg_unidade, insu_sg_unidade_coleta, insu_vl_fator_conversao "
           "FROM vw_fornecedor_insumo_preco ORDER BY forn_nr_codigo"
        << QStringList({"1|VOSK|7|2024|2|1|M|120.00|Casa do Construtor Ltda|Casa do Construtor"
                        "|E|SEG-01|cx|12.0000|Seguro de obra|Seguro de obra (apólice)|%|un|"
                        "1.0000",
               "2|VOSK|7|2024|2|1|M|10.00|Depósito Sergipe ME|Depósito Sergipe|M||||"
               "Seguro de obra|Seguro de obra (apólice)|%|un|1.0000"});
}

void TstEsquema::vistasComDescricoes()
{
    QFETCH(QString, consulta);
    QFETCH(QStringList, esperado);
    // Each data row inserts the same fixed rows and reads the view in the transaction that holds
    // them. The rollback at the end removes them, so the next data row can insert them again.
    fb::Transaction t(m_anexo);
    // The literals hold non-ASCII text such as 'apólice', so each is converted from UTF-8
    // explicitly. Each record is inserted before the rows that name it.
    for (const char *sql : {
             "INSERT INTO tb_insumo (font_sg_fonte, insu_nr_codigo, insu_tx_descricao, "
             "insu_tx_descricao_coleta, insu_sg_unidade, insu_sg_unidade_coleta, "
             "insu_vl_fator_conversao, gpin_nr_codigo) VALUES ('VOSK', 7, 'Seguro de obra', "
             "'Seguro de obra (apólice)', '%', 'un', 1, 11)",
             "INSERT INTO tb_bdi (bdii_nr_codigo, bdii_nr_item, bdii_tx_descricao, bdii_in_tipo, "
             "bdii_pr_incidencia, font_sg_fonte, insu_nr_codigo) VALUES (1, '01000000000', "
             "'Seguro', 'C', 4.5, 'VOSK', 7)",
             "INSERT INTO tb_bdi (bdii_nr_codigo, bdii_nr_item, bdii_tx_descricao, bdii_in_tipo, "
             "bdii_pr_incidencia) VALUES (2, '02000000000', 'Lucro', 'F', 7.25)",
             "INSERT INTO tb_bdi (bdii_nr_codigo, bdii_nr_item, bdii_tx_descricao, bdii_in_tipo, "
             "bdii_pr_incidencia) VALUES (3, '03000000000', 'Outros', 'N', 0)",
             "INSERT INTO tb_bdi (bdii_nr_codigo, bdii_nr_item, bdii_tx_descricao) VALUES (4, "
             "'04000000000', 'Grupo')",
             "INSERT INTO tb_fornecedor (forn_nr_codigo, forn_tx_nome, forn_tx_fantasia, "
             "forn_in_coleta) VALUES (1, 'Casa do Construtor Ltda', 'Casa do Construtor', 'E')",
             "INSERT INTO tb_fornecedor (forn_nr_codigo, forn_tx_nome, forn_tx_fantasia, "
             "forn_in_coleta) VALUES (2, 'Depósito Sergipe ME', 'Depósito Sergipe', 'M')",
             "INSERT INTO tb_fornecedor_insumo (forn_nr_codigo, font_sg_fonte, insu_nr_codigo, "
             "frin_tx_codigo, frin_sg_unidade_coleta, frin_vl_fator_conversao) VALUES (1, "
             "'VOSK', 7, 'SEG-01', 'cx', 12)",
             "INSERT INTO tb_fornecedor_insumo_preco (forn_nr_codigo, font_sg_fonte, "
             "insu_nr_codigo, peri_nr_ano, peri_nr_mes, peri_nr_ordem, frip_in_tipo_coleta, "
             "frip_vl_unitario) VALUES (1, 'VOSK', 7, 2024, 2, 1, 'M', 120)",
             "INSERT INTO tb_fornecedor_insumo_preco (forn_nr_codigo, font_sg_fonte, "
             "insu_nr_codigo, peri_nr_ano, peri_nr_mes, peri_nr_ordem, frip_in_tipo_coleta, "
             "frip_vl_unitario) VALUES (2, 'VOSK', 7, 2024, 2, 1, 'M', 10)",
         })
        fb::executar(t, QString::fromUtf8(sql));
    QCOMPARE(linhas(t, consulta), esperado);
    t.rollback();
}

QTEST_GUILESS_MAIN(TstEsquema)
#include "tst_esquema.moc"
