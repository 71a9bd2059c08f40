// The inputs window driven as a cost engineer drives it, against a real server on the small
// price base: search an equipment input, revise it into the open period, change its
// acquisition value and watch the hourly costs follow to the cent, save, reopen: the stored
// costs are the engine's. Then the refusals, the duplicate, the where-used list, the group
// picker and the pictures page.

#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/pricebase/DlgGrupoInsumoFrm.h"
#include "client/pricebase/InsumoComposicaoFrm.h"
#include "client/pricebase/InsumoFrm.h"
#include "client/pricebase/ServicoFrm.h"
#include "client/pricebase/calc/Arredondamento.h"
#include "client/pricebase/calc/CustoHorario.h"
#include "client/shell/DBTreeView.h"
#include "client/shell/FindInsumoFrm.h"
#include "client/shell/Rotinas.h"
#include "client/shell/Sessao.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DBRecordView.h"
#include "core/IniFile.h"
#include "remote/Erros.h"
#include "tests/fixtures/BasePrecosPequena.h"
#include "tests/pricebase/JanelaPrecosTeste.h"
#include "tests/server/ServidorDeTeste.h"
#include "tests/shell/ClienteDeTeste.h"
#include "tests/shell/RegistroMensagens.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace vosk;
using namespace vosk::pricebase;
using fixtures::Fevereiro2024;
using fixtures::Marco2024;

namespace {

const QString Usuario = QStringLiteral("engenheira");
const QString Senha = QStringLiteral("orcar");

// A value typed into a control of a record view and confirmed with Return.
void digitarCampo(widgets::DBRecordView *v, const QString &campo, const QString &texto)
{
    auto *e = qobject_cast<QLineEdit *>(v->controle(campo));
    QVERIFY2(e, qPrintable(campo));
    QApplication::setActiveWindow(e->window());
    e->setFocus();
    e->selectAll();
    digitar(e, texto);
    QTest::keyClick(e, Qt::Key_Return);
}

QList<qint64> Centavos(const CustoEquipamento &c)
{
    return {pricebase::Centavos(c.depreciacao), pricebase::Centavos(c.juros),
        pricebase::Centavos(c.manutencao), pricebase::Centavos(c.material),
        pricebase::Centavos(c.pessoal), pricebase::Centavos(c.produtivo),
        pricebase::Centavos(c.improdutivo)};
}

QList<qint64> CustosDoRegistro(data::ClientDataSet &e)
{
    QList<qint64> v;
    for (const char *c : {"ipeq_vl_depreciacao", "ipeq_vl_juros", "ipeq_vl_manutencao",
             "ipeq_vl_material", "ipeq_vl_pessoal", "ipeq_vl_produtivo", "ipeq_vl_improdutivo"})
        v << pricebase::Centavos(e.fieldByName(QLatin1String(c))->asFloat());
    return v;
}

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
        v << pricebase::Centavos(
            packet::toText(x).replace(QLatin1Char(','), QLatin1Char('.')).toDouble());
    return v;
}

// A small JPEG file.
QString Foto(const QTemporaryDir &dir, const QString &nome, const QColor &cor)
{
    QImage i(40, 30, QImage::Format_RGB888);
    i.fill(cor);
    const QString caminho = dir.filePath(nome);
    i.save(caminho, "JPG");
    return caminho;
}

} // namespace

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
    void abrirParaAlterar();
    void inserirNovo_data();
    void inserirNovo();

private:
    TInsumoForm *abrir();
    std::unique_ptr<ServidorDeTeste> m_srv;
    data::ConnectionBroker m_broker;
    QPointer<TInsumoForm> m_janela;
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
    QTest::newRow("admin, legacy mode")
        << "ro_admin" << true << 1 << "DUVAK" << true << false << "D";
    QTest::newRow("consulta, legacy mode")
        << "ro_consulta" << true << 1 << "DUVAK" << true << false << "";
}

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
    s.fontePadrao = central ? QStringLiteral("VOSK") : QStringLiteral("PREF");
    s.indice1 = central ? QStringLiteral("DUVAK") : QStringLiteral("INCC");
    s.fonteEstatica = aposPesquisa;
    s.regraEstaticas = aposPesquisa;
    s.modoFontes = modo;
    const DireitosInsumo d = CalcularDireitosInsumo(s);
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
    QCOMPARE(d.periodoSomenteLeitura, referencia);
}

void TstInsumoJanela::initTestCase()
{
    // The pictures folder of the settings beside a program folder of the test's own.
    QVERIFY(m_programa.isValid());
    QDir().mkpath(m_programa.filePath(QStringLiteral("bin")));
    QDir().mkpath(m_programa.filePath(QStringLiteral("imagens")));
    shell::DefinirPastaPrograma(m_programa.filePath(QStringLiteral("bin")));
    IniFile ini(shell::ArquivoIniCliente());
    ini.gravarTexto(QStringLiteral("VOSK"), QStringLiteral("IMAGENS"),
        m_programa.filePath(QStringLiteral("imagens")));
    QVERIFY(ini.salvar());

    m_srv = std::make_unique<ServidorDeTeste>(fixtures::BancoModeloBasePequena());
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    // The central installation; the backhoe is priced up to February only.
    m_srv->executar("UPDATE tb_fonte SET font_in_referencia = 'S' WHERE font_sg_fonte = 'VOSK'");
    m_srv->executar("DELETE FROM tb_insumo_preco WHERE font_sg_fonte = 'VOSK' AND "
                    "insu_nr_codigo = 6 AND peri_nr_mes = 3");
    m_srv->criarUsuario(Usuario, Senha, QStringLiteral("ro_servico"));
    entrarComSessao(m_broker, m_srv->porta(), Usuario, Senha);
}

TInsumoForm *TstInsumoJanela::abrir()
{
    m_janela = new TInsumoForm(m_broker);
    m_janela->setAttribute(Qt::WA_DeleteOnClose);
    exibir(m_janela);
    return m_janela;
}

void TstInsumoJanela::cleanup()
{
    if (m_janela) {
        RegistroMensagens respostas;
        respostas.respostas << shell::BotaoNao;
        m_janela->close();
    }
    QTRY_VERIFY(!m_janela);
}

void TstInsumoJanela::revisarEquipamentoSalvarReabrir()
{
    RegistroMensagens mensagens;
    TInsumoForm *j = abrir();
    QVERIFY(j->PainelColeta());

    // search
    EscolherNaPesquisa(j->FindInsumoForm, QStringLiteral("Retroescavadeira sobre"));
    ClicarAcao(j, j->actLocalizar);
    QCOMPARE(j->cdsCadastro->fieldByName("insu_nr_codigo")->asInteger(), qint64(6));
    QCOMPARE(j->cdsInsumoPreco->recordCount(), 2);
    QCOMPARE(j->PeriodoAtual(), Fevereiro2024);
    QVERIFY(j->rvpDetalhe->controle(QStringLiteral("insu_sg_unidade_coleta")));

    // revise into the open period: the price row, the equipment record and its crew
    mensagens.respostas << shell::BotaoSim;
    ClicarAcao(j, j->actAlterar);
    QVERIFY2(mensagens.itens.size() == 1, qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(mensagens.textos(),
        QStringList {QStringLiteral("O período selecionado já está fechado, portanto não pode "
                                    "sofrer alterações, deseja alterar o insumo atual para o "
                                    "novo período de \"março/2024-1\"?")});
    QCOMPARE(j->ModoCadastro, 1);
    QCOMPARE(j->PeriodoAtual(), Marco2024);
    QCOMPARE(j->cdsInsumoPreco->fieldByName("inpr_vl_adotado")->asFloat(), 150.0);
    QCOMPARE(j->cdsEquipamento->recordCount(), 1);
    QCOMPARE(j->cdsEquipe->recordCount(), 1);

    // the equipment page: a new acquisition value, the costs recomputed at once
    j->pgcInsumo->setCurrentWidget(j->tabEquipamento);
    QCOMPARE(j->pgcInsumo->currentWidget(), j->tabEquipamento);
    digitarCampo(j->rvpEquipamento, QStringLiteral("ipeq_vl_aquisicao"), QStringLiteral("120000"));
    QCOMPARE(j->cdsEquipamento->fieldByName("ipeq_vl_aquisicao")->asFloat(), 120000.0);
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
    QCOMPARE(CustosDoRegistro(*j->cdsEquipamento), Centavos(esperado.custo));
    QCOMPARE(j->lblCustoProdutivo->text(), QStringLiteral("Custo Produtivo: 110,20"));

    // "Incide SI" on: the interest term joins the productive cost
    auto *seguro = j->rvpEquipamento->controle(QStringLiteral("ipeq_in_imp_seguro"));
    QVERIFY(seguro);
    QTest::mouseClick(seguro, Qt::LeftButton, {}, QPoint(5, seguro->height() / 2));
    QCOMPARE(j->cdsEquipamento->fieldByName("ipeq_in_imp_seguro")->asString(), QStringLiteral("S"));
    dados.incideSeguro = QStringLiteral("S");
    const ResultadoCustoEquipamento comJuros
        = CalcularCustoEquipamento(dados, precos, DadosPeriodo {}, VarianteCusto::JanelaInsumos);
    QCOMPARE(comJuros.custo.juros, 0.90); // 6 x 120 000 x 0.025 / 20 000
    QCOMPARE(CustosDoRegistro(*j->cdsEquipamento), Centavos(comJuros.custo));

    // save, reopen: stored equal to the engine
    ClicarAcao(j, j->actSalvar);
    QCOMPARE(j->ModoCadastro, 2);
    QVERIFY2(mensagens.itens.size() == 1, qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(CustosArmazenados(*m_srv, 6, Marco2024), Centavos(comJuros.custo));
    QCOMPARE(m_srv->contar("tb_insumo_preco_equip_mao",
                 "font_sg_fonte = 'VOSK' AND insu_nr_codigo = 6 AND peri_nr_mes = 3"),
        qint64(1));
    QCOMPARE(CustosArmazenados(*m_srv, 6, Fevereiro2024).value(5), qint64(12628));

    j->AbrirInsumo(QStringLiteral("VOSK"), 6);
    QCOMPARE(j->PeriodoAtual(), Marco2024);
    QCOMPARE(CustosDoRegistro(*j->cdsEquipamento), Centavos(comJuros.custo));
}

// An input some composition uses can't be deleted; its duplicate can, in a transaction of its
// own.
void TstInsumoJanela::exclusaoRecusadaDuplicarExcluir()
{
    RegistroMensagens mensagens;
    TInsumoForm *j = abrir();
    j->AbrirInsumo(QStringLiteral("VOSK"), 2);
    ClicarAcao(j, j->actExcluir);
    QCOMPARE(mensagens.textos(),
        QStringList {QStringLiteral("Este insumo está sendo utilizado nas composições de preço "
                                    "dos serviços, portanto não pode ser excluído.")});
    QCOMPARE(
        m_srv->contar("tb_insumo", "font_sg_fonte = 'VOSK' AND insu_nr_codigo = 2"), qint64(1));

    mensagens.itens.clear();
    mensagens.respostas << shell::BotaoSim;
    ClicarAcao(j, j->actDuplicarInsumo);
    QCOMPARE(
        mensagens.itens.at(0).texto, QStringLiteral("Deseja realmente duplicar o insumo atual?"));
    const qint64 novo = j->cdsCadastro->fieldByName("insu_nr_codigo")->asInteger();
    QVERIFY(novo > 8);
    QCOMPARE(j->cdsCadastro->fieldByName("insu_tx_descricao")->asString(),
        QStringLiteral("Areia média lavada"));
    QCOMPARE(m_srv->contar("tb_insumo",
                 QStringLiteral("font_sg_fonte = 'VOSK' AND insu_nr_codigo = %1").arg(novo)),
        qint64(1));

    mensagens.itens.clear();
    mensagens.respostas << shell::BotaoSim;
    ClicarAcao(j, j->actExcluir);
    QCOMPARE(mensagens.textos(),
        QStringList {QStringLiteral("Deseja realmente excluir o insumo atual?")});
    QVERIFY(j->cdsCadastro->isEmpty());
    QVERIFY(!m_broker.emTransacao());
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
    m_srv->executar("INSERT INTO tb_fonte (font_sg_fonte, font_tx_descricao, font_in_referencia) "
                    "VALUES ('X%1', 'Fonte com marcador', 'N')");
    m_srv->executar("EXECUTE PROCEDURE sp_duplicate_insumo('X%1', 5, 'VOSK', 2, 2024, 2, 1, "
                    "2024, 2, 1)");
    QCOMPARE(m_srv->contar("tb_insumo", "font_sg_fonte = 'X%1' AND insu_nr_codigo = 5"), qint64(1));
    RegistroMensagens mensagens;
    TInsumoForm *j = abrir();
    j->AbrirInsumo(QStringLiteral("X%1"), 5);
    QCOMPARE(j->cdsCadastro->fieldByName("font_sg_fonte")->asString(), QStringLiteral("X%1"));
    mensagens.respostas << shell::BotaoSim;
    ClicarAcao(j, j->actExcluir);
    QCOMPARE(mensagens.textos(),
        QStringList {QStringLiteral("Deseja realmente excluir o insumo atual?")});
    QCOMPARE(m_srv->contar("tb_insumo", "font_sg_fonte = 'X%1'"), qint64(0));
    QCOMPARE(
        m_srv->contar("tb_insumo", "font_sg_fonte = 'VOSK' AND insu_nr_codigo = 2"), qint64(1));
}

// "Abrir Serv." opens the chosen service in the services window.
void TstInsumoJanela::ondeUsadoAbreServico()
{
    TInsumoForm *j = abrir();
    QPointer<TServicoForm> servicos;
    j->abrirServicoExterno = [&servicos, this](const QString &fonte, int codigo) {
        if (!servicos) {
            servicos = new TServicoForm(m_broker);
            servicos->setAttribute(Qt::WA_DeleteOnClose);
            exibir(servicos);
        }
        servicos->AbrirServico(fonte, codigo);
    };
    const auto fecharServicos = qScopeGuard([&servicos] { fecharJanela(servicos); });
    j->AbrirInsumo(QStringLiteral("VOSK"), 4); // pedreiro: VOSK 11 and VOSK 50 in January
    QCOMPARE(j->PeriodoAtual(), Marco2024);
    ClicarAcao(j, j->actExibirServicos);
    auto *lista = j->findChild<TInsumoComposicaoForm *>();
    QVERIFY(lista);
    QCOMPARE(lista->cdsInsumoComposicao->recordCount(), 1);
    QCOMPARE(lista->cdsInsumoComposicao->fieldByName("serv_nr_codigo")->asInteger(), qint64(11));
    QVERIFY(lista->btnSubstituir->isEnabled());
    QTest::mouseClick(lista->btnAbrirServico, Qt::LeftButton);
    QVERIFY(servicos);
    QCOMPARE(servicos->cdsCadastro->fieldByName("serv_nr_codigo")->asInteger(), qint64(11));
    lista->close();
}

void TstInsumoJanela::paginaEquipamentoSoParaEquipamentos()
{
    RegistroMensagens mensagens;
    TInsumoForm *j = abrir();
    j->AbrirInsumo(QStringLiteral("VOSK"), 1);
    j->pgcInsumo->setCurrentWidget(j->tabEquipamento);
    QCOMPARE(j->pgcInsumo->currentWidget(), j->tabPrecos);
    QCOMPARE(mensagens.textos(),
        QStringList {QStringLiteral("O insumo atual não faz parte do grupo \"EQUIPAMENTOS\", "
                                    "portanto não existe informações adicionais sobre "
                                    "equipamentos para acessar.")});
}

// The picker closes with "&OK" only on a group without sub-groups.
void TstInsumoJanela::grupoDeInsumo()
{
    TInsumoForm *j = abrir();
    j->AbrirInsumo(QStringLiteral("VOSK"), 8);
    QVERIFY(!j->btnGrupoInsumo->isEnabled());
    RegistroMensagens mensagens;
    mensagens.respostas << shell::BotaoSim;
    ClicarAcao(j, j->actAlterar);
    QList<bool> respostas;
    j->executarDialogo = [&respostas](QDialog &d) {
        auto &g = static_cast<TDlgGrupoInsumoForm &>(d);
        for (qint64 grupo : {4, 11}) {
            QTreeWidgetItem *no = g.treeGrupoInsumo->noDoId(grupo);
            if (!no)
                return false;
            g.treeGrupoInsumo->setCurrentItem(no);
            QTest::mouseClick(g.btnOK, Qt::LeftButton);
            respostas << (g.result() == QDialog::Accepted);
        }
        return g.result() == QDialog::Accepted;
    };
    QTest::mouseClick(j->btnGrupoInsumo, Qt::LeftButton);
    QCOMPARE(respostas, (QList<bool> {false, true}));
    QCOMPARE(j->cdsCadastro->fieldByName("gpin_nr_codigo")->asInteger(), qint64(11));
    ClicarAcao(j, j->actSalvar);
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
    TInsumoForm *j = abrir();
    j->AbrirInsumo(QStringLiteral("VOSK"), 5);
    j->pgcInsumo->setCurrentWidget(j->tabImagens);
    PaginaImagens *p = j->pagImagens;
    QVERIFY(p->miniaturas().isEmpty());
    QVERIFY(p->btnAdicionarImagem->isEnabled());
    p->escolherArquivo = [&verde] { return verde; };
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(p->btnAdicionarImagem, Qt::LeftButton);
    QCOMPARE(p->miniaturas().size(), qsizetype(4));
    QCOMPARE(p->miniaturas().at(3)->geometry(), QRect(10, 150, 160, 140));
    QCOMPARE(QFileInfo(p->miniaturas().at(3)->filename).fileName(),
        QStringLiteral("IN-VOSK-000005-04.jpg"));

    // view at full size, with a double click
    QString legenda;
    QSize tamanho;
    p->executarDialogo = [&legenda, &tamanho](QDialog &d) {
        legenda = d.windowTitle();
        tamanho = static_cast<TVisualizacaoImagemForm &>(d).imgImagem->pixmap().size();
    };
    QTest::mouseDClick(p->miniaturas().at(1), Qt::LeftButton);
    QCOMPARE(legenda, QStringLiteral("0005/VOSK - Servente"));
    QCOMPARE(tamanho, QSize(40, 30));

    // delete the first; the next one added takes 05, not the 04 that exists
    QTest::mouseClick(p->miniaturas().at(0), Qt::LeftButton);
    QCOMPARE(QFileInfo(p->ImagemAtual).fileName(), QStringLiteral("IN-VOSK-000005-01.jpg"));
    mensagens.respostas << shell::BotaoSim;
    p->actExcluirImagem->trigger();
    QCOMPARE(mensagens.textos(),
        QStringList {QStringLiteral("Deseja realmente exclur a imagem atual?")});
    QCOMPARE(p->miniaturas().size(), qsizetype(3));
    QTest::mouseClick(p->btnAdicionarImagem, Qt::LeftButton);
    QCOMPARE(ListarImagens(pasta, TipoImagem::Insumo, QStringLiteral("VOSK"), 5),
        (QStringList {"IN-VOSK-000005-02.jpg", "IN-VOSK-000005-03.jpg", "IN-VOSK-000005-04.jpg",
            "IN-VOSK-000005-05.jpg"}));

    // a services composition with this input shows its first picture only while 01 exists
    QVERIFY(PrimeiraImagem(pasta, TipoImagem::Insumo, QStringLiteral("VOSK"), 5).isEmpty());
    QFile::copy(verde, pasta + QStringLiteral("/IN-VOSK-000005-01.jpg"));
    auto *servicos = new TServicoForm(m_broker);
    servicos->setAttribute(Qt::WA_DeleteOnClose);
    exibir(servicos);
    const auto fechar = qScopeGuard([servicos] { fecharJanela(servicos); });
    servicos->AbrirServico(QStringLiteral("VOSK"), 10); // 10 VOSK 5 on its third row
    widgets::DBGrid *g = servicos->gridSintetica;
    const int foto = g->colunaDoCampo(QStringLiteral("Imagem"));
    QCOMPARE(foto, 7);
    servicos->cdsComposicao->locate(QStringLiteral("comp_nr_codigo"), {qint64(5)});
    const int linha = servicos->cdsComposicao->recNo() - 1;
    const QPixmap miniatura = g->estiloDaCelula(g->model()->index(linha, foto), false).imagem;
    QCOMPARE(miniatura.size(), QSize(29, 25));
    servicos->cdsComposicao->locate(QStringLiteral("comp_nr_codigo"), {qint64(2)});
    QVERIFY(g->estiloDaCelula(g->model()->index(servicos->cdsComposicao->recNo() - 1, foto), false)
                .imagem.isNull());

    // the services window's own pictures page
    servicos->pgcComposicao->setCurrentWidget(servicos->tabImagens);
    servicos->pagImagens->escolherArquivo = [&verde] { return verde; };
    QTest::mouseClick(servicos->pagImagens->btnAdicionarImagem, Qt::LeftButton);
    QCOMPARE(servicos->pagImagens->miniaturas().size(), qsizetype(1));
    QCOMPARE(servicos->pagImagens->miniaturas().at(0)->geometry(), QRect(5, 5, 230, 200));
    QVERIFY(QFile::exists(pasta + QStringLiteral("/SV-VOSK-000010-01.jpg")));
}

// Opened by another window to change one input: in change mode once shown, closed by undo.
void TstInsumoJanela::abrirParaAlterar()
{
    m_janela = new TInsumoForm(m_broker);
    m_janela->setAttribute(Qt::WA_DeleteOnClose);
    m_janela->AbrirParaAlterar = true;
    m_janela->AbrirInsumo(QStringLiteral("VOSK"), 8);
    exibir(m_janela);
    QCOMPARE(m_janela->ModoCadastro, 1);
    ClicarAcao(m_janela, m_janela->actDesfazer);
    QTRY_VERIFY(!m_janela);
}

void TstInsumoJanela::inserirNovo_data()
{
    QTest::addColumn<bool>("salvar");
    QTest::newRow("saved, stored and found again") << true;
    QTest::newRow("undone, nothing stored") << false;
}

// A new input in a window just opened: typed in, its group picked, then saved (stored with
// its first price row in the newest closed period, found again by the search) or undone.
void TstInsumoJanela::inserirNovo()
{
    QFETCH(bool, salvar);
    const QString descricao = salvar ? QStringLiteral("Bloco de vidro canelado")
                                     : QStringLiteral("Telha colonial desfeita");
    const qint64 antes = m_srv->contar("tb_insumo");
    RegistroMensagens mensagens;
    TInsumoForm *j = abrir();
    ClicarAcao(j, j->actInserir);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(j->ModoCadastro, 0);
    QCOMPARE(j->pgcInsumo->currentWidget(), j->tabPrecos);
    QCOMPARE(j->cdsCadastro->fieldByName("font_sg_fonte")->asString(), QStringLiteral("VOSK"));
    QCOMPARE(j->cdsInsumoPreco->recordCount(), 1);
    QCOMPARE(j->PeriodoAtual(), Fevereiro2024);
    QVERIFY(j->btnGrupoInsumo->isEnabled());

    digitarCampo(j->rvpDetalhe, QStringLiteral("insu_tx_descricao"), descricao);
    digitarCampo(j->rvpDetalhe, QStringLiteral("insu_sg_unidade"), QStringLiteral("UN"));
    j->executarDialogo = [](QDialog &d) {
        auto &g = static_cast<TDlgGrupoInsumoForm &>(d);
        QTreeWidgetItem *no = g.treeGrupoInsumo->noDoId(11);
        if (!no)
            return false;
        g.treeGrupoInsumo->setCurrentItem(no);
        QTest::mouseClick(g.btnOK, Qt::LeftButton);
        return g.result() == QDialog::Accepted;
    };
    QTest::mouseClick(j->btnGrupoInsumo, Qt::LeftButton);
    QCOMPARE(j->cdsCadastro->fieldByName("gpin_nr_codigo")->asInteger(), qint64(11));

    if (!salvar) {
        ClicarAcao(j, j->actDesfazer);
        QCOMPARE(j->ModoCadastro, 2);
        QVERIFY(j->cdsCadastro->isEmpty());
        QVERIFY(!m_broker.emTransacao());
        QCOMPARE(m_srv->contar("tb_insumo"), antes);
        QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
        return;
    }
    ClicarAcao(j, j->actSalvar);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    QCOMPARE(j->ModoCadastro, 2);
    const qint64 codigo = j->cdsCadastro->fieldByName("insu_nr_codigo")->asInteger();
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
    QCOMPARE(m_srv->contar("tb_insumo_preco", chave), qint64(1));

    j->close();
    QTRY_VERIFY(!m_janela);
    j = abrir();
    EscolherNaPesquisa(j->FindInsumoForm, descricao);
    ClicarAcao(j, j->actLocalizar);
    QCOMPARE(j->cdsCadastro->fieldByName("insu_nr_codigo")->asInteger(), codigo);
    QCOMPARE(j->cdsCadastro->fieldByName("Grupo")->asString().isEmpty(), false);
    QCOMPARE(j->cdsInsumoPreco->recordCount(), 1);
}

QTEST_MAIN(TstInsumoJanela)
#include "tst_insumo_janela.moc"
