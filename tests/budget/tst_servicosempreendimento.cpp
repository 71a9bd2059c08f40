#include "client/budget/calc/ServicosEmpreendimento.h"
#include "client/budget/calc/TotaisPlanilha.h"

#include <QTest>

#include <memory>

using namespace vosk;
using namespace vosk::budget;

namespace {

const QString VOSK = QStringLiteral("VOSK");

ChaveItem Vosk(int codigo)
{
    return {VOSK, codigo};
}

QString Seis(const ValoresServico &v)
{
    QStringList texto;
    for (double valor :
        {v.equipamento, v.material, v.maodeobra, v.encargoSocial, v.terceiro, v.unitario})
        texto.append(QString::number(valor, 'f', 2));
    return texto.join(QLatin1Char('/'));
}

InsumoOrcamento Insumo(
    int codigo, QChar tipo, double custo, double produtivo = 0, double improdutivo = 0)
{
    InsumoOrcamento insumo;
    insumo.fonte = VOSK;
    insumo.codigo = codigo;
    insumo.tipo = tipo;
    insumo.custoUnitario = custo;
    insumo.custoProdutivo = produtivo;
    insumo.custoImprodutivo = improdutivo;
    return insumo;
}

ComposicaoEmpreendimento LinhaInsumo(
    int codigo, QChar tipo, double quantidade, double produtividade = 0, double improdutividade = 0)
{
    return {u'I', Vosk(codigo), quantidade, produtividade, improdutividade, tipo, {}};
}

ComposicaoEmpreendimento LinhaServico(int codigo, double quantidade)
{
    return {u'S', Vosk(codigo), quantidade, 0, 0, u'O', {}};
}

ServicoEmpreendimento Servico(
    int codigo, QChar padrao, double producao, const QList<ComposicaoEmpreendimento> &composicao)
{
    ServicoEmpreendimento s;
    s.chave = Vosk(codigo);
    s.descricao = QStringLiteral("Serviço %1").arg(codigo);
    s.unidade = QStringLiteral("m2");
    s.padrao = padrao;
    s.producaoEquipe = producao;
    s.composicao = composicao;
    return s;
}

// A price base that holds a few services and inputs given by the test.
class BaseTeste : public BaseReferencia
{
public:
    QHash<ChaveItem, ServicoBase> servicos;
    QHash<ChaveItem, InsumoBase> insumos;

    const ServicoBase *Servico(const ChaveItem &chave) override
    {
        const auto s = servicos.constFind(chave);
        return s != servicos.cend() ? &*s : nullptr;
    }
    const InsumoBase *Insumo(const ChaveItem &chave) override
    {
        const auto i = insumos.constFind(chave);
        return i != insumos.cend() ? &*i : nullptr;
    }
    std::optional<ChaveItem> SucessorServico(const ChaveItem &) override { return {}; }
    std::optional<ChaveItem> SucessorInsumo(const ChaveItem &) override { return {}; }
};

// Social charges 120%, BDI 25%.
struct Cenario
{
    Empreendimento emp;
    BaseTeste base;
    RegrasServicos regras {25, QStringLiteral("ana"), {}};

    Cenario() { emp.orcamento.encargoSocial = 120; }
    ServicoEmpreendimento &servico(int i) { return emp.servicos[i]; }
};

} // namespace

class TstServicosEmpreendimento : public QObject
{
    Q_OBJECT

private slots:
    void custosLinhas();
    void gravarComposicao();
    void padrao();
    void custos_data();
    void custos();
    void precosDeVenda_data();
    void precosDeVenda();
    void producaoZero();
    void auxiliarNaObra();
    void cicloNoEmpreendimento();
    void cicloNaBase();
    void fonteDaLinhaSemCaixa_data();
    void fonteDaLinhaSemCaixa();
};

// Labour 100.00 at 120%: 220.00 per unit; 0.5 units cost 110.00 (50.00 without charges). An
// equipment of a 'D' service costs its hours; its unit cost is cleared.
void TstServicosEmpreendimento::custosLinhas()
{
    const InsumoOrcamento pedreiro = Insumo(4, u'P', 100.00);
    CustosCalculados c = CustosLinhaResumo({Vosk(4), u'P', 0.5, 0, 0, {}}, &pedreiro, 120);
    QCOMPARE(c.unitario, 220.00);
    QCOMPARE(c.total, 110.00);
    QCOMPARE(c.totalSemEncargo, 50.00);
    c = CustosLinhaComposicao(LinhaInsumo(4, u'P', 0.5), u'U', &pedreiro, 0, 120);
    QCOMPARE(c.total, 110.00);
    const InsumoOrcamento retro = Insumo(6, u'E', 150.00, 126.28, 35.28);
    c = CustosLinhaComposicao(LinhaInsumo(6, u'E', 1, 0.75, 0.25), u'D', &retro, 0, 120);
    QCOMPARE(c.unitario, 0.0);
    QCOMPARE(c.total, 103.53); // 94.71 + 8.82
    c = CustosLinhaResumo({Vosk(6), u'E', 1, 2, 1, {}}, &retro, 120);
    QCOMPARE(c.total, 437.84); // 150.00 + 252.56 + 35.28
    c = CustosLinhaComposicao(LinhaServico(10, 0.02), u'U', nullptr, 584.00, 120);
    QCOMPARE(c.total, 11.68);
    QCOMPARE(CustosLinhaResumo({Vosk(9), u'M', 3, 0, 0, {}}, nullptr, 120).total, 0.0);
}

// A service becoming 'D' without a crew production gets 1; any other keeps its own.
void TstServicosEmpreendimento::padrao()
{
    QCOMPARE(ProducaoDoPadrao(u'D', 0), 1.0);
    QCOMPARE(ProducaoDoPadrao(u'D', 2.5), 2.5);
    QCOMPARE(ProducaoDoPadrao(u'U', 0), 0.0);
}

// A posted auxiliary-service row keeps its unit cost and total, no hours, kind 'O'; an input row
// keeps its equipment hour shares only when it is an equipment and takes the input's kind.
void TstServicosEmpreendimento::gravarComposicao()
{
    ComposicaoEmpreendimento auxiliar = LinhaServico(10, 2);
    auxiliar.produtividade = 0.5;
    CustosCalculados c;
    c.unitario = 5.00;
    c.total = 10.00;
    auxiliar = GravarLinhaComposicao(auxiliar, c, QChar());
    QCOMPARE(auxiliar.insumo, QChar(u'O'));
    QCOMPARE(auxiliar.produtividade, 0.0);
    QCOMPARE(auxiliar.custos, CustosArmazenados({5.00, 5.00, 0, 0, 10.00, 10.00}));
    ComposicaoEmpreendimento material = LinhaInsumo(1, u'X', 2, 0.5, 0.5);
    material = GravarLinhaComposicao(material, c, u'M');
    QCOMPARE(material.insumo, QChar(u'M'));
    QCOMPARE(material.produtividade, 0.0);
    ComposicaoEmpreendimento equipamento = LinhaInsumo(6, u'E', 1, 0.75, 0.25);
    QCOMPARE(GravarLinhaComposicao(equipamento, c, u'E').produtividade, 0.75);
}

void TstServicosEmpreendimento::custos_data()
{
    QTest::addColumn<QChar>("padrao");
    QTest::addColumn<QList<InsumoOrcamento>>("insumos");
    QTest::addColumn<QList<ComposicaoEmpreendimento>>("composicao");
    QTest::addColumn<QString>("custos");
    QTest::addColumn<QString>("precos");
    const InsumoOrcamento cimento = Insumo(1, u'M', 0.85);
    const InsumoOrcamento servente = Insumo(5, u'P', 10.00);
    QTest::newRow("U: material and labour with 120% of charges")
        << QChar(u'U') << QList<InsumoOrcamento>({cimento, servente})
        << QList<ComposicaoEmpreendimento>({LinhaInsumo(1, u'M', 10), LinhaInsumo(5, u'P', 0.5)})
        << "0.00/8.50/5.00/6.00/0.00/19.50"
        << "0.00/10.63/6.25/7.50/0.00/24.38";
    QTest::newRow("U: an input costing 0 makes every cost and price 0")
        << QChar(u'U') << QList<InsumoOrcamento>({cimento, Insumo(2, u'M', 0)})
        << QList<ComposicaoEmpreendimento>({LinhaInsumo(1, u'M', 10), LinhaInsumo(2, u'M', 1)})
        << "0.00/0.00/0.00/0.00/0.00/0.00"
        << "0.00/0.00/0.00/0.00/0.00/0.00";
    QTest::newRow("D: an equipment without productive cost makes the service 0")
        << QChar(u'D') << QList<InsumoOrcamento>({Insumo(6, u'E', 0, 0, 35.28), servente})
        << QList<ComposicaoEmpreendimento>(
               {LinhaInsumo(6, u'E', 1, 0.8, 0.2), LinhaInsumo(5, u'P', 2)})
        << "0.00/0.00/0.00/0.00/0.00/0.00"
        << "0.00/0.00/0.00/0.00/0.00/0.00";
    // Per crew hour of 25: 0.032 and 0.008 hours, R2(4.04096 + 0) = 4.04; servant 0.08 h.
    QTest::newRow("D: an equipment without unproductive cost is priced")
        << QChar(u'D') << QList<InsumoOrcamento>({Insumo(6, u'E', 0, 126.28, 0), servente})
        << QList<ComposicaoEmpreendimento>(
               {LinhaInsumo(6, u'E', 1, 0.8, 0.2), LinhaInsumo(5, u'P', 2)})
        << "4.04/0.00/0.80/0.96/0.00/5.80"
        << "5.05/0.00/1.00/1.20/0.00/7.25";
}

// MontarComposicaoAnalitica then CalcularServico on a service of the undertaking.
void TstServicosEmpreendimento::custos()
{
    QFETCH(QChar, padrao);
    QFETCH(QList<InsumoOrcamento>, insumos);
    QFETCH(QList<ComposicaoEmpreendimento>, composicao);
    QFETCH(QString, custos);
    QFETCH(QString, precos);
    Cenario c;
    c.emp.orcamento.insumos = insumos;
    c.emp.servicos = {Servico(20, padrao, 25, composicao)};
    ServicosEmpreendimento servicos(c.emp, c.base, c.regras);
    servicos.MontarComposicaoAnalitica(Vosk(20), 0);
    servicos.CalcularServico(Vosk(20));
    QCOMPARE(Seis(c.servico(0).custo), custos);
    QCOMPARE(Seis(c.servico(0).preco), precos);
}

void TstServicosEmpreendimento::precosDeVenda_data()
{
    QTest::addColumn<bool>("residuo");
    QTest::addColumn<QString>("precos");
    // 1.01 x 1.25 = 1.2625: 1.26 three times is 3.78 against the unit price's 3.79.
    QTest::newRow("the missing 0.01 goes to the charges when there is labour")
        << true << "0.00/1.26/1.26/1.27/0.00/3.79";
    QTest::newRow("a static source's prices keep no residue")
        << false << "0.00/1.26/1.26/1.26/0.00/3.79";
}

void TstServicosEmpreendimento::precosDeVenda()
{
    QFETCH(bool, residuo);
    QFETCH(QString, precos);
    QCOMPARE(Seis(PrecosDeVenda({0, 1.01, 1.01, 1.01, 0, 3.03}, 25, residuo)), precos);
}

// A 'D' service with a crew production of 0: its equipment hours and labour are 0 in the
// summary, with no division.
void TstServicosEmpreendimento::producaoZero()
{
    Cenario c;
    c.emp.orcamento.insumos
        = {Insumo(6, u'E', 0, 126.28, 35.28), Insumo(5, u'P', 10.00), Insumo(1, u'M', 0.85)};
    c.emp.servicos = {Servico(20, u'D', 0,
        {LinhaInsumo(6, u'E', 1, 0.8, 0.2), LinhaInsumo(5, u'P', 2), LinhaInsumo(1, u'M', 3)})};
    ServicosEmpreendimento servicos(c.emp, c.base, c.regras);
    servicos.MontarComposicaoAnalitica(Vosk(20), 0);
    const QList<ResumoEmpreendimento> &resumo = c.servico(0).resumo;
    QCOMPARE(resumo.size(), 3);
    QCOMPARE(resumo[0].quantidade, 3.0); // VOSK 1, material: the quantity as it stands
    QCOMPARE(resumo[1].quantidade, 0.0); // VOSK 5
    QCOMPARE(resumo[2].produtiva, 0.0); // VOSK 6
    QCOMPARE(resumo[2].improdutiva, 0.0);
}

// An auxiliary service held by the undertaking but not by the current work: exploding it adds
// the work's service row (the base has it); exploding it again adds nothing more. Its inputs
// enter the summary times the multiplier, an input missing from the undertaking is copied from
// the base with its group's kind.
void TstServicosEmpreendimento::auxiliarNaObra()
{
    Cenario c;
    c.emp.orcamento.insumos = {Insumo(1, u'M', 0.85)};
    ServicoEmpreendimento argamassa
        = Servico(10, u'U', 0, {LinhaInsumo(1, u'M', 350), LinhaInsumo(5, u'P', 10)});
    argamassa.custo.unitario = 584.00;
    c.emp.servicos = {argamassa, Servico(11, u'U', 0, {LinhaServico(10, 0.02)})};
    ObraOrcamento obra;
    obra.codigo = 1;
    c.emp.orcamento.obras = {obra};
    c.base.servicos.insert(Vosk(10), ServicoBase {});
    c.base.insumos.insert(Vosk(5), {QStringLiteral("Servente"), QStringLiteral("h"), u'P', 10.00});
    ServicosEmpreendimento servicos(c.emp, c.base, c.regras);
    servicos.MontarComposicaoAnalitica(Vosk(11), 1);
    servicos.MontarComposicaoAnalitica(Vosk(11), 1);
    QCOMPARE(c.emp.orcamento.obras[0].servicos.size(), 1);
    QCOMPARE(c.emp.orcamento.obras[0].servicos[0].chave, Vosk(10));
    QCOMPARE(c.emp.servicos.size(), 2);
    const QList<ResumoEmpreendimento> &resumo = c.servico(1).resumo;
    QCOMPARE(resumo.size(), 2);
    QCOMPARE(resumo[0].quantidade, 7.0);
    QCOMPARE(resumo[1].quantidade, 0.2);
    QCOMPARE(resumo[1].tipo, QChar(u'P'));
    QCOMPARE(c.emp.orcamento.insumos.size(), 2);
    QCOMPARE(c.emp.orcamento.insumos[1].responsavel, QStringLiteral("ana"));
}

// VOSK 1 uses VOSK 2, which uses VOSK 1: rebuilding and marking stop at the repeated service,
// name it once and keep the rest of the composition.
void TstServicosEmpreendimento::cicloNoEmpreendimento()
{
    Cenario c;
    c.emp.orcamento.insumos = {Insumo(7, u'M', 1.00)};
    c.emp.servicos = {Servico(1, u'U', 0, {LinhaServico(2, 1), LinhaInsumo(7, u'M', 2)}),
        Servico(2, u'U', 0, {LinhaServico(1, 3), LinhaInsumo(7, u'M', 5)})};
    ServicosEmpreendimento servicos(c.emp, c.base, c.regras);
    servicos.MontarComposicaoAnalitica(Vosk(1), 0);
    servicos.MarcarServicoUsado(Vosk(1), 1);
    QCOMPARE(servicos.Avisos(), QList<AvisoCalculo>({{false, MensagemServicoCiclico(Vosk(1))}}));
    QCOMPARE(c.servico(0).resumo.size(), 1);
    QCOMPARE(c.servico(0).resumo[0].quantidade, 7.0); // 2 of its own, 5 through VOSK 2
    QVERIFY(servicos.Marcado(1, u'S', Vosk(2)));
    QVERIFY(servicos.Marcado(0, u'S', Vosk(1)));
}

// The base's VOSK 1 uses VOSK 2, which uses VOSK 1: copying stops there and names them (each
// uses itself through the other).
void TstServicosEmpreendimento::cicloNaBase()
{
    Cenario c;
    ServicoBase um;
    um.composicao = {LinhaServico(2, 1)};
    ServicoBase dois;
    dois.composicao = {LinhaServico(1, 1)};
    c.base.servicos.insert(Vosk(1), um);
    c.base.servicos.insert(Vosk(2), dois);
    ServicosEmpreendimento servicos(c.emp, c.base, c.regras);
    QVERIFY(servicos.IncorporarServico(Vosk(1), 0));
    servicos.IncorporarServicoBase(Vosk(1), 0);
    QCOMPARE(c.emp.servicos.size(), 2);
    QCOMPARE(servicos.Avisos(),
        QList<AvisoCalculo>(
            {{false, MensagemServicoCiclico(Vosk(2))}, {false, MensagemServicoCiclico(Vosk(1))}}));
}

void TstServicosEmpreendimento::fonteDaLinhaSemCaixa_data()
{
    QTest::addColumn<QString>("fonte");
    QTest::addColumn<double>("quantidade"); // what the service and the work's copy total
    QTest::newRow("the service's own source") << "VOSK" << 2.5;
    QTest::newRow("in lower case") << "vosk" << 2.5;
    QTest::newRow("in mixed case") << "Vosk" << 2.5;
    QTest::newRow("another source") << "VOSKA" << 0.0;
}

// A budget row names its service's source in any case: the costing finds the undertaking's
// service and the work's copy all the same.
void TstServicosEmpreendimento::fonteDaLinhaSemCaixa()
{
    QFETCH(QString, fonte);
    QFETCH(double, quantidade);
    Cenario c;
    c.emp.orcamento.insumos = {Insumo(1, u'M', 25.00)};
    c.emp.servicos = {Servico(10, u'U', 0, {LinhaInsumo(1, u'M', 2)})};
    ObraOrcamento obra;
    obra.codigo = 1;
    LinhaOrcamento linha;
    linha.codigo = 1;
    linha.numero = QStringLiteral("01001000000");
    linha.servicoInsumo = u'S';
    linha.fonte = fonte;
    linha.codigoItem = 10;
    linha.quantidade = 2.5;
    obra.linhas = {linha};
    ServicoObra daObra;
    daObra.chave = Vosk(10);
    obra.servicos = {daObra};
    c.emp.orcamento.obras = {obra};
    ServicosEmpreendimento servicos(c.emp, c.base, c.regras);
    servicos.MontarComposicaoAnalitica(Vosk(10), 0);
    servicos.CalcularServicos();
    QCOMPARE(c.servico(0).quantidadeTotal, quantidade);
    QCOMPARE(c.emp.orcamento.obras[0].servicos[0].quantidadeTotal, quantidade);
    QCOMPARE(c.emp.orcamento.obras[0].linhas[0].precoCusto, quantidade > 0 ? 50.00 : 0.0);
}

QTEST_GUILESS_MAIN(TstServicosEmpreendimento)
#include "tst_servicosempreendimento.moc"
