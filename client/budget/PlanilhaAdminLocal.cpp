#include "client/budget/PlanilhaAdminLocal.h"

#include "client/data/ClientDataSet.h"
#include "client/data/ControlesDesligados.h"

namespace vosk::budget {

namespace {

std::optional<double> opcional(const data::ClientDataSet &ds, const char *campo)
{
    const data::Field *f = ds.fieldByName(QLatin1String(campo));
    return f->isNull() ? std::nullopt : std::optional<double>(f->asFloat());
}

QChar letra(const data::ClientDataSet &ds, const char *campo)
{
    const QString t = ds.fieldByName(QLatin1String(campo))->asString().trimmed();
    return t.isEmpty() ? QChar() : t.at(0);
}

QString texto(const data::ClientDataSet &ds, const char *campo)
{
    return ds.fieldByName(QLatin1String(campo))->asString().trimmed();
}

} // namespace

LinhaAdminLocal LerLinhaAdminLocal(const data::ClientDataSet &ds)
{
    LinhaAdminLocal l;
    l.codigo = int(ds.fieldByName(QStringLiteral("adlc_nr_codigo"))->asInteger());
    l.numero = ds.fieldByName(QStringLiteral("adlc_nr_item"))->asString();
    l.fonte = texto(ds, "font_sg_fonte");
    l.insumoServico = letra(ds, "adlc_in_item");
    l.codigoInsumoServico
        = int(ds.fieldByName(QStringLiteral("adlc_nr_cod_insu_serv"))->asInteger());
    l.descricao = ds.fieldByName(QStringLiteral("adlc_tx_descricao"))->asString();
    l.unidade = texto(ds, "adlc_sg_unidade");
    l.quantidade = opcional(ds, "adlc_qn_quantidade");
    l.prazo = opcional(ds, "adlc_nr_prazo");
    l.valorUnitario = opcional(ds, "adlc_vl_unitario");
    l.total = ds.fieldByName(QStringLiteral("adlc_vl_total"))->asFloat();
    const QChar tipo = letra(ds, "adlc_in_tipo_valor");
    l.tipoValor = tipo.isNull() ? QChar(u'V') : tipo;
    return l;
}

void CopiarModeloAdminLocal(data::ClientDataSet &folha, data::ClientDataSet &modelo,
    const packet::Value &empreendimento, const std::function<void()> &precificar)
{
    const data::ControlesDesligados controles(folha);
    for (int r = 0; r < modelo.recordCount(); ++r) {
        LinhaAdminLocal m;
        modelo.withRecord(r, [&] { m = LerLinhaAdminLocal(modelo); });
        const auto definir = [&folha](const char *campo, const packet::Value &v) {
            folha.fieldByName(QLatin1String(campo))->setValue(v);
        };
        const auto acima = [&definir](const char *campo, std::optional<double> v) {
            if (v && *v > 0)
                definir(campo, *v);
        };
        folha.append();
        definir("empr_nr_codigo", empreendimento);
        definir("adlc_nr_codigo", qint64(m.codigo));
        definir("adlc_nr_item", m.numero);
        definir("adlc_in_tipo_valor", QString(m.tipoValor));
        if (m.codigoInsumoServico > 0) {
            definir("adlc_in_item",
                m.insumoServico.isNull() ? packet::Value()
                                         : packet::Value(QString(m.insumoServico)));
            definir("font_sg_fonte", m.fonte);
            definir("adlc_nr_cod_insu_serv", qint64(m.codigoInsumoServico));
            if (precificar)
                precificar();
        }
        definir("adlc_tx_descricao", m.descricao);
        definir("adlc_sg_unidade", m.unidade);
        acima("adlc_qn_quantidade", m.quantidade);
        acima("adlc_nr_prazo", m.prazo);
        acima("adlc_vl_unitario", m.valorUnitario);
        // An item's total follows its own figures (its unit cost may come from the price).
        definir("adlc_vl_total",
            m.unidade.isEmpty() ? m.total : TotalLinhaAdminLocal(LerLinhaAdminLocal(folha)));
        folha.post();
    }
    folha.first();
}

} // namespace vosk::budget
