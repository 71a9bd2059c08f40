/*
 * Checks the rights each role holds in a test server's database, and the upgrade work
 * server::instalarDireitos does on databases an earlier version left. The matrix in direitos_data
 * runs row after row through one session per role, kept by sessao. Each refused call must leave
 * the database's impression unchanged. The other tests make a fresh database with bancoInstalado
 * and change it by direct SQL to look like an earlier version, usually marking it through the
 * comment on role ro_admin. They then run instalarDireitos and check the procedures, columns,
 * codes, digit limits and schedule rows it leaves. delta and ler build and read provider packets
 * for the apply rows.
 */
#include "packet/PacketCodec.h"
#include "remote/Conexao.h"
#include "remote/Erros.h"
#include "remote/Mensagens.h"
#include "server/DireitosBanco.h"
#include "server/firebird/Attachment.h"
#include "server/firebird/CriarBanco.h"
#include "server/firebird/ErroFb.h"
#include "server/firebird/RecusaRestricao.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"
#include "tests/firebird/BancoTemporario.h"
#include "tests/server/Amostras.h"
#include "tests/server/ServidorDeTeste.h"

#include <QTemporaryDir>
#include <QTest>

using namespace vosk;
using remote::Conexao;

namespace {

// What the test users of each role log in as.
QString usuarioDo(const QString &perfil)
{
    // Drops the three-letter role prefix: ro_admin logs in as u_admin, ro_orcamento as
    // u_orcamento.
    return QStringLiteral("u_") + perfil.mid(3);
}

// A delta of dspFonte or dspUsuario that inserts one row or changes one field of a row.
QCborValue delta(const packet::Dataset &lido, packet::Change tipo, const QString &campo,
    const QString &valor, int linha = 0)
{
    // The delta carries every field of the packet read, in the same order, so positions in current
    // and changed line up with lido.fields.
    packet::Delta d;
    d.fields = lido.fields;
    packet::DeltaRow r;
    r.change = tipo;
    const auto n = size_t(lido.fields.size());
    // Only the one field given is marked changed below; every other field is left unchanged.
    r.changed.assign(n, false);
    if (tipo == packet::Change::Insert) {
        // An insert has no original row. Its current values start as default values, and only
        // campo then gets one.
        r.current.resize(n);
    } else {
        // A modify starts from row linha as read, in both original and current, so only campo
        // differs.
        r.original = lido.rows.at(size_t(linha));
        r.current = r.original;
    }
    // campo must be spelled as the packet names it, hence the upper-case names the callers pass.
    const auto i = size_t(lido.indexOf(campo));
    r.current[i] = valor;
    r.changed[i] = true;
    d.rows.push_back(r);
    return remote::valorPacote(packet::encodeDelta(d));
}

packet::Dataset ler(Conexao &c, const QString &provedor)
{
    // No parameters and no SQL text. The first element of the reply is the provider's packet.
    return pacoteDe(
        c.chamar(QStringLiteral("GetRecords"), {provedor, QCborValue(), QCborValue()}).at(0));
}

// A database made by this version at `caminho`, its rights installed, on its owner's attachment.
fb::Attachment bancoInstalado(const QString &caminho)
{
    fb::criarBanco(caminho, QStringLiteral("SYSDBA"), QString());
    fb::ParametrosConexao p;
    p.banco = caminho;
    p.usuario = QStringLiteral("SYSDBA");
    fb::Attachment dono = fb::Attachment::conectar(p);
    // The database starts at this version's rights; each test then takes it back to an earlier
    // state and installs again.
    server::instalarDireitos(dono, QString::fromLatin1(server::UsuarioSessaoPadrao));
    return dono;
}

} // namespace

// The rights of each role as the database holds them, tried through every road a client has:
// Select, free SQL through dspSQL (read, write, EXECUTE BLOCK, DDL), a provider's apply, a
// procedure, a script. A refusal names the missing right in Portuguese and writes nothing.
class TstDireitos : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void direitos_data();
    void direitos();
    void bancoAntigoGanhaProcedimentosNovos();
    void bancoAntigoGanhaColunasNovas();
    void bancoAntigoGanhaLimiteDeDigitos_data();
    void bancoAntigoGanhaLimiteDeDigitos();
    void bancoAntigoPerdeCronogramaSemLinha();

private:
    Conexao &sessao(const QString &perfil);

    std::unique_ptr<ServidorDeTeste> m_srv;
    // One session per role, opened on first use and kept across the rows of direitos.
    std::map<QString, std::unique_ptr<Conexao>> m_sessoes;
};

void TstDireitos::initTestCase()
{
    m_srv = std::make_unique<ServidorDeTeste>();
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    // One user per role, each named by usuarioDo, all with the password senha1.
    for (const char *p : {"ro_admin", "ro_servico", "ro_coleta", "ro_orcamento", "ro_consulta"})
        m_srv->criarUsuario(usuarioDo(QString::fromLatin1(p)), "senha1", QString::fromLatin1(p));
    // One service and one undertaking, so the rows have data to read and write.
    amostras::servico(*m_srv, "VOSK", 1);
    amostras::empreendimento(*m_srv, 1);
}

Conexao &TstDireitos::sessao(const QString &perfil)
{
    // operator[] adds an empty pointer for a new role. Logging in happens only then, so later rows
    // of the same role reuse the session.
    auto &c = m_sessoes[perfil];
    if (!c)
        c = m_srv->entrar(usuarioDo(perfil), "senha1");
    return *c;
}

// Each row: role, the call, its arguments (a text of the form the test turns into a call) and
// what is expected: allowed, or refused with a text naming the right.
void TstDireitos::direitos_data()
{
    QTest::addColumn<QString>("perfil");
    QTest::addColumn<QString>("rota");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("recusa"); // empty: allowed

    // Each of these texts is a fragment matched with contains, not a whole message.
    const QString ler = "não tem o direito de ler";
    const QString alterar = "não tem o direito de alterar registros";
    const QString incluir = "não tem o direito de incluir registros";
    const QString executar = "não tem o direito de executar";
    // Any script from a role other than administrator is refused with this text.
    const QString script = "Somente o perfil Administrador";
    // No role sends a block or a definition as free SQL: the server refuses them first.
    const QString bloco = "SQL dinâmico ou um bloco";
    // Definitions sent as free SQL are refused with this text, ro_admin included.
    const QString forma = "aceita de um cliente somente consultas";

    // Reading
    QTest::newRow("consulta: Select of a table") << "ro_consulta"
                                                 << "Select"
                                                 << "SELECT * FROM tb_fonte"
                                                 << "";
    // ro_consulta reads sources but not the password table.
    QTest::newRow("consulta: Select of the password table")
        << "ro_consulta"
        << "Select"
        << "SELECT * FROM tb_usuario_senha" << ler;
    // Even ro_admin is refused the password table.
    QTest::newRow("admin: Select of the password table") << "ro_admin"
                                                         << "Select"
                                                         << "SELECT * FROM tb_usuario_senha" << ler;
    // A password reached only inside EXISTS is refused too, though the query returns just a count.
    QTest::newRow("admin: a password in a WHERE")
        << "ro_admin"
        << "Select"
        << "SELECT COUNT(*) FROM tb_usuario u WHERE EXISTS (SELECT 1 FROM tb_usuario_senha s "
           "WHERE s.user_tx_hash STARTING WITH 'pbkdf2')"
        << ler;
    // Reading through the dspSQL provider meets the same refusal as Select.
    QTest::newRow("servico: dspSQL read of the password table")
        << "ro_servico"
        << "GetRecords dspSQL"
        << "SELECT * FROM tb_usuario_senha" << ler;
    // ro_orcamento may read undertakings through free SQL.
    QTest::newRow("orcamento: dspSQL read of undertakings") << "ro_orcamento"
                                                            << "GetRecords dspSQL"
                                                            << "SELECT * FROM tb_empreendimento"
                                                            << "";

    // Free SQL that writes
    QTest::newRow("admin: dspSQL update of sources")
        << "ro_admin"
        << "Execute dspSQL"
        << "UPDATE tb_fonte SET font_tx_descricao = 'Alterada pelo admin'"
        << "";
    // ro_servico may not change sources through free SQL.
    QTest::newRow("servico: dspSQL update of sources (may only add)")
        << "ro_servico"
        << "Execute dspSQL"
        << "UPDATE tb_fonte SET font_tx_descricao = 'x'" << alterar;
    // ro_orcamento changes undertakings (next row) but not sources.
    QTest::newRow("orcamento: dspSQL update of sources")
        << "ro_orcamento"
        << "Execute dspSQL"
        << "UPDATE tb_fonte SET font_tx_descricao = 'x'" << alterar;
    QTest::newRow("orcamento: dspSQL update of undertakings")
        << "ro_orcamento"
        << "Execute dspSQL"
        << "UPDATE tb_empreendimento SET empr_tx_descricao = 'Obra do orçamentista'"
        << "";
    // ro_consulta may not change undertakings.
    QTest::newRow("consulta: dspSQL update of undertakings")
        << "ro_consulta"
        << "Execute dspSQL"
        << "UPDATE tb_empreendimento SET empr_tx_descricao = 'x'" << alterar;
    // A role raising itself to administrator through tb_usuario is refused as a change of rows.
    QTest::newRow("servico: making itself administrator")
        << "ro_servico"
        << "Execute dspSQL"
        << "UPDATE tb_usuario SET user_tx_role = 'ro_admin' WHERE user_tx_login = 'u_servico'"
        << alterar;
    // Adding a user through free SQL is refused as an insert.
    QTest::newRow("coleta: a new user through dspSQL")
        << "ro_coleta"
        << "Execute dspSQL"
        << "INSERT INTO tb_usuario (user_tx_login, user_tx_role) VALUES ('intruso', 'ro_admin')"
        << incluir;

    // A provider's apply
    QTest::newRow("coleta: a new source through dspFonte") << "ro_coleta"
                                                           << "ApplyUpdates dspFonte insert"
                                                           << "COLETA"
                                                           << "";
    // The same insert of a source that ro_coleta may make is refused for ro_orcamento. The refusal
    // arrives in the apply's error packet, not as a call error.
    QTest::newRow("orcamento: a new source through dspFonte") << "ro_orcamento"
                                                              << "ApplyUpdates dspFonte insert"
                                                              << "ORCA" << incluir;
    // Changing its own role through the users' provider is refused.
    QTest::newRow("orcamento: own role through dspUsuario") << "ro_orcamento"
                                                            << "ApplyUpdates dspUsuario role"
                                                            << "ro_admin" << alterar;

    // EXECUTE BLOCK
    QTest::newRow("orcamento: EXECUTE BLOCK writing users")
        << "ro_orcamento"
        << "Execute dspSQL"
        << "EXECUTE BLOCK AS BEGIN UPDATE tb_usuario SET user_tx_role = 'ro_admin'; END" << bloco;
    // ro_admin may update sources directly, yet the same update wrapped in EXECUTE BLOCK is
    // refused.
    QTest::newRow("admin: EXECUTE BLOCK writing sources")
        << "ro_admin"
        << "Execute dspSQL"
        << "EXECUTE BLOCK AS BEGIN UPDATE tb_fonte SET font_tx_descricao = 'Bloco'; END" << bloco;
    // A block sent to Select is refused as a block before any row is read.
    QTest::newRow("servico: EXECUTE BLOCK RETURNS through Select")
        << "ro_servico"
        << "Select"
        << "EXECUTE BLOCK RETURNS (h VARCHAR(200)) AS BEGIN FOR SELECT user_tx_hash FROM "
           "tb_usuario_senha INTO :h DO SUSPEND; END"
        << bloco;

    // Procedures
    QTest::newRow("orcamento: duplicating a service") << "ro_orcamento"
                                                      << "DuplicateServico"
                                                      << "" << executar;
    // ro_servico may duplicate a service; its arguments are fixed in direitos, so texto stays
    // empty.
    QTest::newRow("servico: duplicating a service") << "ro_servico"
                                                    << "DuplicateServico"
                                                    << ""
                                                    << "";
    // This procedure takes SQL fragments as arguments; executing it is refused even for ro_admin.
    QTest::newRow("admin: the copying procedure with SQL fragments")
        << "ro_admin"
        << "Execute dspSQL"
        << "EXECUTE PROCEDURE sp_copia_linhas('tb_usuario', '1=1', 'user_tx_login', "
           "'''x''||user_tx_login', 'user_tx_role', '''ro_admin''', NULL, NULL, NULL, NULL, "
           "NULL, NULL)"
        << executar;

    // Structure
    QTest::newRow("admin: DDL through dspSQL") << "ro_admin"
                                               << "Execute dspSQL"
                                               << "CREATE TABLE tb_intrusa (a INTEGER)" << forma;
    // A script is refused for ro_servico whatever its statements.
    QTest::newRow("servico: a script with DDL") << "ro_servico"
                                                << "ExecuteScript"
                                                << "CREATE TABLE tb_intrusa (a INTEGER);" << script;
    // A script is refused for ro_consulta too.
    QTest::newRow("consulta: a script") << "ro_consulta"
                                        << "ExecuteScript"
                                        << "DELETE FROM tb_fonte;" << script;
    // Only ro_admin may run a script, definitions included.
    QTest::newRow("admin: a script with DDL") << "ro_admin"
                                              << "ExecuteScript"
                                              << "CREATE TABLE tb_do_admin (a INTEGER);"
                                              << "";
}

void TstDireitos::direitos()
{
    QFETCH(QString, perfil);
    QFETCH(QString, rota);
    QFETCH(QString, texto);
    QFETCH(QString, recusa);

    Conexao &c = sessao(perfil);
    // A snapshot of the database before the call; a refused call must leave it equal.
    const QString antes = m_srv->impressao();
    QString erro;
    try {
        if (rota == "Select") {
            c.chamar("Select", {texto, QCborValue()});
        } else if (rota == "GetRecords dspSQL") {
            c.chamar("GetRecords", {"dspSQL", QCborValue(), texto});
        } else if (rota == "Execute dspSQL") {
            c.chamar("Execute", {"dspSQL", QCborValue(), texto});
        } else if (rota == "ApplyUpdates dspFonte insert") {
            const QCborArray r = c.chamar("ApplyUpdates",
                {"dspFonte",
                    delta(ler(c, "dspFonte"), packet::Change::Insert, "FONT_SG_FONTE", texto), -1});
            // An apply reports refusals in its reply: element 0 counts them and element 1 is the
            // error packet. Column 2 of that packet is MENSAGEM (after CAMINHO and LINHA), and the
            // first row's message becomes erro.
            if (r.at(0).toInteger() > 0)
                erro = packet::toText(pacoteDe(r.at(1)).rows.at(0).at(2));
        } else if (rota == "ApplyUpdates dspUsuario role") {
            const packet::Dataset usuarios = ler(c, "dspUsuario");
            int linha = 0;
            // Walks to the row whose first column is this role's login (u_orcamento, say), so the
            // delta changes that user's own row.
            while (packet::toText(usuarios.rows.at(size_t(linha)).at(0)) != usuarioDo(perfil))
                ++linha;
            const QCborArray r = c.chamar("ApplyUpdates",
                {"dspUsuario",
                    delta(usuarios, packet::Change::Modify, "USER_TX_ROLE", texto, linha), -1});
            if (r.at(0).toInteger() > 0)
                erro = packet::toText(pacoteDe(r.at(1)).rows.at(0).at(2));
        } else if (rota == "DuplicateServico") {
            c.chamar("DuplicateServico", {"VOSK", 1, 2024, 5, 1, 2024, 6, 1, "VOSK", 500});
        } else if (rota == "ExecuteScript") {
            // Any status other than OK is taken as the refusal text.
            const QString status = c.chamar("ExecuteScript", {texto, "Error"}).at(0).toString();
            if (status != QLatin1String("OK"))
                erro = status;
        } else {
            QFAIL(qPrintable("rota desconhecida: " + rota));
        }
    } catch (const remote::ErroChamada &e) {
        // Call errors land here, so every route leaves its refusal in erro, whether it came as an
        // exception or in the reply.
        erro = e.mensagem();
    }
    // An allowed call writes for real and nothing undoes it, so later rows see its effect; the
    // snapshot is compared only for refusals.
    if (recusa.isEmpty()) {
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
        return;
    }
    QVERIFY2(erro.contains(recusa), qPrintable(erro));
    QCOMPARE(m_srv->impressao(), antes);
}

// A database made by an earlier version lacks the procedures and views the schema added since:
// installing the rights creates them before granting them, so the installation's logins go on
// working.
void TstDireitos::bancoAntigoGanhaProcedimentosNovos()
{
    QTemporaryDir pasta;
    fb::Attachment dono = bancoInstalado(pasta.filePath(QStringLiteral("antigo.gdb")));
    const QString usuario = QString::fromLatin1(server::UsuarioSessaoPadrao);
    // STARTING WITH catches sp_duplicate_encargo_social and its _2, and tg_grupo_insumo_caminho
    // and its _filhos. Adding the two views and spb_planilha_orca_obra gives 2 + 2 + 2 + 1 = 7.
    const auto procedimentos = [&dono] {
        fb::Transaction t(dono);
        const packet::Dataset d = fb::consultar(t,
            QStringLiteral("SELECT (SELECT COUNT(*) FROM rdb$procedures WHERE rdb$procedure_name "
                           "STARTING WITH 'SP_DUPLICATE_ENCARGO_SOCIAL') + (SELECT COUNT(*) FROM "
                           "rdb$triggers WHERE rdb$trigger_name STARTING WITH "
                           "'TG_GRUPO_INSUMO_CAMINHO') + (SELECT COUNT(*) FROM rdb$relations "
                           "WHERE rdb$relation_name IN ('VW_RPT_EMPR_RELACAO_COMPOSICAO', "
                           "'VW_EMPREENDIMENTO_OBRA_CRON')) + (SELECT COUNT(*) FROM "
                           "rdb$procedures WHERE rdb$procedure_name = 'SPB_PLANILHA_ORCA_OBRA') "
                           "FROM rdb$database"));
        t.commit();
        return packet::toText(d.rows.at(0).at(0)).toInt();
    };
    QCOMPARE(procedimentos(), 7);
    {
        // As an earlier version left it: without the procedures, and marked with its rights.
        fb::Transaction t(dono);
        fb::executar(t, QStringLiteral("DROP PROCEDURE sp_duplicate_encargo_social"));
        fb::executar(t, QStringLiteral("DROP PROCEDURE sp_duplicate_encargo_social_2"));
        fb::executar(t, QStringLiteral("DROP TRIGGER tg_grupo_insumo_caminho"));
        fb::executar(t, QStringLiteral("DROP TRIGGER tg_grupo_insumo_caminho_filhos"));
        fb::executar(t, QStringLiteral("DROP VIEW vw_rpt_empr_relacao_composicao"));
        fb::executar(t, QStringLiteral("DROP VIEW vw_empreendimento_obra_cron"));
        fb::executar(t, QStringLiteral("DROP PROCEDURE spb_planilha_orca_obra"));
        // Marks the rights as an earlier version's, so the next installation treats the database
        // as one to upgrade.
        fb::executar(t, QStringLiteral("COMMENT ON ROLE ro_admin IS 'outra versao'"));
        t.commit();
    }
    QCOMPARE(procedimentos(), 0);
    // The installation recreates all seven objects before granting rights on them.
    server::instalarDireitos(dono, usuario);
    QCOMPARE(procedimentos(), 7);
    dono.desconectar();
}

// A database made by an earlier version lacks the undertakings' save counter, and may hold
// budget rows under the codes of the schedule's total rows: installing the rights adds the
// column (null in the rows stored) and gives those rows, with their freight rows, the next codes
// of their work; the schedule's total rows stay.
void TstDireitos::bancoAntigoGanhaColunasNovas()
{
    QTemporaryDir pasta;
    fb::Attachment dono = bancoInstalado(pasta.filePath(QStringLiteral("antigo.gdb")));
    const QString usuario = QString::fromLatin1(server::UsuarioSessaoPadrao);
    // Lists each row as its cells joined by spaces: text trimmed, and null shown as a dash.
    const auto lista = [&dono](const char *sql) {
        fb::Transaction t(dono);
        QStringList linhas;
        for (const packet::Row &r : fb::consultar(t, QLatin1String(sql)).rows) {
            QStringList celulas;
            for (const packet::Value &v : r)
                celulas << (packet::isNull(v) ? QStringLiteral("-") : packet::toText(v).trimmed());
            linhas << celulas.join(u' ');
        }
        t.commit();
        return linhas;
    };
    {
        // As an earlier version left it: without the column (nor the view showing it), with rows
        // coded 8888 and 9999.
        fb::Transaction t(dono);
        // The view goes first, because the column cannot be dropped while the view uses it.
        fb::executar(t, QStringLiteral("DROP VIEW vw_empreendimento"));
        fb::executar(t, QStringLiteral("ALTER TABLE tb_empreendimento DROP empr_nr_versao"));
        t.commit();
        // The inserts run in a second transaction, after the column drop has committed.
        fb::Transaction d(dono);
        for (const char *sql :
            {"INSERT INTO tb_empreendimento (empr_nr_codigo, empr_tx_descricao, "
             "empr_nr_codigo_empresa, empr_nm_responsavel, empr_tx_operador, "
             "empr_pr_encargo_social, empr_pr_bdi, peri_nr_ano, peri_nr_mes, peri_nr_ordem, "
             "empr_nr_periodo_cronograma) VALUES (1, 'Escola', 1, 'Ana', 'ana', 0, 0, 2024, "
             "1, 1, 1)",
                "INSERT INTO tb_empreendimento_obra (empr_nr_codigo, obra_nr_codigo, "
                "obra_tx_descricao, obra_nr_fator_multiplicador) VALUES (1, 1, 'Bloco A', 1)",
                "INSERT INTO tb_empreendimento_obra_orca (empr_nr_codigo, obra_nr_codigo, "
                "orca_nr_codigo, orca_nr_item) VALUES (1, 1, 1, '01000000000')",
                "INSERT INTO tb_empreendimento_obra_orca (empr_nr_codigo, obra_nr_codigo, "
                "orca_nr_codigo, orca_nr_item) VALUES (1, 1, 8888, '01001000000')",
                "INSERT INTO tb_empreendimento_obra_orca (empr_nr_codigo, obra_nr_codigo, "
                "orca_nr_codigo, orca_nr_item) VALUES (1, 1, 9999, '01002000000')",
                "INSERT INTO tb_empreendimento_frete VALUES (1, 'VOSK', 1, 'VOSK', 2, 1, 8888)",
                "INSERT INTO tb_empreendimento_obra_cron (empr_nr_codigo, obra_nr_codigo, "
                "orca_nr_codigo, cron_nr_periodo) VALUES (1, 1, 8888, 1)",
                "COMMENT ON ROLE ro_admin IS 'outra versao'"})
            fb::executar(d, QLatin1String(sql));
        d.commit();
    }
    server::instalarDireitos(dono, usuario);
    // The column is back, null in the stored row: "1 -".
    QCOMPARE(
        lista("SELECT empr_nr_codigo, empr_nr_versao FROM tb_empreendimento"), QStringList {"1 -"});
    // Rows 8888 and 9999 take codes 10000 and 10001 in the order of their items; row 1 keeps its
    // code.
    QCOMPARE(lista("SELECT orca_nr_codigo, orca_nr_item FROM tb_empreendimento_obra_orca "
                   "ORDER BY 2"),
        QStringList({"1 01000000000", "10000 01001000000", "10001 01002000000"}));
    // The freight row followed its budget row from 8888 to 10000.
    QCOMPARE(lista("SELECT orca_nr_codigo FROM tb_empreendimento_frete"), QStringList {"10000"});
    // The schedule row keeps 8888, as a schedule total row.
    QCOMPARE(lista("SELECT orca_nr_codigo FROM tb_empreendimento_obra_cron"), QStringList {"8888"});
    dono.desconectar();
}

void TstDireitos::bancoAntigoGanhaLimiteDeDigitos_data()
{
    QTest::addColumn<bool>("versaoAnterior");
    QTest::newRow("a database of an earlier version") << true;
    QTest::newRow("a column changed while the server was down, the mark current") << false;
}

// A NUMERIC column stored without the hold on its digits, with a row already past them, is held
// at the next start, whether the mark is an earlier version's (the upgrade runs: a NUMERIC column
// it adds back is held as well) or this one's. The row past the digits reads as it was and its
// next write is refused naming the column; a new value past them is refused too.
void TstDireitos::bancoAntigoGanhaLimiteDeDigitos()
{
    QFETCH(bool, versaoAnterior);
    QTemporaryDir pasta;
    fb::Attachment dono = bancoInstalado(pasta.filePath(QStringLiteral("antigo.gdb")));
    int colunas = 0;
    // colunas receives the number of NUMERIC columns; a fresh installation leaves none without the
    // hold.
    QCOMPARE(numericosSemLimite(dono, &colunas), QStringList());
    const QString passado = QStringLiteral("922337203685477.5807"); // 19 digits at (18,4)
    {
        fb::Transaction t(dono);
        // The earlier-version case drops empr_vl_faturamento (its view first) and marks the rights
        // as an earlier version's.
        if (versaoAnterior) {
            fb::executar(t, QStringLiteral("DROP VIEW vw_empreendimento"));
            fb::executar(
                t, QStringLiteral("ALTER TABLE tb_empreendimento DROP empr_vl_faturamento"));
            fb::executar(t, QStringLiteral("COMMENT ON ROLE ro_admin IS 'outra versao'"));
        }
        // Retyping the column removes the hold on its digits, as the next check shows.
        fb::executar(t,
            QStringLiteral("ALTER TABLE tb_empreendimento ALTER empr_pr_bdi TYPE NUMERIC(18,4)"));
        t.commit();
    }
    // In both cases only the retyped column lacks the hold, since empr_vl_faturamento is either
    // dropped or untouched.
    QCOMPARE(numericosSemLimite(dono), QStringList {"TB_EMPREENDIMENTO.EMPR_PR_BDI"});
    {
        fb::Transaction t(dono);
        // With no hold in place, a bdi of 19 digits is stored.
        fb::executar(t,
            QStringLiteral("INSERT INTO tb_empreendimento (empr_nr_codigo, empr_tx_descricao, "
                           "empr_nr_codigo_empresa, empr_nm_responsavel, empr_tx_operador, "
                           "empr_pr_encargo_social, empr_pr_bdi, peri_nr_ano, peri_nr_mes, "
                           "peri_nr_ordem, empr_nr_periodo_cronograma) VALUES (1, 'Escola', 1, "
                           "'Ana', 'ana', 0, %1, 2024, 1, 1, 1)")
                .arg(passado));
        t.commit();
    }

    server::instalarDireitos(dono, QString::fromLatin1(server::UsuarioSessaoPadrao));
    int depois = 0;
    QCOMPARE(numericosSemLimite(dono, &depois), QStringList());
    // depois equals colunas: in the earlier-version case the dropped empr_vl_faturamento was added
    // back and held, so the count matches the start.
    QCOMPARE(depois, colunas);

    const auto recusada = [&dono](const QString &sql) {
        fb::Transaction t(dono);
        try {
            fb::executar(t, sql);
        } catch (const fb::Erro &e) {
            const auto r = fb::recusaDeRestricao(e);
            // A refusal for digits yields its fields joined by ';'; any other error yields its
            // message.
            return r && r->passaDosDigitos() ? r->campos.join(u';') : e.mensagem();
        }
        t.commit();
        return QStringLiteral("gravado");
    };
    // The read runs and commits in its own transaction before each lambda opens its own.
    fb::Transaction t(dono);
    QCOMPARE(
        packet::toText(fb::consultar(t, QStringLiteral("SELECT empr_pr_bdi FROM tb_empreendimento"))
                           .rows.at(0)
                           .at(0)),
        passado);
    t.commit();
    // Changing only the description still writes the row, and its stored bdi of 19 digits is
    // refused naming EMPR_PR_BDI.
    QCOMPARE(recusada(QStringLiteral("UPDATE tb_empreendimento SET empr_tx_descricao = 'Creche'")),
        QStringLiteral("EMPR_PR_BDI"));
    // With bdi set right, 10000000000000000.00 has 17 whole digits plus 2 decimals, 19 in all, and
    // is refused naming EMPR_VL_FATURAMENTO.
    QCOMPARE(recusada(QStringLiteral("UPDATE tb_empreendimento SET empr_pr_bdi = 25.1234, "
                                     "empr_vl_faturamento = 10000000000000000.00")),
        QStringLiteral("EMPR_VL_FATURAMENTO"));
    // 9999999999999999.99 has 16 plus 2, 18 digits, and is written.
    QCOMPARE(recusada(QStringLiteral("UPDATE tb_empreendimento SET empr_pr_bdi = 25.1234, "
                                     "empr_vl_faturamento = 9999999999999999.99")),
        QStringLiteral("gravado"));
    dono.desconectar();
}

// A database an earlier version made lacks the trigger that takes a budget row's schedule rows
// with it, and may hold schedule rows of budget rows no longer stored: installing the rights
// creates the trigger and removes those rows, once; the schedule's total rows and the rows of
// stored budget rows stay.
void TstDireitos::bancoAntigoPerdeCronogramaSemLinha()
{
    QTemporaryDir pasta;
    fb::Attachment dono = bancoInstalado(pasta.filePath(QStringLiteral("antigo.gdb")));
    const QString usuario = QString::fromLatin1(server::UsuarioSessaoPadrao);
    // Lists each schedule row as work/budget row, ordered by work and then budget row.
    const auto cronograma = [&dono] {
        fb::Transaction t(dono);
        const packet::Dataset d = fb::consultar(t,
            QStringLiteral("SELECT obra_nr_codigo, orca_nr_codigo FROM tb_empreendimento_obra_cron "
                           "ORDER BY obra_nr_codigo, orca_nr_codigo"));
        t.commit();
        QStringList linhas;
        for (const packet::Row &r : d.rows)
            linhas << packet::toText(r.at(0)) + QLatin1Char('/') + packet::toText(r.at(1));
        return linhas.join(u' ');
    };
    const auto gatilhos = [&dono] {
        fb::Transaction t(dono);
        const packet::Dataset d = fb::consultar(t,
            QStringLiteral("SELECT COUNT(*) FROM rdb$triggers WHERE rdb$trigger_name = "
                           "'TG_ORCAMENTO_CRONOGRAMA'"));
        t.commit();
        return packet::toText(d.rows.at(0).at(0)).toInt();
    };
    {
        // As an earlier version left it: no trigger, and schedule rows of budget rows 3 (work
        // 1) and 1 (work 2), deleted.
        fb::Transaction t(dono);
        fb::executar(t, QStringLiteral("DROP TRIGGER tg_orcamento_cronograma"));
        fb::executar(t,
            QStringLiteral("INSERT INTO tb_empreendimento (empr_nr_codigo, empr_tx_descricao, "
                           "empr_nr_codigo_empresa, empr_nm_responsavel, empr_tx_operador, "
                           "empr_pr_encargo_social, empr_pr_bdi, peri_nr_ano, peri_nr_mes, "
                           "peri_nr_ordem, empr_nr_periodo_cronograma) VALUES (1, 'Escola', 1, "
                           "'Ana', 'ana', 120, 25, 2024, 5, 1, 12)"));
        for (int obra : {1, 2})
            fb::executar(t,
                QStringLiteral("INSERT INTO tb_empreendimento_obra (empr_nr_codigo, "
                               "obra_nr_codigo, obra_tx_descricao, obra_nr_fator_multiplicador) "
                               "VALUES (1, %1, 'Bloco', 1)")
                    .arg(obra));
        // Budget rows 1 and 2 are stored only in work 1; work 2 has none.
        for (int linha : {1, 2})
            fb::executar(t,
                QStringLiteral("INSERT INTO tb_empreendimento_obra_orca (empr_nr_codigo, "
                               "obra_nr_codigo, orca_nr_codigo) VALUES (1, 1, %1)")
                    .arg(linha));
        for (const auto &[obra, linha] : std::initializer_list<std::pair<int, int>> {
                 {1, 1}, {1, 2}, {1, 3}, {1, 8888}, {1, 9999}, {2, 1}, {2, 8888}})
            fb::executar(t,
                QStringLiteral("INSERT INTO tb_empreendimento_obra_cron (empr_nr_codigo, "
                               "obra_nr_codigo, orca_nr_codigo, cron_nr_periodo) "
                               "VALUES (1, %1, %2, 1)")
                    .arg(obra)
                    .arg(linha));
        fb::executar(t, QStringLiteral("COMMENT ON ROLE ro_admin IS 'outra versao'"));
        t.commit();
    }
    QCOMPARE(gatilhos(), 0);
    // All seven schedule rows are there before the installation.
    QCOMPARE(cronograma(), QStringLiteral("1/1 1/2 1/3 1/8888 1/9999 2/1 2/8888"));
    server::instalarDireitos(dono, usuario);
    QCOMPARE(gatilhos(), 1);
    // 1/3 goes because work 1 holds no budget row 3, and 2/1 goes because work 2 holds none. 8888
    // and 9999 stay as total rows, and 1/1 and 1/2 stay with their stored rows.
    QCOMPARE(cronograma(), QStringLiteral("1/1 1/2 1/8888 1/9999 2/8888"));
    dono.desconectar();
}

QTEST_GUILESS_MAIN(TstDireitos)
#include "tst_direitos.moc"
