// The services window's rules as plain functions: a new row's item source, the refusals of a
// kind, of a typed code and of a period change, the period of the item search's price column,
// the specifications' document.

#include "client/pricebase/calc/DocumentoEspecificacao.h"
#include "client/pricebase/calc/RegrasCatalogo.h"
#include "tests/pricebase/BaseTeste.h"

#include <QTest>

using namespace vosk::pricebase;
using namespace teste;

// Lets Periodo serve as a column type in the QTest data tables.
Q_DECLARE_METATYPE(Periodo)

namespace {

// Year, month and order of collection, the order the other periods here use.
const Periodo Dez {2023, 12, 1}; // closed, before January

// January closed, February open. Input 1 priced in January; input 2 in February only; input 3
// with 0 in February and 4.00 in January; input 4 never priced. Service 100 priced in
// January; service 101 in December only; service 102 never.
BasePrecos Base()
{
    // BaseVazia provides January closed and February open; December is prepended so that it comes
    // before January in the period list.
    BasePrecos base = BaseVazia();
    base.periodos.prepend({Dez, true, 120.5, 12.0});
    AddInsumo(base, 1, u'M');
    AddPreco(base, 1, Jan, 0.85);
    AddInsumo(base, 2, u'M');
    AddPreco(base, 2, Fev, 1.10);
    AddInsumo(base, 3, u'M');
    // Input 3's 0 in February counts as no price, so its January 4.00 is the one found.
    AddPreco(base, 3, Fev, 0.0);
    AddPreco(base, 3, Jan, 4.00);
    AddInsumo(base, 4, u'M');
    AddServico(base, 100, Jan, {LinhaInsumo(1, 2)}, u'U', 0, 1.70);
    AddServico(base, 101, Dez, {LinhaInsumo(1, 1)}, u'U', 0, 0.85);
    // Service 102 exists with only a description and no price in any period.
    base.servicos[Vosk(102)].descricao = QStringLiteral("Serviço sem preço");
    return base;
}

} // namespace

class TstRegrasCatalogo : public QObject
{
    Q_OBJECT
private slots:
    void fonteDoPeriodo_data();
    void fonteDoPeriodo();
    void tipoDeComposicao_data();
    void tipoDeComposicao();
    void codigoDeComposicao_data();
    void codigoDeComposicao();
    void periodoDaColunaDePreco_data();
    void periodoDaColunaDePreco();
    void trocaDePeriodo_data();
    void trocaDePeriodo();
    void arquivoEspecificacao_data();
    void arquivoEspecificacao();
};

void TstRegrasCatalogo::fonteDoPeriodo_data()
{
    QTest::addColumn<Periodo>("periodo");
    QTest::addColumn<QString>("fonte");
    // Periods up to June 2008, every collection of that month included, map to DUVAK; from July
    // 2008 on they map to VOSK. An empty period also maps to DUVAK.
    QTest::newRow("June 2008") << Periodo {2008, 6, 1} << "DUVAK";
    QTest::newRow("June 2008, a second collection") << Periodo {2008, 6, 2} << "DUVAK";
    QTest::newRow("July 2008") << Periodo {2008, 7, 1} << "VOSK";
    QTest::newRow("December 2007") << Periodo {2007, 12, 1} << "DUVAK";
    QTest::newRow("January 2009") << Periodo {2009, 1, 1} << "VOSK";
    QTest::newRow("no period") << Periodo {} << "DUVAK";
}

void TstRegrasCatalogo::fonteDoPeriodo()
{
    QFETCH(Periodo, periodo);
    QFETCH(QString, fonte);
    QCOMPARE(FonteDoPeriodo(periodo), fonte);
}

void TstRegrasCatalogo::tipoDeComposicao_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<bool>("aceito");
    // Only the exact upper-case letters "I" and "S" are accepted; every refusal returns the same
    // fixed text.
    QTest::newRow("input") << "I" << true;
    QTest::newRow("auxiliary service") << "S" << true;
    QTest::newRow("another letter") << "X" << false;
    QTest::newRow("lower case") << "i" << false;
    QTest::newRow("empty") << "" << false;
}

void TstRegrasCatalogo::tipoDeComposicao()
{
    QFETCH(QString, tipo);
    QFETCH(bool, aceito);
    const QString recusa = RecusaTipoComposicao(tipo);
    QCOMPARE(recusa.isEmpty(), aceito);
    if (!aceito)
        QCOMPARE(recusa,
            QStringLiteral("O tipo de composição foi informado incorretamente, favor digitar [I] "
                           "para Insumo ou [S] para Serviço Auxiliar."));
}

void TstRegrasCatalogo::codigoDeComposicao_data()
{
    QTest::addColumn<QChar>("tipo");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<Periodo>("periodo");
    QTest::addColumn<QString>("recusa"); // empty: accepted

    const QString insumo = QStringLiteral(
        "O insumo informado não existe ou não tem preço para o período de <%1>, favor corrigir.");
    const QString servico = QStringLiteral("O serviço auxiliar informado não existe ou não tem "
                                           "preço para o período de <%1>, favor corrigir.");
    // In the open period (February), a code with no price there may use its price in January, the
    // last closed period. The lookup goes no further back: service 101, priced only in December,
    // is refused for February. Code 0 means nothing typed yet and is accepted.
    QTest::newRow("input priced in the period") << QChar(u'I') << 1 << Jan << "";
    QTest::newRow("input of the open period priced in the last closed one")
        << QChar(u'I') << 1 << Fev << "";
    QTest::newRow("input of the open period priced there") << QChar(u'I') << 2 << Fev << "";
    QTest::newRow("input with 0 in the open period, priced in the last closed one")
        << QChar(u'I') << 3 << Fev << "";
    // The refusal names the period that was asked for, not the one where a price exists.
    QTest::newRow("input priced only after the period, which is the last closed one")
        << QChar(u'I') << 2 << Jan << insumo.arg(TextoPeriodo(Jan));
    QTest::newRow("input never priced") << QChar(u'I') << 4 << Fev << insumo.arg(TextoPeriodo(Fev));
    QTest::newRow("input that does not exist")
        << QChar(u'I') << 99 << Jan << insumo.arg(TextoPeriodo(Jan));
    QTest::newRow("no code typed yet") << QChar(u'I') << 0 << Jan << "";
    QTest::newRow("auxiliary service lending its price of the period before the open one")
        << QChar(u'S') << 100 << Fev << "";
    QTest::newRow("auxiliary service priced before the last closed period only")
        << QChar(u'S') << 101 << Fev << servico.arg(TextoPeriodo(Fev));
    QTest::newRow("auxiliary service never priced")
        << QChar(u'S') << 102 << Jan << servico.arg(TextoPeriodo(Jan));
}

void TstRegrasCatalogo::codigoDeComposicao()
{
    QFETCH(QChar, tipo);
    QFETCH(int, codigo);
    QFETCH(Periodo, periodo);
    QFETCH(QString, recusa);
    QCOMPARE(RecusaCodigoComposicao(Base(), tipo, Vosk(codigo), periodo), recusa);
}

void TstRegrasCatalogo::periodoDaColunaDePreco_data()
{
    QTest::addColumn<Periodo>("mostrado");
    QTest::addColumn<Periodo>("coluna");
    // Only the open period's column moves back to the last closed period: February shows January.
    // A period missing from the list comes back unchanged.
    QTest::newRow("a closed period shows its own prices") << Dez << Dez;
    QTest::newRow("the last closed period") << Jan << Jan;
    QTest::newRow("the open period shows the last closed one's") << Fev << Jan;
    QTest::newRow("a period not in the list") << Periodo {2030, 1, 1} << Periodo {2030, 1, 1};
}

void TstRegrasCatalogo::periodoDaColunaDePreco()
{
    QFETCH(Periodo, mostrado);
    QFETCH(Periodo, coluna);
    QCOMPARE(PeriodoDaColunaPreco(Base(), mostrado), coluna);
}

void TstRegrasCatalogo::trocaDePeriodo_data()
{
    QTest::addColumn<Periodo>("antes");
    QTest::addColumn<Periodo>("escolhido");
    QTest::addColumn<int>("itens");
    QTest::addColumn<bool>("recusada");
    // A period change is refused only when the period really changes and at least one item exists.
    QTest::newRow("another period, no items") << Jan << Dez << 0 << false;
    QTest::newRow("another period with items") << Jan << Dez << 2 << true;
    QTest::newRow("the same period with items") << Jan << Jan << 2 << false;
}

void TstRegrasCatalogo::trocaDePeriodo()
{
    QFETCH(Periodo, antes);
    QFETCH(Periodo, escolhido);
    QFETCH(int, itens);
    QFETCH(bool, recusada);
    const QString recusa = RecusaTrocaPeriodo(antes, escolhido, itens);
    QCOMPARE(recusa,
        recusada ? QStringLiteral("Não é possível alterar o período quando já existe pelo menos "
                                  "um item de composição.")
                 : QString());
}

void TstRegrasCatalogo::arquivoEspecificacao_data()
{
    QTest::addColumn<int>("grupo");
    QTest::addColumn<QString>("pastaEsp");
    QTest::addColumn<QString>("pastaConfigurada");
    QTest::addColumn<QString>("arquivo");
    // The file name is ES plus the group code zero-padded to five digits (7 gives ES00007.pdf,
    // 12345 stays as is). A non-empty "esp" path wins and is cleaned, so "/raiz/bin/../esp" gives
    // "/raiz/esp"; otherwise the configured folder is used, and with neither only the bare name is
    // returned.
    QTest::newRow("the configured folder when \"esp\" is missing") << 7 << ""
                                                                   << "/raiz/docs"
                                                                   << "/raiz/docs/ES00007.pdf";
    QTest::newRow("\"esp\" beside the program first") << 7 << "/raiz/bin/../esp"
                                                      << "/raiz/docs"
                                                      << "/raiz/esp/ES00007.pdf";
    QTest::newRow("a code of five digits") << 12345 << "/raiz/esp"
                                           << ""
                                           << "/raiz/esp/ES12345.pdf";
    QTest::newRow("no folder at all") << 7 << ""
                                      << ""
                                      << "ES00007.pdf";
}

void TstRegrasCatalogo::arquivoEspecificacao()
{
    QFETCH(int, grupo);
    QFETCH(QString, pastaEsp);
    QFETCH(QString, pastaConfigurada);
    QFETCH(QString, arquivo);
    QCOMPARE(ArquivoEspecificacao(grupo, pastaEsp, pastaConfigurada), arquivo);
}

// These rules need no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TstRegrasCatalogo)
#include "tst_regrascatalogo.moc"
