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

const QDateTime Dia10(QDate(2024, 3, 10), QTime(11, 0));

void clicar(shell::TDBForm *janela, QAction *acao)
{
    QVERIFY2(acao->isEnabled(), qPrintable(acao->objectName()));
    QWidget *botao = janela->tbrEditar->widgetForAction(acao);
    QVERIFY(botao);
    QTest::mouseClick(botao, Qt::LeftButton);
}

void clicarBotao(QPushButton *b)
{
    QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
    QTest::mouseClick(b, Qt::LeftButton);
}

// The row of a dataset whose field shows that text; -1 when none.
int linhaDe(data::ClientDataSet *ds, const QString &campo, const QString &texto)
{
    const data::Field *f = ds->fieldByName(campo);
    for (int i = 0; i < ds->recordCount(); ++i) {
        if (packet::toText(ds->valueAt(i, f)) == texto)
            return i;
    }
    return -1;
}

// A click on a row of a grid (Ctrl adds it to the marked ones).
void clicarLinha(widgets::DBGrid *grade, int linha, Qt::KeyboardModifiers teclas = {})
{
    QVERIFY(linha >= 0);
    grade->scrollTo(grade->model()->index(linha, 0));
    const QRect r = grade->visualRect(grade->model()->index(linha, 0));
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, teclas, r.center());
}

void clicarNoGrupo(shell::TDBTreeView *arvore, qint64 grupo)
{
    arvore->expandAll();
    QTreeWidgetItem *no = arvore->noDoId(grupo);
    QVERIFY(no);
    arvore->scrollToItem(no);
    QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, arvore->visualItemRect(no).center());
    QTest::qWait(0);
}

// A cell typed in and confirmed.
void digitarCelula(widgets::DBGrid *grade, const QString &campo, const QString &texto)
{
    QApplication::setActiveWindow(grade->window());
    grade->setFocus();
    grade->setCampoAtual(campo);
    QTest::keyClick(grade, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY2(editor, qPrintable(campo));
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    digitar(editor, texto);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(0);
}

// Once the search dialog is up: searches for the text and confirms its only row.
void escolherNaPesquisa(const QString &texto)
{
    QTimer::singleShot(0, [texto] {
        shell::TDBFindForm *dialogo = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *d = qobject_cast<shell::TDBFindForm *>(w); d && d->isVisible())
                dialogo = d;
        }
        QVERIFY(dialogo);
        const auto fim = qScopeGuard([dialogo] {
            if (dialogo->isVisible())
                dialogo->BtnCancelaClick();
        });
        digitar(dialogo->edtArgumento, texto);
        QTest::keyClick(dialogo->edtArgumento, Qt::Key_Return); // searches
        QCOMPARE(dialogo->cdsFind->recordCount(), 1);
        QTest::keyClick(dialogo->edtArgumento, Qt::Key_Return); // confirms
    });
}

QLineEdit *campo(TFornecedorForm *j, const char *nome)
{
    return qobject_cast<QLineEdit *>(j->rvpDetalhe->controle(QLatin1String(nome)));
}

} // namespace

class TstJanelasColeta : public QObject
{
    Q_OBJECT
private slots:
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
    QStringList linhas(const QString &sql);
    QString cotacoes(int fornecedor);
    std::unique_ptr<ServidorDeTeste> m_srv;
    data::ConnectionBroker m_broker;
};

void TstJanelasColeta::initTestCase()
{
    m_srv = std::make_unique<ServidorDeTeste>(fixtures::BancoModeloColetaPequena());
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    EntrarComBroker(m_broker, *m_srv, QStringLiteral("coletor"), QStringLiteral("ro_coleta"));
}

QStringList TstJanelasColeta::linhas(const QString &sql)
{
    QStringList r;
    for (const packet::Row &row : m_srv->consultar(sql).rows) {
        QStringList v;
        for (const packet::Value &x : row)
            v << (packet::isNull(x) ? QStringLiteral("-") : packet::toText(x));
        r << v.join(u' ');
    }
    return r;
}

QString TstJanelasColeta::cotacoes(int fornecedor)
{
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
    QTest::addColumn<QString>("perfil");
    QTest::addColumn<bool>("central");
    QTest::addColumn<bool>("alcancaveis");
    QTest::newRow("collector, central") << "ro_coleta" << true << true;
    QTest::newRow("administrator, central") << "ro_admin" << true << true;
    QTest::newRow("services, central") << "ro_servico" << true << true;
    QTest::newRow("collector, other installation") << "ro_coleta" << false << false;
    QTest::newRow("administrator, other installation") << "ro_admin" << false << false;
    QTest::newRow("budget, central") << "ro_orcamento" << true << false;
    QTest::newRow("query, central") << "ro_consulta" << true << false;
}

void TstJanelasColeta::entradasDoMenu()
{
    QFETCH(QString, perfil);
    QFETCH(bool, central);
    QFETCH(bool, alcancaveis);
    shell::TMainForm principal;
    RegistrarJanelasColeta(principal);
    principal.aplicarDireitos(shell::DireitosDoPerfil(perfil, central));
    const char *const entradas[] = {"actFornecedor", "actRelacaoFornecedorInsumo",
        "actAlocInsumoFornecedor", "actColetarPrecoFornecedor", "actAberturaColeta"};
    const bool menu = principal.entradaVisivel(QString::fromLatin1(shell::MenuColeta));
    QCOMPARE(menu, alcancaveis);
    for (const char *acao : entradas) {
        QAction *a = principal.acao(QLatin1String(acao));
        QVERIFY(a);
        const bool alcancavel = menu && a->isEnabled() && a->isVisible();
        QCOMPARE(alcancavel, alcancaveis);
    }
}

// A supplier typed in the record page; a C.N.P.J. or CEP that does not fill its mask is
// refused with its message and nothing is stored.
void TstJanelasColeta::fornecedor_data()
{
    QTest::addColumn<QString>("cnpj");
    QTest::addColumn<QString>("cep");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("C.N.P.J. too short") << "123"
                                        << "01001000"
                                        << "'12.3' não é um valor válido para o campo 'C.N.P.J.'.";
    QTest::newRow("CEP too short") << "12345678000190"
                                   << "0100"
                                   << "'01.00' não é um valor válido para o campo 'CEP'.";
    QTest::newRow("valid") << "12345678000190"
                           << "01001000"
                           << "";
}

void TstJanelasColeta::fornecedor()
{
    QFETCH(QString, cnpj);
    QFETCH(QString, cep);
    QFETCH(QString, mensagem);
    RegistroMensagens mensagens;
    const qint64 antes = m_srv->contar(QStringLiteral("tb_fornecedor"));
    QPointer<TFornecedorForm> j = new TFornecedorForm(m_broker);
    abrirJanela(j);
    QTRY_VERIFY(j->cdsCadastro->active());
    QCOMPARE(j->windowTitle(), QStringLiteral("Fornecedor"));
    clicar(j, j->actInserir);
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
    for (const auto &[nome, texto] : valores) {
        QLineEdit *e = campo(j, nome);
        QVERIFY2(e, nome);
        e->setFocus();
        QTest::keyClick(e, Qt::Key_Home);
        digitar(e, texto);
    }
    clicar(j, j->actSalvar);
    if (!mensagem.isEmpty()) {
        QCOMPARE(mensagens.textos(), QStringList {mensagem});
        QCOMPARE(m_srv->contar(QStringLiteral("tb_fornecedor")), antes);
        QVERIFY(j->ModoCadastro < 2); // the record stays for the user to correct
        fecharJanela(j);
        return;
    }
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(j->ModoCadastro, 2);
    QCOMPARE(linhas(QStringLiteral("SELECT forn_nr_codigo, forn_nr_cnpj_cpf, forn_nr_cep FROM "
                                   "tb_fornecedor WHERE forn_tx_fantasia = 'Zeta Materiais'")),
        QStringList {QStringLiteral("5 12345678000190 01001000")});
    fecharJanela(j);
}

// Supplier 4 gets VOSK 1 through the group picker (VOSK 1 twice, and its own VOSK 4, are
// refused with the warning), then loses it through "Remover Insumo".
void TstJanelasColeta::relacaoPeloSeletor()
{
    RegistroMensagens mensagens;
    const auto relacao = [this] {
        return linhas(QStringLiteral("SELECT font_sg_fonte, insu_nr_codigo FROM "
                                     "tb_fornecedor_insumo WHERE forn_nr_codigo = 4 ORDER BY 2"))
            .join(u',');
    };
    QCOMPARE(relacao(), QStringLiteral("VOSK 4,VOSK 8"));
    QPointer<TRelFornInsuForm> j = new TRelFornInsuForm(m_broker);
    abrirJanela(j);
    QTRY_VERIFY(j->cdsFornecedor->active());
    clicarLinha(j->gridFornecedor, linhaDe(j->cdsFornecedor, "forn_nr_codigo", "4"));
    QVERIFY(!j->actInserir->isEnabled());
    clicarBotao(j->btnEditarInsumos);
    QVERIFY(j->ModoEdicao());
    QCOMPARE(j->cdsCadastro->recordCount(), 2);
    QVERIFY(j->lblFornecedor->text().contains(QStringLiteral("Serviços Gerais")));
    QVERIFY(j->actInserir->isEnabled());

    bool escolheu = false;
    j->aoAbrirSeletor = [&](TFindInsumoGrupoForm &seletor) {
        QTimer::singleShot(0, &seletor, [&] {
            const auto fim = qScopeGuard([&] {
                if (seletor.isVisible())
                    seletor.btnCancela->click();
            });
            QTRY_VERIFY(seletor.cdsGrupoInsumo->active());
            clicarNoGrupo(seletor.treeGrupoInsumo, 11);
            QTRY_VERIFY(seletor.cdsFindInsumoGrupo->active());
            clicarLinha(
                seletor.gridInsumos, linhaDe(seletor.cdsFindInsumoGrupo, "insu_nr_codigo", "1"));
            clicarBotao(seletor.btnAdicionar);
            clicarBotao(seletor.btnAdicionar); // the same input again
            clicarNoGrupo(seletor.treeGrupoInsumo, 21);
            clicarLinha(
                seletor.gridInsumos, linhaDe(seletor.cdsFindInsumoGrupo, "insu_nr_codigo", "4"));
            clicarBotao(seletor.btnAdicionar); // already the supplier's
            QCOMPARE(seletor.cdsInsumoSelecionado->recordCount(), 1);
            escolheu = true;
            clicarBotao(seletor.btnOK);
        });
    };
    clicarBotao(j->btnAdicionarInsumos);
    QVERIFY(escolheu);
    QCOMPARE(mensagens.textos(),
        QStringList(2, QStringLiteral("Insumo já selecionado, favor selecionar outro.")));
    QCOMPARE(relacao(), QStringLiteral("VOSK 1,VOSK 4,VOSK 8"));
    QCOMPARE(j->cdsCadastro->recordCount(), 3);

    // the row of VOSK 1 shows its collection description, found by typing its start
    QVERIFY(j->cdsCadastro->locate("insu_nr_codigo", {qint64(4)}));
    const QString descricao = j->cdsCadastro->fieldByName("insu_tx_descricao_coleta")->asString();
    QVERIFY(!descricao.isEmpty());
    QVERIFY(j->cdsCadastro->locate("insu_nr_codigo", {qint64(1)}));
    clicarLinha(j->gridFornecedorInsumo, j->cdsCadastro->recNo() - 1);
    mensagens.limpar();
    clicarBotao(j->btnRemoverInsumo);
    QCOMPARE(mensagens.textos(),
        QStringList {QStringLiteral("Deseja realmente remover o insumo da lista?")});
    QCOMPARE(relacao(), QStringLiteral("VOSK 4,VOSK 8"));

    clicarBotao(j->btnExibirFornecedor);
    QVERIFY(!j->ModoEdicao());
    QCOMPARE(j->cdsFornecedor->fieldByName("forn_nr_codigo")->asInteger(), qint64(4));
    fecharJanela(j);
}

// The input page: VOSK 2 found through the search, its suppliers (Mega Obras, electronic, in
// green); a new supplier row posted with an empty factor takes the input's factor, a factor
// typed stays.
void TstJanelasColeta::relacaoPorInsumo()
{
    RegistroMensagens mensagens;
    QPointer<TRelFornInsuForm> j = new TRelFornInsuForm(m_broker);
    abrirJanela(j);
    QTRY_VERIFY(j->cdsFornecedor->active());
    QTabBar *abas = j->pgcFornInsu->tabBar();
    QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(1).center());
    QCOMPARE(j->pgcFornInsu->currentWidget(), j->tabInsumo);
    escolherNaPesquisa(QStringLiteral("Areia média"));
    clicarBotao(j->btnLocalizarInsumo);
    QVERIFY(j->lblInsumo->text().contains(QStringLiteral("Areia média lavada")));
    data::ClientDataSet *ds = j->cdsInsumoFornecedor;
    QCOMPARE(ds->recordCount(), 3);
    const auto cor = [&](const char *fornecedor) {
        const int linha = linhaDe(ds, "forn_nr_codigo", QLatin1String(fornecedor));
        return j->gridInsumoFornecedor
            ->estiloDaCelula(j->gridInsumoFornecedor->model()->index(linha, 1), false)
            .texto;
    };
    QCOMPARE(cor("3"), QColor(Qt::darkGreen));
    QVERIFY(cor("1") != QColor(Qt::darkGreen));
    QVERIFY(!j->btnSalvar->isEnabled());

    const auto relacao = [this] {
        return linhas(QStringLiteral("SELECT frin_sg_unidade_coleta, frin_vl_fator_conversao "
                                     "FROM tb_fornecedor_insumo WHERE forn_nr_codigo = 4 AND "
                                     "font_sg_fonte = 'VOSK' AND insu_nr_codigo = 2"));
    };
    widgets::DBGrid *g = j->gridInsumoFornecedor;
    g->setFocus();
    ds->last();
    QTest::keyClick(g, Qt::Key_Down);
    QCOMPARE(ds->state(), data::DataSetState::Insert);
    digitarCelula(g, "forn_nr_codigo", "4");
    QCOMPARE(ds->fieldByName("forn_tx_fantasia")->asString(), QStringLiteral("Serviços Gerais"));
    digitarCelula(g, "frin_vl_fator_conversao", "");
    clicarBotao(j->btnSalvar);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(relacao(), QStringList {QStringLiteral("m3 1.0000")});
    clicarLinha(g, linhaDe(ds, "forn_nr_codigo", "4"));
    digitarCelula(g, "frin_vl_fator_conversao", "2");
    clicarBotao(j->btnSalvar);
    QCOMPARE(relacao(), QStringList {QStringLiteral("m3 2.0000")});
    fecharJanela(j);
}

// From the relation window opened by its menu entry: "&Alterar Insumo" shows the inputs window
// modally in change mode (Desfazer closes it), "E&xibir Serviços" the input's where-used list.
void TstJanelasColeta::relacaoAbreJanelaDeInsumos()
{
    RegistroMensagens mensagens;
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
    principal.aplicarDireitos(shell::DireitosDoPerfil(QStringLiteral("ro_coleta"), true));
    exibir(&principal);
    const auto fechar = qScopeGuard([&principal] {
        for (QMdiSubWindow *s : principal.mdiArea()->subWindowList())
            s->close();
    });
    principal.acao(QStringLiteral("actRelacaoFornecedorInsumo"))->trigger();
    auto *j
        = qobject_cast<TRelFornInsuForm *>(principal.formulario(QStringLiteral("RelFornInsuForm")));
    QVERIFY(j);
    QTRY_VERIFY(j->cdsFornecedor->active());
    QTabBar *abas = j->pgcFornInsu->tabBar();
    QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(1).center());
    escolherNaPesquisa(QStringLiteral("Areia média"));
    clicarBotao(j->btnLocalizarInsumo);
    QVERIFY(j->btnAlterarInsumo->isEnabled());
    QVERIFY(j->btnExibirServicos->isEnabled());

    // The window enters change mode once shown; it is given up to two seconds.
    int modo = -1;
    int vezes = 0;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *edicao = qobject_cast<TInsumoForm *>(w);
            if (!edicao || !edicao->isVisible())
                continue;
            if (edicao->ModoCadastro != 1 && ++vezes < 40)
                return;
            vigia.stop();
            modo = edicao->ModoCadastro;
            if (modo == 1)
                edicao->actDesfazer->trigger();
            else
                edicao->close();
        }
    });
    vigia.start(50);
    clicarBotao(j->btnAlterarInsumo);
    QCOMPARE(modo, 1);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));

    clicarBotao(j->btnExibirServicos);
    auto *insumos = qobject_cast<TInsumoForm *>(principal.formulario(QStringLiteral("InsumoForm")));
    QVERIFY(insumos);
    // The where-used list is a window of the main window's area, in its middle, whole.
    auto *lista = qobject_cast<TInsumoComposicaoForm *>(
        principal.formulario(QStringLiteral("InsumoComposicaoForm")));
    QVERIFY(lista);
    QTRY_VERIFY(lista->isVisible());
    auto *moldura = qobject_cast<QMdiSubWindow *>(lista->parentWidget());
    QVERIFY(moldura);
    const QRect area = principal.mdiArea()->viewport()->rect();
    QVERIFY(area.contains(moldura->geometry()));
    QVERIFY((moldura->geometry().center() - area.center()).manhattanLength() < 4);
    const QSize minimo = moldura->minimumSizeHint().boundedTo(area.size());
    QVERIFY2(moldura->width() >= minimo.width() && moldura->height() >= minimo.height(),
        qPrintable(QStringLiteral("%1x%2 < %3x%4")
                       .arg(moldura->width())
                       .arg(moldura->height())
                       .arg(minimo.width())
                       .arg(minimo.height())));
    // Asked again, the same list comes to the front; it goes with the inputs window.
    clicarBotao(j->btnExibirServicos);
    QCOMPARE(principal.mdiArea()->activeSubWindow(), moldura);
    int listas = 0;
    for (QMdiSubWindow *s : principal.mdiArea()->subWindowList())
        listas += qobject_cast<TInsumoComposicaoForm *>(s->widget()) ? 1 : 0;
    QCOMPARE(listas, 1);
    QPointer<QMdiSubWindow> guarda(moldura);
    fecharJanela(insumos);
    QTRY_VERIFY(!guarda);
}

// Three inputs of group 21 to suppliers 2 and 4, where 4 already has VOSK 4: five new pairs.
void TstJanelasColeta::alocacaoMultipla()
{
    RegistroMensagens mensagens;
    const qint64 antes = m_srv->contar(QStringLiteral("tb_fornecedor_insumo"));
    QPointer<TAlocInsumoFornecedorForm> j = new TAlocInsumoFornecedorForm(m_broker);
    abrirJanela(j);
    QTRY_VERIFY(j->cdsGrupoInsumo->active());
    clicarNoGrupo(j->treeGrupoInsumo, 21);
    QTRY_VERIFY(j->cdsInsumo->active());
    QVERIFY(j->lblGrupo->text().startsWith(QStringLiteral("GRUPO DE ORIGEM: ")));
    QCOMPARE(j->cdsInsumo->recordCount(), 3);
    for (int i = 0; i < 3; ++i)
        clicarLinha(j->gridInsumo, i, i == 0 ? Qt::NoModifier : Qt::ControlModifier);
    digitar(j->edtNome, QStringLiteral("dep"));
    QCOMPARE(j->cdsFornecedor->fieldByName("forn_nr_codigo")->asInteger(), qint64(2));
    clicarLinha(j->gridFornecedor, linhaDe(j->cdsFornecedor, "forn_nr_codigo", "2"));
    clicarLinha(
        j->gridFornecedor, linhaDe(j->cdsFornecedor, "forn_nr_codigo", "4"), Qt::ControlModifier);
    QCOMPARE(j->lblFornecedores->text(), QStringLiteral("Depósito Central, Serviços Gerais, "));
    clicarBotao(j->btnAlocar);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(m_srv->contar(QStringLiteral("tb_fornecedor_insumo")), antes + 5);
    QCOMPARE(linhas(QStringLiteral("SELECT forn_nr_codigo, insu_nr_codigo FROM "
                                   "tb_fornecedor_insumo WHERE insu_nr_codigo IN (4, 5, 7) AND "
                                   "forn_nr_codigo IN (2, 4) ORDER BY 1, 2")),
        QStringList({"2 4", "2 5", "2 7", "4 4", "4 5", "4 7"}));
    clicarBotao(j->btnAlocar); // again: every pair exists
    QCOMPARE(m_srv->contar(QStringLiteral("tb_fornecedor_insumo")), antes + 5);
    fecharJanela(j);
}

// April 2024 opened (it becomes the installation's open period, so this runs last): the grid
// lists open periods only, the key is the user's.
void TstJanelasColeta::aberturaDoPeriodo()
{
    RegistroMensagens mensagens;
    QPointer<TAberturaColetaForm> j = new TAberturaColetaForm(m_broker);
    abrirJanela(j);
    QTRY_VERIFY(j->cdsCadastro->active());
    QCOMPARE(j->cdsCadastro->recordCount(), 1); // March; January and February are closed
    clicar(j, j->actInserir);
    digitarCelula(j->gridTodos, "peri_nr_ano", "2024");
    j->gridTodos->setFocus();
    j->gridTodos->setCampoAtual("peri_nr_mes");
    QTest::keyClick(j->gridTodos, Qt::Key_F2);
    auto *mes = qobject_cast<QComboBox *>(QApplication::focusWidget());
    QVERIFY(mes);
    QCOMPARE(mes->itemText(3), QStringLiteral("Abril"));
    mes->setCurrentIndex(3);
    QTest::keyClick(mes, Qt::Key_Return);
    digitarCelula(j->gridTodos, "peri_nr_ordem", "1");
    digitarCelula(j->gridTodos, "peri_dt_abertura", "01042024080000");
    digitarCelula(j->gridTodos, "peri_pr_juros", "12");
    digitarCelula(j->gridTodos, "peri_pr_encargo_social", "120,5");
    clicar(j, j->actSalvar);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(linhas(QStringLiteral("SELECT peri_nr_ordem, peri_pr_juros, peri_pr_encargo_social, "
                                   "EXTRACT(DAY FROM peri_dt_abertura) FROM tb_periodo WHERE "
                                   "peri_nr_ano = 2024 AND peri_nr_mes = 4 AND "
                                   "peri_dt_fechamento IS NULL")),
        QStringList {QStringLiteral("1 12.00 120.5000 1")});
    QCOMPARE(linhas(QStringLiteral("SELECT conf_nr_ano_aberto, conf_nr_mes_aberto, "
                                   "conf_nr_ordem_aberto FROM tb_config")),
        QStringList {QStringLiteral("2024 4 1")});
    fecharJanela(j);
}

// Supplier 1 gets a price for VOSK 6; Mega Obras (electronic) has VOSK 1 retyped: only that
// quote becomes manual; an erased price deletes its quote; the history shows the new prices
// per kilogram, the stressed supplier in bold.
void TstJanelasColeta::coletaManualEHistorico()
{
    RegistroMensagens mensagens;
    QPointer<TColetaPrecoFornecedorForm> j = new TColetaPrecoFornecedorForm(m_broker);
    j->agora = [] { return Dia10; };
    abrirJanela(j);
    QTRY_VERIFY(j->cdsColeta->active());
    QCOMPARE(j->lblPeriodo->text(), QStringLiteral("Período: março/2024 - 1"));
    QVERIFY(!j->btnSalvar->isEnabled());
    QCOMPARE(j->cdsFornecedor->fieldByName("forn_nr_codigo")->asInteger(), qint64(1));

    // supplier 1: a new price for VOSK 6
    clicarLinha(j->gridColeta, linhaDe(j->cdsColeta, "insu_nr_codigo", "6"));
    digitarCelula(j->gridColeta, "frip_vl_unitario", "30,50");
    QVERIFY(j->btnSalvar->isEnabled());
    clicarLinha(j->gridColeta, linhaDe(j->cdsColeta, "insu_nr_codigo", "1"));
    clicarBotao(j->btnSalvar);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(cotacoes(1), QStringLiteral("1 M 45.00 5 | 2 M 62.00 5 | 6 M 30.50 10"));
    QVERIFY(!j->btnSalvar->isEnabled());
    QCOMPARE(j->cdsColeta->fieldByName("insu_nr_codigo")->asInteger(), qint64(1)); // back on it

    // Mega Obras: VOSK 1 retyped; VOSK 2 stays electronic
    clicarLinha(j->gridFornecedor, linhaDe(j->cdsFornecedor, "forn_nr_codigo", "3"));
    QCOMPARE(j->cdsColeta->recordCount(), 2);
    clicarLinha(j->gridColeta, linhaDe(j->cdsColeta, "insu_nr_codigo", "1"));
    digitarCelula(j->gridColeta, "frip_vl_unitario", "43,00");
    // a supplier with unsaved prices is not left
    clicarLinha(j->gridFornecedor, linhaDe(j->cdsFornecedor, "forn_nr_codigo", "2"));
    QCOMPARE(j->cdsFornecedor->fieldByName("forn_nr_codigo")->asInteger(), qint64(3));
    clicarBotao(j->btnSalvar);
    QCOMPARE(cotacoes(3), QStringLiteral("1 M 43.00 4 | 2 E 75.00 4"));

    // Depósito Central: VOSK 3's price erased, then a change undone
    clicarLinha(j->gridFornecedor, linhaDe(j->cdsFornecedor, "forn_nr_codigo", "2"));
    clicarLinha(j->gridColeta, linhaDe(j->cdsColeta, "insu_nr_codigo", "3"));
    digitarCelula(j->gridColeta, "frip_vl_unitario", "");
    clicarBotao(j->btnSalvar);
    QCOMPARE(cotacoes(2), QStringLiteral("1 M 0.88 6 | 2 M 58.00 6"));
    clicarLinha(j->gridColeta, linhaDe(j->cdsColeta, "insu_nr_codigo", "2"));
    digitarCelula(j->gridColeta, "frip_vl_unitario", "99,00");
    mensagens.limpar();
    clicarBotao(j->btnDesfazer);
    QCOMPARE(mensagens.textos(),
        QStringList {QStringLiteral(
            "Deseja realmente desfazer todas as alterações após o último salvamento?")});
    QVERIFY(!j->btnSalvar->isEnabled());
    QCOMPARE(cotacoes(2), QStringLiteral("1 M 0.88 6 | 2 M 58.00 6"));
    QCOMPARE(j->cdsColeta->fieldByName("frip_vl_unitario")->asFloat(), 58.0);
    fecharJanela(j);

    // the history of VOSK 1 in March, per kilogram (relation factors 50 and 1)
    THistoricoColetaForm h(m_broker);
    h.Carregar(fixtures::Vosk(1), QStringLiteral("cimento"), fixtures::Marco2024, 1, 3);
    QCOMPARE(h.edtCodigo->text(), QStringLiteral("00001/VOSK"));
    QStringList historico;
    for (int i = 0; i < h.cdsHistorico->recordCount(); ++i) {
        h.cdsHistorico->setRecNo(i + 1);
        historico << h.cdsHistorico->fieldByName("forn_nr_codigo")->asString() + u' '
                + h.gridHistorico->modelo()->data(h.gridHistorico->model()->index(i, 2)).toString();
    }
    QCOMPARE(historico, QStringList({"1 0,90", "2 0,88", "3 0,86"}));
    h.cdsHistorico->setRecNo(3);
    QVERIFY(h.gridHistorico->estiloDaCelula(h.gridHistorico->model()->index(2, 1), false).negrito);
    QVERIFY(!h.gridHistorico->estiloDaCelula(h.gridHistorico->model()->index(0, 1), false).negrito);
}

// Closing the window with an unsaved price asks; Cancel keeps it open with the price.
void TstJanelasColeta::fornecedorComAlteracaoNaoSai()
{
    RegistroMensagens mensagens;
    QPointer<TColetaPrecoFornecedorForm> j = new TColetaPrecoFornecedorForm(m_broker);
    j->agora = [] { return Dia10; };
    abrirJanela(j);
    QTRY_VERIFY(j->cdsColeta->active());
    clicarLinha(j->gridColeta, linhaDe(j->cdsColeta, "insu_nr_codigo", "2"));
    digitarCelula(j->gridColeta, "frip_vl_unitario", "70,00");
    mensagens.respostas = {shell::BotaoCancelar};
    j->close();
    QVERIFY(j);
    QVERIFY(j->isVisible());
    QCOMPARE(mensagens.textos(),
        QStringList {QStringLiteral("Foram feitas algumas modificações que ainda não foram "
                                    "salvas, deseja salvá-las antes de sair?")});
    mensagens.respostas = {shell::BotaoNao};
    j->close();
    QTRY_VERIFY(!j);
    QCOMPARE(cotacoes(1).split(QStringLiteral(" | ")).at(1), QStringLiteral("2 M 62.00 5"));
}

QTEST_MAIN(TstJanelasColeta)
#include "tst_janelas_coleta.moc"
