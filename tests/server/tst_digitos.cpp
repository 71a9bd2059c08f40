// A NUMERIC column holds 18 digits, decimals included, whatever road a budget user's value takes
// through a real server: SQL text that computes it inside the database, an apply whose value does
// not fit the column's scale, and a database made by an earlier version, held at its first start.

#include "packet/PacketCodec.h"
#include "remote/Conexao.h"
#include "remote/Mensagens.h"
#include "server/firebird/Attachment.h"
#include "server/firebird/CriarBanco.h"
#include "server/firebird/ErroFb.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"
#include "tests/firebird/BancoTemporario.h"
#include "tests/server/Amostras.h"
#include "tests/server/ServidorDeTeste.h"

#include <QTest>

#include <limits>

using namespace vosk;
using remote::Conexao;

Q_DECLARE_METATYPE(vosk::packet::Value)

namespace {

using Valores = std::vector<std::pair<QString, packet::Value>>;

const QString Faturamento = QStringLiteral("empr_vl_faturamento"); // NUMERIC(18,2)
const QString Bdi = QStringLiteral("empr_pr_bdi"); // NUMERIC(18,4)

QString mensagemDeDigitos(const QString &valor, const QString &coluna)
{
    return QStringLiteral("O valor %1 da coluna %2 tem mais de 18 dígitos, decimais incluídos, e "
                          "a coluna não o comporta.")
        .arg(valor, coluna);
}

// Undertaking 1 as the database holds it, every column.
QString linhaDoEmpreendimento(ServidorDeTeste &srv)
{
    const packet::Dataset d
        = srv.consultar(QStringLiteral("SELECT * FROM tb_empreendimento WHERE empr_nr_codigo = 1"));
    QStringList valores;
    for (const packet::Value &v : d.rows.at(0))
        valores.append(packet::toText(v));
    return valores.join(u'|');
}

// Free SQL's statement on undertaking 1, as a budget user sends it.
QString executarSql(Conexao &c, const QString &sql, const packet::Params &parametros = {})
{
    return erroDe(
        c, "Execute", {"dspSQL", remote::valorPacote(packet::encodeParams(parametros)), sql});
}

// The undertaking window's apply of undertaking 1 with `novos` written over what it read: the
// errors' packet (CAMINHO, LINHA, MENSAGEM, CODIGO, TIPO, CAMPOS).
packet::Dataset aplicar(Conexao &c, const Valores &novos)
{
    const packet::Dataset lido = pacoteDe(
        c.chamar("GetRecords",
             {"dspEmpreendimento",
                 remote::valorPacote(packet::encodeParams({{"empr_nr_codigo", qint64(1)}})),
                 QCborValue()})
            .at(0));
    packet::Delta d;
    packet::DeltaRow r;
    r.change = packet::Change::Modify;
    const auto campo = [&](const QString &coluna, const packet::Value *novo) {
        const int i = lido.indexOf(coluna.toUpper());
        d.fields.append(lido.fields.at(i));
        r.original.push_back(lido.rows.at(0).at(size_t(i)));
        r.current.push_back(novo ? *novo : r.original.back());
        r.changed.push_back(novo != nullptr);
    };
    campo(QStringLiteral("empr_nr_codigo"), nullptr);
    for (const auto &[coluna, valor] : novos)
        campo(coluna, &valor);
    d.rows.push_back(r);
    const QCborArray resposta = c.chamar(
        "ApplyUpdates", {"dspEmpreendimento", remote::valorPacote(packet::encodeDelta(d)), 0});
    packet::Dataset erros = pacoteDe(resposta.at(1));
    if (erros.rows.size() != size_t(resposta.at(0).toInteger()))
        qWarning("the apply counted %lld errors and listed %zu",
            static_cast<long long>(resposta.at(0).toInteger()), erros.rows.size());
    return erros;
}

// A database as an earlier version made it: the schema's scripts, and nothing holding the
// NUMERIC columns' digits.
void criarBancoAntigo(const QString &caminho)
{
    fb::ParametrosConexao p;
    p.banco = caminho;
    p.usuario = QStringLiteral("SYSDBA");
    fb::Attachment dono = fb::Attachment::criar(p);
    fb::rodarEsquema(dono);
}

} // namespace

class TstDigitos : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sqlQueCalculaOValor_data();
    void sqlQueCalculaOValor();
    void aplicacaoForaDaEscala_data();
    void aplicacaoForaDaEscala();
    void bancoAntigoLimitadoNoPrimeiroInicio();
    void colunaDeUmScriptLimitadaAoFim();

private:
    std::unique_ptr<ServidorDeTeste> m_srv;
    std::unique_ptr<Conexao> m_orcamento;
};

void TstDigitos::initTestCase()
{
    m_srv = std::make_unique<ServidorDeTeste>();
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    m_srv->criarUsuario("u_orcamento", "senha1", "ro_orcamento");
    amostras::empreendimento(*m_srv, 1);
    m_srv->executar(QStringLiteral(
        "UPDATE tb_empreendimento SET empr_vl_faturamento = 1234.56 WHERE empr_nr_codigo = 1"));
    m_orcamento = m_srv->entrar("u_orcamento", "senha1");
}

void TstDigitos::sqlQueCalculaOValor_data()
{
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QString>("expressao");
    QTest::addColumn<packet::Value>("v"); // null: the statement has no parameter
    QTest::addColumn<QString>("recusado"); // the value as the refusal names it
    const qint64 dezoito = 999'999'999'999'999'999; // 10^18 - 1: a parameter the server takes
    // The column holds 1234.56 and 25.1234.
    QTest::newRow("(18,2) a literal of 19 digits")
        << Faturamento << "92233720368547758.07" << packet::Value() << "92233720368547758.07";
    QTest::newRow("(18,2) CAST(:v AS DOUBLE PRECISION)")
        << Faturamento << "CAST(:v AS DOUBLE PRECISION)" << packet::Value(5e16)
        << "50000000000000000.00";
    QTest::newRow("(18,2) col + :v")
        << Faturamento << Faturamento + " + :v" << packet::Value(Decimal {dezoito, 2})
        << "10000000000001234.55";
    QTest::newRow("(18,4) a literal of 19 digits, negative")
        << Bdi << "-922337203685477.5808" << packet::Value() << "-922337203685477.5808";
    QTest::newRow("(18,4) CAST(:v AS DOUBLE PRECISION)")
        << Bdi << "CAST(:v AS DOUBLE PRECISION)" << packet::Value(-1e14) << "-100000000000000.0000";
    QTest::newRow("(18,4) col + :v")
        << Bdi << Bdi + " + :v" << packet::Value(Decimal {dezoito, 4}) << "100000000000025.1233";
}

// The server sees no parameter past the digits here: the database refuses the value it
// computes, and the budget user is told which column and which value, the undertaking untouched.
void TstDigitos::sqlQueCalculaOValor()
{
    QFETCH(QString, coluna);
    QFETCH(QString, expressao);
    QFETCH(packet::Value, v);
    QFETCH(QString, recusado);
    const QString antes = linhaDoEmpreendimento(*m_srv);
    packet::Params parametros;
    if (!packet::isNull(v))
        parametros.push_back({QStringLiteral("v"), v});
    const QString erro = executarSql(*m_orcamento,
        QStringLiteral("UPDATE tb_empreendimento SET %1 = %2 WHERE empr_nr_codigo = 1")
            .arg(coluna, expressao),
        parametros);
    QCOMPARE(erro, mensagemDeDigitos(recusado, coluna));
    QCOMPARE(linhaDoEmpreendimento(*m_srv), antes);
}

void TstDigitos::aplicacaoForaDaEscala_data()
{
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<packet::Value>("valor");
    QTest::addColumn<QString>("mensagem");
    const qint64 maior = std::numeric_limits<qint64>::max();
    QTest::newRow("two decimals past the 64 bits at four")
        << Bdi << packet::Value(Decimal {maior, 2})
        << "O valor 92233720368547758.07 da coluna empr_pr_bdi não pode ser gravado como número "
           "com 4 decimais.";
    QTest::newRow("a whole number past the 64 bits at two")
        << Faturamento << packet::Value(maior)
        << "O valor 9223372036854775807 da coluna empr_vl_faturamento não pode ser gravado como "
           "número com 2 decimais.";
    QTest::newRow("a real past the 64 bits at two")
        << Faturamento << packet::Value(1e300)
        << "O valor 1e+300 da coluna empr_vl_faturamento não pode ser gravado como número com 2 "
           "decimais.";
}

// A value of the apply that its column's scale cannot hold is refused naming the column, not
// "parâmetro 1", and nothing is written.
void TstDigitos::aplicacaoForaDaEscala()
{
    QFETCH(QString, coluna);
    QFETCH(packet::Value, valor);
    QFETCH(QString, mensagem);
    const QString antes = linhaDoEmpreendimento(*m_srv);
    const packet::Dataset erros = aplicar(*m_orcamento, {{coluna, valor}});
    QCOMPARE(erros.rows.size(), size_t(1));
    QCOMPARE(packet::toText(erros.rows.at(0).at(erros.indexOf("MENSAGEM"))), mensagem);
    QCOMPARE(linhaDoEmpreendimento(*m_srv), antes);
}

// A database made before the database held the digits, with a row already past them: its first
// start holds every NUMERIC column without failing; the row reads as it was, and its next write,
// by an apply or by SQL text, is refused naming the column until its value is put right.
void TstDigitos::bancoAntigoLimitadoNoPrimeiroInicio()
{
    QTemporaryDir pasta;
    const QString modelo = pasta.filePath(QStringLiteral("antigo.gdb"));
    criarBancoAntigo(modelo);
    ServidorDeTeste srv(modelo);
    QVERIFY2(srv.pronto(), qPrintable(srv.erro()));
    fb::ParametrosConexao p;
    p.banco = srv.caminhoBanco();
    p.usuario = QStringLiteral("SYSDBA");
    fb::Attachment dono = fb::Attachment::conectar(p);
    QVERIFY(numericosSemLimite(dono).size() >= 220);
    srv.criarUsuario("u_orcamento", "senha1", "ro_orcamento");
    amostras::empreendimento(srv, 1);
    const QString passado = QStringLiteral("92233720368547758.07");
    srv.executar(QStringLiteral("UPDATE tb_empreendimento SET %1 = %2 WHERE empr_nr_codigo = 1")
                     .arg(Faturamento, passado));

    const std::unique_ptr<Conexao> c = srv.entrar("u_orcamento", "senha1");
    QCOMPARE(numericosSemLimite(dono), QStringList());
    const QString antes = linhaDoEmpreendimento(srv);
    QVERIFY2(antes.contains(passado), qPrintable(antes));

    const Valores descricao {{QStringLiteral("empr_tx_descricao"), QStringLiteral("Escola")}};
    const packet::Dataset erros = aplicar(*c, descricao);
    QCOMPARE(erros.rows.size(), size_t(1));
    const packet::Row &erro = erros.rows.at(0);
    QCOMPARE(packet::toText(erro.at(erros.indexOf("TIPO"))), QStringLiteral("verificacao"));
    QCOMPARE(packet::toText(erro.at(erros.indexOf("CAMPOS"))), Faturamento.toUpper());
    QCOMPARE(packet::toText(erro.at(erros.indexOf("MENSAGEM"))),
        QStringLiteral("O valor %1 tem mais de 18 dígitos, decimais incluídos, e o campo não o "
                       "comporta.")
            .arg(passado));
    QCOMPARE(executarSql(*c,
                 "UPDATE tb_empreendimento SET empr_tx_descricao = 'Escola' WHERE "
                 "empr_nr_codigo = 1"),
        mensagemDeDigitos(passado, Faturamento));
    QCOMPARE(linhaDoEmpreendimento(srv), antes);

    Valores corrigido = descricao;
    corrigido.push_back({Faturamento, Decimal {123456, 2}});
    QCOMPARE(aplicar(*c, corrigido).rows.size(), size_t(0));
    const packet::Row depois = srv.consultar(QStringLiteral("SELECT empr_tx_descricao, %1 FROM "
                                                            "tb_empreendimento WHERE "
                                                            "empr_nr_codigo = 1")
                                                 .arg(Faturamento))
                                   .rows.at(0);
    QCOMPARE(packet::toText(depois.at(0)), QStringLiteral("Escola"));
    QCOMPARE(packet::toText(depois.at(1)), QStringLiteral("1234.56"));
}

// A table a script adds (an update of the database, sent by the administrator) has its NUMERIC
// columns held as soon as the script ran, not at the next start.
void TstDigitos::colunaDeUmScriptLimitadaAoFim()
{
    m_srv->criarUsuario("u_admin", "senha1", "ro_admin");
    const std::unique_ptr<Conexao> admin = m_srv->entrar("u_admin", "senha1");
    const QCborArray r = admin->chamar("ExecuteScript",
        {"CREATE TABLE tb_acrescida (acre_nr_codigo INTEGER NOT NULL PRIMARY KEY, "
         "acre_vl_valor NUMERIC(18,2));",
            "Error"});
    QCOMPARE(r.at(0).toString(), QStringLiteral("OK"));
    fb::ParametrosConexao p;
    p.banco = m_srv->caminhoBanco();
    p.usuario = QStringLiteral("SYSDBA");
    fb::Attachment dono = fb::Attachment::conectar(p);
    QCOMPARE(numericosSemLimite(dono), QStringList());
    QVERIFY_THROWS_EXCEPTION(fb::Erro,
        m_srv->executar(
            QStringLiteral("INSERT INTO tb_acrescida VALUES (1, 10000000000000000.00)")));
}

QTEST_GUILESS_MAIN(TstDigitos)
#include "tst_digitos.moc"
