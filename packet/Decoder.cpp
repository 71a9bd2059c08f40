#include "packet/Decoder.h"

#include "packet/PacketCbor.h"
#include "packet/PacketCodec.h"
#include "packet/Table.h"
#include "packet/TableColumn.h"

#include <QFloat16>
#include <QHashFunctions>
#include <QtEndian>

#include <bit>
#include <cstring>
#include <limits>
#include <optional>

namespace vosk::packet {

using namespace cbor;

namespace {

// Major types and simple values of RFC 8949.
constexpr int majorUnsigned = 0;
constexpr int majorNegative = 1;
constexpr int majorBytes = 2;
constexpr int majorText = 3;
constexpr int majorArray = 4;
constexpr int majorTag = 6;
constexpr int majorSimple = 7;
constexpr quint8 simpleFalse = 20;
constexpr quint8 simpleTrue = 21;
constexpr quint8 simpleNull = 22;
constexpr quint8 float16 = 25;
constexpr quint8 float32 = 26;
constexpr quint8 float64 = 27;
constexpr quint8 indefiniteInfo = 31;
constexpr uchar breakByte = 0xFF;

constexpr qint64 maxInteger = std::numeric_limits<qint64>::max();
// A count no packet in memory can reach: told apart from data merely cut short.
constexpr quint64 absurdCount = 0xFFFFFFFFu;

} // namespace

namespace cbor {

void fillField(FieldDef *field, qint64 type, qint64 size, qint64 scale, qint64 flags)
{
    field->type = FieldType(type);
    field->size = int(size);
    field->scale = int(scale);
    field->required = flags & flagRequired;
    field->key = flags & flagKey;
    field->readOnly = flags & flagReadOnly;
}

} // namespace cbor

bool validUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        if (i + 8 <= n) {
            quint64 w;
            std::memcpy(&w, p + i, 8);
            if (!(w & 0x8080808080808080ull)) {
                i += 8;
                continue;
            }
        }
        const uchar c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        const auto follows = [&](qsizetype k) { return i + k < n && (p[i + k] & 0xC0) == 0x80; };
        if (c < 0xC2)
            return false; // a continuation byte, or an overlong two-byte form
        if (c < 0xE0) {
            if (!follows(1))
                return false;
            i += 2;
        } else if (c < 0xF0) {
            if (!follows(1) || !follows(2))
                return false;
            if ((c == 0xE0 && p[i + 1] < 0xA0) || (c == 0xED && p[i + 1] >= 0xA0))
                return false; // overlong, or a surrogate
            i += 3;
        } else if (c < 0xF5) {
            if (!follows(1) || !follows(2) || !follows(3))
                return false;
            if ((c == 0xF0 && p[i + 1] < 0x90) || (c == 0xF4 && p[i + 1] >= 0x90))
                return false; // overlong, or beyond U+10FFFF
            i += 4;
        } else {
            return false;
        }
    }
    return true;
}

// The field list last read for the nested datasets of one field, with its bytes. The nested
// datasets of one field (a work's budget rows, a service's compositions) repeat the same list:
// the same bytes read at the same depth give the same list, so it is parsed once and shared.
struct Decoder::KnownFields
{
    QByteArray bytes;
    QList<FieldDef> fields;
};

// Where the rows of a table go: one column at a time, straight into its cells. Texts repeat
// down a column (a unit, a source, a name): equal texts share their bytes in the arena.
//
// The nested datasets of one field are filled one after the other by one filler of the field's
// own, made ready again for each: what it looks texts up in keeps its memory, and what the
// nested datasets' own nested datasets share goes on from one to the next.
struct Decoder::Filler
{
    struct Texts
    {
        qint64 previous = -1; // the last text cell of the column
        std::vector<qint64> places; // cells by the hash of their bytes, -1 when free
        qsizetype distinct = 0;
        qsizetype hits = 0;
        bool active = true;
        bool ready = false; // `places` cleared for this table
    };

    // What the nested datasets of one field share.
    struct Nested
    {
        KnownFields fields;
        std::unique_ptr<Filler> filler;
    };

    static constexpr qsizetype mostPlaces = 1024;
    static constexpr qsizetype fewestPlaces = 16;

    Table *t = nullptr;
    std::vector<Texts> texts;
    std::vector<Nested> nested; // per column, for a Dataset field's cells
    // The places of a column's texts: for the rows the table declares when it declares them
    // (a small nested table needs few), half of them taken at the most.
    qsizetype placeCount = mostPlaces;
    qsizetype maxDistinct = mostPlaces / 2;

    // `rows`: the rows the table's list declares; negative when it does not.
    Filler(Table &table, qsizetype rows) { reset(table, rows); }

    void reset(Table &table, qsizetype rows)
    {
        t = &table;
        texts.resize(size_t(table.columnCount()));
        for (Texts &x : texts) {
            x.previous = -1;
            x.distinct = x.hits = 0;
            x.active = true;
            x.ready = false;
        }
        placeCount = mostPlaces;
        if (rows >= 0 && rows < mostPlaces / 2)
            placeCount = std::max(fewestPlaces, qsizetype(std::bit_ceil(quint64(rows) * 2)));
        maxDistinct = placeCount / 2;
    }

    Nested &nestedOf(int column)
    {
        if (nested.size() < texts.size())
            nested.resize(texts.size());
        return nested[size_t(column)];
    }

    Table::Column &col(int i) { return t->m_columns[size_t(i)]; }

    bool same(qint64 cell, QByteArrayView bytes) const
    {
        return cellLength(cell) == bytes.size()
            && std::memcmp(t->m_arena.at(cellOffset(cell)), bytes.data(), size_t(bytes.size()))
            == 0;
    }

    // Whether the `length` bytes at `p` are those of the column's last text.
    bool repeatsText(int column, const uchar *p, const uchar *end, quint64 length) const
    {
        const qint64 previous = texts[size_t(column)].previous;
        return previous >= 0 && quint64(cellLength(previous)) == length
            && quint64(end - p) >= length
            && same(previous, QByteArrayView(reinterpret_cast<const char *>(p), qsizetype(length)));
    }

    // The cell of the text: a text seen before in the column gives the same cell.
    qint64 textCell(int column, QByteArrayView bytes)
    {
        if (bytes.isEmpty())
            return 0;
        Texts &x = texts[size_t(column)];
        if (x.previous >= 0 && same(x.previous, bytes))
            return x.previous;
        if (!x.active)
            return x.previous = t->storeBytes(bytes);
        if (!x.ready) {
            x.places.assign(size_t(placeCount), -1);
            x.ready = true;
        }
        size_t i = qHash(bytes) & (placeCount - 1);
        for (; x.places[i] >= 0; i = (i + 1) & (placeCount - 1)) {
            if (same(x.places[i], bytes)) {
                ++x.hits;
                return x.previous = x.places[i];
            }
        }
        const qint64 cell = t->storeBytes(bytes);
        if (++x.distinct < maxDistinct) {
            x.places[i] = cell;
        } else if (x.hits < x.distinct) {
            // Mostly distinct texts (descriptions): looking them up costs more than it saves.
            x.active = false;
        }
        return x.previous = cell;
    }

    bool fits(qsizetype length) const
    {
        return length <= maxCellLength && t->m_arena.end() <= maxCellOffset - ByteArena::blockSize;
    }

    void push(int column, qint64 cell) { col(column).cells.push_back(cell); }
    void pushNull(int column)
    {
        Table::Column &c = col(column);
        setBit(c.nulls, qsizetype(c.cells.size()), true);
        c.cells.push_back(0);
    }
    void pushAside(int column, Value v)
    {
        Table::Column &c = col(column);
        setBit(c.aside, qsizetype(c.cells.size()), true);
        c.cells.push_back(qint64(t->m_aside.size()));
        t->m_aside.push_back(std::move(v));
    }
    void pushNested(int column, std::unique_ptr<Table> table)
    {
        push(column, qint64(t->m_nested.size()));
        t->m_nested.push_back(std::move(table));
    }
};

Decoder::Decoder(QByteArrayView bytes)
    : m_begin(reinterpret_cast<const uchar *>(bytes.data()))
    , m_p(m_begin)
    , m_end(m_begin + bytes.size())
{ }

bool Decoder::fail(const QString &detail)
{
    if (error.isEmpty())
        error = QStringLiteral("Pacote de dados inválido: %1.").arg(detail);
    return false;
}

bool Decoder::endedBefore(const char *what)
{
    return fail(QStringLiteral("os dados terminam antes de %1").arg(QString::fromUtf8(what)));
}

bool Decoder::finished()
{
    if (atEnd())
        return true;
    error = QStringLiteral("Pacote de dados inválido: dados após o fim do pacote.");
    return false;
}

// Most heads are one byte (a small integer, a short text's or list's length, null): read inline.
inline bool Decoder::head(Head *h, const char *what)
{
    if (m_p != m_end && (*m_p & 0x1F) < 24) {
        const uchar b = *m_p++;
        h->major = b >> 5;
        h->info = b & 0x1F;
        h->argument = h->info;
        return true;
    }
    return longHead(h, what);
}

bool Decoder::longHead(Head *h, const char *what)
{
    if (m_p == m_end)
        return endedBefore(what);
    const uchar b = *m_p++;
    h->major = b >> 5;
    h->info = b & 0x1F;
    if (h->info < 24) {
        h->argument = h->info;
        return true;
    }
    if (h->info == indefiniteInfo) {
        h->argument = 0;
        if (h->major == majorUnsigned || h->major == majorNegative || h->major == majorTag)
            return fail(
                QStringLiteral("codificação CBOR malformada em %1").arg(QString::fromUtf8(what)));
        return true;
    }
    if (h->info > float64)
        return fail(
            QStringLiteral("codificação CBOR malformada em %1").arg(QString::fromUtf8(what)));
    const int n = 1 << (h->info - 24);
    if (m_end - m_p < n)
        return endedBefore(what);
    quint64 a = 0;
    for (int i = 0; i < n; ++i)
        a = (a << 8) | m_p[i];
    m_p += n;
    h->argument = a;
    return true;
}

bool Decoder::peekBreak()
{
    if (m_p != m_end && *m_p == breakByte) {
        ++m_p;
        return true;
    }
    return false;
}

bool Decoder::enter(Sequence *s, const char *what, bool here)
{
    Head h;
    if (!head(&h, what))
        return false;
    if (h.major != majorArray)
        return fail(QStringLiteral("esperava uma lista em %1").arg(QString::fromUtf8(what)));
    s->indefinite = h.indefinite();
    s->left = h.argument;
    s->seen = 0;
    // Every item takes a byte at least: a longer list cannot be in the data.
    if (here && !s->indefinite && s->left > quint64(m_end - m_p)) {
        if (s->left > absurdCount)
            return fail(QStringLiteral("tamanho declarado além do que os dados comportam"));
        return endedBefore(what);
    }
    return true;
}

// True when another item of the list follows (and counts it).
inline bool Decoder::next(Sequence &s, const char *what)
{
    Q_UNUSED(what);
    if (s.indefinite) {
        if (m_p == m_end || *m_p == breakByte)
            return false;
    } else {
        if (s.left == 0)
            return false;
        --s.left;
    }
    ++s.seen;
    return true;
}

// After the items the caller reads: the list must end here.
bool Decoder::close(Sequence &s, const char *what)
{
    if (s.indefinite) {
        if (m_p == m_end)
            return endedBefore(what);
        if (*m_p != breakByte)
            return fail(QStringLiteral("elementos a mais em %1").arg(QString::fromUtf8(what)));
        ++m_p;
        return true;
    }
    if (s.left > 0)
        return fail(QStringLiteral("elementos a mais em %1").arg(QString::fromUtf8(what)));
    return true;
}

// A list of exactly `n` items: the next of them is ready to read.
bool Decoder::expectItems(Sequence &s, int n, const char *what)
{
    if (!s.indefinite && s.left + s.seen > quint64(n))
        return fail(QStringLiteral("elementos a mais em %1").arg(QString::fromUtf8(what)));
    if (!next(s, what)) {
        if (s.indefinite && m_p == m_end)
            return endedBefore(what);
        return fail(QStringLiteral("faltam elementos em %1").arg(QString::fromUtf8(what)));
    }
    return true;
}

bool Decoder::integerOf(const Head &h, qint64 *v, const char *what)
{
    if (h.major != majorUnsigned && h.major != majorNegative)
        return fail(
            QStringLiteral("esperava um número inteiro em %1").arg(QString::fromUtf8(what)));
    if (h.argument > quint64(maxInteger))
        return fail(QStringLiteral("inteiro fora do limite em %1").arg(QString::fromUtf8(what)));
    *v = h.major == majorUnsigned ? qint64(h.argument) : -1 - qint64(h.argument);
    return true;
}

bool Decoder::integer(qint64 *v, const char *what)
{
    Head h;
    return head(&h, what) && integerOf(h, v, what);
}

bool Decoder::integerIn(qint64 min, qint64 max, qint64 *v, const char *what)
{
    if (!integer(v, what))
        return false;
    if (*v < min || *v > max)
        return fail(QStringLiteral("valor %1 fora do limite em %2")
                        .arg(QString::number(*v), QString::fromUtf8(what)));
    return true;
}

// The bytes of a byte or text string: a view of the data for a definite string, the chunks
// gathered for an indefinite one (each chunk of the string's own kind, texts valid UTF-8).
bool Decoder::stringBytes(
    const Head &h, QByteArray *gathered, QByteArrayView *bytes, const char *what)
{
    const bool isText = h.major == majorText;
    const auto piece = [&](quint64 length, QByteArrayView *out) {
        if (length > quint64(m_end - m_p))
            return length > absurdCount
                ? fail(QStringLiteral("tamanho declarado além do que os dados comportam"))
                : endedBefore(what);
        *out = QByteArrayView(reinterpret_cast<const char *>(m_p), qsizetype(length));
        m_p += length;
        if (isText && !validUtf8(*out))
            return fail(QStringLiteral("texto com UTF-8 inválido"));
        return true;
    };
    if (!h.indefinite())
        return piece(h.argument, bytes);
    gathered->clear();
    for (;;) {
        if (m_p == m_end)
            return endedBefore(what);
        if (peekBreak())
            break;
        Head c;
        if (!head(&c, what))
            return false;
        if (c.major != h.major || c.indefinite())
            return fail(
                QStringLiteral("codificação CBOR malformada em %1").arg(QString::fromUtf8(what)));
        QByteArrayView chunk;
        if (!piece(c.argument, &chunk))
            return false;
        gathered->append(chunk);
    }
    *bytes = *gathered;
    return true;
}

bool Decoder::textOf(const Head &h, QString *s, const char *what)
{
    if (h.major != majorText)
        return fail(QStringLiteral("esperava um texto em %1").arg(QString::fromUtf8(what)));
    QByteArray gathered;
    QByteArrayView bytes;
    if (!stringBytes(h, &gathered, &bytes, what))
        return false;
    *s = QString::fromUtf8(bytes.data() ? bytes : QByteArrayView("", 0));
    return true;
}

bool Decoder::text(QString *s, const char *what)
{
    Head h;
    return head(&h, what) && textOf(h, s, what);
}

bool Decoder::checkDepth(int depth)
{
    if (depth > maxDepth)
        return fail(QStringLiteral("aninhamento acima de %1 níveis").arg(maxDepth));
    return true;
}

bool Decoder::tag(quint64 expected, const char *what)
{
    Head h;
    if (!head(&h, what))
        return false;
    if (h.major != majorTag || h.argument != expected)
        return fail(QStringLiteral("esperava %1").arg(QString::fromUtf8(what)));
    return true;
}

bool Decoder::simple(const Head &h, Value *v)
{
    switch (h.info) {
    case simpleFalse:
    case simpleTrue:
        *v = h.info == simpleTrue;
        return true;
    case simpleNull:
        *v = std::monostate();
        return true;
    case float16: {
        const quint16 bits = quint16(h.argument);
        *v = double(float(qFromUnaligned<qfloat16>(&bits)));
        return true;
    }
    case float32:
        *v = double(std::bit_cast<float>(quint32(h.argument)));
        return true;
    case float64:
        *v = std::bit_cast<double>(h.argument);
        return true;
    default:
        break;
    }
    if (h.info == indefiniteInfo)
        return fail(QStringLiteral("codificação CBOR malformada em um valor"));
    return fail(QStringLiteral("valor de tipo CBOR não aceito (%1)").arg(h.major));
}

bool Decoder::decimal(qint64 *units, int *scale)
{
    // The usual form, a list of two whose exponent takes one byte, read at once.
    if (m_end - m_p >= 3 && m_p[0] == 0x82) {
        const uchar e = m_p[1];
        if (e == 0x00 || (e >= 0x20 && e < 0x20 + maxScale)) {
            *scale = e == 0x00 ? 0 : e - 0x20 + 1;
            m_p += 2;
            return integer(units, "um decimal");
        }
    }
    Sequence s;
    qint64 exponent = 0;
    if (!enter(&s, "um decimal") || !expectItems(s, 2, "um decimal")
        || !integerIn(-maxScale, 0, &exponent, "a escala de um decimal")
        || !expectItems(s, 2, "um decimal") || !integer(units, "um decimal")
        || !close(s, "um decimal"))
        return false;
    *scale = int(-exponent);
    return true;
}

bool Decoder::moment(qint64 *days, qint64 *ms)
{
    Sequence s;
    return enter(&s, "uma data e hora") && expectItems(s, 2, "uma data e hora")
        && integerIn(minDays, maxDays, days, "uma data e hora")
        && expectItems(s, 2, "uma data e hora") && integerIn(0, msPerDay - 1, ms, "uma data e hora")
        && close(s, "uma data e hora");
}

bool Decoder::taggedValue(quint64 tag, Value *v, int depth)
{
    qint64 a = 0, b = 0;
    int scale = 0;
    switch (tag) {
    case tagDataset: {
        Table t;
        if (!tableBody(&t, depth))
            return false;
        *v = std::make_shared<Dataset>(t.toDataset());
        return true;
    }
    case tagDecimal:
        if (!decimal(&a, &scale))
            return false;
        *v = vosk::Decimal {a, scale};
        return true;
    case tagDays:
        if (!integerIn(minDays, maxDays, &a, "uma data"))
            return false;
        *v = QDate::fromJulianDay(a + epochJulianDay);
        return true;
    case tagTime:
        if (!integerIn(0, msPerDay - 1, &a, "uma hora"))
            return false;
        *v = QTime::fromMSecsSinceStartOfDay(int(a));
        return true;
    case tagDateTime:
        if (!moment(&a, &b))
            return false;
        // Wall-clock values, kept as UTC so no time-zone rule (or daylight-saving gap) moves them.
        *v = QDateTime(QDate::fromJulianDay(a + epochJulianDay),
            QTime::fromMSecsSinceStartOfDay(int(b)), Qt::UTC);
        return true;
    default:
        break;
    }
    return fail(QStringLiteral("marca CBOR desconhecida (%1)").arg(tag));
}

bool Decoder::value(Value *v, int depth)
{
    Head h;
    if (!head(&h, "um valor"))
        return false;
    switch (h.major) {
    case majorUnsigned:
    case majorNegative: {
        qint64 i = 0;
        if (!integerOf(h, &i, "um valor"))
            return false;
        *v = i;
        return true;
    }
    case majorBytes: {
        QByteArray gathered;
        QByteArrayView bytes;
        if (!stringBytes(h, &gathered, &bytes, "um blob"))
            return false;
        *v = bytes.toByteArray();
        return true;
    }
    case majorText: {
        QString s;
        if (!textOf(h, &s, "um valor"))
            return false;
        *v = std::move(s);
        return true;
    }
    case majorTag:
        return taggedValue(h.argument, v, depth);
    case majorSimple:
        return simple(h, v);
    default:
        break;
    }
    return fail(QStringLiteral("valor de tipo CBOR não aceito (%1)").arg(h.major));
}

bool Decoder::field(FieldDef *f, int depth)
{
    Sequence s;
    qint64 type = 0, size = 0, scale = 0, flags = 0;
    const char *what = "um campo";
    if (!enter(&s, what) || !expectItems(s, 6, what) || !text(&f->name, what)
        || !expectItems(s, 6, what)
        || !integerIn(0, qint64(FieldType::Dataset), &type, "o tipo de um campo")
        || !expectItems(s, 6, what)
        || !integerIn(0, std::numeric_limits<int>::max(), &size, "o tamanho de um campo")
        || !expectItems(s, 6, what) || !integerIn(0, maxScale, &scale, "a escala de um campo")
        || !expectItems(s, 6, what)
        || !integerIn(0, flagRequired | flagKey | flagReadOnly, &flags, what)
        || !expectItems(s, 6, what) || !fields(&f->fields, depth + 1) || !close(s, what))
        return false;
    fillField(f, type, size, scale, flags);
    return true;
}

bool Decoder::fieldsAsBefore(QList<FieldDef> *fields, int depth, KnownFields *known)
{
    if (!known)
        return this->fields(fields, depth);
    const qsizetype n = known->bytes.size();
    if (n > 0 && m_end - m_p >= n && std::memcmp(m_p, known->bytes.constData(), size_t(n)) == 0) {
        *fields = known->fields;
        m_p += n;
        return true;
    }
    const uchar *start = m_p;
    if (!this->fields(fields, depth))
        return false;
    known->bytes = QByteArray(reinterpret_cast<const char *>(start), m_p - start);
    known->fields = *fields;
    return true;
}

bool Decoder::fields(QList<FieldDef> *fields, int depth)
{
    Sequence s;
    if (!checkDepth(depth) || !enter(&s, "a lista de campos"))
        return false;
    fields->clear();
    while (next(s, "a lista de campos")) {
        if (!field(&fields->emplace_back(), depth))
            return false;
    }
    return close(s, "a lista de campos");
}

// One value of a table's row, into its column: the column's own kind straight into the
// cell, anything else kept aside as read.
bool Decoder::cell(Filler &f, int column, int depth)
{
    Head h;
    if (!head(&h, "um valor"))
        return false;
    const Table::Column &c = f.col(column);
    const CellKind kind = c.kind;
    switch (h.major) {
    case majorUnsigned:
    case majorNegative: {
        qint64 i = 0;
        if (!integerOf(h, &i, "um valor"))
            return false;
        if (kind == CellKind::Integer)
            f.push(column, i);
        else
            f.pushAside(column, i);
        return true;
    }
    case majorText:
    case majorBytes: {
        if (h.major == majorText && !h.indefinite() && kind == CellKind::Text
            && f.repeatsText(column, m_p, m_end, h.argument)) {
            // The column's last text again: bytes already checked, the same cell.
            m_p += h.argument;
            f.push(column, f.texts[size_t(column)].previous);
            return true;
        }
        QByteArray gathered;
        QByteArrayView bytes;
        if (!stringBytes(h, &gathered, &bytes, h.major == majorText ? "um valor" : "um blob"))
            return false;
        const CellKind own = h.major == majorText ? CellKind::Text : CellKind::Bytes;
        if (kind == own && f.fits(bytes.size()))
            f.push(
                column, own == CellKind::Text ? f.textCell(column, bytes) : f.t->storeBytes(bytes));
        else if (own == CellKind::Text)
            f.pushAside(column, QString::fromUtf8(bytes.data() ? bytes : QByteArrayView("", 0)));
        else
            f.pushAside(column, bytes.toByteArray());
        return true;
    }
    case majorTag: {
        qint64 a = 0, b = 0;
        int scale = 0;
        switch (h.argument) {
        case tagDecimal:
            if (!decimal(&a, &scale))
                return false;
            if (kind == CellKind::Numeric && scale == c.scale)
                f.push(column, a);
            else
                f.pushAside(column, vosk::Decimal {a, scale});
            return true;
        case tagDays:
            if (kind != CellKind::Date)
                break;
            if (!integerIn(minDays, maxDays, &a, "uma data"))
                return false;
            f.push(column, a);
            return true;
        case tagTime:
            if (kind != CellKind::Time)
                break;
            if (!integerIn(0, msPerDay - 1, &a, "uma hora"))
                return false;
            f.push(column, a);
            return true;
        case tagDateTime:
            if (kind != CellKind::DateTime)
                break;
            if (!moment(&a, &b))
                return false;
            f.push(column, a * msPerDay + b);
            return true;
        case tagDataset:
            if (kind != CellKind::Nested)
                break;
            {
                auto nested = std::make_unique<Table>();
                if (!tableBody(nested.get(), depth, &f, column)) {
                    if (m_stopping)
                        m_stopped.back().table = std::move(nested);
                    return false;
                }
                f.pushNested(column, std::move(nested));
            }
            return true;
        default:
            break;
        }
        Value v;
        if (!taggedValue(h.argument, &v, depth))
            return false;
        f.pushAside(column, std::move(v));
        return true;
    }
    case majorSimple: {
        if (h.info == simpleNull) {
            f.pushNull(column);
            return true;
        }
        if ((h.info == simpleTrue || h.info == simpleFalse) && kind == CellKind::Boolean) {
            f.push(column, h.info == simpleTrue ? 1 : 0);
            return true;
        }
        Value v;
        if (!simple(h, &v))
            return false;
        if (std::holds_alternative<std::monostate>(v))
            f.pushNull(column);
        else if (const bool *l = std::get_if<bool>(&v); l && kind == CellKind::Boolean)
            f.push(column, *l ? 1 : 0);
        else if (const double *d = std::get_if<double>(&v); d && kind == CellKind::Float)
            f.push(column, std::bit_cast<qint64>(*d));
        else
            f.pushAside(column, std::move(v));
        return true;
    }
    default:
        break;
    }
    return fail(QStringLiteral("valor de tipo CBOR não aceito (%1)").arg(h.major));
}

bool Decoder::row(Filler &f, int depth)
{
    Sequence s;
    if (!enter(&s, "uma linha"))
        return false;
    const int n = f.t->columnCount();
    if (!s.indefinite) {
        if (s.left > quint64(n))
            return fail(QStringLiteral("uma linha com mais valores que campos"));
        if (s.left == 0 && n > 0)
            return fail(QStringLiteral("uma linha sem valores"));
        if (s.left < quint64(n))
            return fail(QStringLiteral("uma linha com menos valores que campos"));
    }
    return restOfRow(f, s, 0, depth);
}

// The values of a row from `column` on, then its end. A nested dataset left open at the end
// of a piece leaves the row open too.
bool Decoder::restOfRow(Filler &f, Sequence &s, int column, int depth)
{
    const int n = f.t->columnCount();
    while (next(s, "uma linha")) {
        if (column == n)
            return fail(QStringLiteral("uma linha com mais valores que campos"));
        if (!cell(f, column++, depth + 1)) {
            if (m_stopping) {
                Open &o = m_stopped.emplace_back();
                o.inRow = true;
                o.row = s;
                o.column = column - 1;
            }
            return false;
        }
    }
    if (!close(s, "uma linha"))
        return false;
    if (column == 0 && n > 0)
        return fail(QStringLiteral("uma linha sem valores"));
    if (column != n)
        return fail(QStringLiteral("uma linha com menos valores que campos"));
    ++f.t->m_rows;
    return true;
}

// Room for the rows a list declares, but never more than the bytes left can hold (a row
// takes its head and a byte per value at least): declared lengths are not trusted.
void Decoder::reserveRows(Table *t, const Sequence &rows) const
{
    if (rows.indefinite)
        return;
    const quint64 most = quint64(m_end - m_p) / quint64(t->columnCount() + 1);
    t->reserve(qsizetype(std::min(rows.left, most)));
}

bool Decoder::tableHead(Table *t, Rows *rows, int depth)
{
    Sequence s;
    QList<FieldDef> fields;
    if (!checkDepth(depth) || !tag(tagDataset, "um dataset") || !enter(&s, "um dataset")
        || !expectItems(s, 2, "um dataset") || !this->fields(&fields, depth)
        || !expectItems(s, 2, "um dataset"))
        return false;
    Sequence r;
    if (!enter(&r, "as linhas de um dataset", false))
        return false;
    // The dataset's own list closes after its rows.
    if (!s.indefinite && s.left != 0)
        return fail(QStringLiteral("elementos a mais em um dataset"));
    *t = Table(std::move(fields));
    rows->openDataset = s.indefinite;
    rows->indefinite = r.indefinite;
    rows->left = r.left;
    reserveRows(t, r);
    return true;
}

Decoder::Rows::Rows() = default;
Decoder::Rows::~Rows() = default;

bool Decoder::someRows(Table *t, Rows *rows, int depth)
{
    if (!rows->filler)
        rows->filler = std::make_unique<Filler>(*t, rows->indefinite ? -1 : qsizetype(rows->left));
    m_canStop = true;
    if (!rows->open.empty()) {
        std::vector<Open> open = std::move(rows->open);
        rows->open.clear();
        if (!resume(open, 0))
            return stoppedIn(rows);
    }
    while (!rows->ended && !atEnd()) {
        if (rows->indefinite ? peekBreak() : rows->left == 0) {
            rows->ended = true;
            break;
        }
        if (!rows->indefinite)
            --rows->left;
        if (!row(*rows->filler, depth)) {
            if (m_stopping) {
                Sequence none;
                leftOpen(t, *rows->filler, none, none, depth);
            }
            return stoppedIn(rows);
        }
    }
    if (!rows->indefinite && rows->left == 0)
        rows->ended = true;
    if (rows->ended && rows->openDataset && !atEnd()) {
        if (!peekBreak())
            return fail(QStringLiteral("elementos a mais em um dataset"));
        rows->openDataset = false;
    }
    return true;
}

bool Decoder::table(Table *t, int depth)
{
    return checkDepth(depth) && tag(tagDataset, "um dataset") && tableBody(t, depth);
}

// The dataset item after its tag: the fields, the rows, the end of the rows and of the dataset.
bool Decoder::tableBody(Table *t, int depth, Filler *parent, int column)
{
    Filler::Nested *shared = parent ? &parent->nestedOf(column) : nullptr;
    Sequence s;
    QList<FieldDef> fields;
    if (!checkDepth(depth) || !enter(&s, "um dataset") || !expectItems(s, 2, "um dataset")
        || !fieldsAsBefore(&fields, depth, shared ? &shared->fields : nullptr)
        || !expectItems(s, 2, "um dataset"))
        return false;
    Sequence r;
    if (!enter(&r, "as linhas de um dataset"))
        return false;
    *t = Table(std::move(fields));
    reserveRows(t, r);
    const qsizetype declared = r.indefinite ? -1 : qsizetype(r.left);
    std::optional<Filler> own;
    if (shared && shared->filler)
        shared->filler->reset(*t, declared);
    else if (shared)
        shared->filler = std::make_unique<Filler>(*t, declared);
    else
        own.emplace(*t, declared);
    Filler &f = shared ? *shared->filler : *own;
    return restOfRows(t, f, r, s, depth, shared && m_canStop);
}

// The rows of a dataset from here on, then the end of its lists. With `canStop`, bytes that
// end between two rows of an indefinite list leave the dataset open (false, `m_stopping`).
bool Decoder::restOfRows(
    Table *t, Filler &f, Sequence &rows, Sequence &dataset, int depth, bool canStop)
{
    for (;;) {
        if (canStop && rows.indefinite && m_p == m_end) {
            m_stopping = true;
            m_stopped.emplace_back();
            leftOpen(t, f, rows, dataset, depth);
            return false;
        }
        if (!next(rows, "as linhas de um dataset"))
            break;
        if (!row(f, depth)) {
            if (m_stopping)
                leftOpen(t, f, rows, dataset, depth);
            return false;
        }
    }
    return close(rows, "as linhas de um dataset") && close(dataset, "um dataset");
}

// The dataset of the last place left open (the dataset itself, or its row's).
void Decoder::leftOpen(
    Table *t, Filler &f, const Sequence &rows, const Sequence &dataset, int depth)
{
    Open &o = m_stopped.back();
    o.t = t;
    o.filler = &f;
    o.rows = rows;
    o.dataset = dataset;
    o.depth = depth;
}

// Goes on with the datasets left open, from `open[i]` in: the one nested in its row first,
// then the rest of the row, then its rows. Stopping again, the places left open are those
// of this piece (`m_stopped`).
bool Decoder::resume(std::vector<Open> &open, size_t i)
{
    Open &o = open[i];
    if (o.inRow) {
        if (!resume(open, i + 1)) {
            if (m_stopping)
                m_stopped.push_back(std::move(o));
            return false;
        }
        o.filler->pushNested(o.column, std::move(open[i + 1].table));
        o.inRow = false;
        if (!restOfRow(*o.filler, o.row, o.column + 1, o.depth)) {
            if (m_stopping) {
                leftOpen(o.t, *o.filler, o.rows, o.dataset, o.depth);
                m_stopped.back().table = std::move(o.table);
            }
            return false;
        }
    }
    if (i == 0)
        return true; // the top-level rows: someRows goes on with them
    if (!restOfRows(o.t, *o.filler, o.rows, o.dataset, o.depth, true)) {
        if (m_stopping)
            m_stopped.back().table = std::move(o.table);
        return false;
    }
    return true;
}

// After a failure: true when it was the end of the piece between two rows of a nested
// dataset, whose places left open the next piece goes on from.
bool Decoder::stoppedIn(Rows *rows)
{
    if (!m_stopping)
        return false;
    rows->open.assign(
        std::make_move_iterator(m_stopped.rbegin()), std::make_move_iterator(m_stopped.rend()));
    m_stopped.clear();
    m_stopping = false;
    return true;
}

// What the rows of one delta share while they are read: a cell whose bytes repeat bytes
// already read is not decoded again. A modified row's current values mostly repeat its
// originals, and a column's texts repeat down the rows (a unit, a source): the same bytes give
// the same value, so the value read before is copied (a text shares its characters).
struct Decoder::DeltaCells
{
    std::vector<qsizetype> originalStarts; // the last original's cells, and where it ended
    std::vector<QByteArrayView> lastText; // per field: the bytes of the column's last text
    std::vector<QString> lastTextValue;

    explicit DeltaCells(qsizetype fields)
        : lastText(size_t(fields))
        , lastTextValue(size_t(fields))
    { }
};

bool Decoder::deltaValue(Value *v, qsizetype field, int depth, DeltaCells &cells)
{
    if (m_p == m_end || (*m_p >> 5) != majorText || (*m_p & 0x1F) == indefiniteInfo)
        return value(v, depth);
    Head h;
    QByteArray gathered; // stays empty: the text is of definite length
    QByteArrayView bytes;
    if (!head(&h, "um valor") || !stringBytes(h, &gathered, &bytes, "um valor"))
        return false;
    QByteArrayView &last = cells.lastText[size_t(field)];
    QString &text = cells.lastTextValue[size_t(field)];
    if (!last.data() || last.size() != bytes.size()
        || std::memcmp(last.data(), bytes.data(), size_t(bytes.size())) != 0) {
        text = QString::fromUtf8(bytes.data() ? bytes : QByteArrayView("", 0));
        last = bytes.data() ? bytes : QByteArrayView("", 0);
    }
    *v = text;
    return true;
}

// `original` null: the row read is an original, whose cells' places are kept; otherwise the
// original read just before, whose cells a current value may repeat byte for byte.
bool Decoder::valueRow(
    Row *row, qsizetype size, int depth, const char *what, DeltaCells &cells, const Row *original)
{
    Sequence s;
    if (!enter(&s, what))
        return false;
    row->clear();
    row->reserve(size_t(std::min<quint64>(s.indefinite ? 0 : s.left, quint64(size))));
    const bool repeats = original && qsizetype(original->size()) == size;
    if (!original)
        cells.originalStarts.clear();
    while (next(s, what)) {
        const qsizetype i = qsizetype(row->size());
        if (i == size)
            return fail(
                QStringLiteral("%1 com mais valores que campos").arg(QString::fromUtf8(what)));
        if (repeats) {
            const Value &before = (*original)[size_t(i)];
            const qsizetype from = cells.originalStarts[size_t(i)];
            const qsizetype length = cells.originalStarts[size_t(i) + 1] - from;
            if (m_end - m_p >= length && std::memcmp(m_p, m_begin + from, size_t(length)) == 0
                && !std::holds_alternative<DatasetPtr>(before)) {
                row->push_back(before);
                m_p += length;
                continue;
            }
        }
        if (!original)
            cells.originalStarts.push_back(m_p - m_begin);
        if (!deltaValue(&row->emplace_back(), i, depth + 1, cells))
            return false;
    }
    if (!original)
        cells.originalStarts.push_back(m_p - m_begin);
    if (!close(s, what))
        return false;
    if (qsizetype(row->size()) != size && !row->empty())
        return fail(QStringLiteral("%1 com menos valores que campos").arg(QString::fromUtf8(what)));
    return true;
}

bool Decoder::details(DeltaRow *row, const QList<FieldDef> &fields, int depth)
{
    Sequence s;
    if (!enter(&s, "os detalhes de uma alteração"))
        return false;
    while (next(s, "os detalhes de uma alteração")) {
        Sequence d;
        qint64 position = 0;
        auto detail = std::make_shared<Delta>();
        if (!enter(&d, "um detalhe") || !expectItems(d, 2, "um detalhe")
            || !integerIn(0, fields.size() - 1, &position, "um detalhe")
            || !expectItems(d, 2, "um detalhe") || !delta(detail.get(), depth + 1)
            || !close(d, "um detalhe"))
            return false;
        if (fields.at(position).type != FieldType::Dataset)
            return fail(QStringLiteral("detalhe no campo %1, que não é um dataset")
                            .arg(fields.at(position).name));
        row->details.emplace_back(int(position), std::move(detail));
    }
    return close(s, "os detalhes de uma alteração");
}

// The usual changed flags, one per field and each a byte of true or false, read at once:
// false leaves `c` as it was for the general reading (which tells what is wrong, if anything).
bool Decoder::changedFlags(Sequence &c, qsizetype fields, std::vector<bool> *changed)
{
    if (c.indefinite || c.left != quint64(fields) || m_end - m_p < fields)
        return false;
    const uchar *fim = m_p + fields;
    for (const uchar *p = m_p; p < fim; ++p) {
        if ((*p | 1) != 0xF5) // 0xF4 false, 0xF5 true
            return false;
    }
    changed->resize(size_t(fields));
    for (qsizetype i = 0; i < fields; ++i)
        (*changed)[size_t(i)] = m_p[i] == 0xF5;
    m_p = fim;
    c.seen += c.left;
    c.left = 0;
    return true;
}

bool Decoder::deltaRow(DeltaRow *row, const QList<FieldDef> &fields, int depth, DeltaCells &cells)
{
    const char *what = "uma alteração";
    Sequence s;
    qint64 change = 0;
    if (!enter(&s, what) || !expectItems(s, 5, what)
        || !integerIn(0, qint64(Change::Delete), &change, "o tipo de uma alteração")
        || !expectItems(s, 5, what)
        || !valueRow(&row->original, fields.size(), depth, what, cells, nullptr)
        || !expectItems(s, 5, what)
        || !valueRow(&row->current, fields.size(), depth, what, cells, &row->original)
        || !expectItems(s, 5, what))
        return false;
    row->change = Change(change);
    Sequence c;
    if (!enter(&c, "os campos alterados"))
        return false;
    if (changedFlags(c, fields.size(), &row->changed))
        return expectItems(s, 5, what) && details(row, fields, depth) && close(s, what);
    row->changed.reserve(
        size_t(std::min<quint64>(c.indefinite ? 0 : c.left, quint64(fields.size()))));
    while (next(c, "os campos alterados")) {
        if (qsizetype(row->changed.size()) == fields.size())
            return fail(QStringLiteral("marcas de alteração a mais"));
        Head h;
        if (!head(&h, what))
            return false;
        if (h.major != majorSimple || (h.info != simpleTrue && h.info != simpleFalse))
            return fail(QStringLiteral("esperava verdadeiro ou falso em uma alteração"));
        row->changed.push_back(h.info == simpleTrue);
    }
    if (!close(c, "os campos alterados"))
        return false;
    if (!row->changed.empty() && qsizetype(row->changed.size()) != fields.size())
        return fail(QStringLiteral("marcas de alteração a menos"));
    return expectItems(s, 5, what) && details(row, fields, depth) && close(s, what);
}

bool Decoder::delta(Delta *d, int depth)
{
    Sequence s;
    if (!checkDepth(depth) || !tag(tagDelta, "um delta") || !enter(&s, "um delta")
        || !expectItems(s, 2, "um delta") || !fields(&d->fields, depth)
        || !expectItems(s, 2, "um delta"))
        return false;
    Sequence r;
    if (!enter(&r, "as linhas de um delta"))
        return false;
    d->rows.clear();
    // Room for the rows the list declares, but never more than the bytes left can hold (a
    // row takes six bytes at least).
    if (!r.indefinite)
        d->rows.reserve(size_t(std::min(r.left, quint64(m_end - m_p) / 6)));
    DeltaCells cells(d->fields.size());
    while (next(r, "as linhas de um delta")) {
        if (!deltaRow(&d->rows.emplace_back(), d->fields, depth, cells))
            return false;
    }
    return close(r, "as linhas de um delta") && close(s, "um delta");
}

bool Decoder::params(Params *p)
{
    Sequence s;
    if (!tag(tagParams, "uma lista de parâmetros") || !enter(&s, "uma lista de parâmetros"))
        return false;
    p->clear();
    while (next(s, "uma lista de parâmetros")) {
        Sequence item;
        QString name;
        Value v;
        if (!enter(&item, "um parâmetro") || !expectItems(item, 2, "um parâmetro")
            || !text(&name, "o nome de um parâmetro") || !expectItems(item, 2, "um parâmetro")
            || !value(&v, 0) || !close(item, "um parâmetro"))
            return false;
        p->emplace_back(std::move(name), std::move(v));
    }
    return close(s, "uma lista de parâmetros");
}

} // namespace vosk::packet
