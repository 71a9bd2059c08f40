/*
 * Decodes a whole dataset packet straight from a byte view, through a Cursor that checks the bytes
 * left before every read and gives false for anything outside the common form. readDatasetDirect
 * starts the cursor at a tagged dataset. Its body is a two-item list of the field list and the row
 * list, and each row is a list of one value per field. Tagged values may hold nested datasets,
 * which are read by recursion, with depth checked against maxDepth. Per-column PreviousText
 * entries let rows with the same text bytes share one QString, and the input must be used up
 * exactly.
 */
#include "packet/DirectReader.h"

#include "packet/Packet.h"
#include "packet/PacketCbor.h"
#include "packet/PacketCodec.h"

#include <QFloat16>
#include <QtEndian>

#include <cstring>
#include <limits>

namespace vosk::packet {

using namespace cbor;

namespace {

// Major types and the simple values of RFC 8949 the packets use.
constexpr int majorUnsigned = 0;
constexpr int majorNegative = 1;
constexpr int majorBytes = 2;
constexpr int majorText = 3;
constexpr int majorArray = 4;
constexpr int majorTag = 6;
constexpr int majorSimple = 7;
constexpr quint64 simpleFalse = 20;
constexpr quint64 simpleTrue = 21;
constexpr quint64 simpleNull = 22;
constexpr quint64 float16 = 25;
constexpr quint64 float32 = 26;
constexpr quint64 float64 = 27;

constexpr qint64 maxInteger = std::numeric_limits<qint64>::max();

// The last text read in a column. A column often repeats its text row after row (a unit, a
// source, a name); those rows share one QString instead of allocating each its own copy.
struct PreviousText
{
    QByteArrayView bytes;
    QString text;
};

struct Head
{
    int major = 0;
    quint64 argument = 0; // for floats, their bits
    quint8 info = 0; // the low five bits of the first byte
};

// A cursor over the packet's bytes. Every read checks the bytes left; any failure only says
// "not for this reader".
class Cursor
{
public:
    explicit Cursor(QByteArrayView bytes)
        : p(reinterpret_cast<const uchar *>(bytes.data()))
        , end(p + bytes.size())
    { }

    bool atEnd() const { return p == end; }
    qsizetype remaining() const { return end - p; }

    bool head(Head *c);
    bool expect(int major, quint64 *argument);
    bool array(quint64 size);
    bool integer(qint64 min, qint64 max, qint64 *v);
    bool text(QString *s);
    bool value(Value *v, int depth, PreviousText *previous = nullptr);
    bool dataset(Dataset *d, int depth);

private:
    const uchar *p;
    const uchar *end;

    bool slice(quint64 size, const char **start);
    bool textValue(quint64 size, Value *v, PreviousText *previous);
    bool number(const Head &c, qint64 *v);
    bool simple(const Head &c, Value *v);
    bool tagged(quint64 mark, Value *v, int depth);
    bool datasetBody(Dataset *d, int depth);
    bool fields(QList<FieldDef> *fields, int depth);
    bool field(FieldDef *c, int depth);
    bool rows(Dataset *d, int depth);
};

// The first byte splits into the major type (top three bits) and info. Info 24 to 27 means a
// big-endian argument of 1 << (info - 24) bytes follows: info 26 gives four bytes.
bool Cursor::head(Head *c)
{
    if (p == end)
        return false;
    const uchar b = *p++;
    c->major = b >> 5;
    c->info = b & 0x1F;
    if (c->info < 24) {
        c->argument = c->info;
        return true;
    }
    if (c->info > 27) // indefinite lengths and reserved values: the stream reader's case
        return false;
    const int n = 1 << (c->info - 24);
    // Checked before any argument byte is read, so a head cut off at the end of the input gives
    // false instead of reading past `end`.
    if (remaining() < n)
        return false;
    quint64 a = 0;
    for (int i = 0; i < n; ++i)
        a = (a << 8) | p[i];
    p += n;
    c->argument = a;
    return true;
}

// Only the major type is checked here; the argument is handed back whatever its size, and callers
// compare it themselves.
bool Cursor::expect(int major, quint64 *argument)
{
    Head c;
    if (!head(&c) || c.major != major)
        return false;
    *argument = c.argument;
    return true;
}

// Needs a definite list of exactly `size` items; any other count or major type fails.
bool Cursor::array(quint64 size)
{
    quint64 n = 0;
    return expect(majorArray, &n) && n == size;
}

bool Cursor::number(const Head &c, qint64 *v)
{
    // An argument above qint64's maximum fails. A negative with argument maxInteger gives -1 -
    // maxInteger, the smallest qint64; an unsigned 2^63 fails, since no qint64 holds it.
    if (c.argument > quint64(maxInteger))
        return false;
    *v = c.major == majorUnsigned ? qint64(c.argument) : -1 - qint64(c.argument);
    return true;
}

bool Cursor::integer(qint64 min, qint64 max, qint64 *v)
{
    Head c;
    // Both signs are accepted, then the result must fall in [min, max]. Any other major type, or
    // an out-of-range value, fails.
    return head(&c) && (c.major == majorUnsigned || c.major == majorNegative) && number(c, v)
        && *v >= min && *v <= max;
}

bool Cursor::slice(quint64 size, const char **start)
{
    // Compared as quint64, so a huge length from an 8-byte head cannot wrap when it is added to p.
    if (size > quint64(remaining()))
        return false;
    *start = reinterpret_cast<const char *>(p);
    p += size;
    return true;
}

// Qt's decoder gives U+FFFD for every byte sequence that is not UTF-8, where the stream
// reader refuses the text; a text that really holds U+FFFD is left to the stream reader too.
bool decodeUtf8(QByteArrayView bytes, QString *s)
{
    *s = QString::fromUtf8(bytes);
    return !s->contains(QChar::ReplacementCharacter);
}

bool Cursor::text(QString *s)
{
    quint64 n = 0;
    const char *start = nullptr;
    return expect(majorText, &n) && slice(n, &start) && decodeUtf8(QByteArrayView(start, n), s);
}

bool Cursor::simple(const Head &c, Value *v)
{
    // False and true become bool, and null becomes monostate. Floats of 16, 32 and 64 bits are
    // widened to double from the bits head() gathered, and any other simple value fails.
    switch (c.info) {
    case simpleFalse:
    case simpleTrue:
        *v = c.info == simpleTrue;
        return true;
    case simpleNull:
        *v = std::monostate();
        return true;
    case float16: {
        // The half float sits in the argument's low 16 bits, already in host order because head()
        // assembled the argument as a number.
        const quint16 bits = quint16(c.argument);
        *v = double(float(qFromUnaligned<qfloat16>(&bits)));
        return true;
    }
    case float32: {
        float f = 0;
        const quint32 bits = quint32(c.argument);
        std::memcpy(&f, &bits, sizeof bits);
        *v = double(f);
        return true;
    }
    case float64: {
        double d = 0;
        std::memcpy(&d, &c.argument, sizeof d);
        *v = d;
        return true;
    }
    default:
        return false;
    }
}

// Compares the raw bytes with the column's last text before decoding. A repeated text then costs
// one byte comparison and a shared QString, instead of a UTF-8 decode and a new allocation.
bool Cursor::textValue(quint64 size, Value *v, PreviousText *previous)
{
    const char *start = nullptr;
    if (!slice(size, &start))
        return false;
    const QByteArrayView bytes(start, qsizetype(size));
    // An empty text is never taken from the cache, whose first entry is a null QString.
    if (previous && !bytes.isEmpty() && previous->bytes == bytes) {
        *v = previous->text;
        return true;
    }
    QString s;
    if (!decodeUtf8(bytes, &s))
        return false;
    // The cache entry points into the input bytes and is compared only while this same input is
    // being read.
    if (previous)
        *previous = {bytes, s};
    *v = std::move(s);
    return true;
}

bool Cursor::value(Value *v, int depth, PreviousText *previous)
{
    Head c;
    if (!head(&c))
        return false;
    const char *start = nullptr;
    // Lists and maps in a value position fall to the default case and fail; only scalars, texts,
    // byte strings, tagged values and simple values are read here.
    switch (c.major) {
    case majorUnsigned:
    case majorNegative: {
        qint64 i = 0;
        if (!number(c, &i))
            return false;
        *v = i;
        return true;
    }
    case majorBytes:
        if (!slice(c.argument, &start))
            return false;
        *v = QByteArray(start, qsizetype(c.argument));
        return true;
    case majorText:
        return textValue(c.argument, v, previous);
    case majorTag:
        return tagged(c.argument, v, depth);
    case majorSimple:
        return simple(c, v);
    default:
        return false;
    }
}

bool Cursor::tagged(quint64 mark, Value *v, int depth)
{
    qint64 a = 0, b = 0;
    // A decimal is a two-item list of a scale in [-maxScale, 0] and the units: [-2, 12345] gives
    // Decimal {12345, 2}, with the scale stored negated. Days count from epochJulianDay. A time is
    // milliseconds since midnight, below msPerDay. A date-time pairs the two and is built in UTC.
    switch (mark) {
    case tagDataset: {
        auto d = std::make_shared<Dataset>();
        if (!datasetBody(d.get(), depth))
            return false;
        *v = std::move(d);
        return true;
    }
    case tagDecimal:
        if (!array(2) || !integer(-maxScale, 0, &a) || !integer(-maxInteger - 1, maxInteger, &b))
            return false;
        *v = vosk::Decimal {b, int(-a)};
        return true;
    case tagDays:
        if (!integer(minDays, maxDays, &a))
            return false;
        *v = QDate::fromJulianDay(a + epochJulianDay);
        return true;
    case tagTime:
        if (!integer(0, msPerDay - 1, &a))
            return false;
        *v = QTime::fromMSecsSinceStartOfDay(int(a));
        return true;
    case tagDateTime:
        if (!array(2) || !integer(minDays, maxDays, &a) || !integer(0, msPerDay - 1, &b))
            return false;
        *v = QDateTime(QDate::fromJulianDay(a + epochJulianDay),
            QTime::fromMSecsSinceStartOfDay(int(b)), Qt::UTC);
        return true;
    default:
        return false;
    }
}

bool Cursor::field(FieldDef *c, int depth)
{
    qint64 type = 0, size = 0, scale = 0, flags = 0;
    // A field is a six-item list: name, type up to Dataset, size, scale, flags no larger than
    // flagRequired | flagKey | flagReadOnly, and nested fields one level deeper. fillField runs
    // only after every part has been read.
    if (!array(6) || !text(&c->name) || !integer(0, qint64(FieldType::Dataset), &type)
        || !integer(0, std::numeric_limits<int>::max(), &size) || !integer(0, maxScale, &scale)
        || !integer(0, flagRequired | flagKey | flagReadOnly, &flags)
        || !fields(&c->fields, depth + 1))
        return false;
    fillField(c, type, size, scale, flags);
    return true;
}

bool Cursor::fields(QList<FieldDef> *fields, int depth)
{
    quint64 n = 0;
    // A field takes at least seven bytes, so a longer list cannot be in the data.
    if (depth > maxDepth || !expect(majorArray, &n) || n > quint64(remaining()) / 7)
        return false;
    // Reserved only after the count is bounded by the bytes left, so a false count cannot allocate
    // far beyond the size of the input.
    fields->clear();
    fields->reserve(qsizetype(n));
    for (quint64 i = 0; i < n; ++i)
        if (!field(&fields->emplace_back(), depth))
            return false;
    return true;
}

bool Cursor::rows(Dataset *d, int depth)
{
    quint64 n = 0;
    const quint64 size = quint64(d->fields.size());
    // A row takes its head and at least one byte per value.
    if (!expect(majorArray, &n) || n > quint64(remaining()) / (size + 1))
        return false;
    d->rows.clear();
    d->rows.reserve(size_t(n));
    // One text cache per column, and none when there are no rows. Cells are read at depth + 1, so
    // a dataset nested in a cell counts one level deeper.
    std::vector<PreviousText> previous(size_t(n > 0 ? size : 0));
    for (quint64 i = 0; i < n; ++i) {
        if (!array(size))
            return false;
        Row &row = d->rows.emplace_back(size_t(size));
        for (size_t c = 0; c < row.size(); ++c)
            if (!value(&row[c], depth + 1, &previous[c]))
                return false;
    }
    return true;
}

bool Cursor::datasetBody(Dataset *d, int depth)
{
    // The depth limit is checked here, so it covers both the top-level dataset and any dataset
    // nested in a cell.
    return depth <= maxDepth && array(2) && fields(&d->fields, depth) && rows(d, depth);
}

bool Cursor::dataset(Dataset *d, int depth)
{
    quint64 mark = 0;
    return expect(majorTag, &mark) && mark == tagDataset && datasetBody(d, depth);
}

} // namespace

bool readDatasetDirect(QByteArrayView bytes, Dataset *dataset)
{
    Cursor cursor(bytes);
    // Any byte after the dataset makes the whole read fail, so only an input that is exactly one
    // dataset is accepted.
    return cursor.dataset(dataset, 0) && cursor.atEnd();
}

} // namespace vosk::packet
