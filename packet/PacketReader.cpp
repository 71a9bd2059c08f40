/*
 * Reads packets from a QCborStreamReader using Leitor, a recursive descent over the packet layout.
 * A dataset is its tag followed by a list holding its field list and its rows; a delta has the
 * same shape with change rows; a parameter list is a tag followed by name and value pairs. Each
 * helper returns false at the first problem and records one message in erro, so a chain of ||
 * tests stops at the first failure with its first reason. Depth grows with each nested field list,
 * row value and detail delta. The read functions take one item from the caller's stream, while the
 * decode functions require that item to fill the whole array.
 */
#include "packet/DirectReader.h"
#include "packet/PacketCbor.h"
#include "packet/PacketCodec.h"

#include <QCborStreamReader>

#include <limits>

namespace vosk::packet {

using namespace cbor;

namespace {

// Declared lengths are untrusted: reserve at most this much ahead of the data.
constexpr qsizetype reservaMaxima = 4096;

// Reads one packet item, checking every type before Qt is asked to convert it (its
// accessors assert the type) and every count against what the packet needs.
class Leitor
{
public:
    explicit Leitor(QCborStreamReader &r)
        : r(r)
    { }

    // Holds only the first failure: falha never overwrites it, so outer steps that fail after an
    // inner one do not replace the inner reason.
    QString erro;

    bool valor(Value *v, int prof);
    bool dataset(Dataset *d, int prof);
    bool delta(Delta *d, int prof);
    bool params(Params *p);

private:
    // Shared with the caller; when a read succeeds, the stream is left just past the item.
    QCborStreamReader &r;

    bool falha(const QString &detalhe);
    bool pronto(const char *oque);
    bool item(const char *oque);
    bool entrarLista(const char *oque);
    bool sairLista(const char *oque);
    bool avancou(bool ok, const char *oque);
    bool proximoDaLista(const char *oque);
    bool fimDaLista(const char *oque);
    bool tag(quint64 esperada, const char *oque);
    bool inteiro(qint64 *v, const char *oque);
    bool inteiroEntre(qint64 min, qint64 max, qint64 *v, const char *oque);
    bool texto(QString *s, const char *oque);
    bool bytes(QByteArray *b);
    bool valorMarcado(Value *v, int prof);
    bool decimal(Value *v);
    bool data(Value *v);
    bool hora(Value *v);
    bool dataHora(Value *v);
    bool numeroReal(Value *v);
    bool campos(QList<FieldDef> *campos, int prof);
    bool campo(FieldDef *c, int prof);
    bool linha(Row *linha, qsizetype tamanho, int prof, const char *oque);
    bool linhaDelta(DeltaRow *linha, const QList<FieldDef> &campos, int prof);
    bool detalhes(DeltaRow *linha, const QList<FieldDef> &campos, int prof);
    bool profundidade(int prof);
};

// Always returns false, so a caller can write return falha(...); the detail is wrapped into the
// full user message only once.
bool Leitor::falha(const QString &detalhe)
{
    if (erro.isEmpty())
        erro = QStringLiteral("Pacote de dados inválido: %1.").arg(detalhe);
    return false;
}

// False (with the reason) when the stream stopped on an error.
bool Leitor::pronto(const char *oque)
{
    const QCborError e = r.lastError();
    if (e == QCborError::EndOfFile)
        return falha(QStringLiteral("os dados terminam antes de %1").arg(QString::fromUtf8(oque)));
    if (e == QCborError::DataTooLarge)
        return falha(QStringLiteral("tamanho declarado além do que os dados comportam"));
    if (e == QCborError::InvalidUtf8String)
        return falha(QStringLiteral("texto com UTF-8 inválido"));
    if (e != QCborError::NoError)
        return falha(QStringLiteral("codificação CBOR malformada (erro %1)").arg(int(e.c)));
    return true;
}

// Ready to read one item: false when the data ended before it. After an error the stream
// holds no valid item, so the common case costs one inline test.
bool Leitor::item(const char *oque)
{
    if (r.isValid())
        return true;
    return pronto(oque)
        && falha(QStringLiteral("os dados terminam antes de %1").arg(QString::fromUtf8(oque)));
}

bool Leitor::profundidade(int prof)
{
    // prof equal to profundidadeMaxima is still accepted; only a value above it is refused, and
    // the check runs before any of the nested item is read.
    if (prof > profundidadeMaxima)
        return falha(QStringLiteral("aninhamento acima de %1 níveis").arg(profundidadeMaxima));
    return true;
}

bool Leitor::entrarLista(const char *oque)
{
    if (!item(oque))
        return false;
    // Only arrays are accepted; a map or any other item here is refused instead of being entered.
    if (!r.isArray())
        return falha(QStringLiteral("esperava uma lista em %1").arg(QString::fromUtf8(oque)));
    return avancou(r.enterContainer(), oque);
}

// Positions on the next element of a list of known size.
bool Leitor::proximoDaLista(const char *oque)
{
    if (r.hasNext())
        return true;
    return pronto(oque)
        && falha(QStringLiteral("faltam elementos em %1").arg(QString::fromUtf8(oque)));
}

bool Leitor::fimDaLista(const char *oque)
{
    // The stream error is checked first because hasNext() is also false when the data broke off;
    // only after that does a remaining element count as an extra one.
    if (!pronto(oque))
        return false;
    if (r.hasNext())
        return falha(QStringLiteral("elementos a mais em %1").arg(QString::fromUtf8(oque)));
    return sairLista(oque);
}

bool Leitor::sairLista(const char *oque)
{
    return avancou(r.leaveContainer(), oque);
}

// After a step of the stream: false with the reason when it failed.
bool Leitor::avancou(bool ok, const char *oque)
{
    return ok
        || (pronto(oque)
            && falha(QStringLiteral("estrutura CBOR inválida em %1").arg(QString::fromUtf8(oque))));
}

bool Leitor::tag(quint64 esperada, const char *oque)
{
    // Consumes only the tag, leaving the stream on the tagged content for the caller to read next.
    if (!item(oque))
        return false;
    if (!r.isTag() || quint64(r.toTag()) != esperada)
        return falha(QStringLiteral("esperava %1").arg(QString::fromUtf8(oque)));
    return avancou(r.next(), oque);
}

bool Leitor::inteiro(qint64 *v, const char *oque)
{
    if (!item(oque))
        return false;
    if (!r.isInteger())
        return falha(
            QStringLiteral("esperava um número inteiro em %1").arg(QString::fromUtf8(oque)));
    // Before toInteger is trusted, the raw CBOR argument is rebuilt: for a negative integer, its
    // magnitude minus one. So -2^63 passes (raw 2^63-1), while -2^63-1 and the unsigned 2^63 are
    // refused instead of wrapping.
    const quint64 bruto
        = r.isUnsignedInteger() ? r.toUnsignedInteger() : quint64(r.toNegativeInteger()) - 1;
    if (bruto > quint64(std::numeric_limits<qint64>::max()))
        return falha(QStringLiteral("inteiro fora do limite em %1").arg(QString::fromUtf8(oque)));
    *v = r.toInteger();
    return avancou(r.next(), oque);
}

bool Leitor::inteiroEntre(qint64 min, qint64 max, qint64 *v, const char *oque)
{
    if (!inteiro(v, oque))
        return false;
    if (*v < min || *v > max)
        return falha(
            QStringLiteral("valor %1 fora do limite em %2").arg(*v).arg(QString::fromUtf8(oque)));
    return true;
}

bool Leitor::texto(QString *s, const char *oque)
{
    if (!item(oque))
        return false;
    if (!r.isString())
        return falha(QStringLiteral("esperava um texto em %1").arg(QString::fromUtf8(oque)));
    // The first chunk is moved in to avoid a copy, and later chunks of an indefinite-length string
    // are appended. When the first read is not Ok, the string is cleared so no earlier contents
    // survive.
    auto parte = r.readString();
    if (parte.status == QCborStreamReader::Ok) {
        *s = std::move(parte.data);
        parte = r.readString();
    } else {
        s->clear();
    }
    while (parte.status == QCborStreamReader::Ok) {
        *s += parte.data;
        parte = r.readString();
    }
    // EndOfString is the only success; an error status gets the stream's reason through pronto,
    // and any other status becomes texto ilegível.
    return parte.status == QCborStreamReader::EndOfString
        || (pronto(oque) && falha(QStringLiteral("texto ilegível")));
}

bool Leitor::bytes(QByteArray *b)
{
    // Called only from valor after it saw a byte-string type, so no type test is made here; chunks
    // are joined as in texto.
    auto parte = r.readByteArray();
    if (parte.status == QCborStreamReader::Ok) {
        *b = std::move(parte.data);
        parte = r.readByteArray();
    } else {
        b->clear();
    }
    while (parte.status == QCborStreamReader::Ok) {
        *b += parte.data;
        parte = r.readByteArray();
    }
    return parte.status == QCborStreamReader::EndOfString
        || (pronto("um blob") && falha(QStringLiteral("blob ilegível")));
}

bool Leitor::numeroReal(Value *v)
{
    // Called only for the three float types; half and single precision are widened, so the Value
    // always holds a double.
    if (r.isDouble())
        *v = r.toDouble();
    else if (r.isFloat())
        *v = double(r.toFloat());
    else
        *v = double(r.toFloat16());
    return avancou(r.next(), "um número real");
}

bool Leitor::valor(Value *v, int prof)
{
    if (!item("um valor"))
        return false;
    // Integers, byte strings, text, null, booleans and floats map straight onto Value
    // alternatives; tags carry decimals, dates, times, date-times and nested datasets. Arrays,
    // maps, undefined and other simple values end in the refusal below.
    switch (r.type()) {
    case QCborStreamReader::UnsignedInteger:
    case QCborStreamReader::NegativeInteger: {
        qint64 i = 0;
        if (!inteiro(&i, "um valor"))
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
        if (!texto(&s, "um valor"))
            return false;
        *v = std::move(s);
        return true;
    }
    case QCborStreamReader::Tag:
        return valorMarcado(v, prof);
    case QCborStreamReader::SimpleType:
        if (r.isNull()) {
            *v = std::monostate();
            return avancou(r.next(), "um valor");
        }
        if (r.isBool()) {
            *v = r.toBool();
            return avancou(r.next(), "um valor");
        }
        break;
    case QCborStreamReader::Float16:
    case QCborStreamReader::Float:
    case QCborStreamReader::Double:
        return numeroReal(v);
    default:
        break;
    }
    return falha(QStringLiteral("valor de tipo CBOR não aceito (%1)").arg(int(r.type())));
}

bool Leitor::valorMarcado(Value *v, int prof)
{
    // toTag is valid here because valor comes to this point only on a Tag item.
    const quint64 t = quint64(r.toTag());
    // The dataset tag is left in place because dataset() reads and checks its own tag; every other
    // tag is stepped over before its content is read.
    if (t == tagDataset) {
        auto d = std::make_shared<Dataset>();
        if (!dataset(d.get(), prof))
            return false;
        *v = std::move(d);
        return true;
    }
    if (!avancou(r.next(), "um valor"))
        return false;
    switch (t) {
    case tagDecimal:
        return decimal(v);
    case tagDias:
        return data(v);
    case tagHora:
        return hora(v);
    case tagDataHora:
        return dataHora(v);
    // tagDelta, tagParams and unknown tags all end here, after their tag has already been
    // consumed, since deltas and parameter lists are not values.
    default:
        break;
    }
    return falha(QStringLiteral("marca CBOR desconhecida (%1)").arg(t));
}

bool Leitor::decimal(Value *v)
{
    // Reads [exponent, units] with the exponent between -maiorEscala and 0; the scale is its
    // negation, so [-2, 12345] gives units 12345 at scale 2, and a positive exponent is refused.
    qint64 expoente = 0;
    vosk::Decimal d;
    if (!entrarLista("um decimal") || !proximoDaLista("um decimal")
        || !inteiroEntre(-maiorEscala, 0, &expoente, "a escala de um decimal")
        || !proximoDaLista("um decimal") || !inteiro(&d.unidades, "um decimal")
        || !fimDaLista("um decimal"))
        return false;
    d.escala = int(-expoente);
    *v = d;
    return true;
}

bool Leitor::data(Value *v)
{
    qint64 dias = 0;
    // The day count is bounded before conversion, so fromJulianDay receives a day it can
    // represent; 0 gives the Julian day diaJulianoEpoca.
    if (!inteiroEntre(diasMinimos, diasMaximos, &dias, "uma data"))
        return false;
    *v = QDate::fromJulianDay(dias + diaJulianoEpoca);
    return true;
}

bool Leitor::hora(Value *v)
{
    qint64 ms = 0;
    // Milliseconds since midnight, from 0 to msPorDia-1, which fits the int cast; 3600000 gives
    // 01:00:00.
    if (!inteiroEntre(0, msPorDia - 1, &ms, "uma hora"))
        return false;
    *v = QTime::fromMSecsSinceStartOfDay(int(ms));
    return true;
}

bool Leitor::dataHora(Value *v)
{
    qint64 dias = 0;
    qint64 ms = 0;
    // A list of exactly two numbers, days and milliseconds, each bounded as for a lone date and a
    // lone time.
    if (!entrarLista("uma data e hora") || !proximoDaLista("uma data e hora")
        || !inteiroEntre(diasMinimos, diasMaximos, &dias, "uma data e hora")
        || !proximoDaLista("uma data e hora")
        || !inteiroEntre(0, msPorDia - 1, &ms, "uma data e hora") || !fimDaLista("uma data e hora"))
        return false;
    // Wall-clock values, kept as UTC so no time-zone rule (or daylight-saving gap) moves them.
    *v = QDateTime(QDate::fromJulianDay(dias + diaJulianoEpoca),
        QTime::fromMSecsSinceStartOfDay(int(ms)), Qt::UTC);
    return true;
}

bool Leitor::campo(FieldDef *c, int prof)
{
    // A field is a list of six: name, type, size, scale, flags and its own field list, and that
    // list is read for every field whatever its type. Each number is range-checked before
    // preencherCampo casts it, so no cast overflows and no unlisted FieldType appears. Flags are
    // bounded by 1|2|4, which admits exactly the combinations of the three bits.
    qint64 tipo = 0, tamanho = 0, escala = 0, flags = 0;
    if (!entrarLista("um campo") || !proximoDaLista("um campo") || !texto(&c->name, "um campo")
        || !proximoDaLista("um campo")
        || !inteiroEntre(0, qint64(FieldType::Dataset), &tipo, "o tipo de um campo")
        || !proximoDaLista("um campo")
        || !inteiroEntre(0, std::numeric_limits<int>::max(), &tamanho, "o tamanho de um campo")
        || !proximoDaLista("um campo")
        || !inteiroEntre(0, maiorEscala, &escala, "a escala de um campo")
        || !proximoDaLista("um campo")
        || !inteiroEntre(0, flagRequired | flagKey | flagReadOnly, &flags, "um campo")
        || !proximoDaLista("um campo") || !campos(&c->fields, prof + 1) || !fimDaLista("um campo"))
        return false;
    preencherCampo(c, tipo, tamanho, escala, flags);
    return true;
}

bool Leitor::campos(QList<FieldDef> *campos, int prof)
{
    // Depth is checked here, so each nested field list adds one level.
    if (!profundidade(prof) || !entrarLista("a lista de campos"))
        return false;
    // Cleared only after the list is entered; on failure the list holds the fields read so far.
    campos->clear();
    while (r.hasNext()) {
        FieldDef c;
        if (!campo(&c, prof))
            return false;
        campos->append(std::move(c));
    }
    return sairLista("a lista de campos");
}

bool Leitor::linha(Row *linha, qsizetype tamanho, int prof, const char *oque)
{
    if (!entrarLista(oque))
        return false;
    linha->clear();
    // tamanho is the field count; the reservation is capped at reservaMaxima.
    linha->reserve(size_t(std::min(tamanho, reservaMaxima)));
    while (r.hasNext()) {
        // Refused as soon as one value too many appears, before that value is read.
        if (qsizetype(linha->size()) == tamanho)
            return falha(
                QStringLiteral("%1 com mais valores que campos").arg(QString::fromUtf8(oque)));
        // Values sit one level deeper, so nested datasets inside rows count toward the depth
        // limit.
        if (!valor(&linha->emplace_back(), prof + 1))
            return false;
    }
    // An empty list passes whatever tamanho is: with 3 fields, [] is accepted here and [a, b] is
    // refused. Each caller decides what an empty row means.
    if (qsizetype(linha->size()) != tamanho && !linha->empty())
        return falha(
            QStringLiteral("%1 com menos valores que campos").arg(QString::fromUtf8(oque)));
    return sairLista(oque);
}

bool Leitor::dataset(Dataset *d, int prof)
{
    // The dataset layout: its tag, then a list of exactly two items, the field list and the list
    // of rows; fimDaLista at the end refuses a third item.
    if (!profundidade(prof) || !tag(tagDataset, "um dataset") || !entrarLista("um dataset")
        || !proximoDaLista("um dataset") || !campos(&d->fields, prof)
        || !proximoDaLista("um dataset") || !entrarLista("as linhas de um dataset"))
        return false;
    d->rows.clear();
    const qsizetype tamanho = d->fields.size();
    while (r.hasNext()) {
        d->rows.emplace_back();
        if (!linha(&d->rows.back(), tamanho, prof, "uma linha"))
            return false;
        // A dataset row may be empty only when the dataset has no fields; in delta rows, original
        // or current may still be empty.
        if (d->rows.back().empty() && tamanho > 0)
            return falha(QStringLiteral("uma linha sem valores"));
    }
    return sairLista("as linhas de um dataset") && fimDaLista("um dataset");
}

bool Leitor::detalhes(DeltaRow *linha, const QList<FieldDef> &campos, int prof)
{
    if (!entrarLista("os detalhes de uma alteração"))
        return false;
    while (r.hasNext()) {
        qint64 posicao = 0;
        auto detalhe = std::make_shared<Delta>();
        // Each detail is [position, delta]. The position must name an existing field, so with no
        // fields the range is 0 to -1 and every detail is refused; the nested delta is read one
        // level deeper.
        if (!entrarLista("um detalhe") || !proximoDaLista("um detalhe")
            || !inteiroEntre(0, campos.size() - 1, &posicao, "um detalhe")
            || !proximoDaLista("um detalhe") || !delta(detalhe.get(), prof + 1)
            || !fimDaLista("um detalhe"))
            return false;
        // at() stays in range because inteiroEntre has already bounded the position.
        if (campos.at(posicao).type != FieldType::Dataset)
            return falha(QStringLiteral("detalhe no campo %1, que não é um dataset")
                             .arg(campos.at(posicao).name));
        linha->details.emplace_back(int(posicao), std::move(detalhe));
    }
    return sairLista("os detalhes de uma alteração");
}

bool Leitor::linhaDelta(DeltaRow *linha, const QList<FieldDef> &campos, int prof)
{
    const char *oque = "uma alteração";
    qint64 mudanca = 0;
    // A change row is a list of five: change kind, original row, current row, changed flags and
    // details. Both rows go through linha, so each may be empty or must match the field count.
    if (!entrarLista(oque) || !proximoDaLista(oque)
        || !inteiroEntre(0, qint64(Change::Delete), &mudanca, "o tipo de uma alteração")
        || !proximoDaLista(oque) || !this->linha(&linha->original, campos.size(), prof, oque)
        || !proximoDaLista(oque) || !this->linha(&linha->current, campos.size(), prof, oque)
        || !proximoDaLista(oque) || !entrarLista("os campos alterados"))
        return false;
    // The cast is valid because mudanca was bounded to 0 through Change::Delete.
    linha->change = Change(mudanca);
    while (r.hasNext()) {
        // changed starts empty because delta() passes a freshly added DeltaRow; the count is
        // compared before each flag, so a surplus is caught at once.
        if (qsizetype(linha->changed.size()) == campos.size())
            return falha(QStringLiteral("marcas de alteração a mais"));
        if (!item(oque))
            return false;
        if (!r.isBool())
            return falha(QStringLiteral("esperava verdadeiro ou falso em uma alteração"));
        linha->changed.push_back(r.toBool());
        if (!avancou(r.next(), oque))
            return false;
    }
    // As with rows, the flags are either absent or one per field.
    if (!linha->changed.empty() && qsizetype(linha->changed.size()) != campos.size())
        return falha(QStringLiteral("marcas de alteração a menos"));
    return sairLista("os campos alterados") && proximoDaLista(oque) && detalhes(linha, campos, prof)
        && fimDaLista(oque);
}

bool Leitor::delta(Delta *d, int prof)
{
    // Same two-item shape as a dataset, under tagDelta; each row's details are checked against
    // this delta's fields.
    if (!profundidade(prof) || !tag(tagDelta, "um delta") || !entrarLista("um delta")
        || !proximoDaLista("um delta") || !campos(&d->fields, prof) || !proximoDaLista("um delta")
        || !entrarLista("as linhas de um delta"))
        return false;
    d->rows.clear();
    while (r.hasNext()) {
        d->rows.emplace_back();
        if (!linhaDelta(&d->rows.back(), d->fields, prof))
            return false;
    }
    return sairLista("as linhas de um delta") && fimDaLista("um delta");
}

bool Leitor::params(Params *p)
{
    // A tag and a list of [name, value] pairs. Names are kept in order and repeated names are all
    // kept, and each value starts again at depth 0.
    if (!tag(tagParams, "uma lista de parâmetros") || !entrarLista("uma lista de parâmetros"))
        return false;
    p->clear();
    while (r.hasNext()) {
        QString nome;
        Value v;
        if (!entrarLista("um parâmetro") || !proximoDaLista("um parâmetro")
            || !texto(&nome, "o nome de um parâmetro") || !proximoDaLista("um parâmetro")
            || !valor(&v, 0) || !fimDaLista("um parâmetro"))
            return false;
        p->emplace_back(std::move(nome), std::move(v));
    }
    return sairLista("uma lista de parâmetros");
}

// Reads one item from the caller's stream and leaves the rest in it, so a message can hold more
// items after this one.
template<typename Funcao> bool lerDoFluxo(QCborStreamReader &reader, QString *erro, Funcao ler)
{
    Leitor leitor(reader);
    const bool ok = ler(leitor);
    if (!ok && erro)
        *erro = leitor.erro;
    return ok;
}

template<typename Funcao> bool decodificar(const QByteArray &bytes, QString *erro, Funcao ler)
{
    QCborStreamReader reader(bytes);
    Leitor leitor(reader);
    bool ok = ler(leitor);
    // The item must end exactly at the end of the array; any trailing byte fails with its own
    // message.
    if (ok && reader.currentOffset() != bytes.size()) {
        leitor.erro = QStringLiteral("Pacote de dados inválido: dados após o fim do pacote.");
        ok = false;
    }
    if (!ok && erro)
        *erro = leitor.erro;
    return ok;
}

} // namespace

namespace cbor {

// Callers pass numbers already range-checked by campo, which keeps these casts valid.
void preencherCampo(FieldDef *c, qint64 tipo, qint64 tamanho, qint64 escala, qint64 flags)
{
    c->type = FieldType(tipo);
    c->size = int(tamanho);
    c->scale = int(escala);
    c->required = flags & flagRequired;
    c->key = flags & flagKey;
    c->readOnly = flags & flagReadOnly;
}

} // namespace cbor

bool readValue(QCborStreamReader &reader, Value *value, QString *erro)
{
    return lerDoFluxo(reader, erro, [&](Leitor &l) { return l.valor(value, 0); });
}

bool readDataset(QCborStreamReader &reader, Dataset *dataset, QString *erro)
{
    return lerDoFluxo(reader, erro, [&](Leitor &l) { return l.dataset(dataset, 0); });
}

bool readDelta(QCborStreamReader &reader, Delta *delta, QString *erro)
{
    return lerDoFluxo(reader, erro, [&](Leitor &l) { return l.delta(delta, 0); });
}

bool readParams(QCborStreamReader &reader, Params *params, QString *erro)
{
    return lerDoFluxo(reader, erro, [&](Leitor &l) { return l.params(params); });
}

bool decodeValue(const QByteArray &bytes, Value *value, QString *erro)
{
    return decodificar(bytes, erro, [&](Leitor &l) { return l.valor(value, 0); });
}

bool decodeDataset(const QByteArray &bytes, Dataset *dataset, QString *erro)
{
    // readDatasetDirect is tried first. Only when it returns false is the whole array read again
    // from the start by Leitor, which clears the fields and rows it fills and supplies the
    // message.
    if (readDatasetDirect(bytes, dataset))
        return true;
    return decodificar(bytes, erro, [&](Leitor &l) { return l.dataset(dataset, 0); });
}

bool decodeDelta(const QByteArray &bytes, Delta *delta, QString *erro)
{
    return decodificar(bytes, erro, [&](Leitor &l) { return l.delta(delta, 0); });
}

bool decodeParams(const QByteArray &bytes, Params *params, QString *erro)
{
    return decodificar(bytes, erro, [&](Leitor &l) { return l.params(params); });
}

} // namespace vosk::packet
