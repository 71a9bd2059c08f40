#include "client/shell/Direitos.h"
#include "client/shell/MainFrm.h"
#include "tests/shell/RegistroMensagens.h"

#include <QAction>
#include <QTest>

using namespace vosk::shell;

namespace {

const QStringList Administracao = {"actUsuario", "actPreferencias", "actAtualizacaoBaseDados"};
const QStringList Coleta
    = {"actReabilitacaoInsumo", "actReabilitacaoServico", "actAlocInsumoGrupo"};
const QStringList VisiveisColeta
    = {"mnuColeta", "mnuRelatoriosColeta", "tbPreferencias", "actPublicaInternet"};
const QStringList Catalogo = {"actInsumo", "actInsumoDuvakNuva", "actServico",
    "actServicoDuvakNuva", "actEmpreendedor", "actFonte", "actIndice", "actGrupoInsumo",
    "actGrupoServico", "actEspecificacao", "actModeloBDI", "actAdminLocal01", "actAdminLocal02",
    "actAdminLocal03", "actFrete", "actModeloEncargoSocial", "actModeloEncargoSocial2",
    "actAlterarSenha", "actMonitorConexao", "actEmpreendimento", "actExportacaoBaseDados",
    "actRptTabelaPrecosInsumo", "actRptRelacaoGrupoServicos"};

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
};

void TstDireitos::porPerfil_data()
{
    QTest::addColumn<QString>("perfil");
    QTest::addColumn<QString>("banco");
    QTest::addColumn<bool>("central");
    QTest::addColumn<bool>("administra"); // users, preferences, database update
    QTest::addColumn<bool>("calcula"); // composition calculation
    QTest::addColumn<bool>("coleta"); // collection menu, reports, rehabilitation...

    const QStringList perfis
        = {"ro_admin", "ro_servico", "ro_coleta", "ro_orcamento", "ro_consulta"};
    for (const QString &perfil : perfis) {
        for (const QString &banco : {QStringLiteral("FIREBIRD"), QStringLiteral("MSSQL")}) {
            for (const bool central : {true, false}) {
                const bool coleta = banco == "MSSQL" && central
                    && (perfil == "ro_admin" || perfil == "ro_servico" || perfil == "ro_coleta");
                const QString nome
                    = QStringLiteral("%1, %2, %3")
                          .arg(perfil, banco,
                              central ? QStringLiteral("central") : QStringLiteral("outside"));
                QTest::newRow(qPrintable(nome))
                    << perfil << banco << central << (perfil == "ro_admin")
                    << (perfil == "ro_admin" || perfil == "ro_servico") << coleta;
            }
        }
    }
    QTest::newRow("role in capitals is not lowered here")
        << "RO_ADMIN"
        << "MSSQL" << true << false << false << false;
}

void TstDireitos::porPerfil()
{
    QFETCH(QString, perfil);
    QFETCH(QString, banco);
    QFETCH(bool, central);
    QFETCH(bool, administra);
    QFETCH(bool, calcula);
    QFETCH(bool, coleta);

    const Direitos d = DireitosDoPerfil(perfil, banco, central);
    for (const QString &n : Catalogo) {
        QVERIFY2(d.at(n).habilitado && d.at(n).visivel, qPrintable(n));
    }
    for (const QString &n : Administracao)
        QCOMPARE(d.at(n), (EstadoEntrada {true, administra}));
    QCOMPARE(d.at("actReorganizacaoServico"), (EstadoEntrada {true, calcula}));
    for (const QString &n : Coleta)
        QCOMPARE(d.at(n), (EstadoEntrada {true, coleta}));
    for (const QString &n : VisiveisColeta)
        QCOMPARE(d.at(n).visivel, coleta);
    // the collection actions themselves keep their design state inside the hidden menu
    QCOMPARE(d.at("actFornecedor"), (EstadoEntrada {true, true}));
    QCOMPARE(d.at("actRptAnaliseLicitacao"), (EstadoEntrada {false, false}));
    QCOMPARE(d.at("actLogout"), (EstadoEntrada {true, true}));
    QCOMPARE(d.at("actAutoUpdate"), (EstadoEntrada {true, true}));
    for (const QString &n : NomesAcoes())
        QVERIFY2(d.count(n) == 1, qPrintable(n));
}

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

void TstDireitos::janelaAplicaDireitos()
{
    TMainForm janela;
    for (const char *acao : {"actReabilitacaoInsumo", "actPreferencias"})
        janela.registrarJanela(acao, [] { return new QWidget; });
    QVERIFY(!janela.entradaHabilitada("actInsumo"));
    janela.aplicarDireitos(DireitosDoPerfil("ro_coleta", "MSSQL", true));
    QVERIFY(janela.entradaVisivel("mnuColeta"));
    QVERIFY(janela.entradaVisivel("tbPreferencias"));
    QVERIFY(!janela.entradaHabilitada("tbPreferencias")); // mirrors actPreferencias
    QVERIFY(janela.entradaHabilitada("actReabilitacaoInsumo"));
    janela.aplicarDireitos(DireitosDoPerfil("ro_admin", "FIREBIRD", true));
    QVERIFY(!janela.entradaVisivel("mnuColeta"));
    QVERIFY(!janela.entradaVisivel("mnuRelatoriosColeta"));
    QVERIFY(!janela.entradaVisivel("tbPreferencias"));
    QVERIFY(janela.entradaHabilitada("actPreferencias"));
    QVERIFY(!janela.entradaVisivel("actPublicaInternet"));
}

void TstDireitos::janelaAindaNaoDisponivel()
{
    RegistroMensagens mensagens;
    TMainForm janela;
    janela.aplicarDireitos(DireitosDoPerfil("ro_admin", "FIREBIRD", false));
    QVERIFY2(!janela.entradaHabilitada("actFonte"), "no window registered for it yet");
    QVERIFY(janela.entradaHabilitada("actMonitorConexao"));

    int criadas = 0;
    janela.registrarJanela("actFonte", {"FonteForm", [&criadas] {
                                            ++criadas;
                                            return new QWidget;
                                        }});
    QVERIFY(janela.entradaHabilitada("actFonte"));
    janela.acao("actFonte")->trigger();
    janela.acao("actFonte")->trigger();
    QCOMPARE(criadas, 1);
    QVERIFY(janela.FormularioAberto("fonteform"));
    QVERIFY(!janela.FormularioAberto("InsumoForm"));
    janela.aplicarDireitos(DireitosDoPerfil("ro_consulta", "FIREBIRD", false));
    QVERIFY(janela.entradaHabilitada("actFonte"));
    QVERIFY(!janela.entradaHabilitada("actPreferencias"));
    QVERIFY(mensagens.itens.isEmpty());
}

QTEST_MAIN(TstDireitos)
#include "tst_direitos.moc"
