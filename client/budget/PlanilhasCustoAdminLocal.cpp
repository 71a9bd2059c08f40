// The local-administration sheets of the undertaking's document: the sheet in use, a copy of
// its model, a typed code priced, the groups and the undertaking's total; and the complementary
// labour charges (the rows of kind "E" of sheet 1 and of the budget) from the man-hours.

#include "client/budget/PlanilhasCusto.h"

#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/EspelhoOrcamento.h"
#include "client/budget/PlanilhaAdminLocal.h"
#include "client/budget/calc/AdministracaoLocal.h"
#include "client/budget/calc/EncargosComplementares.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/data/CampoArredondado.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ControlesDesligados.h"
#include "client/tabelas/TbAdminLocal.h"
#include "client/tabelas/TbComposicao.h"
#include "client/tabelas/TbComposicaoResumo.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbServico.h"

#include <cmath>

namespace vosk::budget {

namespace {

// The undertaking's field holding each local-administration sheet's total.
QLatin1String totalAdminLocal(int numero)
{
    static constexpr QLatin1String totais[3] = {tb_empreendimento::empr_vl_admin_local_01,
        tb_empreendimento::empr_vl_admin_local_02, tb_empreendimento::empr_vl_admin_local_03};
    return totais[numero - 1];
}

// A row with a unit costs quantity x term x unit cost; a group row's total comes from its items.
void totalizarLinhaAdminLocal(data::ClientDataSet &d)
{
    const LinhaAdminLocal l = LerLinhaAdminLocal(d);
    if (!l.unidade.isEmpty())
        data::GravarArredondado(
            *d.fieldByName(tb_admin_local::adlc_vl_total), TotalLinhaAdminLocal(l));
}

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
    data::ControlesDesligados s(servicos);
    data::ControlesDesligados r(resumo);
    for (int i = 1; i <= servicos.recordCount(); ++i) {
        servicos.setRecNo(i);
        QList<double> &maoDeObra = dados.maoDeObraPorServico[ChaveItem {
            servicos.fieldByName(tb_fonte::font_sg_fonte)->asString(),
            int(servicos.fieldByName(tb_servico::serv_nr_codigo)->asInteger())}];
        if (!resumo.active())
            continue;
        for (int k = 0; k < resumo.recordCount(); ++k) {
            resumo.withRecord(k, [&] {
                if (resumo.fieldByName(tb_composicao::comp_in_insumo)->asString().trimmed()
                    == QLatin1String("P"))
                    maoDeObra.append(
                        resumo.fieldByName(tb_composicao_resumo::insu_qn_quantidade)->asFloat());
            });
        }
    }
    servicos.setRecNo(atual);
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

data::ClientDataSet *PlanilhasCusto::PlanilhaAdminLocal(int numero) const
{
    data::ClientDataSet *const folhas[] = {c.cdsEmpreendimentoAdminLocal01,
        c.cdsEmpreendimentoAdminLocal02, c.cdsEmpreendimentoAdminLocal03};
    return numero >= 1 && numero <= 3 ? folhas[numero - 1] : nullptr;
}

int PlanilhasCusto::NumeroAdminLocal() const
{
    for (int n = 1; n <= 3; ++n) {
        if (m_adminLocalAtual && m_adminLocalAtual == PlanilhaAdminLocal(n))
            return n;
    }
    return 0;
}

// The events of one sheet: the row's total, the row code and kind of a new row, the pricing of a
// typed code, the recalculation after a post or a delete.
void PlanilhasCusto::ligarAdminLocal(data::ClientDataSet *ds, int numero)
{
    ds->AfterOpen = [this](data::ClientDataSet &d) {
        d.fieldByName(tb_admin_local::adlc_tx_descricao)->required = false;
        d.fieldByName(tb_admin_local::adlc_nr_item)->OnGetText
            = [](const data::Field &f, bool) { return FormatarNumeroItem(f.asString()); };
        d.fieldByName(tb_admin_local::adlc_in_item)->OnValidate = [this](data::Field &f) {
            if (!MarcaAdminLocalValida(f.asString()))
                doc.recusar(AvisoMarcaAdminLocal());
        };
        const auto precificar = [this, &d](data::Field &) {
            if (!doc.EmSilencio())
                precificarAdminLocal(d);
        };
        d.fieldByName(tb_fonte::font_sg_fonte)->OnChange = precificar;
        d.fieldByName(tb_admin_local::adlc_nr_cod_insu_serv)->OnChange = precificar;
        // The row's total follows what is typed, before the row is posted.
        for (QLatin1String campo : {tb_admin_local::adlc_qn_quantidade,
                 tb_admin_local::adlc_vl_unitario, tb_admin_local::adlc_nr_prazo})
            d.fieldByName(campo)->OnChange = [this, &d](data::Field &) {
                if (!doc.EmSilencio())
                    totalizarLinhaAdminLocal(d);
            };
    };
    ds->BeforePost = [this](data::ClientDataSet &d) {
        if (d.fieldByName(tb_empreendimento::empr_nr_codigo)->isNull())
            d.fieldByName(tb_empreendimento::empr_nr_codigo)
                ->setValue(c.cdsCadastro->fieldByName(tb_empreendimento::empr_nr_codigo)->value());
        if (!doc.EmSilencio())
            totalizarLinhaAdminLocal(d);
    };
    const auto depois = [this, ds, numero](bool excluiu) {
        if (doc.EmSilencio() || m_adminLocalAtual != ds || doc.ValoresOmitidos())
            return;
        const bool encargos = RepreciaEncargosComplementares(
            numero, excluiu, ds->fieldByName(tb_admin_local::adlc_in_tipo_valor)->asString());
        doc.marcar(encargos ? Mudanca::EncargosComplementares | Mudanca::AdminLocal
                            : Mudancas(Mudanca::AdminLocal));
    };
    ds->AfterPost = [depois](data::ClientDataSet &) { depois(false); };
    ds->AfterDelete = [depois](data::ClientDataSet &) { depois(true); };
}

// The row's source and code looked up in the price base at the reference period: its
// description, unit and unit cost (labour with the monthly social charges). A row marked as a
// service is priced from the service, never from an input of the same code. Nothing found, the
// row keeps its values.
void PlanilhasCusto::precificarAdminLocal(data::ClientDataSet &d)
{
    const LinhaAdminLocal l = LerLinhaAdminLocal(d);
    if (l.fonte.isEmpty() || l.codigoInsumoServico <= 0)
        return;
    const std::optional<InsumoModelo> item = l.insumoServico == u'S'
        ? LerServicoModelo(doc.Broker(), l.fonte, l.codigoInsumoServico, doc.Periodo())
        : LerInsumoModelo(doc.Broker(), l.fonte, l.codigoInsumoServico, doc.Periodo());
    if (!item)
        return;
    const LinhaAdminLocal p = PrecificarLinhaAdminLocal(l,
        ItemBaseAdminLocal {item->descricao, item->unidade, item->preco, item->tipoGrupo},
        c.cdsCadastro->fieldByName(tb_empreendimento::empr_pr_encargo_social2)->asFloat());
    d.fieldByName(tb_admin_local::adlc_tx_descricao)->setAsString(p.descricao);
    d.fieldByName(tb_admin_local::adlc_sg_unidade)->setAsString(p.unidade);
    if (p.valorUnitario)
        data::GravarArredondado(*d.fieldByName(tb_admin_local::adlc_vl_unitario), *p.valorUnitario);
}

// The sheet in use (`numero`), prepared: an empty one receives the installation's model (never
// for the consultation role), sheet 1's charges rows priced, the sheet totalled.
void PlanilhasCusto::PrepararAdminLocal(int numero)
{
    data::ClientDataSet *folha = PlanilhaAdminLocal(numero);
    if (!folha)
        return;
    data::ClientDataSet &ds = *folha;
    m_adminLocalAtual = &ds;
    bool copiou = false;
    {
        const auto espera = doc.esperar();
        const QString provedor = QStringLiteral("dspAdminLocal0%1").arg(numero);
        if (m_modeloAdminLocal->providerName() != provedor) {
            m_modeloAdminLocal->close();
            m_modeloAdminLocal->setProviderName(provedor);
        }
        if (!ds.active())
            ds.open();
        copiou = ds.isEmpty() && !doc.SomenteConsulta();
        if (copiou) {
            if (!m_modeloAdminLocal->active())
                m_modeloAdminLocal->open();
            const auto silencio = doc.silenciar();
            CopiarModeloAdminLocal(ds, *m_modeloAdminLocal,
                c.cdsCadastro->fieldByName(tb_empreendimento::empr_nr_codigo)->value(),
                [this, &ds] { precificarAdminLocal(ds); });
        }
    }
    // The model's charges rows hold the model's own, shorter figure: the undertaking's replace it.
    if (copiou && numero == 1)
        AtualizarEncargosComplementares();
    if (!doc.SomenteConsulta())
        TotalizarAdminLocal();
}

void PlanilhasCusto::AbrirPlanilhasAdminLocal()
{
    for (int n = 1; n <= 3; ++n) {
        data::ClientDataSet *ds = PlanilhaAdminLocal(n);
        m_adminLocalAtual = ds;
        if (!ds->active())
            ds->open();
        if (!ds->isEmpty())
            TotalizarAdminLocal();
    }
}

// Every group of levels 1 to 3 takes the total of its block; the undertaking's field of the sheet
// takes the sum of the item rows. A changed total asks for the calculation before the save, and
// the budget rows of the sheet's kind are priced again.
void PlanilhasCusto::TotalizarAdminLocal()
{
    const int numero = NumeroAdminLocal();
    if (doc.EmSilencio() || numero == 0 || !m_adminLocalAtual->active())
        return;
    data::ClientDataSet &ds = *m_adminLocalAtual;
    data::ClientDataSet &e = *c.cdsCadastro;
    ds.checkBrowseMode();
    data::Field *totalEmpreendimento = e.fieldByName(totalAdminLocal(numero));
    const double antes = totalEmpreendimento->asFloat();
    {
        const auto silencio = doc.silenciar();
        QList<LinhaAdminLocal> linhas;
        for (int r = 0; r < ds.recordCount(); ++r)
            ds.withRecord(r, [&] { linhas.append(LerLinhaAdminLocal(ds)); });
        const TotaisAdminLocal totais = budget::TotalizarGruposAdminLocal(linhas);
        QList<std::optional<double>> grupos;
        for (const LinhaAdminLocal &l : std::as_const(totais.linhas))
            grupos.append(l.unidade.isEmpty() && NivelItem(l.numero) <= 3
                    ? std::optional<double>(l.total)
                    : std::nullopt);
        GravarColunaModelo(ds, tb_admin_local::adlc_vl_total, grupos);
        if (std::abs(antes - totais.total) >= 0.005) {
            if (e.state() == data::DataSetState::Browse)
                e.edit();
            data::GravarArredondado(*totalEmpreendimento, totais.total);
        }
    }
    if (std::abs(totalEmpreendimento->asFloat() - antes) >= 0.005) {
        doc.DefinirCalculoPendente(true);
        doc.calcularTotais(true);
    }
    emit adminLocalMudou();
}

// --- the complementary labour charges

// THH: the man-hours of every budget row of every work, hidden rows included, read from the
// copy of the budget, so the budget's cursor never moves (a row being posted is taken as it
// stands).
double PlanilhasCusto::horasMaoDeObra()
{
    QList<ObraOrcamento> obras = doc.m_orcamento.obras;
    data::ClientDataSet &orc = *c.cdsOrcamento;
    const int i = IndiceObra(doc.m_orcamento, doc.ObraAtual());
    if (i >= 0 && orc.active() && !orc.isEmpty())
        GuardarLinha(obras[i], LerLinhaOrcamento(orc));
    return budget::CalcularHorasMaoDeObra(obras, dadosHoras(c, doc.m_orcamento));
}

double PlanilhasCusto::horasEquipe()
{
    if (!m_adminLocalAtual || !m_adminLocalAtual->active())
        return 0;
    QList<LinhaAdminLocal> linhas;
    data::ClientDataSet &ds = *m_adminLocalAtual;
    for (int r = 0; r < ds.recordCount(); ++r)
        ds.withRecord(r, [&] { linhas.append(LerLinhaAdminLocal(ds)); });
    return budget::CalcularHorasEquipe(linhas);
}

// The direct cost's charges: THH stored in the record when no budget row is being posted (and
// `gravarHoras`), and the charges kept for the rows of kind "E" (their price when posted or
// totalled).
void PlanilhasCusto::EncargosComplementaresObra(bool gravarHoras)
{
    const auto silencio = doc.silenciar();
    data::ClientDataSet &e = *c.cdsCadastro;
    const double horas = horasMaoDeObra();
    const int periodos
        = int(e.fieldByName(tb_empreendimento::empr_nr_periodo_cronograma)->asInteger());
    doc.m_orcamento.encargosComplementares = budget::CalcularEncargosComplementares(
        horas, periodos, doc.Configuracao().precosComplementares)
                                                 .total;
    data::Field *hh = e.fieldByName(tb_empreendimento::empr_vl_total_hh);
    const bool postando
        = c.cdsOrcamento->active() && c.cdsOrcamento->state() != data::DataSetState::Browse;
    if (gravarHoras && !postando && (hh->isNull() || hh->asFloat() != horas)) {
        if (e.state() == data::DataSetState::Browse)
            e.edit();
        data::GravarArredondado(*hh, horas);
    }
}

// The current row of sheet 1 as the management team's charges: the team's hours stored in the
// record, quantity 1, term 1 and the charges as unit cost; posted.
void PlanilhasCusto::encargosComplementaresDaLinha()
{
    if (!m_adminLocalAtual || m_adminLocalAtual->isEmpty())
        return;
    const auto silencio = doc.silenciar();
    data::ClientDataSet &e = *c.cdsCadastro;
    const double horas = horasEquipe();
    if (e.state() == data::DataSetState::Browse)
        e.edit();
    data::GravarArredondado(*e.fieldByName(tb_empreendimento::empr_vl_total_hh2), horas);
    const int periodos
        = int(e.fieldByName(tb_empreendimento::empr_nr_periodo_cronograma)->asInteger());
    const TermosEncargosComplementares termos = budget::CalcularEncargosComplementares(
        horas, periodos, doc.Configuracao().precosComplementares);
    data::ClientDataSet &ds = *m_adminLocalAtual;
    const LinhaAdminLocal l = LinhaEncargosComplementares(LerLinhaAdminLocal(ds), termos.total);
    if (ds.state() == data::DataSetState::Browse)
        ds.edit();
    data::GravarArredondado(*ds.fieldByName(tb_admin_local::adlc_qn_quantidade), *l.quantidade);
    data::GravarArredondado(*ds.fieldByName(tb_admin_local::adlc_nr_prazo), *l.prazo);
    data::GravarArredondado(*ds.fieldByName(tb_admin_local::adlc_vl_unitario), *l.valorUnitario);
    data::GravarArredondado(
        *ds.fieldByName(tb_admin_local::adlc_vl_total), TotalLinhaAdminLocal(l));
    ds.post();
}

// Every row of kind "E" of the sheet in use priced again; the cursor back on its row.
void PlanilhasCusto::AtualizarEncargosComplementares()
{
    if (!m_adminLocalAtual || !m_adminLocalAtual->active() || m_adminLocalAtual->isEmpty())
        return;
    data::ClientDataSet &ds = *m_adminLocalAtual;
    ds.checkBrowseMode();
    QList<int> codigos;
    for (int r = 0; r < ds.recordCount(); ++r) {
        ds.withRecord(r, [&] {
            if (ds.fieldByName(tb_admin_local::adlc_in_tipo_valor)->asString().trimmed()
                == QLatin1String("E"))
                codigos.append(int(ds.fieldByName(tb_admin_local::adlc_nr_codigo)->asInteger()));
        });
    }
    if (codigos.isEmpty())
        return;
    const int atual = int(ds.fieldByName(tb_admin_local::adlc_nr_codigo)->asInteger());
    data::ControlesDesligados controles(ds);
    for (int codigo : std::as_const(codigos)) {
        if (ds.locate(tb_admin_local::adlc_nr_codigo, {qint64(codigo)}))
            encargosComplementaresDaLinha();
    }
    ds.locate(tb_admin_local::adlc_nr_codigo, {qint64(atual)});
}

// The budget's copy read again takes the direct cost's charges when a row of kind "E" needs
// them. Reading changes nothing in the record (an undertaking just opened or undone has nothing
// to save): the hours are stored when a row is posted or the undertaking calculated.
void PlanilhasCusto::AtualizarEncargosDoEspelho()
{
    if (temLinhaEncargos(doc.m_orcamento))
        EncargosComplementaresObra(false);
}

} // namespace vosk::budget
