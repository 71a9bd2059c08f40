#include "packet/PacketXml.h"
#include "packet/PacketXmlFormato.h"

#include "core/Win1252.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace vosk::packet {

using namespace xml;

namespace {

constexpr int profundidadeMaximaXml = 32;

// A field as read from METADATA, with what its values need that FieldDef does not keep.
struct CampoXml
{
    bool textoLargo = false; // a Memo in UTF-16 ("WideText")
    QList<CampoXml> filhos; // the nested fields, for "nested"
};

class Leitor
{
public:
    explicit Leitor(QXmlStreamReader &r)
        : r(r)
    { }

    QString erro;

    bool pacote(Dataset *d);

private:
    QXmlStreamReader &r;
    int linhaAtual = 0;

    bool falha(const QString &detalhe);
    bool malformado();
    bool campos(QList<FieldDef> *campos, QList<CampoXml> *extras, int prof);
    bool campo(FieldDef *c, CampoXml *extra, int prof);
    bool linhas(Dataset *d, const QList<CampoXml> &extras, int prof);
    bool linha(Dataset *d, const QList<CampoXml> &extras, int prof);
    bool valor(const FieldDef &c, const CampoXml &extra, const QString &texto, Value *v);
    bool detalhe(Dataset *d, Row *linha, const QList<CampoXml> &extras, int prof);
};

bool Leitor::falha(const QString &detalhe)
{
    if (erro.isEmpty())
        erro = QStringLiteral("Pacote de dados XML inválido: %1.").arg(detalhe);
    return false;
}

bool Leitor::malformado()
{
    if (r.error() == QXmlStreamReader::PrematureEndOfDocumentError)
        return falha(
            QStringLiteral("o documento termina antes do fim (linha %1)").arg(r.lineNumber()));
    return falha(QStringLiteral("XML malformado na linha %1, coluna %2")
                     .arg(r.lineNumber())
                     .arg(r.columnNumber()));
}

QString textoLargo(const QByteArray &b)
{
    QString t(b.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < t.size(); ++i)
        t[i] = QChar(char16_t(uchar(b[2 * i]) | uchar(b[2 * i + 1]) << 8));
    return t;
}

// Blobs travel in base64; a Memo's bytes are WIN1252 ("Text") or UTF-16LE ("WideText").
bool blob(FieldType tipo, bool largo, const QString &texto, Value *v)
{
    const auto b
        = QByteArray::fromBase64Encoding(texto.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!b || (largo && b.decoded.size() % 2))
        return false;
    if (tipo == FieldType::Blob)
        *v = b.decoded;
    else
        *v = largo ? textoLargo(b.decoded) : vosk::DeWin1252(b.decoded);
    return true;
}

bool verdadeiro(QStringView texto)
{
    return texto.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

bool Leitor::campo(FieldDef *c, CampoXml *extra, int prof)
{
    const QXmlStreamAttributes a = r.attributes();
    c->name = a.value(QLatin1String("attrname")).toString();
    if (c->name.isEmpty())
        return falha(QStringLiteral("campo sem nome (linha %1)").arg(r.lineNumber()));
    const QString fieldtype = a.value(QLatin1String("fieldtype")).toString();
    const QString subtype = a.value(QLatin1String("SUBTYPE")).toString();
    if (!tipoDoNome(fieldtype, subtype, &c->type))
        return falha(
            QStringLiteral("tipo \"%1\" desconhecido no campo %2").arg(fieldtype, c->name));
    extra->textoLargo = subtype.compare(QLatin1String("WideText"), Qt::CaseInsensitive) == 0;
    const int largura = a.value(QLatin1String("WIDTH")).toInt();
    const int decimais = a.value(QLatin1String("DECIMALS")).toInt();
    if (c->type == FieldType::String)
        c->size = std::max(largura, 0);
    if (c->type == FieldType::Numeric) {
        if (decimais < 0 || decimais > 18)
            return falha(QStringLiteral("%1 decimais no campo %2").arg(decimais).arg(c->name));
        c->scale = decimais;
    }
    c->required = verdadeiro(a.value(QLatin1String("required")));
    c->readOnly = verdadeiro(a.value(QLatin1String("readonly")));
    c->key = verdadeiro(a.value(QLatin1String("key")));
    while (r.readNextStartElement()) {
        if (r.name() == QLatin1String("FIELDS") && c->type == FieldType::Dataset) {
            if (!campos(&c->fields, &extra->filhos, prof + 1))
                return false;
        } else {
            r.skipCurrentElement();
        }
    }
    return !r.hasError() || malformado();
}

bool Leitor::campos(QList<FieldDef> *campos, QList<CampoXml> *extras, int prof)
{
    if (prof > profundidadeMaximaXml)
        return falha(QStringLiteral("aninhamento acima de %1 níveis").arg(profundidadeMaximaXml));
    while (r.readNextStartElement()) {
        if (r.name() != QLatin1String("FIELD")) {
            r.skipCurrentElement();
            continue;
        }
        FieldDef c;
        CampoXml extra;
        if (!campo(&c, &extra, prof))
            return false;
        campos->append(std::move(c));
        extras->append(std::move(extra));
    }
    return !r.hasError() || malformado();
}

bool Leitor::valor(const FieldDef &c, const CampoXml &extra, const QString &texto, Value *v)
{
    bool ok = true;
    switch (c.type) {
    case FieldType::String:
        *v = texto;
        return true;
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt:
        *v = texto.trimmed().toLongLong(&ok);
        break;
    case FieldType::Float:
        *v = QLocale::c().toDouble(texto.trimmed(), &ok);
        break;
    case FieldType::Numeric: {
        vosk::Decimal d;
        ok = vosk::Decimal::fromString(texto, c.scale, &d);
        *v = d;
        break;
    }
    case FieldType::Date: {
        QDate d;
        ok = lerData(texto, &d);
        *v = d;
        break;
    }
    case FieldType::Time: {
        QTime t;
        ok = lerHora(texto, &t);
        *v = t;
        break;
    }
    case FieldType::DateTime: {
        QDateTime dt;
        ok = lerDataHora(texto, &dt);
        *v = dt;
        break;
    }
    case FieldType::Boolean:
        ok = verdadeiro(texto) || texto.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0;
        *v = verdadeiro(texto);
        break;
    case FieldType::Memo:
    case FieldType::Blob:
        ok = blob(c.type, extra.textoLargo, texto, v);
        break;
    case FieldType::Dataset:
        ok = false;
        break;
    }
    if (!ok)
        return falha(QStringLiteral("valor \"%1\" inválido no campo %2 (linha %3)")
                         .arg(texto.left(40), c.name)
                         .arg(r.lineNumber()));
    return true;
}

bool Leitor::detalhe(Dataset *d, Row *linha, const QList<CampoXml> &extras, int prof)
{
    const int i = d->indexOf(r.name().toString());
    if (i < 0 || d->fields.at(i).type != FieldType::Dataset) {
        r.skipCurrentElement();
        return true;
    }
    auto filho = std::make_shared<Dataset>();
    filho->fields = d->fields.at(i).fields;
    if (!linhas(filho.get(), extras.at(i).filhos, prof + 1))
        return false;
    (*linha)[i] = std::move(filho);
    return true;
}

bool Leitor::linha(Dataset *d, const QList<CampoXml> &extras, int prof)
{
    Row linha(d->fields.size());
    for (const QXmlStreamAttribute &a : r.attributes()) {
        const int i = d->indexOf(a.name().toString());
        if (i < 0 || d->fields.at(i).type == FieldType::Dataset)
            continue; // RowState, RowID and other marks of the form
        if (!valor(d->fields.at(i), extras.at(i), a.value().toString(), &linha[i]))
            return false;
    }
    while (r.readNextStartElement()) {
        if (!detalhe(d, &linha, extras, prof))
            return false;
    }
    if (r.hasError())
        return malformado();
    d->rows.push_back(std::move(linha));
    return true;
}

bool Leitor::linhas(Dataset *d, const QList<CampoXml> &extras, int prof)
{
    if (prof > profundidadeMaximaXml)
        return falha(QStringLiteral("aninhamento acima de %1 níveis").arg(profundidadeMaximaXml));
    while (r.readNextStartElement()) {
        if (!linha(d, extras, prof))
            return false;
    }
    return !r.hasError() || malformado();
}

bool Leitor::pacote(Dataset *d)
{
    if (!r.readNextStartElement())
        return r.hasError() ? malformado() : falha(QStringLiteral("documento vazio"));
    if (r.name() != QLatin1String("DATAPACKET"))
        return falha(QStringLiteral("o documento não é um DATAPACKET"));
    QList<CampoXml> extras;
    bool temMetadados = false;
    while (r.readNextStartElement()) {
        if (r.name() == QLatin1String("METADATA")) {
            while (r.readNextStartElement()) {
                if (r.name() == QLatin1String("FIELDS") && !temMetadados) {
                    temMetadados = true;
                    if (!campos(&d->fields, &extras, 0))
                        return false;
                } else {
                    r.skipCurrentElement();
                }
            }
        } else if (r.name() == QLatin1String("ROWDATA")) {
            if (!temMetadados)
                return falha(QStringLiteral("ROWDATA antes de METADATA"));
            if (!linhas(d, extras, 0))
                return false;
        } else {
            r.skipCurrentElement();
        }
    }
    if (r.hasError())
        return malformado();
    if (!temMetadados)
        return falha(QStringLiteral("faltam os campos (METADATA/FIELDS)"));
    // Nothing but comments and blanks may follow the root element.
    while (!r.atEnd())
        r.readNext();
    return !r.hasError() || malformado();
}

// The form names no encoding: UTF-8 by default, but a file whose bytes are not UTF-8 and
// whose declaration names none is read as WIN1252.
bool semCodificacaoDeclarada(const QByteArray &xml)
{
    const qsizetype fim = xml.indexOf("?>");
    return !xml.startsWith("<?xml") || fim < 0 || !xml.left(fim).contains("encoding");
}

bool utf8Valido(const QByteArray &xml)
{
    QStringDecoder decodificador(QStringDecoder::Utf8);
    const QString texto = decodificador(xml);
    return !decodificador.hasError();
}

} // namespace

bool datasetFromXml(const QByteArray &xml, Dataset *dataset, QString *erro)
{
    *dataset = Dataset();
    const bool win1252 = semCodificacaoDeclarada(xml) && !utf8Valido(xml);
    QXmlStreamReader r;
    if (win1252)
        r.addData(vosk::DeWin1252(xml));
    else
        r.addData(xml);
    Leitor leitor(r);
    if (leitor.pacote(dataset))
        return true;
    if (erro)
        *erro = leitor.erro;
    return false;
}

bool carregarXml(const QString &path, Dataset *dataset, QString *erro)
{
    QFile arquivo(path);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        if (erro)
            *erro = QStringLiteral("Não foi possível abrir o arquivo %1: %2")
                        .arg(QDir::toNativeSeparators(path), arquivo.errorString());
        return false;
    }
    return datasetFromXml(arquivo.readAll(), dataset, erro);
}

} // namespace vosk::packet
