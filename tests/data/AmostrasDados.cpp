/*
 * Builds the sample packets the data tests share. One is a flat table of inputs with one key
 * field. The other is a three-level nesting of undertakings, works and budget rows, where each
 * nested column holds its own shared Dataset. campo fills one FieldDef, and the nested field lists
 * are copied from a builder called with dummy codes.
 */
#include "tests/data/AmostrasDados.h"

using namespace vosk;
using packet::FieldType;

namespace amostras {

packet::FieldDef campo(const QString &nome, FieldType tipo, int tamanho, int escala)
{
    packet::FieldDef f;
    f.name = nome;
    f.type = tipo;
    f.size = tamanho;
    f.scale = escala;
    return f;
}

packet::Dataset insumos()
{
    packet::Dataset d;
    // The field order fixes the order of values in each row built below.
    d.fields << campo(QStringLiteral("INSU_NR_CODIGO"), FieldType::Integer)
             << campo(QStringLiteral("INSU_TX_DESCRICAO"), FieldType::String, 40)
             << campo(QStringLiteral("INSU_VL_PRECO"), FieldType::Numeric, 0, 2)
             << campo(QStringLiteral("INSU_DT_CADASTRO"), FieldType::Date);
    d.fields[0].key = true;
    d.fields[0].required = true;
    auto linha = [](qint64 c, const char *t, packet::Value v, QDate dt) {
        return packet::Row {c, QString::fromUtf8(t), v, dt};
    };
    // Rows go in with keys 3, 1, 2, 4, not in key order. Decimal holds an unscaled value and a
    // scale, so {3250, 2} is 32.50, and row 2's price is the null Value.
    d.rows.push_back(linha(3, "Cimento", Decimal {3250, 2}, QDate(2024, 3, 1)));
    d.rows.push_back(linha(1, "Areia", Decimal {8000, 2}, QDate(2024, 1, 15)));
    d.rows.push_back(linha(2, "Água", packet::Value(), QDate(2023, 12, 31)));
    d.rows.push_back(linha(4, "brita", Decimal {9510, 2}, QDate(2024, 2, 10)));
    return d;
}

namespace {

// For each pair of codes, this builds two budget rows keyed by (empr, obra, i), with total Decimal
// {100 * i + obra, 2}. For example, empr 1, obra 2, i 1 gives 102 at scale 2, which is 1.02.
packet::Dataset orcamento(qint64 empr, qint64 obra)
{
    packet::Dataset d;
    d.fields << campo(QStringLiteral("empr_nr_codigo"), FieldType::Integer)
             << campo(QStringLiteral("obra_nr_codigo"), FieldType::Integer)
             << campo(QStringLiteral("orca_nr_codigo"), FieldType::Integer)
             << campo(QStringLiteral("orca_tx_descricao"), FieldType::String, 60)
             << campo(QStringLiteral("orca_vl_total"), FieldType::Numeric, 0, 2);
    d.fields[0].key = d.fields[1].key = d.fields[2].key = true;
    for (qint64 i = 1; i <= 2; ++i)
        d.rows.push_back({empr, obra, i, QStringLiteral("Item %1.%2.%3").arg(empr).arg(obra).arg(i),
            Decimal {100 * i + obra, 2}});
    return d;
}

packet::Dataset obras(qint64 empr)
{
    packet::Dataset d;
    d.fields << campo(QStringLiteral("empr_nr_codigo"), FieldType::Integer)
             << campo(QStringLiteral("obra_nr_codigo"), FieldType::Integer)
             << campo(QStringLiteral("obra_tx_descricao"), FieldType::String, 60)
             << campo(QStringLiteral("tb_orcamento"), FieldType::Dataset);
    // The nested column needs the budget's field list; the rows of this dummy dataset are thrown
    // away.
    d.fields[3].fields = orcamento(0, 0).fields;
    d.fields[0].key = d.fields[1].key = true;
    for (qint64 i = 1; i <= 2; ++i)
        d.rows.push_back({empr, i, QStringLiteral("Obra %1.%2").arg(empr).arg(i),
            std::make_shared<packet::Dataset>(orcamento(empr, i))});
    return d;
}

} // namespace

packet::Dataset empreendimentos()
{
    packet::Dataset d;
    d.fields << campo(QStringLiteral("empr_nr_codigo"), FieldType::Integer)
             << campo(QStringLiteral("empr_tx_descricao"), FieldType::String, 60)
             << campo(QStringLiteral("tb_obra"), FieldType::Dataset);
    d.fields[0].key = true;
    // As in obras, the dummy call only supplies the nested field definitions.
    d.fields[2].fields = obras(0).fields;
    // Two undertakings, each with two works of two budget rows, make eight budget rows in all.
    for (qint64 i = 1; i <= 2; ++i)
        d.rows.push_back({i, QStringLiteral("Empreendimento %1").arg(i),
            std::make_shared<packet::Dataset>(obras(i))});
    return d;
}

} // namespace amostras
