// The two price tables against a real server on the calculated small price base
// (BaseRelatorios.h): each printed to PDF and compared with its reference text, the input
// group chosen in the picker (its subgroups with it, on Firebird) or typed, the group trees'
// counts and lists as tables.

#include "client/pricebase/DlgGrupoInsumoFrm.h"
#include "client/reports/DadosRelatorios.h"
#include "client/reports/GruposRelatorio.h"
#include "client/reports/Registro.h"
#include "client/reports/RptTabelaPrecosInsumoFrm.h"
#include "client/reports/RptTabelaPrecosServicosFrm.h"
#include "client/shell/DBTreeView.h"
#include "client/shell/Direitos.h"
#include "client/shell/MainFrm.h"
#include "tests/reports/BaseRelatorios.h"
#include "tests/reports/Referencias.h"
#include "tests/shell/ClienteDeTeste.h"
#include "tests/shell/RegistroMensagens.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace vosk;
using namespace vosk::reports;

using Grupos = QList<GrupoPai>;
using Contagens = QHash<qint64, qint64>;

Q_DECLARE_METATYPE(Grupos)
Q_DECLARE_METATYPE(Contagens)

namespace {

// The tree of the small base's input groups.
const Grupos Arvore {{1, 0}, {11, 1}, {12, 1}, {2, 0}, {21, 2}, {3, 0}, {31, 3}};

// Chooses a group in the input-group picker once it is up, and confirms it.
void EscolherGrupo(qint64 grupo)
{
    QTimer::singleShot(0, [grupo] {
        auto *dialogo
            = qobject_cast<pricebase::TDlgGrupoInsumoForm *>(QApplication::activeModalWidget());
        QVERIFY(dialogo);
        QCOMPARE(dialogo->objectName(), QStringLiteral("DlgGrupoInsumoForm"));
        auto *arvore = dialogo->findChild<shell::TDBTreeView *>(QStringLiteral("treeGrupoInsumo"));
        QVERIFY(arvore);
        arvore->setCurrentItem(arvore->noDoId(grupo));
        QTest::mouseClick(
            dialogo->findChild<QPushButton *>(QStringLiteral("btnOK")), Qt::LeftButton);
    });
}

// A price table's source and period: SINAPI in January (the second closed period).
void EscolherSinapiEmJaneiro(const QWidget &tabela)
{
    auto *fonte = parte<SeletorLista>(&tabela, "lkpFonte");
    fonte->setCurrentIndex(fonte->findText(QStringLiteral("SINAPI"), Qt::MatchStartsWith));
    parte<SeletorLista>(&tabela, "lkpPeriodo")->setCurrentIndex(1);
}

} // namespace

class TstTabelas : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void grupoESubgrupos_data();
    void grupoESubgrupos();
    void totaisComSubgrupos_data();
    void totaisComSubgrupos();
    void tabelaDeInsumos();
    void tabelaDeInsumosDeUmGrupo();
    void grupoDigitado_data();
    void grupoDigitado();
    void tabelaDeServicos();
    void outroPeriodoEOutraFonte();

private:
    std::unique_ptr<BaseRelatorios> m_base;
};

void TstTabelas::initTestCase()
{
    m_base = std::make_unique<BaseRelatorios>();
    QVERIFY2(m_base->pronto(), qPrintable(m_base->erro()));
}

void TstTabelas::init()
{
    QFile::remove(m_base->arquivo());
    QFile::remove(m_base->dialogos.impressao);
}

void TstTabelas::grupoESubgrupos_data()
{
    QTest::addColumn<Grupos>("grupos");
    QTest::addColumn<qint64>("grupo");
    QTest::addColumn<QList<qint64>>("esperado");
    QTest::newRow("a leaf alone") << Arvore << qint64(12) << QList<qint64> {12};
    QTest::newRow("a parent, children in the table's order")
        << Arvore << qint64(1) << QList<qint64> {1, 11, 12};
    QTest::newRow("depth first: a child's subgroups before the next child") << Grupos {
        {1, 0}, {11, 1}, {111, 11}, {12, 1}} << qint64(1) << QList<qint64> {1, 11, 111, 12};
    QTest::newRow("a cycle ends") << Grupos {{5, 6}, {6, 5}} << qint64(5) << QList<qint64> {5, 6};
    QTest::newRow("a code without group") << Arvore << qint64(99) << QList<qint64> {99};
}

void TstTabelas::grupoESubgrupos()
{
    QFETCH(Grupos, grupos);
    QFETCH(qint64, grupo);
    QFETCH(QList<qint64>, esperado);
    QCOMPARE(GrupoESubgrupos(grupos, grupo), esperado);
}

void TstTabelas::totaisComSubgrupos_data()
{
    QTest::addColumn<Contagens>("proprios");
    QTest::addColumn<Contagens>("esperado");
    QTest::newRow("a parent sums its subgroups") << Contagens {{11, 3}, {12, 1},
        {21, 4}} << Contagens {{1, 4}, {11, 3}, {12, 1}, {2, 4}, {21, 4}, {3, 0}, {31, 0}};
    QTest::newRow("a parent with items of its own") << Contagens {
        {1, 2}, {11, 3}} << Contagens {{1, 5}, {11, 3}, {12, 0}, {2, 0}, {21, 0}, {3, 0}, {31, 0}};
    QTest::newRow("items of a group not in the tree count nowhere") << Contagens {
        {77, 9}} << Contagens {{1, 0}, {11, 0}, {12, 0}, {2, 0}, {21, 0}, {3, 0}, {31, 0}};
}

void TstTabelas::totaisComSubgrupos()
{
    QFETCH(Contagens, proprios);
    QFETCH(Contagens, esperado);
    QCOMPARE(TotaisComSubgrupos(Arvore, proprios), esperado);
}

// VOSK in February: every input with its adopted price, by group; the groups' headings count
// their active inputs with their subgroups' (the disabled mixer rental is listed without a
// price, not counted); "#" marks the basic basket; the total counts the inputs listed, not the
// rows of the groups that have no input of their own.
void TstTabelas::tabelaDeInsumos()
{
    RegistroMensagens mensagens;
    TRptTabelaPrecosInsumoForm w(m_base->broker());
    QCOMPARE(
        parte<SeletorLista>(&w, "lkpFonte")->currentText(), QStringLiteral("VOSK - Fonte VOSK"));
    const auto *periodos = parte<SeletorLista>(&w, "lkpPeriodo");
    QCOMPARE(periodos->currentText(), QStringLiteral("fevereiro/2024-1"));
    QCOMPARE(periodos->count(), 2); // the closed periods only
    w.definirDispositivo(QStringLiteral("PDFFile"));
    w.GerarRelatorio();
    VERIFICAR_REFERENCIA(m_base->arquivo(), QStringLiteral("tabela-insumos"));
    // Printed with the layout's margins, whatever vosk_clt.ini says.
    const QMarginsF m = w.relatorio().page.margins(QPageLayout::Millimeter);
    QCOMPARE(m.left(), 13.97);
    QVERIFY(mensagens.itens.isEmpty());
}

// From the menu, as a user does: a parent group chosen through the picker prints its
// subgroups' inputs alone; the field erased, the whole table again.
void TstTabelas::tabelaDeInsumosDeUmGrupo()
{
    RegistroMensagens mensagens;
    shell::TMainForm principal;
    entrarComSessao(principal.ConnectionBroker(), m_base->servidor().porta(),
        BaseRelatorios::Usuario, BaseRelatorios::Senha);
    RegistrarRelatorios(principal);
    principal.aplicarDireitos(shell::DireitosDoPerfil(QStringLiteral("ro_consulta"), true));
    principal.show();
    principal.acao(QStringLiteral("actRptTabelaPrecosInsumo"))->trigger();
    QWidget *w = principal.formulario(QStringLiteral("RptTabelaPrecosInsumoForm"));
    QVERIFY(w);
    auto *grupo = w->findChild<QLineEdit *>(QStringLiteral("cbxGrupoInsumo"));
    auto *imprimir = w->findChild<QPushButton *>(QStringLiteral("btnImprimir"));
    QVERIFY(grupo && imprimir);

    EscolherGrupo(1);
    QTest::mouseClick(
        w->findChild<QToolButton *>(QStringLiteral("btnGrupoInsumo")), Qt::LeftButton);
    QCOMPARE(grupo->text(), QStringLiteral("Materiais"));
    QTest::mouseClick(imprimir, Qt::LeftButton);
    VERIFICAR_REFERENCIA(m_base->dialogos.impressao, QStringLiteral("tabela-insumos-materiais"));

    grupo->setFocus();
    grupo->selectAll();
    QTest::keyClick(grupo, Qt::Key_Delete);
    QVERIFY(grupo->text().isEmpty());
    QTest::mouseClick(imprimir, Qt::LeftButton);
    VERIFICAR_REFERENCIA(m_base->dialogos.impressao, QStringLiteral("tabela-insumos"));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(u'\n')));
}

// The group typed in its field: a group's path chooses it, whatever the case; any other text is
// refused once, and the field shows the group chosen before (none, or one from the picker).
void TstTabelas::grupoDigitado_data()
{
    QTest::addColumn<qint64>("escolhido"); // in the picker first; 0: none
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("recusado");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("referencia");
    QTest::newRow("a group's path, another case")
        << qint64(0) << "MATERIAIS" << false << "Materiais"
        << "tabela-insumos-materiais";
    QTest::newRow("no group") << qint64(0) << "Cimento" << true << ""
                              << "tabela-insumos";
    QTest::newRow("no group, one chosen before") << qint64(1) << "Cimento" << true << "Materiais"
                                                 << "tabela-insumos-materiais";
}

void TstTabelas::grupoDigitado()
{
    QFETCH(qint64, escolhido);
    QFETCH(QString, texto);
    QFETCH(bool, recusado);
    QFETCH(QString, campo);
    QFETCH(QString, referencia);
    RegistroMensagens mensagens;
    TRptTabelaPrecosInsumoForm w(m_base->broker());
    w.show();
    QApplication::setActiveWindow(&w);
    auto *grupo = w.findChild<QLineEdit *>(QStringLiteral("cbxGrupoInsumo"));
    QVERIFY(grupo);
    if (escolhido > 0) {
        EscolherGrupo(escolhido);
        QTest::mouseClick(
            w.findChild<QToolButton *>(QStringLiteral("btnGrupoInsumo")), Qt::LeftButton);
    }
    grupo->setFocus();
    grupo->selectAll();
    QTest::keyClicks(grupo, texto);
    QTest::keyClick(grupo, Qt::Key_Return);
    QCOMPARE(mensagens.textos(),
        recusado ? QStringList {QStringLiteral("O grupo de insumo informado não existe; escolha o "
                                               "grupo pelo botão ao lado do campo.")}
                 : QStringList());
    QCOMPARE(grupo->text(), campo);
    w.definirDispositivo(QStringLiteral("PDFFile"));
    w.GerarRelatorio();
    VERIFICAR_REFERENCIA(m_base->arquivo(), referencia);
    QCOMPARE(mensagens.itens.size(), recusado ? 1 : 0);
}

// VOSK's services with their unit prices of February, by group (the groups' stripes shaded);
// the total counts the source's active services.
void TstTabelas::tabelaDeServicos()
{
    TRptTabelaPrecosServicosForm w(m_base->broker());
    QCOMPARE(
        parte<SeletorLista>(&w, "lkpFonte")->currentText(), QStringLiteral("VOSK - Fonte VOSK"));
    w.definirDispositivo(QStringLiteral("PDFFile"));
    w.GerarRelatorio();
    VERIFICAR_REFERENCIA(m_base->arquivo(), QStringLiteral("tabela-servicos"));
}

// SINAPI in January: its one service and its one input, priced in that period (the service
// never calculated, its stored 6.00).
void TstTabelas::outroPeriodoEOutraFonte()
{
    TRptTabelaPrecosServicosForm servicos(m_base->broker());
    EscolherSinapiEmJaneiro(servicos);
    QCOMPARE(parte<SeletorLista>(&servicos, "lkpPeriodo")->currentText(),
        QStringLiteral("janeiro/2024-1"));
    servicos.definirDispositivo(QStringLiteral("PDFFile"));
    servicos.GerarRelatorio();
    VERIFICAR_REFERENCIA(m_base->arquivo(), QStringLiteral("tabela-servicos-sinapi-janeiro"));

    TRptTabelaPrecosInsumoForm insumos(m_base->broker());
    EscolherSinapiEmJaneiro(insumos);
    insumos.definirDispositivo(QStringLiteral("PDFFile"));
    insumos.GerarRelatorio();
    VERIFICAR_REFERENCIA(m_base->arquivo(), QStringLiteral("tabela-insumos-sinapi-janeiro"));
}

QTEST_MAIN(TstTabelas)
#include "tst_tabelas.moc"
