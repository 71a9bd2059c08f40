/*
 * Drives the four provider calls through a ServidorDeTeste via remote::Conexao, as a client would:
 * arguments are CBOR arrays, packets are wrapped with valorPacote, results are unwrapped with
 * pacoteDe and failures are read with erroDe. initTestCase starts the server once, creates an
 * admin user (chefe, role ro_admin) and a read-only one (leitor, role ro_consulta), and seeds the
 * source DUVAK. cleanup runs after every test: it rolls back chefe's session and deletes every
 * other source, so each test starts with one row in tb_fonte. ApplyUpdates gets -1 outside a
 * StartTransaction bracket and 0 inside one.
 */
#include "packet/PacketCodec.h"
#include "remote/Conexao.h"
#include "remote/Mensagens.h"
#include "tests/server/ServidorDeTeste.h"

#include <QTest>

using namespace vosk;
using remote::Conexao;

namespace {

// Encodes Params as a packet and wraps it as the CBOR value the wire call expects.
QCborValue params(const packet::Params &p)
{
    return remote::valorPacote(packet::encodeParams(p));
}

// An insert of one source into the delta of dspFonte.
QCborValue insercaoDeFonte(const packet::Dataset &lido, const QString &fonte)
{
    // One insert row that sends only FONT_SG_FONTE. current is sized to every field of the read,
    // and changed is all false except that column. lido must contain FONT_SG_FONTE.
    packet::Delta d;
    d.fields = lido.fields;
    packet::DeltaRow r;
    r.change = packet::Change::Insert;
    r.current.resize(size_t(lido.fields.size()));
    r.changed.assign(size_t(lido.fields.size()), false);
    const int i = lido.indexOf("FONT_SG_FONTE");
    r.current[size_t(i)] = fonte;
    r.changed[size_t(i)] = true;
    d.rows.push_back(r);
    return remote::valorPacote(packet::encodeDelta(d));
}

} // namespace

// The four provider calls through a real server, as the client makes them: packets on the
// wire, the session's transaction rule and its role.
class TstSessao : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void leituraPeloFio();
    void aplicacaoForaDoColcheteConfirma();
    void errosPorLinha();
    void colcheteDesfazAplicacao();
    void consultaNaoAltera_data();
    void consultaNaoAltera();
    void pedidosRecusados_data();
    void pedidosRecusados();
    void parametros();
    void executarDevolveLinhas();
    void leituraRepetidaVeOutrasSessoes();
    void leituraRepetidaNaoHerdaParametros();
    void scriptRenovaLeiturasDeTodasAsSessoes();

private:
    // Reads dspFonte with null params and no command text on the given connection.
    packet::Dataset fontes(Conexao &c);

    std::unique_ptr<ServidorDeTeste> m_srv;
    // Session of the ro_admin user; only this connection opens brackets.
    std::unique_ptr<Conexao> m_chefe;
    // Session of the ro_consulta user, used to check that reads still work and writes are refused.
    std::unique_ptr<Conexao> m_leitor;
};

void TstSessao::initTestCase()
{
    m_srv = std::make_unique<ServidorDeTeste>();
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    m_srv->criarUsuario("chefe", "mandar", "ro_admin");
    m_srv->criarUsuario("leitor", "olhar", "ro_consulta");
    m_srv->executar("INSERT INTO tb_fonte VALUES ('DUVAK', 'Fonte do órgão', 'N')");
    m_chefe = m_srv->entrar("chefe", "mandar");
    m_leitor = m_srv->entrar("leitor", "olhar");
}

void TstSessao::cleanup()
{
    // Ends any bracket a test left open on chefe, so its work does not carry into the next test.
    m_chefe->chamar("Rollback");
    // Direct SQL, because rows committed by an apply outside a bracket are not undone by the
    // rollback.
    m_srv->executar("DELETE FROM tb_fonte WHERE font_sg_fonte <> 'DUVAK'");
}

packet::Dataset TstSessao::fontes(Conexao &c)
{
    return pacoteDe(c.chamar("GetRecords", {"dspFonte", QCborValue(), QCborValue()}).at(0));
}

void TstSessao::leituraPeloFio()
{
    const packet::Dataset d = fontes(*m_chefe);
    QCOMPARE(int(d.rows.size()), 1);
    QCOMPARE(d.fields.at(0).name, QStringLiteral("FONT_SG_FONTE"));
    QVERIFY(d.fields.at(0).key);
    // Input 1 does not exist here: zero rows, yet the nested qryInsumoPreco field is still
    // defined.
    const packet::Dataset insumo = pacoteDe(
        m_chefe
            ->chamar("GetRecords",
                {"dspInsumo",
                    params({{"FONT_SG_FONTE", QString("DUVAK")}, {"INSU_NR_CODIGO", qint64(1)}}),
                    QCborValue()})
            .at(0));
    QCOMPARE(int(insumo.rows.size()), 0);
    QVERIFY(insumo.indexOf("qryInsumoPreco") >= 0);
}

void TstSessao::aplicacaoForaDoColcheteConfirma()
{
    // Outside a bracket the apply commits itself: a separate count on the server sees the row, and
    // element 0 is the error count, 0.
    const QCborArray r = m_chefe->chamar(
        "ApplyUpdates", {"dspFonte", insercaoDeFonte(fontes(*m_chefe), "NOVA"), -1});
    QCOMPARE(r.at(0).toInteger(), 0);
    QCOMPARE(m_srv->contar("tb_fonte", "font_sg_fonte = 'NOVA'"), qint64(1));
}

void TstSessao::errosPorLinha()
{
    // Inserting DUVAK again breaks the key: one error, with the error packet in element 1 and
    // LINHA giving the 0-based delta row.
    const QCborArray r = m_chefe->chamar(
        "ApplyUpdates", {"dspFonte", insercaoDeFonte(fontes(*m_chefe), "DUVAK"), -1});
    QCOMPARE(r.at(0).toInteger(), 1);
    const packet::Dataset erros = pacoteDe(r.at(1));
    QCOMPARE(int(erros.rows.size()), 1);
    QCOMPARE(erros.rows.at(0).at(size_t(erros.indexOf("LINHA"))), packet::Value(qint64(0)));
    const QString mensagem
        = std::get<QString>(erros.rows.at(0).at(size_t(erros.indexOf("MENSAGEM"))));
    // the rule broken travels as its kind and columns; the engine's text stays in the log
    QVERIFY2(!mensagem.contains("PK_FONTE", Qt::CaseInsensitive)
            && mensagem.startsWith(QStringLiteral("Já existe um registro")),
        qPrintable(mensagem));
    QCOMPARE(erros.rows.at(0).at(size_t(erros.indexOf("TIPO"))), packet::Value(QString("chave")));
    QCOMPARE(erros.rows.at(0).at(size_t(erros.indexOf("CAMPOS"))),
        packet::Value(QString("FONT_SG_FONTE")));
}

void TstSessao::colcheteDesfazAplicacao()
{
    m_chefe->chamar("StartTransaction");
    m_chefe->chamar("ApplyUpdates", {"dspFonte", insercaoDeFonte(fontes(*m_chefe), "TEMP"), 0});
    QCOMPARE(int(fontes(*m_chefe).rows.size()), 2); // the bracket sees its own work
    m_chefe->chamar("Rollback");
    // After the rollback only the seeded row is left.
    QCOMPARE(m_srv->contar("tb_fonte"), qint64(1));
}

void TstSessao::consultaNaoAltera_data()
{
    QTest::addColumn<QString>("metodo");
    QTest::newRow("apply") << "ApplyUpdates";
    QTest::newRow("DML through free SQL") << "Execute";
}

void TstSessao::consultaNaoAltera()
{
    QFETCH(QString, metodo);
    // Both attempts run as leitor, whose role ro_consulta may not write.
    const QCborArray args = metodo == "Execute"
        ? QCborArray {"dspSQL", QCborValue(), "DELETE FROM tb_fonte"}
        : QCborArray {"dspFonte", insercaoDeFonte(fontes(*m_leitor), "LIDA"), -1};
    const QString erro = erroDe(*m_leitor, metodo, args);
    // Refused by the server's own rule or by the database's privileges, naming the right.
    QVERIFY2(erro.contains("Consultas") || erro.contains("não tem o direito"), qPrintable(erro));
    QCOMPARE(m_srv->contar("tb_fonte"), qint64(1));
}

void TstSessao::pedidosRecusados_data()
{
    QTest::addColumn<QString>("metodo");
    QTest::addColumn<QCborArray>("args");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("unknown provider")
        << "GetRecords" << QCborArray {"dspNada", QCborValue(), QCborValue()} << "dspNada";
    QTest::newRow("command text on a fixed provider")
        << "GetRecords" << QCborArray {"dspFonte", QCborValue(), "SELECT * FROM tb_usuario"}
        << "texto de comando";
    QTest::newRow("missing parameter")
        << "GetRecords" << QCborArray {"dspEmpreendimento", QCborValue(), QCborValue()}
        << "EMPR_NR_CODIGO";
    // The bytes "xx" cannot be decoded as a delta packet.
    QTest::newRow("a delta that is not a packet")
        << "ApplyUpdates" << QCborArray {"dspFonte", QByteArray("xx"), -1} << "Pacote de dados";
}

void TstSessao::pedidosRecusados()
{
    QFETCH(QString, metodo);
    QFETCH(QCborArray, args);
    QFETCH(QString, mensagem);
    const QString erro = erroDe(*m_chefe, metodo, args);
    QVERIFY2(erro.contains(mensagem), qPrintable(erro));
}

void TstSessao::parametros()
{
    const QCborArray r = m_chefe->chamar("GetParams", {"dspIndicePeriodo"});
    packet::Params p;
    QString erro;
    // The reply wraps a Params packet, which is decoded the same way the client would decode it.
    QVERIFY2(packet::decodeParams(*remote::bytesDoPacote(r.at(0)), &p, &erro), qPrintable(erro));
    QCOMPARE(int(p.size()), 1);
    QCOMPARE(p.at(0).first, QStringLiteral("INDI_NR_CODIGO"));
}

void TstSessao::executarDevolveLinhas()
{
    const QString sql = "UPDATE tb_fonte SET font_tx_descricao = 'Outra' WHERE font_sg_fonte = :f";
    m_chefe->chamar("StartTransaction");
    // Execute returns the count of affected rows: 1 for DUVAK and 0 for a source that does not
    // exist. The bracket is rolled back afterwards.
    QCOMPARE(m_chefe->chamar("Execute", {"dspSQL", params({{"F", QString("DUVAK")}}), sql})
                 .at(0)
                 .toInteger(),
        1);
    QCOMPARE(m_chefe->chamar("Execute", {"dspSQL", params({{"F", QString("NADA")}}), sql})
                 .at(0)
                 .toInteger(),
        0);
    m_chefe->chamar("Rollback");
}

// A session keeps a provider's statements prepared between reads: each read still sees what
// its own transaction sees, in or out of a bracket.
void TstSessao::leituraRepetidaVeOutrasSessoes()
{
    QCOMPARE(int(fontes(*m_chefe).rows.size()), 1);
    // The server's own executar commits outside chefe's session, so the next read must see a
    // second source.
    m_srv->executar("INSERT INTO tb_fonte VALUES ('NOVA', 'Outra fonte', 'N')");
    QCOMPARE(int(fontes(*m_chefe).rows.size()), 2);
    m_chefe->chamar("StartTransaction");
    QCOMPARE(int(fontes(*m_chefe).rows.size()), 2);
    // Committed by another session after the bracket began; the read inside the bracket still sees
    // the new description.
    m_srv->executar("UPDATE tb_fonte SET font_tx_descricao = 'Mudou' WHERE font_sg_fonte = 'NOVA'");
    const packet::Dataset d = fontes(*m_chefe);
    m_chefe->chamar("Commit");
    const int descricao = d.indexOf("FONT_TX_DESCRICAO");
    QCOMPARE(d.rows.at(1).at(size_t(descricao)), packet::Value(QString("Mudou")));
    // The deletion must show in the next prepared read outside the bracket.
    m_srv->executar("DELETE FROM tb_fonte WHERE font_sg_fonte = 'NOVA'");
    QCOMPARE(int(fontes(*m_chefe).rows.size()), 1);
}

// A parameter of one read is not left in the statement for the next.
void TstSessao::leituraRepetidaNaoHerdaParametros()
{
    const QCborValue umEmpreendimento = params({{"EMPR_NR_CODIGO", qint64(1)}});
    // Undertaking 1 is not seeded on this server, so the read succeeds with zero rows.
    QCOMPARE(
        int(pacoteDe(
            m_chefe->chamar("GetRecords", {"dspEmpreendimento", umEmpreendimento, QCborValue()})
                .at(0))
                .rows.size()),
        0);
    // The same provider without parameters must be refused, which shows the previous binding was
    // not reused.
    const QString erro
        = erroDe(*m_chefe, "GetRecords", {"dspEmpreendimento", QCborValue(), QCborValue()});
    QVERIFY2(erro.contains("EMPR_NR_CODIGO"), qPrintable(erro));
}

// After a script changes a table, every session reads the table as it now is.
void TstSessao::scriptRenovaLeiturasDeTodasAsSessoes()
{
    QCOMPARE(fontes(*m_leitor).indexOf("FONT_TX_NOTA"), -1);
    QCOMPARE(fontes(*m_chefe).indexOf("FONT_TX_NOTA"), -1);
    const auto script = [&](const QString &sql) {
        // ExecuteScript takes the script and "Error" and answers "OK" on success.
        return m_chefe->chamar("ExecuteScript", {sql, "Error"}).at(0).toString();
    };
    QCOMPARE(script("ALTER TABLE tb_fonte ADD font_tx_nota VARCHAR(20);"), QString("OK"));
    // After the column is added, both sessions' reads show it, including leitor's, which did not
    // run the script.
    QVERIFY(fontes(*m_leitor).indexOf("FONT_TX_NOTA") >= 0);
    QVERIFY(fontes(*m_chefe).indexOf("FONT_TX_NOTA") >= 0);
    QCOMPARE(script("ALTER TABLE tb_fonte DROP font_tx_nota;"), QString("OK"));
    // After the drop, the column is gone from both sessions' reads.
    QCOMPARE(fontes(*m_leitor).indexOf("FONT_TX_NOTA"), -1);
    QCOMPARE(fontes(*m_chefe).indexOf("FONT_TX_NOTA"), -1);
}

QTEST_GUILESS_MAIN(TstSessao)
#include "tst_sessao.moc"
