// A grid over a dataset of 100,000 budget-like rows, offscreen: the time to show it, to sort it
// by a click on a column title (ascending, then descending), to scroll it from top to bottom
// (by the scroll bar in 100 steps, each painted, and page by page with the keyboard), and to
// jump to the last row; and the dataset's index alone, for comparison.

#include "client/data/ClientDataSet.h"
#include "client/data/Ordenacao.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DataSource.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>

#include <cstdio>

using namespace vosk;
using namespace vosk::widgets;
using data::ClientDataSet;
using packet::FieldType;

namespace {

// The dataset's row count.
constexpr int linhas = 100000;

// Size counts only for strings and scale only for numerics.
packet::FieldDef campo(const char *nome, FieldType tipo, int tamanho = 0, int escala = 0)
{
    packet::FieldDef f;
    f.name = QString::fromLatin1(nome);
    f.type = tipo;
    f.size = tamanho;
    f.scale = escala;
    return f;
}

packet::Dataset amostra()
{
    packet::Dataset d;
    d.fields = {campo("ORCA_NR_CODIGO", FieldType::Integer),
        campo("ORCA_NR_ITEM", FieldType::String, 11), campo("FONT_SG_FONTE", FieldType::String, 10),
        campo("SERV_NR_CODIGO", FieldType::Integer),
        campo("ORCA_TX_DESCRICAO", FieldType::String, 250),
        campo("ORCA_SG_UNIDADE", FieldType::String, 4),
        campo("ORCA_QN_QUANTIDADE", FieldType::Numeric, 0, 4),
        campo("ORCA_VL_PRECO_CUSTO", FieldType::Numeric, 0, 2),
        campo("ORCA_VL_TOTAL", FieldType::Numeric, 0, 2),
        campo("ORCA_DT_ALTERACAO", FieldType::Date)};
    static const char *const unidades[] = {"m2", "m3", "un", "kg", "h"};
    // A fixed seed, so each run sorts, scrolls and paints the same values.
    QRandomGenerator gerador(2110);
    d.rows.reserve(linhas);
    for (qint64 n = 0; n < linhas; ++n) {
        // A quantity with 4 decimals and a price with 2: for example 15000 is 1.5000 and 200 is
        // 2.00. Their product has 6 decimals, so dividing by 10000 leaves the total with 2:
        // 3000000 / 10000 = 300, which is 3.00.
        const qint64 quantidade = gerador.bounded(1, 1'000'000);
        const qint64 preco = gerador.bounded(100, 500'000);
        // The item code is two digits of n / 1000 + 1 followed by nine of (n % 1000) * 1000000: n
        // = 1234 gives "02" and "234000000".
        d.rows.push_back({n + 1,
            QStringLiteral("%1%2")
                .arg(n / 1000 + 1, 2, 10, QLatin1Char('0'))
                .arg(n % 1000 * 1000000, 9, 10, QLatin1Char('0')),
            QStringLiteral("VOSK"), qint64(gerador.bounded(1, 20000)),
            QStringLiteral("Serviço de construção nº %1 - execução de alvenaria")
                .arg(gerador.bounded(1, 5000)),
            QString::fromLatin1(unidades[n % 5]), Decimal {quantidade, 4}, Decimal {preco, 2},
            Decimal {quantidade * preco / 10000, 2},
            QDate(2020, 1, 1).addDays(int(gerador.bounded(0, 1500)))});
    }
    return d;
}

double segundos(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

// Clicks the middle of the header section of view column `coluna`, in the header viewport's
// coordinates. The repaint puts painting the sorted rows inside the timing.
void clicarTitulo(DBGrid &grade, int coluna)
{
    QHeaderView *h = grade.horizontalHeader();
    const QPoint ponto(
        h->sectionViewportPosition(coluna) + h->sectionSize(coluna) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, ponto);
    grade.viewport()->repaint();
}

} // namespace

int main(int argc, char **argv)
{
    // Offscreen unless a platform is set, so the benchmark runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    ClientDataSet ds;
    ds.setData(amostra());
    // These formats change the painted text, so each painted cell pays for formatting its number.
    ds.fieldByName(QStringLiteral("ORCA_VL_TOTAL"))->displayFormat = QStringLiteral("#,##0.00");
    ds.fieldByName(QStringLiteral("ORCA_VL_PRECO_CUSTO"))->displayFormat
        = QStringLiteral("#,##0.00");
    ds.fieldByName(QStringLiteral("ORCA_QN_QUANTIDADE"))->displayFormat
        = QStringLiteral("##,##0.00##");
    DataSource fonte(&ds);
    std::printf("%d rows of %d columns\n", ds.recordCount(), ds.fieldCount());

    // Started before the grid is built, so "show" covers construction, the column layout and the
    // first paint.
    QElapsedTimer t;
    t.start();
    DBGrid grade;
    grade.setCorAlternada(corBGR(15725294));
    grade.resize(1280, 800);
    grade.setDataSource(&fonte);
    grade.setLayoutColunas(QStringLiteral(
        "ORCA_NR_ITEM 12 \"Nº Item\"; FONT_SG_FONTE 8 \"Fonte\"; SERV_NR_CODIGO 8 \"Ser/Ins\"; "
        "ORCA_TX_DESCRICAO 60 \"Descrição do Serviço\"; ORCA_SG_UNIDADE 5 \"Unid.\"; "
        "ORCA_QN_QUANTIDADE 12 \"Quant.\"; ORCA_VL_PRECO_CUSTO 12 \"Custo Unit.\"; "
        "ORCA_VL_TOTAL 14 \"Valor de Custo\"; ORCA_DT_ALTERACAO 10 \"Alteração\""));
    grade.show();
    // Until the window is exposed, a repaint may draw nothing, and the time would be too short.
    if (!QTest::qWaitForWindowExposed(&grade))
        return 1;
    grade.viewport()->repaint();
    std::printf("show the grid:                 %.3f s\n", segundos(t));
    // Rows a page holds, by the default row height: a 760-pixel viewport with 20-pixel rows gives
    // 38.
    const int visiveis = grade.viewport()->height() / grade.verticalHeader()->defaultSectionSize();

    t.restart();
    // In the layout, column 0 is the item and column 3 is the description. Column 7 is the total.
    clicarTitulo(grade, 3); // the description: a text index
    std::printf(
        "sort by a title click (text):  %.3f s  (%s)\n", segundos(t), qPrintable(ds.indexName()));
    t.restart();
    // A second click on the same title sorts the other way, and the index name shows which index
    // is in use.
    clicarTitulo(grade, 3);
    std::printf(
        "  second click (descending):   %.3f s  (%s)\n", segundos(t), qPrintable(ds.indexName()));
    t.restart();
    clicarTitulo(grade, 7); // the total: a number index
    std::printf("sort by a title click (number): %.3f s\n", segundos(t));

    // Top to bottom by the scroll bar, every step painted.
    QScrollBar *barra = grade.verticalScrollBar();
    barra->setValue(0);
    t.restart();
    const int passos = 100;
    for (int i = 1; i <= passos; ++i) {
        // The product is computed in qint64 so that maximum() * i cannot overflow int. Step 100
        // lands exactly on the maximum.
        barra->setValue(int(qint64(barra->maximum()) * i / passos));
        grade.viewport()->repaint();
    }
    std::printf("scroll top to bottom, %d painted steps: %.3f s (%.1f ms a step)\n", passos,
        segundos(t), segundos(t) * 1000 / passos);

    // Page by page with the keyboard, every page painted: the dataset follows the cursor.
    grade.setFocus();
    // Starts the cursor at row 0 with the bar at the top, so 200 PageDowns walk from the top.
    // recNo then shows where the dataset followed.
    grade.setCurrentIndex(grade.model()->index(0, 0));
    barra->setValue(0);
    t.restart();
    const int paginas = 200;
    for (int i = 0; i < paginas; ++i) {
        QTest::keyClick(&grade, Qt::Key_PageDown);
        grade.viewport()->repaint();
    }
    std::printf("%d pages down by the keyboard (%d rows a page): %.3f s (%.1f ms a page), row %d\n",
        paginas, visiveis, segundos(t), segundos(t) * 1000 / paginas, ds.recNo());

    t.restart();
    // Ctrl+End jumps to the last row, which recNo then reports.
    QTest::keyClick(&grade, Qt::Key_End, Qt::ControlModifier);
    grade.viewport()->repaint();
    std::printf("Ctrl+End to the last row:      %.3f s, row %d\n", segundos(t), ds.recNo());

    // The dataset's own part of a title click: the index built without the grid.
    grade.setDataSource(nullptr);
    t.restart();
    data::alternarOrdenacao(ds, QStringLiteral("ORCA_TX_DESCRICAO"));
    std::printf("of a text sort, the index alone: %.3f s\n", segundos(t));
    return 0;
}
