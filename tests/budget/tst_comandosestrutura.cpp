// The outline commands on the rows of a sheet dataset: insert, outdent and indent, move,
// delete (one row or a group's block), renumber; the busy flag during the rewrite, the totals
// hook after it, and a refused command leaving the rows alone with its warning.

#include "client/budget/ComandosEstrutura.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/data/ClientDataSet.h"
#include "tests/budget/NotacaoPlanilha.h"
#include "tests/shell/RegistroMensagens.h"

#include <QTest>

using namespace vosk;
using namespace vosk::budget;

namespace {

// The three names build the dataset in preencher and are handed to every ComandosEstrutura below
// as {Numero, Codigo, Unidade}, so renaming one means changing both places.
const QString Numero = QStringLiteral("adlc_nr_item");
const QString Codigo = QStringLiteral("adlc_nr_codigo");
const QString Unidade = QStringLiteral("adlc_sg_unidade");

// A sheet written as "01 G; 01.001 un; …": number and unit ("G" for a group, no unit); the
// codes follow the order, from 1.
void preencher(data::ClientDataSet &ds, const QString &planilha)
{
    // Codigo is set once per row and never derived from the item number, so the checks can follow
    // a row across renumbering by its "#n".
    ds.addField(Codigo, packet::FieldType::Integer);
    ds.addField(Numero, packet::FieldType::String, 11);
    ds.addField(Unidade, packet::FieldType::String, 6);
    ds.createDataSet();
    // With the index on the number, ler's first()/next() walk follows item numbers and not append
    // order; the "subir" case expects "01.001 un #3" before "01.002 un #2".
    ds.setIndexFieldNames(Numero);
    int codigo = 0;
    // SkipEmptyParts makes an empty sheet, QString() in the first data row, add no rows at all.
    for (const QString &linha : planilha.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // simplified() drops the spaces around each ';', so "01 G; 01.001 un" gives p = {"01","G"}
        // and then {"01.001","un"}.
        const QStringList p = linha.simplified().split(QLatin1Char(' '));
        ds.append();
        ds.fieldByName(Codigo)->setAsInteger(++codigo);
        ds.fieldByName(Numero)->setAsString(NumeroDe(p.at(0)));
        // A group row gets no unit, and p.value(1) is empty when the word is missing; ler prints
        // any empty unit back as "G".
        if (p.value(1) != QLatin1String("G"))
            ds.fieldByName(Unidade)->setAsString(p.value(1));
        ds.post();
    }
}

// The rows back in the same notation, with their codes: "01 G #1; 01.001 un #2".
QString ler(data::ClientDataSet &ds)
{
    QStringList linhas;
    // The loop leaves the cursor at eof, so a caller that needs the current row must read it
    // before calling ler.
    for (ds.first(); !ds.eof(); ds.next()) {
        const QString unidade = ds.fieldByName(Unidade)->asString();
        linhas << QStringLiteral("%1 %2 #%3")
                      .arg(FormatarNumeroItem(ds.fieldByName(Numero)->asString()),
                          unidade.isEmpty() ? QStringLiteral("G") : unidade)
                      .arg(ds.fieldByName(Codigo)->asInteger());
    }
    return linhas.join(QStringLiteral("; "));
}

void irPara(data::ClientDataSet &ds, int codigo)
{
    // On failure QVERIFY returns only from irPara, so the calling test goes on; the later
    // comparisons then fail on the wrong row.
    QVERIFY(IrParaCodigo(ds, Codigo, codigo));
}

} // namespace

class TstComandosEstrutura : public QObject
{
    Q_OBJECT
private slots:
    void comandos_data();
    void comandos();
    void ocupadoDuranteComando();
    void recusaSemMudarNada();
    void naoAlteraQuandoBloqueado();
};

// Each row gives the starting sheet, the code of the current row (0 leaves the cursor alone), the
// command, the rows expected afterwards and the code expected to be current.
void TstComandosEstrutura::comandos_data()
{
    QTest::addColumn<QString>("planilha");
    QTest::addColumn<int>("atual");
    QTest::addColumn<QString>("comando");
    QTest::addColumn<QString>("esperado");
    QTest::addColumn<int>("codigoAtual");

    // One group with three items, codes #1 to #4.
    const QString base = QStringLiteral("01 G; 01.001 un; 01.002 un; 01.003 un");
    QTest::newRow("inserir numa planilha vazia") << QString() << 0 << "inserir"
                                                 << "01 G #1" << 1;
    // Inserting at 01.001 (#2) gives a new unitless row #5 numbered 01.001 and pushes #2, #3 and
    // #4 down by one; the cursor moves to #5.
    QTest::newRow("inserir no meio desloca os seguintes")
        << base << 2 << "inserir"
        << "01 G #1; 01.001 G #5; 01.002 un #2; 01.003 un #3; 01.004 un #4" << 5;
    QTest::newRow("inserir na última linha dá o irmão seguinte")
        << base << 4 << "inserir"
        << "01 G #1; 01.001 un #2; 01.002 un #3; 01.003 un #4; 01.004 G #5" << 5;
    // 01.002 (#3) becomes group 02, and the sibling after it, 01.003 (#4), becomes 02.001 beneath
    // it.
    QTest::newRow("voltar nível: os irmãos seguintes viram subitens")
        << base << 3 << "voltar"
        << "01 G #1; 01.001 un #2; 02 un #3; 02.001 un #4" << 3;
    // The row above #3 is 01.001, an item with unit "un", so the indent is refused and rows and
    // cursor stay as they were.
    QTest::newRow("avançar sem grupo acima é recusado")
        << base << 3 << "avancar"
        << "01 G #1; 01.001 un #2; 01.002 un #3; 01.003 un #4" << 3;
    QTest::newRow("subir troca com o item de cima")
        << base << 3 << "subir"
        << "01 G #1; 01.001 un #3; 01.002 un #2; 01.003 un #4" << 3;
    QTest::newRow("baixar troca com o item de baixo")
        << base << 3 << "baixar"
        << "01 G #1; 01.001 un #2; 01.002 un #4; 01.003 un #3" << 3;
    // excluirLinha leaves 01.003 with its number, while excluirBloco in the next row renumbers #4
    // to 01.002; both move the cursor to #4.
    QTest::newRow("excluir uma linha deixa o número vago")
        << base << 3 << "excluirLinha"
        << "01 G #1; 01.001 un #2; 01.003 un #4" << 4;
    QTest::newRow("excluir um item renumera") << base << 3 << "excluirBloco"
                                              << "01 G #1; 01.001 un #2; 01.002 un #4" << 4;
    // Deleting group 01.001 (#2) also removes 01.001.001 (#3), and 01.002 (#4) closes up to
    // 01.001.
    QTest::newRow("excluir um grupo leva os subitens")
        << QStringLiteral("01 G; 01.001 G; 01.001.001 un; 01.002 un; 02 G") << 2 << "excluirBloco"
        << "01 G #1; 01.001 un #4; 02 G #5" << 4;
    // The gaps close level by level: 01.002→01.001, 01.005→01.002, 03→02; the cursor stays on #3.
    QTest::newRow("renumerar fecha as lacunas")
        << QStringLiteral("01 G; 01.002 un; 01.005 un; 03 G") << 3 << "renumerar"
        << "01 G #1; 01.001 un #2; 01.002 un #3; 02 G #4" << 3;
}

void TstComandosEstrutura::comandos()
{
    QFETCH(QString, planilha);
    QFETCH(int, atual);
    QFETCH(QString, comando);
    QFETCH(QString, esperado);
    QFETCH(int, codigoAtual);

    RegistroMensagens mensagens;
    data::ClientDataSet ds;
    preencher(ds, planilha);
    if (atual > 0)
        irPara(ds, atual);
    bool ocupado = false;
    int totais = 0;
    // ocupado is the flag the command raises while it rewrites the rows; the last check requires
    // it to be down again.
    ComandosEstrutura estrutura({Numero, Codigo, Unidade}, ocupado, &ds);
    // Counting the hook's calls lets the check below require exactly one totals run for a change
    // and none for a refusal.
    estrutura.AposMudar = [&] { ++totais; };
    bool mudou = false;
    if (comando == QLatin1String("inserir"))
        mudou = estrutura.Inserir();
    else if (comando == QLatin1String("voltar"))
        mudou = estrutura.Mover(&VoltarNivel);
    else if (comando == QLatin1String("avancar"))
        mudou = estrutura.Mover(&AvancarNivel);
    else if (comando == QLatin1String("subir"))
        mudou = estrutura.Mover(&SubirItem);
    else if (comando == QLatin1String("baixar"))
        mudou = estrutura.Mover(&BaixarItem);
    else if (comando == QLatin1String("excluirLinha"))
        mudou = estrutura.ExcluirLinha();
    else if (comando == QLatin1String("excluirBloco"))
        mudou = estrutura.ExcluirBloco();
    else
        mudou = estrutura.Renumerar();
    // Read before ler, whose walk ends at eof; an empty dataset has no current code, so it counts
    // as 0.
    const int codigo = ds.isEmpty() ? 0 : int(ds.fieldByName(Codigo)->asInteger());
    QCOMPARE(ler(ds), esperado);
    QCOMPARE(codigo, codigoAtual);
    QCOMPARE(totais, mudou ? 1 : 0);
    // A change may raise no message or one whose first is a Confirmacao; a refusal must raise at
    // least one, and its first is of some other type.
    QCOMPARE(mudou,
        mensagens.itens.isEmpty()
            || mensagens.itens.first().tipo == shell::TipoMensagem::Confirmacao);
    QVERIFY(!ocupado);
}

// The rows' own events see the window busy while the command rewrites them, and free again
// when the totals run.
void TstComandosEstrutura::ocupadoDuranteComando()
{
    data::ClientDataSet ds;
    preencher(ds, QStringLiteral("01 G; 01.001 un; 01.002 un"));
    bool ocupado = false;
    QList<bool> vistos;
    // Each post the command makes records the flag at that moment, so a single false in vistos
    // means a row was written while the window read as free.
    ds.AfterPost = [&](data::ClientDataSet &) { vistos << ocupado; };
    ComandosEstrutura estrutura({Numero, Codigo, Unidade}, ocupado, &ds);
    bool livreNosTotais = false;
    // True only if the flag is already down when the totals hook runs.
    estrutura.AposMudar = [&] { livreNosTotais = !ocupado; };
    irPara(ds, 2);
    QVERIFY(estrutura.Inserir());
    QVERIFY(!vistos.isEmpty());
    QVERIFY(!vistos.contains(false));
    QVERIFY(livreNosTotais);
}

// A counter past 99 at level 1 is refused, with the warning, and nothing changes: the sub-item
// of group 99 outdented.
void TstComandosEstrutura::recusaSemMudarNada()
{
    RegistroMensagens mensagens;
    QStringList linhas;
    // Groups 01 to 99 get codes 1 to 99, and 99.001 gets code 100; outdenting it would need
    // level-1 number 100, past two digits.
    for (int i = 1; i <= 99; ++i)
        linhas << QStringLiteral("%1 G").arg(i, 2, 10, QLatin1Char('0'));
    linhas << QStringLiteral("99.001 un");
    data::ClientDataSet ds;
    preencher(ds, linhas.join(u';'));
    const QString antes = ler(ds);
    bool ocupado = false;
    ComandosEstrutura estrutura({Numero, Codigo, Unidade}, ocupado, &ds);
    irPara(ds, 100);
    QVERIFY(!estrutura.Mover(&VoltarNivel));
    QCOMPARE(ler(ds), antes);
    // The refusal raises exactly one message, and it is a warning.
    QCOMPARE(mensagens.itens.size(), 1);
    QCOMPARE(mensagens.itens.first().tipo, shell::TipoMensagem::Aviso);
}

void TstComandosEstrutura::naoAlteraQuandoBloqueado()
{
    RegistroMensagens mensagens;
    data::ClientDataSet ds;
    preencher(ds, QStringLiteral("01 G; 01.001 un"));
    bool ocupado = false;
    ComandosEstrutura estrutura({Numero, Codigo, Unidade}, ocupado, &ds);
    // With PodeAlterar false, all three commands return false, leave the rows unchanged and,
    // unlike the refusal above, raise no message.
    estrutura.PodeAlterar = [] { return false; };
    irPara(ds, 2);
    QVERIFY(!estrutura.Inserir());
    QVERIFY(!estrutura.Mover(&VoltarNivel));
    QVERIFY(!estrutura.ExcluirBloco());
    QCOMPARE(ler(ds), QStringLiteral("01 G #1; 01.001 un #2"));
    QVERIFY(mensagens.itens.isEmpty());
}

// The class is declared in this file with Q_OBJECT, so its moc output is included at the end.
QTEST_MAIN(TstComandosEstrutura)
#include "tst_comandosestrutura.moc"
