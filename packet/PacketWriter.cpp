#include "packet/CborWriter.h"
#include "packet/PacketCbor.h"
#include "packet/PacketCodec.h"

#include <QCborStreamWriter>

namespace vosk::packet {

using namespace cbor;

namespace {

static_assert(int(FieldType::String) == 0 && int(FieldType::Dataset) == 12,
    "the CBOR form numbers the field types in this order");
static_assert(int(Change::Insert) == 0 && int(Change::Delete) == 2,
    "the CBOR form numbers the changes in this order");

qint64 diasDesdeEpoca(const QDate &data)
{
    return data.toJulianDay() - diaJulianoEpoca;
}

template<class W> void valor(W &w, const Value &value);
template<class W> void delta(W &w, const Delta &delta);
template<class W> void dataset(W &w, const Dataset &dataset);

template<class W> void escreverData(W &w, const QDate &data)
{
    if (!data.isValid())
        return w.append(nullptr);
    w.append(QCborTag(tagDias));
    w.append(diasDesdeEpoca(data));
}

template<class W> void escreverHora(W &w, const QTime &hora)
{
    if (!hora.isValid())
        return w.append(nullptr);
    w.append(QCborTag(tagHora));
    w.append(qint64(hora.msecsSinceStartOfDay()));
}

template<class W> void escreverDataHora(W &w, const QDateTime &dataHora)
{
    if (!dataHora.isValid())
        return w.append(nullptr);
    w.append(QCborTag(tagDataHora));
    w.startArray(2);
    w.append(diasDesdeEpoca(dataHora.date()));
    w.append(qint64(dataHora.time().msecsSinceStartOfDay()));
    w.endArray();
}

template<class W> void escreverDecimal(W &w, const vosk::Decimal &d)
{
    w.append(QCborTag(tagDecimal));
    w.startArray(2);
    w.append(qint64(-d.escala));
    w.append(d.unidades);
    w.endArray();
}

template<class W> void escreverCampos(W &w, const QList<FieldDef> &campos)
{
    w.startArray(quint64(campos.size()));
    for (const FieldDef &c : campos) {
        w.startArray(6);
        w.append(c.name);
        w.append(quint64(c.type));
        w.append(qint64(c.size));
        w.append(qint64(c.scale));
        w.append((c.required ? flagRequired : 0) | (c.key ? flagKey : 0)
            | (c.readOnly ? flagReadOnly : 0));
        escreverCampos(w, c.fields);
        w.endArray();
    }
    w.endArray();
}

template<class W> void escreverLinha(W &w, const Row &linha)
{
    w.startArray(quint64(linha.size()));
    for (const Value &v : linha)
        valor(w, v);
    w.endArray();
}

template<class W> void escreverLinhaDelta(W &w, const DeltaRow &linha)
{
    w.startArray(5);
    w.append(quint64(linha.change));
    escreverLinha(w, linha.original);
    escreverLinha(w, linha.current);
    w.startArray(quint64(linha.changed.size()));
    for (bool c : linha.changed)
        w.append(c);
    w.endArray();
    w.startArray(quint64(linha.details.size()));
    for (const auto &[posicao, detalhe] : linha.details) {
        w.startArray(2);
        w.append(qint64(posicao));
        if (detalhe)
            delta(w, *detalhe);
        else
            w.append(nullptr);
        w.endArray();
    }
    w.endArray();
    w.endArray();
}

template<class W> void valor(W &w, const Value &value)
{
    std::visit(
        [&w](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                w.append(nullptr);
            else if constexpr (
                std::is_same_v<T,
                    bool> || std::is_same_v<T, qint64> || std::is_same_v<T, double> || std::is_same_v<T, QString> || std::is_same_v<T, QByteArray>)
                w.append(v);
            else if constexpr (std::is_same_v<T, vosk::Decimal>)
                escreverDecimal(w, v);
            else if constexpr (std::is_same_v<T, QDate>)
                escreverData(w, v);
            else if constexpr (std::is_same_v<T, QTime>)
                escreverHora(w, v);
            else if constexpr (std::is_same_v<T, QDateTime>)
                escreverDataHora(w, v);
            else if (v)
                dataset(w, *v);
            else
                w.append(nullptr);
        },
        value);
}

template<class W> void dataset(W &w, const Dataset &dataset)
{
    w.append(QCborTag(tagDataset));
    w.startArray(2);
    escreverCampos(w, dataset.fields);
    w.startArray(quint64(dataset.rows.size()));
    for (const Row &linha : dataset.rows)
        escreverLinha(w, linha);
    w.endArray();
    w.endArray();
}

template<class W> void delta(W &w, const Delta &delta)
{
    w.append(QCborTag(tagDelta));
    w.startArray(2);
    escreverCampos(w, delta.fields);
    w.startArray(quint64(delta.rows.size()));
    for (const DeltaRow &linha : delta.rows)
        escreverLinhaDelta(w, linha);
    w.endArray();
    w.endArray();
}

template<class W> void params(W &w, const Params &params)
{
    w.append(QCborTag(tagParams));
    w.startArray(quint64(params.size()));
    for (const auto &[nome, v] : params) {
        w.startArray(2);
        w.append(nome);
        valor(w, v);
        w.endArray();
    }
    w.endArray();
}

// The whole-array forms write through CborWriter: the same bytes, without a QIODevice.
template<typename Funcao> QByteArray codificar(Funcao escrever)
{
    QByteArray bytes;
    CborWriter w(bytes);
    escrever(w);
    return bytes;
}

} // namespace

void writeValue(QCborStreamWriter &w, const Value &v)
{
    valor(w, v);
}

void writeValue(CborWriter &w, const Value &v)
{
    valor(w, v);
}

void writeDataset(QCborStreamWriter &w, const Dataset &d)
{
    dataset(w, d);
}

void writeDataset(CborWriter &w, const Dataset &d)
{
    dataset(w, d);
}

void writeFields(CborWriter &w, const QList<FieldDef> &fields)
{
    escreverCampos(w, fields);
}

void writeDelta(QCborStreamWriter &w, const Delta &d)
{
    delta(w, d);
}

void writeDelta(CborWriter &w, const Delta &d)
{
    delta(w, d);
}

void writeParams(QCborStreamWriter &w, const Params &p)
{
    params(w, p);
}

void writeParams(CborWriter &w, const Params &p)
{
    params(w, p);
}

QByteArray encodeValue(const Value &v)
{
    return codificar([&](CborWriter &w) { valor(w, v); });
}

QByteArray encodeDataset(const Dataset &d)
{
    return codificar([&](CborWriter &w) { dataset(w, d); });
}

QByteArray encodeDelta(const Delta &d)
{
    return codificar([&](CborWriter &w) { delta(w, d); });
}

QByteArray encodeParams(const Params &p)
{
    return codificar([&](CborWriter &w) { params(w, p); });
}

} // namespace vosk::packet
