// The re-enabling windows and the group allocation driven with clicks against a real server on
// the small price base: exactly the marked rows change. Their entries and the closing's in the
// main window by role and installation, and a role without the collection rights refused by
// the server.

#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/pricebase/AlocInsumoGrupoFrm.h"
#include "client/pricebase/JanelasFechamento.h"
#include "client/pricebase/ReabilitacaoInsumoFrm.h"
#include "client/pricebase/ReabilitacaoServicoFrm.h"
#include "client/shell/DBTreeView.h"
#include "client/shell/Direitos.h"
#include "client/shell/MainFrm.h"
#include "client/widgets/DBGrid.h"
#include "tests/fixtures/ColetaPequena.h"
#include "tests/pricebase/Piloto.h"
#include "tests/server/BrokerDeTeste.h"
#include "tests/shell/ClienteDeTeste.h"
#include "tests/shell/RegistroMensagens.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace vosk;
using namespace vosk::pricebase;

namespace {

// Joins the first column of every row with spaces. The LIST queries below return one row, so this
// yields their single text.
QString Linhas(const packet::Dataset &d)
{
    QStringList linhas;
    for (const packet::Row &r : d.rows)
        linhas.append(packet::toText(r.at(0)));
    return linhas.join(u' ');
}

// The codes a list shows, in order (as numbers, whatever their display format).
QString Codigos(const Piloto &j, const QString &grade, const QString &campo)
{
    QStringList codigos;
    for (const QString &c : j.coluna(grade, campo))
        codigos << QString::number(c.toInt());
    return codigos.join(u' ');
}

} // namespace

class TstReabilitacaoJanela : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void reabilitacaoDeInsumos();
    void reabilitacaoDeServicos();
    void alocacaoEmGrupos();
    void entradasDoMenu_data();
    void entradasDoMenu();
    void servidorRecusaSemDireito_data();
    void servidorRecusaSemDireito();

private:
    void entrar(const QString &perfil);
    // Runs SQL straight on the test server, bypassing the windows, so the tests can check what the
    // clicks stored.
    QString banco(const QString &sql) { return Linhas(m_srv->consultar(sql)); }
    // A new window of the kind, shown, and its driver.
    template<class Janela> Piloto abrir()
    {
        // Windows are built on the test's shared broker. WA_DeleteOnClose frees the window when it
        // closes, which clears the QPointer.
        auto *j = new Janela(m_broker);
        j->setAttribute(Qt::WA_DeleteOnClose);
        j->resize(1000, 700);
        m_janela = j;
        exibir(j);
        return Piloto(j);
    }

    // A fresh server is built from the small collection fixture in each init and destroyed in each
    // cleanup.
    std::unique_ptr<ServidorDeTeste> m_srv;
    data::ConnectionBroker m_broker;
    // A QPointer, so cleanup closes the window only if it has not already been deleted.
    QPointer<QWidget> m_janela;
    // Records the message boxes raised during a test. The tests require it to be empty after each
    // action that should succeed.
    std::unique_ptr<RegistroMensagens> m_mensagens;
};

void TstReabilitacaoJanela::init()
{
    // Each test starts from a new database. QVERIFY2 stops the test with the server's error if it
    // did not start.
    m_srv = std::make_unique<ServidorDeTeste>(fixtures::BancoModeloColetaPequena());
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    // Disables inputs 4, 5, 7 and 8 and services 10 and 11, so the re-enabling lists have rows to
    // show.
    m_srv->executar(QStringLiteral("UPDATE tb_insumo SET insu_in_desativado = 'S' WHERE "
                                   "font_sg_fonte = 'VOSK' AND insu_nr_codigo IN (4, 5, 7, 8)"));
    m_srv->executar(QStringLiteral("UPDATE tb_servico SET serv_in_desativado = 'S' WHERE "
                                   "font_sg_fonte = 'VOSK' AND serv_nr_codigo IN (10, 11)"));
    m_mensagens = std::make_unique<RegistroMensagens>();
}

void TstReabilitacaoJanela::cleanup()
{
    if (m_janela)
        fecharJanela(m_janela);
    // Teardown runs in reverse of setup: window, then messages, then the broker's connection, then
    // the server.
    m_mensagens.reset();
    m_broker.desconectar();
    m_srv.reset();
}

void TstReabilitacaoJanela::entrar(const QString &perfil)
{
    EntrarComBroker(m_broker, *m_srv, QStringLiteral("usuario"), perfil);
}

void TstReabilitacaoJanela::reabilitacaoDeInsumos()
{
    entrar(QStringLiteral("ro_coleta"));
    const QString g = QStringLiteral("gridLista");
    const QString codigo = QStringLiteral("insu_nr_codigo");
    Piloto j = abrir<TReabilitacaoInsumoForm>();
    // Clicking the code column's title sorts the list by code.
    j.clicarTitulo(g, codigo);
    QCOMPARE(Codigos(j, g, codigo), QStringLiteral("4 5 7 8"));
    // The description search moves to the first row it starts.
    j.escrever(QStringLiteral("edtDescricao"), QStringLiteral("loca"));
    QCOMPARE(j.celulaAtual(g, codigo).toInt(), 8);
    // Marks rows 0, 1 and 3, which are codes 4, 5 and 8. Code 7 stays unmarked.
    j.marcar(g, {0, 1, 3});
    j.pressionar(QStringLiteral("btnHabilitar"));
    QVERIFY2(m_mensagens->itens.isEmpty(), qPrintable(m_mensagens->textos().join(u'\n')));
    // In the database only 7 is still disabled.
    QCOMPARE(banco("SELECT LIST(insu_nr_codigo || insu_in_desativado, ' ') FROM (SELECT * FROM "
                   "tb_insumo WHERE font_sg_fonte = 'VOSK' ORDER BY insu_nr_codigo)"),
        QStringLiteral("1N 2N 3N 4N 5N 6N 7S 8N"));
    // The marks are cleared, and the inputs enabled again leave the list.
    QVERIFY(j.marcadas(g).isEmpty());
    QCOMPARE(Codigos(j, g, codigo), QStringLiteral("7"));
}

void TstReabilitacaoJanela::reabilitacaoDeServicos()
{
    entrar(QStringLiteral("ro_coleta"));
    const QString g = QStringLiteral("gridLista");
    Piloto j = abrir<TReabilitacaoServicoForm>();
    // The two services disabled in init, 10 and 11.
    QCOMPARE(j.linhas(g), 2);
    j.escrever(QStringLiteral("edtCodigo"), QStringLiteral("11"));
    QCOMPARE(j.celulaAtual(g, QStringLiteral("serv_nr_codigo")).toInt(), 11);
    // Marks only the row the code search landed on.
    j.marcar(g, {j.linhaAtual(g)});
    j.pressionar(QStringLiteral("btnHabilitar"));
    QVERIFY2(m_mensagens->itens.isEmpty(), qPrintable(m_mensagens->textos().join(u'\n')));
    // Services from 20 up are left out of the check. 10 was not marked, so it stays disabled.
    QCOMPARE(banco("SELECT LIST(serv_nr_codigo || serv_in_desativado, ' ') FROM (SELECT * FROM "
                   "tb_servico WHERE font_sg_fonte = 'VOSK' AND serv_nr_codigo < 20 ORDER BY "
                   "serv_nr_codigo)"),
        QStringLiteral("10S 11N 12N"));
    QCOMPARE(Codigos(j, g, QStringLiteral("serv_nr_codigo")), QStringLiteral("10"));
}

void TstReabilitacaoJanela::alocacaoEmGrupos()
{
    entrar(QStringLiteral("ro_coleta"));
    // Re-enables 4 and 7, so group 21 holds 4 and 7 active and 5 disabled.
    m_srv->executar(QStringLiteral("UPDATE tb_insumo SET insu_in_desativado = 'N' WHERE "
                                   "font_sg_fonte = 'VOSK' AND insu_nr_codigo IN (4, 7)"));
    // Moves input 3 into group 11, which then holds inputs 1, 2 and 3.
    m_srv->executar(QStringLiteral("UPDATE tb_insumo SET gpin_nr_codigo = 11 WHERE "
                                   "font_sg_fonte = 'VOSK' AND insu_nr_codigo = 3"));
    const QString g = QStringLiteral("gridInsumo");
    const QString codigo = QStringLiteral("insu_nr_codigo");
    Piloto j = abrir<TAlocInsumoGrupoForm>();
    // Cement, sand and diesel in group 11, by description.
    j.clicarNo(QStringLiteral("treeOrigem"), 11);
    QCOMPARE(j.texto(QStringLiteral("lblOrigem")),
        QStringLiteral("GRUPO DE ORIGEM: Agregados e aglomerantes"));
    QCOMPARE(Codigos(j, g, codigo), QStringLiteral("2 1 3"));
    // Sand and cement move to the fuels: the list keeps diesel, the one after them.
    j.marcar(g, {0, 1});
    j.clicarNo(QStringLiteral("treeDestino"), 12);
    QCOMPARE(
        j.texto(QStringLiteral("lblDestino")), QStringLiteral("GRUPO DE DESTINO: Combustíveis"));
    j.pressionar(QStringLiteral("btnAlocar"));
    QVERIFY2(m_mensagens->itens.isEmpty(), qPrintable(m_mensagens->textos().join(u'\n')));
    QCOMPARE(Codigos(j, g, codigo), QStringLiteral("3"));
    QCOMPARE(j.celulaAtual(g, codigo).toInt(), 3);
    // Inputs 1 and 2 are now in group 12, and 3 stays in 11.
    QCOMPARE(banco("SELECT LIST(insu_nr_codigo || ':' || gpin_nr_codigo, ' ') FROM (SELECT * "
                   "FROM tb_insumo WHERE font_sg_fonte = 'VOSK' ORDER BY insu_nr_codigo)"),
        QStringLiteral("1:12 2:12 3:11 4:21 5:21 6:31 7:21 8:41"));
    // The labour group lists its active inputs only: 5 is disabled.
    j.clicarNo(QStringLiteral("treeOrigem"), 21);
    // Only 4 and 7 are listed from group 21.
    QCOMPARE(j.linhas(g), 2);
    QVERIFY(!Codigos(j, g, codigo).contains(u'5'));
    j.clicarNo(QStringLiteral("treeOrigem"), 12);
    // The moved inputs appear in group 12, again by description.
    QCOMPARE(Codigos(j, g, codigo), QStringLiteral("2 1"));
}

void TstReabilitacaoJanela::entradasDoMenu_data()
{
    QTest::addColumn<QString>("perfil");
    QTest::addColumn<bool>("central");
    QTest::addColumn<bool>("alcancavel");
    // Columns: the role, whether the installation is central, and whether the collection menu and
    // its entries should be reachable.
    QTest::newRow("collection role, central") << "ro_coleta" << true << true;
    QTest::newRow("administrator, central") << "ro_admin" << true << true;
    QTest::newRow("services role, central") << "ro_servico" << true << true;
    QTest::newRow("collection role, other installation") << "ro_coleta" << false << false;
    QTest::newRow("budget role, central") << "ro_orcamento" << true << false;
    QTest::newRow("query role, central") << "ro_consulta" << true << false;
}

void TstReabilitacaoJanela::entradasDoMenu()
{
    QFETCH(QString, perfil);
    QFETCH(bool, central);
    QFETCH(bool, alcancavel);
    shell::TMainForm principal;
    // Logs in through the main window's own broker, not the test's.
    EntrarComBroker(principal.ConnectionBroker(), *m_srv, QStringLiteral("menu"), perfil);
    RegistrarJanelasFechamento(principal);
    // Rights depend on both the role and whether the installation is central. A collection role
    // outside the central one gets no entries.
    principal.aplicarDireitos(shell::DireitosDoPerfil(perfil, central));
    QCOMPARE(principal.entradaVisivel(QLatin1String(shell::MenuColeta)), alcancavel);
    const QStringList acoes = {QStringLiteral("actReabilitacaoInsumo"),
        QStringLiteral("actReabilitacaoServico"), QStringLiteral("actAlocInsumoGrupo")};
    for (const QString &acao : acoes)
        QCOMPARE(principal.entradaHabilitada(acao), alcancavel);
    if (!alcancavel)
        return;
    const QStringList janelas
        = {QStringLiteral("FechamentoColetaForm"), QStringLiteral("ReabilitacaoInsumoForm"),
            QStringLiteral("ReabilitacaoServicoForm"), QStringLiteral("AlocInsumoGrupoForm")};
    // The closing window is opened too, so four windows in all must be open.
    principal.acao(QStringLiteral("actFechamentoColeta"))->trigger();
    for (const QString &acao : acoes)
        principal.acao(acao)->trigger();
    for (const QString &nome : janelas)
        QVERIFY2(principal.FormularioAberto(nome), qPrintable(nome));
    QVERIFY2(m_mensagens->itens.isEmpty(), qPrintable(m_mensagens->textos().join(u'\n')));
    // Closes the subwindows the actions opened.
    for (QMdiSubWindow *s : principal.mdiArea()->subWindowList())
        s->close();
}

void TstReabilitacaoJanela::servidorRecusaSemDireito_data()
{
    QTest::addColumn<QString>("perfil");
    QTest::newRow("query role") << "ro_consulta";
    QTest::newRow("budget role") << "ro_orcamento";
}

void TstReabilitacaoJanela::servidorRecusaSemDireito()
{
    QFETCH(QString, perfil);
    entrar(perfil);
    // Snapshot of every input's code, disabled flag and group, taken before the refused actions.
    const QString insumos = banco("SELECT LIST(insu_nr_codigo || insu_in_desativado || "
                                  "gpin_nr_codigo, ' ') FROM tb_insumo");
    Piloto r = abrir<TReabilitacaoInsumoForm>();
    // The window lets the click through. The server refuses, and that refusal is the one message
    // counted.
    r.marcar(QStringLiteral("gridLista"), {0});
    r.pressionar(QStringLiteral("btnHabilitar"));
    QCOMPARE(m_mensagens->itens.size(), 1);
    // Closed while the messages are still recorded.
    r.janela()->close();
    // The close may finish later, so this waits for the window to be gone.
    QTRY_VERIFY(!r.aberta());
    Piloto a = abrir<TAlocInsumoGrupoForm>();
    a.clicarNo(QStringLiteral("treeOrigem"), 11);
    a.marcar(QStringLiteral("gridInsumo"), {0});
    a.clicarNo(QStringLiteral("treeDestino"), 12);
    a.pressionar(QStringLiteral("btnAlocar"));
    // The refused allocation adds a second message.
    QCOMPARE(m_mensagens->itens.size(), 2);
    // Neither refusal changed any input.
    QCOMPARE(banco("SELECT LIST(insu_nr_codigo || insu_in_desativado || gpin_nr_codigo, ' ') "
                   "FROM tb_insumo"),
        insumos);
}

QTEST_MAIN(TstReabilitacaoJanela)
#include "tst_reabilitacao_janela.moc"
