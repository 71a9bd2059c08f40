// The collection windows driven with clicks and keys against a real server on the small price
// base and its collection of March 2024 (tests/fixtures/ColetaPequena.h), as a price collector:
// register a supplier, relate inputs through the group picker, allocate inputs in bulk, open a
// period, type a supplier's prices, save, and read them in the history. The main window reaches
// none of these windows on an installation that is not central, or for other roles.

#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/pricebase/AberturaColetaFrm.h"
#include "client/pricebase/AlocInsumoFornecedorFrm.h"
#include "client/pricebase/ColetaPrecoFornecedorFrm.h"
#include "client/pricebase/FindInsumoGrupoFrm.h"
#include "client/pricebase/FornecedorFrm.h"
#include "client/pricebase/HistoricoColetaFrm.h"
#include "client/pricebase/InsumoComposicaoFrm.h"
#include "client/pricebase/InsumoFrm.h"
#include "client/pricebase/JanelasColeta.h"
#include "client/pricebase/JanelasPrecos.h"
#include "client/pricebase/RelFornInsuFrm.h"
#include "client/shell/DBFindFrm.h"
#include "client/shell/DBTreeView.h"
#include "client/shell/Direitos.h"
#include "client/shell/MainFrm.h"
#include "client/shell/Sessao.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DBRecordView.h"
#include "client/widgets/ModeloGrade.h"
#include "tests/fixtures/BasePrecosPequena.h"
#include "tests/fixtures/ColetaPequena.h"
#include "tests/pricebase/Piloto.h"
#include "tests/pricebase/PilotoInsumo.h"
#include "tests/server/BrokerDeTeste.h"
#include "tests/shell/ClienteDeTeste.h"
#include "tests/shell/RegistroMensagens.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <memory>

using namespace vosk;
using namespace vosk::pricebase;

namespace {

// Fixed instant handed to the collection windows as their clock, so a quote saved in a test gets
// day 10; cotacoes reads it back as the last field, as in "6 M 30.50 10".
const QDateTime Dia10(QDate(2024, 3, 10), QTime(11, 0));

// The row of a grid whose column shows the code (in whatever display format); -1 when none.
int linhaDoCodigo(const Piloto &j, const QString &grade, const QString &campo, int codigo)
{
    // Cells are compared as integers, so a code displayed with leading zeros such as 00001 still
    // matches 1; a cell whose text does not parse as a number counts as 0.
    const QStringList codigos = j.coluna(grade, campo);
    for (int i = 0; i < codigos.size(); ++i) {
        // The first matching row wins, so with repeated codes the topmost row is returned.
        if (codigos.at(i).toInt() == codigo)
            return i;
    }
    return -1;
}

// A click on the row of a grid holding that code (Ctrl adds it to the marked ones).
void clicarCodigo(const Piloto &j, const QString &grade, const QString &campo, int codigo,
    Qt::KeyboardModifiers teclas = {})
{
    // The code number is the failure message; a failed QVERIFY2 returns only from this helper, and
    // the test is already marked as failed.
    const int linha = linhaDoCodigo(j, grade, campo, codigo);
    QVERIFY2(linha >= 0, qPrintable(QString::number(codigo)));
    j.clicarLinha(grade, linha, teclas);
}

} // namespace

// All slots share one server and one logged-in broker from initTestCase, and QtTest runs the slots
// in declaration order, so each test sees the rows earlier ones stored: supplier 5 from
// fornecedor, the pairs from relacaoPorInsumo and alocacaoMultipla, and the quotes from
// coletaManualEHistorico checked again in fornecedorComAlteracaoNaoSai.
class TstJanelasColeta : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before every other slot; if the server built from the small collection fixture is
    // not ready, its error text is reported and no other test runs.
    void initTestCase();
    void entradasDoMenu_data();
    void entradasDoMenu();
    void fornecedor_data();
    void fornecedor();
    void relacaoPeloSeletor();
    void relacaoPorInsumo();
    void relacaoAbreJanelaDeInsumos();
    void alocacaoMultipla();
    void coletaManualEHistorico();
    void fornecedorComAlteracaoNaoSai();
    void aberturaDoPeriodo();

private:
    // Runs a query straight on the server, bypassing the windows, so the tests check what was
    // really stored.
    QStringList linhas(const QString &sql);
    // One supplier's quotes as "input type price day" entries joined by " | ", ordered by input
    // code.
    QString cotacoes(int fornecedor);
    // Owned here and created in initTestCase; every window and every direct query goes to this one
    // server.
    std::unique_ptr<ServidorDeTeste> m_srv;
    // Logged in once as the user "coletor" with the role ro_coleta, and passed to each window the
    // tests open directly.
    data::ConnectionBroker m_broker;
};

void TstJanelasColeta::initTestCase()
{
    // The database comes from the collection fixture, which carries the March 2024 period the
    // windows open on.
    m_srv = std::make_unique<ServidorDeTeste>(fixtures::BancoModeloColetaPequena());
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    // Every window that gets m_broker acts with the collector role from this login.
    EntrarComBroker(m_broker, *m_srv, QStringLiteral("coletor"), QStringLiteral("ro_coleta"));
}

QStringList TstJanelasColeta::linhas(const QString &sql)
{
    QStringList r;
    // Values come back as the server's text, so decimals use a dot (45.00) while the grids show a
    // comma (45,00).
    for (const packet::Row &row : m_srv->consultar(sql).rows) {
        QStringList v;
        for (const packet::Value &x : row)
            v << (packet::isNull(x) ? QStringLiteral("-") : packet::toText(x));
        // Columns are joined by single spaces, giving strings such as "5 12345678000190 01001000".
        r << v.join(u' ');
    }
    return r;
}

QString TstJanelasColeta::cotacoes(int fornecedor)
{
    // The day of the collection date is the fourth field, so a quote saved under the Dia10 clock
    // ends in 10, while fixture quotes keep their own day.
    return linhas(QStringLiteral("SELECT insu_nr_codigo, frip_in_tipo_coleta, frip_vl_unitario, "
                                 "EXTRACT(DAY FROM frip_dt_coleta) FROM "
                                 "tb_fornecedor_insumo_preco WHERE forn_nr_codigo = %1 "
                                 "ORDER BY insu_nr_codigo")
                      .arg(fornecedor))
        .join(QStringLiteral(" | "));
}

// Role x installation -> the collection entries reachable from the main menu (the menu shown
// and the entry, whose window is registered, enabled).
void TstJanelasColeta::entradasDoMenu_data()
{
    // The role name is passed to DireitosDoPerfil as it stands.
    QTest::addColumn<QString>("perfil");
    // Whether the installation is the central one, the second input to DireitosDoPerfil.
    QTest::addColumn<bool>("central");
    // Expected outcome for the collection menu and for every one of its five entries alike.
    QTest::addColumn<bool>("alcancaveis");
    QTest::newRow("collector, central") << "ro_coleta" << true << true;
    QTest::newRow("administrator, central") << "ro_admin" << true << true;
    QTest::newRow("services, central") << "ro_servico" << true << true;
    // The collector role alone is not enough: outside the central installation nothing is
    // reachable.
    QTest::newRow("collector, other installation") << "ro_coleta" << false << false;
    QTest::newRow("administrator, other installation") << "ro_admin" << false << false;
    // On the central installation, roles other than collector, administrator and services reach
    // nothing.
    QTest::newRow("budget, central") << "ro_orcamento" << true << false;
    QTest::newRow("query, central") << "ro_consulta" << true << false;
}

void TstJanelasColeta::entradasDoMenu()
{
    QFETCH(QString, perfil);
    QFETCH(bool, central);
    QFETCH(bool, alcancaveis);
    // A new main window for each data row, never shown, so rights applied in one row cannot leak
    // into the next.
    shell::TMainForm principal;
    // The actions are looked up by name below, so the windows must be registered before the rights
    // are applied.
    RegistrarJanelasColeta(principal);
    principal.aplicarDireitos(shell::DireitosDoPerfil(perfil, central));
    const char *const entradas[] = {"actFornecedor", "actRelacaoFornecedorInsumo",
        "actAlocInsumoFornecedor", "actColetarPrecoFornecedor", "actAberturaColeta"};
    // When the menu is hidden, every entry counts as unreachable even if its action is enabled and
    // visible.
    const bool menu = principal.entradaVisivel(QString::fromLatin1(shell::MenuColeta));
    QCOMPARE(menu, alcancaveis);
    for (const char *acao : entradas) {
        QAction *a = principal.acao(QLatin1String(acao));
        // Each action must exist in every row, including rows where it is unreachable, since
        // registration does not depend on rights.
        QVERIFY(a);
        // An entry is reachable only with the menu shown and the action both enabled and visible.
        const bool alcancavel = menu && a->isEnabled() && a->isVisible();
        QCOMPARE(alcancavel, alcancaveis);
    }
}

// A supplier typed in the record page; a C.N.P.J. or CEP that does not fill its mask is
// refused with its message and nothing is stored.
void TstJanelasColeta::fornecedor_data()
{
    // Typed digits only; the mask adds the punctuation, and a short value leaves the mask
    // unfilled.
    QTest::addColumn<QString>("cnpj");
    QTest::addColumn<QString>("cep");
    // Exact expected message, quoting the partial value the way the mask shows it; empty means the
    // save must succeed.
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("C.N.P.J. too short") << "123"
                                        << "01001000"
                                        << "'12.3' não é um valor válido para o campo 'C.N.P.J.'.";
    QTest::newRow("CEP too short") << "12345678000190"
                                   << "0100"
                                   << "'01.00' não é um valor válido para o campo 'CEP'.";
    // Fourteen C.N.P.J. digits and eight CEP digits fill both masks.
    QTest::newRow("valid") << "12345678000190"
                           << "01001000"
                           << "";
}

void TstJanelasColeta::fornecedor()
{
    QFETCH(QString, cnpj);
    QFETCH(QString, cep);
    QFETCH(QString, mensagem);
    // Records the messages shown while it lives, so the test can compare their texts and supply
    // answers.
    RegistroMensagens mensagens;
    // Count taken before typing; a refused save must leave it unchanged.
    const qint64 antes = m_srv->contar(QStringLiteral("tb_fornecedor"));
    auto *janela = new TFornecedorForm(m_broker);
    abrirJanela(janela);
    Piloto j(janela);
    // QTRY_VERIFY keeps polling, up to its default timeout, until the grid shows loaded rows.
    QTRY_VERIFY(j.linhas(QStringLiteral("gridTodos")) > 0);
    QCOMPARE(j.janela()->windowTitle(), QStringLiteral("Fornecedor"));
    // Starts a new record on the record page; the line edits below belong to it.
    j.clicar(QStringLiteral("actInserir"));
    const QList<std::pair<const char *, QString>> valores {
        {"forn_tx_nome", QStringLiteral("Zeta Materiais de Construção Ltda")},
        {"forn_tx_fantasia", QStringLiteral("Zeta Materiais")},
        {"forn_nr_cnpj_cpf", cnpj},
        {"forn_nr_cep", cep},
        {"forn_tx_bairro", QStringLiteral("Centro")},
        {"forn_tx_cidade", QStringLiteral("São Paulo")},
        {"forn_sg_estado", QStringLiteral("SP")},
        {"forn_tx_pais", QStringLiteral("Brasil")},
    };
    // Every edit is looked up by its field name, so a renamed widget fails here with that name as
    // the message.
    for (const auto &[nome, texto] : valores) {
        auto *e = j.widget<QLineEdit>(QLatin1String(nome));
        QVERIFY2(e, nome);
        e->setFocus();
        // Home puts the cursor at the start of the edit, so the typed text fills a mask from its
        // first position.
        QTest::keyClick(e, Qt::Key_Home);
        digitar(e, texto);
    }
    j.clicar(QStringLiteral("actSalvar"));
    // An invalid row checks the message, that nothing is stored, and that the record stays
    // pending, then closes the window without saving.
    if (!mensagem.isEmpty()) {
        QCOMPARE(mensagens.textos(), QStringList {mensagem});
        QCOMPARE(m_srv->contar(QStringLiteral("tb_fornecedor")), antes);
        // the record stays for the user to correct
        QVERIFY(j.habilitada(QStringLiteral("actSalvar")));
        fecharJanela(j.janela());
        return;
    }
    // On failure, the unexpected messages are printed joined by " | ".
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    // A disabled Save after a successful save shows no change is left pending.
    QVERIFY(!j.habilitada(QStringLiteral("actSalvar")));
    // The new supplier gets code 5, the next after suppliers 1 to 4 used throughout this file, and
    // its C.N.P.J. and CEP are stored as bare digits without the mask.
    QCOMPARE(linhas(QStringLiteral("SELECT forn_nr_codigo, forn_nr_cnpj_cpf, forn_nr_cep FROM "
                                   "tb_fornecedor WHERE forn_tx_fantasia = 'Zeta Materiais'")),
        QStringList {QStringLiteral("5 12345678000190 01001000")});
    fecharJanela(j.janela());
}

// Supplier 4 gets VOSK 1 through the group picker (VOSK 1 twice, and its own VOSK 4, are
// refused with the warning), then loses it through "Remover Insumo".
void TstJanelasColeta::relacaoPeloSeletor()
{
    RegistroMensagens mensagens;
    // Re-reads the server on each call, so each comparison sees the relation as stored at that
    // moment.
    const auto relacao = [this] {
        return linhas(QStringLiteral("SELECT font_sg_fonte, insu_nr_codigo FROM "
                                     "tb_fornecedor_insumo WHERE forn_nr_codigo = 4 ORDER BY 2"))
            .join(u',');
    };
    // Starting state from the fixture: supplier 4 relates to VOSK 4 and VOSK 8.
    QCOMPARE(relacao(), QStringLiteral("VOSK 4,VOSK 8"));
    auto *janela = new TRelFornInsuForm(m_broker);
    abrirJanela(janela);
    Piloto j(janela);
    const QString fornecedores = QStringLiteral("gridFornecedor");
    const QString insumos = QStringLiteral("gridFornecedorInsumo");
    const QString fornecedor = QStringLiteral("forn_nr_codigo");
    const QString codigo = QStringLiteral("insu_nr_codigo");
    QTRY_VERIFY(j.linhas(fornecedores) > 0);
    // Insert stays disabled while the supplier grid is shown; it is enabled only once the inputs
    // of the chosen supplier are on screen.
    clicarCodigo(j, fornecedores, fornecedor, 4);
    QVERIFY(!j.habilitada(QStringLiteral("actInserir")));
    // Switches to the inputs of supplier 4, whose name "Serviços Gerais" appears in the label.
    j.pressionar(QStringLiteral("btnEditarInsumos"));
    QVERIFY(j.widget(insumos)->isVisible());
    QCOMPARE(j.linhas(insumos), 2);
    QVERIFY(j.texto(QStringLiteral("lblFornecedor")).contains(QStringLiteral("Serviços Gerais")));
    QVERIFY(j.habilitada(QStringLiteral("actInserir")));

    bool escolheu = false;
    // Registered before the picker is opened; escolheu, checked right after the press, shows the
    // handler ran.
    Piloto::aoAbrirDialogo([&escolheu](QWidget *d) {
        Piloto s(d);
        const QString grupo = QStringLiteral("gridInsumos");
        const QString codigo = QStringLiteral("insu_nr_codigo");
        // The group tree loads after the dialog opens, so the test waits for node 11 before
        // clicking it.
        QTRY_VERIFY(s.widget<shell::TDBTreeView>(QStringLiteral("treeGrupoInsumo"))->noDoId(11));
        s.clicarNo(QStringLiteral("treeGrupoInsumo"), 11);
        QTRY_VERIFY(s.linhas(grupo) > 0);
        clicarCodigo(s, grupo, codigo, 1);
        s.pressionar(QStringLiteral("btnAdicionar"));
        // This second add and the add of VOSK 4 below each raise the warning, which is why two
        // identical messages are expected and only one input ends up selected.
        s.pressionar(QStringLiteral("btnAdicionar")); // the same input again
        s.clicarNo(QStringLiteral("treeGrupoInsumo"), 21);
        QTRY_VERIFY(linhaDoCodigo(s, grupo, codigo, 4) >= 0);
        clicarCodigo(s, grupo, codigo, 4);
        s.pressionar(QStringLiteral("btnAdicionar")); // already the supplier's
        QCOMPARE(s.linhas(QStringLiteral("gridSelecionados")), 1);
        escolheu = true;
        s.pressionar(QStringLiteral("btnOK"));
    });
    // Confirming the picker stores the selected input at once: the relation query below needs no
    // Save.
    j.pressionar(QStringLiteral("btnAdicionarInsumos"));
    QVERIFY(escolheu);
    QCOMPARE(mensagens.textos(),
        QStringList(2, QStringLiteral("Insumo já selecionado, favor selecionar outro.")));
    // Only VOSK 1 was added; the refused inputs left the relation as it was.
    QCOMPARE(relacao(), QStringLiteral("VOSK 1,VOSK 4,VOSK 8"));
    QCOMPARE(j.linhas(insumos), 3);

    // the row of VOSK 4 shows its collection description
    QVERIFY(!j.celula(insumos, linhaDoCodigo(j, insumos, codigo, 4),
                  QStringLiteral("insu_tx_descricao_coleta"))
                 .isEmpty());
    // The row of VOSK 1 is made current so the removal acts on it.
    clicarCodigo(j, insumos, codigo, 1);
    mensagens.limpar();
    // Removal asks first; the recorded question, and the relation read back without VOSK 1, show
    // it went ahead.
    j.pressionar(QStringLiteral("btnRemoverInsumo"));
    QCOMPARE(mensagens.textos(),
        QStringList {QStringLiteral("Deseja realmente remover o insumo da lista?")});
    QCOMPARE(relacao(), QStringLiteral("VOSK 4,VOSK 8"));

    // Going back to the supplier grid keeps supplier 4 as the current row.
    j.pressionar(QStringLiteral("btnExibirFornecedor"));
    QVERIFY(j.widget(fornecedores)->isVisible());
    QCOMPARE(j.celulaAtual(fornecedores, fornecedor).toInt(), 4);
    fecharJanela(j.janela());
}

// The input page: VOSK 2 found through the search, its suppliers (Mega Obras, electronic, in
// green); a new supplier row posted with an empty factor takes the input's factor, a factor
// typed stays.
void TstJanelasColeta::relacaoPorInsumo()
{
    RegistroMensagens mensagens;
    auto *janela = new TRelFornInsuForm(m_broker);
    abrirJanela(janela);
    Piloto j(janela);
    const QString g = QStringLiteral("gridInsumoFornecedor");
    const QString fornecedor = QStringLiteral("forn_nr_codigo");
    QTRY_VERIFY(j.linhas(QStringLiteral("gridFornecedor")) > 0);
    // A real mouse click on the centre of the second tab, rather than a direct page change, so the
    // tab bar's own handling runs.
    QTabBar *abas = j.widget<QTabWidget>(QStringLiteral("pgcFornInsu"))->tabBar();
    QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(1).center());
    QCOMPARE(j.paginaAtual(QStringLiteral("pgcFornInsu")), QStringLiteral("tabInsumo"));
    // The search text is given before the button is pressed, so the search opened by
    // btnLocalizarInsumo is answered with it.
    Piloto::responderPesquisa(QStringLiteral("Areia média"));
    j.pressionar(QStringLiteral("btnLocalizarInsumo"));
    QVERIFY(j.texto(QStringLiteral("lblInsumo")).contains(QStringLiteral("Areia média lavada")));
    // VOSK 2 starts with three related suppliers.
    QCOMPARE(j.linhas(g), 3);
    auto *grade = j.widget<widgets::DBGrid>(g);
    // Text colour of column 1 in the row of the given supplier, read from the grid's own cell
    // style.
    const auto cor = [&](int codigo) {
        return grade
            ->estiloDaCelula(
                grade->model()->index(linhaDoCodigo(j, g, fornecedor, codigo), 1), false)
            .texto;
    };
    // Supplier 3, Mega Obras, is electronic and drawn in dark green; supplier 1 is not.
    QCOMPARE(cor(3), QColor(Qt::darkGreen));
    QVERIFY(cor(1) != QColor(Qt::darkGreen));
    // Save is disabled until a row is changed.
    QVERIFY(!j.widget(QStringLiteral("btnSalvar"))->isEnabled());

    const auto relacao = [this] {
        return linhas(QStringLiteral("SELECT frin_sg_unidade_coleta, frin_vl_fator_conversao "
                                     "FROM tb_fornecedor_insumo WHERE forn_nr_codigo = 4 AND "
                                     "font_sg_fonte = 'VOSK' AND insu_nr_codigo = 2"));
    };
    // Down on the last row appends a new one, taking the grid from 3 rows to 4.
    j.clicarLinha(g, j.linhas(g) - 1);
    j.tecla(g, Qt::Key_Down);
    QCOMPARE(j.linhas(g), 4);
    // Typing code 4 makes the grid fill in that supplier's name in the row.
    j.digitarCelula(g, fornecedor, QStringLiteral("4"));
    QCOMPARE(
        j.celulaAtual(g, QStringLiteral("forn_tx_fantasia")), QStringLiteral("Serviços Gerais"));
    // An empty factor is posted on purpose; the stored row shows 1.0000, the factor taken from the
    // input.
    j.digitarCelula(g, QStringLiteral("frin_vl_fator_conversao"), QString());
    j.pressionar(QStringLiteral("btnSalvar"));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(relacao(), QStringList {QStringLiteral("m3 1.0000")});
    // The same row edited again with a typed factor of 2, which is stored as typed.
    clicarCodigo(j, g, fornecedor, 4);
    j.digitarCelula(g, QStringLiteral("frin_vl_fator_conversao"), QStringLiteral("2"));
    j.pressionar(QStringLiteral("btnSalvar"));
    QCOMPARE(relacao(), QStringList {QStringLiteral("m3 2.0000")});
    fecharJanela(j.janela());
}

// From the relation window opened by its menu entry: "&Alterar Insumo" shows the inputs window
// modally in change mode (Desfazer closes it), "E&xibir Serviços" the input's where-used list.
void TstJanelasColeta::relacaoAbreJanelaDeInsumos()
{
    RegistroMensagens mensagens;
    // A separate main window with its own login as user "menu", so the main window's broker, not
    // m_broker, serves the windows it opens.
    shell::TMainForm principal;
    EntrarComBroker(
        principal.ConnectionBroker(), *m_srv, QStringLiteral("menu"), QStringLiteral("ro_coleta"));
    // The inputs window reads the role from the session, as after a login.
    const QString perfilAntes = shell::Sessao().UsuarioPerfil;
    shell::Sessao().UsuarioPerfil = QStringLiteral("ro_coleta");
    const auto restaurar
        = qScopeGuard([perfilAntes] { shell::Sessao().UsuarioPerfil = perfilAntes; });
    RegistrarJanelasColeta(principal);
    RegistrarJanelasPrecos(principal);
    // Collector rights on the central installation, the combination entradasDoMenu shows reaches
    // the relation entry.
    principal.aplicarDireitos(shell::DireitosDoPerfil(QStringLiteral("ro_coleta"), true));
    exibir(&principal);
    // Closes every subwindow on any exit, so windows of this main window do not outlive it.
    const auto fechar = qScopeGuard([&principal] {
        for (QMdiSubWindow *s : principal.mdiArea()->subWindowList())
            s->close();
    });
    // Opened through the menu action, the way a user would, rather than by constructing the form.
    principal.acao(QStringLiteral("actRelacaoFornecedorInsumo"))->trigger();
    // The form is found by its object name among the main window's windows.
    Piloto j(principal.formulario(QStringLiteral("RelFornInsuForm")));
    QVERIFY(j.aberta());
    QTRY_VERIFY(j.linhas(QStringLiteral("gridFornecedor")) > 0);
    j.mostrarPagina(QStringLiteral("pgcFornInsu"), QStringLiteral("tabInsumo"));
    Piloto::responderPesquisa(QStringLiteral("Areia média"));
    j.pressionar(QStringLiteral("btnLocalizarInsumo"));
    QVERIFY(j.widget(QStringLiteral("btnAlterarInsumo"))->isEnabled());
    QVERIFY(j.widget(QStringLiteral("btnExibirServicos"))->isEnabled());

    // The window enters change mode once shown; it is given up to two seconds.
    bool editando = false;
    // Ticks spent waiting; 40 ticks of 50 ms give the two seconds of the comment above.
    int vezes = 0;
    QTimer vigia;
    // The press below does not return while the modal inputs window is open, so this timer, firing
    // inside that window's event loop, is what drives and closes it.
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() != QLatin1String("InsumoForm") || !w->isVisible())
                continue;
            PilotoInsumo edicao(qobject_cast<TInsumoForm *>(w));
            // Keeps waiting while the window is not in change mode and fewer than 40 ticks have
            // passed.
            if (!edicao.editando() && ++vezes < 40)
                return;
            // Stopped before acting, so the window is handled once.
            vigia.stop();
            editando = edicao.editando();
            if (editando)
                edicao.clicar(QStringLiteral("actDesfazer"));
            else
                w->close();
        }
    });
    // Started before the press, because the press blocks until the modal window closes.
    vigia.start(50);
    j.pressionar(QStringLiteral("btnAlterarInsumo"));
    QVERIFY(editando);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));

    j.pressionar(QStringLiteral("btnExibirServicos"));
    // After the list is shown, an inputs window is among the main window's forms; closing it at
    // the end must take the list along.
    QWidget *insumos = principal.formulario(QStringLiteral("InsumoForm"));
    QVERIFY(insumos);
    // The where-used list is a window of the main window's area, in its middle, whole.
    QWidget *lista = principal.formulario(QStringLiteral("InsumoComposicaoForm"));
    QVERIFY(lista);
    QTRY_VERIFY(lista->isVisible());
    // The list's parent is its MDI frame, whose geometry is checked against the area.
    auto *moldura = qobject_cast<QMdiSubWindow *>(lista->parentWidget());
    QVERIFY(moldura);
    const QRect area = principal.mdiArea()->viewport()->rect();
    // Centres may differ by fewer than 4 pixels, to allow for rounding when the frame is centred.
    QVERIFY(area.contains(moldura->geometry()));
    QVERIFY((moldura->geometry().center() - area.center()).manhattanLength() < 4);
    // The hint is capped at the area size, so a hint larger than the area does not fail the check;
    // a 900x700 hint in an 800x600 area requires only 800x600.
    const QSize minimo = moldura->minimumSizeHint().boundedTo(area.size());
    QVERIFY2(moldura->width() >= minimo.width() && moldura->height() >= minimo.height(),
        qPrintable(QStringLiteral("%1x%2 < %3x%4")
                       .arg(moldura->width())
                       .arg(moldura->height())
                       .arg(minimo.width())
                       .arg(minimo.height())));
    // Asked again, the same list comes to the front; it goes with the inputs window.
    j.pressionar(QStringLiteral("btnExibirServicos"));
    // The second press brings the same frame to the front instead of opening another.
    QCOMPARE(principal.mdiArea()->activeSubWindow(), moldura);
    // Counts the frames holding a where-used list; exactly one must exist after both presses.
    int listas = 0;
    for (QMdiSubWindow *s : principal.mdiArea()->subWindowList())
        listas += s->widget() && s->widget()->objectName() == QLatin1String("InsumoComposicaoForm")
            ? 1
            : 0;
    QCOMPARE(listas, 1);
    // QPointer turns null once the frame is deleted.
    QPointer<QMdiSubWindow> guarda(moldura);
    fecharJanela(insumos);
    // Polled, because the frame may be deleted only after pending events run.
    QTRY_VERIFY(!guarda);
}

// Three inputs of group 21 to suppliers 2 and 4, where 4 already has VOSK 4: five new pairs.
void TstJanelasColeta::alocacaoMultipla()
{
    RegistroMensagens mensagens;
    // Count taken before allocating; the test checks the difference, so earlier tests' pairs do
    // not matter.
    const qint64 antes = m_srv->contar(QStringLiteral("tb_fornecedor_insumo"));
    auto *janela = new TAlocInsumoFornecedorForm(m_broker);
    abrirJanela(janela);
    Piloto j(janela);
    const QString fornecedores = QStringLiteral("gridFornecedor");
    // The group tree loads asynchronously; node 21 must exist before it can be clicked.
    QTRY_VERIFY(j.widget<shell::TDBTreeView>(QStringLiteral("treeGrupoInsumo"))->noDoId(21));
    j.clicarNo(QStringLiteral("treeGrupoInsumo"), 21);
    // Group 21 holds three inputs, VOSK 4, 5 and 7, as the query below shows.
    QTRY_COMPARE(j.linhas(QStringLiteral("gridInsumo")), 3);
    QVERIFY(j.texto(QStringLiteral("lblGrupo")).startsWith(QStringLiteral("GRUPO DE ORIGEM: ")));
    // All three input rows are marked for allocation.
    j.marcar(QStringLiteral("gridInsumo"), {0, 1, 2});
    // Typing "dep" in the name filter makes supplier 2, Depósito Central, the current row.
    j.escrever(QStringLiteral("edtNome"), QStringLiteral("dep"));
    QCOMPARE(j.celulaAtual(fornecedores, QStringLiteral("forn_nr_codigo")).toInt(), 2);
    clicarCodigo(j, fornecedores, QStringLiteral("forn_nr_codigo"), 2);
    // Ctrl adds supplier 4 to the marking; the label then lists both names, each followed by ", ".
    clicarCodigo(j, fornecedores, QStringLiteral("forn_nr_codigo"), 4, Qt::ControlModifier);
    QCOMPARE(j.texto(QStringLiteral("lblFornecedores")),
        QStringLiteral("Depósito Central, Serviços Gerais, "));
    j.pressionar(QStringLiteral("btnAlocar"));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    // 3 inputs times 2 suppliers give 6 pairs; supplier 4 already had VOSK 4, so 5 rows are new.
    QCOMPARE(m_srv->contar(QStringLiteral("tb_fornecedor_insumo")), antes + 5);
    QCOMPARE(linhas(QStringLiteral("SELECT forn_nr_codigo, insu_nr_codigo FROM "
                                   "tb_fornecedor_insumo WHERE insu_nr_codigo IN (4, 5, 7) AND "
                                   "forn_nr_codigo IN (2, 4) ORDER BY 1, 2")),
        QStringList({"2 4", "2 5", "2 7", "4 4", "4 5", "4 7"}));
    // A second allocation of the same pairs adds no rows.
    j.pressionar(QStringLiteral("btnAlocar")); // again: every pair exists
    QCOMPARE(m_srv->contar(QStringLiteral("tb_fornecedor_insumo")), antes + 5);
    fecharJanela(j.janela());
}

// April 2024 opened (it becomes the installation's open period, so this runs last): the grid
// lists open periods only, the key is the user's.
void TstJanelasColeta::aberturaDoPeriodo()
{
    RegistroMensagens mensagens;
    auto *janela = new TAberturaColetaForm(m_broker);
    abrirJanela(janela);
    Piloto j(janela);
    const QString g = QStringLiteral("gridTodos");
    // Only March is open; closed periods are not listed.
    QTRY_COMPARE(j.linhas(g), 1); // March; January and February are closed
    j.clicar(QStringLiteral("actInserir"));
    j.digitarCelula(g, QStringLiteral("peri_nr_ano"), QStringLiteral("2024"));
    j.escolherNaCelula(g, QStringLiteral("peri_nr_mes"), QStringLiteral("Abril"));
    j.digitarCelula(g, QStringLiteral("peri_nr_ordem"), QStringLiteral("1"));
    // The date is typed as digits into the cell's mask; the query below reads back day 1.
    j.digitarCelula(g, QStringLiteral("peri_dt_abertura"), QStringLiteral("01042024080000"));
    j.digitarCelula(g, QStringLiteral("peri_pr_juros"), QStringLiteral("12"));
    // Decimal typed with a comma, stored as 120.5000.
    j.digitarCelula(g, QStringLiteral("peri_pr_encargo_social"), QStringLiteral("120,5"));
    j.clicar(QStringLiteral("actSalvar"));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    // Exactly one open row for April 2024, with the order, interest, charges and day as typed.
    QCOMPARE(linhas(QStringLiteral("SELECT peri_nr_ordem, peri_pr_juros, peri_pr_encargo_social, "
                                   "EXTRACT(DAY FROM peri_dt_abertura) FROM tb_periodo WHERE "
                                   "peri_nr_ano = 2024 AND peri_nr_mes = 4 AND "
                                   "peri_dt_fechamento IS NULL")),
        QStringList {QStringLiteral("1 12.00 120.5000 1")});
    // Saving the period also moves the open period in tb_config to April, order 1; later tests
    // would then see April, which is why this slot runs last.
    QCOMPARE(linhas(QStringLiteral("SELECT conf_nr_ano_aberto, conf_nr_mes_aberto, "
                                   "conf_nr_ordem_aberto FROM tb_config")),
        QStringList {QStringLiteral("2024 4 1")});
    fecharJanela(j.janela());
}

// Supplier 1 gets a price for VOSK 6; Mega Obras (electronic) has VOSK 1 retyped: only that
// quote becomes manual; an erased price deletes its quote; the history shows the new prices
// per kilogram, the stressed supplier in bold.
void TstJanelasColeta::coletaManualEHistorico()
{
    RegistroMensagens mensagens;
    auto *janela = new TColetaPrecoFornecedorForm(m_broker);
    // Fixed clock, so a quote saved in this test gets day 10 as its collection date.
    janela->DefinirRelogio([] { return Dia10; });
    abrirJanela(janela);
    Piloto j(janela);
    const QString coleta = QStringLiteral("gridColeta");
    const QString fornecedores = QStringLiteral("gridFornecedor");
    const QString insumo = QStringLiteral("insu_nr_codigo");
    const QString fornecedor = QStringLiteral("forn_nr_codigo");
    const QString preco = QStringLiteral("frip_vl_unitario");
    const auto salvar = [&j] { return j.widget(QStringLiteral("btnSalvar"))->isEnabled(); };
    QTRY_VERIFY(j.linhas(coleta) > 0);
    // The window opens on the open period of the fixture, March 2024, order 1.
    QCOMPARE(j.texto(QStringLiteral("lblPeriodo")), QStringLiteral("Período: março/2024-1"));
    QVERIFY(!salvar());
    // The first supplier shown is supplier 1.
    QCOMPARE(j.celulaAtual(fornecedores, fornecedor).toInt(), 1);

    // supplier 1: a new price for VOSK 6
    clicarCodigo(j, coleta, insumo, 6);
    // A price typed with a decimal comma enables Save.
    j.digitarCelula(coleta, preco, QStringLiteral("30,50"));
    QVERIFY(salvar());
    // Moves to VOSK 1 before saving; after the save, the current row is back on VOSK 1.
    clicarCodigo(j, coleta, insumo, 1);
    j.pressionar(QStringLiteral("btnSalvar"));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    // Only VOSK 6 is new, manual and dated day 10; the quotes for VOSK 1 and 2 keep day 5.
    QCOMPARE(cotacoes(1), QStringLiteral("1 M 45.00 5 | 2 M 62.00 5 | 6 M 30.50 10"));
    QVERIFY(!salvar());
    QCOMPARE(j.celulaAtual(coleta, insumo).toInt(), 1); // back on it

    // Mega Obras: VOSK 1 retyped; VOSK 2 stays electronic
    clicarCodigo(j, fornecedores, fornecedor, 3);
    // Supplier 3 has quotes for two inputs.
    QCOMPARE(j.linhas(coleta), 2);
    clicarCodigo(j, coleta, insumo, 1);
    j.digitarCelula(coleta, preco, QStringLiteral("43,00"));
    // a supplier with unsaved prices is not left
    clicarCodigo(j, fornecedores, fornecedor, 2);
    // Clicking supplier 2 with an unsaved price leaves supplier 3 current.
    QCOMPARE(j.celulaAtual(fornecedores, fornecedor).toInt(), 3);
    j.pressionar(QStringLiteral("btnSalvar"));
    // Only the retyped quote turns manual (M, 43.00) and keeps its day 4; VOSK 2 stays electronic
    // at 75.00.
    QCOMPARE(cotacoes(3), QStringLiteral("1 M 43.00 4 | 2 E 75.00 4"));

    // Depósito Central: VOSK 3's price erased, then a change undone
    clicarCodigo(j, fornecedores, fornecedor, 2);
    clicarCodigo(j, coleta, insumo, 3);
    // An empty price is typed on purpose; after saving, supplier 2's quote for VOSK 3 is gone.
    j.digitarCelula(coleta, preco, QString());
    j.pressionar(QStringLiteral("btnSalvar"));
    QCOMPARE(cotacoes(2), QStringLiteral("1 M 0.88 6 | 2 M 58.00 6"));
    clicarCodigo(j, coleta, insumo, 2);
    j.digitarCelula(coleta, preco, QStringLiteral("99,00"));
    mensagens.limpar();
    // Undo asks first; the 99,00 just typed is discarded and Save becomes disabled.
    j.pressionar(QStringLiteral("btnDesfazer"));
    QCOMPARE(mensagens.textos(),
        QStringList {QStringLiteral(
            "Deseja realmente desfazer todas as alterações após o último salvamento?")});
    QVERIFY(!salvar());
    QCOMPARE(cotacoes(2), QStringLiteral("1 M 0.88 6 | 2 M 58.00 6"));
    // The grid shows the stored price again, written with a comma.
    QCOMPARE(j.celulaAtual(coleta, preco), QStringLiteral("58,00"));
    fecharJanela(j.janela());

    // the history of VOSK 1 in March, per kilogram (relation factors 50 and 1)
    THistoricoColetaForm h(m_broker);
    h.Carregar(fixtures::Vosk(1), QStringLiteral("cimento"), fixtures::Marco2024, 1, 3);
    const Piloto historico(&h);
    const QString g = QStringLiteral("gridHistorico");
    // The input's code is shown zero-padded with its source, 00001/VOSK.
    QCOMPARE(historico.texto(QStringLiteral("edtCodigo")), QStringLiteral("00001/VOSK"));
    QStringList linhasHistorico;
    for (int i = 0; i < historico.linhas(g); ++i)
        linhasHistorico << QString::number(historico.celula(g, i, fornecedor).toInt()) + u' '
                + historico.celula(g, i, QStringLiteral("preco_coletado"));
    // Per kilogram: supplier 1's 45.00 with factor 50 gives 0,90, supplier 3's new 43.00 gives
    // 0,86, and supplier 2's 0.88 with factor 1 stays 0,88.
    QCOMPARE(linhasHistorico, QStringList({"1 0,90", "2 0,88", "3 0,86"}));
    auto *grade = historico.widget<widgets::DBGrid>(g);
    // Row 2, supplier 3, is bold; row 0, supplier 1, is not.
    QVERIFY(grade->estiloDaCelula(grade->model()->index(2, 1), false).negrito);
    QVERIFY(!grade->estiloDaCelula(grade->model()->index(0, 1), false).negrito);
}

// Closing the window with an unsaved price asks; Cancel keeps it open with the price.
void TstJanelasColeta::fornecedorComAlteracaoNaoSai()
{
    RegistroMensagens mensagens;
    auto *janela = new TColetaPrecoFornecedorForm(m_broker);
    janela->DefinirRelogio([] { return Dia10; });
    abrirJanela(janela);
    Piloto j(janela);
    const QString coleta = QStringLiteral("gridColeta");
    QTRY_VERIFY(j.linhas(coleta) > 0);
    // The first supplier is current, so this is supplier 1's quote for VOSK 2, stored as 62.00.
    clicarCodigo(j, coleta, QStringLiteral("insu_nr_codigo"), 2);
    j.digitarCelula(coleta, QStringLiteral("frip_vl_unitario"), QStringLiteral("70,00"));
    // The next question the window asks is answered with Cancel.
    mensagens.respostas = {shell::BotaoCancelar};
    j.janela()->close();
    // Cancel stops the close: the window is still open and visible with its unsaved price.
    QVERIFY(j.aberta());
    QVERIFY(j.janela()->isVisible());
    QCOMPARE(mensagens.textos(),
        QStringList {QStringLiteral("Foram feitas algumas modificações que ainda não foram "
                                    "salvas, deseja salvá-las antes de sair?")});
    // No closes the window without saving.
    mensagens.respostas = {shell::BotaoNao};
    j.janela()->close();
    QTRY_VERIFY(!j.aberta());
    // Supplier 1's quote for VOSK 2 is still 62.00 from day 5, so the typed 70,00 was not stored.
    QCOMPARE(cotacoes(1).split(QStringLiteral(" | ")).at(1), QStringLiteral("2 M 62.00 5"));
}

// Creates the application and runs the private slots in order; the moc include follows because the
// Q_OBJECT class is declared in this file.
QTEST_MAIN(TstJanelasColeta)
#include "tst_janelas_coleta.moc"
