// The PDF file written straight from the page model. A page's content is a few operators per
// text (its font, colour, place and glyph string) and per shape; the fonts are written once, at
// the end, with the glyphs the pages used.

#include "client/reports/engine/PdfFile.h"

#include "client/reports/engine/Document.h"
#include "client/reports/engine/PdfFont.h"
#include "core/Erro.h"
#include "core/GravacaoArquivo.h"

#include <QDateTime>
#include <QFontMetricsF>

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace vosk::reports {

namespace {

// Thrown when a page holds what this writer does not write; the painter writes the file then.
struct Unsupported
{ };

// A page's content is written into a standard string: its appends are inline, where each of a
// QByteArray's goes through a general insertion.
using Bytes = std::string;

// Writes the integer in decimal with std::to_chars, which ignores the locale; 24 bytes hold any
// qint64, whose longest form (the minimum, with its sign) is 20 characters.
void append(Bytes &out, qint64 v)
{
    char buf[24];
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    out.append(buf, size_t(end - buf));
}

// A number as the file writes it: up to six decimals (the painter's positions are sixty-fourths
// of a unit), no exponent.
void append(Bytes &out, double v)
{
    // The digits are built from the last one backwards and reversed at the end. For example, -1.25
    // gives m = -1250000; the sign is kept apart, whole = 1 and fraction = 250000. The fraction
    // shrinks to 25 with digits = 2, so the buffer is "52.1-", reversed to "-1.25". A value that
    // rounds to zero, such as -0.0000001, comes out as "0" with no sign.
    constexpr qint64 Scale = 1000000;
    qint64 m = qRound64(v * Scale);
    char buf[40];
    int n = 0;
    const bool negative = m < 0;
    if (negative)
        m = -m;
    // The fraction is split off before its trailing zeros are dropped, so a whole number such as
    // 3.0 is written as "3" with no point.
    qint64 fraction = m % Scale, whole = m / Scale;
    int digits = 6;
    // Exactly `digits` digits are written, so leading zeros of the fraction stay: 0.05 gives
    // fraction 5 with digits 2, written "50" backwards and read as "0.05".
    if (fraction) {
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        for (int i = 0; i < digits; ++i, fraction /= 10)
            buf[n++] = char('0' + fraction % 10);
        buf[n++] = '.';
    }
    do {
        buf[n++] = char('0' + whole % 10);
        whole /= 10;
    } while (whole);
    if (negative)
        buf[n++] = '-';
    std::reverse(buf, buf + n);
    out.append(buf, size_t(n));
}

// A position as the painter keeps it: in sixty-fourths of a unit, the rest dropped.
double fixed(double units)
{
    // Truncates toward zero rather than rounding: 100.3 units is 6419.2 sixty-fourths, kept as
    // 6419, so 100.296875.
    return std::trunc(units * 64) / 64;
}

// The file's streams compressed as zlib streams (/FlateDecode) by libdeflate at its fastest
// level: fewer instructions than zlib's fastest level and a smaller file. One compressor
// serves the whole file.
class Compressor
{
public:
    // Level 1 is libdeflate's fastest. A failed allocation throws here, so deflated() always has a
    // compressor to use.
    Compressor()
        : m_compressor(libdeflate_alloc_compressor(1))
    {
        if (!m_compressor)
            throw Erro(QStringLiteral("Não foi possível compactar o conteúdo do arquivo PDF."));
    }
    ~Compressor() { libdeflate_free_compressor(m_compressor); }
    // The class owns the libdeflate handle; a copy would free it twice.
    Compressor(const Compressor &) = delete;
    Compressor &operator=(const Compressor &) = delete;

    QByteArray deflated(std::string_view data)
    {
        // The bound is the largest size the zlib output can take for this input, so the buffer is
        // never too small. A result of 0 therefore means the compression failed, and the buffer is
        // cut down to the bytes actually written.
        const size_t bound = libdeflate_zlib_compress_bound(m_compressor, data.size());
        QByteArray out(qsizetype(bound), Qt::Uninitialized);
        const size_t size
            = libdeflate_zlib_compress(m_compressor, data.data(), data.size(), out.data(), bound);
        if (size == 0)
            throw Erro(QStringLiteral("Não foi possível compactar o conteúdo do arquivo PDF."));
        out.truncate(qsizetype(size));
        return out;
    }

private:
    libdeflate_compressor *m_compressor;
};

// A text of the document information: UTF-16 with its byte-order mark, in hex.
QByteArray infoText(const QString &text)
{
    // Each UTF-16 code unit becomes four uppercase hex digits, so "é" (U+00E9) gives "<FEFF00E9>".
    // A character outside the BMP arrives as its two surrogates and is written as both.
    QByteArray hex = "<FEFF";
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex + '>';
}

// An invalid colour counts as opaque: nothing is painted with it, so there is nothing to blend.
bool opaque(const QColor &c)
{
    return !c.isValid() || c.alpha() == 255;
}

// What only the painter draws, found before anything is written.
bool writable(const Document &document, int from, int to)
{
    // Checks pages from..to inclusive. The first image, rich text, or translucent pen or fill
    // colour sends the whole range to the painter before any byte of the file exists.
    for (int i = from; i <= to; ++i) {
        for (const Primitive &p : document.pages[size_t(i)].items) {
            if (p.kind == Primitive::Kind::Image || p.kind == Primitive::Kind::Rich
                || !opaque(p.color) || !opaque(p.fill))
                return false;
        }
    }
    return true;
}

// The faces of the file, numbered as the pages name them (/F0, /F1...), and the sizes the
// texts use them at.
class Fonts
{
public:
    pdf::SizedFont &of(const QFont &font)
    {
        // Texts in a row usually share a font, so the last one found is tried before the list is
        // scanned.
        if (m_last && m_last->font == font)
            return *m_last;
        for (const auto &sized : m_sized) {
            if (sized->font == font)
                return *(m_last = sized.get());
        }
        // A font that cannot be embedded makes the page unwritable; writeDirectPdf catches this
        // and returns false.
        auto embedded = pdf::EmbeddedFont::of(font);
        if (!embedded)
            throw Unsupported {};
        // Faces are matched by key, so several QFonts (e.g. one face at two sizes) share one
        // embedded face and its /F number.
        int face = 0;
        while (face < int(m_faces.size()) && m_faces[size_t(face)]->key() != embedded->key())
            ++face;
        if (face == int(m_faces.size()))
            m_faces.push_back(std::move(embedded));
        // Each SizedFont is held by unique_ptr, so the addresses that Content keeps and compares
        // stay valid as the vector grows.
        m_sized.push_back(std::make_unique<pdf::SizedFont>(font, *m_faces[size_t(face)], face));
        return *(m_last = m_sized.back().get());
    }
    pdf::EmbeddedFont &face(int i) { return *m_faces[size_t(i)]; }
    int faces() const { return int(m_faces.size()); }

private:
    std::vector<std::unique_ptr<pdf::EmbeddedFont>> m_faces;
    std::vector<std::unique_ptr<pdf::SizedFont>> m_sized;
    pdf::SizedFont *m_last = nullptr;
};

// One page's content stream.
class Content
{
public:
    // The page drawn in the page model's units, downwards from its top-left corner, as the
    // painter draws it on a file of 1200 dots to the inch.
    Content(Fonts &fonts, int pageHeightPt)
        : m_fonts(fonts)
    {
        // With 72/1200 = 0.06 and the second scale, one unit is 0.1 point. The -0.06 and the
        // page-height offset flip y, so the origin is the top-left corner and y grows downwards.
        out.reserve(64 * 1024);
        out = "0.060000000 0 0 -0.060000000 0 ";
        append(out, qint64(pageHeightPt));
        out += " cm\n1.66666666 0 0 1.66666666 0 0 cm\n2 J\n"; // square ends, as the pens
    }

    // The page's operators accumulate here; pageContent returns this string as the page's stream.
    Bytes out;

    void text(const Primitive &p, const QString &text, double xMm);
    void shape(const Primitive &p);
    // Path operators are not allowed inside a BT/ET text object, so shape() closes any open one
    // first. pageContent also calls this at the end of the page.
    void endText()
    {
        if (m_inText)
            out += "ET\n";
        m_inText = false;
    }

private:
    // Converts millimetres to units and leaves a trailing space for the operator that follows.
    void point(double xMm, double yMm)
    {
        append(out, xMm * UnitsPerMm);
        out += ' ';
        append(out, yMm * UnitsPerMm);
        out += ' ';
    }
    void color(const QColor &c, const char *op);
    void fill(const QColor &c);
    void stroke(const QColor &c, double widthMm);
    void ellipse(const QRectF &r);
    void roundRect(const QRectF &r, double radius);

    Fonts &m_fonts;
    bool m_inText = false;
    const pdf::SizedFont *m_font = nullptr;
    double m_spacing = 0;
    int m_size = -1;
    QRgb m_fill = 0, m_stroke = 0;
    bool m_fillSet = false, m_strokeSet = false;
    double m_width = -1;
    // Reused for every text so its buffer's room is kept between calls.
    QByteArray m_glyphs;
};

// Each channel is written as a fraction from 0 to 1 with at most six decimals, followed by the
// operator passed in (" rg\n" for fill, " RG\n" for stroke).
void Content::color(const QColor &c, const char *op)
{
    append(out, c.redF());
    out += ' ';
    append(out, c.greenF());
    out += ' ';
    append(out, c.blueF());
    out += op;
}

void Content::fill(const QColor &c)
{
    // Consecutive texts and shapes of one colour write the colour only once.
    if (m_fillSet && m_fill == c.rgb())
        return;
    color(c, " rg\n");
    m_fill = c.rgb();
    m_fillSet = true;
}

void Content::stroke(const QColor &c, double widthMm)
{
    if (!m_strokeSet || m_stroke != c.rgb()) {
        color(c, " RG\n");
        m_stroke = c.rgb();
        m_strokeSet = true;
    }
    const double width = std::max(0.0, widthMm) * UnitsPerMm; // 0: the thinnest line
    // The width is compared in units exactly as it will be written.
    if (width != m_width) {
        append(out, width);
        out += " w\n";
        m_width = width;
    }
}

void Content::text(const Primitive &p, const QString &text, double xMm)
{
    // An empty text returns before any font lookup, so it never needs an embeddable font.
    if (text.isEmpty())
        return;
    pdf::SizedFont &font = m_fonts.of(p.font);
    // Tf is given the pixel size; a font sized in points reports no pixel size, and its page goes
    // to the painter.
    if (p.font.pixelSize() <= 0)
        throw Unsupported {};
    m_glyphs.resize(0); // keeps its room
    // The encoder fills m_glyphs with the contents of the TJ array; if a text cannot be encoded,
    // the page goes to the painter.
    if (!font.encode(text, m_glyphs))
        throw Unsupported {};
    // One BT stays open across consecutive texts until a shape or the page's end closes it.
    if (!m_inText)
        out += "BT\n";
    m_inText = true;
    // Fonts::of returns one object per distinct QFont, so comparing addresses tells whether the
    // font (face and size) changed. Tc is only reconsidered when the font changes.
    if (&font != m_font) {
        out += "/F";
        append(out, qint64(font.face));
        out += ' ';
        append(out, qint64(p.font.pixelSize()));
        out += " Tf\n";
        if (font.spacing != m_spacing) {
            append(out, font.spacing);
            out += " Tc\n";
            m_spacing = font.spacing;
        }
        m_font = &font;
    }
    fill(p.color);
    // Where the painter puts the text's first glyph: the origin in sixty-fourths of a unit.
    const double ascent = font.ascent;
    // The -1 in the text matrix undoes the page's flipped y, so glyphs stand upright.
    out += "1 0 0 -1 ";
    append(out, fixed(xMm * UnitsPerMm));
    out += ' ';
    // The vertical position is the baseline in units, truncated to sixty-fourths like x.
    append(out, fixed(p.baseline * UnitsPerMm - ascent + ascent));
    out += " Tm [";
    // m_glyphs goes between the brackets unchanged.
    out.append(m_glyphs.constData(), size_t(m_glyphs.size()));
    out += "] TJ\n";
}

void Content::shape(const Primitive &p)
{
    // A line is never filled, whatever its fill colour.
    const bool line = p.kind == Primitive::Kind::Line;
    const bool pen = p.pen && p.color.isValid();
    const bool filled = !line && p.fill.isValid();
    // A shape that paints nothing writes nothing and leaves an open text block open.
    if (!pen && !filled)
        return;
    endText();
    if (filled)
        fill(p.fill);
    if (pen)
        stroke(p.color, p.penWidth);
    // Other shapes are normalized so negative sizes draw the same box. A line keeps its rect's raw
    // direction, from its top-left to its bottom-right corner, which may point up or left.
    const QRectF r = line ? p.rect : p.rect.normalized();
    switch (p.kind) {
    case Primitive::Kind::Line:
        point(r.left(), r.top());
        out += "m ";
        point(r.right(), r.bottom());
        out += "l S\n";
        // A line is already stroked with its own S, so the paint operator below is not reached.
        return;
    case Primitive::Kind::Ellipse:
        ellipse(r);
        break;
    case Primitive::Kind::RoundRect:
        // The radius is capped at half of each side: a 10 by 4 rect with radius 5 gets corners of
        // radius 2.
        roundRect(r, std::min({p.radius, r.width() / 2, r.height() / 2}));
        break;
    default:
        point(r.left(), r.top());
        append(out, r.width() * UnitsPerMm);
        out += ' ';
        append(out, r.height() * UnitsPerMm);
        out += " re ";
        break;
    }
    // B fills (nonzero rule) and strokes, f only fills, S only strokes.
    out += filled && pen ? "B\n" : filled ? "f\n" : "S\n";
}

// Four Bézier quarters.
void Content::ellipse(const QRectF &r)
{
    // 4(√2−1)/3, the control-point distance for a quarter circle approximated by one cubic Bézier.
    constexpr double k = 0.5522847498;
    const double cx = r.center().x(), cy = r.center().y(), rx = r.width() / 2, ry = r.height() / 2;
    // The path starts at the right end of the horizontal axis; each quarter ends where the next
    // one starts, and h closes the path.
    point(cx + rx, cy);
    out += "m ";
    const double q[4][6] = {{cx + rx, cy + k * ry, cx + k * rx, cy + ry, cx, cy + ry},
        {cx - k * rx, cy + ry, cx - rx, cy + k * ry, cx - rx, cy},
        {cx - rx, cy - k * ry, cx - k * rx, cy - ry, cx, cy - ry},
        {cx + k * rx, cy - ry, cx + rx, cy - k * ry, cx + rx, cy}};
    for (const auto &c : q) {
        point(c[0], c[1]);
        point(c[2], c[3]);
        point(c[4], c[5]);
        out += "c ";
    }
    out += "h ";
}

void Content::roundRect(const QRectF &r, double radius)
{
    constexpr double k = 0.5522847498;
    // a is how far each control point sits from its corner along the edge.
    const double a = radius * (1 - k);
    const double l = r.left(), t = r.top(), rt = r.right(), b = r.bottom();
    // Starting just after the top-left corner, each segment draws a straight edge and then the
    // next corner: top-right, bottom-right, bottom-left, then top-left, ending back at the start.
    point(l + radius, t);
    out += "m ";
    const auto segment = [&](double lx, double ly, const std::array<double, 6> &c) {
        point(lx, ly);
        out += "l ";
        point(c[0], c[1]);
        point(c[2], c[3]);
        point(c[4], c[5]);
        out += "c ";
    };
    segment(rt - radius, t, {rt - a, t, rt, t + a, rt, t + radius});
    segment(rt, b - radius, {rt, b - a, rt - a, b, rt - radius, b});
    segment(l + radius, b, {l + a, b, l, b - a, l, b - radius});
    segment(l, t + radius, {l, t + a, l + a, t, l + radius, t});
    out += "h ";
}

Bytes pageContent(const Document &document, int page, Fonts &fonts)
{
    // The page height in whole points places the origin at the top edge.
    Content c(fonts, document.pageLayout.fullRectPoints().height());
    for (const Primitive &item : document.pages[size_t(page)].items) {
        if (item.kind == Primitive::Kind::Text) {
            c.text(item, item.text, item.rect.x());
        } else if (item.kind == Primitive::Kind::Variable) {
            // A variable's text is worked out per page, from that page's index, the page count and
            // the document's complete flag, and placed by its own measured width.
            const QString text
                = variableText(item.variable, page, document.pageCount(), document.complete);
            // The advance is converted to millimetres. For a rect at x 10 that is 50 wide and a
            // text 20 wide, Right gives x = 40 and Center gives x = 25.
            const double w = QFontMetricsF(item.font).horizontalAdvance(text) / UnitsPerMm;
            double x = item.rect.x();
            if (item.align == Align::Right)
                x = item.rect.right() - w;
            else if (item.align == Align::Center)
                x = item.rect.x() + (item.rect.width() - w) / 2;
            c.text(item, text, x);
        } else {
            c.shape(item);
        }
    }
    c.endText();
    return c.out;
}

// The file's objects, numbered as they are reserved, written in any order.
class Objects
{
public:
    explicit Objects(GravacaoArquivo &file)
        : m_file(file)
    {
        // The second line's bytes above 127 mark the file as binary for readers that check.
        write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    }

    // Ids start at 1. An id's offset stays -1 until object() writes it, so ids can be handed out
    // before their objects are written.
    int reserve()
    {
        m_offsets.push_back(-1);
        return int(m_offsets.size());
    }
    QByteArray ref(int id) const { return QByteArray::number(id) + " 0 R"; }

    void object(int id, const QByteArray &body)
    {
        // The offset is taken before writing and feeds the cross-reference table in finish().
        m_offsets[size_t(id - 1)] = m_position;
        write(QByteArray::number(id) + " 0 obj\n" + body + "\nendobj\n");
    }
    void stream(int id, const QByteArray &entries, std::string_view data, bool compress)
    {
        // /Length is the size of the stored bytes, after any compression.
        const QByteArray bytes = compress ? m_compressor.deflated(data)
                                          : QByteArray(data.data(), qsizetype(data.size()));
        object(id,
            "<< /Length " + QByteArray::number(bytes.size())
                + (compress ? " /Filter /FlateDecode" : "") + (entries.isEmpty() ? "" : " ")
                + entries + " >>\nstream\n" + bytes + "\nendstream");
    }
    void finish(int catalog, int info)
    {
        // Each table entry is 20 bytes: a ten-digit offset, the generation, n, and a space and
        // newline. Object 0 is the standard free head entry.
        const qint64 xref = m_position;
        QByteArray t
            = "xref\n0 " + QByteArray::number(m_offsets.size() + 1) + "\n0000000000 65535 f \n";
        for (const qint64 offset : m_offsets)
            t += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        t += "trailer\n<< /Size " + QByteArray::number(m_offsets.size() + 1) + " /Root "
            + ref(catalog) + " /Info " + ref(info) + " >>\nstartxref\n" + QByteArray::number(xref)
            + "\n%%EOF\n";
        write(t);
    }

private:
    void write(const QByteArray &bytes)
    {
        // A short write throws, so m_position always matches the bytes in the file and the offsets
        // stay exact.
        if (m_file.write(bytes) != bytes.size())
            throw Erro(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                           .arg(m_file.fileName(), m_file.errorString()));
        m_position += bytes.size();
    }

    GravacaoArquivo &m_file;
    Compressor m_compressor;
    std::vector<qint64> m_offsets;
    qint64 m_position = 0;
};

void writeFonts(Objects &objects, Fonts &fonts, int resources)
{
    QByteArray names;
    for (int i = 0; i < fonts.faces(); ++i) {
        // Five consecutive ids are reserved per face. The face's objects are written at first,
        // first + 1 and so on, in the order objects(first) returns them.
        const int first = objects.reserve();
        for (int k = 1; k < 5; ++k)
            objects.reserve();
        int id = first;
        for (const pdf::EmbeddedFont::Object &o : fonts.face(i).objects(first)) {
            // An object with no stream data is written as a plain dictionary.
            if (o.stream.isEmpty())
                objects.object(id, o.dictionary);
            else
                objects.stream(id, o.dictionary,
                    std::string_view(o.stream.constData(), size_t(o.stream.size())), o.compress);
            ++id;
        }
        // /Fi names face i, the same number that Content::text writes before Tf.
        names += " /F" + QByteArray::number(i) + ' ' + objects.ref(first);
    }
    // Written after all pages because only then are all the used faces known; the pages already
    // point at this id, which was reserved at the start.
    objects.object(resources, "<< /ProcSet [/PDF /Text] /Font <<" + names + " >> >>");
}

void writeFile(
    const Document &document, GravacaoArquivo &file, int from, int to, const QString &creator)
{
    Objects objects(file);
    // A new Objects gives these ids 1, 2 and 3, so pages can refer to them before they are
    // written.
    const int catalog = objects.reserve(), pages = objects.reserve(), resources = objects.reserve();
    // The paper in whole points, as printers and Qt's writer give it.
    const QRect paper = document.pageLayout.fullRectPoints();
    const QByteArray box = "[0 0 " + QByteArray::number(paper.width()) + ' '
        + QByteArray::number(paper.height()) + ']';
    Fonts fonts;
    QByteArray kids;
    for (int i = from; i <= to; ++i) {
        const int content = objects.reserve(), page = objects.reserve();
        // Each page's content is built before the fonts are written, so the fonts learn every
        // glyph the pages use.
        objects.stream(content, {}, pageContent(document, i, fonts), true);
        objects.object(page,
            "<< /Type /Page /Parent " + objects.ref(pages) + " /MediaBox " + box + " /Resources "
                + objects.ref(resources) + " /Contents " + objects.ref(content) + " >>");
        kids += (kids.isEmpty() ? "" : " ") + objects.ref(page);
    }
    writeFonts(objects, fonts, resources);
    objects.object(pages,
        "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(to - from + 1) + " >>");
    objects.object(catalog, "<< /Type /Catalog /Pages " + objects.ref(pages) + " >>");
    // Reserved last, so its id follows the font objects.
    const int info = objects.reserve();
    objects.object(info,
        "<< /Title " + infoText(document.name) + " /Creator " + infoText(creator)
            + " /CreationDate (D:"
            + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1()
            + ") >>");
    objects.finish(catalog, info);
}

} // namespace

bool writeDirectPdf(
    const Document &document, const QString &fileName, int from, int to, const QString &creator)
{
    // An invalid range, or a page the painter must draw, returns false before the file is opened.
    if (from < 0 || to >= document.pageCount() || from > to || !writable(document, from, to))
        return false;
    GravacaoArquivo file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Erro(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                       .arg(fileName, file.errorString()));
    // Only Unsupported turns into false, after the writing is cancelled. An Erro from a write or
    // from compression propagates to the caller.
    try {
        writeFile(document, file, from, to, creator);
    } catch (const Unsupported &) {
        file.cancelWriting();
        return false;
    }
    // The file is only committed once every object and the trailer were written.
    if (!file.commit())
        throw Erro(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                       .arg(fileName, file.errorString()));
    return true;
}

} // namespace vosk::reports
