/*
 * Mirrors the undertaking's budget between its client datasets and the in-memory `Orcamento` used
 * by the calculation. Reading walks the works dataset and, while each work is current, reads the
 * rows and inputs its detail datasets then show, restoring the cursors afterwards. Writing takes a
 * before and an after copy and posts only the fields that differ, matching inputs by position and
 * budget rows by their code. The `Campos*` structs look each field up once per batch and then read
 * or write whatever record is current. `LinhaComoGravada` and `InsumoComoGravado` bring figures to
 * the precision the fields store, so a later comparison against a fresh read finds no spurious
 * differences.
 */
#include "client/budget/EspelhoOrcamento.h"

#include "client/budget/ConjuntosEmpreendimento.h"
#include "client/budget/calc/Frete.h"
#include "client/data/CampoArredondado.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ControlesDesligados.h"
#include "client/data/Valores.h"
#include "client/tabelas/TbComposicaoResumo.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbEmpreendimentoInsumo.h"
#include "client/tabelas/TbEmpreendimentoObra.h"
#include "client/tabelas/TbEmpreendimentoObraOrca.h"
#include "client/tabelas/TbEmpreendimentoServico.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbInsumo.h"
#include "client/tabelas/TbInsumoFrete.h"
#include "client/tabelas/TbServico.h"
#include "core/Decimal.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <functional>

namespace vosk::budget {

using data::ClientDataSet;
using data::Field;

namespace {

// A figure read once: empty, or its value.
std::optional<double> opcional(const Field *f)
{
    // A null value gives no value rather than 0, so callers can tell an empty cell from a stored
    // zero.
    const packet::Value v = f->value();
    if (packet::isNull(v))
        return std::nullopt;
    return data::paraDouble(v);
}

// Only the first character counts; an empty field gives a null QChar, which callers test with
// isNull() to mean "no letter".
QChar letra(const Field *f)
{
    const QString s = f->asString();
    return s.isEmpty() ? QChar() : s.at(0);
}

// Values closer than 1e-9 count as equal: 10.0 and 10.0000000001 never cause a write.
bool diferente(double a, double b)
{
    return std::abs(a - b) > 1e-9;
}

// Two empties are equal, but empty and 0 differ because has_value() differs, so an optional
// quantity going from empty to 0 is written.
bool diferente(const std::optional<double> &a, const std::optional<double> &b)
{
    return a.has_value() != b.has_value() || (a && diferente(*a, *b));
}

// Every money or quantity write goes through GravarArredondado, so the stored value is the rounded
// one.
void escrever(Field *f, double v)
{
    data::GravarArredondado(*f, v);
}

// No value clears the field instead of storing a zero.
void escrever(Field *f, const std::optional<double> &v)
{
    if (v)
        data::GravarArredondado(*f, *v);
    else
        f->clear();
}

// An empty text is stored as a cleared field, not as an empty string.
void escreverTexto(Field *f, const QString &v)
{
    if (v.isEmpty())
        f->clear();
    else
        f->setAsString(v);
}

// A null letter becomes an empty string and so clears the field.
void escreverLetra(Field *f, QChar v)
{
    escreverTexto(f, v.isNull() ? QString() : QString(v));
}

// The budget row's fields, found once per batch of rows.
struct CamposLinha
{
    // The source and item code come from the fields named after tb_fonte and tb_servico, not the
    // budget-row table.
    Field *codigo, *numero, *item, *servInsu, *fonte, *codigoItem, *unidade, *tipoValor,
        *quantidadeUnico, *quantidade, *precoCusto, *precoVenda, *bdi, *percentualCusto,
        *totalCustoUnico, *totalVendaUnico, *totalCusto, *totalVenda, *percentual, *precoCustoLici,
        *precoVendaLici, *totalCustoLici, *totalVendaLici, *descricao, *identacao;

    // Looking fields up by name once lets ler() and escreverDiferencas() run per record without
    // name lookups; the pointers then serve whichever record is current.
    explicit CamposLinha(const ClientDataSet &ds)
    {
        const auto f = [&ds](const QString &nome) { return ds.fieldByName(nome); };
        codigo = f(tb_empreendimento_obra_orca::orca_nr_codigo);
        numero = f(tb_empreendimento_obra_orca::orca_nr_item);
        item = f(tb_empreendimento_obra_orca::orca_in_item);
        servInsu = f(tb_empreendimento_obra_orca::orca_in_serv_insu);
        fonte = f(tb_fonte::font_sg_fonte);
        codigoItem = f(tb_servico::serv_nr_codigo);
        unidade = f(tb_empreendimento_obra_orca::orca_sg_unidade);
        tipoValor = f(tb_empreendimento_obra_orca::orca_in_tipo_valor);
        quantidadeUnico = f(tb_empreendimento_obra_orca::orca_qn_quantidade_unico);
        quantidade = f(tb_empreendimento_obra_orca::orca_qn_quantidade);
        precoCusto = f(tb_empreendimento_obra_orca::orca_vl_preco_custo);
        precoVenda = f(tb_empreendimento_obra_orca::orca_vl_preco_venda);
        bdi = f(tb_empreendimento_obra_orca::orca_pr_bdi);
        percentualCusto = f(tb_empreendimento_obra_orca::orca_pr_bdi_lici);
        totalCustoUnico = f(tb_empreendimento_obra_orca::orca_vl_total_custo_unico);
        totalVendaUnico = f(tb_empreendimento_obra_orca::orca_vl_total_venda_unico);
        totalCusto = f(tb_empreendimento_obra_orca::orca_vl_total_custo);
        totalVenda = f(tb_empreendimento_obra_orca::orca_vl_total_venda);
        percentual = f(tb_empreendimento_obra_orca::orca_pr_item);
        precoCustoLici = f(tb_empreendimento_obra_orca::orca_vl_preco_custo_lici);
        precoVendaLici = f(tb_empreendimento_obra_orca::orca_vl_preco_venda_lici);
        totalCustoLici = f(tb_empreendimento_obra_orca::orca_vl_total_custo_lici);
        totalVendaLici = f(tb_empreendimento_obra_orca::orca_vl_total_venda_lici);
        descricao = f(tb_empreendimento_obra_orca::orca_tx_descricao);
        identacao = f(tb_empreendimento_obra_orca::orca_in_identacao);
    }

    // Reads the current record into a row. A row is a group only when the item field is exactly
    // "G"; an empty value type falls back to ValorPadrao.
    LinhaOrcamento ler() const
    {
        LinhaOrcamento l;
        l.codigo = int(codigo->asInteger());
        l.numero = numero->asString();
        l.grupo = item->asString() == QLatin1String("G");
        l.servicoInsumo = letra(servInsu);
        l.fonte = fonte->asString();
        l.codigoItem = int(codigoItem->asInteger());
        l.unidade = unidade->asString();
        const QChar tipo = letra(tipoValor);
        l.tipoValor = tipo.isNull() ? ValorPadrao : tipo;
        l.quantidadeUnico = opcional(quantidadeUnico);
        l.quantidade = opcional(quantidade);
        // The figures a priced row holds, each read once (an empty one counts as 0).
        bool vazia = false;
        // Each priced figure goes through opcional once; any empty one marks the row, and the
        // empty figure is taken as 0. bdi, percentualCusto and the "Lici" figures use asFloat and
        // never mark the row.
        const auto figura = [&vazia](const Field *f) {
            const std::optional<double> v = opcional(f);
            vazia = vazia || !v;
            return v.value_or(0);
        };
        l.precoCusto = figura(precoCusto);
        l.precoVenda = figura(precoVenda);
        l.bdi = bdi->asFloat();
        l.percentualCusto = percentualCusto->asFloat();
        l.totalCustoUnico = figura(totalCustoUnico);
        l.totalVendaUnico = figura(totalVendaUnico);
        l.totalCusto = figura(totalCusto);
        l.totalVenda = figura(totalVenda);
        l.percentual = figura(percentual);
        l.precoCustoLici = precoCustoLici->asFloat();
        l.precoVendaLici = precoVendaLici->asFloat();
        l.totalCustoLici = totalCustoLici->asFloat();
        l.totalVendaLici = totalVendaLici->asFloat();
        l.descricao = descricao->asString();
        l.identacao = letra(identacao);
        // Only items are marked: a group's empty unit prices are its normal state, since
        // escreverDiferencas clears them. An item with an empty precoCusto reads it as 0 with
        // figurasVazias true, and LinhaAEscrever then writes it even when unchanged.
        l.figurasVazias = !l.grupo && vazia;
        return l;
    }

    // `a` is the row as the record holds it, `d` the row to store; only differing fields are
    // touched. The caller puts the record in edit and posts it.
    void escreverDiferencas(const LinhaOrcamento &a, const LinhaOrcamento &d) const
    {
        if (a.numero != d.numero)
            numero->setAsString(d.numero);
        // Also written when the field is null, so a row that has never had the field set gets "G"
        // or "I" even when grupo already matches.
        if (a.grupo != d.grupo || item->isNull())
            item->setAsString(d.grupo ? QStringLiteral("G") : QStringLiteral("I"));
        if (a.servicoInsumo != d.servicoInsumo)
            escreverLetra(servInsu, d.servicoInsumo);
        if (a.fonte != d.fonte)
            escreverTexto(fonte, d.fonte);
        if (a.codigoItem != d.codigoItem) {
            // A code of 0 or below means no item and clears the field.
            if (d.codigoItem > 0)
                codigoItem->setAsInteger(d.codigoItem);
            else
                codigoItem->clear();
        }
        if (a.unidade != d.unidade)
            escreverTexto(unidade, d.unidade);
        if (a.descricao != d.descricao)
            escreverTexto(descricao, d.descricao);
        if (a.identacao != d.identacao)
            escreverLetra(identacao, d.identacao);
        if (a.tipoValor != d.tipoValor)
            escreverLetra(tipoValor, d.tipoValor);
        if (diferente(a.quantidadeUnico, d.quantidadeUnico))
            escrever(quantidadeUnico, d.quantidadeUnico);
        if (diferente(a.quantidade, d.quantidade))
            escrever(quantidade, d.quantidade);
        // Money figures outside the item's own figures are written only on a real difference,
        // never just because the cell is empty.
        const auto dinheiro = [](Field *f, double antes, double depois) {
            if (diferente(antes, depois))
                escrever(f, depois);
        };
        // An item's own figures: an empty cell computed as zero shows the zero.
        const auto figura = [item = !d.grupo](Field *f, double antes, double depois) {
            // For an item, an empty cell is written even when the values match, so a figure read
            // as 0 from an empty cell shows that 0.
            if ((item && f->isNull()) || diferente(antes, depois))
                escrever(f, depois);
        };
        // A group shows no unit price: cleared, not zero.
        if (d.grupo) {
            // Cleared only when not already null, to avoid touching an unchanged field.
            if (!precoCusto->isNull())
                precoCusto->clear();
            if (!precoVenda->isNull())
                precoVenda->clear();
        } else {
            figura(precoCusto, a.precoCusto, d.precoCusto);
            figura(precoVenda, a.precoVenda, d.precoVenda);
        }
        // bdi, percentualCusto and the "Lici" figures are not counted as empty by ler(), so an
        // empty cell here is not forced.
        dinheiro(bdi, a.bdi, d.bdi);
        dinheiro(percentualCusto, a.percentualCusto, d.percentualCusto);
        figura(totalCustoUnico, a.totalCustoUnico, d.totalCustoUnico);
        figura(totalVendaUnico, a.totalVendaUnico, d.totalVendaUnico);
        figura(totalCusto, a.totalCusto, d.totalCusto);
        figura(totalVenda, a.totalVenda, d.totalVenda);
        figura(percentual, a.percentual, d.percentual);
        dinheiro(precoCustoLici, a.precoCustoLici, d.precoCustoLici);
        dinheiro(precoVendaLici, a.precoVendaLici, d.precoVendaLici);
        dinheiro(totalCustoLici, a.totalCustoLici, d.totalCustoLici);
        dinheiro(totalVendaLici, a.totalVendaLici, d.totalVendaLici);
    }
};

// The input row's fields, looked up once per dataset; the productive and unproductive quantities
// use names from tb_composicao_resumo.
struct CamposInsumo
{
    Field *fonte, *codigo, *tipo, *quantidade, *custo, *qProdutiva, *cProdutivo, *qImprodutiva,
        *cImprodutivo, *total, *percentual;

    explicit CamposInsumo(const ClientDataSet &ds)
    {
        const auto f = [&ds](const QString &nome) { return ds.fieldByName(nome); };
        fonte = f(tb_fonte::font_sg_fonte);
        codigo = f(tb_insumo::insu_nr_codigo);
        tipo = f(tb_empreendimento_insumo::insu_in_tipo);
        quantidade = f(tb_empreendimento_insumo::insu_qn_total);
        custo = f(tb_empreendimento_insumo::insu_vl_custo_unitario);
        qProdutiva = f(tb_composicao_resumo::insu_qn_produtiva);
        cProdutivo = f(tb_empreendimento_insumo::insu_vl_custo_produtivo);
        qImprodutiva = f(tb_composicao_resumo::insu_qn_improdutiva);
        cImprodutivo = f(tb_empreendimento_insumo::insu_vl_custo_improdutivo);
        total = f(tb_empreendimento_insumo::insu_vl_total);
        percentual = f(tb_empreendimento_insumo::insu_pr_total);
    }

    // Reads the current record; the figures come through asFloat.
    InsumoOrcamento ler() const
    {
        InsumoOrcamento i;
        i.fonte = fonte->asString();
        i.codigo = int(codigo->asInteger());
        i.tipo = letra(tipo);
        i.quantidade = quantidade->asFloat();
        i.custoUnitario = custo->asFloat();
        i.quantidadeProdutiva = qProdutiva->asFloat();
        i.custoProdutivo = cProdutivo->asFloat();
        i.quantidadeImprodutiva = qImprodutiva->asFloat();
        i.custoImprodutivo = cImprodutivo->asFloat();
        i.total = total->asFloat();
        i.percentual = percentual->asFloat();
        return i;
    }
};

// The category totals of the undertaking (`empr`) or of a work (`obra`).
struct CamposCategorias
{
    // Each field name is the prefix joined directly to the suffix, so one struct serves both the
    // record and a work.
    Field *equipamento, *material, *maoDeObra, *encargoSocial, *terceiro, *outros;

    CamposCategorias(const ClientDataSet &ds, const QString &prefixo)
    {
        const auto f
            = [&](const char *nome) { return ds.fieldByName(prefixo + QLatin1String(nome)); };
        equipamento = f("_vl_total_equipamento");
        material = f("_vl_total_material");
        maoDeObra = f("_vl_total_maodeobra");
        encargoSocial = f("_vl_total_encargosocial");
        terceiro = f("_vl_total_terceiro");
        outros = f("_vl_total_outros");
    }

    // The total has no field of its own: it is the sum of the six categories, e.g. 100 + 50 + 30 +
    // 20 + 0 + 0 gives 200.
    TotaisCategoria ler() const
    {
        TotaisCategoria t;
        t.equipamento = equipamento->asFloat();
        t.material = material->asFloat();
        t.maoDeObra = maoDeObra->asFloat();
        t.encargoSocial = encargoSocial->asFloat();
        t.terceiro = terceiro->asFloat();
        t.outros = outros->asFloat();
        t.total
            = t.equipamento + t.material + t.maoDeObra + t.encargoSocial + t.terceiro + t.outros;
        return t;
    }

    // Each category is written when it differs or its cell is empty; the derived total is never
    // written.
    void escrever(const TotaisCategoria &a, const TotaisCategoria &d) const
    {
        const std::pair<Field *, std::pair<double, double>> pares[] = {
            {equipamento, {a.equipamento, d.equipamento}},
            {material, {a.material, d.material}},
            {maoDeObra, {a.maoDeObra, d.maoDeObra}},
            {encargoSocial, {a.encargoSocial, d.encargoSocial}},
            {terceiro, {a.terceiro, d.terceiro}},
            {outros, {a.outros, d.outros}},
        };
        for (const auto &[campo, valores] : pares) {
            if (diferente(valores.first, valores.second) || campo->isNull())
                data::GravarArredondado(*campo, valores.second);
        }
    }
};

// Reads one figure of the current record through asFloat.
double valor(const ClientDataSet &ds, const QString &campo)
{
    return ds.fieldByName(campo)->asFloat();
}

// Sets a money field when its value differs (or is empty).
void ajustar(const ClientDataSet &ds, const QString &campo, double antes, double depois)
{
    // Writing an empty field even when the values match fills a cell that was read as 0 with the
    // computed 0.
    Field *f = ds.fieldByName(campo);
    if (diferente(antes, depois) || f->isNull())
        data::GravarArredondado(*f, depois);
}

void editar(ClientDataSet &ds)
{
    // Only Browse moves into edit, so calls made while a record is already being edited or
    // inserted leave that state as it is.
    if (ds.state() == data::DataSetState::Browse)
        ds.edit();
}

// An inactive dataset gives an empty list; otherwise one entry per record, in position order.
QList<InsumoOrcamento> lerInsumos(ClientDataSet &ds)
{
    QList<InsumoOrcamento> insumos;
    if (!ds.active())
        return insumos;
    const CamposInsumo campos(ds);
    insumos.reserve(ds.recordCount());
    for (int r = 0; r < ds.recordCount(); ++r)
        ds.withRecord(r, [&] { insumos.append(campos.ler()); });
    return insumos;
}

// Inputs are matched by position: when `antes` doesn't have one entry per record, or `depois`
// differs in size from `antes`, nothing is written.
void escreverInsumos(
    ClientDataSet &ds, const QList<InsumoOrcamento> &antes, const QList<InsumoOrcamento> &depois)
{
    if (!ds.active() || antes.size() != ds.recordCount() || depois.size() != antes.size())
        return;
    const CamposInsumo campos(ds);
    const int atual = ds.recNo();
    // Views are kept still while the cursor moves row by row and are told once when this goes out
    // of scope.
    data::ControlesDesligados desligados(ds);
    for (int r = 0; r < ds.recordCount(); ++r) {
        const InsumoOrcamento &a = antes.at(r);
        const InsumoOrcamento &d = depois.at(r);
        // Only the total and percentage are compared and written; a row whose other figures
        // changed but whose total and percentage did not is skipped.
        if (!diferente(a.total, d.total) && !diferente(a.percentual, d.percentual))
            continue;
        // setRecNo is 1-based, hence r + 1.
        ds.setRecNo(r + 1);
        ds.edit();
        data::GravarArredondado(*campos.total, d.total);
        data::GravarArredondado(*campos.percentual, d.percentual);
        ds.post();
    }
    // An empty dataset has no position worth restoring, so the cursor goes back only for a
    // positive record number.
    if (atual > 0)
        ds.setRecNo(atual);
}

// Reads every freight pair, with its two inputs, work and budget row, and the cost of each side
// from the sheet's own cost fields or else from the undertaking's inputs.
QList<ParFrete> paresFrete(ClientDataSet &ds, const QHash<ChaveItem, LadoFrete> &proprios)
{
    QList<ParFrete> pares;
    if (!ds.active())
        return pares;
    for (int r = 0; r < ds.recordCount(); ++r) {
        ds.withRecord(r, [&] {
            const auto f = [&ds](const QString &nome) { return ds.fieldByName(nome); };
            ParFrete p;
            p.insumo1 = {f(tb_insumo_frete::font_sg_fonte_1)->asString(),
                int(f(tb_insumo_frete::insu_nr_codigo_1)->asInteger())};
            p.insumo2 = {f(tb_insumo_frete::font_sg_fonte_2)->asString(),
                int(f(tb_insumo_frete::insu_nr_codigo_2)->asInteger())};
            p.obra = int(f(tb_empreendimento_obra::obra_nr_codigo)->asInteger());
            p.linhaOrcamento = int(f(tb_empreendimento_obra_orca::orca_nr_codigo)->asInteger());
            // The sheet's own costs when it computes them (the undertaking window: the
            // undertaking's cost of the input, else its price at the reference period).
            const Field *custo1 = ds.findField(QStringLiteral("Custo1"));
            const Field *custo2 = ds.findField(QStringLiteral("Custo2"));
            // Only when both cost fields exist; an empty one leaves that side's cost as the pair's
            // default.
            if (custo1 && custo2) {
                if (!custo1->isNull())
                    p.custo1 = custo1->asFloat();
                if (!custo2->isNull())
                    p.custo2 = custo2->asFloat();
            } else { // the undertaking's own inputs only: this copy asks no price base
                // Looked up among the undertaking's inputs keyed by trimmed source and code; an
                // input not among them leaves that side's cost as the default.
                if (const std::optional<LadoFrete> l = LadoDoFrete(p.insumo1, proprios))
                    p.custo1 = l->custo;
                if (const std::optional<LadoFrete> l = LadoDoFrete(p.insumo2, proprios))
                    p.custo2 = l->custo;
            }
            pares.append(p);
        });
    }
    return pares;
}

// The record must already be in edit. A multiplier is written only when `d` has one and the field
// is empty or holds another value; a missing multiplier in `d` never clears it.
void escreverObra(ClientDataSet &cdsObra, const ObraOrcamento &a, const ObraOrcamento &d)
{
    Field *fator = cdsObra.fieldByName(tb_empreendimento_obra::obra_nr_fator_multiplicador);
    if (d.fator && (fator->isNull() || fator->asInteger() != *d.fator))
        fator->setAsInteger(*d.fator);
    ajustar(cdsObra, tb_empreendimento_obra::obra_vl_custo_bruto, a.custoBruto, d.custoBruto);
    ajustar(cdsObra, tb_empreendimento_obra::obra_vl_custo_direto_unico, a.custoDiretoUnico,
        d.custoDiretoUnico);
    ajustar(cdsObra, tb_empreendimento_obra::obra_vl_faturamento_unicio, a.faturamentoUnico,
        d.faturamentoUnico);
    ajustar(cdsObra, tb_empreendimento_obra::obra_vl_custo_direto, a.custoDireto, d.custoDireto);
    ajustar(cdsObra, tb_empreendimento_obra::obra_vl_faturamento, a.faturamento, d.faturamento);
    ajustar(cdsObra, tb_empreendimento_obra::obra_pr_total, a.percentual, d.percentual);
    ajustar(cdsObra, tb_empreendimento_obra::obra_vl_custo_metro2, a.custoMetro2, d.custoMetro2);
    ajustar(cdsObra, tb_empreendimento_obra::obra_vl_preco_metro2, a.precoMetro2, d.precoMetro2);
    CamposCategorias(cdsObra, tb_empreendimento_obra::PrefixoCategorias)
        .escrever(a.categorias, d.categorias);
}

// Compares exactly the figures escreverObra writes; the code, area, rows and inputs are not part
// of it.
bool figurasObraIguais(const ObraOrcamento &a, const ObraOrcamento &d)
{
    return a.fator == d.fator && !diferente(a.custoBruto, d.custoBruto)
        && !diferente(a.custoDiretoUnico, d.custoDiretoUnico)
        && !diferente(a.faturamentoUnico, d.faturamentoUnico)
        && !diferente(a.custoDireto, d.custoDireto) && !diferente(a.faturamento, d.faturamento)
        && !diferente(a.percentual, d.percentual) && !diferente(a.custoMetro2, d.custoMetro2)
        && !diferente(a.precoMetro2, d.precoMetro2) && a.categorias == d.categorias;
}

// A change in the number of rows always counts; otherwise rows are compared pairwise by position.
bool linhasAEscrever(const QList<LinhaOrcamento> &antes, const QList<LinhaOrcamento> &depois)
{
    if (antes.size() != depois.size())
        return true;
    for (qsizetype i = 0; i < antes.size(); ++i) {
        if (LinhaAEscrever(antes.at(i), depois.at(i)))
            return true;
    }
    return false;
}

// The changed rows of the current work, each found by its code in one walk of the rows.
void escreverLinhas(
    ClientDataSet &orc, const QList<LinhaOrcamento> &antes, const QList<LinhaOrcamento> &depois)
{
    // antes[i] and depois[i] must be the same row; the map is keyed by the code in `depois`.
    QHash<int, int> alteradas; // row code -> position in the lists
    for (int i = 0; i < depois.size() && i < antes.size(); ++i) {
        if (LinhaAEscrever(antes.at(i), depois.at(i)))
            alteradas.insert(depois.at(i).codigo, i);
    }
    if (alteradas.isEmpty())
        return;
    const CamposLinha campos(orc);
    const auto escrever = [&] {
        // Each matching row is edited, posted and taken out of the map, so the walk stops as soon
        // as every changed row is written.
        for (int r = 0; r < orc.recordCount() && !alteradas.isEmpty(); ++r) {
            int cod = 0;
            // Only the code is read to test each record; the cursor moves only for a row to write.
            orc.withRecord(r, [&] { cod = int(campos.codigo->asInteger()); });
            const auto i = alteradas.constFind(cod);
            if (i == alteradas.constEnd())
                continue;
            orc.setRecNo(r + 1);
            orc.edit();
            campos.escreverDiferencas(antes.at(*i), depois.at(*i));
            orc.post();
            alteradas.erase(i);
        }
    };
    // The rows the sheet shows first; the display filter is lifted (the rows sorted again
    // twice) only for changed rows it hides.
    escrever();
    // Rows written in the first pass are already out of the map, so the unfiltered pass writes
    // only the rest. Without a filter, codes still left match no record and are dropped.
    if (alteradas.isEmpty() || !orc.filtered())
        return;
    orc.setFiltered(false);
    escrever();
    orc.setFiltered(true);
}

} // namespace

LinhaOrcamento LerLinhaOrcamento(const ClientDataSet &cdsOrcamento)
{
    return CamposLinha(cdsOrcamento).ler();
}

void EscreverLinhaOrcamento(
    ClientDataSet &cdsOrcamento, const LinhaOrcamento &antes, const LinhaOrcamento &depois)
{
    CamposLinha(cdsOrcamento).escreverDiferencas(antes, depois);
}

void EscreverLinhasObra(
    ClientDataSet &orc, const QList<LinhaOrcamento> &linhas, const QList<LinhaOrcamento> *atuais)
{
    // Rows are matched to `linhas` by code; with a repeated code the last entry wins.
    QHash<int, qsizetype> posicao;
    for (qsizetype i = 0; i < linhas.size(); ++i)
        posicao.insert(linhas.at(i).codigo, i);
    QList<LinhaOrcamento> antes, depois;
    QSet<int> excluidas;
    // `atuais`, when given, stands for the rows as the dataset holds them, saving a second read.
    const QList<LinhaOrcamento> lidas = atuais ? *atuais : LerLinhasObra(orc);
    for (const LinhaOrcamento &atual : lidas) {
        const auto i = posicao.constFind(atual.codigo);
        // A stored row whose code is not in `linhas` is deleted. Rows of `linhas` with no stored
        // row are not added here.
        if (i == posicao.constEnd()) {
            excluidas.insert(atual.codigo);
            continue;
        }
        antes.append(atual);
        depois.append(linhas.at(*i));
    }
    escreverLinhas(orc, antes, depois);
    if (excluidas.isEmpty())
        return;
    // The filter is lifted so hidden rows can be deleted too, and set back afterwards.
    const Field *codigo = orc.fieldByName(tb_empreendimento_obra_orca::orca_nr_codigo);
    const bool filtrado = orc.filtered();
    if (filtrado)
        orc.setFiltered(false);
    // Walking from the last record down keeps the positions still to visit valid as records are
    // deleted.
    for (int r = orc.recordCount(); r >= 1; --r) {
        int cod = 0;
        orc.withRecord(r - 1, [&] { cod = int(codigo->asInteger()); });
        if (!excluidas.contains(cod))
            continue;
        orc.setRecNo(r);
        orc.deleteRecord();
    }
    if (filtrado)
        orc.setFiltered(true);
}

// An inactive dataset gives no rows.
QList<LinhaOrcamento> LerLinhasObra(ClientDataSet &orc)
{
    QList<LinhaOrcamento> linhas;
    if (!orc.active())
        return linhas;
    const CamposLinha campos(orc);
    // The display filter is lifted (the rows sorted again twice) only when it hides a row: with
    // every row of the store in sight, the visible rows are all of them, in the same order.
    const data::RowStore *store = orc.rowStore();
    // With no row store the filter is taken as hiding nothing. Example: a store of 40 rows with 35
    // shown means rows are hidden, so the filter is lifted to read all 40.
    const bool oculta
        = orc.filtered() && store && qsizetype(store->order.size()) != orc.recordCount();
    if (!oculta) {
        linhas.reserve(orc.recordCount());
        for (int r = 0; r < orc.recordCount(); ++r)
            orc.withRecord(r, [&] { linhas.append(campos.ler()); });
        return linhas;
    }
    // The current row's code is kept to find it again after the filter changes; -1 marks an empty
    // dataset.
    const qint64 atual = orc.isEmpty() ? -1 : campos.codigo->asInteger();
    {
        // The inner block ends the quiet views only after the row has been located again, so views
        // are told once with the cursor back.
        data::ControlesDesligados desligados(orc);
        orc.setFiltered(false);
        linhas.reserve(orc.recordCount());
        for (int r = 0; r < orc.recordCount(); ++r)
            orc.withRecord(r, [&] { linhas.append(campos.ler()); });
        orc.setFiltered(true);
        if (atual >= 0)
            orc.locate(tb_empreendimento_obra_orca::orca_nr_codigo, {atual});
    }
    return linhas;
}

namespace {

// The current work with its inputs, its rows left to the caller.
ObraOrcamento lerObraSemLinhas(const ConjuntosEmpreendimento &c)
{
    // With no works, or an empty works dataset, the default work comes back with no code and no
    // inputs.
    ObraOrcamento o;
    const ClientDataSet &obra = *c.cdsObra;
    if (!obra.active() || obra.isEmpty())
        return o;
    o.codigo = int(obra.fieldByName(tb_empreendimento_obra::obra_nr_codigo)->asInteger());
    const Field *fator = obra.fieldByName(tb_empreendimento_obra::obra_nr_fator_multiplicador);
    // An empty multiplier leaves `fator` unset, which escreverObra then never writes back.
    if (!fator->isNull())
        o.fator = int(fator->asInteger());
    o.areaConstruida = valor(obra, tb_empreendimento_obra::obra_vl_area_construida);
    o.custoBruto = valor(obra, tb_empreendimento_obra::obra_vl_custo_bruto);
    o.custoDiretoUnico = valor(obra, tb_empreendimento_obra::obra_vl_custo_direto_unico);
    o.faturamentoUnico = valor(obra, tb_empreendimento_obra::obra_vl_faturamento_unicio);
    o.custoDireto = valor(obra, tb_empreendimento_obra::obra_vl_custo_direto);
    o.faturamento = valor(obra, tb_empreendimento_obra::obra_vl_faturamento);
    o.percentual = valor(obra, tb_empreendimento_obra::obra_pr_total);
    o.custoMetro2 = valor(obra, tb_empreendimento_obra::obra_vl_custo_metro2);
    o.precoMetro2 = valor(obra, tb_empreendimento_obra::obra_vl_preco_metro2);
    o.categorias = CamposCategorias(obra, tb_empreendimento_obra::PrefixoCategorias).ler();
    // The inputs are those the work input dataset shows now, so this needs the wanted work to be
    // current.
    o.insumos = lerInsumos(*c.cdsEmpreendimentoObraInsumo);
    return o;
}

// LerOrcamento: the rows of a work read by `linhas`.
Orcamento lerOrcamento(const ConjuntosEmpreendimento &c, double bdi,
    const std::function<QList<LinhaOrcamento>(int obra)> &linhas)
{
    // With no undertaking record only `bdi` is set; no works or inputs are read.
    Orcamento o;
    o.bdi = bdi;
    if (!c.cdsCadastro->active() || c.cdsCadastro->isEmpty())
        return o;
    LerFigurasEmpreendimento(c, o);
    o.insumos = lerInsumos(*c.cdsEmpreendimentoInsumo);
    QHash<ChaveItem, double> quantidades;
    QHash<ChaveItem, LadoFrete> proprios;
    for (const InsumoOrcamento &i : std::as_const(o.insumos)) {
        // Quantities are keyed by the source as read, while the own-input sides used for freight
        // costs are keyed by the trimmed source.
        quantidades.insert({i.fonte, i.codigo}, i.quantidade);
        proprios.insert({i.fonte.trimmed(), i.codigo}, {i.descricao, i.unidade, i.custoUnitario});
    }
    ClientDataSet &servicos = *c.cdsEmpreendimentoServico;
    if (servicos.active()) {
        const Field *fonte = servicos.fieldByName(tb_fonte::font_sg_fonte);
        const Field *codigo = servicos.fieldByName(tb_servico::serv_nr_codigo);
        const Field *custo
            = servicos.fieldByName(tb_empreendimento_servico::serv_vl_custo_unitario);
        for (int r = 0; r < servicos.recordCount(); ++r) {
            servicos.withRecord(r, [&] {
                // One unit cost per service of the undertaking, keyed by source and code.
                o.custoServicos.insert(
                    {fonte->asString(), int(codigo->asInteger())}, custo->asFloat());
            });
        }
    }
    const QList<ParFrete> pares = paresFrete(*c.cdsEmpreendimentoFrete, proprios);

    ClientDataSet &obras = *c.cdsObra;
    if (obras.active() && !obras.isEmpty()) {
        // Every view of the works and their rows still while they are walked, told once after
        // the works' cursor is back.
        data::ControlesDesligados insumos(*c.cdsEmpreendimentoObraInsumo);
        data::ControlesDesligados servicosObra(*c.cdsEmpreendimentoObraServico);
        data::ControlesDesligados cronograma(*c.cdsEmpreendimentoObraCronograma);
        data::ControlesDesligados d1(obras);
        data::ControlesDesligados d2(*c.cdsOrcamento);
        const int atual = obras.recNo();
        // Each work is made current in turn; its inputs are read through lerObraSemLinhas and its
        // rows through `linhas`, and its freights are taken from the pairs of that work.
        for (obras.first(); !obras.eof(); obras.next()) {
            ObraOrcamento obra = lerObraSemLinhas(c);
            obra.linhas = linhas(obra.codigo);
            obra.fretes = FretesDaObra(pares, obra.codigo, quantidades);
            o.obras.append(std::move(obra));
        }
        obras.setRecNo(atual);
    }
    // Computed after every work is read, from the whole list.
    o.obrasPercentuais = ObrasComPercentual(o.obras);
    return o;
}

} // namespace

ObraOrcamento LerObra(const ConjuntosEmpreendimento &c)
{
    // The rows come from the budget dataset as it stands, for the work currently selected.
    ObraOrcamento o = lerObraSemLinhas(c);
    if (c.cdsObra->active() && !c.cdsObra->isEmpty())
        o.linhas = LerLinhasObra(*c.cdsOrcamento);
    return o;
}

// Reads the current undertaking record without checking it is active; lerOrcamento checks first.
void LerFigurasEmpreendimento(const ConjuntosEmpreendimento &c, Orcamento &o)
{
    const ClientDataSet &e = *c.cdsCadastro;
    o.encargoSocial = valor(e, tb_empreendimento::empr_pr_encargo_social);
    o.adminLocal = {valor(e, tb_empreendimento::empr_vl_admin_local_01),
        valor(e, tb_empreendimento::empr_vl_admin_local_02),
        valor(e, tb_empreendimento::empr_vl_admin_local_03)};
    o.custoBruto = valor(e, tb_empreendimento::empr_vl_custo_bruto);
    o.custoDireto = valor(e, tb_empreendimento::empr_vl_custo_direto);
    o.faturamento = valor(e, tb_empreendimento::empr_vl_faturamento);
    o.categorias = CamposCategorias(e, tb_empreendimento::PrefixoCategorias).ler();
}

Orcamento LerOrcamento(const ConjuntosEmpreendimento &c, double bdi)
{
    // The work's code is not needed: the budget dataset shows the rows of the work being walked.
    return lerOrcamento(c, bdi, [&c](int) { return LerLinhasObra(*c.cdsOrcamento); });
}

Orcamento LerOrcamento(
    const ConjuntosEmpreendimento &c, double bdi, const Orcamento &anterior, const QSet<int> &emDia)
{
    // Rows are reused from `anterior` only for works in `emDia` that it also holds. Example: with
    // emDia = {3} and work 3 at index 1 of anterior, work 3 takes those rows while work 5 is read
    // from the dataset.
    return lerOrcamento(c, bdi, [&](int obra) {
        const int i = emDia.contains(obra) ? IndiceObra(anterior, obra) : -1;
        return i >= 0 ? anterior.obras.at(i).linhas : LerLinhasObra(*c.cdsOrcamento);
    });
}

bool LinhaAEscrever(const LinhaOrcamento &a, const LinhaOrcamento &d)
{
    // An unchanged item still has to be written when it was read with an empty figure, so that
    // cell gets its computed value; a group is never forced.
    return !(a == d) || (a.figurasVazias && !d.grupo);
}

LinhaOrcamento LinhaComoGravada(LinhaOrcamento l)
{
    // Each figure is brought to a fixed number of decimal places through Decimal, matching what
    // the fields store.
    const auto escala = [](double &v, int casas) { v = Decimal::fromDouble(v, casas).toDouble(); };
    const auto opcional = [&escala](std::optional<double> &v) {
        if (v)
            escala(*v, 4);
    };
    opcional(l.quantidadeUnico);
    opcional(l.quantidade);
    // A group's unit prices are cleared on write and read back as 0, so they are set to 0 here.
    if (l.grupo) {
        l.precoCusto = 0;
        l.precoVenda = 0;
    }
    for (double *v : {&l.precoCusto, &l.precoVenda, &l.bdi, &l.percentualCusto, &l.totalCustoUnico,
             &l.totalVendaUnico, &l.totalCusto, &l.totalVenda, &l.precoCustoLici, &l.precoVendaLici,
             &l.totalCustoLici, &l.totalVendaLici})
        escala(*v, 2);
    // The row's percentage keeps 4 places, like the quantities; the money figures keep 2.
    escala(l.percentual, 4);
    // After a write every item's figures are filled, so the row no longer counts as having empty
    // figures.
    l.figurasVazias = false;
    return l;
}

InsumoOrcamento InsumoComoGravado(InsumoOrcamento i)
{
    // Quantities and the percentage keep 4 places, the costs and total 2.
    for (double *v :
        {&i.quantidade, &i.quantidadeProdutiva, &i.quantidadeImprodutiva, &i.percentual})
        *v = Decimal::fromDouble(*v, 4).toDouble();
    for (double *v : {&i.custoUnitario, &i.custoProdutivo, &i.custoImprodutivo, &i.total})
        *v = Decimal::fromDouble(*v, 2).toDouble();
    return i;
}

// Called after a write so an unchanged item read earlier with empty figures is not written again
// on the next comparison.
void FigurasEscritas(Orcamento &orcamento)
{
    for (ObraOrcamento &obra : orcamento.obras) {
        for (LinhaOrcamento &linha : obra.linhas)
            linha.figurasVazias = false;
    }
}

void EscreverOrcamento(const ConjuntosEmpreendimento &c, const Orcamento &a, const Orcamento &d)
{
    ClientDataSet &e = *c.cdsCadastro;
    // The record is put in edit and its figures set only when one of them differs; this function
    // does not post it.
    const bool figuras = diferente(a.custoBruto, d.custoBruto)
        || diferente(a.custoDireto, d.custoDireto) || diferente(a.faturamento, d.faturamento)
        || !(a.categorias == d.categorias);
    if (figuras) {
        editar(e);
        ajustar(e, tb_empreendimento::empr_vl_custo_bruto, a.custoBruto, d.custoBruto);
        ajustar(e, tb_empreendimento::empr_vl_custo_direto, a.custoDireto, d.custoDireto);
        ajustar(e, tb_empreendimento::empr_vl_faturamento, a.faturamento, d.faturamento);
        CamposCategorias(e, tb_empreendimento::PrefixoCategorias)
            .escrever(a.categorias, d.categorias);
    }
    // The undertaking's inputs are written by position; a count mismatch leaves them untouched.
    escreverInsumos(*c.cdsEmpreendimentoInsumo, a.insumos, d.insumos);

    ClientDataSet &obras = *c.cdsObra;
    if (!obras.active() || obras.isEmpty())
        return;
    ClientDataSet &orc = *c.cdsOrcamento;
    data::ControlesDesligados d1(obras);
    data::ControlesDesligados d2(orc);
    const int obraAtual = obras.recNo();
    // The current row is remembered by code, since moving between works changes the rows the
    // budget dataset shows.
    const qint64 linhaAtual = orc.active() && !orc.isEmpty()
        ? orc.fieldByName(tb_empreendimento_obra_orca::orca_nr_codigo)->asInteger()
        : -1;
    // Works are paired by position in `a` and `d`, then found by code; a work that cannot be
    // located is skipped.
    for (int i = 0; i < d.obras.size() && i < a.obras.size(); ++i) {
        const ObraOrcamento &oa = a.obras.at(i);
        const ObraOrcamento &od = d.obras.at(i);
        const bool linhas = linhasAEscrever(oa.linhas, od.linhas);
        const bool insumos = oa.insumos != od.insumos;
        if (!linhas && !insumos && figurasObraIguais(oa, od))
            continue;
        // The locate is skipped when the wanted work is already current.
        if (obras.fieldByName(tb_empreendimento_obra::obra_nr_codigo)->asInteger() != od.codigo
            && !obras.locate(tb_empreendimento_obra::obra_nr_codigo, {qint64(od.codigo)})) {
            continue;
        }
        // With the work current, the budget dataset and the work input dataset show its rows,
        // which is why the work is located first.
        if (linhas)
            escreverLinhas(orc, oa.linhas, od.linhas);
        if (insumos)
            escreverInsumos(*c.cdsEmpreendimentoObraInsumo, oa.insumos, od.insumos);
        // Rows and inputs are written before the work's own figures are posted.
        if (!figurasObraIguais(oa, od)) {
            editar(obras);
            escreverObra(obras, oa, od);
            obras.post();
        }
    }
    // Only moved back when the walk changed the current work.
    if (obras.recNo() != obraAtual)
        obras.setRecNo(obraAtual);
    if (linhaAtual >= 0)
        orc.locate(tb_empreendimento_obra_orca::orca_nr_codigo, {linhaAtual});
}

// Linear search by work code; -1 when absent.
int IndiceObra(const Orcamento &orcamento, int obra)
{
    for (int i = 0; i < orcamento.obras.size(); ++i) {
        if (orcamento.obras.at(i).codigo == obra)
            return i;
    }
    return -1;
}

// Linear search by row code; -1 when absent.
int IndiceLinha(const ObraOrcamento &obra, int codigo)
{
    for (int i = 0; i < obra.linhas.size(); ++i) {
        if (obra.linhas.at(i).codigo == codigo)
            return i;
    }
    return -1;
}

void GuardarLinha(ObraOrcamento &obra, const LinhaOrcamento &linha)
{
    const int i = IndiceLinha(obra, linha.codigo);
    // Same code and same number: replaced where it stands.
    if (i >= 0 && obra.linhas.at(i).numero == linha.numero) {
        obra.linhas[i] = linha;
        return;
    }
    if (i >= 0)
        obra.linhas.removeAt(i);
    // Otherwise the row is moved to keep the list ordered by number, compared as text, so the list
    // must already be ordered that way. Example: for "1", "1.1", "2", the row "1.2" goes between
    // "1.1" and "2"; equal numbers place it after the existing ones.
    auto pos = std::upper_bound(obra.linhas.begin(), obra.linhas.end(), linha.numero,
        [](const QString &n, const LinhaOrcamento &l) { return n < l.numero; });
    obra.linhas.insert(pos, linha);
}

} // namespace vosk::budget
