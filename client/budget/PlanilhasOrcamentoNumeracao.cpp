// The save's numbering of the open work's sheet, in the works' budget sheets: rows without
// description and unit dropped and the sheet numbered again, unless its rows as stored number to
// themselves and kept their places, numbers and texts since (then the sheet is neither read nor
// rewritten, and the view is kept after the save). The sheets known so are known by their rows'
// store's number, which no other sheet ever has.

#include "client/budget/PlanilhasOrcamento.h"

#include "client/budget/ConjuntosEmpreendimento.h"
#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/PlanilhaOrcamento.h"
#include "client/data/ClientDataSet.h"
#include "client/data/RowStore.h"

namespace vosk::budget {

namespace {

// Whether a save would number the work's rows `linhas` (in the sheet's order) to themselves and
// drop none of them (LinhasDescartadas), the numbers being those the renumbering gives.
bool NumeradaComoSalva(const QList<LinhaOrcamento> &linhas)
{
    ConferenciaNumeracao conferencia;
    Planilha planilha;
    QSet<int> semTexto;
    for (const LinhaOrcamento &l : linhas) {
        if (!conferencia.seguir(l.numero))
            return false;
        planilha.append({l.numero, l.grupo, false, l.codigo});
        if (QStringView(l.descricao).trimmed().isEmpty()
            && QStringView(l.unidade).trimmed().isEmpty())
            semTexto.insert(l.codigo);
    }
    return semTexto.isEmpty() || LinhasDescartadas(planilha, semTexto).isEmpty();
}

} // namespace

// The sheets just read (the copy holds each work's rows in the sheet's order) that a save would
// number to themselves.
void PlanilhasOrcamento::ConhecerNumeradas()
{
    m_planilhasNumeradas.clear();
    if (doc.SomenteConsulta())
        return;
    const QHash<int, const data::RowStore *> planilhas
        = PlanilhasDasObras(*c.cdsObra, *c.cdsOrcamento);
    for (const ObraOrcamento &obra : std::as_const(doc.Espelho().obras)) {
        const data::RowStore *s = planilhas.value(obra.codigo);
        if (s && !EstruturaAlterada(*s) && NumeradaComoSalva(obra.linhas))
            m_planilhasNumeradas.insert(s->numero);
    }
}

// Inside the save's batch: rows without description and unit dropped from the open sheet, then
// the sheet numbered again (the cursor back on `linha`); a sheet known numbered has only the
// groups changed since numbered again, none when no row moved.
void PlanilhasOrcamento::NumerarAoSalvar(int linha)
{
    data::ClientDataSet &orc = *c.cdsOrcamento;
    m_planilhaNumerando.reset();
    m_planilhaIntacta = false;
    // Another work's sheet is written as it stands: one whose rows moved is no longer known
    // numbered.
    m_planilhasMovidas.clear();
    if (!m_planilhasNumeradas.isEmpty()) {
        const QHash<int, const data::RowStore *> planilhas
            = PlanilhasDasObras(*c.cdsObra, *c.cdsOrcamento);
        for (const data::RowStore *s : planilhas) {
            if (s != orc.rowStore() && m_planilhasNumeradas.contains(s->numero)
                && EstruturaAlterada(*s))
                m_planilhasMovidas.insert(s->numero);
        }
        // The works' sheets not reached: none of them stays known.
        if (planilhas.isEmpty())
            m_planilhasMovidas = m_planilhasNumeradas;
    }
    if (!orc.active() || orc.isEmpty())
        return;
    m_planilhaNumerando = orc.rowStore()->numero;
    std::optional<QSet<int>> grupos;
    if (m_planilhasNumeradas.contains(*m_planilhaNumerando)) {
        if (!EstruturaAlterada(orc)) {
            m_planilhaIntacta = orc.state() == data::DataSetState::Browse;
            return;
        }
        grupos = GruposAlterados(orc);
    }
    ++m_numeracoes;
    const Planilha linhas = LerPlanilha(orc);
    const QSet<int> vazias = LinhasDescartadas(linhas, LinhasSemTexto(orc));
    Planilha mantidas;
    for (const LinhaPlanilha &l : linhas) {
        if (!vazias.contains(l.id))
            mantidas.append(l);
    }
    ResultadoPlanilha r = grupos ? RenumerarGrupos(mantidas, *grupos) : RenumerarPlanilha(mantidas);
    r.idAtual = linha;
    budget::AplicarPlanilha(orc, r);
    // Rows dropped or moved into another group (the items of a group dropped for having no
    // text): the groups' totals and the shares follow before they are stored.
    if (!doc.m_linhasEspelhadas.contains(doc.ObraAtual()) && !doc.ValoresOmitidos())
        doc.calcularTotais(false);
}

// A save that inserted or deleted a row may have freed a work's rows: only the sheet it numbered
// stays known.
void PlanilhasOrcamento::AposSalvar(bool soValores)
{
    if (soValores)
        m_planilhasNumeradas.subtract(m_planilhasMovidas);
    else
        m_planilhasNumeradas.clear();
    if (m_planilhaNumerando)
        m_planilhasNumeradas.insert(*m_planilhaNumerando);
}

// Back on the open work after a save that moved none of its sheet's rows (its view shows what
// building it again would): as locating the work again leaves it, without sorting the sheet
// again. The work's other rows are shown again from their first row; the sheet's cursor goes to
// the row `linha`, else to the first row.
bool PlanilhasOrcamento::VoltarAPlanilhaIntacta(int obra, int linha)
{
    if (!std::exchange(m_planilhaIntacta, false) || obra <= 0 || obra != doc.ObraAtual())
        return false;
    for (data::ClientDataSet *ds : {c.cdsEmpreendimentoObraInsumo, c.cdsEmpreendimentoObraServico,
             c.cdsEmpreendimentoObraCronograma}) {
        if (ds->active()) {
            ds->refresh();
            ds->first();
        }
    }
    data::ClientDataSet &orc = *c.cdsOrcamento;
    if (!orc.active())
        return true;
    if (linha < 0 || doc.LinhaAtual() != linha || orc.recNo() == 1)
        orc.first();
    if (linha >= 0)
        IrParaLinha(orc, linha);
    return true;
}

} // namespace vosk::budget
