// The work and item imports driven in the undertaking window against a real server over the
// small price base. The source is a stored undertaking calculated in the window (a group, two
// services and an input). A work imported whole: the rows with their numbers and figures, the
// services with their compositions and summaries, the inputs, and after the calculation and the
// save the same totals to the cent as the source's work. Items chosen in the import window's
// sheet: appended to the current work at their level and priced, the same totals as the source's
// rows; a deep first row into a work without rows placed at level 1 (never looping); nothing for
// the consultation role. The folder trees reach the whole file system from the start folder.

#include "client/budget/DlgConfCalculoFrm.h"
#include "client/budget/ImportacaoEmpreendimentoFrm.h"
#include "client/budget/JanelasTroca.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/widgets/DBGrid.h"
#include "packet/PacketVariant.h"
#include "tests/budget/JanelaEmpreendimento.h"
#include "tests/budget/ServidorOrcamento.h"
#include "tests/shell/ClienteDeTeste.h"
#include "tests/shell/RegistroMensagens.h"

#include <QAbstractButton>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using namespace vosk;
using namespace vosk::budget;

namespace {

constexpr int Origem = 1;

std::shared_ptr<bool> responderOpcoes()
{
    return aoAbrir<TDlgConfCalculoForm>([](TDlgConfCalculoForm *d) {
        QTest::mouseClick(Achar<QAbstractButton>(d, QStringLiteral("btnOK")), Qt::LeftButton);
    });
}

void calcular(JanelaEmpreendimento &j)
{
    const std::shared_ptr<bool> respondido = responderOpcoes();
    j.pressionar(QStringLiteral("btnCalcularEmpreendimento1"));
    QVERIFY(*respondido);
}

// A row of a grid of the import window clicked (with Ctrl: added to the chosen rows).
void clicarLinha(QTableWidget *g, int linha, Qt::KeyboardModifiers teclas = {})
{
    QVERIFY2(linha < g->rowCount(), qPrintable(g->objectName()));
    const QRect celula = g->visualItemRect(g->item(linha, 1));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, teclas, celula.center());
}

int linhaDoItem(QTableWidget *g, const QString &numero)
{
    for (int r = 0; r < g->rowCount(); ++r) {
        if (g->item(r, 1)->text() == numero)
            return r;
    }
    return -1;
}

// In the tab "Existentes": the source found with the search button, its work chosen.
void escolherOrigem(QDialog *d)
{
    auto *pgc = Achar<QTabWidget>(d, QStringLiteral("pgcImportacao"));
    pgc->setCurrentWidget(Achar<QWidget>(d, QStringLiteral("tabExistentes")));
    escolherNaPesquisa(QStringLiteral("Origem"));
    QTest::mouseClick(Achar<QPushButton>(d, QStringLiteral("btnPesquisar")), Qt::LeftButton);
    QCOMPARE(Achar<QLineEdit>(d, QStringLiteral("edtCodigo"))->text(), QStringLiteral("00001"));
    auto *empreendimentos = Achar<QTableWidget>(d, QStringLiteral("grdEmpreendimentos"));
    QCOMPARE(
        empreendimentos->item(empreendimentos->currentRow(), 0)->text(), QStringLiteral("00001"));
    clicarLinha(Achar<QTableWidget>(d, QStringLiteral("grdObras")), 0);
}

// The sheet of the source's work opened by a double click on it, the rows of these numbers
// chosen in this order, and OK.
void escolherItens(QDialog *d, const QStringList &numeros)
{
    escolherOrigem(d);
    auto *obras = Achar<QTableWidget>(d, QStringLiteral("grdObras"));
    QTest::mouseDClick(
        obras->viewport(), Qt::LeftButton, {}, obras->visualItemRect(obras->item(0, 1)).center());
    auto *planilha = Achar<QTableWidget>(d, QStringLiteral("grdPlanilha"));
    QVERIFY(planilha->isVisible());
    QCOMPARE(planilha->rowCount(), 4);
    // Groups in their level's colour, level 1 in bold.
    const QTableWidgetItem *grupo = planilha->item(linhaDoItem(planilha, QStringLiteral("01")), 3);
    QCOMPARE(grupo->background().color(), widgets::corBGR(15132364));
    QVERIFY(grupo->font().bold());
    // Every column's title whole ("Descrição do Serviço", "Valor de Venda").
    for (int c = 0; c < planilha->columnCount(); ++c) {
        QVERIFY2(planilha->columnWidth(c) >= planilha->horizontalHeader()->sectionSizeHint(c),
            qPrintable(planilha->horizontalHeaderItem(c)->text()));
    }
    for (int i = 0; i < numeros.size(); ++i) {
        clicarLinha(planilha, linhaDoItem(planilha, numeros.at(i)),
            i == 0 ? Qt::NoModifier : Qt::ControlModifier);
    }
    QTest::mouseClick(Achar<QPushButton>(d, QStringLiteral("btnOK")), Qt::LeftButton);
}

double numeroDe(const packet::Value &v)
{
    if (const auto *d = std::get_if<Decimal>(&v))
        return d->toDouble();
    return packet::toVariant(v).toDouble();
}

QString dinheiro(const packet::Value &v)
{
    return QString::number(numeroDe(v), 'f', 2);
}

} // namespace

class TstImportacaoObraJanela : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void obraCompleta();
    void obraEmEmpreendimentoSemObras();
    void itensAcrescentados();
    void desfazerItensImportados();
    void itemFundoEmObraSemLinhas();
    void consultaNaoImporta();
    void arvoreDePastasAlcancaTudo();

private:
    // The source undertaking 1 "Origem", calculated and saved in the window (once).
    void garantirOrigem();
    // A work's rows as stored: number, kind, description, source and code, quantity, the four
    // totals.
    QStringList linhasGuardadas(int empreendimento, int obra);
    QString valorGuardado(const QString &sql);

    std::unique_ptr<ServidorOrcamento> m_srv;
    std::unique_ptr<data::ConnectionBroker> m_broker;
};

void TstImportacaoObraJanela::initTestCase()
{
    m_srv = std::make_unique<ServidorOrcamento>();
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    m_broker = m_srv->entrar(QStringLiteral("orcamentista"));
}

void TstImportacaoObraJanela::garantirOrigem()
{
    if (!valorGuardado(QStringLiteral("SELECT empr_nr_codigo FROM tb_empreendimento WHERE "
                                      "empr_nr_codigo = 1"))
             .isEmpty())
        return;
    m_srv->criarEmpreendimento(Origem, QStringLiteral("Origem"), 1);
    m_srv->servidor().executar(QStringLiteral(
        "UPDATE tb_empreendimento_obra SET obra_tx_descricao = 'Bloco de origem' WHERE "
        "empr_nr_codigo = 1"));
    const auto linha = [this](int codigo, const char *numero, const char *tipo, const char *marca,
                           int item, const char *descricao, double quantidade) {
        const bool grupo = QLatin1String(tipo) == QLatin1String("G");
        m_srv->servidor().executar(
            QStringLiteral("INSERT INTO tb_empreendimento_obra_orca (empr_nr_codigo, "
                           "obra_nr_codigo, orca_nr_codigo, orca_nr_item, orca_in_item, "
                           "orca_in_serv_insu, font_sg_fonte, serv_nr_codigo, "
                           "orca_tx_descricao, orca_sg_unidade, orca_qn_quantidade_unico, "
                           "orca_qn_quantidade, orca_in_tipo_valor) VALUES (1, 1, :c, :n, :g, "
                           ":si, :f, :s, :d, :u, :q, :q, 'V')"),
            {{"c", qint64(codigo)}, {"n", QString::fromLatin1(numero)},
                {"g", QString::fromLatin1(tipo)},
                {"si", grupo ? packet::Value() : packet::Value(QString::fromLatin1(marca))},
                {"f", grupo ? packet::Value() : packet::Value(QStringLiteral("VOSK"))},
                {"s", grupo ? packet::Value() : packet::Value(qint64(item))},
                {"d", QString::fromUtf8(descricao)},
                {"u", grupo ? packet::Value() : packet::Value(QStringLiteral("un"))},
                {"q", grupo ? packet::Value() : packet::Value(quantidade)}});
    };
    linha(1, "01000000000", "G", "", 0, "Alvenarias", 0);
    linha(2, "01001000000", "I", "S", 10, "Argamassa", 2);
    linha(3, "01002000000", "I", "S", 21, "Reaterro", 4);
    linha(4, "01003000000", "I", "I", 2, "Areia média lavada", 1.5);
    RegistroMensagens mensagens;
    JanelaEmpreendimento j(*m_broker);
    j.localizar(QStringLiteral("Origem"));
    calcular(j);
    j.clicar(QStringLiteral("actSalvar"));
    QVERIFY2(!j.pendente(), qPrintable(mensagens.textos().join(u'|')));
}

QString TstImportacaoObraJanela::valorGuardado(const QString &sql)
{
    const packet::Dataset d = m_srv->servidor().consultar(sql);
    if (d.rows.empty() || packet::isNull(d.rows[0][0]))
        return QString();
    const packet::Value &v = d.rows[0][0];
    return std::holds_alternative<Decimal>(v) || std::holds_alternative<double>(v)
        ? dinheiro(v)
        : packet::toVariant(v).toString();
}

QStringList TstImportacaoObraJanela::linhasGuardadas(int empreendimento, int obra)
{
    const packet::Dataset d = m_srv->servidor().consultar(
        QStringLiteral("SELECT orca_nr_item, orca_in_item, orca_tx_descricao, font_sg_fonte, "
                       "serv_nr_codigo, orca_qn_quantidade, orca_vl_total_custo, "
                       "orca_vl_total_venda, orca_vl_preco_custo, orca_vl_preco_venda FROM "
                       "tb_empreendimento_obra_orca WHERE empr_nr_codigo = %1 AND "
                       "obra_nr_codigo = %2 ORDER BY orca_nr_item")
            .arg(empreendimento)
            .arg(obra));
    QStringList linhas;
    for (const packet::Row &r : d.rows) {
        linhas << QStringLiteral("%1 %2 %3 %4%5 q %6 tc %7 tv %8 pc %9 pv %10")
                      .arg(FormatarNumeroItem(packet::toVariant(r[0]).toString()),
                          packet::toVariant(r[1]).toString(), packet::toVariant(r[2]).toString(),
                          packet::toVariant(r[3]).toString(), packet::toVariant(r[4]).toString(),
                          QString::number(numeroDe(r[5]), 'f', 4), dinheiro(r[6]), dinheiro(r[7]),
                          dinheiro(r[8]), dinheiro(r[9]));
    }
    return linhas;
}

// "Importa uma Obra" on the record's page: a new work 2 with the source's description and rows,
// the services with their compositions and summaries and the inputs brought; calculated and
// saved, its rows and totals equal the source's to the cent.
void TstImportacaoObraJanela::obraCompleta()
{
    garantirOrigem();
    RegistroMensagens mensagens;
    m_srv->criarEmpreendimento(11, QStringLiteral("Destino da obra"), 1);
    JanelaEmpreendimento j(*m_broker);
    j.localizar(QStringLiteral("Destino da obra"));
    const auto aberto = aoAbrir<TImportacaoEmpreendimentoForm>([](QDialog *d) {
        escolherOrigem(d);
        QTest::mouseClick(Achar<QPushButton>(d, QStringLiteral("btnOK")), Qt::LeftButton);
    });
    j.pressionar(QStringLiteral("btnImportObra1"));
    QVERIFY(*aberto);
    QVERIFY(mensagens.contem(QStringLiteral("importação de uma obra completa")));
    QVERIFY2(mensagens.textos().size() == 1, qPrintable(mensagens.textos().join(u'|')));
    QCOMPARE(j.obraAtual(), 2);
    data::ClientDataSet *obra = j.conjunto(QStringLiteral("cdsObra"));
    QCOMPARE(texto(*obra, "obra_tx_descricao"), QStringLiteral("Bloco de origem"));
    // The address of the last work, not the source's: the new work is not the first.
    QCOMPARE(texto(*obra, "obra_tx_endereco"), QStringLiteral("Rua 1"));
    QCOMPARE(j.conjunto(QStringLiteral("cdsOrcamento"))->recordCount(), 4);
    QCOMPARE(j.conjunto(QStringLiteral("cdsEmpreendimentoObraServico"))->recordCount(), 2);
    data::ClientDataSet *servicos = j.conjunto(QStringLiteral("cdsEmpreendimentoServico"));
    QVERIFY(servicos->locate(
        QStringLiteral("font_sg_fonte;serv_nr_codigo"), {QStringLiteral("VOSK"), qint64(21)}));
    QVERIFY(j.conjunto(QStringLiteral("cdsEmpreendimentoComposicao"))->recordCount() > 0);
    QVERIFY(j.conjunto(QStringLiteral("cdsEmpreendimentoComposicaoResumo"))->recordCount() > 0);
    QVERIFY(j.conjunto(QStringLiteral("cdsEmpreendimentoInsumo"))
                ->locate(QStringLiteral("font_sg_fonte;insu_nr_codigo"),
                    {QStringLiteral("VOSK"), qint64(2)}));
    QVERIFY(j.pendente());

    calcular(j);
    j.clicar(QStringLiteral("actSalvar"));
    QVERIFY2(!j.pendente(), qPrintable(mensagens.textos().join(u'|')));
    QCOMPARE(linhasGuardadas(11, 2), linhasGuardadas(Origem, 1));
    for (const char *coluna :
        {"obra_vl_custo_direto", "obra_vl_faturamento", "obra_vl_total_material"}) {
        const QString sql = QStringLiteral("SELECT %1 FROM tb_empreendimento_obra WHERE "
                                           "empr_nr_codigo = %2 AND obra_nr_codigo = %3");
        const QString origem = valorGuardado(
            sql.arg(QLatin1String(coluna), QString::number(Origem), QStringLiteral("1")));
        QVERIFY2(origem.toDouble() > 0, coluna);
        QCOMPARE(valorGuardado(
                     sql.arg(QLatin1String(coluna), QStringLiteral("11"), QStringLiteral("2"))),
            origem);
    }
    const QString servicosObra
        = QStringLiteral("SELECT COUNT(*) FROM tb_empreendimento_obra_servico WHERE empr_nr_codigo "
                         "= %1 AND obra_nr_codigo = %2");
    QCOMPARE(valorGuardado(servicosObra.arg(QStringLiteral("11"), QStringLiteral("2"))),
        valorGuardado(servicosObra.arg(QString::number(Origem), QStringLiteral("1"))));
    const QString insumosObra
        = QStringLiteral("SELECT SUM(insu_vl_total) FROM tb_empreendimento_obra_insumo WHERE "
                         "empr_nr_codigo = %1 AND obra_nr_codigo = %2");
    QCOMPARE(valorGuardado(insumosObra.arg(QStringLiteral("11"), QStringLiteral("2"))),
        valorGuardado(insumosObra.arg(QString::number(Origem), QStringLiteral("1"))));
}

// Into an undertaking without works the imported work is work 1 with the source's address.
void TstImportacaoObraJanela::obraEmEmpreendimentoSemObras()
{
    garantirOrigem();
    RegistroMensagens mensagens;
    m_srv->criarEmpreendimento(14, QStringLiteral("Destino sem obras"), 0);
    JanelaEmpreendimento j(*m_broker);
    j.localizar(QStringLiteral("Destino sem obras"));
    const auto aberto = aoAbrir<TImportacaoEmpreendimentoForm>([](QDialog *d) {
        escolherOrigem(d);
        QTest::mouseClick(Achar<QPushButton>(d, QStringLiteral("btnOK")), Qt::LeftButton);
    });
    j.pressionar(QStringLiteral("btnImportObra1"));
    QVERIFY(*aberto);
    QCOMPARE(j.obraAtual(), 1);
    data::ClientDataSet *obra = j.conjunto(QStringLiteral("cdsObra"));
    QCOMPARE(obra->recordCount(), 1);
    QCOMPARE(texto(*obra, "obra_tx_endereco"), QStringLiteral("Rua 1"));
    QCOMPARE(texto(*obra, "obra_tx_municipio"), QStringLiteral("Cidade 1"));
    QCOMPARE(j.conjunto(QStringLiteral("cdsOrcamento"))->recordCount(), 4);
}

// "Importa Obra ou Itens" on the sheet: the chosen rows, in the order chosen, appended after the
// work's last row at their level, priced as the source's rows; the services and the input they
// name brought with them.
void TstImportacaoObraJanela::itensAcrescentados()
{
    garantirOrigem();
    RegistroMensagens mensagens;
    m_srv->criarEmpreendimento(12, QStringLiteral("Destino dos itens"), 1);
    m_srv->criarLinhas(12, 1,
        {{1, QStringLiteral("01000000000"), QStringLiteral("Fundações")},
            {2, QStringLiteral("01001000000"), QStringLiteral("Estaca"), QStringLiteral("m"), 10,
                50}});
    JanelaEmpreendimento j(*m_broker);
    j.localizar(QStringLiteral("Destino dos itens"));
    j.escolherPagina(IdPagina::Planilha);
    const auto aberto = aoAbrir<TImportacaoEmpreendimentoForm>([](QDialog *d) {
        QVERIFY(!Achar<QWidget>(d, QStringLiteral("tabArquivo"))->isVisible());
        escolherItens(
            d, {QStringLiteral("01.002"), QStringLiteral("01.003"), QStringLiteral("01.001")});
    });
    j.pressionar(QStringLiteral("btnImportObra3"));
    QVERIFY(*aberto);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(u'|')));
    QCOMPARE(j.conjunto(QStringLiteral("cdsEmpreendimentoObraServico"))->recordCount(), 2);
    QVERIFY(j.conjunto(QStringLiteral("cdsEmpreendimentoObraInsumo"))
                ->locate(QStringLiteral("font_sg_fonte;insu_nr_codigo"),
                    {QStringLiteral("VOSK"), qint64(2)}));

    calcular(j);
    j.clicar(QStringLiteral("actSalvar"));
    QVERIFY2(!j.pendente(), qPrintable(mensagens.textos().join(u'|')));
    const QStringList origem = linhasGuardadas(Origem, 1);
    const QStringList destino = linhasGuardadas(12, 1);
    QCOMPARE(destino.size(), 5);
    // Numbered after the last row, each as priced in the source.
    const auto comNumero = [](QString linha, const char *numero) {
        return QLatin1String(numero) + linha.mid(linha.indexOf(u' '));
    };
    QCOMPARE(destino.at(2), comNumero(origem.at(2), "01.002"));
    QCOMPARE(destino.at(3), comNumero(origem.at(3), "01.003"));
    QCOMPARE(destino.at(4), comNumero(origem.at(1), "01.004"));
    // The work's total: the stake (10 x 50, BDI 25 %) and the three rows of the source.
    const double linhasOrigem = valorGuardado(
        QStringLiteral("SELECT SUM(orca_vl_total_venda) FROM tb_empreendimento_obra_orca WHERE "
                       "empr_nr_codigo = 1 AND orca_in_item = 'I'"))
                                    .toDouble();
    QCOMPARE(valorGuardado(QStringLiteral("SELECT obra_vl_faturamento FROM tb_empreendimento_obra "
                                          "WHERE empr_nr_codigo = 12 AND obra_nr_codigo = 1")),
        QString::number(625 + linhasOrigem, 'f', 2));
}

// "Desfazer" after items were imported (priced, with their services and compositions brought):
// the window goes on with the undertaking as stored, the services page showing no service that
// only the import brought, and the services list over the composition of the service it shows.
void TstImportacaoObraJanela::desfazerItensImportados()
{
    garantirOrigem();
    RegistroMensagens mensagens;
    m_srv->criarEmpreendimento(15, QStringLiteral("Desfazer itens"), 1);
    m_srv->criarLinhas(15, 1,
        {{1, QStringLiteral("01000000000"), QStringLiteral("Fundações")},
            {2, QStringLiteral("01001000000"), QStringLiteral("Estaca"), QStringLiteral("m"), 10,
                50}});
    JanelaEmpreendimento j(*m_broker);
    j.localizar(QStringLiteral("Desfazer itens"));
    j.escolherPagina(IdPagina::Planilha);
    const auto aberto = aoAbrir<TImportacaoEmpreendimentoForm>([](QDialog *d) {
        escolherItens(d, {QStringLiteral("01.001"), QStringLiteral("01.002")});
    });
    j.pressionar(QStringLiteral("btnImportObra3"));
    QVERIFY(*aberto);
    data::ClientDataSet *orc = j.conjunto(QStringLiteral("cdsOrcamento"));
    QCOMPARE(orc->recordCount(), 4);
    data::ClientDataSet *servicos = j.conjunto(QStringLiteral("cdsEmpreendimentoServico"));
    QVERIFY(servicos->recordCount() > 0);
    QVERIFY(j.conjunto(QStringLiteral("cdsEmpreendimentoComposicao"))->recordCount() > 0);

    j.clicar(QStringLiteral("actDesfazer"));
    QTest::qWait(0);
    QVERIFY(!j.pendente());
    QCOMPARE(planilha(*orc).size(), 2);
    QCOMPARE(servicos->recordCount(), 0);
    QCOMPARE(j.conjunto(QStringLiteral("cdsEmpreendimentoComposicao"))->recordCount(), 0);
    QCOMPARE(j.conjunto(QStringLiteral("cdsEmpreendimentoComposicaoResumo"))->recordCount(), 0);
    j.escolherPagina(IdPagina::ServicosEmpreendimento);
    QCOMPARE(j.grade(QStringLiteral("gridComposicao"))->model()->rowCount(), 0);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(u'|')));
}

// Into a work without rows, a first chosen row of level 2 stays at level 1 (the sheet's first row
// is never indented) and the next one goes under it: the import ends. The menu's import on the
// sheet's page imports items.
void TstImportacaoObraJanela::itemFundoEmObraSemLinhas()
{
    garantirOrigem();
    RegistroMensagens mensagens;
    m_srv->criarEmpreendimento(13, QStringLiteral("Destino sem linhas"), 1);
    JanelaEmpreendimento j(*m_broker);
    j.localizar(QStringLiteral("Destino sem linhas"));
    j.escolherPagina(IdPagina::Planilha);
    // The row the sheet offers on entering an empty work, deleted.
    tecla(j.grade(QStringLiteral("gridPlanilha")), Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(j.conjunto(QStringLiteral("cdsOrcamento"))->recordCount(), 0);
    mensagens.limpar();
    const auto aberto = aoAbrir<TImportacaoEmpreendimentoForm>([](QDialog *d) {
        escolherItens(d, {QStringLiteral("01.002"), QStringLiteral("01.001")});
    });
    j.acao(QStringLiteral("actImportacaoEmpreendimento"))->trigger();
    QVERIFY(*aberto);
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(u'|')));
    const auto origem = [this](const char *coluna) {
        return QString::number(valorGuardado(QStringLiteral("SELECT %1 FROM "
                                                            "tb_empreendimento_obra_orca WHERE "
                                                            "empr_nr_codigo = 1 AND "
                                                            "orca_nr_codigo = 2")
                                                 .arg(QLatin1String(coluna)))
                                   .toDouble(),
            'f', 2);
    };
    const QString total = origem("orca_vl_total_custo");
    QCOMPARE(planilha(*j.conjunto(QStringLiteral("cdsOrcamento"))),
        QStringList({QStringLiteral("01 G Reaterro  0.00 0.00 ") + total,
            QStringLiteral("01.001 I Argamassa VOSK10 2.00 %1 %2")
                .arg(origem("orca_vl_preco_custo"), total)}));
}

// The consultation role imports neither a work nor items.
void TstImportacaoObraJanela::consultaNaoImporta()
{
    garantirOrigem();
    const std::unique_ptr<data::ConnectionBroker> consulta
        = m_srv->entrar(QStringLiteral("consulta"));
    JanelaEmpreendimento j(*consulta);
    j.localizar(QStringLiteral("Origem"));
    QVERIFY(!j.botao(QStringLiteral("btnImportObra1"))->isEnabled());
    QVERIFY(!j.botao(QStringLiteral("btnImportObra2"))->isEnabled());
    QVERIFY(!j.botao(QStringLiteral("btnImportObra3"))->isEnabled());
    QVERIFY(!j.acao(QStringLiteral("actImportacaoEmpreendimento"))->isEnabled());
}

// A home holding only a hidden folder: the trees still reach the whole file system, open on the
// start folder.
void TstImportacaoObraJanela::arvoreDePastasAlcancaTudo()
{
    QTemporaryDir casa;
    QVERIFY(QDir(casa.path()).mkdir(QStringLiteral(".oculta")));
    const QByteArray antes = qgetenv("HOME");
    const auto restaurar = qScopeGuard([&antes] { qputenv("HOME", antes); });
    qputenv("HOME", QFile::encodeName(casa.path()));
    QCOMPARE(PastaInicialTroca(), casa.path());
    TImportacaoEmpreendimentoForm janela(*m_broker);
    auto *arvore = Achar<QTreeView>(&janela, QStringLiteral("tvPastas"));
    auto *modelo = qobject_cast<QFileSystemModel *>(arvore->model());
    QCOMPARE(modelo->filePath(arvore->rootIndex()), QDir::rootPath());
    QCOMPARE(modelo->filePath(arvore->currentIndex()), casa.path());
    QVERIFY(modelo->index(QDir::tempPath()).isValid());
}

QTEST_MAIN(TstImportacaoObraJanela)
#include "tst_importacaoobrajanela.moc"
