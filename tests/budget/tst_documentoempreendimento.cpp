// The undertaking's document without a window, against a real server over the small price base:
// the document and its parts built over the undertaking's datasets alone, the rules its parts
// wire run as rows and record fields change (a quantity typed prices its row and the work, the
// kind "Calculado" copies the BDI model and gives the sale prices its percentage), then saved
// through the document's steps and read again with the same figures.

#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/EspelhoOrcamento.h"
#include "client/budget/PlanilhasCusto.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "core/Erro.h"
#include "tests/budget/ServidorOrcamento.h"

#include <QSignalSpy>
#include <QTest>

using namespace vosk;
using namespace vosk::budget;

namespace {

// The figures of a work and of its item rows as the datasets hold them, one line each.
QStringList figuras(const ConjuntosEmpreendimento &c)
{
    const auto dinheiro = [](const data::ClientDataSet &ds, const char *campo) {
        return QString::number(ds.fieldByName(QLatin1String(campo))->asFloat(), 'f', 2);
    };
    const data::ClientDataSet &obra = *c.cdsObra;
    QStringList linhas {
        QStringLiteral("obra %1 custo %2 venda %3")
            .arg(obra.fieldByName(QStringLiteral("obra_nr_codigo"))->asString(),
                dinheiro(obra, "obra_vl_custo_direto"), dinheiro(obra, "obra_vl_faturamento"))};
    data::ClientDataSet &orc = *c.cdsOrcamento;
    for (int r = 0; r < orc.recordCount(); ++r) {
        orc.withRecord(r, [&] {
            if (orc.fieldByName(QStringLiteral("orca_in_item"))->asString() == QLatin1String("G"))
                return;
            linhas << QStringLiteral("%1 q %2 custo %3 venda %4 total %5/%6")
                          .arg(orc.fieldByName(QStringLiteral("orca_tx_descricao"))->asString(),
                              QString::number(
                                  orc.fieldByName(QStringLiteral("orca_qn_quantidade_unico"))
                                      ->asFloat()),
                              dinheiro(orc, "orca_vl_preco_custo"),
                              dinheiro(orc, "orca_vl_preco_venda"),
                              dinheiro(orc, "orca_vl_total_custo"),
                              dinheiro(orc, "orca_vl_total_venda"));
        });
    }
    return linhas;
}

} // namespace

class TstDocumentoEmpreendimento : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void documentoSemJanela();
    void ouvintesDoRegistro();

private:
    data::ClientDataSet *conjunto(const char *nome, const char *provedor);
    // The document over a record's dataset of its own and the installation's lists, no window.
    std::unique_ptr<DocumentoEmpreendimento> novoDocumento();

    std::unique_ptr<ServidorOrcamento> m_srv;
    std::unique_ptr<data::ConnectionBroker> m_broker;
};

void TstDocumentoEmpreendimento::initTestCase()
{
    m_srv = std::make_unique<ServidorOrcamento>();
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    m_broker = m_srv->entrar(QStringLiteral("orcamentista"));
    m_srv->criarModeloBDI();
    m_srv->criarEmpreendimento(1, QStringLiteral("Escola"), 1);
    m_srv->criarLinhas(1, 1,
        {{1, QStringLiteral("01000000000"), QStringLiteral("Serviços")},
            {2, QStringLiteral("01001000000"), QStringLiteral("Pintura"), QStringLiteral("m2"), 10,
                2.5}});
}

data::ClientDataSet *TstDocumentoEmpreendimento::conjunto(const char *nome, const char *provedor)
{
    auto *ds = new data::ClientDataSet(this);
    ds->setObjectName(QLatin1String(nome));
    ds->setRemoteServer(m_broker.get());
    ds->setProviderName(QLatin1String(provedor));
    return ds;
}

std::unique_ptr<DocumentoEmpreendimento> TstDocumentoEmpreendimento::novoDocumento()
{
    auto *cadastro = new data::ClientDataSet(this);
    cadastro->setObjectName(QStringLiteral("cdsCadastro"));
    cadastro->setRemoteServer(m_broker.get());
    const ConjuntosApoio apoio {conjunto("cdsPeriodo", "dspPeriodo"),
        conjunto("cdsConfig", "dspConfig"), conjunto("cdsEmpresa", "dspEmpresa")};
    return std::make_unique<DocumentoEmpreendimento>(*m_broker, cadastro, apoio, nullptr);
}

// The document over the record's dataset, with no window: a quantity typed prices the row and
// the work; the kind "Calculado" copies the BDI model, the percentage ((1.05 / 0.9) - 1) x 100
// becomes the undertaking's and the sale prices wait for a calculation; the save keeps the
// figures, and the undertaking read again shows them.
void TstDocumentoEmpreendimento::documentoSemJanela()
{
    const std::unique_ptr<DocumentoEmpreendimento> documento = novoDocumento();
    DocumentoEmpreendimento &doc = *documento;
    data::ClientDataSet *cadastro = &doc.Cadastro();
    QStringList avisos;
    doc.Usuario = [] { return UsuarioDocumento {QStringLiteral("orcamentista"), {}, false}; };
    doc.Avisar = [&avisos](const QString &texto, TipoAviso) { avisos << texto; };
    const ConjuntosEmpreendimento &c = doc.Conjuntos();

    doc.Abrir(1);
    doc.PrepararAberto();
    QVERIFY(doc.Aberto());
    QCOMPARE(doc.ObraAtual(), 1);
    QCOMPARE(doc.Espelho().obras.value(0).linhas,
        LerOrcamento(c, doc.PercentualBDI()).obras.value(0).linhas);

    // A quantity typed and posted: the row and the work follow, the copy with them.
    data::ClientDataSet &orc = *c.cdsOrcamento;
    QVERIFY(orc.locate(QStringLiteral("orca_nr_codigo"), {qint64(2)}));
    orc.edit();
    orc.fieldByName(QStringLiteral("orca_qn_quantidade_unico"))->setAsFloat(4);
    orc.post();
    const QStringList digitado {
        "obra 1 custo 10.00 venda 12.52", "Pintura q 4 custo 2.50 venda 3.13 total 10.00/12.52"};
    QCOMPARE(figuras(c), digitado);
    QCOMPARE(doc.Espelho().obras.value(0).custoDireto, 10.0);

    // The kind "Calculado": the cost sheets' part copies the model and calculates it.
    QSignalSpy calculado(&doc.Custos(), &PlanilhasCusto::bdiCalculado);
    cadastro->edit();
    cadastro->fieldByName(QStringLiteral("empr_in_bdi"))->setAsString(QStringLiteral("C"));
    QCOMPARE(c.cdsEmpreendimentoBDI->recordCount(), 5);
    QCOMPARE(calculado.count(), 1);
    QCOMPARE(cadastro->fieldByName(QStringLiteral("empr_pr_bdi"))->asFloat(), 16.67);
    QCOMPARE(doc.PercentualBDI(), 16.67);
    QVERIFY(doc.BDIPendente());
    QVERIFY2(avisos.isEmpty(), qPrintable(avisos.join(QStringLiteral(" | "))));

    // Saved as the window saves, then read again.
    const int obra = doc.ObraAtual();
    const int linha = doc.LinhaAtual();
    doc.EmLote([&] {
        doc.PrepararSalvar(linha);
        cadastro->checkBrowseMode();
        cadastro->applyUpdates(0);
    });
    doc.VoltarPara(obra, linha);
    doc.AposSalvar();
    QCOMPARE(cadastro->changeCount(), 0);
    doc.Abrir(1);
    doc.PrepararAberto();
    QCOMPARE(figuras(c), digitado);
    QCOMPARE(cadastro->fieldByName(QStringLiteral("empr_in_bdi"))->asString(), QStringLiteral("C"));
    QCOMPARE(c.cdsEmpreendimentoBDI->recordCount(), 5);
    QCOMPARE(doc.PercentualBDI(), 16.67);
    QCOMPARE(LerOrcamento(c, doc.PercentualBDI()).obras.value(0).linhas,
        doc.Espelho().obras.value(0).linhas);
    QVERIFY2(avisos.isEmpty(), qPrintable(avisos.join(QStringLiteral(" | "))));
}

// The record's and the works' AfterOpen are heard by the document and its parts, each by its own
// subscription: a handler the window sets afterwards runs after theirs and drops none of them, a
// second one set over it is refused. A batch's quiet ends with the batch, an error included.
void TstDocumentoEmpreendimento::ouvintesDoRegistro()
{
    const std::unique_ptr<DocumentoEmpreendimento> documento = novoDocumento();
    DocumentoEmpreendimento &doc = *documento;
    data::ClientDataSet *cadastro = &doc.Cadastro();
    const ConjuntosEmpreendimento &c = doc.Conjuntos();
    const auto campo = [](data::ClientDataSet &ds, const char *nome) {
        return ds.fieldByName(QLatin1String(nome));
    };
    QStringList vistos;
    cadastro->AfterOpen = [&](data::ClientDataSet &ds) {
        vistos << campo(ds, "empr_nr_codigo_empresa")->displayLabel
               << campo(ds, "empr_in_bdi")->displayLabel;
    };
    QVERIFY_THROWS_EXCEPTION(
        data::EventConflict, cadastro->AfterOpen = [](data::ClientDataSet &) {});

    doc.Abrir(1);
    doc.PrepararAberto();
    // The document's captions and the cost sheets' were there when the window's handler ran.
    QCOMPARE(vistos, QStringList({"Empreendedor", "Tipo de B.D.I."}));
    // The schedules' rules on the record and the works, the budget sheets' on the works and rows.
    QVERIFY(campo(*cadastro, "empr_nr_periodo_cronograma")->OnValidate);
    QVERIFY(campo(*cadastro, "empr_pr_bdi")->OnValidate);
    QVERIFY(campo(*c.cdsObra, "obra_nr_periodo_inicio")->OnValidate);
    QVERIFY(campo(*c.cdsObra, "obra_nr_fator_multiplicador")->OnChange);
    QVERIFY(campo(*c.cdsOrcamento, "serv_nr_codigo")->OnChange);
    QCOMPARE(campo(*c.cdsOrcamento, "orca_pr_bdi_lici")->displayLabel,
        QStringLiteral("% do Custo Direto"));
    QVERIFY(c.cdsOrcamento->filtered());

    bool quieto = false;
    QVERIFY_THROWS_EXCEPTION(Erro, doc.EmLote([&] {
        quieto = doc.EmSilencio();
        throw Erro(QStringLiteral("falhou"));
    }));
    QVERIFY(quieto);
    QVERIFY(!doc.EmSilencio());
    cadastro->AfterOpen = nullptr; // the record outlives this test's handler
}

QTEST_GUILESS_MAIN(TstDocumentoEmpreendimento)
#include "tst_documentoempreendimento.moc"
