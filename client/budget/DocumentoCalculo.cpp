// The undertaking's calculation in its document: the undertaking read once into the
// calculation's data, the items it lacks read from the price base, the engine, the result
// written back once; the copy of the budget taken from the result. Beside it the paths that
// change the undertaking's services before a calculation: the legacy sources substituted, the
// re-import, an imported undertaking restructured.

#include "client/budget/DocumentoEmpreendimento.h"

#include "client/budget/EspelhoOrcamento.h"
#include "client/budget/calc/AtualizacaoMonetaria.h"
#include "client/budget/calc/BaseReferencia.h"
#include "client/data/ClientDataSet.h"
#include "client/pricebase/tabelas/TbEmpreendimento.h"
#include "client/pricebase/tabelas/TbEmpreendimentoObra.h"
#include "client/pricebase/tabelas/TbPeriodo.h"

#include <utility>

#include <QScopedValueRollback>

namespace vosk::budget {

namespace tb_empreendimento = pricebase::tb_empreendimento;
namespace tb_empreendimento_obra = pricebase::tb_empreendimento_obra;
namespace tb_periodo = pricebase::tb_periodo;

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

Empreendimento DocumentoEmpreendimento::lerEmpreendimento()
{
    if (c.cdsOrcamento->active())
        c.cdsOrcamento->checkBrowseMode();
    QScopedValueRollback silencio(m_silencio, true); // the walk over the works is no user's move
    ++m_leituras;
    return LerEmpreendimento(
        c, c.cdsCadastro->fieldByName(tb_empreendimento::empr_pr_bdi)->asFloat(), Configuracao());
}

void DocumentoEmpreendimento::escreverEmpreendimento(
    const Empreendimento &empreendimento, const Orcamento *lido)
{
    QScopedValueRollback silencio(m_silencio, true);
    EscreverEmpreendimento(c, empreendimento, lido);
}

std::unique_ptr<BaseReferencia> DocumentoEmpreendimento::criarBase(
    const Empreendimento &empreendimento, bool precarregar)
{
    return CriarBase(empreendimento, precarregar);
}

// The undertaking of the run: the one the monetary update re-priced, else read. An error before
// its write leaves the re-priced one to EscreverAtualizacao.
QList<AvisoCalculo> DocumentoEmpreendimento::Calcular(const OpcoesCalculo &opcoes)
{
    Empreendimento emp = m_atualizado ? tomarAtualizado() : lerEmpreendimento();
    // The budget as the datasets hold it: the write compares the run's rows with it.
    const Orcamento lido = m_atualizado ? m_lidoAtualizacao : emp.orcamento;
    const std::unique_ptr<BaseReferencia> base = criarBase(emp, true);
    ResultadoCalculo r = budget::CalcularEmpreendimento(std::move(emp), opcoes, *base, Progresso);
    escreverEmpreendimento(r.empreendimento, &lido);
    m_atualizado.reset();
    m_lidoAtualizacao = {};
    m_percentualBDI = r.empreendimento.orcamento.bdi;
    m_calculado = std::move(r.empreendimento.orcamento);
    return r.avisos;
}

// The monetary update: the record moved to the destination period, every input and every item
// priced by hand (under collapsed groups too) re-priced there or by the factor and kept for the
// calculation that follows (which writes it back with its result), pending for the save. The
// inputs are kept as their fields would hold them written, so the run sees the figures it would
// read back.
void DocumentoEmpreendimento::AtualizarMonetariamente(const PeriodoModelo &destino, double fator)
{
    m_atualizado.reset();
    data::ClientDataSet &e = *c.cdsCadastro;
    if (e.state() == data::DataSetState::Browse)
        e.edit();
    {
        QScopedValueRollback silencio(m_silencio, true);
        e.fieldByName(tb_periodo::peri_nr_ano)->setValue(qint64(destino.ano));
        e.fieldByName(tb_periodo::peri_nr_mes)->setValue(qint64(destino.mes));
        e.fieldByName(tb_periodo::peri_nr_ordem)->setValue(qint64(destino.ordem));
    }
    Empreendimento emp = lerEmpreendimento();
    const std::unique_ptr<BaseReferencia> base = criarBase(emp, false);
    base->PrepararInsumos(InsumosAtualizaveis(emp.orcamento.insumos));
    m_lidoAtualizacao = emp.orcamento;
    emp.orcamento = AtualizarPrecos(emp.orcamento, fator, emp.fontesEstaticas, *base);
    for (InsumoOrcamento &insumo : emp.orcamento.insumos)
        insumo = InsumoComoGravado(std::move(insumo));
    m_atualizado = std::make_unique<Empreendimento>(std::move(emp));
    m_calculoPendente = true;
}

// The re-priced undertaking with the social-charges sheets and percentages as they are now (the
// calculation prepares the sheets between the update and its run).
Empreendimento DocumentoEmpreendimento::tomarAtualizado()
{
    Empreendimento emp = *m_atualizado;
    LerEncargosSociais(c, emp);
    return emp;
}

void DocumentoEmpreendimento::EscreverAtualizacao()
{
    if (!m_atualizado)
        return;
    const Empreendimento emp = tomarAtualizado();
    m_atualizado.reset();
    m_lidoAtualizacao = {};
    escreverEmpreendimento(emp);
}

// The run closed: the social-charges sheets prepared again (an "Arbitrado" sheet emptied), the
// values on record marked as a calculation's, the work and row of before current again, the
// copy of the budget taken from the result as written, nothing pending.
void DocumentoEmpreendimento::ConcluirCalculo(int obra, int linha)
{
    {
        QScopedValueRollback silencio(m_silencio, true);
        PrepararEncargosSociais(1);
        PrepararEncargosSociais(2);
    }
    data::ClientDataSet &e = *c.cdsCadastro;
    if (e.state() == data::DataSetState::Browse)
        e.edit();
    e.fieldByName(tb_empreendimento::empr_in_imported)->setAsString(QStringLiteral("N"));
    e.fieldByName(tb_empreendimento::empr_in_calculo_automatico)->setAsString(QStringLiteral("S"));
    {
        QScopedValueRollback silencio(m_silencio, true);
        VoltarPara(obra, linha);
        lerEspelhoDoCalculo();
    }
    m_bdiPendente = false;
    m_calculoPendente = false;
}

// The copy of the budget after a run: every work's rows are the run's as written (the values
// the fields hold), the rest (the record's and the works' figures, the inputs, the freight
// pairs) read from the datasets, which walks no budget row.
void DocumentoEmpreendimento::lerEspelhoDoCalculo()
{
    m_orcamento = std::exchange(m_calculado, {});
    m_linhasEspelhadas.clear();
    for (ObraOrcamento &obra : m_orcamento.obras) {
        m_linhasEspelhadas.insert(obra.codigo);
        for (LinhaOrcamento &l : obra.linhas)
            l = LinhaComoGravada(l);
    }
    lerEspelho(true);
}

// Rows of the legacy sources take their successors of source "VOSK" (written, not saved).
void DocumentoEmpreendimento::SubstituirFontes()
{
    Empreendimento emp = lerEmpreendimento();
    const std::unique_ptr<BaseReferencia> base = criarBase(emp, false);
    ResultadoSubstituicao r
        = budget::SubstituirFontes(emp.orcamento.obras, emp.fontesEstaticas, *base);
    emp.orcamento.obras = std::move(r.obras);
    escreverEmpreendimento(emp);
}

QList<ItemReimportacao> DocumentoEmpreendimento::ItensReimportacao()
{
    m_reimportacao = std::make_unique<Empreendimento>(lerEmpreendimento());
    return budget::ItensReimportacao(m_reimportacao->servicos);
}

// The chosen services (and, by the options, their inputs) deleted where the base can give them
// again; the calculation that follows copies them anew.
void DocumentoEmpreendimento::Reimportar(const OpcoesReimportacao &opcoes)
{
    Empreendimento emp = m_reimportacao ? std::move(*m_reimportacao) : lerEmpreendimento();
    m_reimportacao.reset();
    const std::unique_ptr<BaseReferencia> base = criarBase(emp, false);
    emp = budget::ReimportarServicos(std::move(emp), opcoes, *base);
    escreverEmpreendimento(emp);
}

// Its own copies of services (with compositions and summaries) and inputs, and every work's
// services and inputs, dropped: the calculation rebuilds them from the budget rows. The
// undertaking is marked restructured ("N").
void DocumentoEmpreendimento::Reestruturar()
{
    data::ClientDataSet &e = *c.cdsCadastro;
    data::ClientDataSet &obras = *c.cdsObra;
    const int obraAtual = ObraAtual();
    {
        QScopedValueRollback silencio(m_silencio, true);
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
    LerEspelho();
}

} // namespace vosk::budget
