/*
 * Builds the datasets that widget tests run on, and shows windows for them. empresas and fontes
 * define fields with keys, captions, masks and display formats, add rows through linha, then merge
 * the change log so the rows count as loaded data rather than pending inserts, and move to the
 * first row. muitasLinhas instead fills a whole packet and hands it over in one setData call, for
 * tests needing many rows. mostrar shows a window and waits until it is active.
 */
#include "tests/widgets/DadosTeste.h"

#include <QApplication>
#include <QTest>

using namespace vosk;
using data::ClientDataSet;
using packet::FieldType;
using packet::Value;

namespace dadosteste {

namespace {

// Values go to fields by position, and fields not listed keep what append gave them; valores needs
// at least as many entries as campos, since at() throws past its end.
void linha(ClientDataSet &ds, const QStringList &campos, const std::vector<Value> &valores)
{
    ds.append();
    for (int i = 0; i < campos.size(); ++i)
        ds.fieldByName(campos.at(i))->setValue(valores.at(size_t(i)));
    ds.post();
}

} // namespace

void empresas(ClientDataSet &ds)
{
    ds.addField(QStringLiteral("empr_nr_codigo"), FieldType::Integer)->key = true;
    auto *nome = ds.addField(QStringLiteral("empr_tx_nome"), FieldType::String, 50);
    nome->required = true;
    nome->displayLabel = QStringLiteral("Nome");
    ds.addField(QStringLiteral("empr_in_tipo"), FieldType::String, 1);
    ds.addField(QStringLiteral("empr_nr_cnpj"), FieldType::String, 14)->editMask
        = QStringLiteral("00\\.000\\.000/0000-00;0;_");
    // A numeric field of scale 2; the Decimal values in the rows below carry that same scale.
    auto *preco = ds.addField(
        QStringLiteral("empr_vl_preco"), FieldType::Numeric, 0, data::FieldKind::Data, 2);
    preco->displayFormat = QStringLiteral("#,##0.00");
    preco->displayLabel = QStringLiteral("Preço");
    ds.addField(QStringLiteral("empr_dt_cadastro"), FieldType::Date)->displayFormat
        = QStringLiteral("dd/mm/yyyy");
    ds.addField(QStringLiteral("empr_dt_alteracao"), FieldType::DateTime);
    ds.addField(QStringLiteral("empr_in_ativo"), FieldType::String, 1);
    ds.addField(QStringLiteral("empr_tx_obs"), FieldType::Memo);
    ds.addField(QStringLiteral("empr_tx_descricao"), FieldType::Blob);
    ds.addField(QStringLiteral("empr_im_logotipo"), FieldType::Blob);
    // A source code; the rows use "VOSK" and "DUVAK", both of them rows of fontes, so a lookup
    // between the two datasets finds them.
    ds.addField(QStringLiteral("font_sg_fonte"), FieldType::String, 8);
    ds.createDataSet();
    const QStringList campos = {QStringLiteral("empr_nr_codigo"), QStringLiteral("empr_tx_nome"),
        QStringLiteral("empr_in_tipo"), QStringLiteral("empr_nr_cnpj"),
        QStringLiteral("empr_vl_preco"), QStringLiteral("empr_dt_cadastro"),
        QStringLiteral("empr_in_ativo"), QStringLiteral("font_sg_fonte")};
    linha(ds, campos,
        {qint64(1), QStringLiteral("Alfa"), QStringLiteral("J"), QStringLiteral("12345678000190"),
            Decimal {123450, 2}, QDate(2024, 12, 31), QStringLiteral("S"), QStringLiteral("VOSK")});
    // Beta leaves CNPJ, price and date null, for checking how empty values are shown.
    linha(ds, campos,
        {qint64(2), QStringLiteral("Beta"), QStringLiteral("F"), Value(), Value(), Value(),
            QStringLiteral("N"), QStringLiteral("DUVAK")});
    linha(ds, campos,
        {qint64(3), QStringLiteral("Gama"), QStringLiteral("J"), Value(), Decimal {9990, 2},
            QDate(2023, 1, 15), QStringLiteral("S"), QStringLiteral("VOSK")});
    ds.mergeChangeLog();
    ds.first();
}

void fontes(ClientDataSet &ds)
{
    ds.addField(QStringLiteral("font_sg_fonte"), FieldType::String, 8);
    ds.addField(QStringLiteral("font_tx_descricao"), FieldType::String, 50);
    ds.createDataSet();
    const QStringList campos
        = {QStringLiteral("font_sg_fonte"), QStringLiteral("font_tx_descricao")};
    linha(ds, campos, {QStringLiteral("DUVAK"), QStringLiteral("Fonte antiga")});
    linha(ds, campos, {QStringLiteral("NUVA"), QStringLiteral("Fonte nova")});
    linha(ds, campos, {QStringLiteral("VOSK"), QStringLiteral("Fonte da agência")});
    ds.mergeChangeLog();
    ds.first();
}

void muitasLinhas(ClientDataSet &ds, int n)
{
    const auto campo = [](const char *nome, FieldType tipo, int tamanho = 0, int escala = 0) {
        packet::FieldDef f;
        f.name = QLatin1String(nome);
        f.type = tipo;
        f.size = tamanho;
        f.scale = escala;
        return f;
    };
    packet::Dataset d;
    d.fields = {campo("codigo", FieldType::Integer), campo("descricao", FieldType::String, 60),
        campo("unidade", FieldType::String, 6), campo("preco", FieldType::Numeric, 0, 2),
        campo("data", FieldType::Date)};
    d.rows.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        // 7919 is prime, so for any n that is not a multiple of it each code 0..n-1 comes once,
        // out of order; n = 10 gives 0, 9 (7919 % 10), 8 (15838 % 10), 7, and so on.
        const int k = (i * 7919) % n; // scrambled
        // Descriptions repeat every 1000 codes, and dates stay within 1500 days of 2020-01-01.
        d.rows.push_back(
            {qint64(k), QStringLiteral("Insumo de teste %1").arg(k % 1000), QStringLiteral("UN"),
                Decimal {qint64(k) * 37 % 100000, 2}, QDate(2020, 1, 1).addDays(k % 1500)});
    }
    ds.setData(std::move(d));
}

bool mostrar(QWidget &janela)
{
    janela.show();
    QApplication::setActiveWindow(&janela);
    janela.activateWindow();
    // Returns false if the window does not become active within QTest's default wait.
    return QTest::qWaitForWindowActive(&janela);
}

} // namespace dadosteste
