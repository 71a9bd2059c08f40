/*
 * Test driver for the undertaking window. JanelaEmpreendimento either builds the form itself over
 * a connection or wraps a window that is already open. It finds pages, tabs, menus, datasets and
 * the document by object name and acts on them as a user would. The free helpers work on the
 * dialogs the window opens (folder tree, file list, buttons), dump the budget dataset as sortable
 * text lines, read the undertaking back through the calculation reader, and write the client ini
 * password. Checks use QVERIFY and QCOMPARE, which end only the helper that fails, so the caller
 * carries on unless it checks for failure.
 */
#include "tests/budget/JanelaEmpreendimento.h"

#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/EmpreendimentoFrm.h"
#include "client/budget/ImportacaoEmpreendimentoFrm.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/data/ClientDataSet.h"
#include "client/shell/DBFrm.h"
#include "client/shell/Rotinas.h"
#include "core/EncryptIt.h"
#include "core/IniFile.h"
#include "tests/shell/ClienteDeTeste.h"

#include <QAction>
#include <QApplication>
#include <QFileSystemModel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidget>

using namespace vosk;
using namespace vosk::budget;

// The form is handed to Condutor as a unique_ptr together with the 1200 x 800 size.
JanelaEmpreendimento::JanelaEmpreendimento(data::ConnectionBroker &broker)
    : Condutor(std::make_unique<TEmpreendimentoForm>(broker), QSize(1200, 800))
{ }

JanelaEmpreendimento::JanelaEmpreendimento(QWidget *janela)
    : Condutor(janela)
{ }

DocumentoEmpreendimento &JanelaEmpreendimento::documento() const
{
    // What achar returns is dereferenced without a check, so an object named docEmpreendimento
    // must be among the window's children.
    return *achar<DocumentoEmpreendimento>(QStringLiteral("docEmpreendimento"));
}

Pagina *JanelaEmpreendimento::pagina(IdPagina id) const
{
    // Scans every Pagina under the window and returns the first whose Id matches. When none
    // matches, qFatal aborts the test run instead of returning null.
    for (Pagina *p : janela()->findChildren<Pagina *>()) {
        if (p->Id() == id)
            return p;
    }
    qFatal("no page %d", int(id));
}

IdPagina JanelaEmpreendimento::paginaAtual() const
{
    auto *caderno = achar<QTabWidget>(QStringLiteral("nbkEmpreendimento"));
    // The current tab's widget is read as a Pagina and its Id returned.
    return qobject_cast<Pagina *>(caderno->currentWidget())->Id();
}

void JanelaEmpreendimento::escolherPagina(IdPagina id) const
{
    auto *caderno = achar<QTabWidget>(QStringLiteral("nbkEmpreendimento"));
    // Menu actions are matched to tabs by position: the action at the page's tab index is
    // triggered. The navigation menu must therefore list its entries in the same order as the
    // notebook's tabs.
    const QList<QAction *> entradas = achar<QMenu>(QStringLiteral("mmiNavegacao"))->actions();
    entradas.at(caderno->indexOf(pagina(id)))->trigger();
    // A zero wait lets queued events run, so the page switch has taken effect when this returns.
    QTest::qWait(0);
}

void JanelaEmpreendimento::navegar(Qt::Key k) const
{
    ::navegar(janela(), k);
}

void JanelaEmpreendimento::localizar(const QString &descricao) const
{
    escolherNaPesquisa(descricao);
    clicar(QStringLiteral("actLocalizar"));
    // After the search is answered and Localizar is clicked, the registration dataset's current
    // description must equal the one asked for.
    QCOMPARE(conjunto(QStringLiteral("cdsCadastro"))
                 ->fieldByName(QStringLiteral("empr_tx_descricao"))
                 ->asString(),
        descricao);
}

void JanelaEmpreendimento::escolherServico(const QString &argumento) const
{
    escolherNaPesquisa(argumento, QStringLiteral("FindServico"));
}

void JanelaEmpreendimento::escolherInsumo(const QString &argumento) const
{
    escolherNaPesquisa(argumento, QStringLiteral("FindInsumo"));
}

QWidget *JanelaEmpreendimento::analiseAberta() const
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // Returns the first visible top-level widget named AnalisePropostaForm; hidden ones are
        // skipped.
        if (w->objectName() == QLatin1String("AnalisePropostaForm") && w->isVisible())
            return w;
    }
    return nullptr;
}

int JanelaEmpreendimento::obraAtual() const
{
    const data::ClientDataSet &obras = *conjunto(QStringLiteral("cdsObra"));
    // An inactive or empty work dataset gives 0 without reading a field.
    if (!obras.active() || obras.isEmpty())
        return 0;
    return int(obras.fieldByName(QStringLiteral("obra_nr_codigo"))->asInteger());
}

bool JanelaEmpreendimento::pendente() const
{
    return qobject_cast<shell::TDBForm *>(janela())->HaAlteracoesPendentes();
}

void digitarLinhaAMao(widgets::DBGrid *g, const QString &descricao, const QString &unidade,
    const QString &quantidade, const QString &custo)
{
    // The four cells are typed in this order on the grid's current row.
    digitarCelula(g, QStringLiteral("orca_tx_descricao"), descricao);
    digitarCelula(g, QStringLiteral("orca_sg_unidade"), unidade);
    digitarCelula(g, QStringLiteral("orca_qn_quantidade_unico"), quantidade);
    digitarCelula(g, QStringLiteral("orca_vl_preco_custo"), custo);
}

QStringList planilha(data::ClientDataSet &orc)
{
    QStringList linhas;
    // The filter is switched off so that recordCount and the loop cover every row, then restored
    // as it was.
    const bool filtrado = orc.filtered();
    orc.setFiltered(false);
    for (int r = 0; r < orc.recordCount(); ++r) {
        orc.withRecord(r, [&] {
            const auto t = [&orc](const char *c) { return orc.fieldByName(QLatin1String(c)); };
            // Each row becomes seven space-separated fields. The code field joins source and code
            // with no space between them, and the three numbers get two decimals: quantity 2.5,
            // cost 10 and a stored total of 25 end the line with "2.50 10.00 25.00".
            linhas << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                          .arg(FormatarNumeroItem(t("orca_nr_item")->asString()),
                              t("orca_in_item")->asString(), t("orca_tx_descricao")->asString(),
                              t("font_sg_fonte")->asString() + t("serv_nr_codigo")->asString(),
                              QString::number(t("orca_qn_quantidade_unico")->asFloat(), 'f', 2),
                              QString::number(t("orca_vl_preco_custo")->asFloat(), 'f', 2),
                              QString::number(t("orca_vl_total_custo_unico")->asFloat(), 'f', 2));
        });
    }
    orc.setFiltered(filtrado);
    // Lines are sorted as plain text, so the order follows the formatted item number at the start
    // of each line.
    linhas.sort();
    return linhas;
}

Empreendimento empreendimentoLido(const JanelaEmpreendimento &janela)
{
    DocumentoEmpreendimento &d = janela.documento();
    const ConjuntosEmpreendimento &c = d.Conjuntos();
    // An active budget dataset is returned to browse mode first, so a row still being edited is
    // posted before the read.
    if (c.cdsOrcamento->active())
        c.cdsOrcamento->checkBrowseMode();
    Empreendimento lido;
    // The read runs inside the document's EmLote, with the BDI percentage taken from the
    // registration row's empr_pr_bdi.
    d.EmLote([&] {
        lido = LerEmpreendimento(
            c, c.cdsCadastro->fieldByName("empr_pr_bdi")->asFloat(), d.Configuracao());
    });
    return lido;
}

void escolherPasta(QWidget *dialogo, const QString &pasta)
{
    auto *arvore = Achar<QTreeView>(dialogo, QStringLiteral("tvPastas"));
    auto *modelo = qobject_cast<QFileSystemModel *>(arvore->model());
    // The tree must be backed by a QFileSystemModel, and the path must map to a valid index; the
    // failure message names the path.
    QVERIFY(modelo);
    const QModelIndex i = modelo->index(pasta);
    QVERIFY2(i.isValid(), qPrintable(pasta));
    arvore->setCurrentIndex(i);
}

void clicarArquivo(QWidget *dialogo, const QString &nome)
{
    auto *lista = Achar<QTreeWidget>(dialogo, QStringLiteral("lvArquivos"));
    const QList<QTreeWidgetItem *> itens = lista->findItems(nome, Qt::MatchExactly);
    // Exactly one item must carry the name. It is scrolled into view first, so its rect lies
    // inside the viewport when the click lands at its centre.
    QVERIFY2(itens.size() == 1, qPrintable(nome));
    lista->scrollToItem(itens.front());
    QTest::mouseClick(
        lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(itens.front()).center());
}

void pressionar(QWidget *dialogo, const char *botao)
{
    auto *b = Achar<QPushButton>(dialogo, QLatin1String(botao));
    // A disabled button fails the check and is not clicked.
    QVERIFY2(b->isEnabled(), botao);
    QTest::mouseClick(b, Qt::LeftButton);
}

void importarNaJanela(JanelaEmpreendimento &j, const QString &pasta, const QString &nome)
{
    const auto aberto
        = aoAbrir<vosk::budget::TImportacaoEmpreendimentoForm>([pasta, nome](QDialog *d) {
              escolherPasta(d, pasta);
              clicarArquivo(d, nome);
              pressionar(d, "btnOK");
          });
    j.acao(QStringLiteral("actImportacaoEmpreendimento"))->trigger();
    // The result of aoAbrir, read after the trigger returns, must be true.
    QVERIFY(*aberto);
}

void definirSenhaGaruv(const QString &senha)
{
    vosk::IniFile ini(vosk::shell::ArquivoIniCliente());
    // An empty password writes an empty value instead of a ciphered one, and saving the file must
    // succeed.
    ini.gravarCifrado(QStringLiteral("VOSK"), QStringLiteral("SenhaArquivoGRV"),
        senha.isEmpty() ? QByteArray() : vosk::CifrarSenha(senha));
    QVERIFY(ini.salvar());
}
