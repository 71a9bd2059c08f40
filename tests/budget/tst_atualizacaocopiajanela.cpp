// The monetary update and the spreadsheet copy as a user meets them in the undertaking window,
// against a real server over the small price base: the index and the destination chosen in
// "Atualização Monetária", the undertaking re-priced and calculated, saved and opened again with
// the same figures; the consultation role kept out; the budget copied into an .xlsx workbook
// saved where the user says (a new name in the documents folder offered), the desktop asked to
// open it, read back, the sheet left as it was, the file kept when the window closes; a
// cancelled save writes nothing; where no program opens it, the user told where it lies.

#include "client/budget/AtualizacaoEmpreendimentoFrm.h"
#include "client/budget/DlgConfCalculoFrm.h"
#include "client/budget/comandos/ComandoExportarExcel.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/widgets/DBGrid.h"
#include "tests/budget/JanelaEmpreendimento.h"
#include "tests/budget/LeitorXlsx.h"
#include "tests/budget/ServidorOrcamento.h"
#include "tests/shell/RegistroMensagens.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <tuple>

using namespace vosk;
using namespace vosk::budget;

namespace {

const int CodigoBase = 80; // the first undertaking's code

// The rows of the undertaking: a group, an input of the base (VOSK 2, areia, 60.00 in February,
// 58.00 in January) and an item priced by hand (10.00), hidden under nothing.
void criarComLinhas(ServidorOrcamento &srv, const QString &descricao, int codigo)
{
    srv.criarEmpreendimento(codigo, descricao, 1);
    srv.criarLinhas(codigo, 1,
        {{1, "01000000000", "Materiais"},
            {2, "01001000000", "Areia média", "m3", 2, 60, QStringLiteral("VOSK"), 2},
            {3, "01002000000", "=1+1 serviço à mão", "vb", 3, 10}});
}

// The calculation's options answered with OK.
void responderOpcoes()
{
    aoAbrir<TDlgConfCalculoForm>([](TDlgConfCalculoForm *d) {
        QTest::mouseClick(Achar<QAbstractButton>(d, QStringLiteral("btnOK")), Qt::LeftButton);
    });
}

// "Atualização Monetária" answered with the index `indice` and January.
void responderAtualizacao(const QString &indice)
{
    aoAbrir<TAtualizacaoEmpreendimentoForm>([indice](TAtualizacaoEmpreendimentoForm *d) {
        auto *lista = Achar<QComboBox>(d, QStringLiteral("lkpIndice"));
        lista->setCurrentIndex(lista->findText(indice));
        auto *destino = Achar<QComboBox>(d, QStringLiteral("lkpRefDestino"));
        destino->setCurrentIndex(destino->findText(QStringLiteral("janeiro/2024-1")));
        QTest::mouseClick(Achar<QAbstractButton>(d, QStringLiteral("btnOK")), Qt::LeftButton);
    });
}

double custoDoInsumo(JanelaEmpreendimento *j, int codigo)
{
    data::ClientDataSet &insumos = *j->conjunto("cdsEmpreendimentoInsumo");
    if (!insumos.locate("font_sg_fonte;insu_nr_codigo", {QStringLiteral("VOSK"), qint64(codigo)}))
        return -1;
    return insumos.fieldByName("insu_vl_custo_unitario")->asFloat();
}

double custoDaLinha(JanelaEmpreendimento *j, int codigo)
{
    data::ClientDataSet &orc = *j->conjunto("cdsOrcamento");
    const bool filtrado = orc.filtered();
    orc.setFiltered(false);
    const bool achou = orc.locate("orca_nr_codigo", {qint64(codigo)});
    const double custo = achou ? orc.fieldByName("orca_vl_preco_custo")->asFloat() : -1;
    orc.setFiltered(filtrado);
    return custo;
}

// The files the desktop is asked to open.
class Abridor : public QObject
{
    Q_OBJECT
public:
    Abridor() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "abrir"); }
    ~Abridor() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList arquivos;

public slots:
    void abrir(const QUrl &url) { arquivos << url.toLocalFile(); }
};

// The save dialog of the copy answered with a file of a scratch folder ("Copia N.xlsx"), or
// cancelled; what it offered is kept.
class Destino
{
public:
    Destino()
    {
        DefinirEscolhaArquivoPlanilha([this](const QString &sugerido) {
            sugeridos << sugerido;
            if (cancelar)
                return QString();
            escolhidos << pasta.filePath(QStringLiteral("Copia %1.xlsx").arg(sugeridos.size()));
            return escolhidos.constLast();
        });
    }
    ~Destino() { DefinirEscolhaArquivoPlanilha({}); }
    QTemporaryDir pasta;
    QStringList sugeridos, escolhidos;
    bool cancelar = false;
};

} // namespace

class TstAtualizacaoCopiaJanela : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void atualizacaoMonetariaSalvaEReaberta();
    void atualizacaoSemValorDoIndice();
    void atualizacaoPreparaEncargos();
    void atualizacaoComGradesQuietas();
    void consultaNaoAtualiza();
    void copiaDaPlanilha();
    void copiaCancelada();
    void copiaSemProgramaQueAbra();

private:
    // A window on the sheet page of a new undertaking with the rows of criarComLinhas.
    std::unique_ptr<JanelaEmpreendimento> planilhaDe(const QString &descricao, int codigo);

    std::unique_ptr<ServidorOrcamento> m_srv;
    std::unique_ptr<data::ConnectionBroker> m_broker;
};

void TstAtualizacaoCopiaJanela::initTestCase()
{
    m_srv = std::make_unique<ServidorOrcamento>();
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    m_broker = m_srv->entrar(QStringLiteral("orcamentista"));
    // The undertakings' company, with its number as stored (digits only).
    m_srv->servidor().executar(
        "UPDATE tb_empresa SET empr_tx_endereco = 'Rua A, 10', empr_tx_bairro = 'Centro', "
        "empr_tx_cidade = 'Brevane', empr_nr_cnpj_cpf = '12345678000195' "
        "WHERE empr_nr_codigo = 1");
    // An index of 120 in February (the undertakings' period) and 132 in January: F = 1.1.
    m_srv->servidor().executar(
        "INSERT INTO tb_indice (indi_nr_codigo, indi_tx_descricao) VALUES (7, 'INCC')");
    m_srv->servidor().executar(
        "INSERT INTO tb_indice_periodo (indi_nr_codigo, peri_nr_ano, "
        "peri_nr_mes, peri_nr_ordem, idpr_vl_indice) VALUES (7, 2024, 2, 1, 120)");
    m_srv->servidor().executar(
        "INSERT INTO tb_indice_periodo (indi_nr_codigo, peri_nr_ano, "
        "peri_nr_mes, peri_nr_ordem, idpr_vl_indice) VALUES (7, 2024, 1, 1, 132)");
    m_srv->servidor().executar(
        "INSERT INTO tb_indice (indi_nr_codigo, indi_tx_descricao) VALUES (8, 'Sem Janeiro')");
    m_srv->servidor().executar(
        "INSERT INTO tb_indice_periodo (indi_nr_codigo, peri_nr_ano, "
        "peri_nr_mes, peri_nr_ordem, idpr_vl_indice) VALUES (8, 2024, 2, 1, 100)");
}

std::unique_ptr<JanelaEmpreendimento> TstAtualizacaoCopiaJanela::planilhaDe(
    const QString &descricao, int codigo)
{
    criarComLinhas(*m_srv, descricao, codigo);
    auto j = std::make_unique<JanelaEmpreendimento>(*m_broker);
    j->localizar(descricao);
    j->navegar(Qt::Key_6);
    return j;
}

// The dialog refuses OK without an index; then INCC to January: the input takes its January
// price, the item priced by hand 10.00 x 1.1; the calculation runs without its options; the
// undertaking's page shows January as its reference at once; the changes pending until the
// save; opened again with the same figures.
void TstAtualizacaoCopiaJanela::atualizacaoMonetariaSalvaEReaberta()
{
    RegistroMensagens mensagens;
    criarComLinhas(*m_srv, QStringLiteral("Atualizar"), CodigoBase);
    auto janela = std::make_unique<JanelaEmpreendimento>(*m_broker);
    JanelaEmpreendimento *j = janela.get();
    j->localizar(QStringLiteral("Atualizar"));
    responderOpcoes();
    j->pressionar("btnCalcularEmpreendimento1");
    QCOMPARE(custoDoInsumo(j, 2), 60.0);
    QCOMPARE(custoDaLinha(j, 3), 10.0);
    j->clicar("actSalvar");
    mensagens.limpar();
    auto *referencia = j->achar<QComboBox>(QStringLiteral("cbxReferencia"));
    QCOMPARE(referencia->currentText(), QStringLiteral("fevereiro/2024-1"));

    aoAbrir<TAtualizacaoEmpreendimentoForm>([&mensagens](TAtualizacaoEmpreendimentoForm *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Atualização Monetária"));
        QCOMPARE(Achar<QLineEdit>(d, QStringLiteral("edtOrigem"))->text(),
            QStringLiteral("fevereiro/2024-1"));
        auto *ok = Achar<QAbstractButton>(d, QStringLiteral("btnOK"));
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(mensagens.contem("Favor informar o índice"));
        QVERIFY(d->isVisible());
        auto *indice = Achar<QComboBox>(d, QStringLiteral("lkpIndice"));
        indice->setCurrentIndex(indice->findText(QStringLiteral("INCC")));
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(mensagens.contem("Favor informar o período"));
        auto *destino = Achar<QComboBox>(d, QStringLiteral("lkpRefDestino"));
        destino->setCurrentIndex(destino->findText(QStringLiteral("janeiro/2024-1")));
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    mensagens.respostas << shell::BotaoOk;
    j->pressionar("btnIndice4");
    mensagens.limpar();
    QCOMPARE(custoDoInsumo(j, 2), 58.0);
    QCOMPARE(custoDaLinha(j, 3), 11.0);
    data::ClientDataSet &e = *j->conjunto("cdsCadastro");
    QCOMPARE(e.fieldByName("peri_nr_mes")->asInteger(), 1);
    // The undertaking's page shows its new reference at once.
    QCOMPARE(referencia->currentText(), QStringLiteral("janeiro/2024-1"));
    QVERIFY(j->pendente());

    j->clicar("actSalvar");
    QVERIFY(!j->pendente());
    janela = std::make_unique<JanelaEmpreendimento>(*m_broker);
    j = janela.get();
    j->localizar(QStringLiteral("Atualizar"));
    QCOMPARE(j->conjunto("cdsCadastro")->fieldByName("peri_nr_mes")->asInteger(), 1);
    QCOMPARE(custoDoInsumo(j, 2), 58.0);
    QCOMPARE(custoDaLinha(j, 3), 11.0);
}

// An index without a value in the destination: the error names it, and nothing changes.
void TstAtualizacaoCopiaJanela::atualizacaoSemValorDoIndice()
{
    RegistroMensagens mensagens;
    criarComLinhas(*m_srv, QStringLiteral("Sem valor"), CodigoBase + 1);
    auto janela = std::make_unique<JanelaEmpreendimento>(*m_broker);
    JanelaEmpreendimento *j = janela.get();
    j->localizar(QStringLiteral("Sem valor"));
    responderAtualizacao(QStringLiteral("Sem Janeiro"));
    j->pressionar("btnIndice1");
    QCOMPARE(mensagens.textos(),
        QStringList {QStringLiteral("Não existe um valor cadastrado para o índice <Sem Janeiro> no "
                                    "período <janeiro/2024-1>.")});
    QCOMPARE(j->conjunto("cdsCadastro")->fieldByName("peri_nr_mes")->asInteger(), 2);
    QCOMPARE(custoDaLinha(j, 3), 10.0);
    QVERIFY(!j->pendente());
}

// Hourly social charges "Calculado" with the sheet still empty: the calculation after the update
// copies January's model into the sheet and runs with it (the labour row's charges at the
// model's percentage); the sheet, its percentage and the re-priced items come out of it
// together, pending.
void TstAtualizacaoCopiaJanela::atualizacaoPreparaEncargos()
{
    RegistroMensagens mensagens;
    const int codigo = CodigoBase + 5;
    criarComLinhas(*m_srv, QStringLiteral("Encargos"), codigo);
    m_srv->criarLinhas(
        codigo, 1, {{4, "01003000000", "Pedreiro", "h", 2, 12, QStringLiteral("VOSK"), 4}});
    m_srv->servidor().executar("UPDATE tb_empreendimento SET empr_in_encargo_social = 'C' "
                               "WHERE empr_nr_codigo = :c",
        {{"c", qint64(codigo)}});
    for (const auto &[item, unidade, valor, sinal] :
        {std::tuple {"A", packet::Value(), packet::Value(), packet::Value(QStringLiteral("+"))},
            std::tuple {
                "A1", packet::Value(QStringLiteral("%")), packet::Value(47.5), packet::Value()}}) {
        m_srv->servidor().executar(
            "INSERT INTO tb_encargo_social (peri_nr_ano, peri_nr_mes, peri_nr_ordem, "
            "enci_nr_item, enci_tx_descricao, enci_sg_unidade, enci_vl_item, enci_in_sinal) "
            "VALUES (2024, 1, 1, :i, 'Encargo', :u, :v, :s)",
            {{"i", QString::fromLatin1(item)}, {"u", unidade}, {"v", valor}, {"s", sinal}});
    }
    JanelaEmpreendimento j(*m_broker);
    j.localizar(QStringLiteral("Encargos"));
    QCOMPARE(j.conjunto("cdsEmpreendimentoEncargoSocial")->recordCount(), 0);
    responderAtualizacao(QStringLiteral("INCC"));
    mensagens.respostas << shell::BotaoOk;
    j.pressionar("btnIndice1");
    QCOMPARE(j.conjunto("cdsEmpreendimentoEncargoSocial")->recordCount(), 2);
    QCOMPARE(j.conjunto("cdsCadastro")->fieldByName("empr_pr_encargo_social")->asFloat(), 47.5);
    QCOMPARE(custoDoInsumo(&j, 2), 58.0);
    QCOMPARE(custoDaLinha(&j, 3), 11.0);
    // the run's social charges: 47.5 % of the labour row's 2 h x 11.50 in January
    QCOMPARE(
        j.conjunto("cdsCadastro")->fieldByName("empr_vl_total_encargosocial")->asFloat(), 10.93);
    QVERIFY(j.pendente());
}

// Two works, the first with a wall priced from the base (its services and their compositions
// copied into the undertaking by the calculation), calculated. While the update walks the
// services and the works, re-prices, calculates and writes back, every grid keeps still: each
// is laid out again once, when the update ends, not at every service or work walked. After it,
// the work's page follows the works' cursor as before.
void TstAtualizacaoCopiaJanela::atualizacaoComGradesQuietas()
{
    RegistroMensagens mensagens;
    const int codigo = CodigoBase + 7;
    m_srv->criarEmpreendimento(codigo, QStringLiteral("Quietas"), 2);
    m_srv->criarLinhas(codigo, 1,
        {{1, "01000000000", "Alvenarias"},
            {2, "01001000000", "Parede", "m2", 10, 0, QStringLiteral("VOSK"), 12}});
    m_srv->criarLinhas(
        codigo, 2, {{1, "01000000000", "Serviços"}, {2, "01001000000", "Limpeza", "vb", 1, 100}});
    JanelaEmpreendimento j(*m_broker);
    j.localizar(QStringLiteral("Quietas"));
    responderOpcoes();
    j.pressionar("btnCalcularEmpreendimento1");
    QVERIFY(j.conjunto("cdsEmpreendimentoServico")->recordCount() >= 4);
    const double custo = custoDaLinha(&j, 2);

    QMap<QString, int> layouts;
    for (const char *nome : {"gridObras", "gridPlanilha", "gridServico", "gridComposicao"}) {
        QObject::connect(j.grade(QLatin1String(nome))->model(), &QAbstractItemModel::modelReset,
            [&layouts, nome] { ++layouts[QLatin1String(nome)]; });
    }
    responderAtualizacao(QStringLiteral("INCC"));
    j.pressionar("btnIndice1");
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    // Once when it wakes (the composition's grid once more for the columns its service's
    // standard gives).
    for (const char *nome : {"gridObras", "gridPlanilha", "gridServico", "gridComposicao"})
        QVERIFY2(layouts.value(QLatin1String(nome)) <= 2,
            qPrintable(QStringLiteral("%1: %2").arg(
                QLatin1String(nome), QString::number(layouts.value(QLatin1String(nome))))));
    QVERIFY(j.pendente());
    QVERIFY(custoDaLinha(&j, 2) != custo);

    j.navegar(Qt::Key_5);
    auto *descricao = qobject_cast<QLineEdit *>(j.campo("rvpObra", "obra_tx_descricao"));
    QVERIFY(descricao);
    QCOMPARE(descricao->text(), QStringLiteral("Obra 1"));
    j.pressionar("btnNextObra1");
    QCOMPARE(j.obraAtual(), 2);
    QCOMPARE(descricao->text(), QStringLiteral("Obra 2"));
}

void TstAtualizacaoCopiaJanela::consultaNaoAtualiza()
{
    criarComLinhas(*m_srv, QStringLiteral("Consultado"), CodigoBase + 2);
    std::unique_ptr<data::ConnectionBroker> consulta = m_srv->entrar(QStringLiteral("consulta"));
    JanelaEmpreendimento j(*consulta);
    j.localizar(QStringLiteral("Consultado"));
    for (const char *botao : {"btnIndice1", "btnIndice5", "btnIndice4"})
        QVERIFY2(!j.botao(QLatin1String(botao))->isEnabled(), botao);
    QVERIFY(j.botao(QStringLiteral("btnExcel"))->isEnabled());
}

// The copy of every row (the description "=1+1" stays text, the total row the undertaking's
// value) saved where the user said and opened by the desktop; the sheet named, the company's
// CNPJ formatted; the sheet's work, row and filter as before; the file stays when the window
// closes.
void TstAtualizacaoCopiaJanela::copiaDaPlanilha()
{
    RegistroMensagens mensagens;
    auto janela = planilhaDe(QStringLiteral("Copiar"), CodigoBase + 3);
    JanelaEmpreendimento *j = janela.get();
    data::ClientDataSet &orc = *j->conjunto("cdsOrcamento");
    QVERIFY(orc.locate("orca_nr_codigo", {qint64(2)}));
    const QString filtro = orc.filter();
    QVERIFY(orc.filtered());

    Abridor abridor;
    Destino destino;
    j->pressionar("btnExcel");
    QVERIFY2(mensagens.itens.isEmpty(), qPrintable(mensagens.textos().join(" | ")));
    // Offered: a new name in the documents folder (the home folder on a desktop without one).
    QCOMPARE(destino.sugeridos.size(), 1);
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QFileInfo sugerido(destino.sugeridos.first());
    QCOMPARE(sugerido.absolutePath(),
        QFileInfo(QFileInfo(documentos).isDir() ? documentos : QDir::homePath())
            .absoluteFilePath());
    QCOMPARE(sugerido.fileName(), QStringLiteral("Orcamento 000083.xlsx"));
    QVERIFY(!sugerido.exists());
    QCOMPARE(abridor.arquivos, destino.escolhidos);
    const QString arquivo = abridor.arquivos.first();
    const testes::PlanilhaXlsx p = testes::LerXlsx(arquivo);
    QVERIFY2(p.erro.isEmpty(), qPrintable(p.erro));
    QCOMPARE(p.nomeFolha, QStringLiteral("Orçamento"));
    QCOMPARE(p.celulas.value("A1").valor, QStringLiteral("Secretaria de Obras"));
    QCOMPARE(p.celulas.value("A2").valor,
        QStringLiteral("Rua A, 10  Centro Brevane-SP CNPJ : 12.345.678/0001-95"));
    QCOMPARE(p.celulas.value("A4").valor, QStringLiteral("ITEM"));
    QCOMPARE(p.celulas.value("A5").valor, QStringLiteral("01") + QChar(0x00A0));
    QCOMPARE(p.celulas.value("B6").valor, QStringLiteral("Areia média"));
    QCOMPARE(p.celulas.value("B7").valor, QStringLiteral("=1+1 serviço à mão"));
    QVERIFY(p.celulas.value("B7").tipo != QLatin1String("f"));
    QCOMPARE(p.celulas.value("B8").valor, QStringLiteral("TOTAL DO ORÇAMENTO"));
    QCOMPARE(p.celulas.value("F8").valor.toDouble(),
        j->conjunto("cdsCadastro")->fieldByName("empr_vl_faturamento")->asFloat());
    QCOMPARE(p.celulas.value("G8").valor, QStringLiteral("100"));

    QCOMPARE(orc.fieldByName("orca_nr_codigo")->asInteger(), 2);
    QVERIFY(orc.filtered());
    QCOMPARE(orc.filter(), filtro);
    QVERIFY(!j->pendente());

    // The file is the user's: closing the window leaves it where it was saved.
    janela.reset();
    QVERIFY(QFile::exists(arquivo));
    QCOMPARE(testes::LerXlsx(arquivo).celulas.value("B6").valor, QStringLiteral("Areia média"));
}

// The save dialog cancelled: nothing written, nothing opened, nothing said.
void TstAtualizacaoCopiaJanela::copiaCancelada()
{
    RegistroMensagens mensagens;
    const auto j = planilhaDe(QStringLiteral("Sem destino"), CodigoBase + 6);
    Abridor abridor;
    Destino destino;
    destino.cancelar = true;
    j->pressionar("btnExcel");
    QCOMPARE(destino.sugeridos.size(), 1);
    QVERIFY(abridor.arquivos.isEmpty());
    QVERIFY(QDir(destino.pasta.path()).isEmpty());
    QVERIFY(!QFile::exists(destino.sugeridos.first()));
    QVERIFY(mensagens.itens.isEmpty());
    QVERIFY(!j->pendente());
}

// No program takes the workbook: the user is told where it was written, and it is there whole.
void TstAtualizacaoCopiaJanela::copiaSemProgramaQueAbra()
{
    RegistroMensagens mensagens;
    const auto j = planilhaDe(QStringLiteral("Sem programa"), CodigoBase + 4);
    QStringList pedidos;
    DefinirAbridorPlanilha([&pedidos](const QString &arquivo) {
        pedidos << arquivo;
        return false;
    });
    const auto desktop = qScopeGuard([] { DefinirAbridorPlanilha({}); });
    Destino destino;
    j->pressionar("btnExcel");
    QCOMPARE(pedidos, destino.escolhidos);
    const QString arquivo = pedidos.first();
    QCOMPARE(mensagens.itens.size(), 1);
    QCOMPARE(mensagens.itens.first().tipo, shell::TipoMensagem::Informacao);
    QCOMPARE(mensagens.itens.first().texto,
        QStringLiteral("Nenhum programa abriu a planilha. O arquivo foi gravado em \"%1\".")
            .arg(QDir::toNativeSeparators(arquivo)));
    const testes::PlanilhaXlsx p = testes::LerXlsx(arquivo);
    QVERIFY2(p.erro.isEmpty(), qPrintable(p.erro));
    QCOMPARE(p.celulas.value("B6").valor, QStringLiteral("Areia média"));
    QVERIFY(!j->pendente());
}

QTEST_MAIN(TstAtualizacaoCopiaJanela)
#include "tst_atualizacaocopiajanela.moc"
