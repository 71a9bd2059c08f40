/*
 * Reads local-administration rows out of a dataset and copies a model's rows into an undertaking's
 * sheet. LerLinhaAdminLocal turns the current record into a LinhaAdminLocal through three small
 * field readers. CopiarModeloAdminLocal reads each model row with it, appends and fills a sheet
 * row, and then reads that sheet row back through it to compute an item's total once pricing has
 * run.
 */
#include "client/budget/PlanilhaAdminLocal.h"

#include "client/data/ClientDataSet.h"
#include "client/data/ControlesDesligados.h"
#include "client/tabelas/TbAdminLocal.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbFonte.h"

namespace vosk::budget {

namespace {

// A null field reads as no value rather than 0, so an unfilled quantity, term or unit cost stays
// distinct from a zero.
std::optional<double> opcional(const data::ClientDataSet &ds, const QString &campo)
{
    const data::Field *f = ds.fieldByName(campo);
    return f->isNull() ? std::nullopt : std::optional<double>(f->asFloat());
}

// The first character after trimming; a blank or spaces-only field gives a null QChar.
QChar letra(const data::ClientDataSet &ds, const QString &campo)
{
    const QString t = ds.fieldByName(campo)->asString().trimmed();
    return t.isEmpty() ? QChar() : t.at(0);
}

QString texto(const data::ClientDataSet &ds, const QString &campo)
{
    return ds.fieldByName(campo)->asString().trimmed();
}

} // namespace

LinhaAdminLocal LerLinhaAdminLocal(const data::ClientDataSet &ds)
{
    LinhaAdminLocal l;
    l.codigo = int(ds.fieldByName(tb_admin_local::adlc_nr_codigo)->asInteger());
    l.numero = ds.fieldByName(tb_admin_local::adlc_nr_item)->asString();
    l.fonte = texto(ds, tb_fonte::font_sg_fonte);
    l.insumoServico = letra(ds, tb_admin_local::adlc_in_item);
    l.codigoInsumoServico = int(ds.fieldByName(tb_admin_local::adlc_nr_cod_insu_serv)->asInteger());
    l.descricao = ds.fieldByName(tb_admin_local::adlc_tx_descricao)->asString();
    l.unidade = texto(ds, tb_admin_local::adlc_sg_unidade);
    l.quantidade = opcional(ds, tb_admin_local::adlc_qn_quantidade);
    l.prazo = opcional(ds, tb_admin_local::adlc_nr_prazo);
    l.valorUnitario = opcional(ds, tb_admin_local::adlc_vl_unitario);
    l.total = ds.fieldByName(tb_admin_local::adlc_vl_total)->asFloat();
    const QChar tipo = letra(ds, tb_admin_local::adlc_in_tipo_valor);
    // For example, a kind field holding only spaces reads as 'V'.
    l.tipoValor = tipo.isNull() ? QChar(u'V') : tipo;
    return l;
}

void CopiarModeloAdminLocal(data::ClientDataSet &folha, data::ClientDataSet &modelo,
    const packet::Value &empreendimento, const std::function<void()> &precificar)
{
    // The guard stays alive across every append, post and the final first().
    const data::ControlesDesligados controles(folha);
    for (int r = 0; r < modelo.recordCount(); ++r) {
        LinhaAdminLocal m;
        // Model rows are read by index, 0 to recordCount() - 1, so the sheet receives them in the
        // model's order.
        modelo.withRecord(r, [&] { m = LerLinhaAdminLocal(modelo); });
        const auto definir = [&folha](const QString &campo, const packet::Value &v) {
            folha.fieldByName(campo)->setValue(v);
        };
        const auto acima = [&definir](const QString &campo, std::optional<double> v) {
            if (v && *v > 0)
                definir(campo, *v);
        };
        folha.append();
        definir(tb_empreendimento::empr_nr_codigo, empreendimento);
        definir(tb_admin_local::adlc_nr_codigo, qint64(m.codigo));
        definir(tb_admin_local::adlc_nr_item, m.numero);
        definir(tb_admin_local::adlc_in_tipo_valor, QString(m.tipoValor));
        // A code of 0 or less means the row names no input or service: its mark, source and code
        // stay unset and precificar is not called. A null mark is written as an empty value.
        if (m.codigoInsumoServico > 0) {
            definir(tb_admin_local::adlc_in_item,
                m.insumoServico.isNull() ? packet::Value()
                                         : packet::Value(QString(m.insumoServico)));
            definir(tb_fonte::font_sg_fonte, m.fonte);
            definir(tb_admin_local::adlc_nr_cod_insu_serv, qint64(m.codigoInsumoServico));
            // Runs with the new row current, after source and code are set and before the
            // description, unit and figures are written. Any quantity, term or unit cost it sets
            // is replaced only by a model figure above 0.
            if (precificar)
                precificar();
        }
        definir(tb_admin_local::adlc_tx_descricao, m.descricao);
        definir(tb_admin_local::adlc_sg_unidade, m.unidade);
        // Model figures that are 0, negative or null are skipped, so each field keeps what the
        // append and precificar left in it.
        acima(tb_admin_local::adlc_qn_quantidade, m.quantidade);
        acima(tb_admin_local::adlc_nr_prazo, m.prazo);
        acima(tb_admin_local::adlc_vl_unitario, m.valorUnitario);
        // An item's total follows its own figures (its unit cost may come from the price).
        definir(tb_admin_local::adlc_vl_total,
            m.unidade.isEmpty() ? m.total : TotalLinhaAdminLocal(LerLinhaAdminLocal(folha)));
        folha.post();
    }
    // Leaves the cursor on the first row, as the caller expects.
    folha.first();
}

} // namespace vosk::budget
