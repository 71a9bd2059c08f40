// The BDI sheet of the undertaking's document: a copy of the model for the kind "Calculado",
// its group sums and the undertaking's BDI percentage, a row's money total from its input.

#include "client/budget/PlanilhasCusto.h"

#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/LinhasBDI.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/budget/calc/PercentualBDI.h"
#include "client/budget/calc/PlanilhaBDI.h"
#include "client/data/CampoArredondado.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ControlesDesligados.h"
#include "client/tabelas/TbBdi.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbEmpreendimentoInsumo.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbInsumo.h"

#include <cmath>

namespace vosk::budget {

namespace {

std::optional<double> opcional(const data::Field *f)
{
    return f->isNull() ? std::nullopt : std::optional<double>(f->asFloat());
}

} // namespace

void PlanilhasCusto::ligarBDI()
{
    data::ClientDataSet *ds = c.cdsEmpreendimentoBDI;
    // Every change of a row by the user leaves the sale prices behind the sheet until the
    // undertaking is calculated.
    const auto alterado = [this](data::ClientDataSet &) {
        if (!doc.EmSilencio())
            doc.m_bdiPendente = true;
    };
    ds->BeforeInsert = alterado;
    ds->BeforeEdit = alterado;
    ds->BeforeDelete = alterado;
    ds->OnNewRecord = [this](data::ClientDataSet &d) {
        d.fieldByName(tb_empreendimento::empr_nr_codigo)
            ->setValue(c.cdsCadastro->fieldByName(tb_empreendimento::empr_nr_codigo)->value());
    };
    ds->AfterPost = [this](data::ClientDataSet &) { doc.marcar(Mudanca::BDI); };
    ds->AfterDelete = [this](data::ClientDataSet &) { doc.marcar(Mudanca::BDI); };
    ds->AfterOpen = [this](data::ClientDataSet &d) {
        d.fieldByName(tb_bdi::bdii_nr_item)->OnGetText
            = [](const data::Field &f, bool) { return FormatarNumeroItem(f.asString()); };
        d.fieldByName(tb_insumo::insu_nr_codigo)->OnValidate
            = [this](data::Field &f) { insumoBDIDigitado(f); };
        for (QLatin1String campo :
            {tb_bdi::bdii_qn_quantidade, tb_bdi::bdii_nr_prazo, tb_bdi::bdii_pr_incidencia})
            d.fieldByName(campo)->OnChange = [this](data::Field &f) { totalLinhaBDI(f); };
    };
}

// Group sums, the undertaking's BDI percentage (the sheet's for the kind "Calculado", the typed
// one otherwise) and the percentage the sale prices use.
void PlanilhasCusto::CalcularPlanilhaBDI()
{
    if (doc.EmSilencio() || !doc.Aberto())
        return;
    const double antes = doc.m_percentualBDI;
    {
        const auto silencio = doc.silenciar();
        data::ClientDataSet &ds = *c.cdsEmpreendimentoBDI;
        data::ClientDataSet &e = *c.cdsCadastro;
        ds.checkBrowseMode();
        data::Field *bdi = e.fieldByName(tb_empreendimento::empr_pr_bdi);
        const QChar tipo = LetraDoCampo(e.fieldByName(tb_empreendimento::empr_in_bdi));
        const ResultadoBDI r = budget::CalcularPlanilhaBDI(LerLinhasBDI(ds), tipo, bdi->asFloat());
        QList<std::optional<double>> grupos;
        for (const LinhaBDIEmpreendimento &l : r.linhas)
            grupos.append(l.unidade.isEmpty() ? l.percentual : std::nullopt);
        GravarColunaModelo(ds, tb_bdi::bdii_pr_incidencia, grupos);
        if (tipo == u'C' && (bdi->isNull() || std::abs(bdi->asFloat() - r.percentual) >= 0.00005)) {
            if (e.state() == data::DataSetState::Browse)
                e.edit();
            data::GravarArredondado(*bdi, r.percentual);
        }
        doc.m_percentualBDI = bdi->asFloat();
        doc.m_orcamento.bdi = doc.m_percentualBDI;
    }
    if (std::abs(doc.m_percentualBDI - antes) >= 0.00005)
        doc.m_bdiPendente = true;
    emit bdiCalculado();
}

// Kind "Arbitrado": the sheet emptied. Otherwise an empty sheet receives every row of the
// model; a sheet with rows is kept. Then the sheet is calculated.
void PlanilhasCusto::PrepararPlanilhaBDI()
{
    if (!doc.Aberto())
        return;
    data::ClientDataSet &ds = *c.cdsEmpreendimentoBDI;
    {
        const auto espera = doc.esperar();
        const auto silencio = doc.silenciar();
        data::ControlesDesligados controles(ds);
        if (c.cdsCadastro->fieldByName(tb_empreendimento::empr_in_bdi)->asString()
            == QLatin1String("A")) {
            excluirTodas(ds);
        } else if (ds.isEmpty()) {
            m_modeloBDI->close();
            m_modeloBDI->open();
            const packet::Value codigo
                = c.cdsCadastro->fieldByName(tb_empreendimento::empr_nr_codigo)->value();
            for (int r = 0; r < m_modeloBDI->recordCount(); ++r) {
                m_modeloBDI->setRecNo(r + 1);
                ds.append();
                ds.fieldByName(tb_empreendimento::empr_nr_codigo)->setValue(codigo);
                for (QLatin1String campo : {tb_bdi::bdii_nr_codigo, tb_bdi::bdii_nr_item,
                         tb_bdi::bdii_tx_descricao, tb_bdi::bdii_in_tipo, tb_bdi::bdii_sg_unidade,
                         tb_bdi::bdii_vl_incidencia, tb_bdi::bdii_pr_incidencia})
                    ds.fieldByName(campo)->setValue(m_modeloBDI->fieldByName(campo)->value());
                ds.post();
            }
            ds.first();
        }
    }
    CalcularPlanilhaBDI();
}

// A sheet of kind "Calculado" where no row has an incidence group of 1 or more.
bool PlanilhasCusto::PlanilhaBDIInadequada() const
{
    return c.cdsCadastro->fieldByName(tb_empreendimento::empr_in_bdi)->asString()
        == QLatin1String("C")
        && !PlanilhaBDIAdequada(PlanilhaBDI(LerLinhasBDI(*c.cdsEmpreendimentoBDI)));
}

// The row's money total again after one of its fields changed: kind 'F' from the undertaking's
// total value, kind 'C' with an input from the input's price at the reference period (the
// undertaking's cost when it holds the input) x quantity x term; cleared with the field.
void PlanilhasCusto::totalLinhaBDI(const data::Field &editado)
{
    if (doc.EmSilencio())
        return;
    data::ClientDataSet &ds = *c.cdsEmpreendimentoBDI;
    const QChar tipo = LetraDoCampo(ds.fieldByName(tb_bdi::bdii_in_tipo));
    if (tipo != u'C' && tipo != u'F')
        return;
    if (editado.isNull()) {
        ds.fieldByName(tb_bdi::bdii_vl_total)->clear();
        return;
    }
    ValoresLinhaBDI v;
    v.tipo = tipo;
    v.quantidade = opcional(ds.fieldByName(tb_bdi::bdii_qn_quantidade));
    v.prazo = opcional(ds.fieldByName(tb_bdi::bdii_nr_prazo));
    v.percentual = opcional(ds.fieldByName(tb_bdi::bdii_pr_incidencia));
    v.total = opcional(ds.fieldByName(tb_bdi::bdii_vl_total));
    const QString fonte = ds.fieldByName(tb_fonte::font_sg_fonte)->asString().trimmed();
    const int insumo = int(ds.fieldByName(tb_insumo::insu_nr_codigo)->asInteger());
    if (tipo == u'C' && insumo > 0) {
        data::ClientDataSet &proprios = *c.cdsEmpreendimentoInsumo;
        if (proprios.active()
            && proprios.locate(tb_fonte::font_sg_fonte + u';' + tb_insumo::insu_nr_codigo,
                {fonte, qint64(insumo)})) {
            v.precoInsumo = PrecoInsumoBDI(
                proprios.fieldByName(tb_empreendimento_insumo::insu_vl_custo_unitario)->asFloat(),
                proprios.fieldByName(tb_empreendimento_insumo::insu_in_tipo)->asString()
                    == QLatin1String("P"));
        } else {
            const std::optional<InsumoModelo> base
                = LerInsumoModelo(doc.Broker(), fonte, insumo, doc.Periodo());
            if (base)
                v.precoInsumo = PrecoInsumoBDI(base->preco, base->tipoGrupo == QChar(u'P'));
        }
    }
    const std::optional<double> total = TotalLinhaBDI(
        v, c.cdsCadastro->fieldByName(tb_empreendimento::empr_vl_faturamento)->asFloat());
    if (total)
        data::GravarArredondado(*ds.fieldByName(tb_bdi::bdii_vl_total), *total);
    else
        ds.fieldByName(tb_bdi::bdii_vl_total)->clear();
}

// An input chosen for a row: its description and unit ("mês" for labour); the group number the
// user typed stays; the row's total from the input's price.
void PlanilhasCusto::insumoBDIDigitado(data::Field &campo)
{
    if (doc.EmSilencio() || campo.asInteger() <= 0)
        return;
    data::ClientDataSet &ds = *c.cdsEmpreendimentoBDI;
    const InsumoModelo insumo = insumoComPreco(
        ds.fieldByName(tb_fonte::font_sg_fonte)->asString(), int(campo.asInteger()));
    ds.fieldByName(tb_bdi::bdii_tx_descricao)->setAsString(insumo.descricao);
    ds.fieldByName(tb_bdi::bdii_sg_unidade)
        ->setAsString(UnidadeDoInsumo(insumo.unidade, insumo.tipoGrupo == QChar(u'P')));
    totalLinhaBDI(campo);
}

} // namespace vosk::budget
