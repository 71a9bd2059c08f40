// The services window driven as a cost engineer drives it, against a real server on the small
// price base: search a published service, revise it into the open period, add an input (F4)
// and an auxiliary service (F5) to its composition, watch the totals follow, save, reopen: the
// stored prices are the engine's to the cent.

#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/pricebase/DlgGrupoServicoFrm.h"
#include "client/pricebase/ServicoComposicaoFrm.h"
#include "client/pricebase/ServicoFrm.h"
#include "client/pricebase/calc/Arredondamento.h"
#include "client/shell/DBFindFrm.h"
#include "client/shell/DBTreeView.h"
#include "client/shell/FindInsumoFrm.h"
#include "client/shell/Sessao.h"
#include "client/widgets/DBGrid.h"
#include "remote/Erros.h"
#include "tests/fixtures/BasePrecosPequena.h"
#include "tests/pricebase/JanelaPrecosTeste.h"
#include "tests/server/ServidorDeTeste.h"
#include "tests/shell/ClienteDeTeste.h"
#include "tests/shell/RegistroMensagens.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using namespace vosk;
using namespace vosk::pricebase;
using fixtures::Marco2024;

namespace {

const QString Usuario = QStringLiteral("engenheira");
const QString Senha = QStringLiteral("orcar");

// A cell typed in and confirmed.
void digitarCelula(widgets::DBGrid *grade, const QString &campo, const QString &texto)
{
    QApplication::setActiveWindow(grade->window());
    grade->setFocus();
    grade->setCampoAtual(campo);
    QTest::keyClick(grade, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY2(editor,
        qPrintable(
            QStringLiteral("focus %1 active %2 campo %3 ro %4")
                .arg(QApplication::focusWidget()
                        ? QApplication::focusWidget()->metaObject()->className()
                        : "none")
                .arg(QApplication::activeWindow() ? QApplication::activeWindow()->objectName()
                                                  : "none")
                .arg(grade->campoAtual())
                .arg(grade->somenteLeitura())));
    editor->selectAll();
    digitar(editor, texto);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(0);
}

// A new composition row (Down on the last row), its item chosen with F4 or F5 on the code
// column, its quantity typed.
void adicionarItem(TServicoForm *j, Qt::Key tecla, shell::TDBFindForm *dialogo,
    const QString &pesquisa, const QString &quantidade)
{
    widgets::DBGrid *g = j->gridSintetica;
    g->setFocus();
    j->cdsComposicao->last();
    QTest::keyClick(g, Qt::Key_Down);
    QCOMPARE(j->cdsComposicao->state(), data::DataSetState::Insert);
    g->setCampoAtual(QStringLiteral("comp_nr_codigo"));
    EscolherNaPesquisa(dialogo, pesquisa);
    QTest::keyClick(g, tecla);
    QVERIFY(!dialogo->isVisible());
    QCOMPARE(g->campoAtual().toLower(), QStringLiteral("comp_qn_quantidade"));
    digitarCelula(g, QStringLiteral("comp_qn_quantidade"), quantidade);
}

QList<qint64> TotaisArmazenados(ServidorDeTeste &srv, int codigo, const Periodo &p)
{
    const packet::Dataset d = srv.consultar(
        QStringLiteral("SELECT svpr_vl_equipamento, svpr_vl_material, svpr_vl_maodeobra, "
                       "svpr_vl_encargosocial, svpr_vl_terceiro, svpr_vl_unitario "
                       "FROM tb_servico_preco WHERE font_sg_fonte = 'VOSK' AND "
                       "serv_nr_codigo = :c AND peri_nr_ano = :a AND peri_nr_mes = :m AND "
                       "peri_nr_ordem = :o"),
        {{QStringLiteral("c"), qint64(codigo)}, {QStringLiteral("a"), qint64(p.ano)},
            {QStringLiteral("m"), qint64(p.mes)}, {QStringLiteral("o"), qint64(p.ordem)}});
    QList<qint64> v;
    if (d.rows.empty())
        return v;
    for (const packet::Value &x : d.rows.front())
        v << Centavos(packet::toText(x).replace(QLatin1Char(','), QLatin1Char('.')).toDouble());
    return v;
}

QList<qint64> Lista(const TotaisServico &t)
{
    return {Centavos(t.equipamento), Centavos(t.material), Centavos(t.maodeobra),
        Centavos(t.encargoSocial), Centavos(t.terceiro), Centavos(t.unitario)};
}

} // namespace

class TstServicoJanela : public QObject
{
    Q_OBJECT
private slots:
    void direitos_data();
    void direitos();
    void initTestCase();
    void cleanup();
    void revisarAcrescentarDesfazer_data();
    void revisarAcrescentarDesfazer();
    void revisarAcrescentarSalvarReabrir();
    void exclusaoDeServicoAuxiliarRecusada();
    void ondeUsado();
    void grupoDeServico();
    void inserirEmJanelaNovaDesfazer();

private:
    TServicoForm *abrir();
    std::unique_ptr<ServidorDeTeste> m_srv;
    data::ConnectionBroker m_broker;
    QPointer<TServicoForm> m_janela;
};

// Role x installation x source mode (and the source's kind) -> the actions enabled.
void TstServicoJanela::direitos_data()
{
    QTest::addColumn<QString>("perfil");
    QTest::addColumn<bool>("central");
    QTest::addColumn<int>("modo");
    QTest::addColumn<QString>("fonte");
    QTest::addColumn<bool>("referencia");
    QTest::addColumn<bool>("aposPesquisa");
    QTest::addColumn<QString>("acoes"); // I inserir, A alterar, D duplicar, F adicionar imagem

    QTest::newRow("admin, central, VOSK")
        << "ro_admin" << true << 0 << "VOSK" << true << false << "IADF";
    QTest::newRow("servico, central, VOSK")
        << "ro_servico" << true << 0 << "VOSK" << true << false << "IADF";
    QTest::newRow("orcamento, central, VOSK")
        << "ro_orcamento" << true << 0 << "VOSK" << true << false << "F";
    QTest::newRow("coleta, central, VOSK")
        << "ro_coleta" << true << 0 << "VOSK" << true << false << "F";
    QTest::newRow("admin, other installation, VOSK")
        << "ro_admin" << false << 0 << "VOSK" << true << false << "ID";
    QTest::newRow("admin, other installation, own source")
        << "ro_admin" << false << 0 << "PREF" << false << false << "IADF";
    QTest::newRow("admin, central, SINAPI reference")
        << "ro_admin" << true << 0 << "SINAPI" << true << false << "ID";
    QTest::newRow("admin, central, static source after a search")
        << "ro_admin" << true << 0 << "DUVAK" << true << true << "ID";
    QTest::newRow("admin, own static source after a search")
        << "ro_admin" << false << 0 << "PREF" << false << true << "IDF";
    QTest::newRow("admin, legacy mode")
        << "ro_admin" << true << 1 << "DUVAK" << true << false << "D";
    QTest::newRow("consulta, legacy mode")
        << "ro_consulta" << true << 1 << "DUVAK" << true << false << "";
}

void TstServicoJanela::direitos()
{
    QFETCH(QString, perfil);
    QFETCH(bool, central);
    QFETCH(int, modo);
    QFETCH(QString, fonte);
    QFETCH(bool, referencia);
    QFETCH(bool, aposPesquisa);
    QFETCH(QString, acoes);
    SituacaoDireitos s;
    s.perfil = perfil;
    s.fonte = fonte;
    s.fonteReferencia = referencia;
    s.fontePadrao = central ? QStringLiteral("VOSK") : QStringLiteral("PREF");
    s.indice1 = central ? QStringLiteral("DUVAK") : QStringLiteral("INCC");
    s.fonteEstatica = aposPesquisa;
    s.regraEstaticas = aposPesquisa;
    s.modoFontes = modo;
    const DireitosServico d = CalcularDireitosServico(s);
    QString obtido;
    if (d.inserir)
        obtido += u'I';
    if (d.alterar)
        obtido += u'A';
    if (d.duplicar)
        obtido += u'D';
    if (d.adicionarImagem)
        obtido += u'F';
    QCOMPARE(obtido, acoes);
}

void TstServicoJanela::initTestCase()
{
    m_srv = std::make_unique<ServidorDeTeste>(fixtures::BancoModeloBasePequena());
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    // The central installation: its own source is a reference source published to the users.
    m_srv->executar("UPDATE tb_fonte SET font_in_referencia = 'S' WHERE font_sg_fonte = 'VOSK'");
    m_srv->executar("UPDATE tb_servico_preco SET svpr_dt_publicacao = '2024-01-30 10:00:00' "
                    "WHERE font_sg_fonte = 'VOSK' AND serv_nr_codigo = 50");
    m_srv->criarUsuario(Usuario, Senha, QStringLiteral("ro_servico"));
    entrarComSessao(m_broker, m_srv->porta(), Usuario, Senha);
}

TServicoForm *TstServicoJanela::abrir()
{
    m_janela = new TServicoForm(m_broker);
    m_janela->setAttribute(Qt::WA_DeleteOnClose);
    exibir(m_janela);
    return m_janela;
}

void TstServicoJanela::cleanup()
{
    if (m_janela) {
        RegistroMensagens respostas;
        respostas.respostas << shell::BotaoNao;
        m_janela->close();
    }
    QTRY_VERIFY(!m_janela);
}

// A revision with a new composition row dropped, by undo or by closing without saving: the
// published composition comes back and the window closes cleanly, nothing stored.
// Service 50 is revised into the open period (a new price row); service 10 has its row there
// already and is edited in place (its stored price row changed in memory).
void TstServicoJanela::revisarAcrescentarDesfazer_data()
{
    QTest::addColumn<int>("servico");
    QTest::addColumn<bool>("fechar");
    QTest::addColumn<int>("tecla");
    QTest::newRow("input chosen with F4, undo") << 50 << false << int(Qt::Key_F4);
    QTest::newRow("row inserted, undo") << 50 << false << int(Qt::Key_Insert);
    QTest::newRow("row appended with Down, undo") << 50 << false << int(Qt::Key_Down);
    QTest::newRow("input chosen with F4, closed without saving") << 50 << true << int(Qt::Key_F4);
    QTest::newRow("row appended with Down, closed without saving")
        << 50 << true << int(Qt::Key_Down);
    QTest::newRow("open period's row edited, input chosen with F4, undo")
        << 10 << false << int(Qt::Key_F4);
    QTest::newRow("open period's row edited, input chosen with F4, closed without saving")
        << 10 << true << int(Qt::Key_F4);
}

void TstServicoJanela::revisarAcrescentarDesfazer()
{
    QFETCH(int, servico);
    QFETCH(bool, fechar);
    QFETCH(int, tecla);
    RegistroMensagens mensagens;
    TServicoForm *j = abrir();
    j->AbrirServico(QStringLiteral("VOSK"), servico);
    const int linhas = j->cdsComposicao->recordCount();
    const int precos = j->cdsServicoPreco->recordCount();
    const Periodo mostrado = j->PeriodoMostrado();
    const QList<qint64> armazenados = TotaisArmazenados(*m_srv, servico, Marco2024);
    const QList<qint64> naJanela = Lista(j->resultado().totais);
    if (servico == 50)
        mensagens.respostas << shell::BotaoSim; // the revision's question
    ClicarAcao(j, j->actAlterar);
    QCOMPARE(j->ModoCadastro, 1);
    QCOMPARE(j->PeriodoMostrado(), Marco2024);

    if (tecla == Qt::Key_F4) {
        adicionarItem(
            j, Qt::Key_F4, j->FindInsumoForm, QStringLiteral("média"), QStringLiteral("0,05"));
        QCOMPARE(j->cdsComposicao->recordCount(), linhas + 1);
        QVERIFY(Lista(j->resultado().totais) != naJanela);
    } else {
        widgets::DBGrid *g = j->gridSintetica;
        g->setFocus();
        j->cdsComposicao->last();
        QTest::keyClick(g, Qt::Key(tecla));
        QCOMPARE(j->cdsComposicao->state(), data::DataSetState::Insert);
    }

    if (fechar) {
        mensagens.respostas << shell::BotaoNao;
        j->close();
        QTRY_VERIFY(!m_janela);
        j = abrir();
        j->AbrirServico(QStringLiteral("VOSK"), servico);
    } else {
        ClicarAcao(j, j->actDesfazer);
        QCOMPARE(j->ModoCadastro, 2);
    }
    QCOMPARE(j->PeriodoMostrado(), mostrado);
    QCOMPARE(j->cdsServicoPreco->recordCount(), precos);
    QCOMPARE(j->cdsServicoPreco->changeCount(), 0);
    QCOMPARE(j->cdsComposicao->recordCount(), linhas);
    QCOMPARE(Lista(j->resultado().totais), naJanela);
    QCOMPARE(m_srv->contar("tb_servico_preco",
                 QStringLiteral("font_sg_fonte = 'VOSK' AND serv_nr_codigo = %1").arg(servico)),
        qint64(precos));
    QCOMPARE(TotaisArmazenados(*m_srv, servico, Marco2024), armazenados);
}

void TstServicoJanela::revisarAcrescentarSalvarReabrir()
{
    RegistroMensagens mensagens;
    TServicoForm *j = abrir();

    // search
    EscolherNaPesquisa(j->FindForm, QStringLiteral("caiação"));
    ClicarAcao(j, j->actLocalizar);
    QCOMPARE(j->cdsCadastro->fieldByName("serv_nr_codigo")->asInteger(), qint64(50));
    QCOMPARE(j->cdsServicoPreco->recordCount(), 1);
    QCOMPARE(j->pgcComposicao->currentWidget(), j->tabSintetica);
    QCOMPARE(j->cdsComposicao->recordCount(), 2);
    QCOMPARE(j->lblPeriodo->text(), QStringLiteral("Período: janeiro/2024-1"));

    // revise into the open period
    mensagens.respostas << shell::BotaoSim;
    ClicarAcao(j, j->actAlterar);
    QCOMPARE(mensagens.itens.size(), qsizetype(1));
    QCOMPARE(mensagens.itens.at(0).texto,
        QStringLiteral("O período selecionado já está fechado, portanto não pode sofrer "
                       "alterações, deseja alterar o serviço atual para o novo período de "
                       "\"março/2024-1\"?"));
    QCOMPARE(j->ModoCadastro, 1);
    QCOMPARE(j->PeriodoMostrado(), Marco2024);
    QCOMPARE(j->cdsServicoPreco->fieldByName("svpr_nr_revisao")->asInteger(), qint64(2));
    QCOMPARE(j->cdsComposicao->recordCount(), 2);
    QCOMPARE(j->lblPeriodo->text(), QStringLiteral("Período: março/2024-1"));
    const double totalCopia = j->resultado().totais.unitario;
    QVERIFY(totalCopia > 0);
    QCOMPARE(j->lblTotaisSintetica.at(5)->text(),
        QLocale(QLocale::Portuguese, QLocale::Brazil).toString(totalCopia, 'f', 2));

    // an input and an auxiliary service
    adicionarItem(
        j, Qt::Key_F4, j->FindInsumoForm, QStringLiteral("média"), QStringLiteral("0,05"));
    const double comAreia = j->resultado().totais.unitario;
    QCOMPARE(Centavos(comAreia), Centavos(R2(totalCopia + 0.05 * 60.00)));
    adicionarItem(
        j, Qt::Key_F5, j->FindServicoForm, QStringLiteral("Chapisco"), QStringLiteral("0,5"));
    // the auxiliary service lends its inputs to the analytic composition
    QVERIFY(j->resultado().totais.unitario > comAreia);
    QCOMPARE(j->lblTotaisAnalitica.at(5)->text(),
        QLocale(QLocale::Portuguese, QLocale::Brazil)
            .toString(j->resultado().totais.unitario, 'f', 2));
    QVERIFY2(mensagens.itens.size() == 1, qPrintable(mensagens.textos().join(" | ")));

    // save
    ClicarAcao(j, j->actSalvar);
    QCOMPARE(j->ModoCadastro, 2);
    QVERIFY2(mensagens.itens.size() == 1, qPrintable(mensagens.textos().join(" | ")));

    // what the engine gives the same composition
    BasePrecos base = fixtures::BasePrecosPequena();
    PrecoServico preco;
    const auto linha = [](QChar tipo, const ChaveItem &item, double quantidade) {
        LinhaComposicao l;
        l.tipo = tipo;
        l.item = item;
        l.quantidade = quantidade;
        return l;
    };
    preco.composicao = {linha(u'I', fixtures::Vosk(4), 0.2), linha(u'I', fixtures::Vosk(1), 1),
        linha(u'I', fixtures::Vosk(2), 0.05), linha(u'S', fixtures::Sinapi(900), 0.5)};
    base.servicos[fixtures::Vosk(50)].precos.insert(Marco2024, preco);
    const ResultadoComposicao esperado = pricebase::MontarComposicaoAnalitica(
        base, fixtures::Vosk(50), preco, Marco2024, Variante::Janela);
    QVERIFY(esperado.erro.isEmpty());
    QCOMPARE(TotaisArmazenados(*m_srv, 50, Marco2024), Lista(esperado.totais));
    QCOMPARE(m_srv->contar("tb_composicao",
                 "font_sg_fonte = 'VOSK' AND serv_nr_codigo = 50 AND peri_nr_mes = 3"),
        qint64(4));
    QCOMPARE(m_srv->contar("tb_composicao_resumo",
                 "font_sg_fonte = 'VOSK' AND serv_nr_codigo = 50 AND peri_nr_mes = 3"),
        qint64(esperado.resumo.size()));
    QCOMPARE(m_srv->contar("tb_servico_preco",
                 "font_sg_fonte = 'VOSK' AND serv_nr_codigo = 50 AND svpr_nr_revisao = 2"),
        qint64(1));

    // reopen: the newest price row, its composition, the same totals
    j->AbrirServico(QStringLiteral("VOSK"), 50);
    QCOMPARE(j->PeriodoMostrado(), Marco2024);
    QCOMPARE(j->cdsComposicao->recordCount(), 4);
    QCOMPARE(j->cdsComposicaoResumo->recordCount(), int(esperado.resumo.size()));
    QCOMPARE(Lista(j->resultado().totais), Lista(esperado.totais));
}

void TstServicoJanela::exclusaoDeServicoAuxiliarRecusada()
{
    RegistroMensagens mensagens;
    TServicoForm *j = abrir();
    j->AbrirServico(QStringLiteral("VOSK"), 10);
    ClicarAcao(j, j->actExcluir);
    QCOMPARE(mensagens.textos(),
        QStringList {QStringLiteral("Este serviço está sendo utilizado em outros serviços como "
                                    "auxiliar, portanto não pode ser excluído.")});
    QCOMPARE(
        m_srv->contar("tb_servico", "font_sg_fonte = 'VOSK' AND serv_nr_codigo = 10"), qint64(1));
}

void TstServicoJanela::ondeUsado()
{
    TServicoForm *j = abrir();
    j->AbrirServico(QStringLiteral("VOSK"), 10);
    QCOMPARE(j->PeriodoMostrado(), Marco2024);
    ClicarAcao(j, j->actExibirServicos);
    auto *lista = j->findChild<TServicoComposicaoForm *>();
    QVERIFY(lista);
    QCOMPARE(lista->cdsServicoComposicao->recordCount(), 1);
    QCOMPARE(lista->cdsServicoComposicao->fieldByName("serv_nr_codigo")->asInteger(), qint64(11));
    QTest::mouseClick(lista->btnAbrirServico, Qt::LeftButton);
    QCOMPARE(j->cdsCadastro->fieldByName("serv_nr_codigo")->asInteger(), qint64(11));
    lista->close();
}

// The group dialog closes with OK only on a group without sub-groups.
void TstServicoJanela::grupoDeServico()
{
    TServicoForm *j = abrir();
    j->AbrirServico(QStringLiteral("VOSK"), 20);
    QVERIFY(!j->btnGrupoServico->isEnabled());
    ClicarAcao(j, j->actAlterar);
    QList<bool> respostas;
    j->executarDialogo = [&respostas](QDialog &d) {
        auto &g = static_cast<TDlgGrupoServicoForm &>(d);
        for (qint64 grupo : {1, 12}) {
            QTreeWidgetItem *no = g.treeGrupoServico->noDoId(grupo);
            if (!no)
                return false;
            g.treeGrupoServico->setCurrentItem(no);
            QTest::mouseClick(g.btnOK, Qt::LeftButton);
            respostas << (g.result() == QDialog::Accepted);
        }
        return g.result() == QDialog::Accepted;
    };
    QTest::mouseClick(j->btnGrupoServico, Qt::LeftButton);
    QCOMPARE(respostas, (QList<bool> {false, true}));
    QCOMPARE(j->cdsCadastro->fieldByName("gpsv_nr_codigo")->asInteger(), qint64(12));
    ClicarAcao(j, j->actSalvar);
    QCOMPARE(m_srv->contar("tb_servico",
                 "font_sg_fonte = 'VOSK' AND serv_nr_codigo = 20 AND gpsv_nr_codigo = 12"),
        qint64(1));
}

// A new service in a window that has shown none yet: insert mode with its first price row;
// undone, nothing is stored.
void TstServicoJanela::inserirEmJanelaNovaDesfazer()
{
    const qint64 antes = m_srv->contar("tb_servico");
    RegistroMensagens mensagens;
    TServicoForm *j = abrir();
    ClicarAcao(j, j->actInserir);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(j->ModoCadastro, 0);
    QCOMPARE(j->cdsServicoPreco->recordCount(), 1);
    ClicarAcao(j, j->actDesfazer);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(j->ModoCadastro, 2);
    QVERIFY(j->cdsCadastro->isEmpty());
    QCOMPARE(m_srv->contar("tb_servico"), antes);
}

QTEST_MAIN(TstServicoJanela)
#include "tst_servico_janela.moc"
