// The "HTMLFile" device: one HTML file, each page a box of the paper's size holding its texts,
// shapes, rules and pictures at their places in millimetres. Every text is escaped.

#include "client/reports/engine/Devices.h"
#include "client/reports/engine/Document.h"
#include "core/ArquivoComum.h"
#include "core/Erro.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QTextDocument>

namespace vosk::reports {

namespace {

// Every position and size in the HTML is written in millimetres with two decimals: 3.5 becomes
// "3.50mm".
QString mm(double value)
{
    return QString::number(value, 'f', 2) + QLatin1String("mm");
}

QString css(const QColor &c)
{
    return c.name(QColor::HexRgb);
}

QString box(const QRectF &r)
{
    return QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
        .arg(mm(r.left()), mm(r.top()), mm(r.width()), mm(r.height()));
}

QString fontCss(const QFont &unitFont)
{
    // Unit fonts carry a pixel size of points × 10, so dividing by 10 gives CSS points back: a
    // pixel size of 80 becomes "8.0pt".
    QString s = QStringLiteral("font-family:'%1';font-size:%2pt;")
                    .arg(unitFont.family().toHtmlEscaped(),
                        QString::number(unitFont.pixelSize() / 10.0, 'f', 1));
    if (unitFont.bold())
        s += QLatin1String("font-weight:bold;");
    if (unitFont.italic())
        s += QLatin1String("font-style:italic;");
    if (unitFont.underline())
        s += QLatin1String("text-decoration:underline;");
    return s;
}

QString border(const Primitive &p)
{
    // A border needs both the pen flag and a valid colour; any width under 0.1 mm, including 0 for
    // the thinnest line, is written as 0.1 mm.
    if (!p.pen || !p.color.isValid())
        return QString();
    return QStringLiteral("border:%1 solid %2;").arg(mm(std::max(p.penWidth, 0.1)), css(p.color));
}

// Pictures are written once, as classes, however many pages show them.
class Pictures
{
public:
    // Pictures are keyed by QImage::cacheKey, so copies of one image share a class. A new one is
    // encoded as PNG, put as a base64 data URL into the style sheet, and named i1, i2 and so on,
    // in the order first seen.
    QString classOf(const QImage &image)
    {
        const qint64 key = image.cacheKey();
        auto it = m_classes.find(key);
        if (it != m_classes.end())
            return it.value();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        const QString name = QStringLiteral("i%1").arg(m_classes.size() + 1);
        m_css += QStringLiteral(".%1{background:url(data:image/png;base64,%2) center/100% 100% "
                                "no-repeat}\n")
                     .arg(name, QString::fromLatin1(bytes.toBase64()));
        m_classes.insert(key, name);
        return name;
    }
    const QString &css() const { return m_css; }

private:
    QHash<qint64, QString> m_classes;
    QString m_css;
};

} // namespace

QString toHtml(const Document &document)
{
    // The pictures' style sheet grows while the pages are written, so the body is built first and
    // the head last, when the sheet is complete.
    Pictures pictures;
    QString body;
    const QSizeF paper = document.paperSize();
    for (int page = 0; page < document.pageCount(); ++page) {
        // Each page is a relatively placed div of the paper's size; the ".p div" rule makes every
        // child absolutely placed, so the millimetre boxes below land where the layout put them.
        body += QStringLiteral("<div class=\"p\" style=\"width:%1;height:%2\">\n")
                    .arg(mm(paper.width()), mm(paper.height()));
        for (const Primitive &p : document.pages[size_t(page)].items) {
            switch (p.kind) {
            case Primitive::Kind::Text:
            case Primitive::Kind::Variable: {
                const QString text = p.kind == Primitive::Kind::Text
                    ? p.text
                    : variableText(p.variable, page, document.pageCount(), true);
                QString align;
                if (p.kind == Primitive::Kind::Variable && p.align != Align::Left)
                    align = p.align == Align::Right ? QStringLiteral("text-align:right;")
                                                    : QStringLiteral("text-align:center;");
                // A text gets its measured width (at least 0.1 mm) plus 1 mm, so a 20 mm line is
                // written 21 mm wide. A variable keeps its full rect because it aligns inside it.
                const QRectF r = p.kind == Primitive::Kind::Variable
                    ? p.rect
                    : QRectF(p.rect.left(), p.rect.top(), std::max(p.rect.width(), 0.1) + 1,
                        p.rect.height());
                // line-height equals the box height, so the single line fills its box.
                body += QStringLiteral("<div style=\"%1%2color:%3;line-height:%4;%5\">%6</div>\n")
                            .arg(box(r), fontCss(p.font), css(p.color), mm(p.rect.height()), align,
                                text.toHtmlEscaped());
                break;
            }
            case Primitive::Kind::Rect:
            case Primitive::Kind::RoundRect:
            case Primitive::Kind::Ellipse: {
                QString style = box(p.rect) + border(p);
                if (p.fill.isValid())
                    style += QStringLiteral("background:%1;").arg(css(p.fill));
                if (p.kind == Primitive::Kind::Ellipse)
                    style += QLatin1String("border-radius:50%;");
                else if (p.kind == Primitive::Kind::RoundRect)
                    style += QStringLiteral("border-radius:%1;").arg(mm(p.radius));
                body += QStringLiteral("<div style=\"%1\"></div>\n").arg(style);
                break;
            }
            case Primitive::Kind::Line: {
                // A zero-width line is vertical and drawn as a left border, any other as a top
                // border; normalized() turns a line given upward or leftward into a box of
                // positive size.
                const bool vertical = p.rect.width() == 0;
                const QString side
                    = vertical ? QStringLiteral("border-left") : QStringLiteral("border-top");
                body += QStringLiteral("<div style=\"%1%2:%3 solid %4\"></div>\n")
                            .arg(box(p.rect.normalized()), side, mm(std::max(p.penWidth, 0.1)),
                                css(p.color));
                break;
            }
            case Primitive::Kind::Image:
                body += QStringLiteral("<div class=\"%1\" style=\"%2\"></div>\n")
                            .arg(pictures.classOf(p.image), box(p.rect));
                break;
            case Primitive::Kind::Rich:
                // Rich text is written as its escaped plain text only, with pre-wrap so that its
                // line breaks stay; its formatting is not carried over.
                if (p.document) {
                    body += QStringLiteral("<div style=\"%1white-space:pre-wrap\">%2</div>\n")
                                .arg(box(p.rect), p.document->toPlainText().toHtmlEscaped());
                }
                break;
            }
        }
        body += QLatin1String("</div>\n");
    }
    // In print, page-break-after gives one sheet per page and drops the grey backdrop and margins
    // used for viewing on screen.
    return QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>%1</title>\n<style>\n"
        "body{background:#888;margin:0;padding:8px}\n"
        ".p{position:relative;background:#fff;margin:0 auto 8px;overflow:hidden}\n"
        ".p div{position:absolute;white-space:pre;box-sizing:border-box}\n"
        "@media print{body{background:none;padding:0}"
        ".p{margin:0;page-break-after:always}}\n%2</style>\n</head>\n<body>\n%3"
        "</body>\n</html>\n")
        .arg(document.name.toHtmlEscaped(), pictures.css(), body);
}

void requireWritableFile(const QString &fileName)
{
    ExigirDestinoComum(fileName);
}

void writeHtml(const Document &document, const QString &fileName)
{
    // The name is checked before the file is opened, and the HTML is built only once the file is
    // open.
    requireWritableFile(fileName);
    // Judged on what is opened: a FIFO or a device put at the name since is refused, not written.
    const std::unique_ptr<QFile> file = AbrirDestinoComum(fileName);
    const QByteArray html = toHtml(document).toUtf8();
    // A short write or a failed flush both end in an Erro naming the file.
    if (file->write(html) != html.size() || !file->flush())
        throw Erro(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(fileName));
}

} // namespace vosk::reports
