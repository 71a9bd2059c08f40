/*
 * Exercises the item-numbering functions on sheets written in a compact text notation: each case
 * is built into a Planilha with row codes 1, 2, 3…, passed to one command, and turned back into
 * text, so the expected result shows where each row went by its code. Numbers are kept as
 * eleven-character strings, two digits for level 1 and three for each of levels 2 to 4, e.g.
 * "01.001" is "01001000000". The cases cover inserting, shifting, renumbering a whole sheet or
 * some groups, checking a numbering, rows dropped at save, deleting, indenting and outdenting,
 * exchanging with a neighbour, moving into a group, and the counter limits of 999 sub-items and 99
 * level-1 rows. Every result carries a warning text, empty when the command went through.
 */
#include "tests/budget/NotacaoPlanilha.h"

#include "client/budget/calc/NumeracaoItens.h"
#include "client/budget/calc/NumeroItem.h"

#include <QTest>

#include <algorithm>

using namespace vosk;
using namespace vosk::budget;

namespace {

// Rows written as "01.002 G" (group), "01.002.001 I" (item), "01.002.001 Ih" (hidden item),
// "- I" (a row without number); the row codes are 1, 2, 3 ... in the order written.
Planilha planilha(const QStringList &linhas)
{
    Planilha resultado;
    for (const QString &texto : linhas) {
        // Each line has exactly two space-separated parts, a number (or "-") and a type mark.
        const QStringList partes = texto.split(QLatin1Char(' '));
        LinhaPlanilha linha;
        // "-" gives a row with an empty number; any other text is converted to the
        // eleven-character form.
        linha.numero = partes[0] == QLatin1String("-") ? QString() : NumeroDe(partes[0]);
        linha.grupo = partes[1].startsWith(QLatin1Char('G'));
        linha.oculta = partes[1].endsWith(QLatin1Char('h'));
        // Codes follow the written order, which is what lets the expected lines name each row by
        // "#n".
        linha.id = int(resultado.size()) + 1;
        resultado.append(linha);
    }
    return resultado;
}

// The sheet as "01.002 #3" lines, " oculta" added for hidden rows. The 11-character number is
// spelled out through the test notation, so a wrong length shows.
QStringList descrever(const Planilha &linhas)
{
    QStringList texto;
    for (const LinhaPlanilha &linha : linhas) {
        const QString numero = FormatarNumeroItem(linha.numero);
        // A number that formats and parses back to itself is shown dotted; any other is shown raw,
        // so a malformed number such as "010010000" is visible exactly as stored.
        QString descricao = linha.numero.isEmpty() ? QStringLiteral("-")
            : NumeroDe(numero) == linha.numero     ? numero
                                                   : linha.numero;
        descricao += QStringLiteral(" #") + QString::number(linha.id);
        if (linha.oculta)
            descricao += QStringLiteral(" oculta");
        texto.append(descricao);
    }
    return texto;
}

// The warnings are compared as exact strings, so their wording, accents included, must match the
// commands' text.
const QString avisoNivelUm = QStringLiteral(
    "O grupo selecionado já esta no nível 1, portanto não pode mais subir de nível.");
const QString avisoQuatroNiveis
    = QStringLiteral("A planilha orçamentária suporta apenas 4 níveis de identação.");
const QString avisoTroca = QStringLiteral(
    "Este recurso está apenas disponível para troca de item por item ou grupo por grupo, favor "
    "utilizar o recurso de mover item para outro grupo.");

// The four columns shared by the command tests: start sheet, row code acted on, expected lines,
// warning.
void colunas()
{
    QTest::addColumn<QStringList>("inicio");
    QTest::addColumn<int>("id");
    QTest::addColumn<QStringList>("esperado");
    QTest::addColumn<QString>("aviso");
}

// Runs a command on the fetched start sheet and compares rows and warning.
void verificar(ResultadoPlanilha (*comando)(const Planilha &, int))
{
    QFETCH(QStringList, inicio);
    QFETCH(int, id);
    QFETCH(QStringList, esperado);
    QFETCH(QString, aviso);
    const ResultadoPlanilha resultado = comando(planilha(inicio), id);
    QCOMPARE(descrever(resultado.linhas), esperado);
    QCOMPARE(resultado.aviso, aviso);
}

// "prefixo.001 I" ... up to `quantidade` rows below the group `prefixo`.
QStringList subitens(const QString &prefixo, int quantidade)
{
    QStringList linhas;
    for (int i = 1; i <= quantidade; ++i)
        linhas.append(QStringLiteral("%1.%2 I").arg(prefixo).arg(i, 3, 10, QLatin1Char('0')));
    return linhas;
}

// A sheet of 3 groups, each with 4 sub-groups of 120 items (the second sub-group's fifth item a
// group of 3 items of level 4), the counters `passo` apart; codes in the order written. The rows
// of the group `oculto` are hidden under it.
Planilha gerada(int passo, int oculto)
{
    Planilha linhas;
    const auto linha = [&linhas, passo, oculto](bool grupo, QList<int> contadores) {
        QString numero = QStringLiteral("%1").arg(contadores[0] * passo, 2, 10, QLatin1Char('0'));
        for (qsizetype k = 1; k < contadores.size(); ++k)
            numero += QStringLiteral("%1").arg(contadores[k] * passo, 3, 10, QLatin1Char('0'));
        // Padding on the right gives the eleven-character form, with zeros in the levels the row
        // does not reach.
        numero = numero.leftJustified(11, QLatin1Char('0'));
        // The group row itself stays visible; only the rows under it are hidden, and oculto 0
        // hides none.
        const bool oculta = contadores[0] == oculto && contadores.size() > 1;
        // Fields are given in the order number, group, hidden, code, the same order InserirItem's
        // argument uses below.
        linhas.append({numero, grupo, oculta, int(linhas.size()) + 1});
    };
    for (int g = 1; g <= 3; ++g) {
        linha(true, {g});
        for (int s = 1; s <= 4; ++s) {
            linha(true, {g, s});
            for (int i = 1; i <= 120; ++i) {
                // Only item 5 of sub-group 2 is a group, each time with three level-4 items under
                // it.
                const bool grupo = s == 2 && i == 5;
                linha(grupo, {g, s, i});
                for (int j = 1; grupo && j <= 3; ++j)
                    linha(false, {g, s, i, j});
            }
        }
    }
    return linhas;
}

// The commands the limit cases drive through one dispatcher; MoverPara2 always moves into the row
// with code 2.
enum class Comando { Inserir, Voltar, Avancar, MoverPara2 };

ResultadoPlanilha executar(Comando comando, const Planilha &linhas, int id)
{
    switch (comando) {
    case Comando::Inserir:
        // The inserted row gets code 5000, which no generated sheet reaches, so it cannot clash
        // with an existing code.
        return InserirItem(linhas, id, LinhaPlanilha {QString(), false, false, 5000});
    case Comando::Voltar:
        return VoltarNivel(linhas, id);
    case Comando::Avancar:
        return AvancarNivel(linhas, id);
    case Comando::MoverPara2:
        return MoverParaGrupo(linhas, id, 2, false);
    }
    // Reached only by a value outside the enum; the result is then empty.
    return {};
}

// %1 is filled with the dotted number of the full group, e.g. "01.001".
const QString avisoGrupoCheio
    = QStringLiteral("O grupo %1 já possui 999 subitens, o máximo permitido; a operação não foi "
                     "efetuada.");

} // namespace

// Registers the enum so that it can serve as a QTest data column.
Q_DECLARE_METATYPE(Comando)

class TstNumeracaoItens : public QObject
{
    Q_OBJECT

private slots:
    void inserir_data();
    void inserir();
    void deslocar();
    void renumerar_data();
    void renumerar();
    void renumerarGerada_data();
    void renumerarGerada();
    void renumerarGrupos_data();
    void renumerarGrupos();
    void conferirNumeracao_data();
    void conferirNumeracao();
    void descartadas_data();
    void descartadas();
    void excluir_data();
    void excluir();
    void voltarNivel_data();
    void voltarNivel();
    void avancarNivel_data();
    void avancarNivel();
    void subir_data();
    void subir();
    void baixar_data();
    void baixar();
    void numeroMovido_data();
    void numeroMovido();
    void moverParaGrupo_data();
    void moverParaGrupo();
    void limiteContadores_data();
    void limiteContadores();
    void liberarPrimeiroGrupo();
};

void TstNumeracaoItens::inserir_data()
{
    colunas();
    const QStringList tres = {"01 G", "01.001 I", "01.002 I", "01.003 I"};
    QTest::newRow("empty sheet gets 01")
        << QStringList() << 0 << QStringList {"01 #100"} << QString();
    QTest::newRow("only row without number: the new row is 01")
        << QStringList {"- I"} << 1 << QStringList {"- #1", "01 #100"} << QString();
    QTest::newRow("on 01.002 the new row is 01.002 and the followers shift")
        << tres << 3 << QStringList {"01 #1", "01.001 #2", "01.002 #100", "01.003 #3", "01.004 #4"}
        << QString();
    QTest::newRow("on the last row 01.003 the new row is 01.004")
        << tres << 4 << QStringList {"01 #1", "01.001 #2", "01.002 #3", "01.003 #4", "01.004 #100"}
        << QString();
    QTest::newRow("on an empty level-1 group: its first sub-item")
        << QStringList {"01 G", "02 G"} << 1 << QStringList {"01 #1", "01.001 #100", "02 #2"}
        << QString();
    QTest::newRow("on a level-1 group with sub-items: they shift, no repeated number")
        << QStringList {"01 G", "01.001 I", "01.002 I", "02 G"} << 1
        << QStringList {"01 #1", "01.001 #100", "01.002 #2", "01.003 #3", "02 #4"} << QString();
    QTest::newRow("a following group shifts with its sub-items")
        << QStringList {"01 G", "01.001 I", "01.002 G", "01.002.001 I", "01.003 I", "02 G",
               "02.001 I"}
        << 2
        << QStringList {"01 #1", "01.001 #100", "01.002 #2", "01.003 #3", "01.003.001 #4",
               "01.004 #5", "02 #6", "02.001 #7"}
        << QString();
    QTest::newRow("on a level-3 group in the middle: its block shifts")
        << QStringList {"01 G", "01.001 G", "01.001.001 G", "01.001.001.001 I", "01.001.002 I",
               "02 G"}
        << 3
        << QStringList {"01 #1", "01.001 #2", "01.001.001 #100", "01.001.002 #3",
               "01.001.002.001 #4", "01.001.003 #5", "02 #6"}
        << QString();
    QTest::newRow("collapsed group as the last visible row: its next sibling")
        << QStringList {"01 G", "01.001 G", "01.002 G", "01.002.001 Ih", "01.002.002 Ih"} << 3
        << QStringList {"01 #1", "01.001 #2", "01.002 #3", "01.002.001 #4 oculta",
               "01.002.002 #5 oculta", "01.003 #100"}
        << QString();
}

void TstNumeracaoItens::inserir()
{
    QFETCH(QStringList, inicio);
    QFETCH(int, id);
    QFETCH(QStringList, esperado);
    // The new row is given code 100, so the expected lines can show where it landed.
    LinhaPlanilha nova;
    nova.id = 100;
    const ResultadoPlanilha resultado = InserirItem(planilha(inicio), id, nova);
    QCOMPARE(descrever(resultado.linhas), esperado);
    // The inserted row becomes the current one.
    QCOMPARE(resultado.idAtual, 100);
}

void TstNumeracaoItens::deslocar()
{
    const Planilha linhas = planilha({"01 G", "01.001 I", "01.002 G", "01.002.001 I", "02 G"});
    const QStringList esperado = {"01 #1", "01.002 #2", "01.003 #3", "01.003.001 #4", "02 #5"};
    // Rows from 01.001 on at that level move up one, together with their sub-items: 01.002.001
    // becomes 01.003.001, while 01 and 02 stay put, leaving 01.001 free.
    const ResultadoPlanilha resultado = DeslocarItens(linhas, QStringLiteral("01001000000"));
    QCOMPARE(descrever(resultado.linhas), esperado);
    QCOMPARE(resultado.aviso, QString());
}

void TstNumeracaoItens::renumerar_data()
{
    QTest::addColumn<QStringList>("inicio");
    QTest::addColumn<QStringList>("esperado");
    QTest::newRow("gaps and repeats disappear")
        << QStringList {"01 G", "01.003 I", "01.003 I", "01.007 G", "01.007.004 I", "03 G"}
        << QStringList {"01 #1", "01.001 #2", "01.002 #3", "01.003 #4", "01.003.001 #5", "02 #6"};
    QTest::newRow("rows hidden under a collapsed group are renumbered with it")
        << QStringList {"01 G", "01.002 G", "01.002.005 Ih", "01.002.009 Ih", "01.004 I"}
        << QStringList {
               "01 #1", "01.001 #2", "01.001.001 #3 oculta", "01.001.002 #4 oculta", "01.002 #5"};
    // 01.005.002 sits two levels below 01, so it comes out one level below it, as 01.001.
    QTest::newRow("a row two levels below the row before becomes its sub-item") << QStringList {
        "01 G", "01.005.002 I", "02 G"} << QStringList {"01 #1", "01.001 #2", "02 #3"};
}

void TstNumeracaoItens::renumerar()
{
    QFETCH(QStringList, inicio);
    QFETCH(QStringList, esperado);
    const ResultadoPlanilha resultado = RenumerarPlanilha(planilha(inicio));
    QCOMPARE(descrever(resultado.linhas), esperado);
    QCOMPARE(resultado.aviso, QString());
}

// A sheet of some 1,500 rows and four levels renumbers to its numbers counted one by one,
// whatever the gaps and the order of the rows it comes in.
void TstNumeracaoItens::renumerarGerada_data()
{
    QTest::addColumn<int>("passo");
    QTest::addColumn<bool>("invertida");
    QTest::addColumn<int>("oculto");
    QTest::newRow("numbered already") << 1 << false << 0;
    QTest::newRow("every counter doubled") << 2 << false << 0;
    QTest::newRow("rows in reverse order") << 1 << true << 0;
    QTest::newRow("gaps, reversed, a collapsed group") << 2 << true << 2;
}

void TstNumeracaoItens::renumerarGerada()
{
    QFETCH(int, passo);
    QFETCH(bool, invertida);
    QFETCH(int, oculto);
    Planilha linhas = gerada(passo, oculto);
    if (invertida)
        std::reverse(linhas.begin(), linhas.end());
    const ResultadoPlanilha resultado = RenumerarPlanilha(linhas);
    QCOMPARE(resultado.aviso, QString());
    // The expected sheet is the same generator with counters one apart, hidden flags included.
    QCOMPARE(descrever(resultado.linhas), descrever(gerada(1, oculto)));
}

// A sheet numbered throughout, then changed inside the groups `grupos`: only their blocks are
// numbered again, to the numbers the whole sheet's renumbering gives.
void TstNumeracaoItens::renumerarGrupos_data()
{
    QTest::addColumn<QStringList>("inicio");
    QTest::addColumn<QList<int>>("grupos");
    QTest::addColumn<QStringList>("esperado");
    QTest::newRow("a row inserted in the second group")
        << QStringList {"01 G", "01.001 I", "02 G", "02.001 I", "02.001 I", "03 G", "03.001 I"}
        << QList<int> {2}
        << QStringList {
               "01 #1", "01.001 #2", "02 #3", "02.001 #4", "02.002 #5", "03 #6", "03.001 #7"};
    QTest::newRow("a sub-group deleted: its followers close the gap")
        << QStringList {"01 G", "01.001 I", "02 G", "02.002 G", "02.002.001 Ih", "02.003 I", "03 G"}
        << QList<int> {2}
        << QStringList {"01 #1", "01.001 #2", "02 #3", "02.001 #4", "02.001.001 #5 oculta",
               "02.002 #6", "03 #7"};
    QTest::newRow("an item moved from the first group to the last")
        << QStringList {"01 G", "01.002 I", "02 G", "02.001 I", "02.009 I"} << QList<int> {1, 2}
        << QStringList {"01 #1", "01.001 #2", "02 #3", "02.001 #4", "02.002 #5"};
    // Group 3 has no row numbered 03, so renumbering only its block cannot work; the whole sheet
    // is renumbered instead.
    QTest::newRow("a group dropped, its item left: the sheet numbered whole")
        << QStringList {"01 G", "01.001 I", "02 G", "02.001 I", "03.001 I"} << QList<int> {3}
        << QStringList {"01 #1", "01.001 #2", "02 #3", "02.001 #4", "02.002 #5"};
    QTest::newRow("a row without number first: the sheet numbered whole")
        << QStringList {"- I", "01 G", "01.001 I", "03 G"} << QList<int> {1}
        << QStringList {"01 #1", "02 #2", "02.001 #3", "03 #4"};
}

void TstNumeracaoItens::renumerarGrupos()
{
    QFETCH(QStringList, inicio);
    QFETCH(QList<int>, grupos);
    QFETCH(QStringList, esperado);
    const ResultadoPlanilha resultado
        = RenumerarGrupos(planilha(inicio), QSet<int>(grupos.begin(), grupos.end()));
    QCOMPARE(descrever(resultado.linhas), esperado);
    // Renumbering only some groups must match renumbering the whole sheet, which the first
    // comparison alone would not prove.
    QCOMPARE(descrever(resultado.linhas), descrever(RenumerarPlanilha(planilha(inicio)).linhas));
    QCOMPARE(resultado.aviso, QString());
}

// The check fed a sheet's numbers in their order says "numbered" exactly when renumbering the
// sheet changes no number.
void TstNumeracaoItens::conferirNumeracao_data()
{
    QTest::addColumn<Planilha>("linhas");
    QTest::addColumn<bool>("numerada");
    QTest::newRow("numbered") << planilha(
        {"01 G", "01.001 I", "01.002 G", "01.002.001 I", "01.002.001.001 I", "01.003 I", "02 G"})
                              << true;
    QTest::newRow("hidden rows numbered")
        << planilha({"01 G", "01.001 Gh", "01.001.001 Ih", "02 G"}) << true;
    QTest::newRow("a gap") << planilha({"01 G", "01.001 I", "01.003 I"}) << false;
    QTest::newRow("a gap at level 1") << planilha({"01 G", "03 G"}) << false;
    QTest::newRow("a repeat") << planilha({"01 G", "01.001 I", "01.001 I"}) << false;
    QTest::newRow("two levels below the row before") << planilha({"01 G", "01.001.001 I"}) << false;
    QTest::newRow("not starting at 01") << planilha({"02 G", "02.001 I"}) << false;
    QTest::newRow("a row without number") << planilha({"- I", "01 G"}) << false;
    // A raw eleven-character form is given directly, since the notation cannot write a malformed
    // number.
    QTest::newRow("a number of 9 characters")
        << Planilha {{QStringLiteral("010010000"), false, false, 1}} << false;
    QTest::newRow("a number with a letter")
        << Planilha {{QStringLiteral("01A00000000"), false, false, 1}} << false;
    // Level 2 is zero while level 3 is 005, a block inside that the check must reject.
    QTest::newRow("a zero block inside")
        << Planilha {{QStringLiteral("01000005000"), true, false, 1}} << false;
    QTest::newRow("1,500 rows numbered") << gerada(1, 2) << true;
    QTest::newRow("1,500 rows, every counter doubled") << gerada(2, 0) << false;
}

void TstNumeracaoItens::conferirNumeracao()
{
    QFETCH(Planilha, linhas);
    QFETCH(bool, numerada);
    // The check expects the numbers in sheet order, so the rows are sorted first.
    const Planilha ordenadas = OrdenarPlanilha(linhas);
    ConferenciaNumeracao conferencia;
    bool todas = true;
    for (const LinhaPlanilha &l : ordenadas)
        todas = todas && conferencia.seguir(l.numero);
    QCOMPARE(todas, numerada);
    // Planilha equality compares every field, so this also checks that renumbering keeps hidden
    // flags and codes.
    QCOMPARE(RenumerarPlanilha(linhas).linhas == ordenadas, numerada);
}

// The rows a save drops: the rows without text (their codes) with no row kept under them.
void TstNumeracaoItens::descartadas_data()
{
    QTest::addColumn<QStringList>("inicio");
    QTest::addColumn<QList<int>>("semTexto");
    QTest::addColumn<QList<int>>("esperadas");
    QTest::newRow("an empty item")
        << QStringList {"01 G", "01.001 I", "01.002 I"} << QList<int> {3} << QList<int> {3};
    // The new group 03 under which a row priced by hand was typed: its row would otherwise be
    // numbered under the item 02.
    QTest::newRow("an empty group with a row under it stays") << QStringList {"01 G", "01.001 I",
        "02 I", "03 G", "03.001 I"} << QList<int> {4} << QList<int> {};
    QTest::newRow("an empty group whose rows are all empty goes with them")
        << QStringList {"01 G", "01.001 I", "02 G", "02.001 G", "02.001.001 I", "03 G", "03.001 I"}
        << QList<int> {3, 4, 5} << QList<int> {3, 4, 5};
    QTest::newRow("a row kept deep under two empty groups keeps both")
        << QStringList {"01 G", "01.001 G", "01.001.001 I", "01.001.002 I", "02 G"}
        << QList<int> {1, 2, 4, 5} << QList<int> {4, 5};
    QTest::newRow("the kept row after an empty group's block is not under it") << QStringList {
        "01 G", "01.001 I", "02 G", "03 G", "03.001 I"} << QList<int> {2, 3} << QList<int> {2, 3};
    QTest::newRow("rows without number hold nothing under them")
        << QStringList {"- I", "01 G", "01.001 I"} << QList<int> {1} << QList<int> {1};
}

void TstNumeracaoItens::descartadas()
{
    QFETCH(QStringList, inicio);
    QFETCH(QList<int>, semTexto);
    QFETCH(QList<int>, esperadas);
    const QSet<int> descartadas
        = LinhasDescartadas(planilha(inicio), QSet<int>(semTexto.begin(), semTexto.end()));
    // A QSet has no order, so the codes are sorted before the comparison.
    QList<int> obtidas(descartadas.begin(), descartadas.end());
    std::sort(obtidas.begin(), obtidas.end());
    QCOMPARE(obtidas, esperadas);
}

void TstNumeracaoItens::excluir_data()
{
    colunas();
    // The extra column holds the row expected to be current after the deletion.
    QTest::addColumn<int>("idAtual");
    QTest::newRow("an item: the followers close the gap")
        << QStringList {"01 G", "01.001 I", "01.002 I", "01.003 I"} << 3
        << QStringList {"01 #1", "01.001 #2", "01.002 #4"} << QString() << 4;
    QTest::newRow("a group with its sub-items, then renumbered")
        << QStringList {"01 G", "01.001 G", "01.001.001 I", "01.001.002 I", "01.002 I", "02 G"} << 2
        << QStringList {"01 #1", "01.001 #5", "02 #6"} << QString() << 5;
    QTest::newRow("a collapsed group takes its hidden sub-items")
        << QStringList {"01 G", "01.001 G", "01.001.001 Ih", "01.001.001.001 Ih", "01.002 G",
               "01.002.001 I"}
        << 2 << QStringList {"01 #1", "01.001 #5", "01.001.001 #6"} << QString() << 5;
    QTest::newRow("the last row: the cursor goes to the row before")
        << QStringList {"01 G", "01.001 I"} << 2 << QStringList {"01 #1"} << QString() << 1;
}

void TstNumeracaoItens::excluir()
{
    // verificar checks the rows and the warning; the deletion is then run again to read the
    // current row.
    verificar(ExcluirItem);
    QFETCH(QStringList, inicio);
    QFETCH(int, id);
    QFETCH(int, idAtual);
    QCOMPARE(ExcluirItem(planilha(inicio), id).idAtual, idAtual);
}

void TstNumeracaoItens::voltarNivel_data()
{
    colunas();
    // Row #6 outdents to 01.003; #7 and #8, its later siblings, become its sub-items, and the old
    // 01.003 (#9) moves to 01.004.
    QTest::newRow("01.002.003 becomes 01.003, its later siblings its sub-items")
        << QStringList {"01 G", "01.001 I", "01.002 G", "01.002.001 I", "01.002.002 I",
               "01.002.003 I", "01.002.004 I", "01.002.005 I", "01.003 I"}
        << 6
        << QStringList {"01 #1", "01.001 #2", "01.002 #3", "01.002.001 #4", "01.002.002 #5",
               "01.003 #6", "01.003.001 #7", "01.003.002 #8", "01.004 #9"}
        << QString();
    QTest::newRow("a level-1 row: the warning, no change")
        << QStringList {"01 G", "01.001 I"} << 1 << QStringList {"01 #1", "01.001 #2"}
        << avisoNivelUm;
    QTest::newRow("a collapsed group takes its hidden sub-items up a level")
        << QStringList {"01 G", "01.001 G", "01.001.001 G", "01.001.001.001 Ih",
               "01.001.001.002 Ih", "01.001.002 I", "02 G"}
        << 3
        << QStringList {"01 #1", "01.001 #2", "01.002 #3", "01.002.001 #4 oculta",
               "01.002.002 #5 oculta", "01.002.003 #6", "02 #7"}
        << QString();
}

void TstNumeracaoItens::voltarNivel()
{
    verificar(VoltarNivel);
}

void TstNumeracaoItens::avancarNivel_data()
{
    colunas();
    // #6 goes under its preceding sibling group 01.002 as that group's next sub-item, and 01.004
    // closes the gap as 01.003.
    QTest::newRow("item 01.003 goes under group 01.002 as 01.002.003")
        << QStringList {"01 G", "01.001 I", "01.002 G", "01.002.001 I", "01.002.002 I", "01.003 I",
               "01.004 I"}
        << 6
        << QStringList {"01 #1", "01.001 #2", "01.002 #3", "01.002.001 #4", "01.002.002 #5",
               "01.002.003 #6", "01.003 #7"}
        << QString();
    QTest::newRow("a level-4 row: the 4-level warning")
        << QStringList {"01 G", "01.001 G", "01.001.001 G", "01.001.001.001 I", "01.001.001.002 I"}
        << 5
        << QStringList {"01 #1", "01.001 #2", "01.001.001 #3", "01.001.001.001 #4",
               "01.001.001.002 #5"}
        << avisoQuatroNiveis;
    QTest::newRow("the first row is never indented")
        << QStringList {"01 G", "02 G"} << 1 << QStringList {"01 #1", "02 #2"} << QString();
    // The row above at the same level is an item, so there is no group of level 2 to go under.
    QTest::newRow("the sibling above is an item: no group of level 2")
        << QStringList {"01 G", "01.001 I", "01.002 I"} << 3
        << QStringList {"01 #1", "01.001 #2", "01.002 #3"}
        << QStringLiteral("Não existe um grupo acima de nível <<2>>, portanto não é possível "
                          "descer mais um nível.");
    QTest::newRow("a group is not the group above itself")
        << QStringList {"01 G", "01.001 G", "01.001.001 I"} << 2
        << QStringList {"01 #1", "01.001 #2", "01.001.001 #3"}
        << QStringLiteral("Não existe um grupo acima de nível <<2>>, portanto não é possível "
                          "descer mais um nível.");
    QTest::newRow("a block that would pass level 4: the 4-level warning")
        << QStringList {"01 G", "01.001 G", "01.002 G", "01.002.001 G", "01.002.001.001 I"} << 3
        << QStringList {"01 #1", "01.001 #2", "01.002 #3", "01.002.001 #4", "01.002.001.001 #5"}
        << avisoQuatroNiveis;
    // 02 and its item become 01.002 and 01.002.001, while 03 closes up to 02.
    QTest::newRow("a level-1 group goes under the one before, later groups keep their level")
        << QStringList {"01 G", "01.001 I", "02 G", "02.001 I", "03 G", "03.001 I"} << 3
        << QStringList {"01 #1", "01.001 #2", "01.002 #3", "01.002.001 #4", "02 #5", "02.001 #6"}
        << QString();
    QTest::newRow("hidden sub-items go one level deeper with their group")
        << QStringList {"01 G", "01.001 G", "01.002 G", "01.002.001 Ih", "01.003 I"} << 3
        << QStringList {"01 #1", "01.001 #2", "01.001.001 #3", "01.001.001.001 #4 oculta",
               "01.002 #5"}
        << QString();
}

void TstNumeracaoItens::avancarNivel()
{
    verificar(AvancarNivel);
}

void TstNumeracaoItens::subir_data()
{
    colunas();
    // Group #4 and its two items take 01.001's place, and the 01.001 block follows as 01.002; each
    // block keeps its inner order.
    QTest::newRow("group 01.002 over group 01.001: blocks exchange, inner numbering kept")
        << QStringList {"01 G", "01.001 G", "01.001.001 I", "01.002 G", "01.002.001 I",
               "01.002.002 I"}
        << 4
        << QStringList {"01 #1", "01.001 #4", "01.001.001 #5", "01.001.002 #6", "01.002 #2",
               "01.002.001 #3"}
        << QString();
    QTest::newRow("first group of its level with none above: nothing moves")
        << QStringList {"01 G", "01.001 G", "01.001.001 I"} << 2
        << QStringList {"01 #1", "01.001 #2", "01.001.001 #3"} << QString();
    QTest::newRow("an item with the item above")
        << QStringList {"01 G", "01.001 I", "01.002 I"} << 3
        << QStringList {"01 #1", "01.001 #3", "01.002 #2"} << QString();
    QTest::newRow("an item under a group: the warning")
        << QStringList {"01 G", "01.001 G", "01.002 I"} << 3
        << QStringList {"01 #1", "01.001 #2", "01.002 #3"} << avisoTroca;
    QTest::newRow("an item next to an item of another level: the warning")
        << QStringList {"01 G", "01.001 G", "01.001.001 I", "01.002 I"} << 4
        << QStringList {"01 #1", "01.001 #2", "01.001.001 #3", "01.002 #4"} << avisoTroca;
    // #7 (03.001) exchanges with #2 (01.001), the previous group of its level, passing over the
    // hidden rows under 02.
    QTest::newRow("a group passes over hidden rows to a group of another parent")
        << QStringList {"01 G", "01.001 G", "02 G", "02.001 Gh", "02.001.001 Ih", "03 G",
               "03.001 G"}
        << 7
        << QStringList {"01 #1", "01.001 #7", "02 #3", "02.001 #4 oculta", "02.001.001 #5 oculta",
               "03 #6", "03.001 #2"}
        << QString();
    QTest::newRow("the first row never moves up")
        << QStringList {"01 G", "02 G"} << 1 << QStringList {"01 #1", "02 #2"} << QString();
}

void TstNumeracaoItens::subir()
{
    verificar(SubirItem);
}

void TstNumeracaoItens::baixar_data()
{
    colunas();
    // The 01.001 block (#2, #3) exchanges with the 01.002 block (#4, #5); the hidden flag stays
    // with row #5.
    QTest::newRow("group over a collapsed group: hidden rows move with their group")
        << QStringList {"01 G", "01.001 G", "01.001.001 I", "01.002 G", "01.002.001 Ih"} << 2
        << QStringList {"01 #1", "01.001 #4", "01.001.001 #5 oculta", "01.002 #2", "01.002.001 #3"}
        << QString();
    QTest::newRow("an item with the item below")
        << QStringList {"01 G", "01.001 I", "01.002 I", "01.003 I"} << 3
        << QStringList {"01 #1", "01.001 #2", "01.002 #4", "01.003 #3"} << QString();
    QTest::newRow("an item above a group: the warning")
        << QStringList {"01 G", "01.001 I", "01.002 G"} << 2
        << QStringList {"01 #1", "01.001 #2", "01.002 #3"} << avisoTroca;
    QTest::newRow("the last row does not move down")
        << QStringList {"01 G", "01.001 I"} << 2 << QStringList {"01 #1", "01.001 #2"} << QString();
}

void TstNumeracaoItens::baixar()
{
    verificar(BaixarItem);
}

void TstNumeracaoItens::numeroMovido_data()
{
    QTest::addColumn<QString>("grupo");
    QTest::addColumn<QString>("numero");
    QTest::newRow("level-1 group") << "01000000000"
                                   << "01990000000";
    QTest::newRow("level-2 group") << "01002000000"
                                   << "01002990000";
    QTest::newRow("level-3 group") << "01002003000"
                                   << "01002003990";
}

void TstNumeracaoItens::numeroMovido()
{
    QFETCH(QString, grupo);
    QFETCH(QString, numero);
    QCOMPARE(NumeroMovidoParaGrupo(grupo), numero);
    // Whatever the group's level, the number returned is exactly one level deeper.
    QCOMPARE(NivelItem(numero), NivelItem(grupo) + 1);
}

void TstNumeracaoItens::moverParaGrupo_data()
{
    QTest::addColumn<QStringList>("inicio");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("idGrupo");
    QTest::addColumn<bool>("recolhido");
    QTest::addColumn<QStringList>("esperado");
    // #5 becomes 01.001.002, placed after 01.001.001, while 01.002 (#4) keeps its number.
    QTest::newRow("into a level-2 group: its last sub-item, level 3")
        << QStringList {"01 G", "01.001 G", "01.001.001 I", "01.002 I", "01.003 I"} << 5 << 2
        << false
        << QStringList {"01 #1", "01.001 #2", "01.001.001 #3", "01.001.002 #5", "01.002 #4"};
    // With recolhido set, the moved row joins the collapsed group as a hidden row.
    QTest::newRow("into a collapsed group: hidden")
        << QStringList {"01 G", "01.001 I", "02 G", "02.001 Ih"} << 2 << 3 << true
        << QStringList {"01 #1", "02 #3", "02.001 #4 oculta", "02.002 #2 oculta"};
    QTest::newRow("into a group above: the rows below keep their place")
        << QStringList {"01 G", "01.001 G", "01.002 I", "01.003 I"} << 4 << 2 << false
        << QStringList {"01 #1", "01.001 #2", "01.001.001 #4", "01.002 #3"};
}

void TstNumeracaoItens::moverParaGrupo()
{
    QFETCH(QStringList, inicio);
    QFETCH(int, id);
    QFETCH(int, idGrupo);
    QFETCH(bool, recolhido);
    QFETCH(QStringList, esperado);
    const ResultadoPlanilha resultado = MoverParaGrupo(planilha(inicio), id, idGrupo, recolhido);
    QCOMPARE(descrever(resultado.linhas), esperado);
    // The moved row stays current.
    QCOMPARE(resultado.idAtual, id);
}

void TstNumeracaoItens::limiteContadores_data()
{
    QTest::addColumn<QStringList>("inicio");
    QTest::addColumn<Comando>("comando");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("aviso");
    // Row 1 is group 01 and rows 2 to 1000 are 01.001 to 01.999.
    const QStringList cheio = QStringList {"01 G"} + subitens("01", 999); // ids 1 to 1000
    const QStringList quaseCheio = QStringList {"01 G"} + subitens("01", 998);
    // Rows 3 to 1001 fill group 01.001, and row 1002 is the only row outside it.
    const QStringList grupoCheio = QStringList {"01 G", "01.001 G"} + subitens("01.001", 999)
        + QStringList {"01.002 I"}; // 01.002 is row 1002
    QStringList noventaENove;
    for (int i = 1; i <= 99; ++i)
        noventaENove.append(QStringLiteral("%1 G").arg(i, 2, 10, QLatin1Char('0')));
    noventaENove.append("99.001 I"); // row 100
    // mid(1) drops 01.001, which is already the group, so 01 ends up with 999 sub-items once the
    // level-3 row is counted in.
    const QStringList outdentCheio = QStringList {"01 G", "01.001 G", "01.001.001 I"}
        + subitens("01", 999).mid(1); // 01.002 ... 01.999
    QTest::newRow("insert after the 999th sub-item: refused")
        << cheio << Comando::Inserir << 1000 << avisoGrupoCheio.arg("01");
    // Inserting at row 501 would shift 01.500 to 01.999 up one, and the last of them would need
    // 01.1000.
    QTest::newRow("insert in a full group: the shift is refused")
        << cheio << Comando::Inserir << 501 << avisoGrupoCheio.arg("01");
    QTest::newRow("insert on a level-1 group with 999 sub-items: refused")
        << cheio << Comando::Inserir << 1 << avisoGrupoCheio.arg("01");
    // Inserting at 01.998 shifts only the last row to 01.999, which still fits.
    QTest::newRow("the 999th sub-item is accepted")
        << quaseCheio << Comando::Inserir << 999 << QString();
    QTest::newRow("indent into a full group: refused naming it")
        << grupoCheio << Comando::Avancar << 1002 << avisoGrupoCheio.arg("01.001");
    QTest::newRow("move into a full group: refused naming it")
        << grupoCheio << Comando::MoverPara2 << 1002 << avisoGrupoCheio.arg("01.001");
    // Outdenting #3 to 01.002 pushes every following sibling up one, so the last would become the
    // 1000th.
    QTest::newRow("outdent that would make a 1000th sibling: refused")
        << outdentCheio << Comando::Voltar << 3 << avisoGrupoCheio.arg("01");
    QTest::newRow("outdent that would make a 100th level-1 row: refused")
        << noventaENove << Comando::Voltar << 100
        << QStringLiteral("A planilha já possui 99 itens de primeiro nível, o máximo permitido; a "
                          "operação não foi efetuada.");
}

// A refused command leaves the sheet as it was; an accepted one gives no number longer than
// 11 characters and none twice.
void TstNumeracaoItens::limiteContadores()
{
    QFETCH(QStringList, inicio);
    QFETCH(Comando, comando);
    QFETCH(int, id);
    QFETCH(QString, aviso);
    const Planilha linhas = planilha(inicio);
    const ResultadoPlanilha resultado = executar(comando, linhas, id);
    QCOMPARE(resultado.aviso, aviso);
    if (!aviso.isEmpty()) {
        // The refused result must equal the input exactly, hidden flags and codes included.
        QCOMPARE(resultado.linhas, linhas);
        return;
    }
    QSet<QString> numeros;
    for (const LinhaPlanilha &linha : resultado.linhas) {
        QCOMPARE(linha.numero.size(), TamanhoNumeroItem);
        QVERIFY2(!numeros.contains(linha.numero), qPrintable(linha.numero));
        numeros.insert(linha.numero);
    }
}

// Every level-1 counter goes up by one, hidden rows too; with a row numbered 99 nothing moves.
void TstNumeracaoItens::liberarPrimeiroGrupo()
{
    const Planilha linhas = planilha({"01 G", "01.001 Gh", "01.001.001 Ih", "02 G", "02.001 I"});
    // Freeing 01 shifts each level-1 block up one, hidden rows included, with the deeper blocks
    // unchanged.
    ResultadoPlanilha resultado = LiberarPrimeiroGrupo(linhas);
    QCOMPARE(descrever(resultado.linhas),
        QStringList({"02 #1", "02.001 #2 oculta", "02.001.001 #3 oculta", "03 #4", "03.001 #5"}));
    QCOMPARE(resultado.aviso, QString());
    const Planilha cheia = planilha({"01 G", "99 G", "99.001 I"});
    // The sheet already uses 99, so the shift is refused and the rows come back untouched.
    resultado = LiberarPrimeiroGrupo(cheia);
    QCOMPARE(resultado.linhas, cheia);
    QCOMPARE(resultado.aviso,
        QStringLiteral("A planilha já possui 99 itens de primeiro nível, o máximo permitido; a "
                       "operação não foi efetuada."));
}

// QTEST_GUILESS_MAIN is enough here, since only functions are run and no window is opened.
QTEST_GUILESS_MAIN(TstNumeracaoItens)
#include "tst_numeracaoitens.moc"
