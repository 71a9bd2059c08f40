/*
 * Parses an XML data packet into a Dataset in one pull pass over QXmlStreamReader. packet checks
 * the DATAPACKET root, reads the first METADATA/FIELDS into field definitions, then reads ROWDATA
 * into rows. fields and rows recurse for nested datasets, carrying an XmlField tree parallel to
 * the FieldDef list so that each Memo value knows whether its bytes are UTF-16. Row values arrive
 * as attributes named after fields; a child element named after a Dataset field holds that row's
 * nested rows. The first failure stops the walk and its message stays in error.
 */
#include "packet/PacketXml.h"
#include "packet/PacketXmlFormat.h"

#include "core/Win1252.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace vosk::packet {

using namespace xml;

namespace {

// fields and rows check this against their depth, so a packet nested deeper fails with a message
// instead of recursing without bound.
constexpr int maxXmlDepth = 32;

// A field as read from METADATA, with what its values need that FieldDef does not keep.
struct XmlField
{
    bool wideText = false; // a Memo in UTF-16 ("WideText")
    QList<XmlField> children; // the nested fields, for "nested"
};

class XmlReader
{
public:
    explicit XmlReader(QXmlStreamReader &r)
        : r(r)
    { }

    QString error;

    bool packet(Dataset *d);

private:
    QXmlStreamReader &r;
    int currentLine = 0;

    bool fail(const QString &detail);
    bool malformed();
    bool fields(QList<FieldDef> *fields, QList<XmlField> *extras, int depth);
    bool field(FieldDef *c, XmlField *extra, int depth);
    bool rows(Dataset *d, const QList<XmlField> &extras, int depth);
    bool row(Dataset *d, const QList<XmlField> &extras, int depth);
    bool value(const FieldDef &c, const XmlField &extra, const QString &text, Value *v);
    bool detail(Dataset *d, Row *row, const QList<XmlField> &extras, int depth);
};

bool XmlReader::fail(const QString &detail)
{
    // Only the first message is kept, so a failure reported deep in the recursion is not
    // overwritten as each caller returns false.
    if (error.isEmpty())
        error = QStringLiteral("Pacote de dados XML inválido: %1.").arg(detail);
    return false;
}

bool XmlReader::malformed()
{
    // A document cut short gets its own message with just the line; any other parser error names
    // both line and column.
    if (r.error() == QXmlStreamReader::PrematureEndOfDocumentError)
        return fail(
            QStringLiteral("o documento termina antes do fim (linha %1)").arg(r.lineNumber()));
    return fail(QStringLiteral("XML malformado na linha %1, coluna %2")
                    .arg(r.lineNumber())
                    .arg(r.columnNumber()));
}

QString wideText(const QByteArray &b)
{
    // Builds one character per pair of bytes, low byte first: 0x41 0x00 gives 'A'. blob rejects
    // odd sizes for wide text, so no byte is left over.
    QString t(b.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < t.size(); ++i)
        t[i] = QChar(char16_t(uchar(b[2 * i]) | uchar(b[2 * i + 1]) << 8));
    return t;
}

// Blobs travel in base64; a Memo's bytes are WIN1252 ("Text") or UTF-16LE ("WideText").
bool blob(FieldType type, bool wide, const QString &text, Value *v)
{
    const auto b
        = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Any base64 error fails the value rather than yielding partial bytes.
    if (!b || (wide && b.decoded.size() % 2))
        return false;
    if (type == FieldType::Blob)
        *v = b.decoded;
    else
        *v = wide ? wideText(b.decoded) : vosk::DeWin1252(b.decoded);
    return true;
}

bool isTrue(QStringView text)
{
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

bool XmlReader::field(FieldDef *c, XmlField *extra, int depth)
{
    const QXmlStreamAttributes a = r.attributes();
    c->name = a.value(QLatin1String("attrname")).toString();
    // The name is required because row attributes and nested elements are matched to fields by it.
    if (c->name.isEmpty())
        return fail(QStringLiteral("campo sem nome (linha %1)").arg(r.lineNumber()));
    const QString fieldtype = a.value(QLatin1String("fieldtype")).toString();
    const QString subtype = a.value(QLatin1String("SUBTYPE")).toString();
    if (!typeFromName(fieldtype, subtype, &c->type))
        return fail(QStringLiteral("tipo \"%1\" desconhecido no campo %2").arg(fieldtype, c->name));
    extra->wideText = subtype.compare(QLatin1String("WideText"), Qt::CaseInsensitive) == 0;
    // A missing or non-numeric WIDTH or DECIMALS reads as 0. WIDTH only sets the size of String
    // fields, and a negative width is clamped to 0.
    const int width = a.value(QLatin1String("WIDTH")).toInt();
    const int decimals = a.value(QLatin1String("DECIMALS")).toInt();
    if (c->type == FieldType::String)
        c->size = std::max(width, 0);
    if (c->type == FieldType::Numeric) {
        // Decimals outside 0 to 18 fail the whole packet rather than being clamped.
        if (decimals < 0 || decimals > 18)
            return fail(
                QStringLiteral("%1 decimais no campo %2").arg(QString::number(decimals), c->name));
        c->scale = decimals;
    }
    c->required = isTrue(a.value(QLatin1String("required")));
    c->readOnly = isTrue(a.value(QLatin1String("readonly")));
    c->key = isTrue(a.value(QLatin1String("key")));
    while (r.readNextStartElement()) {
        // Only a Dataset field descends into its FIELDS. Any other child, such as PARAMS, is
        // skipped whole so the reader stays in step.
        if (r.name() == QLatin1String("FIELDS") && c->type == FieldType::Dataset) {
            if (!fields(&c->fields, &extra->children, depth + 1))
                return false;
        } else {
            r.skipCurrentElement();
        }
    }
    // readNextStartElement returns false both at the end of this element and on a parse error, so
    // the error is checked after the loop.
    return !r.hasError() || malformed();
}

bool XmlReader::fields(QList<FieldDef> *fields, QList<XmlField> *extras, int depth)
{
    if (depth > maxXmlDepth)
        return fail(QStringLiteral("aninhamento acima de %1 níveis").arg(maxXmlDepth));
    while (r.readNextStartElement()) {
        if (r.name() != QLatin1String("FIELD")) {
            r.skipCurrentElement();
            continue;
        }
        FieldDef c;
        XmlField extra;
        if (!field(&c, &extra, depth))
            return false;
        fields->append(std::move(c));
        extras->append(std::move(extra));
    }
    return !r.hasError() || malformed();
}

bool XmlReader::value(const FieldDef &c, const XmlField &extra, const QString &text, Value *v)
{
    bool ok = true;
    switch (c.type) {
    case FieldType::String:
        *v = text;
        return true;
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt:
        *v = text.trimmed().toLongLong(&ok);
        break;
    case FieldType::Float:
        *v = QLocale::c().toDouble(text.trimmed(), &ok);
        break;
    case FieldType::Numeric: {
        vosk::Decimal d;
        ok = vosk::Decimal::fromString(text, c.scale, &d);
        *v = d;
        break;
    }
    case FieldType::Date: {
        QDate d;
        ok = readDate(text, &d);
        *v = d;
        break;
    }
    case FieldType::Time: {
        QTime t;
        ok = readTime(text, &t);
        *v = t;
        break;
    }
    case FieldType::DateTime: {
        QDateTime dt;
        ok = readDateTime(text, &dt);
        *v = dt;
        break;
    }
    case FieldType::Boolean:
        // Only "true" or "false", in any case, are accepted; anything else fails the value.
        ok = isTrue(text) || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0;
        *v = isTrue(text);
        break;
    case FieldType::Memo:
    case FieldType::Blob:
        ok = blob(c.type, extra.wideText, text, v);
        break;
    case FieldType::Dataset:
        // row skips Dataset fields before calling this, so this case only fails a direct call with
        // one.
        ok = false;
        break;
    }
    if (!ok)
        return fail(QStringLiteral("valor \"%1\" inválido no campo %2 (linha %3)")
                        .arg(text.left(40), c.name, QString::number(r.lineNumber())));
    return true;
}

bool XmlReader::detail(Dataset *d, Row *row, const QList<XmlField> &extras, int depth)
{
    // The element's name selects the field. An unknown name or a non-Dataset field is skipped
    // together with its whole subtree.
    const int i = d->indexOf(r.name().toString());
    if (i < 0 || d->fields.at(i).type != FieldType::Dataset) {
        r.skipCurrentElement();
        return true;
    }
    auto child = std::make_shared<Dataset>();
    // The child takes the field's nested definitions, and its rows are read against the matching
    // XmlField children.
    child->fields = d->fields.at(i).fields;
    if (!rows(child.get(), extras.at(i).children, depth + 1))
        return false;
    (*row)[i] = std::move(child);
    return true;
}

bool XmlReader::row(Dataset *d, const QList<XmlField> &extras, int depth)
{
    // Every value starts null, so fields the row has no attribute for stay null.
    Row row(d->fields.size());
    for (const QXmlStreamAttribute &a : r.attributes()) {
        const int i = d->indexOf(a.name().toString());
        if (i < 0 || d->fields.at(i).type == FieldType::Dataset)
            continue; // RowState, RowID and other marks of the form
        if (!value(d->fields.at(i), extras.at(i), a.value().toString(), &row[i]))
            return false;
    }
    while (r.readNextStartElement()) {
        if (!detail(d, &row, extras, depth))
            return false;
    }
    if (r.hasError())
        return malformed();
    // The row is appended only after its nested elements are read, so a failure inside them leaves
    // it out.
    d->rows.push_back(std::move(row));
    return true;
}

bool XmlReader::rows(Dataset *d, const QList<XmlField> &extras, int depth)
{
    if (depth > maxXmlDepth)
        return fail(QStringLiteral("aninhamento acima de %1 níveis").arg(maxXmlDepth));
    while (r.readNextStartElement()) {
        if (!row(d, extras, depth))
            return false;
    }
    return !r.hasError() || malformed();
}

bool XmlReader::packet(Dataset *d)
{
    if (!r.readNextStartElement())
        return r.hasError() ? malformed() : fail(QStringLiteral("documento vazio"));
    if (r.name() != QLatin1String("DATAPACKET"))
        return fail(QStringLiteral("o documento não é um DATAPACKET"));
    QList<XmlField> extras;
    bool hasMetadata = false;
    while (r.readNextStartElement()) {
        if (r.name() == QLatin1String("METADATA")) {
            while (r.readNextStartElement()) {
                // Only the first FIELDS counts. A later one is skipped so it cannot append a
                // second set of fields.
                if (r.name() == QLatin1String("FIELDS") && !hasMetadata) {
                    hasMetadata = true;
                    if (!fields(&d->fields, &extras, 0))
                        return false;
                } else {
                    r.skipCurrentElement();
                }
            }
        } else if (r.name() == QLatin1String("ROWDATA")) {
            // Rows are converted by field type, so they cannot be read before the fields exist.
            if (!hasMetadata)
                return fail(QStringLiteral("ROWDATA antes de METADATA"));
            if (!rows(d, extras, 0))
                return false;
        } else {
            r.skipCurrentElement();
        }
    }
    if (r.hasError())
        return malformed();
    if (!hasMetadata)
        return fail(QStringLiteral("faltam os campos (METADATA/FIELDS)"));
    // Nothing but comments and blanks may follow the root element.
    while (!r.atEnd())
        r.readNext();
    // Content after the root, such as a second element, surfaces here as a reader error.
    return !r.hasError() || malformed();
}

// The form names no encoding: UTF-8 by default, but a file whose bytes are not UTF-8 and
// whose declaration names none is read as WIN1252.
bool noDeclaredEncoding(const QByteArray &xml)
{
    // Looks for "encoding" only inside the opening declaration, up to its first "?>".
    const qsizetype end = xml.indexOf("?>");
    return !xml.startsWith("<?xml") || end < 0 || !xml.left(end).contains("encoding");
}

bool validUtf8(const QByteArray &xml)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(xml);
    return !decoder.hasError();
}

} // namespace

bool datasetFromXml(const QByteArray &xml, Dataset *dataset, QString *error)
{
    *dataset = Dataset();
    // Example: bytes with a lone 0xE9 and no declaration are not valid UTF-8, so they are decoded
    // as WIN1252 to a QString before parsing. A declared encoding is left to the XML reader.
    const bool win1252 = noDeclaredEncoding(xml) && !validUtf8(xml);
    QXmlStreamReader r;
    if (win1252)
        r.addData(vosk::DeWin1252(xml));
    else
        r.addData(xml);
    XmlReader reader(r);
    if (reader.packet(dataset))
        return true;
    if (error)
        *error = reader.error;
    return false;
}

bool loadXml(const QString &path, Dataset *dataset, QString *error)
{
    QFile file(path);
    // An open failure is reported with the native path and the file's own error text.
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Não foi possível abrir o arquivo %1: %2")
                         .arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return datasetFromXml(file.readAll(), dataset, error);
}

} // namespace vosk::packet
