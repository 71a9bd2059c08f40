// The undertaking's calculation, a part of its document: the undertaking read once into the
// calculation's data, the items it lacks read from the price base, the engine, the result
// written back once; the copy of the budget taken from the result. Beside it the paths that
// change the undertaking's services before a calculation: the legacy sources substituted, the
// re-import, an imported undertaking restructured.

#include "client/budget/Calculos.h"

#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/EspelhoEmpreendimento.h"
#include "client/budget/EspelhoOrcamento.h"
#include "client/budget/PlanilhasCusto.h"
#include "client/budget/calc/AtualizacaoMonetaria.h"
#include "client/budget/calc/BaseReferencia.h"
#include "client/data/ClientDataSet.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbEmpreendimentoObra.h"
#include "client/tabelas/TbPeriodo.h"

#include <utility>

namespace vosk::budget {

namespace {

void excluirTodas(data::ClientDataSet &ds)
{
    if (!ds.active())
        return;
    while (!ds.isEmpty()) {
        ds.first();
        ds.deleteRecord();
    }
}

} // namespace

Calculos::Calculos(DocumentoEmpreendimento &documento)
    : doc(documento)
    , c(documento.Conjuntos())
{ }

Calculos::~Calculos() = default;

// The undertaking of the run: the one the monetary update re-priced, else read. An error before
// its write leaves the re-priced one to EscreverAtualizacao.
QList<AvisoCalculo> Calculos::Calcular(const OpcoesCalculo &opcoes)
{
    Empreendimento emp = m_atualizado ? tomarAtualizado() : doc.lerEmpreendimento();
    // The budget as the datasets hold it: the write compares the run's rows with it.
    const Orcamento lido = m_atualizado ? m_lidoAtualizacao : emp.orcamento;
    const std::unique_ptr<BaseReferencia> base = doc.criarBase(emp, true);
    ResultadoCalculo r
        = budget::CalcularEmpreendimento(std::move(emp), opcoes, *base, doc.Progresso);
    doc.escreverEmpreendimento(r.empreendimento, &lido);
    m_atualizado.reset();
    m_lidoAtualizacao = {};
    doc.m_percentualBDI = r.empreendimento.orcamento.bdi;
    m_calculado = std::move(r.empreendimento.orcamento);
    return r.avisos;
}

// The monetary update: the record moved to the destination period, every input and every item
// priced by hand (under collapsed groups too) re-priced there or by the factor and kept for the
// calculation that follows (which writes it back with its result), pending for the save. The
// inputs are kept as their fields would hold them written, so the run sees the figures it would
// read back.
void Calculos::AtualizarMonetariamente(const PeriodoModelo &destino, double fator)
{
    m_atualizado.reset();
    data::ClientDataSet &e = *c.cdsCadastro;
    if (e.state() == data::DataSetState::Browse)
        e.edit();
    {
        const auto silencio = doc.silenciar();
        e.fieldByName(tb_periodo::peri_nr_ano)->setValue(qint64(destino.ano));
        e.fieldByName(tb_periodo::peri_nr_mes)->setValue(qint64(destino.mes));
        e.fieldByName(tb_periodo::peri_nr_ordem)->setValue(qint64(destino.ordem));
    }
    Empreendimento emp = doc.lerEmpreendimento();
    const std::unique_ptr<BaseReferencia> base = doc.criarBase(emp, false);
    base->PrepararInsumos(InsumosAtualizaveis(emp.orcamento.insumos));
    m_lidoAtualizacao = emp.orcamento;
    emp.orcamento = AtualizarPrecos(emp.orcamento, fator, emp.fontesEstaticas, *base);
    for (InsumoOrcamento &insumo : emp.orcamento.insumos)
        insumo = InsumoComoGravado(std::move(insumo));
    m_atualizado = std::make_unique<Empreendimento>(std::move(emp));
    doc.DefinirCalculoPendente(true);
}

// The re-priced undertaking with the social-charges sheets and percentages as they are now (the
// calculation prepares the sheets between the update and its run).
Empreendimento Calculos::tomarAtualizado()
{
    Empreendimento emp = *m_atualizado;
    LerEncargosSociais(c, emp);
    return emp;
}

void Calculos::EscreverAtualizacao()
{
    if (!m_atualizado)
        return;
    const Empreendimento emp = tomarAtualizado();
    m_atualizado.reset();
    m_lidoAtualizacao = {};
    doc.escreverEmpreendimento(emp);
}

// The run closed: the social-charges sheets prepared again (an "Arbitrado" sheet emptied), the
// values on record marked as a calculation's, the work and row of before current again, the
// copy of the budget taken from the result as written, nothing pending.
void Calculos::ConcluirCalculo(int obra, int linha)
{
    {
        const auto silencio = doc.silenciar();
        doc.Custos().PrepararEncargosSociais(1);
        doc.Custos().PrepararEncargosSociais(2);
    }
    data::ClientDataSet &e = *c.cdsCadastro;
    if (e.state() == data::DataSetState::Browse)
        e.edit();
    e.fieldByName(tb_empreendimento::empr_in_imported)->setAsString(QStringLiteral("N"));
    e.fieldByName(tb_empreendimento::empr_in_calculo_automatico)->setAsString(QStringLiteral("S"));
    {
        const auto silencio = doc.silenciar();
        doc.VoltarPara(obra, linha);
        doc.lerEspelhoDoCalculo(std::exchange(m_calculado, {}));
    }
    doc.m_bdiPendente = false;
    doc.DefinirCalculoPendente(false);
}

// Rows of the legacy sources take their successors of source "VOSK" (written, not saved).
void Calculos::SubstituirFontes()
{
    Empreendimento emp = doc.lerEmpreendimento();
    const std::unique_ptr<BaseReferencia> base = doc.criarBase(emp, false);
    ResultadoSubstituicao r
        = budget::SubstituirFontes(emp.orcamento.obras, emp.fontesEstaticas, *base);
    emp.orcamento.obras = std::move(r.obras);
    doc.escreverEmpreendimento(emp);
}

QList<ItemReimportacao> Calculos::ItensReimportacao()
{
    m_reimportacao = std::make_unique<Empreendimento>(doc.lerEmpreendimento());
    return budget::ItensReimportacao(m_reimportacao->servicos);
}

// The chosen services (and, by the options, their inputs) deleted where the base can give them
// again; the calculation that follows copies them anew.
void Calculos::Reimportar(const OpcoesReimportacao &opcoes)
{
    Empreendimento emp = m_reimportacao ? std::move(*m_reimportacao) : doc.lerEmpreendimento();
    m_reimportacao.reset();
    const std::unique_ptr<BaseReferencia> base = doc.criarBase(emp, false);
    emp = budget::ReimportarServicos(std::move(emp), opcoes, *base);
    doc.escreverEmpreendimento(emp);
}

// Its own copies of services (with compositions and summaries) and inputs, and every work's
// services and inputs, dropped: the calculation rebuilds them from the budget rows. The
// undertaking is marked restructured ("N").
void Calculos::Reestruturar()
{
    data::ClientDataSet &e = *c.cdsCadastro;
    data::ClientDataSet &obras = *c.cdsObra;
    const int obraAtual = doc.ObraAtual();
    {
        const auto silencio = doc.silenciar();
        obras.checkBrowseMode();
        for (int r = 1; r <= obras.recordCount(); ++r) {
            obras.setRecNo(r);
            excluirTodas(*c.cdsEmpreendimentoObraServico);
            excluirTodas(*c.cdsEmpreendimentoObraInsumo);
        }
        // Deleting a service takes its compositions and summary with it.
        data::ClientDataSet &servicos = *c.cdsEmpreendimentoServico;
        while (servicos.active() && !servicos.isEmpty()) {
            servicos.first();
            excluirTodas(*c.cdsEmpreendimentoComposicao);
            excluirTodas(*c.cdsEmpreendimentoComposicaoResumo);
            servicos.deleteRecord();
        }
        excluirTodas(*c.cdsEmpreendimentoInsumo);
        if (obraAtual > 0)
            obras.locate(tb_empreendimento_obra::obra_nr_codigo, {qint64(obraAtual)});
        if (e.state() == data::DataSetState::Browse)
            e.edit();
        e.fieldByName(tb_empreendimento::empr_in_imported)->setAsString(QStringLiteral("N"));
    }
    doc.LerEspelho();
}

} // namespace vosk::budget
