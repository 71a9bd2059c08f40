#include "PacketCbor.h"
#include "PacketCodec.h"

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

void escreverData(QCborStreamWriter &w, const QDate &data)
{
    if (!data.isValid())
        return w.append(nullptr);
    w.append(QCborTag(tagDias));
    w.append(diasDesdeEpoca(data));
}

void escreverHora(QCborStreamWriter &w, const QTime &hora)
{
    if (!hora.isValid())
        return w.append(nullptr);
    w.append(QCborTag(tagHora));
    w.append(qint64(hora.msecsSinceStartOfDay()));
}

void escreverDataHora(QCborStreamWriter &w, const QDateTime &dataHora)
{
    if (!dataHora.isValid())
        return w.append(nullptr);
    w.append(QCborTag(tagDataHora));
    w.startArray(2);
    w.append(diasDesdeEpoca(dataHora.date()));
    w.append(qint64(dataHora.time().msecsSinceStartOfDay()));
    w.endArray();
}

void escreverDecimal(QCborStreamWriter &w, const vosk::Decimal &d)
{
    w.append(QCborTag(tagDecimal));
    w.startArray(2);
    w.append(qint64(-d.escala));
    w.append(d.unidades);
    w.endArray();
}

void escreverCampos(QCborStreamWriter &w, const QList<FieldDef> &campos)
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

void escreverLinha(QCborStreamWriter &w, const Row &linha)
{
    w.startArray(quint64(linha.size()));
    for (const Value &v : linha)
        writeValue(w, v);
    w.endArray();
}

void escreverLinhaDelta(QCborStreamWriter &w, const DeltaRow &linha)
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
            writeDelta(w, *detalhe);
        else
            w.append(nullptr);
        w.endArray();
    }
    w.endArray();
    w.endArray();
}

template<typename Funcao> QByteArray codificar(Funcao escrever)
{
    QByteArray bytes;
    QCborStreamWriter w(&bytes);
    escrever(w);
    return bytes;
}

} // namespace

void writeValue(QCborStreamWriter &w, const Value &value)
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
                writeDataset(w, *v);
            else
                w.append(nullptr);
        },
        value);
}

void writeDataset(QCborStreamWriter &w, const Dataset &dataset)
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

void writeDelta(QCborStreamWriter &w, const Delta &delta)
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

void writeParams(QCborStreamWriter &w, const Params &params)
{
    w.append(QCborTag(tagParams));
    w.startArray(quint64(params.size()));
    for (const auto &[nome, valor] : params) {
        w.startArray(2);
        w.append(nome);
        writeValue(w, valor);
        w.endArray();
    }
    w.endArray();
}

QByteArray encodeValue(const Value &value)
{
    return codificar([&](QCborStreamWriter &w) { writeValue(w, value); });
}

QByteArray encodeDataset(const Dataset &dataset)
{
    return codificar([&](QCborStreamWriter &w) { writeDataset(w, dataset); });
}

QByteArray encodeDelta(const Delta &delta)
{
    return codificar([&](QCborStreamWriter &w) { writeDelta(w, delta); });
}

QByteArray encodeParams(const Params &params)
{
    return codificar([&](QCborStreamWriter &w) { writeParams(w, params); });
}

} // namespace vosk::packet
