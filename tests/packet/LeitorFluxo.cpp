/*
 * Reads packet values, datasets, deltas and parameter lists item by item from a QCborStreamReader,
 * checking each item's CBOR type and each count before Qt converts it, and keeps the first failure
 * as a message. StreamItemReader does the walk: its public readers recurse through private helpers
 * that enter a list, step to each expected element, read tagged scalars and leave the list. Every
 * helper returns false on the first problem, so callers chain them with || and && and stop at
 * once. The ler* functions read from a caller's stream and leave it where reading stopped, while
 * the decodificar* functions read a whole byte array and also refuse bytes left after the packet.
 * Nesting depth is passed down and checked at each field list, dataset and delta.
 */
#include "tests/packet/LeitorFluxo.h"

#include "packet/PacketCbor.h"
#include "packet/PacketCodec.h"

#include <QCborStreamReader>

#include <limits>

namespace oraculo {

using namespace vosk::packet::cbor;

namespace {

// Declared lengths are untrusted: reserve at most this much ahead of the data.
constexpr qsizetype maxReserve = 4096;

// Reads one packet item, checking every type before Qt is asked to convert it (its
// accessors assert the type) and every count against what the packet needs.
class StreamItemReader
{
public:
    // Holds only a reference, so the stream must outlive the reader and is advanced by every read.
    explicit StreamItemReader(QCborStreamReader &r)
        : r(r)
    { }

    // Empty while reading succeeds; after a failure it holds the first reason found, in
    // Portuguese, prefixed once by fail().
    QString error;

    // Depth counts nesting levels from 0 at the outermost item; a dataset in a cell is read one
    // level deeper than its row.
    bool value(Value *v, int depth);
    bool dataset(Dataset *d, int depth);
    bool delta(Delta *d, int depth);
    bool params(Params *p);

private:
    // Not owned; the same stream is shared by every helper, so the order of calls is the order of
    // the bytes.
    QCborStreamReader &r;

    bool fail(const QString &detail);
    bool ready(const char *what);
    bool item(const char *what);
    bool enterArray(const char *what);
    bool leaveArray(const char *what);
    bool advanced(bool ok, const char *what);
    bool nextInArray(const char *what);
    bool endOfArray(const char *what);
    bool tag(quint64 expected, const char *what);
    bool integer(qint64 *v, const char *what);
    bool integerIn(qint64 min, qint64 max, qint64 *v, const char *what);
    bool text(QString *s, const char *what);
    bool bytes(QByteArray *b);
    bool taggedValue(Value *v, int depth);
    bool decimal(Value *v);
    bool date(Value *v);
    bool time(Value *v);
    bool dateTime(Value *v);
    bool real(Value *v);
    bool fields(QList<FieldDef> *fields, int depth);
    bool field(FieldDef *c, int depth);
    bool row(Row *row, qsizetype size, int depth, const char *what);
    bool deltaRow(DeltaRow *row, const QList<FieldDef> &fields, int depth);
    bool details(DeltaRow *row, const QList<FieldDef> &fields, int depth);
    bool checkDepth(int depth);
};

// Keeps only the first message, so the specific inner reason is not overwritten when outer callers
// fail in turn; always returns false so callers can return it directly.
bool StreamItemReader::fail(const QString &detail)
{
    if (error.isEmpty())
        error = QStringLiteral("Pacote de dados inválido: %1.").arg(detail);
    return false;
}

// False (with the reason) when the stream stopped on an error.
bool StreamItemReader::ready(const char *what)
{
    // Maps the stream's own error to a reason; NoError means the caller's own check must decide.
    const QCborError e = r.lastError();
    if (e == QCborError::EndOfFile)
        return fail(QStringLiteral("os dados terminam antes de %1").arg(QString::fromUtf8(what)));
    if (e == QCborError::DataTooLarge)
        return fail(QStringLiteral("tamanho declarado além do que os dados comportam"));
    if (e == QCborError::InvalidUtf8String)
        return fail(QStringLiteral("texto com UTF-8 inválido"));
    // Any other CBOR error is reported with its numeric code.
    if (e != QCborError::NoError)
        return fail(QStringLiteral("codificação CBOR malformada (erro %1)").arg(int(e.c)));
    return true;
}

// Ready to read one item: false when the data ended before it. After an error the stream
// holds no valid item, so the common case costs one inline test.
bool StreamItemReader::item(const char *what)
{
    // A valid item costs one test; an invalid one is either a stream error, reported by ready(),
    // or the end of the data or of the enclosing list, reported by the second fail().
    if (r.isValid())
        return true;
    return ready(what)
        && fail(QStringLiteral("os dados terminam antes de %1").arg(QString::fromUtf8(what)));
}

bool StreamItemReader::checkDepth(int depth)
{
    // The limit is inclusive: depth equal to maxDepth is still read, one more fails.
    if (depth > maxDepth)
        return fail(QStringLiteral("aninhamento acima de %1 níveis").arg(maxDepth));
    return true;
}

bool StreamItemReader::enterArray(const char *what)
{
    if (!item(what))
        return false;
    // The type is checked first because enterContainer() asserts that the current item is a
    // container.
    if (!r.isArray())
        return fail(QStringLiteral("esperava uma lista em %1").arg(QString::fromUtf8(what)));
    return advanced(r.enterContainer(), what);
}

// Positions on the next element of a list of known size.
bool StreamItemReader::nextInArray(const char *what)
{
    // hasNext() is false both at the list's end and after a stream error; ready() tells them apart
    // so a corrupt stream is not reported as a short list.
    if (r.hasNext())
        return true;
    return ready(what)
        && fail(QStringLiteral("faltam elementos em %1").arg(QString::fromUtf8(what)));
}

bool StreamItemReader::endOfArray(const char *what)
{
    // Used after the last expected element: any remaining element means the list is longer than
    // the packet form allows.
    if (!ready(what))
        return false;
    if (r.hasNext())
        return fail(QStringLiteral("elementos a mais em %1").arg(QString::fromUtf8(what)));
    return leaveArray(what);
}

bool StreamItemReader::leaveArray(const char *what)
{
    return advanced(r.leaveContainer(), what);
}

// After a step of the stream: false with the reason when it failed.
bool StreamItemReader::advanced(bool ok, const char *what)
{
    // On a failed step, a stream error gives its own reason; if the stream recorded none, the
    // structure itself is reported as invalid.
    return ok
        || (ready(what)
            && fail(QStringLiteral("estrutura CBOR inválida em %1").arg(QString::fromUtf8(what))));
}

bool StreamItemReader::tag(quint64 expected, const char *what)
{
    if (!item(what))
        return false;
    // Both the kind and the number of the tag must match; next() then steps onto the tagged item.
    if (!r.isTag() || quint64(r.toTag()) != expected)
        return fail(QStringLiteral("esperava %1").arg(QString::fromUtf8(what)));
    return advanced(r.next(), what);
}

bool StreamItemReader::integer(qint64 *v, const char *what)
{
    if (!item(what))
        return false;
    if (!r.isInteger())
        return fail(
            QStringLiteral("esperava um número inteiro em %1").arg(QString::fromUtf8(what)));
    // CBOR stores a negative integer as -1-n and Qt gives n+1, so raw is n: -1 gives 0 and the
    // int64 minimum gives 2^63-1, the largest accepted; anything above is outside qint64.
    const quint64 raw
        = r.isUnsignedInteger() ? r.toUnsignedInteger() : quint64(r.toNegativeInteger()) - 1;
    if (raw > quint64(std::numeric_limits<qint64>::max()))
        return fail(QStringLiteral("inteiro fora do limite em %1").arg(QString::fromUtf8(what)));
    *v = r.toInteger();
    return advanced(r.next(), what);
}

bool StreamItemReader::integerIn(qint64 min, qint64 max, qint64 *v, const char *what)
{
    if (!integer(v, what))
        return false;
    // Both bounds are inclusive.
    if (*v < min || *v > max)
        return fail(
            QStringLiteral("valor %1 fora do limite em %2").arg(*v).arg(QString::fromUtf8(what)));
    return true;
}

bool StreamItemReader::text(QString *s, const char *what)
{
    if (!item(what))
        return false;
    if (!r.isString())
        return fail(QStringLiteral("esperava um texto em %1").arg(QString::fromUtf8(what)));
    // Texts may come in chunks: the first is moved in and the rest appended until EndOfString or
    // Error.
    auto part = r.readString();
    if (part.status == QCborStreamReader::Ok) {
        *s = std::move(part.data);
        part = r.readString();
    } else {
        *s = QString::fromUtf8("", 0); // a text of no chunks is the empty text, not null
    }
    // Reached with a non-Ok status only when the text had no chunks or the first read failed; the
    // final status decides below.
    while (part.status == QCborStreamReader::Ok) {
        *s += part.data;
        part = r.readString();
    }
    // EndOfString is success; an Error status with no stream error recorded is still refused as an
    // unreadable text.
    return part.status == QCborStreamReader::EndOfString
        || (ready(what) && fail(QStringLiteral("texto ilegível")));
}

// Has no type check of its own: value() calls it only on a ByteArray item. Chunks are joined as in
// text(), and a blob of no chunks clears the array.
bool StreamItemReader::bytes(QByteArray *b)
{
    auto part = r.readByteArray();
    if (part.status == QCborStreamReader::Ok) {
        *b = std::move(part.data);
        part = r.readByteArray();
    } else {
        b->clear();
    }
    while (part.status == QCborStreamReader::Ok) {
        *b += part.data;
        part = r.readByteArray();
    }
    return part.status == QCborStreamReader::EndOfString
        || (ready("um blob") && fail(QStringLiteral("blob ilegível")));
}

// Called only for Float16, Float and Double items; narrower floats are widened to double so every
// real is held as one type.
bool StreamItemReader::real(Value *v)
{
    if (r.isDouble())
        *v = r.toDouble();
    else if (r.isFloat())
        *v = double(r.toFloat());
    else
        *v = double(r.toFloat16());
    return advanced(r.next(), "um número real");
}

// Dispatches on the CBOR major type: integers, blobs, texts, tags, null, booleans and floats
// become values; arrays, maps and every other simple value are refused.
bool StreamItemReader::value(Value *v, int depth)
{
    if (!item("um valor"))
        return false;
    switch (r.type()) {
    case QCborStreamReader::UnsignedInteger:
    case QCborStreamReader::NegativeInteger: {
        qint64 i = 0;
        if (!integer(&i, "um valor"))
            return false;
        *v = i;
        return true;
    }
    case QCborStreamReader::ByteArray: {
        QByteArray b;
        if (!bytes(&b))
            return false;
        *v = std::move(b);
        return true;
    }
    case QCborStreamReader::String: {
        QString s;
        if (!text(&s, "um valor"))
            return false;
        *v = std::move(s);
        return true;
    }
    case QCborStreamReader::Tag:
        return taggedValue(v, depth);
    case QCborStreamReader::SimpleType:
        if (r.isNull()) {
            *v = std::monostate();
            return advanced(r.next(), "um valor");
        }
        if (r.isBool()) {
            *v = r.toBool();
            return advanced(r.next(), "um valor");
        }
        // Falls through to the refusal below, as undefined and other simple values do.
        break;
    case QCborStreamReader::Float16:
    case QCborStreamReader::Float:
    case QCborStreamReader::Double:
        return real(v);
    default:
        break;
    }
    return fail(QStringLiteral("valor de tipo CBOR não aceito (%1)").arg(int(r.type())));
}

bool StreamItemReader::taggedValue(Value *v, int depth)
{
    // A dataset tag is left in place because dataset() reads its own tag; every other tag is
    // stepped over before its content is read.
    const quint64 t = quint64(r.toTag());
    if (t == tagDataset) {
        auto d = std::make_shared<Dataset>();
        if (!dataset(d.get(), depth))
            return false;
        *v = std::move(d);
        return true;
    }
    if (!advanced(r.next(), "um valor"))
        return false;
    switch (t) {
    case tagDecimal:
        return decimal(v);
    case tagDays:
        return date(v);
    case tagTime:
        return time(v);
    case tagDateTime:
        return dateTime(v);
    default:
        break;
    }
    // Any tag other than the dataset and the four scalar tags is refused.
    return fail(QStringLiteral("marca CBOR desconhecida (%1)").arg(t));
}

// Reads exactly [exponent, units] with the exponent in -maxScale..0; the scale is its negation, so
// [-4, -12345] gives unidades -12345 and escala 4.
bool StreamItemReader::decimal(Value *v)
{
    qint64 exponent = 0;
    vosk::Decimal d;
    if (!enterArray("um decimal") || !nextInArray("um decimal")
        || !integerIn(-maxScale, 0, &exponent, "a escala de um decimal")
        || !nextInArray("um decimal") || !integer(&d.unidades, "um decimal")
        || !endOfArray("um decimal"))
        return false;
    d.escala = int(-exponent);
    *v = d;
    return true;
}

// The day count is bounded by minDays..maxDays and shifted by epochJulianDay to a Julian day
// before QDate builds the date.
bool StreamItemReader::date(Value *v)
{
    qint64 days = 0;
    if (!integerIn(minDays, maxDays, &days, "uma data"))
        return false;
    *v = QDate::fromJulianDay(days + epochJulianDay);
    return true;
}

// Milliseconds since midnight, bounded to one day so the int conversion and QTime always receive a
// value within a day.
bool StreamItemReader::time(Value *v)
{
    qint64 ms = 0;
    if (!integerIn(0, msPerDay - 1, &ms, "uma hora"))
        return false;
    *v = QTime::fromMSecsSinceStartOfDay(int(ms));
    return true;
}

// Reads exactly [days, milliseconds], each bounded as in date() and time().
bool StreamItemReader::dateTime(Value *v)
{
    qint64 days = 0;
    qint64 ms = 0;
    if (!enterArray("uma data e hora") || !nextInArray("uma data e hora")
        || !integerIn(minDays, maxDays, &days, "uma data e hora") || !nextInArray("uma data e hora")
        || !integerIn(0, msPerDay - 1, &ms, "uma data e hora") || !endOfArray("uma data e hora"))
        return false;
    // Wall-clock values, kept as UTC so no time-zone rule (or daylight-saving gap) moves them.
    *v = QDateTime(QDate::fromJulianDay(days + epochJulianDay),
        QTime::fromMSecsSinceStartOfDay(int(ms)), Qt::UTC);
    return true;
}

// Reads exactly [name, type, size, scale, flags, subfields], bounding each number before
// fillField() builds the definition; the subfields are read one level deeper, so nested
// definitions hit the depth limit too.
bool StreamItemReader::field(FieldDef *c, int depth)
{
    qint64 type = 0, size = 0, scale = 0, flags = 0;
    if (!enterArray("um campo") || !nextInArray("um campo") || !text(&c->name, "um campo")
        || !nextInArray("um campo")
        || !integerIn(0, qint64(FieldType::Dataset), &type, "o tipo de um campo")
        || !nextInArray("um campo")
        || !integerIn(0, std::numeric_limits<int>::max(), &size, "o tamanho de um campo")
        || !nextInArray("um campo") || !integerIn(0, maxScale, &scale, "a escala de um campo")
        || !nextInArray("um campo")
        || !integerIn(0, flagRequired | flagKey | flagReadOnly, &flags, "um campo")
        || !nextInArray("um campo") || !fields(&c->fields, depth + 1) || !endOfArray("um campo"))
        return false;
    fillField(c, type, size, scale, flags);
    return true;
}

// Any number of fields is accepted, none included; the list is cleared first so a reused
// definition is not appended to.
bool StreamItemReader::fields(QList<FieldDef> *fields, int depth)
{
    if (!checkDepth(depth) || !enterArray("a lista de campos"))
        return false;
    fields->clear();
    while (r.hasNext()) {
        FieldDef c;
        if (!field(&c, depth))
            return false;
        fields->append(std::move(c));
    }
    return leaveArray("a lista de campos");
}

// A row must hold exactly size values or none: with size 3, two or four values fail, while zero
// values pass here and are judged by the caller.
bool StreamItemReader::row(Row *row, qsizetype size, int depth, const char *what)
{
    if (!enterArray(what))
        return false;
    row->clear();
    // Declared counts are untrusted, so at most maxReserve slots are reserved ahead and the rest
    // grow as values actually arrive.
    row->reserve(size_t(std::min(size, maxReserve)));
    while (r.hasNext()) {
        // Refuses the first extra value as soon as it appears, before reading it.
        if (qsizetype(row->size()) == size)
            return fail(
                QStringLiteral("%1 com mais valores que campos").arg(QString::fromUtf8(what)));
        if (!value(&row->emplace_back(), depth + 1))
            return false;
    }
    if (qsizetype(row->size()) != size && !row->empty())
        return fail(QStringLiteral("%1 com menos valores que campos").arg(QString::fromUtf8(what)));
    return leaveArray(what);
}

// Reads the tag then exactly [fields, rows]; each row must match the field count, and an empty row
// is accepted only when the dataset has no fields.
bool StreamItemReader::dataset(Dataset *d, int depth)
{
    if (!checkDepth(depth) || !tag(tagDataset, "um dataset") || !enterArray("um dataset")
        || !nextInArray("um dataset") || !fields(&d->fields, depth) || !nextInArray("um dataset")
        || !enterArray("as linhas de um dataset"))
        return false;
    d->rows.clear();
    const qsizetype size = d->fields.size();
    while (r.hasNext()) {
        // The row is added first and read in place, so a failure leaves a partial last row in the
        // dataset.
        d->rows.emplace_back();
        if (!row(&d->rows.back(), size, depth, "uma linha"))
            return false;
        if (d->rows.back().empty() && size > 0)
            return fail(QStringLiteral("uma linha sem valores"));
    }
    // Closes the rows list, then requires that nothing follows it inside the dataset.
    return leaveArray("as linhas de um dataset") && endOfArray("um dataset");
}

// Each detail is exactly [position, delta]: the position must name a field of type Dataset, and
// with no fields the upper bound is -1 so any detail fails.
bool StreamItemReader::details(DeltaRow *row, const QList<FieldDef> &fields, int depth)
{
    if (!enterArray("os detalhes de uma alteração"))
        return false;
    while (r.hasNext()) {
        qint64 position = 0;
        auto detail = std::make_shared<Delta>();
        if (!enterArray("um detalhe") || !nextInArray("um detalhe")
            || !integerIn(0, fields.size() - 1, &position, "um detalhe")
            || !nextInArray("um detalhe") || !delta(detail.get(), depth + 1)
            || !endOfArray("um detalhe"))
            return false;
        // position is already within 0..fields.size()-1, so at() cannot go out of range.
        if (fields.at(position).type != FieldType::Dataset)
            return fail(QStringLiteral("detalhe no campo %1, que não é um dataset")
                            .arg(fields.at(position).name));
        row->details.emplace_back(int(position), std::move(detail));
    }
    return leaveArray("os detalhes de uma alteração");
}

// Reads exactly [change, original, current, flags, details]; original and current may each be
// empty, and flags must be absent or one per field.
bool StreamItemReader::deltaRow(DeltaRow *row, const QList<FieldDef> &fields, int depth)
{
    const char *what = "uma alteração";
    qint64 change = 0;
    if (!enterArray(what) || !nextInArray(what)
        || !integerIn(0, qint64(Change::Delete), &change, "o tipo de uma alteração")
        || !nextInArray(what) || !this->row(&row->original, fields.size(), depth, what)
        || !nextInArray(what) || !this->row(&row->current, fields.size(), depth, what)
        || !nextInArray(what) || !enterArray("os campos alterados"))
        return false;
    // The cast is made only after the range check against Change::Delete.
    row->change = Change(change);
    while (r.hasNext()) {
        if (qsizetype(row->changed.size()) == fields.size())
            return fail(QStringLiteral("marcas de alteração a mais"));
        // item() and isBool() come first because toBool() asserts the type.
        if (!item(what))
            return false;
        if (!r.isBool())
            return fail(QStringLiteral("esperava verdadeiro ou falso em uma alteração"));
        row->changed.push_back(r.toBool());
        if (!advanced(r.next(), what))
            return false;
    }
    // No flags at all is accepted; a partial set, such as two flags for three fields, is refused.
    if (!row->changed.empty() && qsizetype(row->changed.size()) != fields.size())
        return fail(QStringLiteral("marcas de alteração a menos"));
    return leaveArray("os campos alterados") && nextInArray(what) && details(row, fields, depth)
        && endOfArray(what);
}

// Reads the tag then exactly [fields, rows]; each row is checked against this delta's own fields.
bool StreamItemReader::delta(Delta *d, int depth)
{
    if (!checkDepth(depth) || !tag(tagDelta, "um delta") || !enterArray("um delta")
        || !nextInArray("um delta") || !fields(&d->fields, depth) || !nextInArray("um delta")
        || !enterArray("as linhas de um delta"))
        return false;
    d->rows.clear();
    while (r.hasNext()) {
        d->rows.emplace_back();
        if (!deltaRow(&d->rows.back(), d->fields, depth))
            return false;
    }
    return leaveArray("as linhas de um delta") && endOfArray("um delta");
}

// Reads the tag then a list of [name, value] pairs kept in order; names are not checked for
// repeats, and each value starts again at depth 0.
bool StreamItemReader::params(Params *p)
{
    if (!tag(tagParams, "uma lista de parâmetros") || !enterArray("uma lista de parâmetros"))
        return false;
    p->clear();
    while (r.hasNext()) {
        QString name;
        Value v;
        if (!enterArray("um parâmetro") || !nextInArray("um parâmetro")
            || !text(&name, "o nome de um parâmetro") || !nextInArray("um parâmetro")
            || !value(&v, 0) || !endOfArray("um parâmetro"))
            return false;
        p->emplace_back(std::move(name), std::move(v));
    }
    return leaveArray("uma lista de parâmetros");
}

// Leaves the stream right after the item read, with no check of what follows, so a caller can read
// further items.
template<typename Function>
bool readFromStream(QCborStreamReader &stream, QString *error, Function read)
{
    StreamItemReader reader(stream);
    const bool ok = read(reader);
    if (!ok && error)
        *error = reader.error;
    return ok;
}

// Reads from the bytes alone; only after a successful read is the offset checked, so trailing
// bytes fail with their own message.
template<typename Function> bool decodeWith(const QByteArray &bytes, QString *error, Function read)
{
    QCborStreamReader stream(bytes);
    StreamItemReader reader(stream);
    bool ok = read(reader);
    if (ok && stream.currentOffset() != bytes.size()) {
        reader.error = QStringLiteral("Pacote de dados inválido: dados após o fim do pacote.");
        ok = false;
    }
    if (!ok && error)
        *error = reader.error;
    return ok;
}

} // namespace

bool lerValor(QCborStreamReader &reader, Value *value, QString *erro)
{
    return readFromStream(reader, erro, [&](StreamItemReader &l) { return l.value(value, 0); });
}

bool lerDataset(QCborStreamReader &reader, Dataset *dataset, QString *erro)
{
    return readFromStream(reader, erro, [&](StreamItemReader &l) { return l.dataset(dataset, 0); });
}

bool lerDelta(QCborStreamReader &reader, Delta *delta, QString *erro)
{
    return readFromStream(reader, erro, [&](StreamItemReader &l) { return l.delta(delta, 0); });
}

bool lerParams(QCborStreamReader &reader, Params *params, QString *erro)
{
    return readFromStream(reader, erro, [&](StreamItemReader &l) { return l.params(params); });
}

bool decodificarValor(const QByteArray &bytes, Value *value, QString *erro)
{
    return decodeWith(bytes, erro, [&](StreamItemReader &l) { return l.value(value, 0); });
}

bool decodificarDataset(const QByteArray &bytes, Dataset *dataset, QString *erro)
{
    return decodeWith(bytes, erro, [&](StreamItemReader &l) { return l.dataset(dataset, 0); });
}

bool decodificarDelta(const QByteArray &bytes, Delta *delta, QString *erro)
{
    return decodeWith(bytes, erro, [&](StreamItemReader &l) { return l.delta(delta, 0); });
}

bool decodificarParams(const QByteArray &bytes, Params *params, QString *erro)
{
    return decodeWith(bytes, erro, [&](StreamItemReader &l) { return l.params(params); });
}

} // namespace oraculo
