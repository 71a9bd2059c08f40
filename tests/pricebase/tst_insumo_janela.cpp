// The inputs window driven as a cost engineer drives it, against a real server on the small
// price base: search an equipment input, revise it into the open period, change its
// acquisition value and watch the hourly costs follow to the cent, save, reopen: the stored
// costs are the engine's. Then the refusals, the duplicate, the where-used list, the group
// picker, the pictures page, a new input and the price of an own input in another period.

#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/pricebase/DireitosCatalogo.h"
#include "client/pricebase/InsumoFrm.h"
#include "client/pricebase/JanelasPrecos.h"
#include "client/pricebase/PastaImagens.h"
#include "client/pricebase/ServicoFrm.h"
#include "client/pricebase/calc/Arredondamento.h"
#include "client/pricebase/calc/CustoHorario.h"
#include "client/shell/DBTreeView.h"
#include "client/shell/Direitos.h"
#include "client/shell/MainFrm.h"
#include "client/shell/Rotinas.h"
#include "client/widgets/DBGrid.h"
#include "core/ArquivoComum.h"
#include "core/Formatos.h"
#include "core/IniFile.h"
#include "tests/data/EntrarComBroker.h"
#include "tests/fixtures/BasePrecosPequena.h"
#include "tests/pricebase/PilotoInsumo.h"
#include "tests/pricebase/PilotoServico.h"
#include "tests/server/ServidorDeTeste.h"
#include "tests/shell/ClienteDeTeste.h"
#include "tests/shell/RegistroMensagens.h"
#include "tests/shell/TituloInteiro.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace vosk;
using namespace vosk::pricebase;
using fixtures::Fevereiro2024;
using fixtures::Marco2024;

namespace {

// The login created on the test server in initTestCase; the shared broker and the main window of
// ondeUsadoAbreServico both sign in with it and its password.
const QString Usuario = QStringLiteral("engenheira");
const QString Senha = QStringLiteral("orcar");

// A value as a whole number of cents, rounded to two decimals, so costs compare exactly rather
// than as doubles. For example, 126.28 gives 12628, the February productive cost checked after the
// revision is saved.
qint64 Centavos(double valor)
{
    return Decimal::fromDouble(valor, 2).unidades;
}

// The seven hourly costs of an equipment in cents, in the same order as the columns
// CustosArmazenados selects, so the engine's result and the stored row compare element by element.
QList<qint64> Centavos(const CustoEquipamento &c)
{
    return {Centavos(c.depreciacao), Centavos(c.juros), Centavos(c.manutencao),
        Centavos(c.material), Centavos(c.pessoal), Centavos(c.produtivo), Centavos(c.improdutivo)};
}

// The stored hourly costs of a VOSK equipment input in one period, in cents. The list is empty
// when that period has no equipment row, so a comparison against seven engine values then fails
// instead of passing vacuously.
QList<qint64> CustosArmazenados(ServidorDeTeste &srv, int codigo, const Periodo &p)
{
    const packet::Dataset d = srv.consultar(
        QStringLiteral("SELECT ipeq_vl_depreciacao, ipeq_vl_juros, ipeq_vl_manutencao, "
                       "ipeq_vl_material, ipeq_vl_pessoal, ipeq_vl_produtivo, "
                       "ipeq_vl_improdutivo FROM tb_insumo_preco_equipamento WHERE "
                       "font_sg_fonte = 'VOSK' AND insu_nr_codigo = :c AND peri_nr_ano = :a AND "
                       "peri_nr_mes = :m AND peri_nr_ordem = :o"),
        {{QStringLiteral("c"), qint64(codigo)}, {QStringLiteral("a"), qint64(p.ano)},
            {QStringLiteral("m"), qint64(p.mes)}, {QStringLiteral("o"), qint64(p.ordem)}});
    QList<qint64> v;
    if (d.rows.empty())
        return v;
    for (const packet::Value &x : d.rows.front())
        v << Centavos(packet::toText(x).replace(QLatin1Char(','), QLatin1Char('.')).toDouble());
    return v;
}

// Builds the expected label text from an engine value, so a label and the engine are compared as
// the text the window shows rather than as a hand-typed literal.
QString Moeda(double v)
{
    return formatarNumero(v, QStringLiteral("##,##0.00"));
}

// A small JPEG file.
QString Foto(const QTemporaryDir &dir, const QString &nome, const QColor &cor)
{
    // The 40 by 30 size matters: the full-size viewer in the imagens test expects exactly this
    // size back.
    QImage i(40, 30, QImage::Format_RGB888);
    i.fill(cor);
    const QString caminho = dir.filePath(nome);
    i.save(caminho, "JPG");
    return caminho;
}

// The next group picker answered: the groups tried in turn with "&OK"; whether each closed it.
void escolherGrupos(const QList<qint64> &grupos, QList<bool> &fechou)
{
    // Registers a handler for the next dialog, so it must be called before the press that opens
    // the picker. The flags are filled by reference while the picker is open, one per group tried.
    Piloto::aoAbrirDialogo([grupos, &fechou](QWidget *d) {
        QCOMPARE(d->objectName(), QStringLiteral("DlgGrupoInsumoForm"));
        QVERIFY(TituloInteiro(d));
        auto *arvore = d->findChild<shell::TDBTreeView *>(QStringLiteral("treeGrupoInsumo"));
        QVERIFY(arvore);
        for (qint64 grupo : grupos) {
            // The group is found by its id in the tree. A missing node fails the test here, before
            // any click is made.
            QTreeWidgetItem *no = arvore->noDoId(grupo);
            QVERIFY(no);
            arvore->setCurrentItem(no);
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("btnOK")), Qt::LeftButton);
            // A dialog that is still visible means "&OK" was refused for that group. For example,
            // grupoDeInsumo tries groups 4 and 11 and expects false, then true.
            fechou << !d->isVisible();
        }
    });
}

} // namespace

// QtTest runs initTestCase before every other slot, whatever their order, and cleanup after each
// one. All functions share one server database and one logged-in broker. Rows that one test
// writes, such as the sources X%1 and PROP, therefore stay in place for the tests that follow.
class TstInsumoJanela : public QObject
{
    Q_OBJECT
private slots:
    void direitos_data();
    void direitos();
    void initTestCase();
    void cleanup();
    void revisarEquipamentoSalvarReabrir();
    void exclusaoRecusadaDuplicarExcluir();
    void siglaComMarcadorExcluida();
    void ondeUsadoAbreServico();
    void paginaEquipamentoSoParaEquipamentos();
    void grupoDeInsumo();
    void imagens();
    void imagensEspeciais();
    void abrirParaAlterar();
    void inserirNovo_data();
    void inserirNovo();
    void precoDeOutroPeriodo();

private:
    // Replaces any earlier pilot with a new inputs window on the shared broker. A reference taken
    // from an earlier call then points to a destroyed pilot, so inserirNovo closes its first
    // window before it opens the second.
    PilotoInsumo &abrir();
    // Created in initTestCase from the small price base's model database; it stays alive until the
    // test object is destroyed.
    std::unique_ptr<ServidorDeTeste> m_srv;
    data::ConnectionBroker m_broker;
    std::unique_ptr<PilotoInsumo> m_piloto;
    // A program folder of the test's own, holding bin and imagens. The imagens folder is the
    // pictures folder written into the client settings, and the picture tests list files there.
    QTemporaryDir m_programa;
};

// Role x installation x source mode (and the source's kind) -> the actions enabled.
void TstInsumoJanela::direitos_data()
{
    QTest::addColumn<QString>("perfil");
    QTest::addColumn<bool>("central");
    QTest::addColumn<int>("modo");
    QTest::addColumn<QString>("fonte");
    QTest::addColumn<bool>("referencia");
    QTest::addColumn<bool>("aposPesquisa");
    // The expected letters are always listed in this order, to match the string that direitos
    // builds.
    QTest::addColumn<QString>("acoes"); // I inserir, A alterar, D duplicar, F adicionar imagem

    QTest::newRow("admin, central, VOSK")
        << "ro_admin" << true << 0 << "VOSK" << true << false << "IADF";
    QTest::newRow("servico, central, VOSK")
        << "ro_servico" << true << 0 << "VOSK" << true << false << "IADF";
    QTest::newRow("coleta, central, VOSK")
        << "ro_coleta" << true << 0 << "VOSK" << true << false << "IADF";
    QTest::newRow("orcamento, central, VOSK")
        << "ro_orcamento" << true << 0 << "VOSK" << true << false << "F";
    QTest::newRow("consulta, central, VOSK")
        << "ro_consulta" << true << 0 << "VOSK" << true << false << "F";
    // A non-central installation has PREF as its default source, so VOSK is not its own source
    // here. Only insert and duplicate remain enabled.
    QTest::newRow("admin, other installation, VOSK")
        << "ro_admin" << false << 0 << "VOSK" << true << false << "ID";
    QTest::newRow("coleta, other installation, own source")
        << "ro_coleta" << false << 0 << "PREF" << false << false << "IADF";
    QTest::newRow("admin, central, SINAPI reference")
        << "ro_admin" << true << 0 << "SINAPI" << true << false << "ID";
    QTest::newRow("admin, central, static source after a search")
        << "ro_admin" << true << 0 << "DUVAK" << true << true << "ID";
    QTest::newRow("admin, own static source after a search")
        << "ro_admin" << false << 0 << "PREF" << false << true << "IDF";
    // Mode 1 is the legacy source mode. An admin can only duplicate there, and a consultation role
    // gets no action at all, as the next row shows.
    QTest::newRow("admin, legacy mode")
        << "ro_admin" << true << 1 << "DUVAK" << true << false << "D";
    QTest::newRow("consulta, legacy mode")
        << "ro_consulta" << true << 1 << "DUVAK" << true << false << "";
}

// Checks the rights calculation alone, with no server or window involved. The rights follow only
// from the role, the installation and the source.
void TstInsumoJanela::direitos()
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
    // The central installation's default source and first index are VOSK and DUVAK; another
    // installation's are PREF and INCC.
    s.fontePadrao = central ? QStringLiteral("VOSK") : QStringLiteral("PREF");
    s.indice1 = central ? QStringLiteral("DUVAK") : QStringLiteral("INCC");
    // A search over a static source sets both the static-source flag and its rule; they are never
    // set apart in these rows.
    s.fonteEstatica = aposPesquisa;
    s.regraEstaticas = aposPesquisa;
    s.modoFontes = modo;
    const DireitosCatalogo d = CalcularDireitosInsumo(s);
    // The letters are appended in the fixed order I, A, D, F, so the result compares directly with
    // the data column.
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
    // In every row, the period is read-only exactly when the source is a reference source.
    QCOMPARE(d.periodoSomenteLeitura, referencia);
}

void TstInsumoJanela::initTestCase()
{
    // The pictures folder of the settings beside a program folder of the test's own.
    QVERIFY(m_programa.isValid());
    // Both folders exist before the program folder is set and the pictures path is written into
    // the client settings file.
    QDir().mkpath(m_programa.filePath(QStringLiteral("bin")));
    QDir().mkpath(m_programa.filePath(QStringLiteral("imagens")));
    shell::DefinirPastaPrograma(m_programa.filePath(QStringLiteral("bin")));
    IniFile ini(shell::ArquivoIniCliente());
    ini.gravarTexto(QStringLiteral("VOSK"), QStringLiteral("IMAGENS"),
        m_programa.filePath(QStringLiteral("imagens")));
    // If the settings file is not saved, the picture tests would not find the pictures folder, so
    // a failed save stops the whole run here.
    QVERIFY(ini.salvar());

    m_srv = std::make_unique<ServidorDeTeste>(fixtures::BancoModeloBasePequena());
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    // The central installation; the backhoe is priced up to February only.
    m_srv->executar("UPDATE tb_fonte SET font_in_referencia = 'S' WHERE font_sg_fonte = 'VOSK'");
    // Removing March, the open period, from the backhoe (input 6) is what makes
    // revisarEquipamentoSalvarReabrir offer "março/2024-1" for it.
    m_srv->executar("DELETE FROM tb_insumo_preco WHERE font_sg_fonte = 'VOSK' AND "
                    "insu_nr_codigo = 6 AND peri_nr_mes = 3");
    // The ro_servico role gets "IADF" on the central installation's VOSK source, so insert,
    // change, duplicate and pictures are all enabled.
    m_srv->criarUsuario(Usuario, Senha, QStringLiteral("ro_servico"));
    // This single session serves every window opened through abrir().
    entrarComSessao(m_broker, m_srv->porta(), Usuario, Senha);
}

PilotoInsumo &TstInsumoJanela::abrir()
{
    m_piloto = std::make_unique<PilotoInsumo>(m_broker);
    return *m_piloto;
}

// Runs after each test function. Any window still open is closed, answering No to a save question,
// so an edit left open by a failing test is discarded and the next test starts with a new window.
void TstInsumoJanela::cleanup()
{
    if (m_piloto)
        m_piloto->fechar(shell::BotaoNao);
    m_piloto.reset();
}

void TstInsumoJanela::revisarEquipamentoSalvarReabrir()
{
    RegistroMensagens mensagens;
    PilotoInsumo &j = abrir();

    // search; the central installation shows the collection fields
    j.localizar(QStringLiteral("Retroescavadeira sobre"));
    QVERIFY(j.widget(QStringLiteral("insu_sg_unidade_coleta")));
    QCOMPARE(j.codigo(), 6);
    // The backhoe has two price rows, and the newest is February, because March was deleted in
    // initTestCase.
    QCOMPARE(j.precos(), 2);
    QCOMPARE(j.periodo(), QStringLiteral("fevereiro/2024-1"));

    // revise into the open period: the price row, the equipment record and its crew
    mensagens.respostas << shell::BotaoSim;
    j.clicar(QStringLiteral("actAlterar"));
    QCOMPARE(mensagens.textos(),
        QStringList {QStringLiteral("O período selecionado já está fechado, portanto não pode "
                                    "sofrer alterações, deseja alterar o insumo atual para o "
                                    "novo período de \"março/2024-1\"?")});
    QVERIFY(j.editando());
    QCOMPARE(j.periodo(), QStringLiteral("março/2024-1"));
    // The new March row starts with February's adopted price, 150,00.
    QCOMPARE(j.celulaAtual(QStringLiteral("gridPrecos"), QStringLiteral("inpr_vl_adotado")),
        QStringLiteral("150,00"));

    // the equipment page: a new acquisition value, the costs recomputed at once
    j.mostrarPagina(QStringLiteral("pgcInsumo"), QStringLiteral("tabEquipamento"));
    QCOMPARE(j.paginaAtual(QStringLiteral("pgcInsumo")), QStringLiteral("tabEquipamento"));
    QCOMPARE(j.linhas(QStringLiteral("gridEquipe")), 1);
    // This is the productive cost of February's stored row, 12628 cents, before any edit is made.
    QCOMPARE(
        j.texto(QStringLiteral("lblCustoProdutivo")), QStringLiteral("Custo Produtivo: 126,28"));
    // Typing the value recomputes the labels at once, with no save needed.
    j.digitar(QStringLiteral("ipeq_vl_aquisicao"), QStringLiteral("120000"));
    // D = (120 000 - 24 000) / 10 000 = 9.60; M = 0.8 x 120 000 / 10 000 = 9.60;
    // F = 100 x 0.15 x 5.00 = 75.00; C = 1 x 16.00; no interest ("Incide SI" N)
    DadosTecnicosEquipamento dados;
    dados.aquisicao = 120000.0;
    dados.potencia = 100.0;
    dados.vidaUtil = 5;
    dados.horasAno = 2000;
    dados.coefManutencao = 0.8;
    dados.residual = 20;
    dados.usoMaterial = 0.15;
    dados.incideSeguro = QStringLiteral("N");
    PrecosEquipamento precos;
    precos.combustivel = PrecoInsumo {5.00, 5.00};
    precos.equipe = {{1.0, PrecoInsumo {16.00, 16.00}}};
    const ResultadoCustoEquipamento esperado
        = CalcularCustoEquipamento(dados, precos, DadosPeriodo {}, VarianteCusto::JanelaInsumos);
    QCOMPARE(esperado.custo.produtivo, 110.20);
    QCOMPARE(esperado.custo.improdutivo, 16.00);
    QCOMPARE(
        j.texto(QStringLiteral("lblCustoProdutivo")), QStringLiteral("Custo Produtivo: 110,20"));
    QCOMPARE(j.texto(QStringLiteral("lblCustoImprodutivo")),
        QStringLiteral("Custo Improdutivo: ") + Moeda(esperado.custo.improdutivo));

    // "Incide SI" on: the interest term joins the productive cost
    j.marcar(QStringLiteral("ipeq_in_imp_seguro"));
    // The check box stores the flag as the text "S".
    QCOMPARE(j.texto(QStringLiteral("ipeq_in_imp_seguro")), QStringLiteral("S"));
    dados.incideSeguro = QStringLiteral("S");
    const ResultadoCustoEquipamento comJuros
        = CalcularCustoEquipamento(dados, precos, DadosPeriodo {}, VarianteCusto::JanelaInsumos);
    QCOMPARE(comJuros.custo.juros, 0.90); // 6 x 120 000 x 0.025 / 20 000
    // The expected label is built from the engine's value instead of a literal, so the window and
    // the engine must agree to the cent.
    QCOMPARE(j.texto(QStringLiteral("lblCustoProdutivo")),
        QStringLiteral("Custo Produtivo: ") + Moeda(comJuros.custo.produtivo));

    // save, reopen: stored equal to the engine
    j.clicar(QStringLiteral("actSalvar"));
    QVERIFY(!j.editando());
    // The only message is still the earlier question about the closed period; saving adds none.
    QVERIFY2(mensagens.itens.size() == 1, qPrintable(mensagens.textos().join(" | ")));
    // All seven stored March costs must equal the engine's costs with interest included.
    QCOMPARE(CustosArmazenados(*m_srv, 6, Marco2024), Centavos(comJuros.custo));
    // The crew row is copied into March as well: exactly one row.
    QCOMPARE(m_srv->contar("tb_insumo_preco_equip_mao",
                 "font_sg_fonte = 'VOSK' AND insu_nr_codigo = 6 AND peri_nr_mes = 3"),
        qint64(1));
    // February's stored productive cost is still 126,28. The revision wrote a new period and left
    // the closed one untouched.
    QCOMPARE(CustosArmazenados(*m_srv, 6, Fevereiro2024).value(5), qint64(12628));

    // Reopening shows March, which is now the newest priced period.
    j.abrir(QStringLiteral("VOSK"), 6);
    QCOMPARE(j.periodo(), QStringLiteral("março/2024-1"));
    j.mostrarPagina(QStringLiteral("pgcInsumo"), QStringLiteral("tabEquipamento"));
    QCOMPARE(j.texto(QStringLiteral("lblCustoProdutivo")),
        QStringLiteral("Custo Produtivo: ") + Moeda(comJuros.custo.produtivo));
    QCOMPARE(j.texto(QStringLiteral("lblCustoImprodutivo")),
        QStringLiteral("Custo Improdutivo: ") + Moeda(comJuros.custo.improdutivo));
}

// An input some composition uses can't be deleted; its duplicate can, in a transaction of its
// own.
void TstInsumoJanela::exclusaoRecusadaDuplicarExcluir()
{
    RegistroMensagens mensagens;
    PilotoInsumo &j = abrir();
    j.abrir(QStringLiteral("VOSK"), 2);
    j.clicar(QStringLiteral("actExcluir"));
    QCOMPARE(mensagens.textos(),
        QStringList {QStringLiteral("Este insumo está sendo utilizado nas composições de preço "
                                    "dos serviços, portanto não pode ser excluído.")});
    // The refused deletion leaves the input's row in place.
    QCOMPARE(
        m_srv->contar("tb_insumo", "font_sg_fonte = 'VOSK' AND insu_nr_codigo = 2"), qint64(1));

    mensagens.itens.clear();
    mensagens.respostas << shell::BotaoSim;
    j.clicar(QStringLiteral("actDuplicarInsumo"));
    QCOMPARE(
        mensagens.itens.at(0).texto, QStringLiteral("Deseja realmente duplicar o insumo atual?"));
    const int novo = j.codigo();
    // The duplicate gets a fresh code above 8. The window then shows the copy, with the same
    // description as the original.
    QVERIFY(novo > 8);
    QCOMPARE(j.texto(QStringLiteral("insu_tx_descricao")), QStringLiteral("Areia média lavada"));
    QCOMPARE(m_srv->contar("tb_insumo",
                 QStringLiteral("font_sg_fonte = 'VOSK' AND insu_nr_codigo = %1").arg(novo)),
        qint64(1));

    mensagens.itens.clear();
    mensagens.respostas << shell::BotaoSim;
    j.clicar(QStringLiteral("actExcluir"));
    QCOMPARE(mensagens.textos(),
        QStringList {QStringLiteral("Deseja realmente excluir o insumo atual?")});
    // After the deletion, the window shows no record at all.
    QCOMPARE(j.texto(QStringLiteral("insu_nr_codigo")), QString());
    // The deletion committed its own transaction, so the broker has none left open.
    QVERIFY(!m_broker.emTransacao());
    // The duplicate's price rows are deleted along with it.
    QCOMPARE(m_srv->contar("tb_insumo",
                 QStringLiteral("font_sg_fonte = 'VOSK' AND insu_nr_codigo = %1").arg(novo)),
        qint64(0));
    QCOMPARE(m_srv->contar("tb_insumo_preco",
                 QStringLiteral("font_sg_fonte = 'VOSK' AND insu_nr_codigo = %1").arg(novo)),
        qint64(0));
}

// The deletion's SQL carries the source's acronym as a literal: a "%1" in it stays the
// acronym, never a place for the code.
void TstInsumoJanela::siglaComMarcadorExcluida()
{
    // Creates a source whose acronym contains "%1" and a copy of an input in that source, then
    // checks that the input X%1 5 exists.
    m_srv->executar("INSERT INTO tb_fonte (font_sg_fonte, font_tx_descricao, font_in_referencia) "
                    "VALUES ('X%1', 'Fonte com marcador', 'N')");
    m_srv->executar("EXECUTE PROCEDURE sp_duplicate_insumo('X%1', 5, 'VOSK', 2, 2024, 2, 1, "
                    "2024, 2, 1)");
    QCOMPARE(m_srv->contar("tb_insumo", "font_sg_fonte = 'X%1' AND insu_nr_codigo = 5"), qint64(1));
    RegistroMensagens mensagens;
    PilotoInsumo &j = abrir();
    j.abrir(QStringLiteral("X%1"), 5);
    QCOMPARE(j.texto(QStringLiteral("font_sg_fonte")), QStringLiteral("X%1"));
    mensagens.respostas << shell::BotaoSim;
    j.clicar(QStringLiteral("actExcluir"));
    QCOMPARE(mensagens.textos(),
        QStringList {QStringLiteral("Deseja realmente excluir o insumo atual?")});
    // If the acronym had gone through a QString::arg with the code 5, it would have become "X5",
    // and the X%1 row would remain.
    QCOMPARE(m_srv->contar("tb_insumo", "font_sg_fonte = 'X%1'"), qint64(0));
    // The VOSK input the copy was made from is untouched.
    QCOMPARE(
        m_srv->contar("tb_insumo", "font_sg_fonte = 'VOSK' AND insu_nr_codigo = 2"), qint64(1));
}

// "Abrir Serv." of the where-used list opens the chosen service in the main window's services
// window ("Fonte VOSK e outras").
void TstInsumoJanela::ondeUsadoAbreServico()
{
    RegistroMensagens mensagens;
    shell::TMainForm principal;
    // The main window logs in on its own broker rather than the shared one, with the same user.
    entrarComBroker(principal.ConnectionBroker(), m_srv->porta(), Usuario, Senha);
    principal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&principal));
    // The price windows are registered before actInsumo is triggered, so the main window can open
    // the inputs window by its name.
    RegistrarJanelasPrecos(principal);
    // The second argument is true, for the central installation, with ro_servico's rights.
    principal.aplicarDireitos(shell::DireitosDoPerfil(QStringLiteral("ro_servico"), true));
    principal.acao(QStringLiteral("actInsumo"))->trigger();
    PilotoInsumo j(qobject_cast<TInsumoForm *>(principal.formulario(QStringLiteral("InsumoForm"))));
    QVERIFY(j.aberta());
    j.abrir(QStringLiteral("VOSK"), 4); // pedreiro: VOSK 11 and VOSK 50 in January
    QCOMPARE(j.periodo(), QStringLiteral("março/2024-1"));
    j.clicar(QStringLiteral("actExibirServicos"));
    // The list is a window of the main window's area, not a child of the inputs window.
    Piloto lista(principal.formulario(QStringLiteral("InsumoComposicaoForm")));
    QVERIFY(lista.aberta());
    // In March only one service uses the mason: service 11.
    QCOMPARE(lista.linhas(QStringLiteral("gridServicos")), 1);
    QCOMPARE(lista.celula(QStringLiteral("gridServicos"), 0, QStringLiteral("serv_nr_codigo")),
        QStringLiteral("11"));
    QVERIFY(lista.widget(QStringLiteral("btnSubstituir"))->isEnabled());
    lista.pressionar(QStringLiteral("btnAbrirServico"));
    PilotoServico servicos(
        qobject_cast<TServicoForm *>(principal.formulario(QStringLiteral("ServicoForm"))));
    QVERIFY(servicos.aberta());
    QCOMPARE(servicos.codigo(), 11);
    // Each window is closed answering No, so nothing is saved. The final check then requires that
    // no message was shown at all.
    lista.janela()->close();
    servicos.fechar(shell::BotaoNao);
    j.fechar(shell::BotaoNao);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
}

// Input 1 is not in the EQUIPAMENTOS group.
void TstInsumoJanela::paginaEquipamentoSoParaEquipamentos()
{
    RegistroMensagens mensagens;
    PilotoInsumo &j = abrir();
    j.abrir(QStringLiteral("VOSK"), 1);
    j.mostrarPagina(QStringLiteral("pgcInsumo"), QStringLiteral("tabEquipamento"));
    // Asking for the equipment page leaves the prices page selected and shows only the warning.
    QCOMPARE(j.paginaAtual(QStringLiteral("pgcInsumo")), QStringLiteral("tabPrecos"));
    QCOMPARE(mensagens.textos(),
        QStringList {QStringLiteral("O insumo atual não faz parte do grupo \"EQUIPAMENTOS\", "
                                    "portanto não existe informações adicionais sobre "
                                    "equipamentos para acessar.")});
}

// The picker closes with "&OK" only on a group without sub-groups.
void TstInsumoJanela::grupoDeInsumo()
{
    PilotoInsumo &j = abrir();
    j.abrir(QStringLiteral("VOSK"), 8);
    // The group button is enabled only while the window is editing.
    QVERIFY(!j.widget(QStringLiteral("btnGrupoInsumo"))->isEnabled());
    const QString antes = j.texto(QStringLiteral("Grupo"));
    RegistroMensagens mensagens;
    // Input 8 is in a closed period of a reference source, so the change asks first, and Yes is
    // queued here.
    mensagens.respostas << shell::BotaoSim;
    j.clicar(QStringLiteral("actAlterar"));
    QList<bool> fechou;
    // Group 4 has subgroups, so "&OK" is refused; group 11 has none, so "&OK" closes the picker.
    escolherGrupos({4, 11}, fechou);
    j.pressionar(QStringLiteral("btnGrupoInsumo"));
    QCOMPARE(fechou, (QList<bool> {false, true}));
    QVERIFY(j.texto(QStringLiteral("Grupo")) != antes);
    j.clicar(QStringLiteral("actSalvar"));
    // The saved input now belongs to group 11.
    QCOMPARE(m_srv->contar("tb_insumo",
                 "font_sg_fonte = 'VOSK' AND insu_nr_codigo = 8 AND gpin_nr_codigo = 11"),
        qint64(1));
}

// Pictures: added with the next free number, shown in rows of three, viewed, deleted.
void TstInsumoJanela::imagens()
{
    QTemporaryDir fotos;
    const QString verde = Foto(fotos, QStringLiteral("verde.jpg"), Qt::green);
    const QString pasta = m_programa.filePath(QStringLiteral("imagens"));
    RegistroMensagens mensagens;
    PilotoInsumo &j = abrir();
    j.abrir(QStringLiteral("VOSK"), 5);
    j.mostrarPagina(QStringLiteral("pgcInsumo"), QStringLiteral("tabImagens"));
    QVERIFY(j.miniaturas().isEmpty());
    QVERIFY(j.widget(QStringLiteral("btnAdicionarImagem"))->isEnabled());
    // The file chooser is answered with the same file each time. Each copy takes the next number,
    // 01 to 04.
    for (int i = 0; i < 4; ++i) {
        Piloto::escolherArquivo(verde);
        j.pressionar(QStringLiteral("btnAdicionarImagem"));
    }
    QCOMPARE(j.miniaturas().size(), qsizetype(4));
    // Thumbnails are laid out three to a row, so the fourth starts the second row, at (10, 150),
    // with a size of 160 by 140.
    QCOMPARE(j.miniaturas().at(3)->geometry(), QRect(10, 150, 160, 140));
    // File names combine IN, the source, the code in six digits and the picture number in two.
    QCOMPARE(j.miniaturas().at(3)->objectName(), QStringLiteral("IN-VOSK-000005-04.jpg"));

    // view at full size, with a double click
    QString legenda;
    QSize tamanho;
    Piloto::aoAbrirDialogo([&legenda, &tamanho](QWidget *d) {
        legenda = d->windowTitle();
        tamanho = d->findChild<QLabel *>(QStringLiteral("imgImagem"))->pixmap().size();
    });
    QTest::mouseDClick(j.miniaturas().at(1), Qt::LeftButton);
    // The viewer's title is the code in four digits, a slash, the source and the description.
    QCOMPARE(legenda, QStringLiteral("0005/VOSK - Servente"));
    // The viewer shows the picture at its own size: 40 by 30.
    QCOMPARE(tamanho, QSize(40, 30));

    // delete the first; the next one added takes 05, not the 04 that exists
    QTest::mouseClick(j.miniaturas().at(0), Qt::LeftButton);
    mensagens.respostas << shell::BotaoSim;
    // The click on the first thumbnail selected it, so this action deletes picture 01.
    j.acao(QStringLiteral("Eliminar1"))->trigger();
    QCOMPARE(mensagens.textos(),
        QStringList {QStringLiteral("Deseja realmente exclur a imagem atual?")});
    QCOMPARE(j.miniaturas().size(), qsizetype(3));
    Piloto::escolherArquivo(verde);
    j.pressionar(QStringLiteral("btnAdicionarImagem"));
    // The new picture takes 05, the number after the highest one, and not the gap left by 01.
    QCOMPARE(ListarImagens(pasta, TipoImagem::Insumo, QStringLiteral("VOSK"), 5),
        (QStringList {"IN-VOSK-000005-02.jpg", "IN-VOSK-000005-03.jpg", "IN-VOSK-000005-04.jpg",
            "IN-VOSK-000005-05.jpg"}));

    // a services composition with this input shows its first picture only while 01 exists
    QVERIFY(PrimeiraImagem(pasta, TipoImagem::Insumo, QStringLiteral("VOSK"), 5).isEmpty());
    // A picture numbered 01 must exist for the composition grid to show a thumbnail.
    QFile::copy(verde, pasta + QStringLiteral("/IN-VOSK-000005-01.jpg"));
    PilotoServico servicos(m_broker);
    const auto fechar = qScopeGuard([&servicos] { servicos.fechar(shell::BotaoNao); });
    servicos.abrir(QStringLiteral("VOSK"), 10); // 10 VOSK 5 on its third row
    auto *g = servicos.widget<widgets::DBGrid>(QStringLiteral("gridSintetica"));
    const int foto = g->colunaDoCampo(QStringLiteral("Imagem"));
    // In the synthetic grid, the picture is the column of the "Imagem" field, which is column 7.
    QCOMPARE(foto, 7);
    const auto linhaDoCodigo = [&servicos](const QString &codigo) {
        for (int i = 0; i < servicos.composicao(); ++i) {
            if (servicos.celula(
                    QStringLiteral("gridSintetica"), i, QStringLiteral("comp_nr_codigo"))
                == codigo)
                return i;
        }
        return -1;
    };
    const QPixmap miniatura
        = g->estiloDaCelula(g->model()->index(linhaDoCodigo(QStringLiteral("5")), foto), false)
              .imagem;
    // In the cell, the 40 by 30 picture is shown scaled to 29 by 25.
    QCOMPARE(miniatura.size(), QSize(29, 25));
    // Input 2 has no 01 picture, so its cell shows nothing.
    QVERIFY(g->estiloDaCelula(g->model()->index(linhaDoCodigo(QStringLiteral("2")), foto), false)
                .imagem.isNull());

    // the services window's own pictures page
    servicos.mostrarPagina(QStringLiteral("pgcComposicao"), QStringLiteral("tabImagens"));
    Piloto::escolherArquivo(verde);
    servicos.pressionar(QStringLiteral("btnAdicionarImagem"));
    QCOMPARE(servicos.miniaturas().size(), qsizetype(1));
    // The services window lays out its thumbnails larger, at 230 by 200.
    QCOMPARE(servicos.miniaturas().at(0)->geometry(), QRect(5, 5, 230, 200));
    // Service pictures use the SV prefix, numbered from 01 in the same way.
    QVERIFY(QFile::exists(pasta + QStringLiteral("/SV-VOSK-000010-01.jpg")));
}

// A FIFO among the pictures, and a link to it, are neither shown nor read (opening a FIFO blocks
// until someone writes to it). The file dialog of "Adicionar imagem" walks into /proc without
// reading its files, and a FIFO chosen there is refused with its reason, nothing copied.
void TstInsumoJanela::imagensEspeciais()
{
    QTemporaryDir fotos;
    const QString azul = Foto(fotos, QStringLiteral("azul.jpg"), Qt::blue);
    const QString fila = fotos.filePath(QStringLiteral("fila.jpg"));
    // A FIFO outside the pictures folder, offered to the file dialog below.
    QCOMPARE(::mkfifo(QFile::encodeName(fila).constData(), 0600), 0);
    const QString pasta = m_programa.filePath(QStringLiteral("imagens"));
    QVERIFY(QDir().mkpath(pasta));
    const QString primeira = pasta + QStringLiteral("/IN-VOSK-000002-01.jpg");
    // Picture 01 is a FIFO, and 02 is a link to it; only 03 is an ordinary JPEG.
    QCOMPARE(::mkfifo(QFile::encodeName(primeira).constData(), 0600), 0);
    QVERIFY(QFile::link(primeira, pasta + QStringLiteral("/IN-VOSK-000002-02.jpg")));
    QVERIFY(QFile::copy(azul, pasta + QStringLiteral("/IN-VOSK-000002-03.jpg")));
    RegistroMensagens mensagens;
    PilotoInsumo &j = abrir();
    j.abrir(QStringLiteral("VOSK"), 2);
    j.mostrarPagina(QStringLiteral("pgcInsumo"), QStringLiteral("tabImagens"));
    // Only 03 is shown; neither the FIFO nor the link is opened.
    QCOMPARE(j.miniaturas().size(), qsizetype(1));
    QCOMPARE(j.miniaturas().at(0)->objectName(), QStringLiteral("IN-VOSK-000002-03.jpg"));

    int listados = 0;
    Piloto::aoAbrirDialogo([&listados, fila](QWidget *d) {
        auto *dialogo = qobject_cast<QFileDialog *>(d);
        QVERIFY2(dialogo, "no file dialog");
        dialogo->setDirectory(QStringLiteral("/proc"));
        auto *modelo = dialogo->findChild<QFileSystemModel *>();
        QVERIFY(modelo);
        // The file model fills in its rows asynchronously, so the test waits until /proc is
        // listed.
        QTRY_VERIFY(modelo->rowCount(modelo->index(QStringLiteral("/proc"))) > 1);
        listados = modelo->rowCount(modelo->index(QStringLiteral("/proc")));
        // typed into the name, as the list shows no FIFO to click
        auto *nome = dialogo->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(nome);
        nome->setText(fila);
        // With the name typed in, the dialog is accepted through its slot, since there is no FIFO
        // in the list to click.
        QMetaObject::invokeMethod(dialogo, "accept");
    });
    j.pressionar(QStringLiteral("btnAdicionarImagem"));
    QVERIFY(listados > 1);
    // The only message is the special-file refusal for the chosen FIFO.
    QCOMPARE(mensagens.textos(), QStringList {MensagemArquivoEspecial(fila)});
    QCOMPARE(j.miniaturas().size(), qsizetype(1));
    // Nothing was copied into the pictures folder.
    QCOMPARE(ListarImagens(pasta, TipoImagem::Insumo, QStringLiteral("VOSK"), 2),
        QStringList {QStringLiteral("IN-VOSK-000002-03.jpg")});
    // No first picture is found, because 01 is the FIFO.
    QVERIFY(PrimeiraImagem(pasta, TipoImagem::Insumo, QStringLiteral("VOSK"), 2).isEmpty());
}

// Opened by another window to change one input: in change mode once shown, closed by undo.
void TstInsumoJanela::abrirParaAlterar()
{
    auto *janela = new TInsumoForm(m_broker);
    // The window deletes itself when closed, so the pilot is given a window it does not own.
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->DefinirAbrirParaAlterar(true);
    janela->AbrirInsumo(QStringLiteral("VOSK"), 8);
    exibir(janela);
    PilotoInsumo j(janela);
    QVERIFY(j.editando());
    j.clicar(QStringLiteral("actDesfazer"));
    // Undo closes the window. The close is not immediate, so the check is retried until the window
    // is gone.
    QTRY_VERIFY(!j.aberta());
}

void TstInsumoJanela::inserirNovo_data()
{
    QTest::addColumn<bool>("salvar");
    QTest::newRow("saved, stored and found again") << true;
    QTest::newRow("undone, nothing stored") << false;
}

// A new input in a window just opened: the cursor in the collection unit; typed in, its group
// picked, then saved (stored with its first price row in the newest closed period, found again
// by the search) or undone.
void TstInsumoJanela::inserirNovo()
{
    QFETCH(bool, salvar);
    // Each row uses its own description, so the search after saving finds only the saved input.
    const QString descricao = salvar ? QStringLiteral("Bloco de vidro canelado")
                                     : QStringLiteral("Telha colonial desfeita");
    // The input count before the test, compared again after an undo.
    const qint64 antes = m_srv->contar("tb_insumo");
    RegistroMensagens mensagens;
    PilotoInsumo &j = abrir();
    j.clicar(QStringLiteral("actInserir"));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QVERIFY(j.editando());
    QCOMPARE(j.foco(), QStringLiteral("insu_sg_unidade_coleta"));
    QCOMPARE(j.paginaAtual(QStringLiteral("pgcInsumo")), QStringLiteral("tabPrecos"));
    QCOMPARE(j.texto(QStringLiteral("font_sg_fonte")), QStringLiteral("VOSK"));
    QCOMPARE(j.precos(), 1);
    // The new input's single price row is in February, the newest closed period, because March is
    // open.
    QCOMPARE(j.periodo(), QStringLiteral("fevereiro/2024-1"));
    QVERIFY(j.widget(QStringLiteral("btnGrupoInsumo"))->isEnabled());

    j.digitar(QStringLiteral("insu_tx_descricao"), descricao);
    j.digitar(QStringLiteral("insu_sg_unidade"), QStringLiteral("UN"));
    QList<bool> fechou;
    escolherGrupos({11}, fechou);
    j.pressionar(QStringLiteral("btnGrupoInsumo"));
    QCOMPARE(fechou, QList<bool> {true});

    // Undo discards the new input: no row is stored, no transaction stays open and no message
    // appears.
    if (!salvar) {
        j.clicar(QStringLiteral("actDesfazer"));
        QVERIFY(!j.editando());
        QCOMPARE(j.texto(QStringLiteral("insu_tx_descricao")), QString());
        QVERIFY(!m_broker.emTransacao());
        QCOMPARE(m_srv->contar("tb_insumo"), antes);
        QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
        return;
    }
    j.clicar(QStringLiteral("actSalvar"));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QVERIFY(!j.editando());
    const int codigo = j.codigo();
    QVERIFY(codigo > 8);
    const QString chave
        = QStringLiteral("font_sg_fonte = 'VOSK' AND insu_nr_codigo = %1").arg(codigo);
    // an empty collection unit and description take the composition's
    QCOMPARE(m_srv->contar("tb_insumo",
                 chave
                     + QStringLiteral(" AND insu_tx_descricao = 'Bloco de vidro canelado' AND "
                                      "insu_sg_unidade = 'UN' AND gpin_nr_codigo = 11 AND "
                                      "insu_sg_unidade_coleta = 'UN' AND "
                                      "insu_tx_descricao_coleta = insu_tx_descricao AND "
                                      "insu_in_desativado = 'N'")),
        qint64(1));
    QCOMPARE(m_srv->contar("tb_insumo_preco",
                 chave + QStringLiteral(" AND peri_nr_ano = 2024 AND peri_nr_mes = 2")),
        qint64(1));
    // The new input has only one price row, and it is in February.
    QCOMPARE(m_srv->contar("tb_insumo_preco", chave), qint64(1));

    // The first window is closed before abrir() replaces its pilot.
    j.fechar(shell::BotaoNao);
    PilotoInsumo &outra = abrir();
    outra.localizar(descricao);
    QCOMPARE(outra.codigo(), codigo);
    QVERIFY(!outra.texto(QStringLiteral("Grupo")).isEmpty());
    QCOMPARE(outra.precos(), 1);
}

// An input of an own source is priced in another period: a new price row, its period chosen in
// the grid, its adopted price typed, saved. A reference source's new row can't choose one.
void TstInsumoJanela::precoDeOutroPeriodo()
{
    // PROP is an own source (not a reference source), with input 1 priced only in January, at 70.
    m_srv->executar("INSERT INTO tb_fonte (font_sg_fonte, font_tx_descricao, font_in_referencia) "
                    "VALUES ('PROP', 'Fonte própria', 'N')");
    m_srv->executar("INSERT INTO tb_insumo (font_sg_fonte, insu_nr_codigo, insu_tx_descricao, "
                    "insu_tx_descricao_coleta, insu_sg_unidade, insu_sg_unidade_coleta, "
                    "insu_vl_fator_conversao, gpin_nr_codigo, insu_in_desativado) VALUES "
                    "('PROP', 1, 'Brita própria', 'Brita própria', 'm3', 'm3', 1, 11, 'N')");
    m_srv->executar("INSERT INTO tb_insumo_preco (font_sg_fonte, insu_nr_codigo, peri_nr_ano, "
                    "peri_nr_mes, peri_nr_ordem, inpr_vl_adotado, inpr_vl_previsto) VALUES "
                    "('PROP', 1, 2024, 1, 1, 70, 0)");
    const QString g = QStringLiteral("gridPrecos");
    RegistroMensagens mensagens;
    PilotoInsumo &j = abrir();
    j.abrir(QStringLiteral("PROP"), 1);
    // No answer is queued: changing an input of an own source asks nothing, and the check after
    // saving requires that no message at all was shown.
    j.clicar(QStringLiteral("actAlterar"));
    QVERIFY(j.editando());
    j.irPara(g, 0, QStringLiteral("inpr_vl_adotado"));
    // Down from the last row appends a new price row, so there are now two.
    j.tecla(g, Qt::Key_Down);
    QCOMPARE(j.precos(), 2);
    j.escolherNaCelula(g, QStringLiteral("Periodo"), QStringLiteral("março/2024-1"));
    // The price is typed with a decimal comma and stored as 72.5.
    j.digitarCelula(g, QStringLiteral("inpr_vl_adotado"), QStringLiteral("72,50"));
    j.clicar(QStringLiteral("actSalvar"));
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QVERIFY(!j.editando());
    QCOMPARE(m_srv->contar("tb_insumo_preco",
                 "font_sg_fonte = 'PROP' AND insu_nr_codigo = 1 AND peri_nr_ano = 2024 AND "
                 "peri_nr_mes = 3 AND peri_nr_ordem = 1 AND inpr_vl_adotado = 72.5"),
        qint64(1));
    j.abrir(QStringLiteral("PROP"), 1);
    QCOMPARE(j.precos(), 2);
    // Reopening shows the new March row as the current period.
    QCOMPARE(j.periodo(), QStringLiteral("março/2024-1"));

    // the reference source's new row keeps the period it was given
    j.abrir(QStringLiteral("VOSK"), 8);
    // VOSK is a reference source in a closed period, so the change asks first, and Yes is queued.
    mensagens.respostas << shell::BotaoSim;
    j.clicar(QStringLiteral("actAlterar"));
    j.irPara(g, 0, QStringLiteral("inpr_vl_adotado"));
    j.tecla(g, Qt::Key_Insert);
    // The new row's period cell opens no editor.
    QVERIFY(!j.abreEditor(g, QStringLiteral("Periodo")));
    // Undo discards the new row and the change.
    j.clicar(QStringLiteral("actDesfazer"));
}

// QTEST_MAIN starts a full application, since these tests show real windows and dialogs.
QTEST_MAIN(TstInsumoJanela)
#include "tst_insumo_janela.moc"
