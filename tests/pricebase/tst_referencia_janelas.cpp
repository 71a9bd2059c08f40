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
#include "client/shell/gvFormIntegrator.h"
#include "client/widgets/DBEdit.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DBRecordView.h"
#include "client/widgets/ModeloGrade.h"
#include "tests/data/EntrarComBroker.h"
#include "tests/fixtures/BasePrecosPequena.h"
#include "tests/pricebase/Instalacao.h"
#include "tests/shell/ClienteDeTeste.h"
#include "tests/shell/RegistroMensagens.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QUrl>

using namespace vosk;
using namespace vosk::pricebase;

namespace {

void clicar(QToolBar *barra, QAction *acao)
{
    QVERIFY2(acao->isEnabled(), qPrintable(acao->objectName()));
    QWidget *botao = barra->widgetForAction(acao);
    QVERIFY(botao);
    QTest::mouseClick(botao, Qt::LeftButton);
}

// A cell of the current row typed in and confirmed.
void digitarCelula(widgets::DBGrid *grade, const QString &campo, const QString &texto)
{
    QApplication::setActiveWindow(grade->window());
    grade->setFocus();
    grade->setCampoAtual(campo);
    QTest::keyClick(grade, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY2(editor, qPrintable(campo));
    editor->selectAll();
    digitar(editor, texto);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(0);
}

// Types a node's new text into the tree's editor.
void digitarNoEditor(const QString &texto)
{
    QPointer<QLineEdit> editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY2(editor, "the node's editor has the focus");
    editor->selectAll();
    digitar(editor, texto);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!editor);
}

// The data-entry actions enabled, as letters: I Inserir, A Alterar, E Excluir.
QString acoesHabilitadas(const shell::TDBForm &j)
{
    QString a;
    if (j.actInserir->isEnabled())
        a += u'I';
    if (j.actAlterar->isEnabled())
        a += u'A';
    if (j.actExcluir->isEnabled())
        a += u'E';
    return a;
}

} // namespace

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
    void arquivoEspecificacao();
    void especificacoes();
    void menuPrincipal();

private:
    template<class Janela> Janela *abrir()
    {
        auto *j = new Janela(m_inst->broker);
        j->setAttribute(Qt::WA_DeleteOnClose);
        m_janela = j;
        exibir(j);
        return j;
    }
    qint64 contar(const char *tabela, const QString &condicao)
    {
        return m_inst->srv.contar(QLatin1String(tabela), condicao);
    }
    std::unique_ptr<Instalacao> m_inst;
    QPointer<QWidget> m_janela;
};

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
    QCOMPARE(ProblemaSiglaFonte(sigla).isEmpty(), aceita);
}

void TstReferenciaJanelas::initTestCase()
{
    m_inst = std::make_unique<Instalacao>(fixtures::BancoModeloBasePequena());
    QVERIFY2(m_inst->pronto(), qPrintable(m_inst->erro()));
    shell::Sessao().UsuarioPerfil = QStringLiteral("ro_admin");
}

void TstReferenciaJanelas::cleanup()
{
    if (m_janela) {
        RegistroMensagens respostas;
        respostas.respostas << shell::BotaoNao;
        m_janela->close();
    }
    QTRY_VERIFY(!m_janela);
    shell::Sessao().UsuarioPerfil = QStringLiteral("ro_admin");
    m_inst->srv.executar("UPDATE tb_config SET conf_sg_indice_1 = 'DUVAK'");
}

// Window x role x installation -> the actions enabled while browsing (and, for the trees,
// whether the tree may be changed).
void TstReferenciaJanelas::direitos_data()
{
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
    shell::Sessao().UsuarioPerfil = perfil;
    if (!central)
        m_inst->srv.executar("UPDATE tb_config SET conf_sg_indice_1 = 'INCC'");
    shell::TDBForm *j = nullptr;
    if (janela == QLatin1String("fonte"))
        j = abrir<TFonteForm>();
    else if (janela == QLatin1String("insumo"))
        j = abrir<TGrupoInsumoForm>();
    else
        j = abrir<TGrupoServicoForm>();
    QTRY_VERIFY(j->cdsCadastro->active());
    QCOMPARE(acoesHabilitadas(*j), acoes);
    if (auto *grupos = qobject_cast<TGrupoForm *>(j)) {
        QCOMPARE(grupos->treeTodos->ReadOnly(), acoes.isEmpty());
        QCOMPARE(grupos->dbeDescricao->somenteLeitura(), acoes.isEmpty());
        // a read-only tree ignores the keys that change it
        const int antes = j->cdsCadastro->recordCount();
        grupos->treeTodos->setCurrentItem(grupos->treeTodos->noDoId(1));
        if (acoes.isEmpty()) {
            QTest::keyClick(grupos->treeTodos, Qt::Key_Insert);
            QTest::keyClick(grupos->treeTodos, Qt::Key_Delete);
            QCOMPARE(j->cdsCadastro->recordCount(), antes);
        }
    }
}

// Add a source (a bad acronym refused as it is typed), change its description, delete it; the
// installation's own source, which has inputs and services, can't be deleted.
void TstReferenciaJanelas::fontes()
{
    RegistroMensagens mensagens;
    auto *j = abrir<TFonteForm>();
    QTRY_VERIFY(j->cdsCadastro->active());
    QCOMPARE(j->gvFormIntegrator->Titulo, QStringLiteral("Fontes de referência"));
    const int fontes = j->cdsCadastro->recordCount();

    clicar(j->tbrEditar, j->actInserir);
    QCOMPARE(j->cdsCadastro->state(), data::DataSetState::Insert);
    digitarCelula(j->gridTodos, "font_sg_fonte", "../X");
    QCOMPARE(mensagens.itens.size(), qsizetype(1));
    QVERIFY2(mensagens.itens.at(0).texto.contains(".."), qPrintable(mensagens.textos().join("")));
    QVERIFY(j->cdsCadastro->fieldByName("font_sg_fonte")->isNull());
    digitarCelula(j->gridTodos, "font_sg_fonte", "OBRAS");
    digitarCelula(j->gridTodos, "font_tx_descricao", "Tabela de obras do município");
    clicar(j->tbrEditar, j->actSalvar);
    QCOMPARE(j->ModoCadastro, 2);
    QCOMPARE(mensagens.itens.size(), qsizetype(1));
    QCOMPARE(contar("tb_fonte",
                 "font_sg_fonte = 'OBRAS' AND font_in_referencia = 'N' AND "
                 "font_tx_descricao = 'Tabela de obras do município'"),
        qint64(1));
    QCOMPARE(j->cdsCadastro->recordCount(), fontes + 1);

    // change: only the description may be typed
    QVERIFY(j->cdsCadastro->locate("font_sg_fonte", {QStringLiteral("OBRAS")}));
    clicar(j->tbrEditar, j->actAlterar);
    QVERIFY(!(j->gridTodos->modelo()->flags(j->gridTodos->modelo()->index(
                  j->cdsCadastro->recNo() - 1, j->gridTodos->colunaDoCampo("font_sg_fonte")))
        & Qt::ItemIsEditable));
    digitarCelula(j->gridTodos, "font_tx_descricao", "Obras municipais");
    clicar(j->tbrEditar, j->actSalvar);
    QCOMPARE(contar("tb_fonte",
                 "font_sg_fonte = 'OBRAS' AND font_tx_descricao = "
                 "'Obras municipais'"),
        qint64(1));

    // a source with inputs and services stays
    QVERIFY(j->cdsCadastro->locate("font_sg_fonte", {QStringLiteral("VOSK")}));
    mensagens.limpar();
    clicar(j->tbrEditar, j->actExcluir);
    QCOMPARE(mensagens.textos(),
        QStringList {QStringLiteral(
            "Esta fonte possui insumos ou serviços cadastrados, portanto não pode ser excluída.")});
    QCOMPARE(contar("tb_fonte", "font_sg_fonte = 'VOSK'"), qint64(1));

    // an empty one goes, after the question
    QVERIFY(j->cdsCadastro->locate("font_sg_fonte", {QStringLiteral("OBRAS")}));
    mensagens.limpar();
    mensagens.respostas << shell::BotaoNao;
    clicar(j->tbrEditar, j->actExcluir);
    QCOMPARE(contar("tb_fonte", "font_sg_fonte = 'OBRAS'"), qint64(1));
    clicar(j->tbrEditar, j->actExcluir);
    QCOMPARE(mensagens.textos().last(),
        QStringLiteral("Deseja realmente excluir o(a) fontes de referência atual?"));
    QCOMPARE(contar("tb_fonte", "font_sg_fonte = 'OBRAS'"), qint64(0));
    QCOMPARE(j->cdsCadastro->recordCount(), fontes);
}

// A source typed with the acronym of one already stored: the database's refusal told in
// Portuguese, naming the field as the grid calls it; nothing is stored and what was typed stays
// for the user to mend.
void TstReferenciaJanelas::fonteRepetidaRecusada()
{
    RegistroMensagens mensagens;
    auto *j = abrir<TFonteForm>();
    QTRY_VERIFY(j->cdsCadastro->active());
    clicar(j->tbrEditar, j->actInserir);
    digitarCelula(j->gridTodos, "font_sg_fonte", "VOSK");
    digitarCelula(j->gridTodos, "font_tx_descricao", "Outra VOSK");
    clicar(j->tbrEditar, j->actSalvar);
    QCOMPARE(mensagens.textos(),
        QStringList {QStringLiteral(
            "Já existe um registro com este valor em 'Sigla'; informe outro e salve de novo.")});
    QCOMPARE(contar("tb_fonte", "font_tx_descricao = 'Outra VOSK'"), qint64(0));
    QCOMPARE(j->ModoCadastro, 0);
    QCOMPARE(
        j->cdsCadastro->fieldByName("font_tx_descricao")->asString(), QStringLiteral("Outra VOSK"));

    // mended, it is stored
    mensagens.limpar();
    digitarCelula(j->gridTodos, "font_sg_fonte", "VOSK2");
    clicar(j->tbrEditar, j->actSalvar);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(contar("tb_fonte", "font_sg_fonte = 'VOSK2' AND font_tx_descricao = 'Outra VOSK'"),
        qint64(1));
    m_inst->srv.executar("DELETE FROM tb_fonte WHERE font_sg_fonte = 'VOSK2'");
}

// A new index with two values, one removed, saved together; reopened; a posted value keeps its
// period; the index deleted with its values.
void TstReferenciaJanelas::indices()
{
    RegistroMensagens mensagens;
    auto *j = abrir<TIndiceForm>();
    QTRY_VERIFY(j->cdsCadastro->active());
    QCOMPARE(j->dbcFind->currentData().toString(), QStringLiteral("indi_tx_descricao"));
    QVERIFY(!j->actAtualizar->isVisible());
    QVERIFY(!j->btnAdicionar->isEnabled());
    QCOMPARE(j->cbxPeriodo->itemText(0), QStringLiteral("março/2024-1"));
    QCOMPARE(j->cbxPeriodo->itemText(2), QStringLiteral("janeiro/2024-1"));

    clicar(j->tbrEditar, j->actInserir);
    QCOMPARE(j->pgcDefault->currentWidget(), j->tabDetalhe);
    auto *descricao = qobject_cast<QLineEdit *>(j->rvpDetalhe->controle("indi_tx_descricao"));
    QVERIFY(descricao);
    digitar(descricao, QStringLiteral("INCC-DI"));

    QTest::mouseClick(j->btnAdicionar, Qt::LeftButton);
    QCOMPARE(j->cdsIndicePeriodo->state(), data::DataSetState::Insert);
    QTest::keyClick(j->cbxPeriodo, Qt::Key_Down); // março/2024-1
    QCOMPARE(
        j->cdsIndicePeriodo->fieldByName("Periodo")->asString(), QStringLiteral("março/2024-1"));
    digitarCelula(j->gridIndicePeriodo, "idpr_vl_indice", "1,2345");

    QTest::mouseClick(j->btnAdicionar, Qt::LeftButton);
    QCOMPARE(j->cdsIndicePeriodo->recordCount(), 2);
    QTest::keyClick(j->cbxPeriodo, Qt::Key_Down);
    QTest::keyClick(j->cbxPeriodo, Qt::Key_Down); // fevereiro/2024-1
    digitarCelula(j->gridIndicePeriodo, "idpr_vl_indice", "1,1");

    // No keeps the value, Yes removes it
    mensagens.respostas << shell::BotaoNao;
    QTest::mouseClick(j->btnRemover, Qt::LeftButton);
    QCOMPARE(mensagens.textos().last(),
        QStringLiteral("Deseja realmente remover o índice do período selecionado?"));
    QCOMPARE(j->cdsIndicePeriodo->recordCount(), 2);
    QTest::mouseClick(j->btnRemover, Qt::LeftButton);
    QCOMPARE(j->cdsIndicePeriodo->recordCount(), 1);

    // a posted value keeps its period whatever the list shows
    j->cdsIndicePeriodo->first();
    QCOMPARE(j->cdsIndicePeriodo->state(), data::DataSetState::Browse);
    QTest::keyClick(j->cbxPeriodo, Qt::Key_Down);
    QCOMPARE(j->cdsIndicePeriodo->fieldByName("peri_nr_mes")->asInteger(), qint64(3));

    clicar(j->tbrEditar, j->actSalvar);
    QCOMPARE(j->ModoCadastro, 2);
    QCOMPARE(j->pgcDefault->currentWidget(), j->tabTodos);
    QVERIFY(j->gridIndicePeriodo->somenteLeitura());
    QVERIFY(!j->btnAdicionar->isEnabled());
    QCOMPARE(m_inst->Linhas("SELECT i.indi_nr_codigo, i.indi_tx_descricao, p.peri_nr_ano, "
                            "p.peri_nr_mes, p.peri_nr_ordem, p.idpr_vl_indice FROM tb_indice i "
                            "JOIN tb_indice_periodo p ON p.indi_nr_codigo = i.indi_nr_codigo"),
        QStringList {QStringLiteral("1|INCC-DI|2024|3|1|1.2345")});

    // reopened: the index with its value; an edit undone leaves it as it was
    j->close();
    QTRY_VERIFY(!m_janela);
    j = abrir<TIndiceForm>();
    QTRY_VERIFY(j->cdsCadastro->active());
    digitar(j->dbeFind, QStringLiteral("incc"));
    QCOMPARE(j->cdsCadastro->fieldByName("indi_nr_codigo")->asInteger(), qint64(1));
    QCOMPARE(j->cdsCadastro->fieldByName("indi_nr_codigo")->displayText(), QStringLiteral("001"));
    clicar(j->tbrEditar, j->actAlterar);
    QCOMPARE(j->cdsIndicePeriodo->recordCount(), 1);
    QTest::mouseClick(j->btnRemover, Qt::LeftButton);
    QCOMPARE(j->cdsIndicePeriodo->recordCount(), 0);
    clicar(j->tbrEditar, j->actDesfazer);
    QCOMPARE(j->cdsIndicePeriodo->recordCount(), 1);
    QCOMPARE(contar("tb_indice_periodo", "indi_nr_codigo = 1"), qint64(1));

    mensagens.limpar();
    clicar(j->tbrEditar, j->actExcluir);
    QVERIFY2(mensagens.itens.size() == 1, qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(contar("tb_indice", "indi_nr_codigo = 1"), qint64(0));
    QCOMPARE(contar("tb_indice_periodo", "indi_nr_codigo = 1"), qint64(0));
}

// An index value past what its NUMERIC(18,4) column holds: refused as it is typed, naming the
// column as the grid calls it, never wrapped nor made 0; nothing is stored.
void TstReferenciaJanelas::indiceAlemDoCampoRecusado()
{
    RegistroMensagens mensagens;
    auto *j = abrir<TIndiceForm>();
    QTRY_VERIFY(j->cdsCadastro->active());
    clicar(j->tbrEditar, j->actInserir);
    digitar(qobject_cast<QLineEdit *>(j->rvpDetalhe->controle("indi_tx_descricao")),
        QStringLiteral("IGP-M"));
    QTest::mouseClick(j->btnAdicionar, Qt::LeftButton);
    QTest::keyClick(j->cbxPeriodo, Qt::Key_Down); // março/2024-1
    digitarCelula(j->gridIndicePeriodo, "idpr_vl_indice", "1000000000000000");
    QCOMPARE(mensagens.textos(),
        QStringList {QStringLiteral("O valor 1.000.000.000.000.000 passa do maior que o campo "
                                    "'Índice' guarda; nada foi gravado.")});
    QVERIFY(j->cdsIndicePeriodo->fieldByName("idpr_vl_indice")->isNull());

    mensagens.limpar();
    digitarCelula(j->gridIndicePeriodo, "idpr_vl_indice", "922337203685,4775");
    clicar(j->tbrEditar, j->actSalvar);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(m_inst->Linhas("SELECT p.idpr_vl_indice FROM tb_indice i JOIN tb_indice_periodo p "
                            "ON p.indi_nr_codigo = i.indi_nr_codigo WHERE i.indi_tx_descricao = "
                            "'IGP-M'"),
        QStringList {QStringLiteral("922337203685.4775")});
    m_inst->srv.executar("DELETE FROM tb_indice_periodo WHERE indi_nr_codigo IN (SELECT "
                         "indi_nr_codigo FROM tb_indice WHERE indi_tx_descricao = 'IGP-M')");
    m_inst->srv.executar("DELETE FROM tb_indice WHERE indi_tx_descricao = 'IGP-M'");
}

// A subgroup of an equipment group is an equipment group; a deletion is asked once, and No
// keeps the node.
void TstReferenciaJanelas::gruposDeInsumo()
{
    RegistroMensagens mensagens;
    auto *j = abrir<TGrupoInsumoForm>();
    QTRY_VERIFY(j->cdsCadastro->active());
    QVERIFY(!j->tbrEditar->isVisible());
    QVERIFY(!j->treeTodos->rootIsDecorated());
    shell::TDBTreeView *arvore = j->treeTodos;
    arvore->setCurrentItem(arvore->noDoId(3)); // Equipamentos, 'E'
    arvore->setFocus();
    QTest::keyClick(arvore, Qt::Key_Insert);
    const qint64 novo = shell::TDBTreeView::idDoNo(arvore->currentItem());
    QCOMPARE(novo, qint64(42));
    digitarNoEditor(QStringLiteral("Equipamentos de compactação"));
    QCOMPARE(contar("tb_grupo_insumo",
                 "gpin_nr_codigo = 42 AND gpin_nr_codigo_pai = 3 AND gpin_in_tipo = 'E' AND "
                 "gpin_tx_descricao = 'Equipamentos de compactação'"),
        qint64(1));
    QCOMPARE(j->dbeDescricao->text(), QStringLiteral("Equipamentos de compactação"));
    // the new group's full path, and a renamed parent's passed on to its subgroups
    QCOMPARE(contar("tb_grupo_insumo",
                 "gpin_nr_codigo = 42 AND gpin_tx_descricao_tree = 'Equipamentos / Equipamentos "
                 "de compactação'"),
        qint64(1));
    arvore->setCurrentItem(arvore->noDoId(3));
    QTest::keyClick(arvore, Qt::Key_F2);
    digitarNoEditor(QStringLiteral("Máquinas"));
    QCOMPARE(contar("tb_grupo_insumo",
                 "gpin_nr_codigo_pai = 3 AND gpin_tx_descricao_tree STARTING WITH 'Máquinas / '"),
        qint64(2));
    arvore->setCurrentItem(arvore->noDoId(42));

    mensagens.respostas << shell::BotaoNao;
    arvore->setCurrentItem(arvore->noDoId(42));
    QTest::keyClick(arvore, Qt::Key_Delete);
    QCOMPARE(mensagens.textos(),
        QStringList {QStringLiteral("Deseja realmente excluir o grupo de insumo selecionado?")});
    QVERIFY(arvore->noDoId(42));
    QCOMPARE(contar("tb_grupo_insumo", "gpin_nr_codigo = 42"), qint64(1));

    j->actExcluir->trigger(); // from the Edit menu: the same single question
    QVERIFY2(mensagens.itens.size() == 2, qPrintable(mensagens.textos().join(" | ")));
    QVERIFY(!arvore->noDoId(42));
    QCOMPARE(contar("tb_grupo_insumo", "gpin_nr_codigo = 42"), qint64(0));

    // a group whose subgroup has inputs is kept, without the question
    arvore->setCurrentItem(arvore->noDoId(3));
    QTest::keyClick(arvore, Qt::Key_Delete);
    QCOMPARE(mensagens.itens.size(), 3);
    QCOMPARE(mensagens.itens.last().texto,
        QStringLiteral("Este grupo de insumo, ou um de seus subgrupos, possui insumos cadastrados, "
                       "portanto não pode ser excluído."));
    QVERIFY(arvore->noDoId(3) && arvore->noDoId(31));
    QCOMPARE(contar("tb_grupo_insumo", "gpin_nr_codigo IN (3, 31)"), qint64(2));
}

void TstReferenciaJanelas::gruposDeServico()
{
    RegistroMensagens mensagens;
    auto *j = abrir<TGrupoServicoForm>();
    QTRY_VERIFY(j->cdsCadastro->active());
    shell::TDBTreeView *arvore = j->treeTodos;
    arvore->setCurrentItem(arvore->noDoId(2));
    arvore->setFocus();
    QTest::keyClick(arvore, Qt::Key_Insert);
    QCOMPARE(shell::TDBTreeView::idDoNo(arvore->currentItem()), qint64(22));
    digitarNoEditor(QStringLiteral("Drenagem"));
    QCOMPARE(contar("tb_grupo_servico",
                 "gpsv_nr_codigo = 22 AND gpsv_nr_codigo_pai = 2 AND gpsv_tx_descricao = "
                 "'Drenagem'"),
        qint64(1));

    QTest::keyClick(arvore, Qt::Key_F2);
    digitarNoEditor(QStringLiteral("Drenagem superficial"));
    QCOMPARE(contar("tb_grupo_servico",
                 "gpsv_nr_codigo = 22 AND gpsv_tx_descricao = 'Drenagem superficial'"),
        qint64(1));

    QTest::keyClick(arvore, Qt::Key_Delete);
    QCOMPARE(mensagens.textos(),
        QStringList {QStringLiteral("Deseja realmente excluir o grupo de serviço selecionado?")});
    QCOMPARE(contar("tb_grupo_servico", "gpsv_nr_codigo = 22"), qint64(0));

    arvore->setCurrentItem(arvore->noDoId(2));
    QTest::keyClick(arvore, Qt::Key_Delete);
    QCOMPARE(mensagens.itens.last().texto,
        QStringLiteral("Este grupo de serviço, ou um de seus subgrupos, possui serviços "
                       "cadastrados, portanto não pode ser excluído."));
    QCOMPARE(contar("tb_grupo_servico", "gpsv_nr_codigo IN (2, 21)"), qint64(2));
}

// "../esp" beside the program's folder when it exists, else the configured folder.
void TstReferenciaJanelas::arquivoEspecificacao()
{
    QTemporaryDir raiz;
    const QString bin = raiz.filePath("bin");
    QVERIFY(QDir().mkpath(bin));
    const QString ini = QDir(bin).filePath("vosk_clt.ini");
    QFile arquivo(ini);
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(QStringLiteral("[VOSK]\nEspecificacao=%1\n").arg(raiz.filePath("docs")).toUtf8());
    arquivo.close();
    QCOMPARE(ArquivoEspecificacao(7, bin, ini), raiz.filePath("docs/ES00007.pdf"));
    QVERIFY(QDir().mkpath(raiz.filePath("esp")));
    QCOMPARE(ArquivoEspecificacao(7, bin, ini), raiz.filePath("esp/ES00007.pdf"));
    QCOMPARE(ArquivoEspecificacao(12345, bin, ini), raiz.filePath("esp/ES12345.pdf"));
}

// "&Visualizar" and a double click hand the group's document to the viewer; a document that is
// not there, or that no viewer opens, is told to the user.
void TstReferenciaJanelas::especificacoes()
{
    RegistroMensagens mensagens;
    QTemporaryDir raiz;
    const QString bin = raiz.filePath("bin");
    QVERIFY(QDir().mkpath(bin) && QDir().mkpath(raiz.filePath("esp")));
    for (const char *nome : {"esp/ES00011.pdf", "esp/ES00021.pdf"}) {
        QFile documento(raiz.filePath(nome));
        QVERIFY(documento.open(QIODevice::WriteOnly));
    }
    shell::DefinirPastaPrograma(bin);
    const auto voltar = qScopeGuard([] { shell::DefinirPastaPrograma(QString()); });

    auto *j = abrir<TEspecificacaoForm>();
    QList<QUrl> abertos;
    j->abrirDocumento = [&abertos](const QUrl &url) {
        abertos << url;
        return true;
    };
    QTRY_VERIFY(j->cdsGrupoServico->active());
    QCOMPARE(j->gvFormIntegrator->Titulo, QStringLiteral("Especificações de Serviços"));
    shell::TDBTreeView *arvore = j->treeGrupoServico;
    QVERIFY(arvore->ReadOnly());
    QCOMPARE(arvore->noDoId(11)->text(0), QStringLiteral("00011 - Alvenarias e argamassas"));

    arvore->setCurrentItem(arvore->noDoId(11));
    clicar(j->tbrEspecificacao, j->actVisualizar);
    arvore->expandAll();
    QTreeWidgetItem *no = arvore->noDoId(21);
    arvore->scrollToItem(no);
    const QRect r = arvore->visualItemRect(no);
    QTest::mouseDClick(arvore->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(abertos,
        (QList<QUrl> {QUrl::fromLocalFile(raiz.filePath("esp/ES00011.pdf")),
            QUrl::fromLocalFile(raiz.filePath("esp/ES00021.pdf"))}));
    QVERIFY(mensagens.itens.isEmpty());

    // a group without its document: nothing handed to the viewer, the user is told where it
    // was sought
    abertos.clear();
    QFile::remove(raiz.filePath("esp/ES00011.pdf"));
    arvore->setCurrentItem(arvore->noDoId(11));
    clicar(j->tbrEspecificacao, j->actVisualizar);
    QVERIFY(abertos.isEmpty());
    QCOMPARE(mensagens.itens.size(), 1);
    QVERIFY(mensagens.itens.first().texto.startsWith(
        QStringLiteral("O documento de especificação do grupo não foi encontrado")));
    QVERIFY(mensagens.itens.first().texto.contains(QStringLiteral("ES00011.pdf")));

    // a viewer that fails is told too
    j->abrirDocumento = [](const QUrl &) { return false; };
    arvore->setCurrentItem(arvore->noDoId(21));
    clicar(j->tbrEspecificacao, j->actVisualizar);
    QCOMPARE(mensagens.itens.size(), 2);
    QVERIFY(mensagens.itens.last().texto.startsWith(
        QStringLiteral("Não foi possível abrir o documento de especificação")));
}

// Every entry of the main window opens its window, once.
void TstReferenciaJanelas::menuPrincipal()
{
    RegistroMensagens mensagens;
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
    for (const auto &[acao, nome] : entradas)
        principal.formulario(QLatin1String(nome))->close();
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
}

QTEST_MAIN(TstReferenciaJanelas)
#include "tst_referencia_janelas.moc"
