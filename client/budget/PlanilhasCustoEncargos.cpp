// The social-charges sheets of the undertaking's document (1 hourly, 2 monthly): a copy of the
// period's model, the formulas computed after a posted row, the percentages totalled.

#include "client/budget/PlanilhasCusto.h"

#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/LinhasEncargo.h"
#include "client/budget/calc/EncargosSociais.h"
#include "client/data/CampoArredondado.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ControlesDesligados.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbEncargoSocial.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbInsumo.h"
#include "client/tabelas/TbPeriodo.h"

#include <QScopeGuard>

#include <cmath>

namespace vosk::budget {

const PlanilhasCusto::CamposEncargos &PlanilhasCusto::camposEncargos(int planilha)
{
    static const CamposEncargos folhas[2] = {
        {tb_empreendimento::empr_in_encargo_social, tb_empreendimento::empr_pr_encargo_social,
            "Tipo de Encargo", "Encargos Sociais (%)"},
        {tb_empreendimento::empr_in_encargo_social2, tb_empreendimento::empr_pr_encargo_social2,
            "Tipo de Encargo Mensalista", "Encargos Sociais Mensalistas (%)"},
    };
    return folhas[planilha - 1];
}

void PlanilhasCusto::ligarEncargos()
{
    for (int k = 1; k <= 2; ++k) {
        data::ClientDataSet *ds
            = k == 1 ? c.cdsEmpreendimentoEncargoSocial : c.cdsEmpreendimentoEncargoSocial2;
        ds->OnNewRecord = [this](data::ClientDataSet &d) {
            d.fieldByName(tb_empreendimento::empr_nr_codigo)
                ->setValue(c.cdsCadastro->fieldByName(tb_empreendimento::empr_nr_codigo)->value());
        };
        ds->BeforeInsert = [this, k](data::ClientDataSet &) { m_antesEncargo[k - 1] = {}; };
        // The sign column is not shown: a group row the user types counts in the percentage.
        ds->BeforePost = [this](data::ClientDataSet &d) {
            if (!doc.EmSilencio())
                AssinarLinhaDigitada(d);
        };
        ds->BeforeEdit = [this, k](data::ClientDataSet &d) {
            if (!doc.EmSilencio())
                m_antesEncargo[k - 1] = LinhaFormulaAtual(d);
        };
        ds->AfterPost = [this, k](data::ClientDataSet &) {
            doc.marcar(k == 1 ? Mudanca::LinhaEncargos1 : Mudanca::LinhaEncargos2);
        };
        // A deleted row leaves the groups: the sheet is totalled again, so the percentage never
        // counts a row that is gone.
        ds->AfterDelete = [this, k](data::ClientDataSet &) {
            doc.marcar(k == 1 ? Mudanca::Encargos1 : Mudanca::Encargos2);
        };
    }
    c.cdsEmpreendimentoEncargoSocial->AfterOpen = [this](data::ClientDataSet &d) {
        d.fieldByName(tb_insumo::insu_nr_codigo)->OnValidate
            = [this](data::Field &f) { insumoEncargoDigitado(f); };
    };
}

// Kind 'A': the sheet emptied. Any other kind: an empty sheet receives the model of the
// reference period (items, descriptions and signs; units, formulas and values of the item rows;
// never the model's input link) and is totalled; a sheet with rows is kept.
void PlanilhasCusto::PrepararEncargosSociais(int planilha)
{
    if (!doc.Aberto())
        return;
    data::ClientDataSet &ds
        = planilha == 1 ? *c.cdsEmpreendimentoEncargoSocial : *c.cdsEmpreendimentoEncargoSocial2;
    data::ClientDataSet &modelo = *m_modeloEncargos[planilha - 1];
    const auto mostrar = qScopeGuard([this] { emit encargosMudaram(); });
    const QString tipo = c.cdsCadastro->fieldByName(camposEncargos(planilha).tipo)->asString();
    switch (PreparoDaPlanilhaEncargos(tipo, ds.isEmpty())) {
    case PreparoEncargos::Esvaziar: {
        const auto silencio = doc.silenciar();
        data::ControlesDesligados controles(ds);
        excluirTodas(ds);
        return;
    }
    case PreparoEncargos::Manter:
        return;
    case PreparoEncargos::CopiarModelo:
        break;
    }
    // The wait shows only for the model's reading and copying (a sheet kept or emptied is at
    // once, and a calculation prepares both sheets twice but reads each model once).
    bool &lido = m_modeloEncargosLido[planilha - 1];
    const bool ler = !(m_modelosUmaVez && lido && modelo.active());
    std::shared_ptr<void> espera;
    if (ler || !modelo.isEmpty())
        espera = doc.esperar();
    if (ler) {
        modelo.close();
        for (QLatin1String p :
            {tb_periodo::peri_nr_ano, tb_periodo::peri_nr_mes, tb_periodo::peri_nr_ordem})
            modelo.setParam(p, c.cdsCadastro->fieldByName(p)->value());
        modelo.open();
        lido = m_modelosUmaVez;
    }
    if (modelo.isEmpty()) {
        // Left empty, a sheet of kind "Calculado" would total 0 %: the user is told, but for the
        // run's second preparation (told before the run already).
        const PeriodoModelo periodo = doc.Periodo();
        const QString aviso = AvisoSemModeloEncargos(planilha, tipo, periodo.ano, periodo.mes);
        if (!doc.EmSilencio() && !aviso.isEmpty())
            doc.avisar(aviso);
        return;
    }
    {
        const auto silencio = doc.silenciar();
        data::ControlesDesligados controles(ds);
        const packet::Value codigo
            = c.cdsCadastro->fieldByName(tb_empreendimento::empr_nr_codigo)->value();
        for (const LinhaEncargo &l : CopiarModeloEncargos(LerLinhasEncargo(modelo))) {
            ds.append();
            ds.fieldByName(tb_empreendimento::empr_nr_codigo)->setValue(codigo);
            ds.fieldByName(tb_encargo_social::enci_nr_item)->setAsString(l.item);
            ds.fieldByName(tb_encargo_social::enci_tx_descricao)->setAsString(l.descricao);
            ds.fieldByName(tb_encargo_social::enci_in_sinal)->setAsString(l.sinal);
            if (!l.unidade.isEmpty()) {
                ds.fieldByName(tb_encargo_social::enci_sg_unidade)->setAsString(l.unidade);
                ds.fieldByName(tb_encargo_social::enci_tx_formula)->setAsString(l.formula);
                if (l.valor)
                    data::GravarArredondado(
                        *ds.fieldByName(tb_encargo_social::enci_vl_item), *l.valor);
            }
            ds.post();
        }
        ds.first();
    }
    TotalizarEncargos(planilha);
}

// The hourly sheet of a reference period from May 2007 to March 2009 has no model: a sheet of
// the kind "Calculado" left empty there is told to the user.
void PlanilhasCusto::LerModelosEncargosUmaVez(bool ligado)
{
    m_modelosUmaVez = ligado;
    m_modeloEncargosLido[0] = m_modeloEncargosLido[1] = false;
}

bool PlanilhasCusto::PeriodoSemModeloEncargos() const
{
    const PeriodoModelo periodo = doc.Periodo();
    return c.cdsCadastro->fieldByName(tb_empreendimento::empr_in_encargo_social)->asString()
        == QLatin1String("C")
        && c.cdsEmpreendimentoEncargoSocial->isEmpty()
        && PeriodoSemEncargosSociais(periodo.ano, periodo.mes);
}

// The groups signed '+' take the sums of their items (any other group shows no value and counts
// nothing); their total is the undertaking's percentage of the sheet.
void PlanilhasCusto::TotalizarEncargos(int planilha)
{
    data::ClientDataSet &ds
        = planilha == 1 ? *c.cdsEmpreendimentoEncargoSocial : *c.cdsEmpreendimentoEncargoSocial2;
    double total = 0;
    {
        const auto silencio = doc.silenciar();
        total = TotalizarLinhasEncargo(ds, RegraSinal::SomenteMais);
    }
    gravarPercentualEncargos(planilha, total);
}

void PlanilhasCusto::gravarPercentualEncargos(int planilha, double total)
{
    data::ClientDataSet &e = *c.cdsCadastro;
    data::Field *campo = e.fieldByName(camposEncargos(planilha).percentual);
    if (campo->isNull() || std::abs(campo->asFloat() - total) >= 0.00005) {
        const auto silencio = doc.silenciar();
        if (e.state() == data::DataSetState::Browse)
            e.edit();
        data::GravarArredondado(*campo, total);
    }
    if (planilha == 1)
        doc.m_orcamento.encargoSocial = total; // the labour inputs' line values follow it
    emit encargosMudaram();
}

// A row posted by the user: its item renamed in the formulas, its formula computed, the rows
// that read it computed again, the sheet totalled; then the messages of the formulas that did
// not compile and the cycle's warning.
void PlanilhasCusto::EncargoGravado(int planilha)
{
    data::ClientDataSet &ds
        = planilha == 1 ? *c.cdsEmpreendimentoEncargoSocial : *c.cdsEmpreendimentoEncargoSocial2;
    RecalculoEncargos r;
    {
        const auto silencio = doc.silenciar();
        r = RecalcularAposGravar(ds, m_antesEncargo[planilha - 1], RegraSinal::SomenteMais);
    }
    gravarPercentualEncargos(planilha, r.total);
    for (const QString &erro : std::as_const(r.erros))
        doc.avisar(erro, TipoAviso::Erro);
    if (!r.aviso.isEmpty())
        doc.avisar(r.aviso);
}

// An input typed on an hourly row: its description, and its price at the reference period as
// the row's value (labour in "mês" at 220 hours of the price, any other input in its unit); the
// formula is cleared.
void PlanilhasCusto::insumoEncargoDigitado(data::Field &campo)
{
    if (doc.EmSilencio() || campo.asInteger() <= 0)
        return;
    data::ClientDataSet &ds = *c.cdsEmpreendimentoEncargoSocial;
    const InsumoModelo insumo = insumoComPreco(
        ds.fieldByName(tb_fonte::font_sg_fonte)->asString(), int(campo.asInteger()));
    const LinhaEncargo valorada
        = ValorarLinhaPorInsumo({}, insumo.preco, insumo.unidade, insumo.tipoGrupo == QChar(u'P'));
    ds.fieldByName(tb_encargo_social::enci_tx_descricao)->setAsString(insumo.descricao);
    ds.fieldByName(tb_encargo_social::enci_tx_formula)->clear();
    ds.fieldByName(tb_encargo_social::enci_sg_unidade)->setAsString(valorada.unidade);
    data::GravarArredondado(
        *ds.fieldByName(tb_encargo_social::enci_vl_item), valorada.valor.value_or(0));
}

} // namespace vosk::budget
