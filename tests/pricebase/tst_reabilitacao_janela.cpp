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

QString Linhas(const packet::Dataset &d)
{
    QStringList linhas;
    for (const packet::Row &r : d.rows)
        linhas.append(packet::toText(r.at(0)));
    return linhas.join(u' ');
}

// The values of a field over the rows shown, in order.
QString Coluna(widgets::DBGrid *g, const QString &campo)
{
    data::ClientDataSet *ds = g->dataSet();
    const data::Field *f = ds->fieldByName(campo);
    QStringList valores;
    for (int linha = 0; linha < ds->recordCount(); ++linha)
        valores.append(packet::toText(ds->valueAt(linha, f)));
    return valores.join(u' ');
}

// Marks rows of a list: a click on the first, Ctrl+click on the others.
void Marcar(widgets::DBGrid *g, const QList<int> &linhas)
{
    for (int i = 0; i < linhas.size(); ++i) {
        const QModelIndex indice = g->model()->index(linhas[i], 1);
        g->scrollTo(indice);
        QTest::mouseClick(g->viewport(), Qt::LeftButton,
            i == 0 ? Qt::KeyboardModifiers() : Qt::ControlModifier, g->visualRect(indice).center());
    }
}

void EscolherGrupo(shell::TDBTreeView *arvore, int grupo)
{
    arvore->expandAll();
    QTreeWidgetItem *no = arvore->noDoId(grupo);
    QVERIFY(no);
    arvore->scrollToItem(no);
    QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, arvore->visualItemRect(no).center());
    QCOMPARE(arvore->currentItem(), no);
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
    QString banco(const QString &sql) { return Linhas(m_srv->consultar(sql)); }
    template<class Janela> Janela *abrir()
    {
        auto *j = new Janela(m_broker);
        j->setAttribute(Qt::WA_DeleteOnClose);
        j->resize(1000, 700);
        m_janela = j;
        exibir(j);
        return j;
    }

    std::unique_ptr<ServidorDeTeste> m_srv;
    data::ConnectionBroker m_broker;
    QPointer<QWidget> m_janela;
    std::unique_ptr<RegistroMensagens> m_mensagens;
};

void TstReabilitacaoJanela::init()
{
    m_srv = std::make_unique<ServidorDeTeste>(fixtures::BancoModeloColetaPequena());
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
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
    auto *j = abrir<TReabilitacaoInsumoForm>();
    j->cdsLista->setIndexFieldNames(QStringLiteral("insu_nr_codigo"));
    QCOMPARE(Coluna(j->gridLista, QStringLiteral("insu_nr_codigo")), QStringLiteral("4 5 7 8"));
    // The description search moves to the first row it starts.
    digitar(j->edtDescricao, QStringLiteral("loca"));
    QCOMPARE(j->cdsLista->fieldByName(QStringLiteral("insu_nr_codigo"))->asInteger(), 8);
    Marcar(j->gridLista, {0, 1, 3});
    QTest::mouseClick(j->btnHabilitar, Qt::LeftButton);
    QVERIFY2(m_mensagens->itens.isEmpty(), qPrintable(m_mensagens->textos().join(u'\n')));
    QCOMPARE(banco("SELECT LIST(insu_nr_codigo || insu_in_desativado, ' ') FROM (SELECT * FROM "
                   "tb_insumo WHERE font_sg_fonte = 'VOSK' ORDER BY insu_nr_codigo)"),
        QStringLiteral("1N 2N 3N 4N 5N 6N 7S 8N"));
    // The marks are cleared, and the inputs enabled again leave the list.
    QVERIFY(j->Marcados().isEmpty());
    QCOMPARE(Coluna(j->findChild<widgets::DBGrid *>(QStringLiteral("gridLista")),
                 QStringLiteral("insu_nr_codigo")),
        QStringLiteral("7"));
}

void TstReabilitacaoJanela::reabilitacaoDeServicos()
{
    entrar(QStringLiteral("ro_coleta"));
    auto *j = abrir<TReabilitacaoServicoForm>();
    QCOMPARE(j->cdsLista->recordCount(), 2);
    digitar(j->edtCodigo, QStringLiteral("11"));
    QCOMPARE(j->cdsLista->fieldByName(QStringLiteral("serv_nr_codigo"))->asInteger(), 11);
    Marcar(j->gridLista, {j->cdsLista->recNo() - 1});
    QTest::mouseClick(j->btnHabilitar, Qt::LeftButton);
    QVERIFY2(m_mensagens->itens.isEmpty(), qPrintable(m_mensagens->textos().join(u'\n')));
    QCOMPARE(banco("SELECT LIST(serv_nr_codigo || serv_in_desativado, ' ') FROM (SELECT * FROM "
                   "tb_servico WHERE font_sg_fonte = 'VOSK' AND serv_nr_codigo < 20 ORDER BY "
                   "serv_nr_codigo)"),
        QStringLiteral("10S 11N 12N"));
    QCOMPARE(Coluna(j->findChild<widgets::DBGrid *>(QStringLiteral("gridLista")),
                 QStringLiteral("serv_nr_codigo")),
        QStringLiteral("10"));
}

void TstReabilitacaoJanela::alocacaoEmGrupos()
{
    entrar(QStringLiteral("ro_coleta"));
    m_srv->executar(QStringLiteral("UPDATE tb_insumo SET insu_in_desativado = 'N' WHERE "
                                   "font_sg_fonte = 'VOSK' AND insu_nr_codigo IN (4, 7)"));
    m_srv->executar(QStringLiteral("UPDATE tb_insumo SET gpin_nr_codigo = 11 WHERE "
                                   "font_sg_fonte = 'VOSK' AND insu_nr_codigo = 3"));
    auto *j = abrir<TAlocInsumoGrupoForm>();
    // Cement, sand and diesel in group 11, by description.
    EscolherGrupo(j->treeOrigem, 11);
    QCOMPARE(j->lblOrigem->text(), QStringLiteral("GRUPO DE ORIGEM: Agregados e aglomerantes"));
    QCOMPARE(Coluna(j->gridInsumo, QStringLiteral("insu_nr_codigo")), QStringLiteral("2 1 3"));
    // Sand and cement move to the fuels: the list keeps diesel, the one after them.
    Marcar(j->gridInsumo, {0, 1});
    EscolherGrupo(j->treeDestino, 12);
    QCOMPARE(j->lblDestino->text(), QStringLiteral("GRUPO DE DESTINO: Combustíveis"));
    QTest::mouseClick(j->btnAlocar, Qt::LeftButton);
    QVERIFY2(m_mensagens->itens.isEmpty(), qPrintable(m_mensagens->textos().join(u'\n')));
    QCOMPARE(Coluna(j->gridInsumo, QStringLiteral("insu_nr_codigo")), QStringLiteral("3"));
    QCOMPARE(j->cdsInsumo->fieldByName(QStringLiteral("insu_nr_codigo"))->asInteger(), 3);
    QCOMPARE(banco("SELECT LIST(insu_nr_codigo || ':' || gpin_nr_codigo, ' ') FROM (SELECT * "
                   "FROM tb_insumo WHERE font_sg_fonte = 'VOSK' ORDER BY insu_nr_codigo)"),
        QStringLiteral("1:12 2:12 3:11 4:21 5:21 6:31 7:21 8:41"));
    // The labour group lists its active inputs only: 5 is disabled.
    EscolherGrupo(j->treeOrigem, 21);
    QCOMPARE(Coluna(j->gridInsumo, QStringLiteral("insu_nr_codigo")).split(u' ').size(), 2);
    QVERIFY(!Coluna(j->gridInsumo, QStringLiteral("insu_nr_codigo")).contains(u'5'));
    EscolherGrupo(j->treeOrigem, 12);
    QCOMPARE(Coluna(j->gridInsumo, QStringLiteral("insu_nr_codigo")), QStringLiteral("2 1"));
}

void TstReabilitacaoJanela::entradasDoMenu_data()
{
    QTest::addColumn<QString>("perfil");
    QTest::addColumn<bool>("central");
    QTest::addColumn<bool>("alcancavel");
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
    EntrarComBroker(principal.ConnectionBroker(), *m_srv, QStringLiteral("menu"), perfil);
    RegistrarJanelasFechamento(principal);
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
    principal.acao(QStringLiteral("actFechamentoColeta"))->trigger();
    for (const QString &acao : acoes)
        principal.acao(acao)->trigger();
    for (const QString &nome : janelas)
        QVERIFY2(principal.FormularioAberto(nome), qPrintable(nome));
    QVERIFY2(m_mensagens->itens.isEmpty(), qPrintable(m_mensagens->textos().join(u'\n')));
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
    const QString insumos = banco("SELECT LIST(insu_nr_codigo || insu_in_desativado || "
                                  "gpin_nr_codigo, ' ') FROM tb_insumo");
    auto *r = abrir<TReabilitacaoInsumoForm>();
    Marcar(r->gridLista, {0});
    QTest::mouseClick(r->btnHabilitar, Qt::LeftButton);
    QCOMPARE(m_mensagens->itens.size(), 1);
    // Closed while the messages are still recorded.
    const QPointer<QWidget> fechada(r);
    r->close();
    QTRY_VERIFY(!fechada);
    auto *a = abrir<TAlocInsumoGrupoForm>();
    EscolherGrupo(a->treeOrigem, 11);
    Marcar(a->gridInsumo, {0});
    EscolherGrupo(a->treeDestino, 12);
    QTest::mouseClick(a->btnAlocar, Qt::LeftButton);
    QCOMPARE(m_mensagens->itens.size(), 2);
    QCOMPARE(banco("SELECT LIST(insu_nr_codigo || insu_in_desativado || gpin_nr_codigo, ' ') "
                   "FROM tb_insumo"),
        insumos);
}

QTEST_MAIN(TstReabilitacaoJanela)
#include "tst_reabilitacao_janela.moc"
