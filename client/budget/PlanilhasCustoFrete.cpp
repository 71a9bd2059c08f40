// The freight sheet of the undertaking's document: the model's pairs the undertaking lacks, and
// each pair's sides and freight shown from the undertaking's inputs or the price base.

#include "client/budget/PlanilhasCusto.h"

#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/calc/Frete.h"
#include "client/data/CampoArredondado.h"
#include "client/data/ClientDataSet.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbInsumoFrete.h"

namespace vosk::budget {

namespace {

// The pairs of a freight sheet (the undertaking's or the model), in its order.
QList<InsumosFrete> paresFrete(data::ClientDataSet &ds)
{
    QList<InsumosFrete> pares;
    for (int r = 0; r < ds.recordCount(); ++r) {
        ds.withRecord(r, [&] {
            const auto chave = [&ds](const QString &fonte, const QString &insumo) {
                return ChaveItem {
                    ds.fieldByName(fonte)->asString(), int(ds.fieldByName(insumo)->asInteger())};
            };
            pares.append(
                {chave(tb_insumo_frete::font_sg_fonte_1, tb_insumo_frete::insu_nr_codigo_1),
                    chave(tb_insumo_frete::font_sg_fonte_2, tb_insumo_frete::insu_nr_codigo_2)});
        });
    }
    return pares;
}

void adicionarCamposFrete(data::ClientDataSet &ds)
{
    for (const char *campo : {"Descr1", "Descr2"})
        ds.addField(
            QLatin1String(campo), packet::FieldType::String, 250, data::FieldKind::Calculated);
    for (const char *campo : {"Unid1", "Unid2"})
        ds.addField(
            QLatin1String(campo), packet::FieldType::String, 10, data::FieldKind::Calculated);
    for (const char *campo : {"Custo1", "Custo2", "CustoFrete"})
        ds.addField(
            QLatin1String(campo), packet::FieldType::Numeric, 0, data::FieldKind::Calculated, 2);
}

} // namespace

void PlanilhasCusto::ligarFrete()
{
    data::ClientDataSet &frete = *c.cdsEmpreendimentoFrete;
    adicionarCamposFrete(frete);
    frete.OnCalcFields = [this](data::ClientDataSet &ds) { calcularFrete(ds); };
    frete.OnNewRecord = [this](data::ClientDataSet &ds) {
        ds.fieldByName(tb_empreendimento::empr_nr_codigo)
            ->setValue(c.cdsCadastro->fieldByName(tb_empreendimento::empr_nr_codigo)->value());
    };
    // A changed pair prices the freight rows of the budget again.
    frete.AfterPost = [this](data::ClientDataSet &) { doc.marcar(Mudanca::Frete); };
    frete.AfterDelete = [this](data::ClientDataSet &) { doc.marcar(Mudanca::Frete); };
}

// Each side shows the undertaking's own description, unit and cost of the input, else the price
// base's at the reference period (LadoDoFrete); the freight is the difference of the two costs.
void PlanilhasCusto::calcularFrete(data::ClientDataSet &ds)
{
    QHash<ChaveItem, LadoFrete> proprios;
    for (const InsumoOrcamento &i : std::as_const(doc.m_orcamento.insumos))
        proprios.insert({i.fonte.trimmed(), i.codigo}, {i.descricao, i.unidade, i.custoUnitario});
    const auto daBase = [this](const ChaveItem &chave) -> std::optional<LadoFrete> {
        if (!m_insumosFrete.contains(chave))
            m_insumosFrete.insert(
                chave, LerInsumoModelo(doc.Broker(), chave.fonte, chave.codigo, doc.Periodo()));
        if (const std::optional<InsumoModelo> &b = m_insumosFrete.value(chave))
            return LadoFrete {b->descricao, b->unidade, b->preco};
        return std::nullopt;
    };
    std::optional<double> custos[2];
    const QLatin1String fontes[]
        = {tb_insumo_frete::font_sg_fonte_1, tb_insumo_frete::font_sg_fonte_2};
    const QLatin1String insumos[]
        = {tb_insumo_frete::insu_nr_codigo_1, tb_insumo_frete::insu_nr_codigo_2};
    for (int lado = 1; lado <= 2; ++lado) {
        const ChaveItem chave {ds.fieldByName(fontes[lado - 1])->asString(),
            int(ds.fieldByName(insumos[lado - 1])->asInteger())};
        if (chave.fonte.trimmed().isEmpty() || chave.codigo <= 0)
            continue;
        const std::optional<LadoFrete> l = LadoDoFrete(chave, proprios, daBase);
        ds.fieldByName(QStringLiteral("Descr%1").arg(lado))
            ->setAsString(l ? l->descricao : QString());
        ds.fieldByName(QStringLiteral("Unid%1").arg(lado))->setAsString(l ? l->unidade : QString());
        if (l) {
            data::GravarArredondado(*ds.fieldByName(QStringLiteral("Custo%1").arg(lado)), l->custo);
            custos[lado - 1] = l->custo;
        }
    }
    data::GravarArredondado(
        *ds.fieldByName(QStringLiteral("CustoFrete")), CustoFrete(custos[0], custos[1]));
}

// The model's pairs the undertaking's sheet lacks, appended; pairs already there and pairs the
// model no longer has stay as they are.
void PlanilhasCusto::PrepararPlanilhaFrete()
{
    data::ClientDataSet &frete = *c.cdsEmpreendimentoFrete;
    m_insumosFrete.clear();
    if (doc.SomenteConsulta() || !doc.Aberto())
        return;
    const auto espera = doc.esperar();
    if (!m_modeloFrete->active())
        m_modeloFrete->open();
    if (!frete.active())
        frete.open();
    frete.checkBrowseMode();
    const QList<InsumosFrete> novos = ParesFaltantes(paresFrete(*m_modeloFrete), paresFrete(frete));
    {
        const auto silencio = doc.silenciar();
        for (const InsumosFrete &par : novos) {
            frete.append();
            frete.fieldByName(tb_insumo_frete::font_sg_fonte_1)->setAsString(par.insumo1.fonte);
            frete.fieldByName(tb_insumo_frete::insu_nr_codigo_1)
                ->setValue(qint64(par.insumo1.codigo));
            frete.fieldByName(tb_insumo_frete::font_sg_fonte_2)->setAsString(par.insumo2.fonte);
            frete.fieldByName(tb_insumo_frete::insu_nr_codigo_2)
                ->setValue(qint64(par.insumo2.codigo));
            frete.post();
        }
    }
    if (!frete.isEmpty())
        frete.first();
    if (!novos.isEmpty())
        doc.calcularTotais(true);
}

} // namespace vosk::budget
