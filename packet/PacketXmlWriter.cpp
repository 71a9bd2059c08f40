#include "packet/PacketVariant.h"
#include "packet/PacketXml.h"
#include "packet/PacketXmlFormato.h"

#include "core/Win1252.h"

#include <QDir>
#include <QSaveFile>
#include <QSet>
#include <QXmlStreamWriter>

namespace vosk::packet {

using namespace xml;

namespace {

constexpr int profundidadeMaximaXml = 32;

// Characters XML 1.0 can carry: tab, line breaks and everything from the space on, but the
// two non-characters U+FFFE/U+FFFF and halves of surrogate pairs left alone.
bool textoAdmitido(const QString &texto)
{
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto.at(i).unicode();
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return false;
        if (c == 0xFFFE || c == 0xFFFF)
            return false;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= texto.size() || !texto.at(i + 1).isLowSurrogate())
                return false;
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return false;
        }
    }
    return true;
}

bool nomeAdmitido(const QString &nome)
{
    if (nome.isEmpty() || !(nome.at(0).isLetter() || nome.at(0) == QLatin1Char('_')))
        return false;
    for (const QChar c : nome) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('_') && c != QLatin1Char('-')
            && c != QLatin1Char('.'))
            return false;
    }
    return true;
}

// Every dataset that holds rows of one nesting level.
using Instancias = std::vector<const Dataset *>;

Instancias detalhesDe(const Instancias &pais, int campo)
{
    Instancias filhos;
    for (const Dataset *d : pais) {
        for (const Row &linha : d->rows) {
            const auto *detalhe = campo < qsizetype(linha.size())
                ? std::get_if<DatasetPtr>(&linha[campo])
                : nullptr;
            if (detalhe && *detalhe)
                filhos.push_back(detalhe->get());
        }
    }
    return filhos;
}

// A Memo field goes as WIN1252 bytes ("Text") unless one of its values holds a character
// that code page lacks; then the whole field goes as UTF-16 ("WideText").
bool precisaDeTextoLargo(const Instancias &instancias, int campo)
{
    for (const Dataset *d : instancias) {
        for (const Row &linha : d->rows) {
            const auto *t
                = campo < qsizetype(linha.size()) ? std::get_if<QString>(&linha[campo]) : nullptr;
            if (t && vosk::DeWin1252(vosk::ParaWin1252(*t)) != *t)
                return true;
        }
    }
    return false;
}

QByteArray bytesDoTextoLargo(const QString &texto)
{
    QByteArray b;
    b.reserve(texto.size() * 2);
    for (const QChar c : texto) {
        b.append(char(c.unicode() & 0xFF));
        b.append(char(c.unicode() >> 8));
    }
    return b;
}

class Escritor
{
public:
    explicit Escritor(QByteArray *saida)
        : w(saida)
    { }

    QString erro;

    bool dataset(const Dataset &d, int prof);

private:
    QXmlStreamWriter w;

    // Memo fields written as "WideText", by the path of field names that leads to them.
    QSet<QString> largos;

    bool falha(const QString &detalhe);
    bool campos(const QList<FieldDef> &campos, const Instancias &instancias, const QString &caminho,
        int prof);
    bool linhas(const Dataset &d, const QList<FieldDef> &campos, const QString &elemento,
        const QString &caminho);
    bool valor(const FieldDef &campo, const Value &v, bool textoLargo, QString *texto);
};

bool Escritor::falha(const QString &detalhe)
{
    if (erro.isEmpty())
        erro = QStringLiteral("Não foi possível escrever o pacote de dados em XML: %1.")
                   .arg(detalhe);
    return false;
}

bool Escritor::campos(
    const QList<FieldDef> &campos, const Instancias &instancias, const QString &caminho, int prof)
{
    if (prof > profundidadeMaximaXml)
        return falha(QStringLiteral("aninhamento acima de %1 níveis").arg(profundidadeMaximaXml));
    QSet<QString> nomes;
    w.writeStartElement(QStringLiteral("FIELDS"));
    for (int i = 0; i < campos.size(); ++i) {
        const FieldDef &c = campos.at(i);
        if (!nomeAdmitido(c.name))
            return falha(QStringLiteral("o nome de campo \"%1\" não serve em XML").arg(c.name));
        if (nomes.contains(c.name))
            return falha(QStringLiteral("o campo \"%1\" aparece duas vezes").arg(c.name));
        nomes.insert(c.name);
        w.writeStartElement(QStringLiteral("FIELD"));
        w.writeAttribute(QStringLiteral("attrname"), c.name);
        w.writeAttribute(QStringLiteral("fieldtype"), nomeDoTipo(c.type));
        if (c.type == FieldType::Numeric) {
            w.writeAttribute(QStringLiteral("DECIMALS"), QString::number(c.scale));
            w.writeAttribute(QStringLiteral("WIDTH"), QStringLiteral("18"));
        } else if (c.size > 0) {
            w.writeAttribute(QStringLiteral("WIDTH"), QString::number(c.size));
        }
        const bool largo = c.type == FieldType::Memo && precisaDeTextoLargo(instancias, i);
        if (largo)
            largos.insert(caminho + c.name);
        if (c.type == FieldType::Memo)
            w.writeAttribute(QStringLiteral("SUBTYPE"),
                largo ? QStringLiteral("WideText") : QStringLiteral("Text"));
        else if (c.type == FieldType::Blob)
            w.writeAttribute(QStringLiteral("SUBTYPE"), QStringLiteral("Binary"));
        if (c.required)
            w.writeAttribute(QStringLiteral("required"), QStringLiteral("true"));
        if (c.readOnly)
            w.writeAttribute(QStringLiteral("readonly"), QStringLiteral("true"));
        if (c.key)
            w.writeAttribute(QStringLiteral("key"), QStringLiteral("true"));
        if (c.type == FieldType::Dataset) {
            if (!this->campos(
                    c.fields, detalhesDe(instancias, i), caminho + c.name + '/', prof + 1))
                return false;
            w.writeEmptyElement(QStringLiteral("PARAMS"));
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    return true;
}

bool Escritor::valor(const FieldDef &campo, const Value &v, bool textoLargo, QString *texto)
{
    if (!fitsType(v, campo.type))
        return falha(
            QStringLiteral("um valor do campo \"%1\" não é do tipo do campo").arg(campo.name));
    if (const auto *t = std::get_if<QString>(&v)) {
        if (campo.type == FieldType::Memo) {
            *texto = QString::fromLatin1(
                (textoLargo ? bytesDoTextoLargo(*t) : vosk::ParaWin1252(*t)).toBase64());
            return true;
        }
        if (!textoAdmitido(*t))
            return falha(
                QStringLiteral("o texto do campo \"%1\" tem caracteres que o XML não admite")
                    .arg(campo.name));
        *texto = *t;
    } else if (const auto *b = std::get_if<QByteArray>(&v)) {
        *texto = QString::fromLatin1(b->toBase64());
    } else if (const auto *dt = std::get_if<QDateTime>(&v)) {
        *texto = textoDataHora(*dt);
    } else if (const auto *data = std::get_if<QDate>(&v)) {
        *texto = textoData(*data);
    } else if (const auto *hora = std::get_if<QTime>(&v)) {
        *texto = textoHora(*hora);
    } else if (const auto *l = std::get_if<bool>(&v)) {
        *texto = *l ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    } else {
        *texto = toText(v);
    }
    return true;
}

// The rows of one dataset, named and typed by the fields its level declares.
bool Escritor::linhas(const Dataset &d, const QList<FieldDef> &campos, const QString &elemento,
    const QString &caminho)
{
    for (const Row &linha : d.rows) {
        if (qsizetype(linha.size()) != campos.size())
            return falha(QStringLiteral("uma linha não tem um valor por campo"));
        w.writeStartElement(elemento);
        for (int i = 0; i < campos.size(); ++i) {
            const FieldDef &c = campos.at(i);
            QString texto;
            if (isNull(linha[i]) || c.type == FieldType::Dataset)
                continue;
            if (!valor(c, linha[i], largos.contains(caminho + c.name), &texto))
                return false;
            w.writeAttribute(c.name, texto);
        }
        for (int i = 0; i < campos.size(); ++i) {
            const auto *detalhe = std::get_if<DatasetPtr>(&linha[i]);
            if (campos.at(i).type != FieldType::Dataset || isNull(linha[i]))
                continue;
            if (!detalhe)
                return falha(QStringLiteral("um valor do campo \"%1\" não é do tipo do campo")
                                 .arg(campos.at(i).name));
            if (!*detalhe)
                continue;
            const QString &nome = campos.at(i).name;
            w.writeStartElement(nome);
            if (!linhas(**detalhe, campos.at(i).fields, QStringLiteral("ROW") + nome,
                    caminho + nome + '/'))
                return false;
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    return true;
}

bool Escritor::dataset(const Dataset &d, int prof)
{
    w.writeStartElement(QStringLiteral("DATAPACKET"));
    w.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
    w.writeStartElement(QStringLiteral("METADATA"));
    if (!campos(d.fields, {&d}, QString(), prof))
        return false;
    w.writeEmptyElement(QStringLiteral("PARAMS"));
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("ROWDATA"));
    if (!linhas(d, d.fields, QStringLiteral("ROW"), QString()))
        return false;
    w.writeEndElement();
    w.writeEndElement();
    return true;
}

} // namespace

bool datasetToXml(const Dataset &dataset, QByteArray *xml, QString *erro)
{
    QByteArray corpo;
    Escritor escritor(&corpo);
    if (!escritor.dataset(dataset, 0)) {
        if (erro)
            *erro = escritor.erro;
        return false;
    }
    *xml = QByteArrayLiteral("<?xml version=\"1.0\" standalone=\"yes\"?>") + corpo;
    return true;
}

bool salvarXml(const QString &path, const Dataset &dataset, QString *erro)
{
    QByteArray xml;
    if (!datasetToXml(dataset, &xml, erro))
        return false;
    QSaveFile arquivo(path);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(xml) != xml.size()
        || !arquivo.commit()) {
        if (erro)
            *erro = QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                        .arg(QDir::toNativeSeparators(path), arquivo.errorString());
        return false;
    }
    return true;
}

} // namespace vosk::packet
