// The complementary labour charges: the hours they follow (the direct cost's man-hours, the
// management team's hours of local-administration sheet 1) and the rows of kind "E" they price,
// in the budget and in sheet 1. The figures come from calc/EncargosComplementares.

#include "client/budget/EmpreendimentoFrm.h"

#include "client/budget/Bandeira.h"
#include "client/budget/EspelhoOrcamento.h"
#include "client/budget/PlanilhaAdminLocal.h"
#include "client/budget/calc/EncargosComplementares.h"
#include "client/data/ClientDataSet.h"

namespace vosk::budget {

namespace {

// The labour of the undertaking's services (the quantities of their summary rows of kind 'P')
// and the kinds of its inputs. The services' cursor comes back to its row.
DadosHorasMaoDeObra dadosHoras(const ConjuntosEmpreendimento &c, const Orcamento &orcamento)
{
    DadosHorasMaoDeObra dados;
    for (const InsumoOrcamento &i : orcamento.insumos)
        dados.tipoInsumo.insert({i.fonte, i.codigo}, i.tipo);
    data::ClientDataSet &servicos = *c.cdsEmpreendimentoServico;
    if (!servicos.active() || servicos.isEmpty())
        return dados;
    data::ClientDataSet &resumo = *c.cdsEmpreendimentoComposicaoResumo;
    const int atual = servicos.recNo();
    servicos.disableControls();
    resumo.disableControls();
    try {
        for (int r = 1; r <= servicos.recordCount(); ++r) {
            servicos.setRecNo(r);
            QList<double> &maoDeObra = dados.maoDeObraPorServico[ChaveItem {
                servicos.fieldByName(QStringLiteral("font_sg_fonte"))->asString(),
                int(servicos.fieldByName(QStringLiteral("serv_nr_codigo"))->asInteger())}];
            if (!resumo.active())
                continue;
            for (int k = 0; k < resumo.recordCount(); ++k) {
                resumo.withRecord(k, [&] {
                    if (resumo.fieldByName(QStringLiteral("comp_in_insumo"))->asString().trimmed()
                        == QLatin1String("P"))
                        maoDeObra.append(
                            resumo.fieldByName(QStringLiteral("insu_qn_quantidade"))->asFloat());
                });
            }
        }
        servicos.setRecNo(atual);
    } catch (...) {
        resumo.enableControls();
        servicos.enableControls();
        throw;
    }
    resumo.enableControls();
    servicos.enableControls();
    return dados;
}

bool temLinhaEncargos(const Orcamento &orcamento)
{
    for (const ObraOrcamento &obra : orcamento.obras) {
        for (const LinhaOrcamento &l : obra.linhas) {
            if (!l.grupo && l.tipoValor == ValorEncargosComplementares)
                return true;
        }
    }
    return false;
}

} // namespace

// THH: the man-hours of every budget row of every work, hidden rows included, read from the
// window's copy of the budget, so the budget's cursor never moves (a row being posted is taken
// as it stands).
double TEmpreendimentoForm::CalcularHorasMaoDeObra()
{
    QList<ObraOrcamento> obras = m_orcamento.obras;
    data::ClientDataSet &orc = *c.cdsOrcamento;
    const int i = IndiceObra(m_orcamento, ObraAtual());
    if (i >= 0 && orc.active() && !orc.isEmpty())
        GuardarLinha(obras[i], LerLinhaOrcamento(orc));
    return budget::CalcularHorasMaoDeObra(obras, dadosHoras(c, m_orcamento));
}

double TEmpreendimentoForm::CalcularHorasEquipe()
{
    if (!AdminLocalAtual || !AdminLocalAtual->active())
        return 0;
    QList<LinhaAdminLocal> linhas;
    data::ClientDataSet &ds = *AdminLocalAtual;
    for (int r = 0; r < ds.recordCount(); ++r)
        ds.withRecord(r, [&] { linhas.append(LerLinhaAdminLocal(ds)); });
    return budget::CalcularHorasEquipe(linhas);
}

// The direct cost's charges: THH stored in the record when no budget row is being posted (and
// `gravarHoras`), and the charges kept for the rows of kind "E" (their price when posted or
// totalled).
void TEmpreendimentoForm::CalcularEncargosComplementaresObra(bool gravarHoras)
{
    Bandeira processando(Processando);
    const double horas = CalcularHorasMaoDeObra();
    const int periodos
        = int(cdsCadastro->fieldByName(QStringLiteral("empr_nr_periodo_cronograma"))->asInteger());
    m_orcamento.encargosComplementares = budget::CalcularEncargosComplementares(
        horas, periodos, ConfiguracaoDoCalculo().precosComplementares)
                                             .total;
    data::Field *hh = cdsCadastro->fieldByName(QStringLiteral("empr_vl_total_hh"));
    const bool postando
        = c.cdsOrcamento->active() && c.cdsOrcamento->state() != data::DataSetState::Browse;
    if (gravarHoras && !postando && (hh->isNull() || hh->asFloat() != horas)) {
        if (cdsCadastro->state() == data::DataSetState::Browse)
            cdsCadastro->edit();
        hh->setAsFloat(horas);
    }
}

// The current row of sheet 1 as the management team's charges: the team's hours stored in the
// record, quantity 1, term 1 and the charges as unit cost; posted.
void TEmpreendimentoForm::CalcularEncargosComplementares()
{
    if (!AdminLocalAtual || AdminLocalAtual->isEmpty())
        return;
    Bandeira processando(Processando);
    const double horas = CalcularHorasEquipe();
    if (cdsCadastro->state() == data::DataSetState::Browse)
        cdsCadastro->edit();
    cdsCadastro->fieldByName(QStringLiteral("empr_vl_total_hh2"))->setAsFloat(horas);
    const int periodos
        = int(cdsCadastro->fieldByName(QStringLiteral("empr_nr_periodo_cronograma"))->asInteger());
    const TermosEncargosComplementares termos = budget::CalcularEncargosComplementares(
        horas, periodos, ConfiguracaoDoCalculo().precosComplementares);
    data::ClientDataSet &ds = *AdminLocalAtual;
    const LinhaAdminLocal l = LinhaEncargosComplementares(LerLinhaAdminLocal(ds), termos.total);
    if (ds.state() == data::DataSetState::Browse)
        ds.edit();
    ds.fieldByName(QStringLiteral("adlc_qn_quantidade"))->setAsFloat(*l.quantidade);
    ds.fieldByName(QStringLiteral("adlc_nr_prazo"))->setAsFloat(*l.prazo);
    ds.fieldByName(QStringLiteral("adlc_vl_unitario"))->setAsFloat(*l.valorUnitario);
    ds.fieldByName(QStringLiteral("adlc_vl_total"))->setAsFloat(TotalLinhaAdminLocal(l));
    ds.post();
}

// Every row of kind "E" of the sheet in use priced again; the cursor back on its row.
void TEmpreendimentoForm::AtualizarEncargosComplementares()
{
    if (!AdminLocalAtual || !AdminLocalAtual->active() || AdminLocalAtual->isEmpty())
        return;
    data::ClientDataSet &ds = *AdminLocalAtual;
    ds.checkBrowseMode();
    QList<int> codigos;
    for (int r = 0; r < ds.recordCount(); ++r) {
        ds.withRecord(r, [&] {
            if (ds.fieldByName(QStringLiteral("adlc_in_tipo_valor"))->asString().trimmed()
                == QLatin1String("E"))
                codigos.append(int(ds.fieldByName(QStringLiteral("adlc_nr_codigo"))->asInteger()));
        });
    }
    if (codigos.isEmpty())
        return;
    const int atual = int(ds.fieldByName(QStringLiteral("adlc_nr_codigo"))->asInteger());
    ds.disableControls();
    try {
        for (int codigo : std::as_const(codigos)) {
            if (IrParaCodigo(ds, QStringLiteral("adlc_nr_codigo"), codigo))
                CalcularEncargosComplementares();
        }
        IrParaCodigo(ds, QStringLiteral("adlc_nr_codigo"), atual);
    } catch (...) {
        ds.enableControls();
        throw;
    }
    ds.enableControls();
}

// The budget's copy read again takes the direct cost's charges when a row of kind "E" needs
// them. Reading changes nothing in the record (an undertaking just opened or undone has nothing
// to save): the hours are stored when a row is posted or the undertaking calculated.
void TEmpreendimentoForm::AtualizarEncargosDoEspelho()
{
    if (temLinhaEncargos(m_orcamento))
        CalcularEncargosComplementaresObra(false);
}

} // namespace vosk::budget
