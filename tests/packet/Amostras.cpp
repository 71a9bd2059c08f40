/*
 * Builds sample packet structures for tests. They include a field list with one field of each
 * type, and rows of ordinary and extreme values lined up with it. There are also datasets nested
 * to a chosen depth, and deltas with inserted, modified and deleted rows plus a detail delta. Rows
 * match fields by position, so the order in camposDeTodosOsTipos must agree with
 * linhaDeTodosOsTipos. The delta builders reuse the row and dataset builders, so changing either
 * one changes every sample built on it.
 */
#include "tests/packet/Amostras.h"

#include <limits>

namespace amostras {

// Fills only name, type, size and scale; key, required and readOnly keep their defaults and
// callers set them.
FieldDef campo(const QString &nome, FieldType tipo, int tamanho, int escala)
{
    FieldDef f;
    f.name = nome;
    f.type = tipo;
    f.size = tamanho;
    f.scale = escala;
    return f;
}

QList<FieldDef> camposDeTodosOsTipos()
{
    // Thirteen fields, one per type, in the order linhaDeTodosOsTipos fills its values.
    QList<FieldDef> c {campo("serv_ds_servico", FieldType::String, 250),
        campo("peri_nr_mes", FieldType::SmallInt), campo("serv_nr_codigo", FieldType::Integer),
        campo("grande", FieldType::BigInt), campo("fator", FieldType::Float),
        campo("preco", FieldType::Numeric, 0, 2), campo("coeficiente", FieldType::Numeric, 0, 4),
        campo("peri_dt_fechamento", FieldType::Date), campo("hora", FieldType::Time),
        campo("pubi_dt_publicacao", FieldType::DateTime), campo("ativo", FieldType::Boolean),
        campo("observacao", FieldType::Memo), campo("imagem", FieldType::Blob)};
    // The flags sit on fixed indices: field 0 is required, field 2 is key and required, field 3 is
    // read-only.
    c[0].required = true;
    c[2].key = true;
    c[2].required = true;
    c[3].readOnly = true;
    return c;
}

QByteArray todosOsBytes()
{
    QByteArray b(256, '\0');
    for (int i = 0; i < 256; ++i)
        b[i] = char(i);
    return b;
}

Row linhaDeTodosOsTipos(bool limites)
{
    // Ordinary values. The byte array is given length 3 because its literal starts with a zero
    // byte, which would otherwise end it.
    if (!limites)
        return {QString("Alvenaria de tijolo"), qint64(12), qint64(1001), qint64(-5), 1.25,
            vosk::Decimal {123456, 2}, vosk::Decimal {15000, 4}, QDate(2024, 1, 31),
            QTime(14, 30, 5, 7), QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59, 999)), true,
            QString("linha 1\nlinha 2"), QByteArray("\x00\x01\xff", 3)};
    // Extreme values for each type: the 64-bit limits, the most negative double, the largest units
    // at scale 2, the dates 1-01-01 and 9999-12-31, an empty string and all 256 bytes.
    return {QString("ção€Œ ‰ “aspas” 𝄞"), qint64(-32768), std::numeric_limits<qint64>::min(),
        std::numeric_limits<qint64>::max(), -1.7976931348623157e308,
        vosk::Decimal {std::numeric_limits<qint64>::max(), 2}, vosk::Decimal {-1, 4},
        QDate(1, 1, 1), QTime(23, 59, 59, 999), QDateTime(QDate(9999, 12, 31), QTime(0, 0)), false,
        QString(""), todosOsBytes()};
}

Dataset datasetDeTodosOsTipos()
{
    Dataset d;
    d.fields = camposDeTodosOsTipos();
    d.rows.push_back(linhaDeTodosOsTipos(false));
    d.rows.push_back(linhaDeTodosOsTipos(true));
    // A third row of default-constructed values, one per field.
    d.rows.push_back(Row(d.fields.size()));
    return d;
}

Dataset datasetAninhado(int niveis)
{
    Dataset d;
    d.fields = {campo("codigo", FieldType::Integer), campo("nome", FieldType::String, 40)};
    d.fields[0].key = true;
    Dataset filho;
    // A level of 1 or less adds no nested field. With niveis = 2 the top level gets dsNivel1,
    // whose child has only codigo and nome.
    if (niveis > 1) {
        filho = datasetAninhado(niveis - 1);
        FieldDef f = campo(QStringLiteral("dsNivel%1").arg(niveis - 1), FieldType::Dataset);
        f.fields = filho.fields;
        d.fields.append(f);
    }
    for (qint64 i = 1; i <= 2; ++i) {
        Row r(2);
        r[0] = i;
        r[1] = QStringLiteral("nível %1 linha %2").arg(niveis).arg(i);
        if (niveis > 1)
            r.emplace_back(std::make_shared<Dataset>(filho));
        d.rows.push_back(std::move(r));
    }
    return d;
}

Delta deltaComDetalhes()
{
    Delta detalhe;
    detalhe.fields
        = {campo("item", FieldType::Integer), campo("quantidade", FieldType::Numeric, 0, 4)};
    DeltaRow novo;
    novo.change = Change::Insert;
    novo.current = {qint64(7), vosk::Decimal {25000, 4}};
    novo.changed = {true, true};
    detalhe.rows.push_back(novo);

    Delta d;
    d.fields = {campo("codigo", FieldType::Integer), campo("nome", FieldType::String, 40),
        campo("itens", FieldType::Dataset)};
    d.fields[0].key = true;
    d.fields[2].fields = detalhe.fields;

    DeltaRow inserida;
    inserida.change = Change::Insert;
    inserida.current = {qint64(1), QString("Novo"), Value()};
    inserida.changed = {true, true, false};
    DeltaRow alterada;
    alterada.change = Change::Modify;
    alterada.original = {qint64(2), QString("Antigo"), Value()};
    alterada.current = {qint64(2), QString(""), Value()};
    // Only nome changed, from Antigo to an empty string.
    alterada.changed = {false, true, false};
    // The detail delta is attached to field index 2, the itens column.
    alterada.details.emplace_back(2, std::make_shared<Delta>(detalhe));
    DeltaRow apagada;
    apagada.change = Change::Delete;
    // A deleted row carries only original values, and an inserted row carries only current ones.
    apagada.original = {qint64(3), Value(), Value()};
    d.rows = {inserida, alterada, apagada};
    return d;
}

Delta deltaDeRepeticoes()
{
    Delta d;
    d.fields = camposDeTodosOsTipos();
    d.fields.append(campo("aninhado", FieldType::Dataset));
    const auto comAninhado = [](Row r) {
        r.emplace_back(std::make_shared<Dataset>(datasetAninhado(2)));
        return r;
    };
    for (int i = 0; i < 4; ++i) {
        DeltaRow r;
        r.change = Change::Modify;
        r.original = comAninhado(linhaDeTodosOsTipos(i % 2 == 1));
        r.current = r.original;
        r.changed.assign(r.current.size(), false);
        // With 14 columns, 13 plus aninhado, this picks columns 0, 3, 6 and 9 for i = 0 to 3.
        const size_t mudou = size_t(i * 3) % r.current.size();
        // Odd rows set the chosen column to null. Even rows take that column from the other
        // variant of the row, so original and current differ there.
        r.current[mudou] = i % 2 ? Value() : linhaDeTodosOsTipos(i % 2 == 0).at(mudou);
        r.changed[mudou] = true;
        d.rows.push_back(r);
    }
    DeltaRow inserida;
    inserida.change = Change::Insert;
    inserida.current = comAninhado(linhaDeTodosOsTipos(false));
    inserida.changed.assign(inserida.current.size(), true);
    d.rows.push_back(inserida);
    DeltaRow apagada;
    apagada.change = Change::Delete;
    apagada.original = comAninhado(linhaDeTodosOsTipos(false));
    d.rows.push_back(apagada);
    return d;
}

} // namespace amostras
