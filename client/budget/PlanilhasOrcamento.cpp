// The works' budget sheets, a part of the undertaking's document: the price of a typed code, of a
// typed quantity or unit cost and of a posted row, a row's value kind, a work's multiplier, and the
// sheet commands' results written into the open work's rows. The figures come from calc/; this file
// moves them between the rows and the copy of the budget.

#include "client/budget/PlanilhasOrcamento.h"

#include "client/budget/ConjuntosEmpreendimento.h"
#include "client/budget/DocumentoEmpreendimento.h"

#include "client/budget/EspelhoOrcamento.h"
#include "client/budget/PlanilhaOrcamento.h"
#include "client/budget/PlanilhasCusto.h"
#include "client/budget/calc/Cronograma.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/budget/calc/PrecoOrcamento.h"
#include "client/data/CampoArredondado.h"
#include "client/data/ClientDataSet.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbEmpreendimentoInsumo.h"
#include "client/tabelas/TbEmpreendimentoObra.h"
#include "client/tabelas/TbEmpreendimentoObraOrca.h"
#include "client/tabelas/TbEmpreendimentoServico.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbGrupoInsumo.h"
#include "client/tabelas/TbInsumo.h"
#include "client/tabelas/TbInsumoPreco.h"
#include "client/tabelas/TbPeriodo.h"
#include "client/tabelas/TbServico.h"
#include "client/tabelas/TbServicoPreco.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace vosk::budget {

namespace {

int inteiro(const data::ClientDataSet &ds, const QString &campo)
{
    return int(ds.fieldByName(campo)->asInteger());
}

QString texto(const data::ClientDataSet &ds, const QString &campo)
{
    return ds.fieldByName(campo)->asString();
}

// The base row of a source and code at the reference period, read unless the dataset holds it
// (read at that period: another undertaking may have another reference).
bool lerDaBase(data::ClientDataSet &ds, const QString &campoCodigo, const QString &fonte,
    int codigo, const PeriodoModelo &periodo)
{
    const std::pair<QString, qint64> parametros[] = {
        {QStringLiteral("PERI_NR_ANO"), periodo.ano},
        {QStringLiteral("PERI_NR_MES"), periodo.mes},
        {QStringLiteral("PERI_NR_ORDEM"), periodo.ordem},
    };
    const bool mesmoPeriodo = std::all_of(std::begin(parametros), std::end(parametros),
        [&ds](const auto &p) { return ds.param(p.first) == packet::Value(p.second); });
    if (ds.active() && !ds.isEmpty() && mesmoPeriodo && texto(ds, tb_fonte::font_sg_fonte) == fonte
        && inteiro(ds, campoCodigo) == codigo) {
        return true;
    }
    ds.close();
    ds.setParam(QStringLiteral("FONT_SG_FONTE"), fonte);
    ds.setParam(campoCodigo.toUpper(), qint64(codigo));
    for (const auto &[nome, valor] : parametros)
        ds.setParam(nome, valor);
    ds.open();
    return !ds.isEmpty();
}

} // namespace

PlanilhasOrcamento::PlanilhasOrcamento(DocumentoEmpreendimento &documento)
    : QObject(&documento)
    , doc(documento)
    , c(documento.Conjuntos())
{
    const auto conjunto = [this](const char *nome, const char *provedor) {
        return CriarConjuntoRemoto(this, doc.Broker(), nome, provedor);
    };
    m_getServico = conjunto("cdsGetServico", "dspGetServico");
    m_getInsumo = conjunto("cdsGetInsumo", "dspGetInsumo");
    m_grupoInsumo = conjunto("cdsGrupoInsumo", "dspGrupoInsumo");
    ligar();
}

PlanilhasOrcamento::~PlanilhasOrcamento() = default;

void PlanilhasOrcamento::ligar()
{
    c.cdsObra->AfterOpen.add(this, [this](data::ClientDataSet &o) {
        o.fieldByName(tb_empreendimento_obra::obra_nr_fator_multiplicador)->OnChange
            = [this](data::Field &) { fatorAlterado(); };
    });
    data::ClientDataSet &orc = *c.cdsOrcamento;
    orc.AfterOpen.add(this, [this](data::ClientDataSet &ds) {
        ds.fieldByName(tb_servico::serv_nr_codigo)->OnChange
            = [this](data::Field &) { codigoDigitado(); };
        ds.fieldByName(tb_empreendimento_obra_orca::orca_pr_bdi_lici)->displayLabel
            = QStringLiteral("% do Custo Direto");
        ds.fieldByName(tb_empreendimento_obra_orca::orca_in_tipo_valor)->OnValidate
            = [this](data::Field &f) { tipoValorValidado(f); };
        ds.fieldByName(tb_empreendimento_obra_orca::orca_qn_quantidade_unico)->OnChange
            = [this](data::Field &) { quantidadeDigitada(true); };
        ds.fieldByName(tb_empreendimento_obra_orca::orca_vl_preco_custo)->OnChange
            = [this](data::Field &) { quantidadeDigitada(false); };
    });
    orc.BeforePost = [this](data::ClientDataSet &) { linhaAntesDeGravar(); };
    orc.AfterPost = [this](data::ClientDataSet &) {
        if (doc.EmSilencio())
            doc.m_linhasEspelhadas.remove(
                doc.ObraAtual()); // a bulk change: its sheet is read again
        doc.marcar(Mudanca::LinhaGravada);
    };
    orc.AfterDelete = [this](data::ClientDataSet &) {
        doc.m_linhasEspelhadas.remove(doc.ObraAtual());
        doc.marcar(Mudanca::LinhaExcluida);
    };
}

// A code typed in "Ser/Ins": the row's source (by the reference period when empty), its mark
// ("S" when empty), description, unit and unit cost: from the undertaking's own services or
// inputs, else from the price base at the reference period.
void PlanilhasOrcamento::codigoDigitado()
{
    data::ClientDataSet &orc = *c.cdsOrcamento;
    const int codigo = inteiro(orc, tb_servico::serv_nr_codigo);
    if (codigo <= 0 || doc.EmSilencio())
        return;
    const data::ClientDataSet &e = *c.cdsCadastro;
    data::Field *fonte = orc.fieldByName(tb_fonte::font_sg_fonte);
    if (fonte->asString().isEmpty())
        fonte->setAsString(FontePorPeriodo(
            inteiro(e, tb_periodo::peri_nr_ano), inteiro(e, tb_periodo::peri_nr_mes)));
    data::Field *marca = orc.fieldByName(tb_empreendimento_obra_orca::orca_in_serv_insu);
    if (marca->asString().isEmpty())
        marca->setAsString(QStringLiteral("S"));
    const bool servico = marca->asString() != QLatin1String("I");
    const QString sigla = fonte->asString();
    const double encargo = e.fieldByName(tb_empreendimento::empr_pr_encargo_social)->asFloat();
    QString descricao, unidade;
    std::optional<double> custo;
    data::ClientDataSet &proprios
        = servico ? *c.cdsEmpreendimentoServico : *c.cdsEmpreendimentoInsumo;
    const QString chave = servico ? tb_fonte::font_sg_fonte + u';' + tb_servico::serv_nr_codigo
                                  : tb_fonte::font_sg_fonte + u';' + tb_insumo::insu_nr_codigo;
    if (proprios.active() && proprios.locate(chave, {sigla, qint64(codigo)})) {
        descricao = texto(
            proprios, servico ? tb_servico::serv_tx_descricao : tb_insumo::insu_tx_descricao);
        unidade
            = texto(proprios, servico ? tb_servico::serv_sg_unidade : tb_insumo::insu_sg_unidade);
        custo = servico
            ? proprios.fieldByName(tb_empreendimento_servico::serv_vl_custo_unitario)->asFloat()
            : CustoUnitarioDoItem(
                proprios.fieldByName(tb_empreendimento_insumo::insu_vl_custo_unitario)->asFloat(),
                texto(proprios, tb_empreendimento_insumo::insu_in_tipo) == QLatin1String("P"),
                encargo);
    } else if (!lerDaBase(servico ? *m_getServico : *m_getInsumo,
                   servico ? tb_servico::serv_nr_codigo : tb_insumo::insu_nr_codigo, sigla, codigo,
                   doc.Periodo())) {
        // An unknown code is told, and the row keeps what it had.
        doc.avisar(QStringLiteral("O %1 %2 %3 não existe no período de referência do "
                                  "empreendimento.")
                       .arg(servico ? QStringLiteral("serviço") : QStringLiteral("insumo"), sigla,
                           QString::number(codigo)));
        return;
    } else if (servico) {
        descricao = texto(*m_getServico, tb_servico::serv_tx_descricao);
        unidade = texto(*m_getServico, tb_servico::serv_sg_unidade);
        custo = m_getServico->fieldByName(tb_servico_preco::svpr_vl_unitario)->asFloat();
    } else {
        descricao = texto(*m_getInsumo, tb_insumo::insu_tx_descricao);
        unidade = texto(*m_getInsumo, tb_insumo::insu_sg_unidade);
        const qint64 grupo = m_getInsumo->fieldByName(tb_grupo_insumo::gpin_nr_codigo)->asInteger();
        if (!m_grupoInsumo->active())
            m_grupoInsumo->open();
        if (m_grupoInsumo->locate(tb_grupo_insumo::gpin_nr_codigo, {grupo})) {
            custo = CustoUnitarioDoItem(
                m_getInsumo->fieldByName(tb_insumo_preco::inpr_vl_adotado)->asFloat(),
                texto(*m_grupoInsumo, tb_grupo_insumo::gpin_in_tipo) == QLatin1String("P"),
                encargo);
        }
    }
    orc.fieldByName(tb_empreendimento_obra_orca::orca_tx_descricao)->setAsString(descricao);
    orc.fieldByName(tb_empreendimento_obra_orca::orca_sg_unidade)->setAsString(unidade);
    if (custo)
        data::GravarArredondado(
            *orc.fieldByName(tb_empreendimento_obra_orca::orca_vl_preco_custo), *custo);
}

// A posted row: its price by value kind, quantity and totals (sale price from its final cost).
void PlanilhasOrcamento::linhaAntesDeGravar()
{
    if (doc.EmSilencio())
        return;
    data::ClientDataSet &orc = *c.cdsOrcamento;
    const int i = IndiceObra(doc.m_orcamento, doc.ObraAtual());
    if (i < 0)
        return;
    orc.fieldByName(tb_empreendimento::empr_nr_codigo)
        ->setValue(c.cdsCadastro->fieldByName(tb_empreendimento::empr_nr_codigo)->value());
    orc.fieldByName(tb_empreendimento_obra::obra_nr_codigo)->setValue(qint64(doc.ObraAtual()));
    const LinhaOrcamento antes = LerLinhaOrcamento(orc);
    if (!antes.grupo && antes.tipoValor == ValorEncargosComplementares)
        doc.Custos().EncargosComplementaresObra(true);
    const LinhaOrcamento depois
        = GravarLinhaOrcamento(antes, ContextoDaObra(doc.m_orcamento, doc.m_orcamento.obras.at(i)));
    // The posted figures stand as they are: the typing's re-pricing keeps out of them.
    QScopedValueRollback validando(m_validandoQuantidade, true);
    EscreverLinhaOrcamento(orc, antes, depois);
    data::Field *identacao = orc.fieldByName(tb_empreendimento_obra_orca::orca_in_identacao);
    if (depois.grupo && identacao->asString().isEmpty())
        identacao->setAsString(QStringLiteral("-"));
    if (!depois.grupo && !identacao->isNull())
        identacao->clear();
}

void PlanilhasOrcamento::LinhaGravada()
{
    data::ClientDataSet &orc = *c.cdsOrcamento;
    const int i = IndiceObra(doc.m_orcamento, doc.ObraAtual());
    if (i < 0) {
        doc.m_linhasEspelhadas.remove(doc.ObraAtual());
        return;
    }
    const LinhaOrcamento linha = LerLinhaOrcamento(orc);
    GuardarLinha(doc.m_orcamento.obras[i], linha);
    if (doc.ValoresOmitidos() || linha.grupo)
        return;
    if (linha.tipoValor == ValorPercentual
        && !doc.m_orcamento.obrasPercentuais.contains(doc.ObraAtual()))
        doc.m_orcamento.obrasPercentuais.append(doc.ObraAtual());
    doc.calcularTotais(false);
}

void PlanilhasOrcamento::LinhaExcluida()
{
    if (!doc.ValoresOmitidos())
        doc.calcularTotais(false);
}

// A quantity (`quantidade`) or a unit cost typed in the row being edited: the work's quantity,
// a '%' row's cost, the sale price and the four totals follow at once, so the sheet shows them
// while the row is still open.
void PlanilhasOrcamento::quantidadeDigitada(bool quantidade)
{
    data::ClientDataSet &orc = *c.cdsOrcamento;
    if (m_validandoQuantidade || doc.EmSilencio()
        || (orc.state() != data::DataSetState::Edit && orc.state() != data::DataSetState::Insert)) {
        return;
    }
    const int i = IndiceObra(doc.m_orcamento, doc.ObraAtual());
    if (i < 0)
        return;
    QScopedValueRollback validando(m_validandoQuantidade, true);
    // A negative quantity is a deduction the sheet takes (its row shown in blue), but one typed
    // by mistake would lower the work's total unseen: the user is told.
    if (quantidade
        && orc.fieldByName(tb_empreendimento_obra_orca::orca_qn_quantidade_unico)->asFloat() < 0) {
        doc.avisar(
            QStringLiteral("A quantidade do item %1 é negativa: o seu valor será descontado "
                           "do custo da obra.")
                .arg(FormatarNumeroItem(
                    orc.fieldByName(tb_empreendimento_obra_orca::orca_nr_item)->asString())));
    }
    // A new row is a group until it is posted with a unit: its figures are written as an
    // item's, so the cost just typed stays.
    LinhaOrcamento antes = LerLinhaOrcamento(orc);
    antes.grupo = false;
    ContextoPreco contexto = ContextoDaObra(doc.m_orcamento, doc.m_orcamento.obras.at(i));
    contexto.bdi = doc.PercentualBDI();
    EscreverLinhaOrcamento(orc, antes, RecalcularLinhaDigitada(antes, quantidade, contexto));
}

// A '%' row takes a share of the gross direct cost of the work as it is; under a multiplier above
// 1 that share would be counted again for every unit, so it is refused there. A '%' row is not
// linked to the price base.
void PlanilhasOrcamento::tipoValorValidado(data::Field &campo)
{
    if (doc.EmSilencio() || campo.asString() != QLatin1String("%"))
        return;
    if (c.cdsObra->fieldByName(tb_empreendimento_obra::obra_nr_fator_multiplicador)->asInteger()
        > 1) {
        doc.recusar(QStringLiteral(
                        "Este recurso só pode ser utilizado nas obras com fator multiplicador 1."),
            TipoAviso::Informacao);
    }
    data::ClientDataSet &orc = *c.cdsOrcamento;
    for (QLatin1String nome : {tb_fonte::font_sg_fonte, tb_servico::serv_nr_codigo,
             tb_empreendimento_obra_orca::orca_in_serv_insu}) {
        data::Field *f = orc.fieldByName(nome);
        if (!f->isNull())
            f->clear();
    }
}

// A new multiplier prices every row of the work again, rows under collapsed groups included.
void PlanilhasOrcamento::fatorAlterado()
{
    // A work being inserted has no rows to price yet.
    if (doc.EmSilencio() || !c.cdsOrcamento->active()
        || c.cdsObra->state() == data::DataSetState::Insert) {
        return;
    }
    const int i = IndiceObra(doc.m_orcamento, doc.ObraAtual());
    if (i < 0)
        return;
    ObraOrcamento &obra = doc.m_orcamento.obras[i];
    const data::Field *fator
        = c.cdsObra->fieldByName(tb_empreendimento_obra::obra_nr_fator_multiplicador);
    obra.fator = fator->isNull() ? std::optional<int>() : int(fator->asInteger());
    obra.linhas = LerLinhasObra(*c.cdsOrcamento);
    const QList<LinhaOrcamento> antes = obra.linhas;
    obra.linhas = RecalcularFatorMultiplicador(obra.linhas, ContextoDaObra(doc.m_orcamento, obra));
    ObraOrcamento anterior = obra;
    anterior.linhas = antes;
    {
        const auto silencio = doc.silenciar();
        Orcamento velho = doc.m_orcamento;
        velho.obras[i] = anterior;
        EscreverOrcamento(c, velho, doc.m_orcamento);
        FigurasEscritas(doc.m_orcamento);
    }
    doc.Recalcular(Mudanca::Planilha);
}

// --- the sheet commands' results

void PlanilhasOrcamento::AplicarPlanilha(
    const ResultadoPlanilha &resultado, const std::function<void()> &tambem)
{
    if (!resultado.aviso.isEmpty()) {
        doc.avisar(resultado.aviso);
        return;
    }
    doc.EmLote(
        [&] {
            budget::AplicarPlanilha(*c.cdsOrcamento, resultado);
            if (tambem)
                tambem();
        },
        Mudanca::Planilha);
}

bool PlanilhasOrcamento::InserirLinha()
{
    data::ClientDataSet &orc = *c.cdsOrcamento;
    if (!orc.active() || doc.ObraAtual() == 0 || doc.SomenteConsulta())
        return false;
    orc.checkBrowseMode();
    const int novo = CodigoLinhaSeguinte(MaiorCodigoLinha(orc));
    ResultadoPlanilha r
        = budget::InserirItem(LerPlanilha(orc), doc.LinhaAtual(), {QString(), true, false, novo});
    if (!r.aviso.isEmpty()) {
        doc.avisar(r.aviso);
        return false;
    }
    anexarGrupoNovo(r, novo);
    IrParaLinha(orc, novo);
    const int i = IndiceObra(doc.m_orcamento, doc.ObraAtual());
    if (i >= 0)
        GuardarLinha(doc.m_orcamento.obras[i], LerLinhaOrcamento(orc));
    return true;
}

// The new row `id` of result `r`: the sheet's other rows applied quietly, then the row appended
// to the current work as a value group with the item number `r` gives it; returns that number.
QString PlanilhasOrcamento::anexarGrupoNovo(const ResultadoPlanilha &r, int id)
{
    data::ClientDataSet &orc = *c.cdsOrcamento;
    QString numero;
    for (const LinhaPlanilha &l : r.linhas) {
        if (l.id == id)
            numero = l.numero;
    }
    const auto silencio = doc.silenciar();
    ResultadoPlanilha existentes = r;
    existentes.idAtual = -1;
    budget::AplicarPlanilha(orc, existentes);
    orc.append();
    orc.fieldByName(tb_empreendimento::empr_nr_codigo)->setAsInteger(doc.Codigo());
    orc.fieldByName(tb_empreendimento_obra::obra_nr_codigo)->setAsInteger(doc.ObraAtual());
    orc.fieldByName(tb_empreendimento_obra_orca::orca_nr_codigo)->setAsInteger(id);
    orc.fieldByName(tb_empreendimento_obra_orca::orca_nr_item)->setAsString(numero);
    orc.fieldByName(tb_empreendimento_obra_orca::orca_in_item)->setAsString(QStringLiteral("G"));
    orc.fieldByName(tb_empreendimento_obra_orca::orca_in_identacao)
        ->setAsString(QStringLiteral("-"));
    orc.fieldByName(tb_empreendimento_obra_orca::orca_in_tipo_valor)
        ->setAsString(QStringLiteral("V"));
    orc.post();
    return numero;
}

// The outdented row becomes a group: no source, code, unit, quantities or prices.
void PlanilhasOrcamento::TornarGrupo()
{
    data::ClientDataSet &orc = *c.cdsOrcamento;
    if (orc.isEmpty()
        || texto(orc, tb_empreendimento_obra_orca::orca_in_item) == QLatin1String("G"))
        return;
    const auto silencio = doc.silenciar();
    orc.edit();
    for (QLatin1String campo :
        {tb_fonte::font_sg_fonte, tb_empreendimento_obra_orca::orca_in_serv_insu,
            tb_servico::serv_nr_codigo, tb_empreendimento_obra_orca::orca_sg_unidade,
            tb_empreendimento_obra_orca::orca_qn_quantidade_unico,
            tb_empreendimento_obra_orca::orca_qn_quantidade,
            tb_empreendimento_obra_orca::orca_vl_preco_custo,
            tb_empreendimento_obra_orca::orca_vl_preco_venda,
            tb_empreendimento_obra_orca::orca_vl_total_custo_unico,
            tb_empreendimento_obra_orca::orca_vl_total_venda_unico,
            tb_empreendimento_obra_orca::orca_vl_total_custo,
            tb_empreendimento_obra_orca::orca_vl_total_venda}) {
        orc.fieldByName(campo)->clear();
    }
    orc.fieldByName(tb_empreendimento_obra_orca::orca_in_item)->setAsString(QStringLiteral("G"));
    orc.fieldByName(tb_empreendimento_obra_orca::orca_in_identacao)
        ->setAsString(QStringLiteral("-"));
    orc.post();
}

// A group row collapses ('+', its block hidden) or expands ('-').
void PlanilhasOrcamento::AlternarGrupoAtual()
{
    data::ClientDataSet &orc = *c.cdsOrcamento;
    if (orc.isEmpty()
        || texto(orc, tb_empreendimento_obra_orca::orca_in_item) != QLatin1String("G"))
        return;
    orc.checkBrowseMode();
    const bool recolher
        = texto(orc, tb_empreendimento_obra_orca::orca_in_identacao) != QLatin1String("+");
    const auto silencio = doc.silenciar();
    AlternarGrupo(orc, doc.LinhaAtual(), recolher);
}

} // namespace vosk::budget
