/*
 * Serializes a Dataset into the XML data-packet form that PacketXmlReader parses. XmlWriter writes
 * METADATA first, walking the field tree with every dataset instance of each nesting level, so a
 * Memo field's encoding is chosen once for the whole level and recorded by path in wideFields.
 * ROWDATA follows: each row's non-null scalar values become attributes named after the fields, and
 * each nested dataset becomes a child element holding its own rows. Names and texts are checked
 * against what XML 1.0 can carry, and the first failure stops writing and keeps its message.
 * datasetToXml then prefixes the declaration.
 */
#include "packet/PacketVariant.h"
#include "packet/PacketXml.h"
#include "packet/PacketXmlFormat.h"

#include "core/ArquivoComum.h"
#include "core/GravacaoArquivo.h"
#include "core/Win1252.h"

#include <QDir>
#include <QSet>
#include <QXmlStreamWriter>

namespace vosk::packet {

using namespace xml;

namespace {

// Matches the reader's nesting limit.
constexpr int maxXmlDepth = 32;

// Characters XML 1.0 can carry: tab, line breaks and everything from the space on, but the
// two non-characters U+FFFE/U+FFFF and halves of surrogate pairs left alone.
bool textAllowed(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // Control characters below the space, other than tab, newline and carriage return, cannot
        // appear in XML 1.0 even escaped.
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return false;
        if (c == 0xFFFE || c == 0xFFFF)
            return false;
        // A high surrogate must be followed by a low one. The pair is consumed together, so a low
        // surrogate reached on its own is unpaired.
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate())
                return false;
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return false;
        }
    }
    return true;
}

bool nameAllowed(const QString &name)
{
    // Field names become attribute and element names. They must therefore start with a letter or
    // underscore and continue with letters, digits, underscore, hyphen or point.
    if (name.isEmpty() || !(name.at(0).isLetter() || name.at(0) == QLatin1Char('_')))
        return false;
    for (const QChar c : name) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('_') && c != QLatin1Char('-')
            && c != QLatin1Char('.'))
            return false;
    }
    return true;
}

// Every dataset that holds rows of one nesting level.
using Instances = std::vector<const Dataset *>;

// Collects the non-null nested dataset in column field from every row of every parent, passing
// over rows too short to have that column. The result is the next level's instances, so
// needsWideText sees every value of a nested field.
Instances detailsOf(const Instances &parents, int field)
{
    Instances children;
    for (const Dataset *d : parents) {
        for (const Row &row : d->rows) {
            const auto *detail
                = field < qsizetype(row.size()) ? std::get_if<DatasetPtr>(&row[field]) : nullptr;
            if (detail && *detail)
                children.push_back(detail->get());
        }
    }
    return children;
}

// A Memo field goes as WIN1252 bytes ("Text") unless one of its values holds a character
// that code page lacks; then the whole field goes as UTF-16 ("WideText").
bool needsWideText(const Instances &instances, int field)
{
    for (const Dataset *d : instances) {
        for (const Row &row : d->rows) {
            const auto *t
                = field < qsizetype(row.size()) ? std::get_if<QString>(&row[field]) : nullptr;
            // A character outside WIN1252 does not survive the round trip, so the comparison
            // detects that the field needs UTF-16.
            if (t && vosk::DeWin1252(vosk::ParaWin1252(*t)) != *t)
                return true;
        }
    }
    return false;
}

QByteArray wideTextBytes(const QString &text)
{
    QByteArray b;
    b.reserve(text.size() * 2);
    for (const QChar c : text) {
        // Writes the low byte first, the UTF-16LE order that the reader's wideText expects.
        b.append(char(c.unicode() & 0xFF));
        b.append(char(c.unicode() >> 8));
    }
    return b;
}

class XmlWriter
{
public:
    explicit XmlWriter(QByteArray *out)
        : w(out)
    { }

    QString error;

    bool dataset(const Dataset &d, int depth);

private:
    QXmlStreamWriter w;

    // Memo fields written as "WideText", by the path of field names that leads to them.
    QSet<QString> wideFields;

    bool fail(const QString &detail);
    bool fields(
        const QList<FieldDef> &fields, const Instances &instances, const QString &path, int depth);
    bool rows(const Dataset &d, const QList<FieldDef> &fields, const QString &element,
        const QString &path);
    bool value(const FieldDef &field, const Value &v, bool wide, QString *text);
};

bool XmlWriter::fail(const QString &detail)
{
    // Only the first message is kept, as in the reader.
    if (error.isEmpty())
        error
            = QStringLiteral("Não foi possível escrever o pacote de dados em XML: %1.").arg(detail);
    return false;
}

bool XmlWriter::fields(
    const QList<FieldDef> &fields, const Instances &instances, const QString &path, int depth)
{
    if (depth > maxXmlDepth)
        return fail(QStringLiteral("aninhamento acima de %1 níveis").arg(maxXmlDepth));
    QSet<QString> names;
    w.writeStartElement(QStringLiteral("FIELDS"));
    for (int i = 0; i < fields.size(); ++i) {
        const FieldDef &c = fields.at(i);
        // The name is rejected before the element is written, since a bad name would make the
        // attribute invalid.
        if (!nameAllowed(c.name))
            return fail(QStringLiteral("o nome de campo \"%1\" não serve em XML").arg(c.name));
        // Names must be unique within a level, because each row carries them as attributes and XML
        // forbids repeating an attribute.
        if (names.contains(c.name))
            return fail(QStringLiteral("o campo \"%1\" aparece duas vezes").arg(c.name));
        names.insert(c.name);
        w.writeStartElement(QStringLiteral("FIELD"));
        w.writeAttribute(QStringLiteral("attrname"), c.name);
        w.writeAttribute(QStringLiteral("fieldtype"), typeName(c.type));
        if (c.type == FieldType::Numeric) {
            w.writeAttribute(QStringLiteral("DECIMALS"), QString::number(c.scale));
            // Numeric fields always declare a width of 18, the top of the decimals range the
            // reader accepts.
            w.writeAttribute(QStringLiteral("WIDTH"), QStringLiteral("18"));
        } else if (c.size > 0) {
            w.writeAttribute(QStringLiteral("WIDTH"), QString::number(c.size));
        }
        const bool wide = c.type == FieldType::Memo && needsWideText(instances, i);
        if (wide)
            wideFields.insert(path + c.name);
        if (c.type == FieldType::Memo)
            w.writeAttribute(QStringLiteral("SUBTYPE"),
                wide ? QStringLiteral("WideText") : QStringLiteral("Text"));
        else if (c.type == FieldType::Blob)
            w.writeAttribute(QStringLiteral("SUBTYPE"), QStringLiteral("Binary"));
        if (c.required)
            w.writeAttribute(QStringLiteral("required"), QStringLiteral("true"));
        if (c.readOnly)
            w.writeAttribute(QStringLiteral("readonly"), QStringLiteral("true"));
        if (c.key)
            w.writeAttribute(QStringLiteral("key"), QStringLiteral("true"));
        if (c.type == FieldType::Dataset) {
            // The nested FIELDS goes inside this FIELD element, ahead of its empty PARAMS, which
            // is where the reader's field looks for it.
            if (!this->fields(c.fields, detailsOf(instances, i), path + c.name + '/', depth + 1))
                return false;
            w.writeEmptyElement(QStringLiteral("PARAMS"));
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    return true;
}

bool XmlWriter::value(const FieldDef &field, const Value &v, bool wide, QString *text)
{
    // A value whose alternative does not fit the field's type fails rather than being written
    // under the wrong type.
    if (!fitsType(v, field.type))
        return fail(
            QStringLiteral("um valor do campo \"%1\" não é do tipo do campo").arg(field.name));
    if (const auto *t = std::get_if<QString>(&v)) {
        if (field.type == FieldType::Memo) {
            *text = QString::fromLatin1(
                (wide ? wideTextBytes(*t) : vosk::ParaWin1252(*t)).toBase64());
            return true;
        }
        if (!textAllowed(*t))
            return fail(
                QStringLiteral("o texto do campo \"%1\" tem caracteres que o XML não admite")
                    .arg(field.name));
        *text = *t;
    } else if (const auto *b = std::get_if<QByteArray>(&v)) {
        *text = QString::fromLatin1(b->toBase64());
    } else if (const auto *dt = std::get_if<QDateTime>(&v)) {
        *text = dateTimeText(*dt);
    } else if (const auto *date = std::get_if<QDate>(&v)) {
        *text = dateText(*date);
    } else if (const auto *time = std::get_if<QTime>(&v)) {
        *text = timeText(*time);
    } else if (const auto *flag = std::get_if<bool>(&v)) {
        *text = *flag ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    } else {
        *text = toText(v);
    }
    return true;
}

// The rows of one dataset, named and typed by the fields its level declares.
bool XmlWriter::rows(
    const Dataset &d, const QList<FieldDef> &fields, const QString &element, const QString &path)
{
    for (const Row &row : d.rows) {
        // A row must have exactly one value per declared field, since values are matched to fields
        // by position.
        if (qsizetype(row.size()) != fields.size())
            return fail(QStringLiteral("uma linha não tem um valor por campo"));
        w.writeStartElement(element);
        for (int i = 0; i < fields.size(); ++i) {
            const FieldDef &c = fields.at(i);
            QString text;
            // Null values and nested datasets are not written as attributes, so a missing
            // attribute reads back as null.
            if (isNull(row[i]) || c.type == FieldType::Dataset)
                continue;
            if (!value(c, row[i], wideFields.contains(path + c.name), &text))
                return false;
            w.writeAttribute(c.name, text);
        }
        // Nested datasets are written after all attributes, because no attribute can follow a
        // child element.
        for (int i = 0; i < fields.size(); ++i) {
            const auto *detail = std::get_if<DatasetPtr>(&row[i]);
            if (fields.at(i).type != FieldType::Dataset || isNull(row[i]))
                continue;
            // A non-null value in a Dataset field must be a DatasetPtr.
            if (!detail)
                return fail(QStringLiteral("um valor do campo \"%1\" não é do tipo do campo")
                                .arg(fields.at(i).name));
            // A null pointer is treated like a null value and gets no element.
            if (!*detail)
                continue;
            const QString &name = fields.at(i).name;
            w.writeStartElement(name);
            // Rows of a nested set are named "ROW" plus the field name, e.g. "ROWItems" under an
            // "Items" element.
            if (!rows(
                    **detail, fields.at(i).fields, QStringLiteral("ROW") + name, path + name + '/'))
                return false;
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    return true;
}

bool XmlWriter::dataset(const Dataset &d, int depth)
{
    w.writeStartElement(QStringLiteral("DATAPACKET"));
    w.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
    w.writeStartElement(QStringLiteral("METADATA"));
    // The top level's only instance is the dataset itself, with an empty path.
    if (!fields(d.fields, {&d}, QString(), depth))
        return false;
    w.writeEmptyElement(QStringLiteral("PARAMS"));
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("ROWDATA"));
    if (!rows(d, d.fields, QStringLiteral("ROW"), QString()))
        return false;
    w.writeEndElement();
    w.writeEndElement();
    return true;
}

} // namespace

bool datasetToXml(const Dataset &dataset, QByteArray *xml, QString *error)
{
    QByteArray body;
    XmlWriter writer(&body);
    if (!writer.dataset(dataset, 0)) {
        if (error)
            *error = writer.error;
        return false;
    }
    *xml = QByteArrayLiteral("<?xml version=\"1.0\" standalone=\"yes\"?>") + body;
    return true;
}

bool saveXml(const QString &path, const Dataset &dataset, QString *error)
{
    // A path that EhDestinoComum rejects is refused before any serialization, with the message
    // that MensagemDestinoEspecial gives.
    if (!EhDestinoComum(path)) {
        if (error)
            *error = MensagemDestinoEspecial(path);
        return false;
    }
    QByteArray xml;
    if (!datasetToXml(dataset, &xml, error))
        return false;
    GravacaoArquivo file(path);
    // Success needs the open, a complete write and the commit; a short write counts as failure.
    if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                         .arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return true;
}

} // namespace vosk::packet
