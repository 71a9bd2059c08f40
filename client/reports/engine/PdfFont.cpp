/*
 * Turns a TrueType face into the objects a PDF file embeds, and turns text into the glyph strings
 * that draw it. EmbeddedFont maps characters to glyphs and records each glyph used and its
 * advance. At the end it builds, from the face's own tables, a subset font file, a widths array
 * and a ToUnicode map, and objects() wraps them in five numbered objects. SizedFont wraps one
 * EmbeddedFont at one size and caches a TJ element for each character: the glyph in hex and, where
 * needed, the correction that puts the next glyph where Qt's text layout puts it. Only glyphs
 * looked up through glyph() are recorded in m_used, and subset(), widths() and toUnicode() read
 * that set, so every text must be encoded before objects() is called.
 */
#include "client/reports/engine/PdfFont.h"

#include "client/reports/engine/TextMeasure.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QTextLayout>

#include <cmath>
#include <cstring>

#include <set>

namespace vosk::reports::pdf {

namespace {

// Marks a slot of m_glyphOf that has not been looked up yet. No stored glyph can equal it, because
// glyph() keeps only indexes up to 0xFFFF.
constexpr quint32 NotLookedUp = 0xFFFFFFFF;

// Reads a big-endian 16-bit value, the byte order of TrueType tables. A read past the end yields
// 0, so short or missing tables read as zeros instead of failing.
quint16 u16(const QByteArray &b, qsizetype at)
{
    return at + 2 <= b.size() ? quint16((uchar(b[at]) << 8) | uchar(b[at + 1])) : 0;
}

// Built from two 16-bit reads, so a value lying partly past the end gets 0 for its missing half.
quint32 u32(const QByteArray &b, qsizetype at)
{
    return (quint32(u16(b, at)) << 16) | u16(b, at + 2);
}

void put16(QByteArray &b, quint16 v)
{
    b += char(v >> 8);
    b += char(v & 0xFF);
}

void put32(QByteArray &b, quint32 v)
{
    put16(b, quint16(v >> 16));
    put16(b, quint16(v & 0xFFFF));
}

// Overwrites four bytes at `at` in big-endian order, and the caller must keep them in range.
void set32(QByteArray &b, qsizetype at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (24 - 8 * i)) & 0xFF);
}

// Tables in the font file start on four-byte boundaries, and checksums sum whole 32-bit words, so
// both need this zero padding.
void pad4(QByteArray &b)
{
    while (b.size() % 4)
        b += '\0';
}

// The directory checksum: the big-endian words of the zero-padded table summed with 32-bit
// wraparound. A 6-byte table, for example, is summed as two words, the second ending in two zero
// bytes.
quint32 checksum(const QByteArray &table)
{
    QByteArray padded = table;
    pad4(padded);
    quint32 sum = 0;
    for (qsizetype i = 0; i < padded.size(); i += 4)
        sum += u32(padded, i);
    return sum;
}

// The glyphs a composite glyph is made of.
void components(const QByteArray &glyph, std::vector<quint32> &out)
{
    // A negative contour count in the first signed 16-bit value marks a composite glyph. Simple
    // and empty glyphs add nothing, and component records start after the 10-byte glyph header.
    if (glyph.size() < 10 || qint16(u16(glyph, 0)) >= 0)
        return;
    qsizetype at = 10;
    for (;;) {
        const quint16 flags = u16(glyph, at);
        out.push_back(u16(glyph, at + 2));
        // Skips the flags and the glyph index, then the two arguments: 4 bytes when flag 0x0001
        // says they are words, 2 when they are bytes. The transform that follows is one scale
        // (0x0008), x and y scales (0x0040) or a 2x2 matrix (0x0080).
        at += 4 + ((flags & 0x0001) ? 4 : 2);
        if (flags & 0x0008)
            at += 2;
        else if (flags & 0x0040)
            at += 4;
        else if (flags & 0x0080)
            at += 8;
        // Flag 0x0020 says another component follows. The size check stops the loop at the end of
        // the data.
        if (!(flags & 0x0020) || at >= glyph.size())
            return;
    }
}

// Writes four uppercase hex digits from the last one, taking only the low 16 bits. For example, 38
// gives "0026".
QByteArray hex4(quint32 v)
{
    static const char digits[] = "0123456789ABCDEF";
    QByteArray h(4, '0');
    for (int i = 3; i >= 0; --i, v >>= 4)
        h[i] = digits[v & 0xF];
    return h;
}

// A number for the file: up to two decimals, no exponent.
QByteArray number(double v)
{
    // Trailing zeros and then the point are chopped while a point remains: 12.50 gives "12.5" and
    // 3.00 gives "3", while "100" keeps its zeros.
    QByteArray s = QByteArray::number(v, 'f', 2);
    while (s.contains('.') && (s.endsWith('0') || s.endsWith('.')))
        s.chop(1);
    return s;
}

} // namespace

std::unique_ptr<EmbeddedFont> EmbeddedFont::of(const QFont &font)
{
    // Underline, strike-out, overline, word spacing, stretching and any letter spacing other than
    // a 100% percentage are refused. An absolute spacing of any nonzero value is refused too.
    if (font.underline() || font.strikeOut() || font.overline() || font.wordSpacing() != 0
        || (font.stretch() != QFont::AnyStretch && font.stretch() != QFont::Unstretched)
        || (font.letterSpacing() != 0
            && (font.letterSpacingType() == QFont::AbsoluteSpacing || font.letterSpacing() != 100)))
        return nullptr;
    // fromFont resolves the face Qt would use for Latin text. Only faces with glyf and loca tables
    // can be subset below.
    const QRawFont raw = QRawFont::fromFont(font, QFontDatabase::Latin);
    if (!raw.isValid() || raw.fontTable("glyf").isEmpty() || raw.fontTable("loca").isEmpty())
        return nullptr;
    // A face its maker does not let files carry (or only as bitmaps) is drawn by the painter.
    const quint16 fsType = u16(raw.fontTable("OS/2"), 8);
    // fsType sits at offset 8 of OS/2. A missing OS/2 table reads as 0 and passes.
    if ((fsType & 0x000F) == 0x0002 || (fsType & 0x0200))
        return nullptr;
    // A bold or slanted style the font has no face for is made up by the painter.
    if (font.weight() >= QFont::DemiBold && raw.weight() < QFont::DemiBold)
        return nullptr;
    if (font.style() != QFont::StyleNormal && raw.style() == QFont::StyleNormal)
        return nullptr;
    // Built with new because the constructor is private.
    return std::unique_ptr<EmbeddedFont>(new EmbeddedFont(raw));
}

EmbeddedFont::EmbeddedFont(const QRawFont &raw)
    : m_raw(raw)
    , m_glyphOf(0x10000, NotLookedUp)
{
    // Only the bounding box in objects() still needs scaling, because it comes from the head table
    // in font units.
    m_raw.setPixelSize(1000); // widths and metrics in thousandths of the em
}

// Family, style name, weight and style, with no size in it, so QFonts of any size that resolve to
// one face give the same key.
QString EmbeddedFont::key(const QRawFont &raw)
{
    return raw.familyName() + QLatin1Char('/') + raw.styleName() + QLatin1Char('/')
        + QString::number(raw.weight()) + QLatin1Char('/') + QString::number(int(raw.style()));
}

quint32 EmbeddedFont::glyph(QChar c)
{
    // The vector has 0x10000 slots, one for every UTF-16 unit.
    quint32 &glyph = m_glyphOf[c.unicode()];
    if (glyph == NotLookedUp) {
        const QList<quint32> glyphs = m_raw.glyphIndexesForString(QString(c));
        // A character that maps to several glyphs, to none, or to an index over 0xFFFF (which
        // cannot be written as four hex digits) is stored as 0. The result is cached either way,
        // so each unit is looked up once.
        glyph = glyphs.size() == 1 && glyphs.front() <= 0xFFFF ? glyphs.front() : 0;
        if (glyph != 0)
            m_used.emplace(glyph, c);
    }
    return glyph;
}

int EmbeddedFont::width(quint32 glyph)
{
    // widths() reads this cache, so a used glyph whose width was never asked for is written with
    // width 0.
    const auto kept = m_widths.constFind(glyph);
    if (kept != m_widths.constEnd())
        return kept.value();
    const QList<QPointF> advance
        = m_raw.advancesForGlyphIndexes(QList<quint32> {glyph}, QRawFont::UseDesignMetrics);
    const int w = advance.isEmpty() ? 0 : qRound(advance.front().x());
    m_widths.insert(glyph, w);
    return w;
}

QByteArray EmbeddedFont::name() const
{
    QByteArray base;
    const QByteArray table = m_raw.fontTable("name");
    // The name table holds the record count at 2 and the string storage offset at 4, then 12-byte
    // records from offset 6. The first record with name ID 6, the PostScript name, is used.
    const quint16 count = u16(table, 2), strings = u16(table, 4);
    for (quint16 i = 0; i < count && base.isEmpty(); ++i) {
        const qsizetype r = 6 + 12 * qsizetype(i);
        if (u16(table, r + 6) != 6)
            continue;
        const QByteArray s = table.mid(strings + u16(table, r + 10), u16(table, r + 8));
        // Platforms 0 and 3 store UTF-16 big-endian, so only the low byte of each unit is kept.
        // Other platforms are read byte by byte.
        const bool wide = u16(table, r) == 3 || u16(table, r) == 0;
        for (qsizetype k = wide ? 1 : 0; k < s.size(); k += wide ? 2 : 1)
            base += s[k];
    }
    if (base.isEmpty())
        base = (m_raw.familyName() + QLatin1Char('-') + m_raw.styleName()).toLatin1();
    QByteArray clean;
    // Only letters, digits and hyphens are kept, so the name can stand as a PDF name unescaped.
    // The fallback "Serif Text-Bold", for example, becomes "SerifText-Bold".
    for (const char c : std::as_const(base)) {
        if (QChar::isLetterOrNumber(uchar(c)) || c == '-')
            clean += c;
    }
    return clean;
}

QByteArray EmbeddedFont::widths() const
{
    // Builds the CIDFont /W array, with consecutive glyphs sharing one run because m_used is
    // ordered by glyph. Used glyphs 3, 4 and 9 give "[3 [500 520] 9 [610]]", and no used glyphs
    // give "[]".
    QByteArray w = "[";
    quint32 previous = 0;
    bool open = false;
    for (const auto &[glyph, character] : m_used) {
        if (!open || glyph != previous + 1)
            w += (open ? "] " : "") + QByteArray::number(glyph) + " [";
        else
            w += ' ';
        w += QByteArray::number(m_widths.value(glyph));
        previous = glyph;
        open = true;
    }
    return w + (open ? "]]" : "]");
}

QByteArray EmbeddedFont::toUnicode() const
{
    // Under Identity-H the two-byte codes are glyph numbers, so this CMap maps each recorded glyph
    // back to its character.
    QByteArray c = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                   "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                   "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                   "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    auto it = m_used.begin();
    while (it != m_used.end()) {
        QByteArray block;
        int n = 0;
        // Each bfchar block holds at most 100 entries, so 250 glyphs are written as blocks of 100,
        // 100 and 50.
        for (; it != m_used.end() && n < 100; ++it, ++n)
            block += '<' + hex4(it->first) + "> <" + hex4(it->second.unicode()) + ">\n";
        c += QByteArray::number(n) + " beginbfchar\n" + block + "endbfchar\n";
    }
    return c + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

// The font file with the outlines of the glyphs used (and of the glyphs they are made of);
// the others stay as empty outlines, so every glyph keeps its number.
QByteArray EmbeddedFont::subset() const
{
    const QByteArray head = m_raw.fontTable("head"), loca = m_raw.fontTable("loca");
    const QByteArray glyf = m_raw.fontTable("glyf"), maxp = m_raw.fontTable("maxp");
    // numGlyphs comes from maxp. indexToLocFormat at offset 50 of head says whether loca holds
    // 32-bit offsets or 16-bit halves of offsets.
    const quint32 count = u16(maxp, 4);
    const bool longLoca = u16(head, 50) == 1;
    const auto offset = [&](quint32 g) -> quint32 {
        return longLoca ? u32(loca, qsizetype(g) * 4) : quint32(u16(loca, qsizetype(g) * 2)) * 2;
    };
    // Yields empty bytes when glyph g has no outline, that is, when its two offsets are equal.
    const auto outline = [&](quint32 g) { return glyf.mid(offset(g), offset(g + 1) - offset(g)); };
    std::set<quint32> keep;
    // Glyph 0, the missing-glyph outline, is always kept. Components of composite glyphs are
    // pushed onto the work list so their parts are kept as well. The set keeps a glyph from being
    // visited twice, and numbers past numGlyphs are dropped.
    std::vector<quint32> todo {0};
    for (const auto &[glyph, character] : m_used)
        todo.push_back(glyph);
    while (!todo.empty()) {
        const quint32 g = todo.back();
        todo.pop_back();
        if (g < count && keep.insert(g).second)
            components(outline(g), todo);
    }
    QByteArray newGlyf, newLoca;
    // Every glyph keeps a loca entry, and the dropped ones get zero-length outlines. Glyph numbers
    // therefore still match hmtx and the Identity CIDToGIDMap.
    for (quint32 g = 0; g < count; ++g) {
        put32(newLoca, quint32(newGlyf.size()));
        if (keep.count(g)) {
            newGlyf += outline(g);
            pad4(newGlyf);
        }
    }
    put32(newLoca, quint32(newGlyf.size()));
    // The new loca is always written with 32-bit offsets, so head must say so whatever the
    // original format was.
    QByteArray newHead = head;
    set32(newHead, 8, 0); // checkSumAdjustment
    newHead[50] = 0;
    newHead[51] = 1; // long offsets
    // The tags are in ascending order, as the table directory needs. Tables the face lacks come
    // back empty and are left out of the directory.
    const std::vector<std::pair<const char *, QByteArray>> tables {
        {"cvt ", m_raw.fontTable("cvt ")}, {"fpgm", m_raw.fontTable("fpgm")}, {"glyf", newGlyf},
        {"head", newHead}, {"hhea", m_raw.fontTable("hhea")}, {"hmtx", m_raw.fontTable("hmtx")},
        {"loca", newLoca}, {"maxp", maxp}, {"prep", m_raw.fontTable("prep")}};
    quint16 n = 0;
    for (const auto &t : tables)
        n += t.second.isEmpty() ? 0 : 1;
    // Computes searchRange, entrySelector and rangeShift from the largest power of two not above
    // the table count. For 9 tables that is power 8 and log 3, which gives searchRange 128 and
    // rangeShift 16.
    quint16 power = 1, log = 0;
    while (power * 2 <= n) {
        power *= 2;
        ++log;
    }
    QByteArray file;
    put32(file, 0x00010000);
    put16(file, n);
    put16(file, quint16(power * 16));
    put16(file, log);
    put16(file, quint16(n * 16 - power * 16));
    QByteArray data;
    // Table data begins after the 12-byte header and one 16-byte directory entry per table. Each
    // offset adds the padded data that comes before it.
    const qsizetype start = 12 + 16 * qsizetype(n);
    for (const auto &[tag, table] : tables) {
        if (table.isEmpty())
            continue;
        file += QByteArray(tag, 4);
        put32(file, checksum(table));
        put32(file, quint32(start + data.size()));
        put32(file, quint32(table.size()));
        data += table;
        pad4(data);
    }
    return file + data;
}

std::vector<EmbeddedFont::Object> EmbeddedFont::objects(int first) const
{
    // Forms a six-letter subset tag from the first object number in base 26; 27, for example,
    // gives "AAAABB".
    QByteArray tag(6, 'A');
    for (int i = 5, v = first; i >= 0; --i, v /= 26)
        tag[i] = char('A' + v % 26);
    const QByteArray font = '/' + tag + '+' + name();
    const QByteArray head = m_raw.fontTable("head");
    // unitsPerEm at offset 18 scales head's xMin, yMin, xMax and yMax (from offset 36) to
    // thousandths. A zero unitsPerEm is taken as 1.
    const double scale = 1000.0 / std::max<quint16>(1, u16(head, 18));
    QByteArray box;
    for (int i = 0; i < 4; ++i)
        box += (i ? " " : "") + number(qint16(u16(head, 36 + 2 * i)) * scale);
    const QByteArray file = subset();
    const auto ref = [first](int k) { return QByteArray::number(first + k) + " 0 R"; };
    // Objects come in order: the Type0 font, its CIDFontType2 descendant, the descriptor, the font
    // file and the ToUnicode map. ref(k) names object first+k, so the caller must number them
    // consecutively from first.
    std::vector<Object> o(5);
    o[0].dictionary = "<< /Type /Font /Subtype /Type0 /BaseFont " + font
        + " /Encoding /Identity-H /DescendantFonts [" + ref(1) + "] /ToUnicode " + ref(4) + " >>";
    o[1].dictionary = "<< /Type /Font /Subtype /CIDFontType2 /BaseFont " + font
        + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
          " /FontDescriptor "
        + ref(2) + " /CIDToGIDMap /Identity /W " + widths() + " >>";
    o[2].dictionary = "<< /Type /FontDescriptor /FontName " + font + " /Flags 4 /FontBBox [" + box
        + "] /ItalicAngle " + (m_raw.style() == QFont::StyleNormal ? "0" : "-12") + " /Ascent "
        + number(m_raw.ascent()) + " /Descent " + number(-m_raw.descent()) + " /CapHeight "
        + number(m_raw.capHeight()) + " /StemV 80 /FontFile2 " + ref(3) + " >>";
    // Length1 is the uncompressed length of the font file that the compressed stream holds.
    o[3].dictionary = "/Length1 " + QByteArray::number(file.size());
    o[3].stream = file;
    o[3].compress = true;
    o[4].stream = toUnicode();
    o[4].compress = true;
    return o;
}

// The ascent comes from a one-line layout of "x", the same line ascent the painter places glyphs
// by. For a fixed-pitch face, the step of "x" becomes the common step and moves into `spacing`,
// negated and scaled to units. A step of 40 at pixel size 10 gives spacing -0.4. Elements are
// cached only for UTF-16 units below 0x0530.
SizedFont::SizedFont(const QFont &unitFont, EmbeddedFont &embedded, int faceIndex)
    : font(unitFont)
    , face(faceIndex)
    , m_face(embedded)
    , m_elements(0x0530)
{
    QTextLayout layout(QStringLiteral("x"), font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    ascent = line.ascent();
    if (QFontInfo(font).fixedPitch()) {
        const QChar x = QLatin1Char('x');
        const quint32 glyph = m_face.glyph(x);
        const double common = glyph ? step(glyph, x) : 0;
        if (!std::isnan(common)) {
            m_commonStep = common;
            spacing = -common * font.pixelSize() / 1000.0;
        }
    }
}

bool SizedFont::encode(const QString &text, QByteArray &out)
{
    // Elements copied into room made once: an element is a few bytes, and appending each one
    // costs more than copying it.
    constexpr qsizetype Room = 24;
    const qsizetype start = out.size();
    qsizetype at = start;
    out.resize(at + text.size() * Room);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        QByteArray other;
        const QByteArray *p = &other;
        // Units below the cache size keep their element once it is built. Others are rebuilt on
        // every use.
        if (u < m_elements.size()) {
            QByteArray &kept = m_elements[u];
            if (kept.isEmpty())
                kept = element(c);
            p = &kept;
        } else {
            other = element(c);
        }
        // An empty element means the character cannot be encoded. One longer than Room would
        // overrun the space reserved for it.
        if (p->isEmpty() || p->size() > Room) {
            out.resize(at);
            return false;
        }
        // Glyphs without a step of their own share one string: "<00260052>".
        const bool joined = at > start && out.at(at - 1) == '>';
        if (joined)
            --at;
        std::memcpy(out.data() + at, p->constData() + (joined ? 1 : 0),
            size_t(p->size() - (joined ? 1 : 0)));
        at += p->size() - (joined ? 1 : 0);
    }
    out.resize(at);
    return true;
}

// What, subtracted from the glyph's width (thousandths of the size), moves the next glyph to
// where the painter's layout of a text puts it.
double SizedFont::step(quint32 glyph, QChar c)
{
    // Measures the gap between the origins of the character and a following "x", in thousandths of
    // the pixel size. A width of 556 against a 5.5 px gap at pixel size 10 gives 556 - 550 = 6.
    // Shaping that does not yield one run of exactly two glyphs gives NaN.
    QTextLayout layout(QString(c) + QLatin1Char('x'), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1 || runs.front().positions().size() != 2)
        return std::nan("");
    const QList<QPointF> at = runs.front().positions();
    return m_face.width(glyph) - (at[1].x() - at[0].x()) * 1000.0 / font.pixelSize();
}

// The glyph, then its own step where the font's spacing does not give it.
QByteArray SizedFont::element(QChar c)
{
    if (!plainCharacter(c.unicode()))
        return {};
    const quint32 glyph = m_face.glyph(c);
    if (glyph == 0)
        return {};
    // m_commonStep is 0 except for fixed-pitch faces, so proportional faces keep their whole step
    // here.
    const double own = step(glyph, c) - m_commonStep;
    if (std::isnan(own))
        return {};
    QByteArray p = '<' + hex4(glyph) + '>';
    // Four decimals: a hundred glyphs drift less than a ten-thousandth of a point.
    if (std::abs(own) >= 0.00005) {
        // -0.19530 becomes "-.1953", 0.5 becomes ".5" and 2.0 becomes "2".
        QByteArray n = QByteArray::number(own, 'f', 4);
        while (n.endsWith('0'))
            n.chop(1);
        if (n.endsWith('.'))
            n.chop(1);
        if (n.startsWith("-0."))
            n.remove(1, 1); // "-.1953"
        else if (n.startsWith("0."))
            n.remove(0, 1);
        p += n;
    }
    return p;
}

} // namespace vosk::reports::pdf
