#include "client/pricebase/calc/CalculoLote.h"
#include "tests/pricebase/BaseTeste.h"

#include <QTest>

#include <algorithm>

using namespace vosk::pricebase;
using namespace teste;

namespace {

const ServicoCalculado *Calculado(const ResultadoLote &r, int codigo)
{
    for (const ServicoCalculado &s : r.servicos) {
        if (s.servico == Vosk(codigo))
            return &s;
    }
    return nullptr;
}

// January: 1 cement (M) 0.85, 4 sand (M) 60.00. Service 30: 0.5 sand (stored price 1.00,
// stale); 20: 2 x service 30 (stored 0); 10: 1 x service 20 and 10 cement (stored 0).
BasePrecos Cadeia()
{
    BasePrecos base = BaseVazia();
    AddInsumo(base, 1, u'M');
    AddPreco(base, 1, Jan, 0.85);
    AddInsumo(base, 4, u'M');
    AddPreco(base, 4, Jan, 60.00);
    AddServico(base, 30, Jan, {LinhaInsumo(4, 0.5)}, u'U', 0, 1.00);
    AddServico(base, 20, Jan, {LinhaServico(30, 2.0)});
    AddServico(base, 10, Jan, {LinhaServico(20, 1.0), LinhaInsumo(1, 10.0)});
    return base;
}

} // namespace

class TestCalculoLote : public QObject
{
    Q_OBJECT

private slots:
    void niveis_data();
    void niveis();
    void nivelDeUmCicloParaEm16();
    void precificaPorNivelComPrecoNovo();
    void fonteEstaticaNaoAlteraPreco();
    void insumoSemPrecoNoPeriodoZeraServico();
    void custoHorarioRecalculadoEntraNaComposicao();
    void calculoPermitido_data();
    void calculoPermitido();
};

void TestCalculoLote::niveis_data()
{
    QTest::addColumn<int>("servico");
    QTest::addColumn<int>("nivel");
    QTest::newRow("uses no auxiliary service: 1") << 30 << 1;
    QTest::newRow("uses a level-1 service: 2") << 20 << 2;
    QTest::newRow("uses a level-2 service: 3") << 10 << 3;
    QTest::newRow("auxiliary service of another source does not count") << 40 << 1;
    QTest::newRow("the highest of its auxiliary services counts") << 50 << 4;
}

void TestCalculoLote::niveis()
{
    QFETCH(int, servico);
    BasePrecos base = Cadeia();
    AddServico(base, 40, Jan, {LinhaServico(10, 1.0, QStringLiteral("SINAPI"))});
    AddServico(base, 50, Jan, {LinhaServico(30, 1.0), LinhaServico(10, 1.0)});
    const QHash<ChaveItem, int> niveis = NivelarServicos(base, QStringLiteral("VOSK"), Jan);
    QTEST(niveis.value(Vosk(servico)), "nivel");
}

void TestCalculoLote::nivelDeUmCicloParaEm16()
{
    BasePrecos base = BaseVazia();
    AddServico(base, 60, Jan, {LinhaServico(61, 1.0)});
    AddServico(base, 61, Jan, {LinhaServico(60, 1.0)});
    const QHash<ChaveItem, int> niveis = NivelarServicos(base, QStringLiteral("VOSK"), Jan);
    // Each pass raises one of the two in turn (the other sees the raised level only in the
    // next pass); the passes stop with the last one at 16.
    QCOMPARE(std::max(niveis.value(Vosk(60)), niveis.value(Vosk(61))), NivelMaximo);
    QCOMPARE(std::min(niveis.value(Vosk(60)), niveis.value(Vosk(61))), NivelMaximo - 1);

    // Pricing reports the cycle instead of recursing, and leaves both prices as they were.
    const ResultadoLote r = CalcularComposicoes(base, QStringLiteral("VOSK"), Jan, false);
    QCOMPARE(r.erros.size(), 2);
    QVERIFY(!Calculado(r, 60)->precoAlterado);
}

void TestCalculoLote::precificaPorNivelComPrecoNovo()
{
    const ResultadoLote r = CalcularComposicoes(Cadeia(), QStringLiteral("VOSK"), Jan, false);
    QVERIFY2(r.erros.isEmpty(), qPrintable(r.erros.join(u'\n')));
    QCOMPARE(r.servicos.size(), 3);
    QCOMPARE(r.servicos[0].servico, Vosk(30));
    QCOMPARE(r.servicos[1].servico, Vosk(20));
    QCOMPARE(r.servicos[2].servico, Vosk(10));

    // 30: 0.5 x 60 = 30.00. 20: its row of 30 costs 2 x 30.00 (the new price, not 1.00);
    // sand 2 x 0.5 = 1 -> 60.00.
    QCOMPARE(Calculado(r, 30)->composicao.totais.unitario, 30.0);
    QCOMPARE(Calculado(r, 20)->composicao.linhas[0].custo.total, 60.0);
    QCOMPARE(Calculado(r, 20)->composicao.totais.unitario, 60.0);
    // 10: its row of 20 costs 60.00 (20's stored price 0 would leave it unpriced);
    // sand 1 x 60 + cement 10 x 0.85 = 68.50.
    const ServicoCalculado *dez = Calculado(r, 10);
    QCOMPARE(dez->nivel, 3);
    QVERIFY(dez->precoAlterado);
    QCOMPARE(dez->composicao.linhas[0].custo.total, 60.0);
    QCOMPARE(dez->composicao.totais.material, 68.5);
    QCOMPARE(dez->composicao.totais.unitario, 68.5);
}

void TestCalculoLote::fonteEstaticaNaoAlteraPreco()
{
    const ResultadoLote r = CalcularComposicoes(Cadeia(), QStringLiteral("VOSK"), Jan, true);
    for (const ServicoCalculado &s : r.servicos)
        QVERIFY(!s.precoAlterado);
    // 20 prices its row of 30 with 30's stored 1.00: 2.00, and still rebuilds its summary.
    QCOMPARE(Calculado(r, 20)->composicao.linhas[0].custo.total, 2.0);
    QCOMPARE(Calculado(r, 20)->composicao.totais.unitario, 60.0);
    // 10 finds 20's stored price 0: unpriced.
    QVERIFY(Calculado(r, 10)->composicao.semPreco);
    QCOMPARE(Calculado(r, 10)->composicao.totais.unitario, 0.0);
}

void TestCalculoLote::insumoSemPrecoNoPeriodoZeraServico()
{
    // February has no price row of sand: the batch does not fall back to January.
    BasePrecos base = Cadeia();
    AddPreco(base, 1, Fev, 0.90);
    AddServico(base, 70, Fev, {LinhaInsumo(1, 1.0), LinhaInsumo(4, 1.0)});
    const ResultadoLote r = CalcularComposicoes(base, QStringLiteral("VOSK"), Fev, false);
    const ServicoCalculado *s = Calculado(r, 70);
    QVERIFY(s->composicao.resumo.isEmpty());
    QCOMPARE(s->composicao.totais.unitario, 0.0);
    QCOMPARE(s->composicao.totais.material, 0.0);
}

void TestCalculoLote::custoHorarioRecalculadoEntraNaComposicao()
{
    // Equipment 5, January: Aq 100 000, R 20, N 5, H 2 000, K 0.8, U 0.15, P 100, fuel 6 at
    // 5.00, crew 2 x labourer 2 at 10.00 with 120.5 %: D 8 + M 8 + F 75 + C R2(2 x 10 x 2.205)
    // = 44.10 -> productive 135.10, unproductive 44.10. The stored costs (0) are replaced.
    BasePrecos base = BaseVazia();
    AddInsumo(base, 2, u'P');
    AddPreco(base, 2, Jan, 10.0);
    AddInsumo(base, 6, u'M');
    AddPreco(base, 6, Jan, 5.0);
    AddInsumo(base, 5, u'E');
    AddPreco(base, 5, Jan, 0.0);
    RegistroEquipamento &registro = base.insumos[Vosk(5)].equipamentos[Jan];
    registro.dados = {100000.0, 100.0, 5, 2000, 0.8, 20, 0.15, QStringLiteral("N")};
    registro.combustivel = Vosk(6);
    registro.equipe = {{Vosk(2), 2.0}};
    // Service 80 (D, production 2): 1 equipment per crew hour, all productive: 0.5 h.
    AddServico(base, 80, Jan, {LinhaInsumo(5, 1.0, 1.0, 0.0)}, u'D', 2.0);

    const ResultadoLote r = CalcularComposicoes(base, QStringLiteral("VOSK"), Jan, false);
    QCOMPARE(r.equipamentos.size(), 1);
    QCOMPARE(r.equipamentos[0].custo.produtivo, 135.10);
    QCOMPARE(r.equipamentos[0].custo.improdutivo, 44.10);
    // R2(135.10 x 0.5) = 67.55.
    const ServicoCalculado *s = Calculado(r, 80);
    QCOMPARE(s->composicao.resumo[0].quantidades.produtiva, 0.5);
    QCOMPARE(s->composicao.totais.equipamento, 67.55);
    QCOMPARE(s->composicao.totais.unitario, 67.55);
}

void TestCalculoLote::calculoPermitido_data()
{
    QTest::addColumn<QString>("fonte");
    QTest::addColumn<int>("ano");
    QTest::addColumn<int>("mes");
    QTest::addColumn<bool>("permitido");
    QTest::newRow("DUVAK June 2008") << "DUVAK" << 2008 << 6 << true;
    QTest::newRow("DUVAK July 2008") << "DUVAK" << 2008 << 7 << false;
    QTest::newRow("NUVA January 2009") << "NUVA" << 2009 << 1 << false;
    QTest::newRow("VOSK July 2008") << "VOSK" << 2008 << 7 << true;
}

void TestCalculoLote::calculoPermitido()
{
    QFETCH(QString, fonte);
    QFETCH(int, ano);
    QFETCH(int, mes);
    QTEST(CalculoPermitido(fonte, {ano, mes, 1}), "permitido");
}

QTEST_GUILESS_MAIN(TestCalculoLote)
#include "tst_calculolote.moc"
