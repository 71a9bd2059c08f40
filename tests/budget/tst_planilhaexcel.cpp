/*
 * Writes a budget copy to an .xlsx workbook and reads it back to check its cells, styles, page
 * layout, file naming and refused destinations. MontarCopiaPlanilha turns a company, an
 * undertaking number and name, and an Orcamento into a CopiaPlanilha. GravarPlanilhaExcel writes
 * it, reports progress through a callback and returns an error text, and LerXlsx parses the
 * result. The two-work workbook is built once and shared by the cell and layout tests, which rely
 * on its row order: headings on rows 1 to 4, work 01 on rows 5 to 9, work 02 on rows 10 and 11,
 * and the total on row 12.
 */
#include "tests/budget/LeitorXlsx.h"

#include "client/budget/PlanilhaExcel.h"
#include "client/budget/calc/CopiaPlanilha.h"
#include "core/ArquivoComum.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace vosk;
using namespace vosk::budget;
using vosk::testes::LerXlsx;
using vosk::testes::PlanilhaXlsx;

namespace {

// Item numbers in column A end with this non-breaking space.
const QString Nbsp = QString(EspacoInseparavel);

// Builds a group row with a sale total and share; the indentation mark defaults to '-', and the
// test work passes '+' for a collapsed group.
LinhaOrcamento grupo(const char *numero, const char *descricao, double total, double percentual,
    QChar identacao = u'-')
{
    LinhaOrcamento l;
    l.numero = QLatin1String(numero);
    l.grupo = true;
    l.descricao = QString::fromUtf8(descricao);
    l.totalVenda = total;
    l.percentual = percentual;
    l.identacao = identacao;
    return l;
}

// Builds an item row on top of grupo, so number, description, totals and mark are set the same
// way; its mark defaults to an empty char rather than '-'.
LinhaOrcamento item(const char *numero, const char *descricao, const char *unidade,
    std::optional<double> quantidade, double preco, double total, double percentual,
    QChar identacao = {})
{
    LinhaOrcamento l = grupo(numero, descricao, total, percentual, identacao);
    l.grupo = false;
    l.unidade = QLatin1String(unidade);
    // The per-unit quantity is a third of the quantity, in step with work 01's multiplier of 3,
    // and an absent quantity stays absent in both fields; the sheet is expected to show the full
    // quantity.
    l.quantidadeUnico = quantidade ? std::optional<double>(*quantidade / 3) : std::nullopt;
    l.quantidade = quantidade;
    l.precoVenda = preco;
    return l;
}

EmpresaCopiaPlanilha empresa()
{
    // Row A2 joins the six fields after the name, putting a hyphen between the fifth and sixth and
    // "CNPJ :" before the last.
    return {QStringLiteral("Secretaria de Obras"), QStringLiteral("Rua A, 10"),
        QStringLiteral("sala 2"), QStringLiteral("Centro"), QStringLiteral("Brevane"),
        QStringLiteral("BV"), QStringLiteral("12.345.678/0001-95")};
}

// Two works; work 01 (multiplier 3) has a description that looks like a formula and a group
// collapsed over its item.
Orcamento duasObras()
{
    Orcamento o;
    ObraOrcamento a, b;
    a.codigo = 1;
    a.fator = 3;
    // Work 01's five rows land on sheet rows 5 to 9; the item without quantity is row 9.
    a.linhas = {grupo("01000000000", "ESTRUTURA", 300, 60),
        item("01001000000", "=1+1", "m3", 3.0, 100, 300, 60),
        grupo("02000000000", "ACABAMENTO", 61.73, 12.35, u'+'),
        item("02001000000", "Pintura", "m2", 1.2345, 50, 61.73, 12.35, u'E'),
        item("02002000000", "Sem quantidade", "", std::nullopt, 0, 0, 0, u'E')};
    b.codigo = 2;
    // Work 02's two rows land on rows 10 and 11.
    b.linhas = {grupo("01000000000", "CANTEIRO", 138.27, 100),
        item("01001000000", "Placa da obra", "un", 1.0, 138.27, 138.27, 100)};
    o.obras = {a, b};
    // The undertaking's total value, expected in F12.
    o.faturamento = 500;
    return o;
}

QString gravar(
    const CopiaPlanilha &copia, const QTemporaryDir &pasta, QList<int> *progresso = nullptr)
{
    // The copy is always written under the file name for undertaking 123 inside the given folder.
    const QString arquivo = ArquivoCopiaPlanilha(pasta.path(), 123);
    // The callback drops progress when no list was passed.
    const QString erro = GravarPlanilhaExcel(copia, arquivo, [progresso](int n) {
        if (progresso)
            progresso->append(n);
    });
    // One string carries both outcomes: the file's path on success, the error text otherwise.
    return erro.isEmpty() ? arquivo : erro;
}

const PlanilhaXlsx &copiaDuasObras()
{
    // The function-local static builds the workbook on first use only; the temporary folder is
    // removed when the lambda returns, after LerXlsx has read the file.
    static const PlanilhaXlsx lida = [] {
        QTemporaryDir pasta;
        return LerXlsx(gravar(
            MontarCopiaPlanilha(empresa(), 123, QStringLiteral("Reforma"), duasObras()), pasta));
    }();
    return lida;
}

} // namespace

class TstPlanilhaExcel : public QObject
{
    Q_OBJECT

private slots:
    void celulas_data();
    void celulas();
    void layout();
    void umaObra();
    void nomeDoArquivo();
    void pastaInexistente();
    void fifoNaoSubstituido();
};

// Kind: "texto" a text cell, "numero" a number, "vazia" a blank cell with its borders.
void TstPlanilhaExcel::celulas_data()
{
    QTest::addColumn<QString>("ref");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<bool>("negrito");
    QTest::addColumn<QString>("formato");
    QTest::addColumn<int>("bordas");

    // Money format with two decimals; quantities use "##,##0.00##", which shows up to four.
    const QString moeda = QStringLiteral("##,##0.00");
    QTest::newRow("company name, bold") << "A1"
                                        << "texto"
                                        << "Secretaria de Obras" << true << QString() << 0;
    QTest::newRow("company address and CNPJ")
        << "A2"
        << "texto"
        << "Rua A, 10 sala 2 Centro Brevane-BV CNPJ : 12.345.678/0001-95" << false << QString()
        << 0;
    QTest::newRow("undertaking") << "A3"
                                 << "texto"
                                 << "Empreendimento: 000123 - Reforma" << false << QString() << 0;
    QTest::newRow("heading A") << "A4"
                               << "texto"
                               << "ITEM" << true << QString() << 4;
    QTest::newRow("heading B") << "B4"
                               << "texto"
                               << "DESCRIÇÃO DO ITEM" << true << QString() << 4;
    QTest::newRow("heading G") << "G4"
                               << "texto"
                               << "(%)" << true << QString() << 4;
    // The group number joins work code 01 with the item's first level 01; the trailing zeros of
    // 01000000000 are dropped.
    QTest::newRow("group: work and item number") << "A5"
                                                 << "texto"
                                                 << "01.01" + Nbsp << true << QString() << 4;
    QTest::newRow("group: description bold") << "B5"
                                             << "texto"
                                             << "ESTRUTURA" << true << QString() << 4;
    // Blank cells still carry the table borders and, in columns D and E, the column's number
    // format.
    QTest::newRow("group: no unit") << "C5"
                                    << "vazia" << QString() << false << QString() << 4;
    QTest::newRow("group: no quantity") << "D5"
                                        << "vazia" << QString() << false << "##,##0.00##" << 4;
    QTest::newRow("group: no price") << "E5"
                                     << "vazia" << QString() << false << moeda << 4;
    QTest::newRow("group: total bold") << "F5"
                                       << "numero"
                                       << "300" << true << moeda << 4;
    QTest::newRow("group: share bold") << "G5"
                                       << "numero"
                                       << "60" << true << moeda << 4;
    QTest::newRow("item number") << "A6"
                                 << "texto"
                                 << "01.01.001" + Nbsp << false << QString() << 4;
    // A description that starts with = is written as a text cell, not as a formula.
    QTest::newRow("a description =1+1 stays text") << "B6"
                                                   << "texto"
                                                   << "=1+1" << false << QString() << 4;
    QTest::newRow("item unit") << "C6"
                               << "texto"
                               << "m3" << false << QString() << 4;
    // The full quantity 3 is shown, not the per-unit third.
    QTest::newRow("work quantity (multiplier 3)") << "D6"
                                                  << "numero"
                                                  << "3" << false << "##,##0.00##" << 4;
    QTest::newRow("sale price") << "E6"
                                << "numero"
                                << "100" << false << moeda << 4;
    QTest::newRow("sale total") << "F6"
                                << "numero"
                                << "300" << false << moeda << 4;
    // A collapsed group and the rows hidden under it are copied like any other rows.
    QTest::newRow("collapsed group copied") << "B7"
                                            << "texto"
                                            << "ACABAMENTO" << true << QString() << 4;
    QTest::newRow("row hidden under it copied") << "B8"
                                                << "texto"
                                                << "Pintura" << false << QString() << 4;
    QTest::newRow("four decimals of quantity") << "D8"
                                               << "numero"
                                               << "1.2345" << false << "##,##0.00##" << 4;
    // A missing quantity leaves a blank cell that keeps the quantity format.
    QTest::newRow("an item without quantity")
        << "D9"
        << "vazia" << QString() << false << "##,##0.00##" << 4;
    // Row 11 holds work 02's item, its number starting with code 02.
    QTest::newRow("second work's item") << "A11"
                                        << "texto"
                                        << "02.01.001" + Nbsp << false << QString() << 4;
    QTest::newRow("total row: no item") << "A12"
                                        << "vazia" << QString() << false << QString() << 4;
    QTest::newRow("total row: caption") << "B12"
                                        << "texto"
                                        << "TOTAL DO ORÇAMENTO" << true << QString() << 4;
    // F12 shows the undertaking's total value, and G12 shows a share of 100.
    QTest::newRow("total row: undertaking's value") << "F12"
                                                    << "numero"
                                                    << "500" << true << moeda << 4;
    QTest::newRow("total row: 100") << "G12"
                                    << "numero"
                                    << "100" << true << moeda << 4;
}

void TstPlanilhaExcel::celulas()
{
    QFETCH(QString, ref);
    QFETCH(QString, tipo);
    QFETCH(QString, valor);
    QFETCH(bool, negrito);
    QFETCH(QString, formato);
    QFETCH(int, bordas);

    const PlanilhaXlsx &p = copiaDuasObras();
    QVERIFY2(p.erro.isEmpty(), qPrintable(p.erro));
    // The last row is 12, so nothing follows the total row.
    QCOMPARE(p.ultimaLinha, 12);
    QVERIFY2(p.celulas.contains(ref), qPrintable(ref));
    const testes::CelulaXlsx &c = p.celulas.value(ref);
    // Text may be stored as a shared or an inline string; a blank cell has no type.
    if (tipo == QLatin1String("texto"))
        QVERIFY2(c.tipo == QLatin1String("s") || c.tipo == QLatin1String("inlineStr"),
            qPrintable(c.tipo));
    else if (tipo == QLatin1String("numero"))
        QCOMPARE(c.tipo, QStringLiteral("n"));
    else
        QCOMPARE(c.tipo, QString());
    QCOMPARE(c.valor, valor);
    QCOMPARE(c.estilo.negrito, negrito);
    QCOMPARE(c.estilo.formato, formato);
    QCOMPARE(c.estilo.bordas, bordas);
    // Every checked cell is Arial 10, headings and blanks included.
    QCOMPARE(c.estilo.fonte, QStringLiteral("Arial"));
    QCOMPARE(c.estilo.tamanho, 10.0);
}

void TstPlanilhaExcel::layout()
{
    const PlanilhaXlsx &p = copiaDuasObras();
    QVERIFY2(p.erro.isEmpty(), qPrintable(p.erro));
    QCOMPARE(p.nomeFolha, QStringLiteral("Orçamento"));
    // Widths in characters; the file holds them with the cell padding added.
    const QList<int> larguras {18, 60, 6, 10, 16, 16, 7};
    // Columns are numbered from 1; int() truncates the stored width to whole characters.
    for (int c = 1; c <= 7; ++c)
        QCOMPARE(int(p.larguras.value(c)), larguras.at(c - 1));
    QCOMPARE(p.orientacao, QStringLiteral("landscape"));
    // All four page margins are 0.5.
    for (const char *m : {"left", "right", "top", "bottom"})
        QCOMPARE(p.margens.value(QLatin1String(m)), QStringLiteral("0.5"));

    const auto estilo
        = [&p](const char *ref) { return p.celulas.value(QLatin1String(ref)).estilo; };
    // Only the heading row is filled grey and centred; group rows have no fill.
    QCOMPARE(estilo("A4").preenchimento, QStringLiteral("FFC0C0C0"));
    QCOMPARE(estilo("A4").alinhamento, QStringLiteral("center"));
    QCOMPARE(estilo("A5").preenchimento, QString());
    // The heading text on rows 1 to 3 does not wrap, while table cells do.
    QVERIFY(!estilo("A1").quebra);
    QVERIFY(!estilo("A3").quebra);
    QVERIFY(estilo("A6").quebra);
    QVERIFY(estilo("B6").quebra);
    // The number column aligns left, the unit centred, and the four number columns right.
    QCOMPARE(estilo("A6").alinhamento, QStringLiteral("left"));
    QCOMPARE(estilo("C6").alinhamento, QStringLiteral("center"));
    for (const char *ref : {"D6", "E6", "F6", "G6"})
        QCOMPARE(estilo(ref).alinhamento, QStringLiteral("right"));
}

// One work: column A is 15 wide and its numbers carry no work code; the progress counts every
// budget row.
void TstPlanilhaExcel::umaObra()
{
    Orcamento o;
    ObraOrcamento obra;
    obra.codigo = 7;
    obra.linhas = {grupo("01000000000", "SERVIÇOS", 10, 100),
        item("01002005000", "Item", "un", 1.0, 10, 10, 100)};
    o.obras = {obra};
    o.faturamento = 10;
    QTemporaryDir pasta;
    QList<int> progresso;
    const PlanilhaXlsx p = LerXlsx(
        gravar(MontarCopiaPlanilha(empresa(), 5, QStringLiteral("X"), o), pasta, &progresso));
    QVERIFY2(p.erro.isEmpty(), qPrintable(p.erro));
    // With one work, column A narrows from 18 to 15.
    QCOMPARE(int(p.larguras.value(1)), 15);
    QCOMPARE(p.celulas.value(QStringLiteral("A5")).valor, "01" + Nbsp);
    // 01002005000 is shown as 01.002.005, with its trailing zeros dropped.
    QCOMPARE(p.celulas.value(QStringLiteral("A6")).valor, "01.002.005" + Nbsp);
    // The total row follows straight on, as row 7.
    QCOMPARE(p.celulas.value(QStringLiteral("F7")).valor, QStringLiteral("10"));
    // The callback receives 1 and then 2, once per budget row.
    QCOMPARE(progresso, (QList<int> {1, 2}));
}

// Every copy is a new workbook: a name already taken gets a number.
void TstPlanilhaExcel::nomeDoArquivo()
{
    QTemporaryDir pasta;
    const QString primeiro = ArquivoCopiaPlanilha(pasta.path(), 42);
    QCOMPARE(primeiro, pasta.filePath(QStringLiteral("Orcamento 000042.xlsx")));
    // Creating the first name makes the next call pick the numbered one.
    QFile(primeiro).open(QIODevice::WriteOnly);
    QCOMPARE(ArquivoCopiaPlanilha(pasta.path(), 42),
        pasta.filePath(QStringLiteral("Orcamento 000042 (2).xlsx")));
}

void TstPlanilhaExcel::pastaInexistente()
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("nao/existe/Orcamento.xlsx"));
    // An empty copy is enough; the write fails because the folders do not exist.
    const QString erro = GravarPlanilhaExcel(CopiaPlanilha {}, arquivo);
    QVERIFY2(
        erro.startsWith(QStringLiteral("Não foi possível gravar a planilha")), qPrintable(erro));
    // A failed write leaves no file behind.
    QVERIFY(!QFile::exists(arquivo));
}

// A FIFO chosen as the copy's file is refused with its reason and stays a FIFO.
void TstPlanilhaExcel::fifoNaoSubstituido()
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("Orcamento.xlsx"));
    // mkfifo returns 0 on success, placing the FIFO where the copy would go.
    QCOMPARE(::mkfifo(QFile::encodeName(arquivo).constData(), 0600), 0);
    // The refusal is exactly the message MensagemDestinoEspecial gives for that path.
    QCOMPARE(
        GravarPlanilhaExcel(CopiaPlanilha {}, arquivo), vosk::MensagemDestinoEspecial(arquivo));
    // Brace-initialized so every field starts at zero.
    struct stat estado
    { };
    // stat succeeds, and S_ISFIFO shows the FIFO was not replaced by a regular file.
    QCOMPARE(::stat(QFile::encodeName(arquivo).constData(), &estado), 0);
    QVERIFY(S_ISFIFO(estado.st_mode));
}

// Runs the slots without creating any Qt application object.
QTEST_APPLESS_MAIN(TstPlanilhaExcel)

#include "tst_planilhaexcel.moc"
