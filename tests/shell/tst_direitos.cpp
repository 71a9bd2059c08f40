/*
 * Tests the rights tables that DireitosDoPerfil and DireitosSemLogin build, and how TMainForm
 * applies them to its menus, entries and tool bar. In porPerfil_data each row's expectation is a
 * string with one letter per name in Sondadas; estadoDaLetra turns each letter into the
 * EstadoEntrada that the table must hold. The window tests call registrarJanela before or after
 * aplicarDireitos, because an entry is enabled only when the rights grant it and a window has been
 * registered for it. Each slot builds its own TMainForm, so no window state carries from one test
 * to the next.
 */
#include "client/shell/Acoes.h"
#include "client/shell/Direitos.h"
#include "client/shell/Icones.h"
#include "client/shell/MainFrm.h"
#include "tests/shell/RegistroMensagens.h"

#include <QAction>
#include <QSet>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace vosk::shell;

namespace {

// Administration entries; semLogin checks that every one of them is disabled before a login.
const QStringList Administracao = {"actUsuario", "actPreferencias", "actAtualizacaoBaseDados"};
const QStringList Coleta
    = {"actReabilitacaoInsumo", "actReabilitacaoServico", "actAlocInsumoGrupo"};
// Entries whose visibility, not their enabled state, follows the rights; semLogin checks that all
// of them are hidden.
const QStringList VisiveisColeta
    = {"mnuColeta", "mnuRelatoriosColeta", "tbPreferencias", "actPublicaInternet"};
// porPerfil checks that each of these is shown and enabled for every role row, and semLogin checks
// that each is disabled without a login.
const QStringList Catalogo = {"actInsumo", "actInsumoDuvakNuva", "actServico",
    "actServicoDuvakNuva", "actEmpreendedor", "actFonte", "actIndice", "actGrupoInsumo",
    "actGrupoServico", "actEspecificacao", "actModeloBDI", "actAdminLocal01", "actAdminLocal02",
    "actAdminLocal03", "actFrete", "actModeloEncargoSocial", "actModeloEncargoSocial2",
    "actAlterarSenha", "actMonitorConexao", "actEmpreendimento", "actExportacaoBaseDados",
    "actRptTabelaPrecosInsumo", "actRptRelacaoGrupoServicos"};

// The entries each row states, in this order.
const QStringList Sondadas = {"actUsuario", "actPreferencias", "actAtualizacaoBaseDados",
    "actReorganizacaoServico", "actReabilitacaoInsumo", "actAlocInsumoGrupo", "mnuColeta",
    "mnuRelatoriosColeta", "tbPreferencias", "actPublicaInternet", "actInsumo", "actEmpreendimento",
    "actFornecedor", "actRptAnaliseLicitacao"};

// One letter per entry of Sondadas: E shown and enabled, d shown and disabled, o hidden (and
// enabled), - hidden and disabled.
EstadoEntrada estadoDaLetra(QChar letra)
{
    // Builds {shown, enabled}: 'd' gives {true, false} and 'o' gives {false, true}; any other
    // letter, such as '-', gives {false, false}.
    return {letra == 'E' || letra == 'd', letra == 'E' || letra == 'o'};
}

} // namespace

class TstDireitos : public QObject
{
    Q_OBJECT

private slots:
    void porPerfil_data();
    void porPerfil();
    void semLogin();
    void janelaAplicaDireitos();
    void janelaAindaNaoDisponivel();
    void barraDeFerramentas();
};

// Columns: the role text as the server gives it, whether this is the central installation, and the
// expected letters in Sondadas order.
void TstDireitos::porPerfil_data()
{
    QTest::addColumn<QString>("perfil");
    QTest::addColumn<bool>("central");
    QTest::addColumn<QString>("esperado");
    // Written by hand from the rules of the rights: users, preferences and database update
    // for "ro_admin"; the calculation for "ro_admin" and "ro_servico"; the collection entries
    // (enabled) and menus, button and publishing (shown) only for those and "ro_coleta" on
    // the central installation, whatever the server's database kind; the catalogue for
    // everyone; the collection actions keep their design state inside their hidden menu; the
    // tender report stays hidden.
    // clang-format off
    QTest::newRow("admin, central")                  << "ro_admin"     << true  << "EEEEEEEEEEEEE-";
    // Traced: the first four E are the administration entries and the calculation; the two d are
    // actReabilitacaoInsumo and actAlocInsumoGrupo, kept shown but disabled inside a hidden menu;
    // the four o are the collection menus, button and publishing, hidden but enabled; the three E
    // are catalogue entries; the final - is the tender report.
    QTest::newRow("admin, elsewhere")                << "ro_admin"     << false << "EEEEddooooEEE-";
    QTest::newRow("service, central")                << "ro_servico"   << true  << "dddEEEEEEEEEE-";
    QTest::newRow("service, elsewhere")              << "ro_servico"   << false << "dddEddooooEEE-";
    QTest::newRow("collection, central")             << "ro_coleta"    << true  << "ddddEEEEEEEEE-";
    QTest::newRow("collection, elsewhere")           << "ro_coleta"    << false << "ddddddooooEEE-";
    QTest::newRow("budget, central")                 << "ro_orcamento" << true  << "ddddddooooEEE-";
    QTest::newRow("query, central")                  << "ro_consulta"  << true  << "ddddddooooEEE-";
    // The role is matched exactly as given, so "RO_ADMIN" gets only the rights that every role
    // has, the same row as ro_orcamento.
    QTest::newRow("role in capitals is not lowered") << "RO_ADMIN"     << true  << "ddddddooooEEE-";
    // clang-format on
}

void TstDireitos::porPerfil()
{
    QFETCH(QString, perfil);
    QFETCH(bool, central);
    QFETCH(QString, esperado);
    // Stops a malformed row early: a row shorter than Sondadas would make esperado.at(i) read past
    // its end, and a longer one would leave letters unchecked.
    QCOMPARE(esperado.size(), Sondadas.size());

    const Direitos d = DireitosDoPerfil(perfil, central);
    for (int i = 0; i < Sondadas.size(); ++i) {
        const EstadoEntrada e = d.at(Sondadas.at(i));
        QVERIFY2(e == estadoDaLetra(esperado.at(i)),
            qPrintable(QStringLiteral("%1: shown %2, enabled %3")
                           .arg(Sondadas.at(i))
                           .arg(e.visivel)
                           .arg(e.habilitado)));
    }
    for (const QString &n : Catalogo) // enabled for every role
        QVERIFY2(d.at(n) == estadoDaLetra('E'), qPrintable(n));
    // Every action name must appear exactly once in the table, so that no entry is left without a
    // state when the window applies it.
    for (const QString &n : NomesAcoes())
        QVERIFY2(d.count(n) == 1, qPrintable(n));
}

// Without a login only leaving works: catalogue, administration, collection and calculation
// entries are disabled, the collection entries are hidden, and only logout and quit stay enabled.
void TstDireitos::semLogin()
{
    const Direitos d = DireitosSemLogin();
    for (const QString &n : Catalogo + Administracao + Coleta)
        QVERIFY2(!d.at(n).habilitado, qPrintable(n));
    QVERIFY(!d.at("actReorganizacaoServico").habilitado);
    for (const QString &n : VisiveisColeta)
        QVERIFY2(!d.at(n).visivel, qPrintable(n));
    QVERIFY(d.at("actLogout").habilitado);
    QVERIFY(d.at("actSair").habilitado);
}

// Windows are registered for two entries first, because an entry with no window stays disabled
// whatever the rights say. actInsumo has none, so it is disabled even before any rights are
// applied.
void TstDireitos::janelaAplicaDireitos()
{
    TMainForm janela;
    for (const char *acao : {"actReabilitacaoInsumo", "actPreferencias"})
        janela.registrarJanela(acao, [] { return new QWidget; });
    QVERIFY(!janela.entradaHabilitada("actInsumo"));
    janela.aplicarDireitos(DireitosDoPerfil("ro_coleta", true));
    QVERIFY(janela.entradaVisivel("mnuColeta"));
    QVERIFY(janela.entradaVisivel("tbPreferencias"));
    QVERIFY(!janela.entradaHabilitada("tbPreferencias")); // mirrors actPreferencias
    QVERIFY(janela.entradaHabilitada("actReabilitacaoInsumo"));
    // Switching to an administrator outside the central installation hides every collection entry
    // again, but enables the preferences action that ro_coleta lacked.
    janela.aplicarDireitos(DireitosDoPerfil("ro_admin", false));
    QVERIFY(!janela.entradaVisivel("mnuColeta"));
    QVERIFY(!janela.entradaVisivel("mnuRelatoriosColeta"));
    QVERIFY(!janela.entradaVisivel("tbPreferencias"));
    QVERIFY(janela.entradaHabilitada("actPreferencias"));
    QVERIFY(!janela.entradaVisivel("actPublicaInternet"));
}

void TstDireitos::janelaAindaNaoDisponivel()
{
    // Records every message shown during the test; the last check expects none.
    RegistroMensagens mensagens;
    TMainForm janela;
    janela.aplicarDireitos(DireitosDoPerfil("ro_admin", false));
    QVERIFY2(!janela.entradaHabilitada("actFonte"), "no window registered for it yet");
    QVERIFY(janela.entradaHabilitada("actMonitorConexao"));

    // Counts the forms the factory builds. Two triggers must build only one, because the second
    // trigger brings the open form forward.
    int criadas = 0;
    janela.registrarJanela("actFonte", {"FonteForm", [&criadas] {
                                            ++criadas;
                                            return new QWidget;
                                        }});
    QVERIFY(janela.entradaHabilitada("actFonte"));
    janela.acao("actFonte")->trigger();
    janela.acao("actFonte")->trigger();
    QCOMPARE(criadas, 1);
    // The lookup finds the form registered as "FonteForm" when asked for "fonteform", so form
    // names are matched without regard to case.
    QVERIFY(janela.FormularioAberto("fonteform"));
    QVERIFY(!janela.FormularioAberto("InsumoForm"));
    // After a role change the registered catalogue entry stays enabled, while ro_consulta loses
    // the preferences action.
    janela.aplicarDireitos(DireitosDoPerfil("ro_consulta", false));
    QVERIFY(janela.entradaHabilitada("actFonte"));
    QVERIFY(!janela.entradaHabilitada("actPreferencias"));
    QVERIFY(mensagens.itens.isEmpty());
}

// Icons (our own drawings where the desktop's theme has none), tips that tell the entries
// apart, and a bar that fits a 1600-pixel screen.
void TstDireitos::barraDeFerramentas()
{
    // Each action that names an icon, meaning its icone string is not empty, must have an icon of
    // its own.
    for (const DefAcao &a : Acoes()) {
        if (*a.icone)
            QVERIFY2(TemIconeProprio(QString::fromLatin1(a.icone)), a.icone);
    }
    TMainForm janela;
    janela.aplicarDireitos(DireitosDoPerfil("ro_admin", true)); // every button shown
    janela.resize(1600, 900);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    auto *barra = janela.findChild<QToolBar *>(QStringLiteral("ToolBar"));
    QVERIFY(barra);
    // The bar's preferred width must fit the 1600-pixel window, so that no buttons move into Qt's
    // overflow menu.
    QVERIFY2(
        barra->sizeHint().width() <= 1600, qPrintable(QString::number(barra->sizeHint().width())));
    QStringList dicas;
    for (QToolButton *b : barra->findChildren<QToolButton *>()) {
        // Hidden buttons and Qt's overflow button are skipped, leaving only the buttons the rights
        // made visible.
        if (!b->isVisible() || b->objectName() == QLatin1String("qt_toolbar_ext_button"))
            continue;
        QVERIFY2(!b->icon().pixmap(24).isNull(), qPrintable(b->text()));
        QVERIFY2(!b->toolTip().isEmpty(), qPrintable(b->text()));
        dicas << b->toolTip();
    }
    // The administrator on the central installation shows 16 buttons; converting the tips to a set
    // and comparing sizes proves that no two tips are the same.
    QCOMPARE(dicas.size(), 16);
    QCOMPARE(QSet<QString>(dicas.begin(), dicas.end()).size(), dicas.size());
    QVERIFY(janela.acao("actInsumo")->toolTip().startsWith(QStringLiteral("Insumos")));
    QVERIFY(janela.acao("actServico")->toolTip().startsWith(QStringLiteral("Serviços")));
    const auto *extensao = barra->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
    // The overflow button is either absent or hidden, which confirms that every button fits on the
    // bar.
    QVERIFY(!extensao || !extensao->isVisible());
}

QTEST_MAIN(TstDireitos)
#include "tst_direitos.moc"
