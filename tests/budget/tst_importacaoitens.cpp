// What the work and item imports compute: the item a copied row brings, the level a source row
// takes, the place of a row appended to a sheet (as deep as the sheet allows, never looping),
// and the work input's quantities a brought service adds.

#include "client/budget/calc/ImportacaoItens.h"
#include "tests/budget/NotacaoPlanilha.h"

#include <QTest>

using namespace vosk::budget;

Q_DECLARE_METATYPE(vosk::budget::ItemTrazido)

namespace {

// A sheet written as "01G 01.001 02G": each number in display form, "G" for a group.
Planilha planilhaDe(const QString &texto)
{
    Planilha linhas;
    int id = 1;
    for (const QString &parte : texto.split(u' ', Qt::SkipEmptyParts)) {
        const bool grupo = parte.endsWith(u'G');
        linhas.append({NumeroDe(grupo ? parte.chopped(1) : parte), grupo, false, id++});
    }
    return linhas;
}

} // namespace

class TstImportacaoItens : public QObject
{
    Q_OBJECT
private slots:
    void itemTrazido_data();
    void itemTrazido();
    void nivelDaLinha_data();
    void nivelDaLinha();
    void linhaAnexada_data();
    void linhaAnexada();
    void semNumeroLivre();
    void quantidadesDoResumo();
};

void TstImportacaoItens::itemTrazido_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("fonte");
    QTest::addColumn<QString>("marca");
    QTest::addColumn<bool>("pendente");
    QTest::addColumn<ItemTrazido>("esperado");
    QTest::newRow("serviço") << "I"
                             << "VOSK"
                             << "S" << false << ItemTrazido::Servico;
    QTest::newRow("sem marca é serviço") << "I"
                                         << "VOSK"
                                         << "" << false << ItemTrazido::Servico;
    QTest::newRow("insumo") << "I"
                            << "VOSK"
                            << "I" << false << ItemTrazido::Insumo;
    QTest::newRow("insumo de contratada") << "I"
                                          << "VOSK"
                                          << "I" << true << ItemTrazido::Insumo;
    QTest::newRow("serviço de contratada") << "I"
                                           << "VOSK"
                                           << "S" << true << ItemTrazido::Nenhum;
    QTest::newRow("grupo") << "G"
                           << "VOSK"
                           << "S" << false << ItemTrazido::Nenhum;
    QTest::newRow("sem fonte") << "I"
                               << "  "
                               << "S" << false << ItemTrazido::Nenhum;
}

void TstImportacaoItens::itemTrazido()
{
    QFETCH(QString, tipo);
    QFETCH(QString, fonte);
    QFETCH(QString, marca);
    QFETCH(bool, pendente);
    QFETCH(ItemTrazido, esperado);
    QCOMPARE(ItemTrazidoPelaLinha(tipo, fonte, marca, pendente), esperado);
}

void TstImportacaoItens::nivelDaLinha_data()
{
    QTest::addColumn<QString>("numero");
    QTest::addColumn<int>("nivel");
    QTest::newRow("05") << "05000000000" << 1;
    QTest::newRow("01.002") << "01002000000" << 2;
    QTest::newRow("01.002.003") << "01002003000" << 3;
    QTest::newRow("01.002.003.004") << "01002003004" << 4;
    // Every non-zero counter counts, also after a "000" one.
    QTest::newRow("01.000.005") << "01000005000" << 2;
}

void TstImportacaoItens::nivelDaLinha()
{
    QFETCH(QString, numero);
    QFETCH(int, nivel);
    QCOMPARE(NivelDaLinhaImportada(numero), nivel);
}

void TstImportacaoItens::linhaAnexada_data()
{
    QTest::addColumn<QString>("planilha");
    QTest::addColumn<int>("nivel");
    QTest::addColumn<QString>("numero"); // the new row's, display form
    QTest::newRow("vazia, nível 1") << "" << 1 << "01";
    // The first row of a sheet is never indented: the row stays at level 1.
    QTest::newRow("vazia, nível 3") << "" << 3 << "01";
    QTest::newRow("vazia, nível 4") << "" << 4 << "01";
    QTest::newRow("após subitem, nível 3 sob grupo")
        << "01G 01.001G 01.001.001" << 3 << "01.001.002";
    QTest::newRow("após subitem, nível 1") << "01G 01.001G 01.001.001" << 1 << "02";
    QTest::newRow("após subitem, nível 2") << "01G 01.001G 01.001.001" << 2 << "01.002";
    // Below an item there is no group to enter: the row stays at the deepest level allowed.
    QTest::newRow("após item, mais fundo") << "01G 01.001" << 3 << "01.002";
    QTest::newRow("após grupo de nível 1, nível 2") << "01G" << 2 << "01.001";
    QTest::newRow("após grupo de nível 1, nível 4") << "01G" << 4 << "01.001";
    QTest::newRow("após item de nível 1, nível 2") << "01" << 2 << "02";
}

void TstImportacaoItens::linhaAnexada()
{
    QFETCH(QString, planilha);
    QFETCH(int, nivel);
    QFETCH(QString, numero);
    const Planilha antes = planilhaDe(planilha);
    const ResultadoPlanilha r = AnexarLinhaImportada(antes, {QString(), true, false, 99}, nivel);
    QCOMPARE(r.aviso, QString());
    QCOMPARE(r.idAtual, 99);
    QCOMPARE(r.linhas.size(), antes.size() + 1);
    for (const LinhaPlanilha &l : r.linhas) {
        if (l.id == 99)
            QCOMPARE(l.numero, NumeroDe(numero));
        else
            QVERIFY(antes.contains(l)); // the rows already there keep their numbers
    }
}

// At the largest counter of the last row's level the row is refused with the warning.
void TstImportacaoItens::semNumeroLivre()
{
    const ResultadoPlanilha r
        = AnexarLinhaImportada(planilhaDe(QStringLiteral("99G")), {QString(), true, false, 9}, 1);
    QVERIFY(r.aviso.contains(QStringLiteral("99")));
    QCOMPARE(r.linhas, planilhaDe(QStringLiteral("99G")));
}

void TstImportacaoItens::quantidadesDoResumo()
{
    // 12.5 x 0.33333 = 4.1666250 -> 4.1666; 12.5 x 0.00005 = 0.000625 -> 0.0006.
    const QuantidadesInsumo r = SomarQuantidadesDoResumo({1, 2, 3}, 12.5, {0.33333, 0.00005, 0.5});
    QCOMPARE(r.total, 1 + 4.1666);
    QCOMPARE(r.produtiva, 2 + 0.0006);
    QCOMPARE(r.improdutiva, 3 + 6.25);
}

QTEST_GUILESS_MAIN(TstImportacaoItens)
#include "tst_importacaoitens.moc"
