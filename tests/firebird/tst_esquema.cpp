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
    void excluirMestreApagaDetalhes();
    void bancoExistenteNaoEhTocado();

private:
    void excluirMestre();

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
    m_anexo = fb::Attachment();
}

void TstEsquema::esquemaCompleto()
{
    const Value tabelas = valorUnico(m_anexo,
        "SELECT COUNT(*) FROM rdb$relations "
        "WHERE rdb$system_flag = 0 AND rdb$view_blr IS NULL");
    QVERIFY2(std::get<qint64>(tabelas) > 20, qPrintable(packet::toText(tabelas)));
    for (const char *tabela : {"TB_CONFIG", "TB_USUARIO", "TB_EMPREENDIMENTO", "TB_INSUMO"}) {
        const Value n = valorUnico(m_anexo,
            "SELECT COUNT(*) FROM rdb$relations "
            "WHERE rdb$relation_name = :t",
            {{"t", QString(tabela)}});
        QVERIFY2(n == Value(qint64(1)), tabela);
    }
}

void TstEsquema::numericoETextoDeTabelaReal()
{
    fb::Transaction t(m_anexo);
    fb::executar(t, "DELETE FROM tb_config");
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
    const packet::Dataset colunas = fb::consultar(t,
        "SELECT TRIM(rf.rdb$field_name), f.rdb$field_type FROM rdb$relation_fields rf "
        "JOIN rdb$fields f ON f.rdb$field_name = rf.rdb$field_source "
        "WHERE rf.rdb$relation_name = :t AND (rf.rdb$null_flag = 1 OR f.rdb$null_flag = 1)",
        {{"t", tabela}});
    packet::Params valores = fixos;
    for (const packet::Row &c : colunas.rows) {
        const QString nome = std::get<QString>(c[0]);
        const bool dado = std::any_of(fixos.begin(), fixos.end(),
            [&](const auto &p) { return p.first.compare(nome, Qt::CaseInsensitive) == 0; });
        if (!dado)
            valores.push_back({nome, valorDeTeste(int(std::get<qint64>(c[1])), 1)});
    }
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
    packet::Params valoresChave;
    for (const packet::Row &c : chave.rows)
        valoresChave.push_back(
            {std::get<QString>(c[0]), valorDeTeste(int(std::get<qint64>(c[1])), 7)});
    inserir(t, mestre, valoresChave);
    inserir(t, detalhe, valoresChave);
    const QString contarDetalhe = QStringLiteral("SELECT COUNT(*) FROM %1").arg(detalhe);
    QCOMPARE(fb::consultar(t, contarDetalhe).rows[0][0], Value(qint64(1)));
    fb::executar(t, QStringLiteral("DELETE FROM %1").arg(mestre));
    QCOMPARE(fb::consultar(t, contarDetalhe).rows[0][0], Value(qint64(0)));
    t.rollback();
}

void TstEsquema::bancoExistenteNaoEhTocado()
{
    const QString caminho = m_pasta.pasta() + QStringLiteral("/existente.gdb");
    QFile arquivo(caminho);
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("dados de alguém");
    arquivo.close();
    QVERIFY_THROWS_EXCEPTION(
        fb::Erro, fb::criarBanco(caminho, QStringLiteral("SYSDBA"), QString()));
    QVERIFY(arquivo.open(QIODevice::ReadOnly));
    QCOMPARE(arquivo.readAll(), QByteArray("dados de alguém"));
}

QTEST_GUILESS_MAIN(TstEsquema)
#include "tst_esquema.moc"
