// The imports into the works' budget sheets from another undertaking (an exchange file, a
// contractor file or a stored undertaking, read by the import window): one whole work, or chosen
// budget rows appended to the current work. Before a row, what it prices is brought in: its
// service with the composition and summary (sale prices by the undertaking's BDI), or its input,
// the undertaking's and the work's inputs kept in step. Nothing reaches the database: the user
// saves the undertaking as usual.

#include "client/budget/PlanilhasOrcamento.h"

#include "client/budget/DocumentoEmpreendimento.h"

#include "client/budget/FonteImportacao.h"
#include "client/budget/PlanilhaOrcamento.h"
#include "client/budget/PlanilhasCusto.h"
#include "client/budget/calc/Cronograma.h"
#include "client/budget/calc/ImportacaoItens.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/budget/calc/ServicosEmpreendimento.h"
#include "client/data/CampoArredondado.h"
#include "client/data/ClientDataSet.h"
#include "client/tabelas/TbComposicao.h"
#include "client/tabelas/TbComposicaoResumo.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbEmpreendimentoInsumo.h"
#include "client/tabelas/TbEmpreendimentoObra.h"
#include "client/tabelas/TbEmpreendimentoObraOrca.h"
#include "client/tabelas/TbEmpreendimentoServico.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbGrupoServico.h"
#include "client/tabelas/TbInsumo.h"
#include "client/tabelas/TbServico.h"
#include "core/Erro.h"

#include <QDateTime>

namespace vosk::budget {

namespace {

// Only stored scalar columns are copied: calculated fields get their values from the dataset
// itself, and nested dataset fields hold detail rows rather than a single value.
bool copiavel(const data::Field &f)
{
    return !f.isCalculated() && f.dataType() != packet::FieldType::Dataset;
}

// The named columns of the target's row taken from their namesakes of the source row; an empty
// source value leaves the target's (a work's periods keep the new work's defaults).
void copiarColunas(data::ClientDataSet &ds, const LinhaFonte &origem, const QStringList &colunas)
{
    for (const QString &coluna : colunas) {
        const packet::Value v = origem.valor(coluna);
        // A null source value is skipped rather than written, so the target keeps whatever default
        // the append gave it.
        if (!packet::isNull(v))
            ds.fieldByName(coluna)->setValue(v);
    }
}

// Every data column of the target's row that the source row has with a value.
void copiarValores(data::ClientDataSet &ds, const LinhaFonte &origem)
{
    // The loop walks the target's fields, not the source's, so source columns the target lacks are
    // ignored.
    for (int i = 0; i < ds.fieldCount(); ++i) {
        data::Field &f = *ds.field(i);
        if (!copiavel(f))
            continue;
        const packet::Value v = origem.valor(f.fieldName());
        if (!packet::isNull(v))
            f.setValue(v);
    }
}

// The service's columns a brought service takes from the source (its sale prices are the
// undertaking's own).
const QStringList ColunasServico
    = {tb_fonte::font_sg_fonte, tb_servico::serv_nr_codigo, tb_servico::serv_tx_descricao,
        tb_servico::serv_sg_unidade, tb_grupo_servico::gpsv_nr_codigo, tb_servico::serv_nr_nivel,
        tb_empreendimento_servico::serv_in_padrao, tb_empreendimento_servico::serv_vl_prod_equipe,
        tb_empreendimento_servico::serv_nr_revisao, tb_empreendimento_servico::serv_nm_responsavel,
        tb_servico::serv_dt_ult_revisao, tb_empreendimento_servico::serv_vl_custo_equipamento,
        tb_empreendimento_servico::serv_vl_custo_material,
        tb_empreendimento_servico::serv_vl_custo_maodeobra,
        tb_empreendimento_servico::serv_vl_custo_encargosocial,
        tb_empreendimento_servico::serv_vl_custo_terceiro,
        tb_empreendimento_servico::serv_vl_custo_unitario};

const QStringList ColunasComposicao = {tb_fonte::font_sg_fonte, tb_servico::serv_nr_codigo,
    tb_composicao::comp_in_tipo, tb_composicao::comp_sg_fonte, tb_composicao::comp_nr_codigo,
    tb_composicao::comp_qn_quantidade, tb_composicao::comp_vl_produtividade,
    tb_composicao::comp_vl_improdutividade, tb_composicao::comp_in_insumo};

const QStringList ColunasResumo = {tb_fonte::font_sg_fonte, tb_servico::serv_nr_codigo,
    tb_composicao_resumo::font_sg_fonte_insu, tb_insumo::insu_nr_codigo,
    tb_composicao_resumo::insu_qn_quantidade, tb_composicao_resumo::insu_qn_produtiva,
    tb_composicao_resumo::insu_qn_improdutiva, tb_composicao::comp_in_insumo};

// Reads the service row's six cost columns in the order ValoresServico takes them: equipment,
// material, labour, social charges, third party and unit cost. The result feeds PrecosDeVenda.
ValoresServico custosDoServico(const data::ClientDataSet &s)
{
    const auto f = [&s](const QString &c) { return s.fieldByName(c)->asFloat(); };
    return {f(tb_empreendimento_servico::serv_vl_custo_equipamento),
        f(tb_empreendimento_servico::serv_vl_custo_material),
        f(tb_empreendimento_servico::serv_vl_custo_maodeobra),
        f(tb_empreendimento_servico::serv_vl_custo_encargosocial),
        f(tb_empreendimento_servico::serv_vl_custo_terceiro),
        f(tb_empreendimento_servico::serv_vl_custo_unitario)};
}

// Each component price column's name is PrefixoPreco plus a suffix, e.g. PrefixoPreco +
// "material", and the unit price has its own column. Every value goes through GravarArredondado,
// so the stored prices are the rounded ones.
void gravarPrecos(data::ClientDataSet &s, const ValoresServico &p)
{
    const auto f = [&s](const char *c, double v) {
        data::GravarArredondado(
            *s.fieldByName(tb_empreendimento_servico::PrefixoPreco + QLatin1String(c)), v);
    };
    f("equipamento", p.equipamento);
    f("material", p.material);
    f("maodeobra", p.maodeobra);
    f("encargosocial", p.encargoSocial);
    f("terceiro", p.terceiro);
    data::GravarArredondado(
        *s.fieldByName(tb_empreendimento_servico::serv_vl_preco_unitario), p.unitario);
}

// A "column;column" list for a two-column locate; valoresChave gives the values in the same order,
// source first, then code.
QString chaveServico()
{
    return tb_fonte::font_sg_fonte + u';' + tb_servico::serv_nr_codigo;
}

// Same shape as chaveServico, with the input code column in place of the service code.
QString chaveInsumo()
{
    return tb_fonte::font_sg_fonte + u';' + tb_insumo::insu_nr_codigo;
}

// The code is widened to qint64 to build the packet value compared against the code column.
std::vector<packet::Value> valoresChave(const ChaveItem &chave)
{
    return {chave.fonte, qint64(chave.codigo)};
}

// Current total, productive and unproductive quantities in QuantidadesInsumo order, used as the
// running sum that the imported row's quantities are added to.
QuantidadesInsumo quantidadesDe(const data::ClientDataSet &ds)
{
    return {ds.fieldByName(tb_empreendimento_insumo::insu_qn_total)->asFloat(),
        ds.fieldByName(tb_composicao_resumo::insu_qn_produtiva)->asFloat(),
        ds.fieldByName(tb_composicao_resumo::insu_qn_improdutiva)->asFloat()};
}

// insu_vl_total by the total rule of the input's kind, its share left to the totals.
void totalizarInsumo(data::ClientDataSet &ds, double encargoSocial)
{
    // Writes to the dataset, so the row must already be in edit or insert state; both callers run
    // it just before post. An empty type gives a null QChar.
    InsumoOrcamento insumo;
    const QString tipo = ds.fieldByName(tb_empreendimento_insumo::insu_in_tipo)->asString();
    insumo.tipo = tipo.isEmpty() ? QChar() : tipo.at(0);
    insumo.quantidade = ds.fieldByName(tb_empreendimento_insumo::insu_qn_total)->asFloat();
    insumo.quantidadeProdutiva = ds.fieldByName(tb_composicao_resumo::insu_qn_produtiva)->asFloat();
    insumo.quantidadeImprodutiva
        = ds.fieldByName(tb_composicao_resumo::insu_qn_improdutiva)->asFloat();
    insumo.custoUnitario
        = ds.fieldByName(tb_empreendimento_insumo::insu_vl_custo_unitario)->asFloat();
    insumo.custoProdutivo
        = ds.fieldByName(tb_empreendimento_insumo::insu_vl_custo_produtivo)->asFloat();
    insumo.custoImprodutivo
        = ds.fieldByName(tb_empreendimento_insumo::insu_vl_custo_improdutivo)->asFloat();
    data::GravarArredondado(*ds.fieldByName(tb_empreendimento_insumo::insu_vl_total),
        ValorTotalInsumo(insumo, encargoSocial));
    ds.fieldByName(tb_empreendimento_insumo::insu_pr_total)->setAsFloat(0);
}

} // namespace

// --- what a row brings

void PlanilhasOrcamento::atualizarInsumosImportados(const LinhaFonte &origem, QChar tipo,
    double quantidade, const std::optional<QuantidadesInsumo> &porUnidade)
{
    // Built from the input's own source row, so the code column read is insu_nr_codigo.
    const ChaveItem chave {
        origem.texto(tb_fonte::font_sg_fonte), int(origem.inteiro(tb_insumo::insu_nr_codigo))};
    // The undertaking's social charge percentage, used for both the undertaking's and the work's
    // input totals.
    const double encargo
        = c.cdsCadastro->fieldByName(tb_empreendimento::empr_pr_encargo_social)->asFloat();
    data::ClientDataSet &e = *c.cdsEmpreendimentoInsumo;
    // An input the undertaking already has keeps its columns and only gets its total recomputed. A
    // new one takes its descriptive and cost columns from the source, and its quantities start at
    // zero.
    if (e.locate(chaveInsumo(), valoresChave(chave))) {
        e.edit();
    } else {
        e.append();
        e.fieldByName(tb_empreendimento::empr_nr_codigo)->setAsInteger(doc.Codigo());
        copiarColunas(e, origem,
            {tb_fonte::font_sg_fonte, tb_insumo::insu_nr_codigo, tb_insumo::insu_tx_descricao,
                tb_insumo::insu_sg_unidade, tb_insumo::insu_tx_responsavel,
                tb_empreendimento_insumo::insu_vl_custo_unitario,
                tb_empreendimento_insumo::insu_vl_custo_produtivo,
                tb_empreendimento_insumo::insu_vl_custo_improdutivo});
        e.fieldByName(tb_insumo::insu_dt_ult_revisao)->setAsDateTime(QDateTime::currentDateTime());
        // The type comes from the caller (the summary row's or the input's own), not from the
        // source input row; a null QChar is stored as an empty string.
        e.fieldByName(tb_empreendimento_insumo::insu_in_tipo)
            ->setAsString(tipo.isNull() ? QString() : QString(tipo));
        for (QLatin1String q :
            {tb_empreendimento_insumo::insu_qn_total, tb_composicao_resumo::insu_qn_produtiva,
                tb_composicao_resumo::insu_qn_improdutiva})
            e.fieldByName(q)->setAsFloat(0);
    }
    totalizarInsumo(e, encargo);
    e.post();

    // The work's input row is located by the same source and code key as the undertaking's row.
    data::ClientDataSet &o = *c.cdsEmpreendimentoObraInsumo;
    if (o.locate(chaveInsumo(), valoresChave(chave))) {
        o.edit();
    } else {
        o.append();
        o.fieldByName(tb_empreendimento::empr_nr_codigo)->setAsInteger(doc.Codigo());
        o.fieldByName(tb_empreendimento_obra::obra_nr_codigo)->setAsInteger(doc.ObraAtual());
        o.fieldByName(tb_fonte::font_sg_fonte)->setAsString(chave.fonte);
        o.fieldByName(tb_insumo::insu_nr_codigo)->setAsInteger(chave.codigo);
        for (QLatin1String q :
            {tb_empreendimento_insumo::insu_qn_total, tb_composicao_resumo::insu_qn_produtiva,
                tb_composicao_resumo::insu_qn_improdutiva})
            o.fieldByName(q)->setAsFloat(0);
    }
    // Descriptive and cost columns are taken from the undertaking's row just posted, so the work's
    // row matches it even when the work's row already existed.
    for (QLatin1String coluna : {tb_insumo::insu_tx_descricao, tb_insumo::insu_sg_unidade,
             tb_empreendimento_insumo::insu_in_tipo,
             tb_empreendimento_insumo::insu_vl_custo_unitario,
             tb_empreendimento_insumo::insu_vl_custo_produtivo,
             tb_empreendimento_insumo::insu_vl_custo_improdutivo})
        o.fieldByName(coluna)->setValue(e.fieldByName(coluna)->value());
    // SomarQuantidadesDoResumo combines the row's current quantities with the imported row's
    // quantity and the per-unit quantities. Without per-unit quantities, the stored quantities
    // stay as they are and only the total is recomputed.
    if (porUnidade) {
        const QuantidadesInsumo q
            = SomarQuantidadesDoResumo(quantidadesDe(o), quantidade, *porUnidade);
        data::GravarArredondado(*o.fieldByName(tb_empreendimento_insumo::insu_qn_total), q.total);
        data::GravarArredondado(
            *o.fieldByName(tb_composicao_resumo::insu_qn_produtiva), q.produtiva);
        data::GravarArredondado(
            *o.fieldByName(tb_composicao_resumo::insu_qn_improdutiva), q.improdutiva);
    }
    // The total is recomputed after the quantities change, since it depends on them.
    totalizarInsumo(o, encargo);
    o.post();
}

bool PlanilhasOrcamento::ImportarServicoEmpreendimento(
    const FonteImportacao &fonte, const ChaveItem &servico)
{
    // The BDI sheet is calculated first, so that PercentualBDI is current when the sale prices of
    // a new service are set below.
    doc.Custos().CalcularPlanilhaBDI();
    data::ClientDataSet &s = *c.cdsEmpreendimentoServico;
    data::ClientDataSet &so = *c.cdsEmpreendimentoObraServico;
    // Returns false when both the undertaking and the work already have the service. It returns
    // true only when the undertaking's service row was created here; adding just the work's row
    // still returns false.
    const bool noEmpreendimento = s.locate(chaveServico(), valoresChave(servico));
    const QString chaveObra = tb_fonte::font_sg_fonte + u';' + tb_servico::serv_nr_codigo;
    if (noEmpreendimento && so.locate(chaveObra, valoresChave(servico)))
        return false;
    // Only a source that has a composition for the service lets anything be added, not even the
    // work's row.
    const QList<LinhaFonte> composicao = fonte.Composicao(servico);
    if (composicao.isEmpty())
        return false;
    // The guard lives until the method returns, so it covers every append and post below.
    const auto silencio = doc.silenciar();
    bool novo = false;
    if (!noEmpreendimento) {
        s.append();
        s.fieldByName(tb_empreendimento::empr_nr_codigo)->setAsInteger(doc.Codigo());
        copiarColunas(s, fonte.Servico(servico), ColunasServico);
        s.fieldByName(tb_empreendimento_servico::serv_dt_incorporacao)
            ->setAsDateTime(QDateTime::currentDateTime());
        // The third argument is true unless the service's source is among the static bases,
        // compared case-insensitively.
        gravarPrecos(s,
            PrecosDeVenda(custosDoServico(s), doc.PercentualBDI(),
                !doc.BasesEstaticas().contains(servico.fonte, Qt::CaseInsensitive)));
        s.post();
        // Composition and summary rows are appended the same way, each with its own column list.
        // The summary rows come from fonte.Resumo.
        for (const auto &[linhas, ds, colunas] :
            {std::tuple(composicao, c.cdsEmpreendimentoComposicao, &ColunasComposicao),
                std::tuple(
                    fonte.Resumo(servico), c.cdsEmpreendimentoComposicaoResumo, &ColunasResumo)}) {
            for (const LinhaFonte &linha : linhas) {
                ds->append();
                ds->fieldByName(tb_empreendimento::empr_nr_codigo)->setAsInteger(doc.Codigo());
                copiarColunas(*ds, linha, *colunas);
                ds->post();
            }
        }
        novo = true;
    }
    // The work's service row copies its columns from the undertaking's row, whether that row was
    // found or just appended.
    if (!so.locate(chaveObra, valoresChave(servico))) {
        so.append();
        so.fieldByName(tb_empreendimento::empr_nr_codigo)->setAsInteger(doc.Codigo());
        so.fieldByName(tb_empreendimento_obra::obra_nr_codigo)->setAsInteger(doc.ObraAtual());
        for (QLatin1String coluna :
            {tb_fonte::font_sg_fonte, tb_servico::serv_nr_codigo, tb_servico::serv_tx_descricao,
                tb_servico::serv_sg_unidade, tb_empreendimento_servico::serv_vl_custo_unitario})
            so.fieldByName(coluna)->setValue(s.fieldByName(coluna)->value());
        so.post();
    }
    return novo;
}

// Steps before the row itself: the service (and, when brought anew, its inputs with the row's
// quantity) or the input the row prices.
void PlanilhasOrcamento::trazerItemDaLinha(const FonteImportacao &fonte, const LinhaFonte &linha)
{
    // For input rows too the code is read from serv_nr_codigo, the row's item code column.
    const ChaveItem chave {
        linha.texto(tb_fonte::font_sg_fonte), int(linha.inteiro(tb_servico::serv_nr_codigo))};
    // ItemTrazidoPelaLinha chooses from the row's item kind, its source, its service/input flag
    // and the source's pending-import flag.
    switch (ItemTrazidoPelaLinha(linha.texto(tb_empreendimento_obra_orca::orca_in_item),
        chave.fonte, linha.texto(tb_empreendimento_obra_orca::orca_in_serv_insu),
        fonte.ImportadoPendente())) {
    case ItemTrazido::Nenhum:
        return;
    case ItemTrazido::Insumo:
        // The row's quantity is the work's use of the input until the next calculation.
        if (const LinhaFonte insumo = fonte.Insumo(chave); insumo.valida()) {
            const QString tipo = insumo.texto(tb_empreendimento_insumo::insu_in_tipo);
            // Per-unit quantities {1, 0, 0} make the row's own quantity the input's quantity.
            atualizarInsumosImportados(insumo, tipo.isEmpty() ? QChar() : tipo.at(0),
                linha.numero(tb_empreendimento_obra_orca::orca_qn_quantidade),
                QuantidadesInsumo {1, 0, 0});
        }
        return;
    case ItemTrazido::Servico:
        break;
    }
    // Composition inputs are added only for a service newly brought into the undertaking. A
    // service already there adds nothing to the inputs.
    if (!ImportarServicoEmpreendimento(fonte, chave))
        return;
    const double q = linha.numero(tb_empreendimento_obra_orca::orca_qn_quantidade);
    // Each summary row names its input by its own source and code. Inputs absent from the source
    // are skipped, and the type is the summary row's comp_in_insumo.
    for (const LinhaFonte &resumo : fonte.Resumo(chave)) {
        const LinhaFonte insumo
            = fonte.Insumo({resumo.texto(tb_composicao_resumo::font_sg_fonte_insu),
                int(resumo.inteiro(tb_insumo::insu_nr_codigo))});
        if (!insumo.valida())
            continue;
        const QString tipo = resumo.texto(tb_composicao::comp_in_insumo);
        atualizarInsumosImportados(insumo, tipo.isEmpty() ? QChar() : tipo.at(0), q,
            QuantidadesInsumo {resumo.numero(tb_composicao_resumo::insu_qn_quantidade),
                resumo.numero(tb_composicao_resumo::insu_qn_produtiva),
                resumo.numero(tb_composicao_resumo::insu_qn_improdutiva)});
    }
}

// --- mode 'O'

void PlanilhasOrcamento::ImportarObra(const FonteImportacao &fonte)
{
    // Thrown before any work is inserted, so a missing work changes nothing.
    if (!fonte.Obra().valida())
        throw Erro(QStringLiteral("A obra escolhida não foi encontrada na origem da importação."));
    doc.Custos().CalcularPlanilhaBDI();
    data::ClientDataSet &obras = *c.cdsObra;
    // InserirObra returns the new work's number; the copies that follow write to the work row it
    // leaves current on cdsObra, which is then posted.
    const int nova = doc.InserirObra();
    // The work's validations judge the periods as if typed.
    copiarColunas(obras, fonte.Obra(),
        {tb_empreendimento_obra::obra_tx_descricao,
            tb_empreendimento_obra::obra_nr_periodo_cronograma,
            tb_empreendimento_obra::obra_nr_periodo_inicio,
            tb_empreendimento_obra::obra_tx_observacao});
    // Only a first work (number 1) takes the address columns.
    if (nova == 1) {
        copiarColunas(obras, fonte.Obra(),
            {tb_empreendimento_obra::obra_tx_endereco, tb_empreendimento_obra::obra_tx_bairro,
                tb_empreendimento_obra::obra_sg_estado, tb_empreendimento_obra::obra_tx_municipio,
                tb_empreendimento_obra::obra_tx_povoado});
    }
    obras.post();
    // For each row, its service or input is brought in before the row is appended. Every copyable
    // column comes from the source, then the undertaking code and the new work's number override
    // the source's.
    doc.EmLote([&] {
        data::ClientDataSet &orc = *c.cdsOrcamento;
        for (const LinhaFonte &linha : fonte.Linhas()) {
            trazerItemDaLinha(fonte, linha);
            orc.append();
            copiarValores(orc, linha);
            orc.fieldByName(tb_empreendimento::empr_nr_codigo)->setAsInteger(doc.Codigo());
            orc.fieldByName(tb_empreendimento_obra::obra_nr_codigo)->setAsInteger(nova);
            orc.post();
        }
        orc.first();
    });
    // The mirror is read after the batch; the sheet is recalculated only when no values are
    // omitted.
    doc.LerEspelho();
    if (!doc.ValoresOmitidos())
        doc.Recalcular(Mudanca::Planilha);
}

// --- mode 'I'

void PlanilhasOrcamento::ImportarItens(const FonteImportacao &fonte, const QStringList &itens)
{
    // Work number 0 means no work is chosen.
    if (doc.ObraAtual() == 0)
        throw Erro(QStringLiteral("Escolha a obra que receberá os itens importados."));
    doc.Custos().CalcularPlanilhaBDI();
    // Items are looked up by their numbers, and numbers the source lacks are skipped. Only
    // bringing the item runs under the guard; the row copy happens outside it.
    for (const QString &numero : itens) {
        const LinhaFonte linha = fonte.Linha(numero);
        if (!linha.valida())
            continue;
        {
            const auto silencio = doc.silenciar();
            trazerItemDaLinha(fonte, linha);
        }
        copiarItemImportado(linha);
    }
}

// The row appended after the work's last row, placed at its source level as deep as the sheet
// allows, then filled as the user would type it: the sheet's code validation and post price it.
// A row the sheet leaves at level 1 heads the rows imported after it: a group there, it takes
// only the description.
void PlanilhasOrcamento::copiarItemImportado(const LinhaFonte &linha)
{
    data::ClientDataSet &orc = *c.cdsOrcamento;
    // A pending edit on the sheet is settled before the sheet is read and the new row appended.
    orc.checkBrowseMode();
    // The new row's id is the one after the largest row code on the sheet.
    const int id = CodigoLinhaSeguinte(MaiorCodigoLinha(orc));
    // The level comes from the source item number; a non-empty warning from the append is thrown
    // as an error.
    const ResultadoPlanilha r = AnexarLinhaImportada(LerPlanilha(orc), {QString(), true, false, id},
        NivelDaLinhaImportada(linha.texto(tb_empreendimento_obra_orca::orca_nr_item)));
    if (!r.aviso.isEmpty())
        throw Erro(r.aviso);
    const QString numero = anexarGrupoNovo(r, id);
    IrParaLinha(orc, id);
    orc.edit();
    orc.fieldByName(tb_empreendimento_obra_orca::orca_tx_descricao)
        ->setAsString(linha.texto(tb_empreendimento_obra_orca::orca_tx_descricao));
    // Groups, and rows placed at level 1, keep only the description. Other rows get source, code
    // and quantities.
    if (linha.texto(tb_empreendimento_obra_orca::orca_in_item) != QLatin1String("G")
        && NivelItem(numero) > 1) {
        preencherLinhaImportada(linha);
        // The single quantity is written before the quantity, after the item fields are set.
        orc.fieldByName(tb_empreendimento_obra_orca::orca_qn_quantidade_unico)
            ->setValue(linha.valor(tb_empreendimento_obra_orca::orca_qn_quantidade_unico));
        orc.fieldByName(tb_empreendimento_obra_orca::orca_qn_quantidade)
            ->setValue(linha.valor(tb_empreendimento_obra_orca::orca_qn_quantidade));
    }
    orc.post();
}

// An item's source and code set as typed (the validation fills description, unit and cost); a
// code the validation cannot resolve, or a row without one, is free text with the source's
// description, unit and cost price.
void PlanilhasOrcamento::preencherLinhaImportada(const LinhaFonte &linha)
{
    data::ClientDataSet &orc = *c.cdsOrcamento;
    const auto textoLivre = [&orc, &linha] {
        for (QLatin1String coluna : {tb_fonte::font_sg_fonte,
                 tb_empreendimento_obra_orca::orca_in_serv_insu, tb_servico::serv_nr_codigo})
            orc.fieldByName(coluna)->clear();
        orc.fieldByName(tb_empreendimento_obra_orca::orca_tx_descricao)
            ->setAsString(linha.texto(tb_empreendimento_obra_orca::orca_tx_descricao));
        orc.fieldByName(tb_empreendimento_obra_orca::orca_sg_unidade)
            ->setAsString(linha.texto(tb_empreendimento_obra_orca::orca_sg_unidade));
        orc.fieldByName(tb_empreendimento_obra_orca::orca_vl_preco_custo)
            ->setAsFloat(linha.numero(tb_empreendimento_obra_orca::orca_vl_preco_custo));
    };
    // A blank source or a code of zero or less goes straight to free text.
    if (linha.texto(tb_fonte::font_sg_fonte).trimmed().isEmpty()
        || linha.inteiro(tb_servico::serv_nr_codigo) <= 0) {
        textoLivre();
        return;
    }
    // The description is cleared before the code is set, so a description present afterwards can
    // only have come from the code's validation.
    orc.fieldByName(tb_empreendimento_obra_orca::orca_tx_descricao)->clear();
    orc.fieldByName(tb_fonte::font_sg_fonte)->setAsString(linha.texto(tb_fonte::font_sg_fonte));
    // When the source row has no service/input flag column, the item is taken as a service.
    orc.fieldByName(tb_empreendimento_obra_orca::orca_in_serv_insu)
        ->setAsString(linha.temColuna(tb_empreendimento_obra_orca::orca_in_serv_insu)
                ? linha.texto(tb_empreendimento_obra_orca::orca_in_serv_insu)
                : QStringLiteral("S"));
    orc.fieldByName(tb_servico::serv_nr_codigo)
        ->setAsInteger(linha.inteiro(tb_servico::serv_nr_codigo));
    // An empty description means the code was not resolved. Otherwise the source's description
    // replaces the one the validation filled.
    if (orc.fieldByName(tb_empreendimento_obra_orca::orca_tx_descricao)->asString().isEmpty())
        textoLivre();
    else
        orc.fieldByName(tb_empreendimento_obra_orca::orca_tx_descricao)
            ->setAsString(linha.texto(tb_empreendimento_obra_orca::orca_tx_descricao));
}

} // namespace vosk::budget
