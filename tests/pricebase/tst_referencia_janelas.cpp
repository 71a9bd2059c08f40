// The reference-table windows driven as a user drives them, against a real server on the small
// price base: sources, indices with their values per period, the input- and service-group
// trees, and the service specifications opened with the desktop's viewer. Their rights by role
// and installation as a table.

#include "client/data/ClientDataSet.h"
#include "client/pricebase/EspecificacaoFrm.h"
#include "client/pricebase/FonteFrm.h"
#include "client/pricebase/GrupoInsumoFrm.h"
#include "client/pricebase/GrupoServicoFrm.h"
#include "client/pricebase/IndiceFrm.h"
#include "client/pricebase/JanelasReferencia.h"
#include "client/pricebase/SiglaFonte.h"
#include "client/shell/DBTreeView.h"
#include "client/shell/Direitos.h"
#include "client/shell/MainFrm.h"
#include "client/shell/Rotinas.h"
#include "client/shell/Sessao.h"
#include "client/widgets/DBEdit.h"
#include "client/widgets/DBGrid.h"
#include "core/IniFile.h"
#include "tests/data/EntrarComBroker.h"
#include "tests/fixtures/BasePrecosPequena.h"
#include "tests/pricebase/Instalacao.h"
#include "tests/pricebase/PilotoReferencia.h"
#include "tests/shell/ClienteDeTeste.h"
#include "tests/shell/RegistroMensagens.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QUrl>

using namespace vosk;
using namespace vosk::pricebase;

// The desktop's viewer as the test sees it: the documents handed to it.
class Visualizador : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> abertos;
public slots:
    void abrir(const QUrl &url) { abertos << url; }
};

class TstReferenciaJanelas : public QObject
{
    Q_OBJECT
private slots:
    void siglaFonte_data();
    void siglaFonte();
    void initTestCase();
    void cleanup();
    void direitos_data();
    void direitos();
    void fontes();
    void fonteRepetidaRecusada();
    void indices();
    void indiceAlemDoCampoRecusado();
    void gruposDeInsumo();
    void gruposDeServico();
    void especificacoes();
    void menuPrincipal();

private:
    // Creates the window on the installation's broker and marks it WA_DeleteOnClose, so closing it
    // destroys it and m_janela, a QPointer, turns null; cleanup and the reopen in indices wait on
    // that null. Janela must be constructible from the broker.
    template<class Janela> Janela *abrir()
    {
        auto *j = new Janela(m_inst->broker);
        j->setAttribute(Qt::WA_DeleteOnClose);
        m_janela = j;
        exibir(j);
        return j;
    }

    // Counts the rows of tabela matching condicao on the test server; condicao is a WHERE clause
    // passed as SQL text, so string values in it carry their own quotes.
    qint64 contar(const char *tabela, const QString &condicao)
    {
        return m_inst->srv.contar(QLatin1String(tabela), condicao);
    }
    // Built once in initTestCase and shared by every test, so a row a test adds stays for the
    // later ones unless that test deletes it, as fonteRepetidaRecusada and
    // indiceAlemDoCampoRecusado do at their end.
    std::unique_ptr<Instalacao> m_inst;
    // Tracks the window last opened by abrir; it becomes null only once that window is destroyed.
    QPointer<QWidget> m_janela;
};

// Each row gives an acronym and whether ProblemaSiglaFonte accepts it. Path separators, dot
// segments, reserved file-name characters, control characters, blanks and a trailing blank are
// refused; "SIN-2.0" shows that a single dot inside the acronym is accepted while ".." anywhere is
// not.
void TstReferenciaJanelas::siglaFonte_data()
{
    QTest::addColumn<QString>("sigla");
    QTest::addColumn<bool>("aceita");
    QTest::newRow("letters") << "VOSK" << true;
    QTest::newRow("letters, digits, dash and a single dot") << "SIN-2.0" << true;
    QTest::newRow("slash") << "A/B" << false;
    QTest::newRow("backslash") << "A\\B" << false;
    QTest::newRow("parent folder") << ".." << false;
    QTest::newRow("parent folder inside") << "A..B" << false;
    QTest::newRow("current folder") << "." << false;
    QTest::newRow("colon") << "C:" << false;
    QTest::newRow("star") << "A*" << false;
    QTest::newRow("question mark") << "A?" << false;
    QTest::newRow("quote") << "A\"B" << false;
    QTest::newRow("angle brackets") << "<A>" << false;
    QTest::newRow("pipe") << "A|B" << false;
    QTest::newRow("control character") << "A\tB" << false;
    QTest::newRow("blank") << "  " << false;
    QTest::newRow("blank at the end") << "VOSK " << false;
}

void TstReferenciaJanelas::siglaFonte()
{
    QFETCH(QString, sigla);
    QFETCH(bool, aceita);
    // Only the emptiness of the returned text is compared, so an accepted acronym must yield an
    // empty string and a refused one any non-empty text.
    QCOMPARE(ProblemaSiglaFonte(sigla).isEmpty(), aceita);
}

void TstReferenciaJanelas::initTestCase()
{
    // Starts the server on the small price base model; if it is not ready, the whole run stops
    // with the installation's own error text.
    m_inst = std::make_unique<Instalacao>(fixtures::BancoModeloBasePequena());
    QVERIFY2(m_inst->pronto(), qPrintable(m_inst->erro()));
    // ro_admin is the profile every test starts with; cleanup puts it back after direitos changes
    // it.
    shell::Sessao().UsuarioPerfil = QStringLiteral("ro_admin");
}

void TstReferenciaJanelas::cleanup()
{
    // A window left open by a failing test may ask a question as it closes; the queued No answers
    // it instead of a dialog. The register lives only until close returns.
    if (m_janela) {
        RegistroMensagens respostas;
        respostas.respostas << shell::BotaoNao;
        m_janela->close();
    }
    // WA_DeleteOnClose destroys the window through deleteLater, so the pointer turns null only
    // after the event loop runs, which QTRY_VERIFY lets it do.
    QTRY_VERIFY(!m_janela);
    shell::Sessao().UsuarioPerfil = QStringLiteral("ro_admin");
    // Undoes the INCC setting direitos makes for its non-central rows; with DUVAK the installation
    // counts as central in these tests.
    m_inst->srv.executar("UPDATE tb_config SET conf_sg_indice_1 = 'DUVAK'");
}

// Window x role x installation -> the actions enabled while browsing (and, for the trees,
// whether the tree may be changed).
void TstReferenciaJanelas::direitos_data()
{
    // The acoes column is compared as is with the pilot's acoes() string; an empty string means no
    // action is enabled. Sources keep the admin's actions outside the central installation, while
    // both trees lose them all there.
    QTest::addColumn<QString>("janela");
    QTest::addColumn<QString>("perfil");
    QTest::addColumn<bool>("central");
    QTest::addColumn<QString>("acoes");

    QTest::newRow("sources, admin") << "fonte"
                                    << "ro_admin" << true << "IAE";
    QTest::newRow("sources, admin elsewhere") << "fonte"
                                              << "ro_admin" << false << "IAE";
    QTest::newRow("sources, services") << "fonte"
                                       << "ro_servico" << true << "I";
    QTest::newRow("sources, collection") << "fonte"
                                         << "ro_coleta" << true << "I";
    QTest::newRow("sources, budgets") << "fonte"
                                      << "ro_orcamento" << true << "";
    QTest::newRow("sources, queries") << "fonte"
                                      << "ro_consulta" << true << "";
    QTest::newRow("input groups, admin, central") << "insumo"
                                                  << "ro_admin" << true << "IAE";
    QTest::newRow("input groups, admin elsewhere") << "insumo"
                                                   << "ro_admin" << false << "";
    QTest::newRow("input groups, services, central") << "insumo"
                                                     << "ro_servico" << true << "";
    QTest::newRow("service groups, admin, central") << "servico"
                                                    << "ro_admin" << true << "IAE";
    QTest::newRow("service groups, admin elsewhere") << "servico"
                                                     << "ro_admin" << false << "";
    QTest::newRow("service groups, collection, central") << "servico"
                                                         << "ro_coleta" << true << "";
}

void TstReferenciaJanelas::direitos()
{
    QFETCH(QString, janela);
    QFETCH(QString, perfil);
    QFETCH(bool, central);
    QFETCH(QString, acoes);
    // Set before the window is created, so the window opens under this profile.
    shell::Sessao().UsuarioPerfil = perfil;
    // Changing the configured index acronym away from DUVAK makes the installation non-central;
    // cleanup sets it back.
    if (!central)
        m_inst->srv.executar("UPDATE tb_config SET conf_sg_indice_1 = 'INCC'");
    if (janela == QLatin1String("fonte")) {
        // The sources window has no tree, so only its actions are checked once its rows have
        // loaded.
        PilotoFonte j(abrir<TFonteForm>());
        QTRY_VERIFY(j.fontes() > 0);
        QCOMPARE(j.acoes(), acoes);
        return;
    }
    // The two branches of the conditional return different pointer types; casting the first to
    // QWidget * lets the other convert to it.
    PilotoArvore j(janela == QLatin1String("insumo")
            ? static_cast<QWidget *>(abrir<TGrupoInsumoForm>())
            : abrir<TGrupoServicoForm>(),
        QStringLiteral("treeTodos"));
    // Waits until node 1 has loaded before reading the rights.
    QTRY_VERIFY(j.tem(1));
    QCOMPARE(j.acoes(), acoes);
    // The tree and the description edit must be read-only exactly when no action is enabled.
    QCOMPARE(j.arvore()->ReadOnly(), acoes.isEmpty());
    QCOMPARE(j.widget<widgets::DBEdit>(QStringLiteral("dbeDescricao"))->somenteLeitura(),
        acoes.isEmpty());
    // a read-only tree ignores the keys that change it
    if (acoes.isEmpty()) {
        // Insert and Delete on node 1 must leave both that node and the top-level count unchanged.
        const int antes = j.arvore()->topLevelItemCount();
        j.selecionar(1);
        j.tecla(Qt::Key_Insert);
        j.tecla(Qt::Key_Delete);
        QVERIFY(j.tem(1));
        QCOMPARE(j.arvore()->topLevelItemCount(), antes);
    }
}

// Add a source (a bad acronym refused as it is typed), change its description, delete it; the
// installation's own source, which has inputs and services, can't be deleted.
void TstReferenciaJanelas::fontes()
{
    // Captures the messages the window shows instead of opening dialogs; questions are answered
    // from its respostas queue.
    RegistroMensagens mensagens;
    PilotoFonte j(abrir<TFonteForm>());
    const QString g = QStringLiteral("gridTodos");
    QTRY_VERIFY(j.fontes() > 0);
    QCOMPARE(j.titulo(), QStringLiteral("Fontes de referência"));
    // Baseline row count; inserting adds one and deleting the new source must bring it back to
    // this number.
    const int fontes = j.fontes();

    // Inserting lists the new row at once, before anything is saved.
    j.clicar(QStringLiteral("actInserir"));
    QVERIFY(j.editando());
    QCOMPARE(j.fontes(), fontes + 1);
    // Row index of the new row, used to check that the refused acronym left its cell empty.
    const int nova = j.linhaAtual(g);
    // "../X" is refused while it is typed: exactly one message naming "..", and the cell stays
    // empty.
    j.digitarCelula(g, QStringLiteral("font_sg_fonte"), QStringLiteral("../X"));
    QCOMPARE(mensagens.itens.size(), qsizetype(1));
    QVERIFY2(mensagens.itens.at(0).texto.contains(".."), qPrintable(mensagens.textos().join("")));
    QCOMPARE(j.celula(g, nova, QStringLiteral("font_sg_fonte")), QString());
    j.digitarCelula(g, QStringLiteral("font_sg_fonte"), QStringLiteral("OBRAS"));
    j.digitarCelula(
        g, QStringLiteral("font_tx_descricao"), QStringLiteral("Tabela de obras do município"));
    j.clicar(QStringLiteral("actSalvar"));
    QVERIFY(!j.editando());
    // Still one message: the save itself added none.
    QCOMPARE(mensagens.itens.size(), qsizetype(1));
    // A source added through the window is stored with font_in_referencia = 'N'.
    QCOMPARE(contar("tb_fonte",
                 "font_sg_fonte = 'OBRAS' AND font_in_referencia = 'N' AND "
                 "font_tx_descricao = 'Tabela de obras do município'"),
        qint64(1));
    QCOMPARE(j.fontes(), fontes + 1);

    // change: only the description may be typed
    j.selecionar(QStringLiteral("OBRAS"));
    j.clicar(QStringLiteral("actAlterar"));
    // In change mode the acronym column opens no editor; only the description may be typed.
    QVERIFY(!j.abreEditor(g, QStringLiteral("font_sg_fonte")));
    j.digitarCelula(g, QStringLiteral("font_tx_descricao"), QStringLiteral("Obras municipais"));
    j.clicar(QStringLiteral("actSalvar"));
    QCOMPARE(contar("tb_fonte",
                 "font_sg_fonte = 'OBRAS' AND font_tx_descricao = "
                 "'Obras municipais'"),
        qint64(1));

    // a source with inputs and services stays
    j.selecionar(QStringLiteral("VOSK"));
    // Cleared so that the list holds only the refusal: a source with inputs and services is
    // refused without any confirmation question.
    mensagens.limpar();
    j.clicar(QStringLiteral("actExcluir"));
    QCOMPARE(mensagens.textos(),
        QStringList {QStringLiteral(
            "Esta fonte possui insumos ou serviços cadastrados, portanto não pode ser excluída.")});
    QCOMPARE(contar("tb_fonte", "font_sg_fonte = 'VOSK'"), qint64(1));

    // an empty one goes, after the question
    j.selecionar(QStringLiteral("OBRAS"));
    mensagens.limpar();
    // The queued No keeps OBRAS on the first Excluir. With the queue used up, the second question
    // lets the deletion through, as the count of 0 shows.
    mensagens.respostas << shell::BotaoNao;
    j.clicar(QStringLiteral("actExcluir"));
    QCOMPARE(contar("tb_fonte", "font_sg_fonte = 'OBRAS'"), qint64(1));
    j.clicar(QStringLiteral("actExcluir"));
    QCOMPARE(mensagens.textos().last(),
        QStringLiteral("Deseja realmente excluir o(a) fontes de referência atual?"));
    QCOMPARE(contar("tb_fonte", "font_sg_fonte = 'OBRAS'"), qint64(0));
    // Back to the baseline count from before the insert.
    QCOMPARE(j.fontes(), fontes);
}

// A source typed with the acronym of one already stored: the database's refusal told in
// Portuguese, naming the field as the grid calls it; nothing is stored and what was typed stays
// for the user to mend.
void TstReferenciaJanelas::fonteRepetidaRecusada()
{
    RegistroMensagens mensagens;
    PilotoFonte j(abrir<TFonteForm>());
    const QString g = QStringLiteral("gridTodos");
    QTRY_VERIFY(j.fontes() > 0);
    const int fontes = j.fontes();
    j.clicar(QStringLiteral("actInserir"));
    // VOSK is the installation's own source, so this acronym already exists.
    j.digitarCelula(g, QStringLiteral("font_sg_fonte"), QStringLiteral("VOSK"));
    j.digitarCelula(g, QStringLiteral("font_tx_descricao"), QStringLiteral("Outra VOSK"));
    j.clicar(QStringLiteral("actSalvar"));
    // The database's refusal reaches the user as one message naming the grid's label 'Sigla' for
    // font_sg_fonte.
    QCOMPARE(mensagens.textos(),
        QStringList {QStringLiteral(
            "Já existe um registro com este valor em 'Sigla'; informe outro e salve de novo.")});
    QCOMPARE(contar("tb_fonte", "font_tx_descricao = 'Outra VOSK'"), qint64(0));
    // Still inserting: the new row listed and its description as typed.
    QVERIFY(j.editando());
    QCOMPARE(j.fontes(), fontes + 1);
    QCOMPARE(j.celulaAtual(g, QStringLiteral("font_tx_descricao")), QStringLiteral("Outra VOSK"));

    // mended, it is stored
    mensagens.limpar();
    j.digitarCelula(g, QStringLiteral("font_sg_fonte"), QStringLiteral("VOSK2"));
    j.clicar(QStringLiteral("actSalvar"));
    // The mended save shows no message at all.
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(contar("tb_fonte", "font_sg_fonte = 'VOSK2' AND font_tx_descricao = 'Outra VOSK'"),
        qint64(1));
    // Removed directly on the server so that later tests see the same sources as before.
    m_inst->srv.executar("DELETE FROM tb_fonte WHERE font_sg_fonte = 'VOSK2'");
}

// A new index with two values, one removed, saved together; reopened; a posted value keeps its
// period; the index deleted with its values.
void TstReferenciaJanelas::indices()
{
    RegistroMensagens mensagens;
    // Grid of the index's values per period; pgcDefault is the page control switched between
    // tabTodos and tabDetalhe.
    const QString g = QStringLiteral("gridIndicePeriodo");
    const QString paginas = QStringLiteral("pgcDefault");
    PilotoIndice j(abrir<TIndiceForm>());
    // The period combo is filled only once loading has finished, so a non-empty combo means the
    // window is ready.
    QTRY_VERIFY(j.widget<QComboBox>(QStringLiteral("cbxPeriodo"))->count() > 0);
    QCOMPARE(j.widget<QComboBox>(QStringLiteral("dbcFind"))->currentData().toString(),
        QStringLiteral("indi_tx_descricao"));
    // While browsing, actAtualizar is hidden and values cannot be added.
    QVERIFY(!j.acao(QStringLiteral("actAtualizar"))->isVisible());
    QVERIFY(!j.widget(QStringLiteral("btnAdicionar"))->isEnabled());
    auto *periodo = j.widget<QComboBox>(QStringLiteral("cbxPeriodo"));
    // Periods are listed newest first: item 0 is March, item 2 is January.
    QCOMPARE(periodo->itemText(0), QStringLiteral("março/2024-1"));
    QCOMPARE(periodo->itemText(2), QStringLiteral("janeiro/2024-1"));

    // Inserting switches the window to the detail page.
    j.clicar(QStringLiteral("actInserir"));
    QCOMPARE(j.paginaAtual(paginas), QStringLiteral("tabDetalhe"));
    j.digitar(QStringLiteral("indi_tx_descricao"), QStringLiteral("INCC-DI"));

    j.pressionar(QStringLiteral("btnAdicionar"));
    QCOMPARE(j.valores(), 1);
    // A fresh row's period combo starts before its first item: one Down selects item 0 (março),
    // two select item 1 (fevereiro).
    j.teclaNoPeriodo(Qt::Key_Down); // março/2024-1
    QCOMPARE(j.celula(g, 0, QStringLiteral("Periodo")), QStringLiteral("março/2024-1"));
    j.digitarCelula(g, QStringLiteral("idpr_vl_indice"), QStringLiteral("1,2345"));

    j.pressionar(QStringLiteral("btnAdicionar"));
    QCOMPARE(j.valores(), 2);
    j.teclaNoPeriodo(Qt::Key_Down);
    j.teclaNoPeriodo(Qt::Key_Down); // fevereiro/2024-1
    j.digitarCelula(g, QStringLiteral("idpr_vl_indice"), QStringLiteral("1,1"));

    // No keeps the value, Yes removes it
    mensagens.respostas << shell::BotaoNao;
    j.pressionar(QStringLiteral("btnRemover"));
    QCOMPARE(mensagens.textos().last(),
        QStringLiteral("Deseja realmente remover o índice do período selecionado?"));
    QCOMPARE(j.valores(), 2);
    j.pressionar(QStringLiteral("btnRemover"));
    QCOMPARE(j.valores(), 1);

    // a posted value keeps its period whatever the list shows
    j.irPara(g, 0, QStringLiteral("idpr_vl_indice"));
    j.teclaNoPeriodo(Qt::Key_Down);
    QCOMPARE(j.celula(g, 0, QStringLiteral("Periodo")), QStringLiteral("março/2024-1"));

    // Saving leaves edit mode, returns to tabTodos, and makes the values read-only again.
    j.clicar(QStringLiteral("actSalvar"));
    QVERIFY(!j.editando());
    QCOMPARE(j.paginaAtual(paginas), QStringLiteral("tabTodos"));
    QVERIFY(!j.abreEditor(g, QStringLiteral("idpr_vl_indice")));
    QVERIFY(!j.widget(QStringLiteral("btnAdicionar"))->isEnabled());
    // Linhas joins each row's columns with "|". The value typed as "1,2345" is stored as 1.2345,
    // and the whole join returns only this row, so the base starts with no index values.
    QCOMPARE(m_inst->Linhas("SELECT i.indi_nr_codigo, i.indi_tx_descricao, p.peri_nr_ano, "
                            "p.peri_nr_mes, p.peri_nr_ordem, p.idpr_vl_indice FROM tb_indice i "
                            "JOIN tb_indice_periodo p ON p.indi_nr_codigo = i.indi_nr_codigo"),
        QStringList {QStringLiteral("1|INCC-DI|2024|3|1|1.2345")});

    // reopened: the index with its value; an edit undone leaves it as it was
    j.janela()->close();
    QTRY_VERIFY(!m_janela);
    PilotoIndice k(abrir<TIndiceForm>());
    QTRY_VERIFY(k.linhas(QStringLiteral("gridTodos")) > 0);
    // The lower-case "incc" finds "INCC-DI"; the grid shows the stored code 1 as "001".
    k.localizar(QStringLiteral("incc"));
    QCOMPARE(k.celulaAtual(QStringLiteral("gridTodos"), QStringLiteral("indi_nr_codigo")),
        QStringLiteral("001"));
    k.clicar(QStringLiteral("actAlterar"));
    QCOMPARE(k.valores(), 1);
    k.pressionar(QStringLiteral("btnRemover"));
    QCOMPARE(k.valores(), 0);
    // Desfazer brings back the removed value in the window; the database kept it all along because
    // the removal was never saved.
    k.clicar(QStringLiteral("actDesfazer"));
    QCOMPARE(k.valores(), 1);
    QCOMPARE(contar("tb_indice_periodo", "indi_nr_codigo = 1"), qint64(1));

    mensagens.limpar();
    // With no answer queued, the single message is the question, and deleting the index also
    // removes its values.
    k.clicar(QStringLiteral("actExcluir"));
    QVERIFY2(mensagens.itens.size() == 1, qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(contar("tb_indice", "indi_nr_codigo = 1"), qint64(0));
    QCOMPARE(contar("tb_indice_periodo", "indi_nr_codigo = 1"), qint64(0));
}

// An index value past what its NUMERIC(18,4) column holds: refused as it is typed, naming the
// column as the grid calls it, never wrapped nor made 0; nothing is stored.
void TstReferenciaJanelas::indiceAlemDoCampoRecusado()
{
    RegistroMensagens mensagens;
    const QString g = QStringLiteral("gridIndicePeriodo");
    PilotoIndice j(abrir<TIndiceForm>());
    QTRY_VERIFY(j.widget<QComboBox>(QStringLiteral("cbxPeriodo"))->count() > 0);
    j.clicar(QStringLiteral("actInserir"));
    j.digitar(QStringLiteral("indi_tx_descricao"), QStringLiteral("IGP-M"));
    j.pressionar(QStringLiteral("btnAdicionar"));
    j.teclaNoPeriodo(Qt::Key_Down); // março/2024-1
    // 1000000000000000 has 16 integer digits, more than the 14 that precision 18 minus scale 4
    // leaves. It is refused at once: the message shows the value with dot separators, and the cell
    // is left empty.
    j.digitarCelula(g, QStringLiteral("idpr_vl_indice"), QStringLiteral("1000000000000000"));
    QCOMPARE(mensagens.textos(),
        QStringList {QStringLiteral("O valor 1.000.000.000.000.000 passa do maior que o campo "
                                    "'Índice' guarda; nada foi gravado.")});
    QCOMPARE(j.celulaAtual(g, QStringLiteral("idpr_vl_indice")), QString());

    mensagens.limpar();
    // A value with 12 integer digits and 4 decimals fits the column; it is saved without messages
    // and read back with a dot.
    j.digitarCelula(g, QStringLiteral("idpr_vl_indice"), QStringLiteral("922337203685,4775"));
    j.clicar(QStringLiteral("actSalvar"));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(m_inst->Linhas("SELECT p.idpr_vl_indice FROM tb_indice i JOIN tb_indice_periodo p "
                            "ON p.indi_nr_codigo = i.indi_nr_codigo WHERE i.indi_tx_descricao = "
                            "'IGP-M'"),
        QStringList {QStringLiteral("922337203685.4775")});
    // The values are deleted first, so no value row is left pointing at an index already deleted.
    m_inst->srv.executar("DELETE FROM tb_indice_periodo WHERE indi_nr_codigo IN (SELECT "
                         "indi_nr_codigo FROM tb_indice WHERE indi_tx_descricao = 'IGP-M')");
    m_inst->srv.executar("DELETE FROM tb_indice WHERE indi_tx_descricao = 'IGP-M'");
}

// A subgroup of an equipment group is an equipment group; a deletion is asked once, and No
// keeps the node.
void TstReferenciaJanelas::gruposDeInsumo()
{
    RegistroMensagens mensagens;
    PilotoArvore j(abrir<TGrupoInsumoForm>(), QStringLiteral("treeTodos"));
    // Waits for node 3, the equipment group, to load; the editing toolbar is hidden and root nodes
    // have no decoration.
    QTRY_VERIFY(j.tem(3));
    QVERIFY(!j.widget(QStringLiteral("tbrEditar"))->isVisible());
    QVERIFY(!j.arvore()->rootIsDecorated());
    j.selecionar(3); // Equipamentos, 'E'
    // Insert on node 3 makes the new child current with code 42. Confirming the editor stores it
    // at once, with parent 3 and the parent's type 'E'.
    j.tecla(Qt::Key_Insert);
    QCOMPARE(j.atual(), qint64(42));
    j.digitarNoEditor(QStringLiteral("Equipamentos de compactação"));
    QCOMPARE(contar("tb_grupo_insumo",
                 "gpin_nr_codigo = 42 AND gpin_nr_codigo_pai = 3 AND gpin_in_tipo = 'E' AND "
                 "gpin_tx_descricao = 'Equipamentos de compactação'"),
        qint64(1));
    QCOMPARE(
        j.texto(QStringLiteral("dbeDescricao")), QStringLiteral("Equipamentos de compactação"));
    // the new group's full path, and a renamed parent's passed on to its subgroups
    QCOMPARE(contar("tb_grupo_insumo",
                 "gpin_nr_codigo = 42 AND gpin_tx_descricao_tree = 'Equipamentos / Equipamentos "
                 "de compactação'"),
        qint64(1));
    j.selecionar(3);
    // F2 renames node 3. Both its subgroups, 31 and 42, get the new path prefix, hence the count
    // of 2.
    j.tecla(Qt::Key_F2);
    j.digitarNoEditor(QStringLiteral("Máquinas"));
    QCOMPARE(contar("tb_grupo_insumo",
                 "gpin_nr_codigo_pai = 3 AND gpin_tx_descricao_tree STARTING WITH 'Máquinas / '"),
        qint64(2));

    // The queued No keeps node 42. The Edit-menu action, with the queue empty, deletes it after
    // one question of its own, making two messages in all.
    mensagens.respostas << shell::BotaoNao;
    j.selecionar(42);
    j.tecla(Qt::Key_Delete);
    QCOMPARE(mensagens.textos(),
        QStringList {QStringLiteral("Deseja realmente excluir o grupo de insumo selecionado?")});
    QVERIFY(j.tem(42));
    QCOMPARE(contar("tb_grupo_insumo", "gpin_nr_codigo = 42"), qint64(1));

    j.acao(QStringLiteral("actExcluir"))->trigger(); // from the Edit menu: the same single question
    QVERIFY2(mensagens.itens.size() == 2, qPrintable(mensagens.textos().join(" | ")));
    QVERIFY(!j.tem(42));
    QCOMPARE(contar("tb_grupo_insumo", "gpin_nr_codigo = 42"), qint64(0));

    // a group whose subgroup has inputs is kept, without the question
    j.selecionar(3);
    // Node 3 has subgroup 31 with inputs. The refusal comes without a question, so the total grows
    // by just that one message.
    j.tecla(Qt::Key_Delete);
    QCOMPARE(mensagens.itens.size(), 3);
    QCOMPARE(mensagens.itens.last().texto,
        QStringLiteral("Este grupo de insumo, ou um de seus subgrupos, possui insumos cadastrados, "
                       "portanto não pode ser excluído."));
    QVERIFY(j.tem(3) && j.tem(31));
    QCOMPARE(contar("tb_grupo_insumo", "gpin_nr_codigo IN (3, 31)"), qint64(2));
}

void TstReferenciaJanelas::gruposDeServico()
{
    RegistroMensagens mensagens;
    PilotoArvore j(abrir<TGrupoServicoForm>(), QStringLiteral("treeTodos"));
    // Same flow on the service groups: the new child of node 2 gets code 22 and is stored at once.
    QTRY_VERIFY(j.tem(2));
    j.selecionar(2);
    j.tecla(Qt::Key_Insert);
    QCOMPARE(j.atual(), qint64(22));
    j.digitarNoEditor(QStringLiteral("Drenagem"));
    QCOMPARE(contar("tb_grupo_servico",
                 "gpsv_nr_codigo = 22 AND gpsv_nr_codigo_pai = 2 AND gpsv_tx_descricao = "
                 "'Drenagem'"),
        qint64(1));

    // F2 acts on the current node, still 22 after the insert.
    j.tecla(Qt::Key_F2);
    j.digitarNoEditor(QStringLiteral("Drenagem superficial"));
    QCOMPARE(contar("tb_grupo_servico",
                 "gpsv_nr_codigo = 22 AND gpsv_tx_descricao = 'Drenagem superficial'"),
        qint64(1));

    // With no answer queued, the only message is the question and node 22 is deleted.
    j.tecla(Qt::Key_Delete);
    QCOMPARE(mensagens.textos(),
        QStringList {QStringLiteral("Deseja realmente excluir o grupo de serviço selecionado?")});
    QCOMPARE(contar("tb_grupo_servico", "gpsv_nr_codigo = 22"), qint64(0));

    j.selecionar(2);
    // Node 2 is kept because subgroup 21 has services; both rows remain.
    j.tecla(Qt::Key_Delete);
    QCOMPARE(mensagens.itens.last().texto,
        QStringLiteral("Este grupo de serviço, ou um de seus subgrupos, possui serviços "
                       "cadastrados, portanto não pode ser excluído."));
    QCOMPARE(contar("tb_grupo_servico", "gpsv_nr_codigo IN (2, 21)"), qint64(2));
}

// "&Visualizar" and a double click hand the group's document to the viewer ("esp" beside the
// program's folder, else the configured folder); a document that is not there, or that no
// viewer opens, is told to the user.
void TstReferenciaJanelas::especificacoes()
{
    RegistroMensagens mensagens;
    // Lays out bin, esp and docs under a temporary root with empty PDF files; only their existence
    // matters.
    QTemporaryDir raiz;
    const QString bin = raiz.filePath("bin");
    QVERIFY(QDir().mkpath(bin) && QDir().mkpath(raiz.filePath("esp"))
        && QDir().mkpath(raiz.filePath("docs")));
    for (const char *nome : {"esp/ES00011.pdf", "esp/ES00021.pdf", "docs/ES00011.pdf"}) {
        QFile documento(raiz.filePath(nome));
        QVERIFY(documento.open(QIODevice::WriteOnly));
    }
    // With the program in bin, the "esp" folder beside it is raiz/esp.
    shell::DefinirPastaPrograma(bin);
    IniFile ini(shell::ArquivoIniCliente());
    // Configured folder for the documents, used only when "esp" is missing.
    ini.gravarTexto(QStringLiteral("VOSK"), QStringLiteral("Especificacao"), raiz.filePath("docs"));
    QVERIFY(ini.salvar());
    Visualizador visualizador;
    // file: URLs go to visualizador.abrir instead of the desktop; the guard restores the handler
    // and the program folder even when a check returns early.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &visualizador, "abrir");
    const auto voltar = qScopeGuard([] {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        shell::DefinirPastaPrograma(QString());
    });

    PilotoArvore j(abrir<TEspecificacaoForm>(), QStringLiteral("treeGrupoServico"));
    QTRY_VERIFY(j.tem(11));
    QCOMPARE(j.titulo(), QStringLiteral("Especificações de Serviços"));
    QVERIFY(j.arvore()->ReadOnly());
    // The group code is shown with five digits, zero-padded, before its description.
    QCOMPARE(j.textoDo(11), QStringLiteral("00011 - Alvenarias e argamassas"));

    j.selecionar(11);
    j.clicar(QStringLiteral("actVisualizar"));
    // Visualizar on node 11 and a double click on node 21 each hand one document to the viewer, in
    // that order.
    j.duploClique(21);
    QCOMPARE(visualizador.abertos,
        (QList<QUrl> {QUrl::fromLocalFile(raiz.filePath("esp/ES00011.pdf")),
            QUrl::fromLocalFile(raiz.filePath("esp/ES00021.pdf"))}));
    QVERIFY(mensagens.itens.isEmpty());

    // a group without its document: nothing handed to the viewer, the user is told where it
    // was sought
    visualizador.abertos.clear();
    // The esp folder still exists, so docs is not tried even though docs/ES00011.pdf is there: the
    // user is told instead, and the message names the file.
    QFile::remove(raiz.filePath("esp/ES00011.pdf"));
    j.selecionar(11);
    j.clicar(QStringLiteral("actVisualizar"));
    QVERIFY(visualizador.abertos.isEmpty());
    QCOMPARE(mensagens.itens.size(), 1);
    QVERIFY(mensagens.itens.first().texto.startsWith(
        QStringLiteral("O documento de especificação do grupo não foi encontrado")));
    QVERIFY(mensagens.itens.first().texto.contains(QStringLiteral("ES00011.pdf")));

    // without "esp", the configured folder
    QVERIFY(QDir(raiz.filePath("esp")).removeRecursively());
    j.clicar(QStringLiteral("actVisualizar"));
    QCOMPARE(
        visualizador.abertos, QList<QUrl> {QUrl::fromLocalFile(raiz.filePath("docs/ES00011.pdf"))});

    // a viewer that fails is told too: a handler Qt can't call stands for it
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &visualizador, "naoAbre");
    j.clicar(QStringLiteral("actVisualizar"));
    QCOMPARE(mensagens.itens.size(), 2);
    QVERIFY(mensagens.itens.last().texto.startsWith(
        QStringLiteral("Não foi possível abrir o documento de especificação")));
}

// Every entry of the main window opens its window, once.
void TstReferenciaJanelas::menuPrincipal()
{
    RegistroMensagens mensagens;
    // Logs in on the test server's port with the admin account before the windows are registered
    // and the central admin rights applied.
    shell::TMainForm principal;
    entrarComBroker(principal.ConnectionBroker(), m_inst->srv.porta(), QStringLiteral("admin"),
        QStringLiteral("segredo"));
    principal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&principal));
    RegistrarJanelasReferencia(principal);
    principal.aplicarDireitos(shell::DireitosDoPerfil(QStringLiteral("ro_admin"), true));
    const QList<std::pair<const char *, const char *>> entradas = {{"actFonte", "FonteForm"},
        {"actIndice", "IndiceForm"}, {"actGrupoInsumo", "GrupoInsumoForm"},
        {"actGrupoServico", "GrupoServicoForm"}, {"actEspecificacao", "EspecificacaoForm"}};
    // Each entry must be enabled. The first trigger opens the form under its object name; the
    // second must bring back the same instance, which the QPointer would show as null had the
    // first one been destroyed.
    for (const auto &[acao, nome] : entradas) {
        QVERIFY2(principal.entradaHabilitada(acao), acao);
        principal.acao(QLatin1String(acao))->trigger();
        QPointer<QWidget> janela = principal.formulario(QLatin1String(nome));
        QVERIFY2(janela, nome);
        principal.acao(QLatin1String(acao))->trigger();
        QCOMPARE(principal.formulario(QLatin1String(nome)), janela.data());
    }
    QCOMPARE(
        principal.acao("actFonte")->toolTip(), QStringLiteral("Cadastro de fontes de referência"));
    QVERIFY(qobject_cast<TFonteForm *>(principal.formulario("FonteForm")));
    QVERIFY(qobject_cast<TEspecificacaoForm *>(principal.formulario("EspecificacaoForm")));
    // Closes every form opened above; no message may have been shown along the way.
    for (const auto &[acao, nome] : entradas)
        principal.formulario(QLatin1String(nome))->close();
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
}

// QTEST_MAIN creates the application object the widgets need.
QTEST_MAIN(TstReferenciaJanelas)
#include "tst_referencia_janelas.moc"
