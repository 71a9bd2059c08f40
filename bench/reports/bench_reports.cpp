// The report engine on a budget-like layout: 5,000 rows in three group levels (work, group,
// subgroup), a subreport of five composition rows in every group's footer, shaded rows, a
// memo that wraps now and then, page header with a logo and "Página N de M". Prints the time
// to the first page of the preview (laid out and drawn on screen), the whole layout, the PDF
// file and the pages per second.

#include "client/reports/engine/DataSource.h"
#include "client/reports/engine/Devices.h"
#include "client/reports/engine/Report.h"
#include "core/Decimal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>

using namespace vosk;
using namespace vosk::reports;

namespace {

// Wraps a Decimal built from an integer count of units and a scale in a QVariant, so the rows of a
// TableSource can carry it. The total below multiplies a scale-4 quantity by a scale-2 price,
// giving scale 6, and divides by 10000 to bring it back to scale 2. For n = 0: 12345 × 98765 =
// 1219253925, and integer division gives 121925, so the remainder is truncated, not rounded.
QVariant dec(qint64 unidades, int escala)
{
    return QVariant::fromValue(Decimal {unidades, escala});
}

// Owns both tables and the report that points into them. The data source pointers and the lambdas
// capturing this refer to this object's own members, so an Orcamento must stay where it was built
// and not be copied or moved.
struct Orcamento
{
    TableSource linhas {{"obra", "grupo", "subgrupo", "item", "descricao", "unidade", "quantidade",
        "preco", "total"}};
    // One table shared by every group footer's subreport at all three levels; it is refilled
    // before each footer prints.
    TableSource composicao {{"codigo", "descricao", "quantidade", "custo"}};
    Report r;
    // Flips on each detail row to alternate the shading. It lives in the object, so each new
    // Orcamento starts its first row white.
    bool branca = true;

    Orcamento()
    {
        // n counts rows from 0 across 5 works × 10 groups × 10 subgroups × 10 items, giving 5000
        // rows.
        int n = 0;
        for (int o = 1; o <= 5; ++o) {
            for (int g = 1; g <= 10; ++g) {
                for (int s = 1; s <= 10; ++s) {
                    for (int i = 1; i <= 10; ++i, ++n) {
                        QString descricao = QStringLiteral("Serviço %1 de pavimentação, drenagem e "
                                                           "obras de arte correntes")
                                                .arg(n);
                        // Rows with n a multiple of 7, starting with row 0, get the longer text
                        // that makes the memo wrap: 715 of the 5000 rows.
                        if (n % 7 == 0)
                            descricao += QStringLiteral(", incluindo escavação, carga, transporte "
                                                        "e descarga do material em bota-fora");
                        linhas.addRow({o, g, s,
                            QStringLiteral("%1.%2.%3.%4")
                                .arg(o, 2, 10, QLatin1Char('0'))
                                .arg(g)
                                .arg(s)
                                .arg(i),
                            descricao, QStringLiteral("m3"), dec(12345 + n, 4), dec(98765 + n, 2),
                            dec((12345 + n) * (98765 + n) / 10000, 2)});
                    }
                }
            }
        }
        // Runs after the rows are filled, so the report is wired to a complete table.
        montar();
    }

    void montar()
    {
        r.setPaper(QPageSize::A4, QPageLayout::Landscape);
        r.documentName = QStringLiteral("Planilha orçamentária");
        r.dataSource = &linhas;
        // Full printable width for the strips and shading, in the same units as the 297 used for
        // A4's long side in main.
        const double w = 284.3;
        // A plain filled image gives the header an image item to draw without reading a file.
        QImage logo(131, 40, QImage::Format_RGB32);
        logo.fill(QColor(30, 90, 40));
        Image *img = r.pageHeader.addImage(0, 0, 34.6, 10.6);
        img->image = logo;
        // Tall enough to hold the logo, the two text lines and the column-title strip, which runs
        // from 18.5 to 23.5.
        r.pageHeader.height = 24;
        Text *empresa
            = r.pageHeader.addText(36, 0, 120, 4.5, QStringLiteral("SECRETARIA DE OBRAS"));
        empresa->font.setBold(true);
        r.pageHeader.addText(36, 4.5, 150, 4,
            QStringLiteral("Rua A, 10 Centro Cidade-SP CNPJ : 12.345.678/0001-95"));
        Text *titulo = r.pageHeader.addText(
            w - 120, 0, 120, 5, QStringLiteral("PLANILHA ORÇAMENTÁRIA DO EMPREENDIMENTO"));
        titulo->align = Align::Right;
        r.pageHeader.addVariable(w - 44, 5, 44, 4, SystemVariable::Kind::PrintDateTime)->align
            = Align::Right;
        r.pageHeader.addShape(0, 18.5, w, 5, QColor(190, 205, 194), QColor(190, 205, 194));
        const char *titulos[] = {"ITEM", "DESCRIÇÃO", "UN", "QTD", "PREÇO UNIT", "VALOR TOTAL"};
        // These column positions match the x of the detail fields laid out below, so each title
        // sits over its own column.
        const double x[] = {1, 25, 160, 175, 205, 240};
        for (int i = 0; i < 6; ++i)
            r.pageHeader.addText(x[i], 19, 30, 4, QString::fromUtf8(titulos[i]))
                ->font.setBold(true);

        r.pageFooter.height = 5;
        r.pageFooter.addShape(0, 0.5, w, 4.5, QColor(190, 205, 194), QColor(190, 205, 194));
        r.pageFooter.addText(1, 1, 90, 3.5, QStringLiteral("VOSK - Orçamento de Obras de Brevane"));
        r.pageFooter.addVariable(w / 3, 1, w / 3, 3.5, SystemVariable::Kind::PageNoDesc)->align
            = Align::Center;

        const char *chaves[] = {"obra", "grupo", "subgrupo"};
        // Each key gets a group whose header prints the key and whose footer sums "total". The
        // footer's Calc is tied to its own group through &g.
        for (int nivel = 0; nivel < 3; ++nivel) {
            Group &g = r.addGroup(QString::fromLatin1(chaves[nivel]));
            g.header.height = 4.5;
            Text *t = g.header.addField(
                1, 0.5, 100, 4, QString::fromLatin1(chaves[nivel]), QStringLiteral("00"));
            t->font.setBold(true);
            g.footer.height = 4.5;
            g.footer.addText(100, 0.5, 60, 4, QStringLiteral("TOTAL"));
            Calc *c
                = g.footer.addCalc(230, 0.5, 50, 4, Calc::Kind::Sum, QStringLiteral("total"), &g);
            c->displayFormat = QStringLiteral("##,##0.00");
            c->align = Align::Right;
            c->font.setBold(true);
            SubReport *sub = g.footer.addSubReport(20, 4.5, 200, 4);
            Section &s = sub->section();
            s.dataSource = &composicao;
            s.title.height = 4;
            s.title.addText(0, 0, 100, 4, QStringLiteral("COMPOSIÇÃO SINTÉTICA"))
                ->font.setBold(true);
            s.detail.height = 4;
            s.detail.addField(0, 0, 20, 4, QStringLiteral("codigo"), QStringLiteral("00000"));
            s.detail.addField(22, 0, 120, 4, QStringLiteral("descricao"));
            s.detail
                .addField(
                    145, 0, 25, 4, QStringLiteral("quantidade"), QStringLiteral("##,##0.0000"))
                ->align
                = Align::Right;
            s.detail.addField(172, 0, 25, 4, QStringLiteral("custo"), QStringLiteral("##,##0.00"))
                ->align
                = Align::Right;
            // Clearing first keeps each footer's subreport at five rows. Without it, rows would
            // pile up from footer to footer.
            g.footer.beforePrint = [this](Band &) {
                composicao.clear();
                for (int i = 1; i <= 5; ++i)
                    composicao.addRow({i, QStringLiteral("Insumo %1 da composição").arg(i),
                        dec(15000 * i, 4), dec(2500 * i, 2)});
            };
        }

        r.detail.height = 4.5;
        Shape *sombra = r.detail.addShape(0, 0, w, 4.5, Qt::white, Qt::white);
        // The shade stretches with the band, so a row grown by a wrapped memo stays fully shaded.
        sombra->stretchWithBand = true;
        sombra->beforePrint = [this](Item &i) {
            auto &s = static_cast<Shape &>(i);
            s.brush = s.pen = branca ? QColor(Qt::white) : QColor(238, 242, 239);
            branca = !branca;
        };
        r.detail.addField(1, 0.5, 23, 4, QStringLiteral("item"));
        r.detail.addMemo(25, 0.5, 133, 4, QStringLiteral("descricao"));
        r.detail.addField(160, 0.5, 12, 4, QStringLiteral("unidade"));
        r.detail
            .addField(175, 0.5, 28, 4, QStringLiteral("quantidade"), QStringLiteral("##,##0.00##"))
            ->align
            = Align::Right;
        r.detail.addField(205, 0.5, 33, 4, QStringLiteral("preco"), QStringLiteral("##,##0.00"))
            ->align
            = Align::Right;
        r.detail.addField(240, 0.5, 43, 4, QStringLiteral("total"), QStringLiteral("##,##0.00"))
            ->align
            = Align::Right;
        // Sums "total" without a group, over every row of the report.
        r.summary.height = 6;
        r.summary.addText(100, 1, 80, 4, QStringLiteral("VALOR TOTAL DO EMPREENDIMENTO ======>>"));
        r.summary.addCalc(230, 1, 50, 4, Calc::Kind::Sum, QStringLiteral("total"))->displayFormat
            = QStringLiteral("##,##0.00");
    }
};

} // namespace

int main(int argc, char *argv[])
{
    // Keeps any platform already set and falls back to offscreen, so the bench runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Holds the PDF and HTML files; they are removed when the directory goes out of scope at the
    // end of main.
    QTemporaryDir pasta;

    // The preview's first page: laid out and drawn at screen size.
    {
        // Uses a separate Orcamento, so the timed full layout below starts from a fresh report and
        // fresh shading state.
        Orcamento o;
        Document d;
        QElapsedTimer t;
        t.start();
        double primeira = -1;
        o.r.layoutInto(d, [&](int pages) {
            if (pages == 1) {
                // The image is 1123 × 794 pixels, A4 landscape at about 96 dpi. The scale 1123/297
                // ≈ 3.78 is pixels per unit of the 297 side.
                QImage tela(1123, 794, QImage::Format_ARGB32_Premultiplied);
                tela.fill(Qt::white);
                QPainter p(&tela);
                drawPage(p, d, 0, 1123 / 297.0);
                // The time is taken after the first page is both laid out and drawn. If the
                // callback never sees one page, it stays -1.
                primeira = t.nsecsElapsed() / 1e9;
            }
            return true;
        });
        std::printf("primeira página da visualização: %.3f s\n", primeira);
    }

    Orcamento o;
    QElapsedTimer t;
    t.start();
    const auto d = o.r.layout();
    const double layout = t.nsecsElapsed() / 1e9;
    t.restart();
    // With a file name as argument the PDF stays there, to be looked at.
    writePdf(*d,
        argc > 1 ? QString::fromLocal8Bit(argv[1])
                 : pasta.filePath(QStringLiteral("orcamento.pdf")));
    // The pages-per-second figure counts only layout plus PDF. For example, 1000 pages in 2.5 s
    // gives 400 pages/s. The HTML time is reported apart.
    const double pdf = t.nsecsElapsed() / 1e9;
    t.restart();
    writeHtml(*d, pasta.filePath(QStringLiteral("orcamento.html")));
    const double html = t.nsecsElapsed() / 1e9;
    std::printf("%d linhas, %d páginas\n", o.linhas.rowCount(), d->pageCount());
    std::printf("paginação: %.3f s; PDF: %.3f s; total até o PDF: %.3f s (%.0f páginas/s)\n",
        layout, pdf, layout + pdf, d->pageCount() / (layout + pdf));
    std::printf("HTML: %.3f s\n", html);
    return 0;
}
