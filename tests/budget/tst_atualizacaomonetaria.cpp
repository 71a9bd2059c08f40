/*
 * Tests the monetary update of a budget. It covers the check on the user's choices, the factor
 * taken from an index series, the update of one input against the destination period's price base,
 * the update of one row, and the pass over a whole undertaking. Each *_data slot fills a table
 * that the slot of the same name then fetches one row at a time. BaseDestino keeps a record of
 * every key it is asked for, so the whole-undertaking test can check which inputs were looked up,
 * and in what order.
 */
#include "client/budget/calc/AtualizacaoMonetaria.h"

#include <QTest>

using namespace vosk;
using namespace vosk::budget;

namespace {

using pricebase::Periodo;

// The price base in the destination period: the inputs priced there.
class BaseDestino : public BaseReferencia
{
public:
    // Inputs priced in the destination period. Insumo returns a pointer into this hash, so the
    // hash must not change while that pointer is in use.
    QHash<ChaveItem, InsumoBase> insumos;
    // Every key passed to Insumo, in call order and with duplicates kept. An input asked twice
    // would show up twice here and fail the comparison in empreendimento.
    QList<ChaveItem> perguntados;

    const ServicoBase *Servico(const ChaveItem &) override { return nullptr; }
    const InsumoBase *Insumo(const ChaveItem &chave) override
    {
        // The key is recorded before the lookup, so keys with no price in the destination are
        // counted too.
        perguntados.append(chave);
        const auto i = insumos.constFind(chave);
        return i == insumos.cend() ? nullptr : &*i;
    }
    // No successors, so the update never replaces a service or input key.
    std::optional<ChaveItem> SucessorServico(const ChaveItem &) override { return {}; }
    std::optional<ChaveItem> SucessorInsumo(const ChaveItem &) override { return {}; }
};

// Unit, productive and unproductive costs.
using Custos = std::array<double, 3>;

// What the destination period has of an input: none, a price, a price with the equipment's.
struct Destino
{
    // When false, the insumos test passes nullptr instead of a base.
    bool precificado = false;
    double adotado = 0;
    // Copied into precoEquipamento. Only when this is set are produtivo and improdutivo expected
    // to be taken over.
    bool equipamento = false;
    double produtivo = 0;
    double improdutivo = 0;
};

// The case "orse" in insumos_data shows that the code matches these sources without regard to
// case.
const QStringList Estaticas {QStringLiteral("SINAPI"), QStringLiteral("ORSE")};

} // namespace

// QTest columns and QFETCH need these types registered as metatypes.
Q_DECLARE_METATYPE(Custos)
Q_DECLARE_METATYPE(Destino)

class TstAtualizacaoMonetaria : public QObject
{
    Q_OBJECT

private slots:
    void escolha();
    void fator_data();
    void fator();
    void insumos_data();
    void insumos();
    void linhas_data();
    void linhas();
    void empreendimento();
};

// The first flag is the index and the second the period. The index is checked first, so (false,
// false) gives the index message.
void TstAtualizacaoMonetaria::escolha()
{
    const QString semIndice = QStringLiteral("Favor informar o índice a que servirá de fonte para "
                                             "a atualização monetária de seu empreendimento.");
    QCOMPARE(ValidarEscolhaAtualizacao(false, true), semIndice);
    QCOMPARE(ValidarEscolhaAtualizacao(false, false), semIndice);
    QCOMPARE(ValidarEscolhaAtualizacao(true, false),
        QStringLiteral(
            "Favor informar o período para o qual você deseja atualizar o seu empreendimento."));
    QCOMPARE(ValidarEscolhaAtualizacao(true, true), QString());
}

void TstAtualizacaoMonetaria::fator_data()
{
    QTest::addColumn<QList<ValorIndice>>("valores");
    QTest::addColumn<Periodo>("origem");
    QTest::addColumn<Periodo>("destino");
    QTest::addColumn<double>("fator");
    QTest::addColumn<QString>("erro");

    // The third field of a Periodo shows after the dash in the error text, as in "abril/2024-2".
    const Periodo jan {2024, 1, 1}, fev {2024, 2, 1}, mar {2024, 3, 1};
    const QList<ValorIndice> valores {{jan, 120.0}, {fev, 132.0}, {mar, 0.0}};
    // The factor is the destination value over the origin value: 132 / 120 = 1.1.
    QTest::newRow("120 to 132 gives 1.1") << valores << jan << fev << 1.1 << QString();
    QTest::newRow("back to the lower value") << valores << fev << jan << 120.0 / 132.0 << QString();
    QTest::newRow("the undertaking's own period gives 1")
        << valores << fev << fev << 1.0 << QString();
    QTest::newRow("no value in the undertaking's period")
        << valores << Periodo {2023, 12, 1} << fev << 0.0
        << QStringLiteral("Não existe um valor cadastrado para o índice <INCC> no período "
                          "<dezembro/2023-1>.");
    QTest::newRow("no value in the destination period")
        << valores << jan << Periodo {2024, 4, 2} << 0.0
        << QStringLiteral("Não existe um valor cadastrado para o índice <INCC> no período "
                          "<abril/2024-2>.");
    // An empty period prints as "<>" in the message.
    QTest::newRow("an undertaking without period")
        << valores << Periodo {} << fev << 0.0
        << QStringLiteral("Não existe um valor cadastrado para o índice <INCC> no período <>.");
    // A zero in the origin period would be the divisor, so the result is an error with factor 0.
    QTest::newRow("a value of 0 in the undertaking's period never divides")
        << valores << mar << fev << 0.0
        << QStringLiteral("O valor do índice <INCC> no período <março/2024-1> é zero: não há "
                          "como calcular o fator da atualização monetária.");
    // A zero in the destination is only the numerator: 0 / 120 = 0, with no error.
    QTest::newRow("a value of 0 in the destination gives 0")
        << valores << jan << mar << 0.0 << QString();
}

void TstAtualizacaoMonetaria::fator()
{
    QFETCH(QList<ValorIndice>, valores);
    QFETCH(Periodo, origem);
    QFETCH(Periodo, destino);
    QFETCH(double, fator);
    QFETCH(QString, erro);

    const FatorAtualizacao f
        = CalcularFatorAtualizacao(valores, QStringLiteral("INCC"), origem, destino);
    QCOMPARE(f.erro, erro);
    // QCOMPARE on doubles allows a tiny relative difference, so 120.0 / 132.0 does not have to
    // match bit for bit.
    QCOMPARE(f.fator, fator);
}

void TstAtualizacaoMonetaria::insumos_data()
{
    QTest::addColumn<QString>("fonte");
    QTest::addColumn<QChar>("tipo");
    QTest::addColumn<Custos>("custos");
    QTest::addColumn<Destino>("destino");
    QTest::addColumn<double>("fator");
    QTest::addColumn<Custos>("esperado");

    const Destino nenhum;
    // Aggregate initialisation leaves equipamento false and both hour costs at 0.
    const Destino preco {true, 4.57};
    const Destino comEquipamento {true, 180.0, true, 150.25, 40.1};
    // 3.33 x 1.1 = 3.663, which rounds to 3.66.
    QTest::newRow("not priced there: 3.33 becomes 3.66")
        << "DUVAK" << QChar(u'M') << Custos {3.33, 0, 0} << nenhum << 1.1 << Custos {3.66, 0, 0};
    QTest::newRow("priced there: the adopted price")
        << "DUVAK" << QChar(u'M') << Custos {3.33, 0, 0} << preco << 1.1 << Custos {4.57, 0, 0};
    // With a factor of 1, an input priced in the destination still takes the adopted price.
    QTest::newRow("the own period: priced there takes the adopted price")
        << "DUVAK" << QChar(u'M') << Custos {3.33, 0, 0} << preco << 1.0 << Custos {4.57, 0, 0};
    QTest::newRow("the own period: not priced there keeps its price")
        << "DUVAK" << QChar(u'M') << Custos {3.33, 0, 0} << nenhum << 1.0 << Custos {3.33, 0, 0};
    QTest::newRow("equipment with its equipment price there")
        << "DUVAK" << QChar(u'E') << Custos {170.0, 140.0, 38.0} << comEquipamento << 1.1
        << Custos {180.0, 150.25, 40.1};
    // Without an equipment price, the unit cost takes the adopted 4.57 and both hour costs become
    // 0.
    QTest::newRow("equipment priced there without equipment price: hours 0")
        << "DUVAK" << QChar(u'E') << Custos {170.0, 140.0, 38.05} << preco << 1.1
        << Custos {4.57, 0, 0};
    // 170 x 1.1 = 187, 140 x 1.1 = 154, and 38.05 x 1.1 = 41.855, which rounds to 41.86.
    QTest::newRow("equipment not priced there: all three by the factor")
        << "DUVAK" << QChar(u'E') << Custos {170.0, 140.0, 38.05} << nenhum << 1.1
        << Custos {187.0, 154.0, 41.86};
    // For kind 'M' the unit cost is the adopted 180, while the productive cost 1.0 only goes by
    // the factor, to 1.1.
    QTest::newRow("an equipment price on another kind is not read")
        << "DUVAK" << QChar(u'M') << Custos {3.33, 1.0, 0} << comEquipamento << 1.1
        << Custos {180.0, 1.1, 0};
    // A static source with no destination price is not multiplied by the factor.
    QTest::newRow("static source not priced there keeps its prices")
        << "SINAPI" << QChar(u'E') << Custos {170.0, 140.0, 38.05} << nenhum << 1.1
        << Custos {170.0, 140.0, 38.05};
    QTest::newRow("static source, any case, keeps its prices")
        << "orse" << QChar(u'M') << Custos {3.33, 0, 0} << nenhum << 1.1 << Custos {3.33, 0, 0};
    QTest::newRow("static equipment priced there without equipment price: hours 0")
        << "SINAPI" << QChar(u'E') << Custos {170.0, 140.0, 38.05} << preco << 1.1
        << Custos {4.57, 0, 0};
    QTest::newRow("static equipment with its equipment price there")
        << "SINAPI" << QChar(u'E') << Custos {170.0, 140.0, 38.05} << comEquipamento << 1.1
        << Custos {180.0, 150.25, 40.1};
    // For a static 'S' input the unit cost is adopted and the hours go by the factor: 154 and
    // 41.86.
    QTest::newRow("static source priced there: the adopted price, hours by the factor")
        << "SINAPI" << QChar(u'S') << Custos {3.33, 140.0, 38.05} << preco << 1.1
        << Custos {4.57, 154.0, 41.86};
    // Kind '9' ignores the base it is given and goes by the factor: 10 x 1.1 = 11.
    QTest::newRow("kind 9 is never priced from the base")
        << "DUVAK" << QChar(u'9') << Custos {10.0, 0, 0} << preco << 1.1 << Custos {11.0, 0, 0};
    // Rounding is to cents, half up: 1.155 becomes 1.16.
    QTest::newRow("half a cent up: 1.05 x 1.1 = 1.155")
        << "DUVAK" << QChar(u'M') << Custos {1.05, 0, 0} << nenhum << 1.1 << Custos {1.16, 0, 0};
    // Halves round away from zero on both signs: -0.015 becomes -0.02 and 0.015 becomes 0.02.
    QTest::newRow("half a cent away from zero: -0.01 x 1.5")
        << "DUVAK" << QChar(u'M') << Custos {-0.01, 0.01, 0} << nenhum << 1.5
        << Custos {-0.02, 0.02, 0};
    // As a double, 2.675 is stored just under its decimal value, yet the expected result is 2.68.
    QTest::newRow("binary noise does not decide: 2.675 x 1")
        << "DUVAK" << QChar(u'M') << Custos {2.675, 0, 0} << nenhum << 1.0 << Custos {2.68, 0, 0};
}

void TstAtualizacaoMonetaria::insumos()
{
    QFETCH(QString, fonte);
    QFETCH(QChar, tipo);
    QFETCH(Custos, custos);
    QFETCH(Destino, destino);
    QFETCH(double, fator);
    QFETCH(Custos, esperado);

    InsumoOrcamento insumo;
    insumo.fonte = fonte;
    insumo.codigo = 7;
    insumo.tipo = tipo;
    insumo.custoUnitario = custos[0];
    insumo.custoProdutivo = custos[1];
    insumo.custoImprodutivo = custos[2];
    InsumoBase base;
    base.adotado = destino.adotado;
    base.precoEquipamento = destino.equipamento;
    base.produtivo = destino.produtivo;
    base.improdutivo = destino.improdutivo;

    const InsumoOrcamento r
        = AtualizarInsumo(insumo, destino.precificado ? &base : nullptr, fator, Estaticas);
    QCOMPARE(r.custoUnitario, esperado[0]);
    QCOMPARE(r.custoProdutivo, esperado[1]);
    QCOMPARE(r.custoImprodutivo, esperado[2]);
    // The update never changes the source.
    QCOMPARE(r.fonte, fonte);
}

void TstAtualizacaoMonetaria::linhas_data()
{
    QTest::addColumn<bool>("grupo");
    QTest::addColumn<QString>("fonte");
    QTest::addColumn<QChar>("tipoValor");
    QTest::addColumn<double>("custo");
    QTest::addColumn<double>("esperado");

    // Only a row with no source, of value kind ValorPadrao and not a group, goes by the factor: 10
    // x 1.1 = 11.
    QTest::newRow("hand-priced item: 10.00 becomes 11.00")
        << false << QString() << QChar(ValorPadrao) << 10.0 << 11.0;
    QTest::newRow("hand-priced item, half a cent up")
        << false << QString() << QChar(ValorPadrao) << 1.05 << 1.16;
    QTest::newRow("an item with a source is priced by its service or input")
        << false << "DUVAK" << QChar(ValorPadrao) << 10.0 << 10.0;
    QTest::newRow("a '%' row keeps its cost")
        << false << QString() << QChar(ValorPercentual) << 10.0 << 10.0;
    QTest::newRow("a freight row keeps its cost")
        << false << QString() << QChar(ValorFrete) << 10.0 << 10.0;
    QTest::newRow("a group row keeps its figures")
        << true << QString() << QChar(ValorPadrao) << 10.0 << 10.0;
}

void TstAtualizacaoMonetaria::linhas()
{
    QFETCH(bool, grupo);
    QFETCH(QString, fonte);
    QFETCH(QChar, tipoValor);
    QFETCH(double, custo);
    QFETCH(double, esperado);

    LinhaOrcamento linha;
    linha.grupo = grupo;
    linha.fonte = fonte;
    linha.tipoValor = tipoValor;
    linha.precoCusto = custo;
    // Every row is updated with the factor 1.1.
    QCOMPARE(AtualizarLinha(linha, 1.1).precoCusto, esperado);
}

// The whole undertaking: every input asked once in the destination period (kind '9' never),
// every work's hand-priced items updated, rows hidden under a collapsed group included.
void TstAtualizacaoMonetaria::empreendimento()
{
    Orcamento orcamento;
    InsumoOrcamento areia, betoneira, semCodigo;
    areia.fonte = QStringLiteral("DUVAK");
    areia.codigo = 1;
    areia.tipo = u'M';
    areia.custoUnitario = 3.33;
    betoneira = areia;
    betoneira.codigo = 2;
    betoneira.tipo = u'E';
    betoneira.custoUnitario = 20.0;
    betoneira.custoProdutivo = 15.0;
    betoneira.custoImprodutivo = 5.0;
    semCodigo = areia;
    // A kind '9' input: it is never asked of the base and goes by the factor, 10 becomes 11.
    semCodigo.codigo = 990100003;
    semCodigo.tipo = u'9';
    semCodigo.custoUnitario = 10.0;
    orcamento.insumos = {areia, betoneira, semCodigo};

    const auto linha = [](const char *numero, bool grupo, QChar identacao, double custo) {
        LinhaOrcamento l;
        l.numero = QLatin1String(numero);
        l.grupo = grupo;
        l.identacao = identacao;
        l.precoCusto = custo;
        return l;
    };
    for (int codigo : {1, 2}) {
        ObraOrcamento obra;
        obra.codigo = codigo;
        // The group rows keep 0. The item rows have no source, so they are hand-priced: 10 becomes
        // 11 and 2.5 becomes 2.75.
        obra.linhas = {linha("01000000000", true, u'+', 0), linha("01001000000", false, u'E', 10.0),
            linha("02000000000", true, u'-', 0), linha("02001000000", false, QChar(), 2.5)};
        orcamento.obras.append(obra);
    }

    BaseDestino destino;
    InsumoBase betoneiraNova;
    betoneiraNova.adotado = 22.0;
    betoneiraNova.precoEquipamento = true;
    betoneiraNova.produtivo = 16.5;
    betoneiraNova.improdutivo = 5.5;
    // Only the mixer has a destination price. The sand is not found and goes by the factor: 3.33
    // becomes 3.66.
    destino.insumos.insert({QStringLiteral("DUVAK"), 2}, betoneiraNova);

    // destino is passed by reference, so its perguntados list records the lookups made here.
    const Orcamento r = AtualizarPrecos(orcamento, 1.1, Estaticas, destino);

    const QList<ChaveItem> perguntados {{QStringLiteral("DUVAK"), 1}, {QStringLiteral("DUVAK"), 2}};
    // There are two works, yet each input key appears once, and the '9' input not at all.
    QCOMPARE(destino.perguntados, perguntados);
    // InsumosAtualizaveis on the original list gives the same keys, in the order in which
    // AtualizarPrecos asks for them.
    QCOMPARE(InsumosAtualizaveis(orcamento.insumos), perguntados);
    QCOMPARE(r.insumos.at(0).custoUnitario, 3.66);
    // The mixer takes all three costs from its equipment price, with no factor applied.
    QCOMPARE(r.insumos.at(1).custoUnitario, 22.0);
    QCOMPARE(r.insumos.at(1).custoProdutivo, 16.5);
    QCOMPARE(r.insumos.at(1).custoImprodutivo, 5.5);
    QCOMPARE(r.insumos.at(2).custoUnitario, 11.0);
    // The checks repeat for each of the two works, so both are updated.
    for (const ObraOrcamento &obra : r.obras) {
        QCOMPARE(obra.linhas.at(0).precoCusto, 0.0);
        QCOMPARE(obra.linhas.at(1).precoCusto, 11.0); // under the collapsed group
        QCOMPARE(obra.linhas.at(3).precoCusto, 2.75);
    }
}

// No application object is created. QTEST_APPLESS_MAIN is enough because these tests need neither
// a GUI nor an event loop.
QTEST_APPLESS_MAIN(TstAtualizacaoMonetaria)

#include "tst_atualizacaomonetaria.moc"
