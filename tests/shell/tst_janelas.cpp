// Windows in the main window: opened once from their entries, the active one's Edit menu in the
// menu bar; the connection monitor over the real server.

#include "client/data/ClientDataSet.h"
#include "client/shell/ChildFrm.h"
#include "client/shell/Direitos.h"
#include "client/shell/MainFrm.h"
#include "client/shell/MonitorConexaoFrm.h"
#include "client/shell/gvFormIntegrator.h"
#include "tests/shell/ClienteDeTeste.h"
#include "tests/shell/RegistroMensagens.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

using namespace vosk;
using namespace vosk::shell;

namespace {

// Minimal child form. Its title is set through gvFormIntegrator, and menuEditarDaJanelaAtiva
// checks that the window title and Edit menu follow it.
class TJanelaTeste : public TChildForm
{
public:
    explicit TJanelaTeste(const QString &titulo)
    {
        gvFormIntegrator->Titulo = titulo;
        Corpo()->addWidget(new QTableView); // something to fill the room, as a list has
    }
};

// Texts of the menu bar's top-level menus, in order, so a test can see where the active window's
// Edit menu sits.
QStringList menusDaBarra(TMainForm &janela)
{
    QStringList m;
    for (QAction *a : janela.menuBar()->actions())
        m << a->text();
    return m;
}

} // namespace

class TstJanelas : public QObject
{
    Q_OBJECT
private slots:
    void entradasDasJanelas();
    void menuEditarDaJanelaAtiva();
    void monitorDeConexoes();
};

// Even for the administrator, entries with no window registered in this bare window stay disabled.
// ro_orcamento loses user management but keeps actEmpreendedor.
void TstJanelas::entradasDasJanelas()
{
    TMainForm janela;
    janela.aplicarDireitos(DireitosDoPerfil("ro_admin", false));
    for (const char *acao : {"actUsuario", "actEmpreendedor", "actPreferencias",
             "actMonitorConexao", "actAlterarSenha"})
        QVERIFY2(janela.entradaHabilitada(acao), acao);
    for (const char *acao : {"actInsumo", "actFonte", "actEmpreendimento", "actModeloBDI"})
        QVERIFY2(!janela.entradaHabilitada(acao), acao);
    janela.aplicarDireitos(DireitosDoPerfil("ro_orcamento", false));
    QVERIFY(!janela.entradaHabilitada("actUsuario"));
    QVERIFY(janela.entradaHabilitada("actEmpreendedor"));
}

void TstJanelas::menuEditarDaJanelaAtiva()
{
    RegistroMensagens mensagens;
    TMainForm janela;
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    janela.aplicarDireitos(DireitosDoPerfil("ro_admin", false));
    QPointer<TChildForm> fontes, indices;
    // The factories store each new form in a QPointer. The pointer becomes null when its form is
    // deleted, and the close checks below depend on that.
    janela.registrarJanela("actFonte", [&] { return fontes = new TJanelaTeste("Fontes"); });
    janela.registrarJanela("actIndice", [&] { return indices = new TJanelaTeste("Índice"); });

    janela.resize(1200, 900);
    janela.acao("actFonte")->trigger();
    QVERIFY(fontes);
    // A new window opens roomy, whatever little its own controls ask for.
    QVERIFY(fontes->parentWidget()->width() >= janela.mdiArea()->viewport()->width() * 3 / 4);
    // Polls, because the window's menu may appear in the menu bar only after events have been
    // processed.
    QTRY_VERIFY(menusDaBarra(janela).contains("Fontes"));
    const QStringList comFontes = menusDaBarra(janela);
    // The active window's menu sits immediately before the "&Janela" menu.
    QCOMPARE(comFontes.indexOf("Fontes") + 1, comFontes.indexOf("&Janela"));
    QCOMPARE(fontes->windowTitle(), QStringLiteral("Fontes"));

    janela.acao("actIndice")->trigger();
    QTRY_VERIFY(menusDaBarra(janela).contains(QStringLiteral("Índice")));
    // Only the active window's menu is in the bar; activating Índice removed the menu of Fontes.
    QVERIFY(!menusDaBarra(janela).contains("Fontes"));

    janela.acao("actFonte")->trigger(); // the open one comes forward
    QTRY_VERIFY(menusDaBarra(janela).contains("Fontes"));
    // Triggering an entry whose window is already open adds no new subwindow, so there are still
    // two.
    QCOMPARE(janela.mdiArea()->subWindowList().size(), 2);

    // Closed by their own "Fechar" (one of them maximized), they leave no empty frame behind.
    fontes->parentWidget()->showMaximized();
    // One form is closed through its own "actFechar" action while maximized, the other by a direct
    // close().
    parte<QAction>(fontes, "actFechar")->trigger();
    indices->close();
    // Both QPointers are null only after both forms have been deleted.
    QTRY_VERIFY(!fontes && !indices);
    QTRY_COMPARE(janela.mdiArea()->subWindowList().size(), 0);
    QVERIFY(!menusDaBarra(janela).contains("Fontes"));
    QVERIFY(!menusDaBarra(janela).contains(QStringLiteral("Índice")));
    QVERIFY(mensagens.itens.isEmpty());
}

// Needs a real server through ClienteDeTeste. The extra login gives the monitor at least two
// connection rows.
void TstJanelas::monitorDeConexoes()
{
    ClienteDeTeste cliente;
    QVERIFY2(cliente.pronto(), qPrintable(cliente.erro()));
    cliente.entrarComo(ClienteDeTeste::Usuario, ClienteDeTeste::Senha); // a second connection
    TMonitorConexaoForm monitor(cliente.broker());
    QVERIFY(exibir(&monitor));
    data::ClientDataSet &c = *parte<data::ClientDataSet>(&monitor, "cdsConexao");
    QVERIFY(c.recordCount() >= 2);
    // Rows must come newest first: each DataEntrada is no later than the one before it.
    QDateTime anterior = c.fieldByName("DataEntrada")->asDateTime();
    for (c.next(); !c.eof(); c.next()) {
        QVERIFY(c.fieldByName("DataEntrada")->asDateTime() <= anterior);
        anterior = c.fieldByName("DataEntrada")->asDateTime();
    }
    // CorDaConexao maps the value 0 to blue and 3 to red.
    QCOMPARE(CorDaConexao(0), QColor(Qt::blue));
    QCOMPARE(CorDaConexao(3), QColor(Qt::red));
    // The monitor has no edit operations, so its Edit menu is hidden.
    QVERIFY(!monitor.menuEditar()->menuAction()->isVisible());
}

QTEST_MAIN(TstJanelas)
#include "tst_janelas.moc"
