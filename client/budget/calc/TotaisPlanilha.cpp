/*
 * Computes a budget sheet's totals: prices each work's item rows, sums them into the work and the
 * budget, totals group rows and inputs by kind, and sets the shares of rows, inputs and works.
 * Wherever a share sum misses 100, or a multiplied total misses the row sum, the difference goes
 * to one chosen row. `CalcularTotaisPlanilha` either runs two full passes over every work or
 * updates one work, plus the works with '%' rows, by differences against the budget totals. Every
 * sum is kept as a 4-decimal `Decimal` and converted to double only when stored.
 */
#include "client/budget/calc/TotaisPlanilha.h"

#include "client/budget/calc/GruposPlanilha.h"
#include "client/budget/calc/NumeroItem.h"

#include "client/pricebase/calc/Arredondamento.h"
#include "core/Dinheiro.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace vosk::budget {

namespace {

// The rounding of every figure here, half away from zero (Arredondar), without its text.
using pricebase::R2;
using pricebase::R4;

// Sums are kept exact at 4 decimals, so money and shares add up without binary drift.
Decimal quatroCasas(double valor)
{
    return Decimal::fromDouble(valor, 4);
}

// 100 at 4 decimals (1000000 units at scale 4).
const Decimal Cem {1000000, 4};

// Shares that add up to something other than 100 (a positive sum) take a residue.
bool faltaResiduo(const Decimal &percentuais)
{
    // A zero or negative sum takes no residue. Example: three shares of 33.33 sum to 99.99 and
    // take 0.01.
    return percentuais.unidades > 0 && !(percentuais.comEscala(4) == Cem);
}

// The sums of item rows: a group row takes the five, a work the four totals.
struct Somas
{
    Decimal custoUnico, vendaUnico, custo, venda, percentual;

    // Each figure is rounded to 4 decimals before it is added.
    void somar(const LinhaOrcamento &item)
    {
        custoUnico += quatroCasas(item.totalCustoUnico);
        vendaUnico += quatroCasas(item.totalVendaUnico);
        custo += quatroCasas(item.totalCusto);
        venda += quatroCasas(item.totalVenda);
        percentual += quatroCasas(item.percentual);
    }

    // A group row takes all five sums, including the share; a work takes only the four money
    // totals.
    void aplicar(LinhaOrcamento &grupo) const
    {
        grupo.totalCustoUnico = custoUnico.toDouble();
        grupo.totalVendaUnico = vendaUnico.toDouble();
        grupo.totalCusto = custo.toDouble();
        grupo.totalVenda = venda.toDouble();
        grupo.percentual = percentual.toDouble();
    }

    void aplicar(ObraOrcamento &obra) const
    {
        obra.custoDiretoUnico = custoUnico.toDouble();
        obra.faturamentoUnico = vendaUnico.toDouble();
        obra.custoDireto = custo.toDouble();
        obra.faturamento = venda.toDouble();
    }
};

bool temFracao(const std::optional<double> &quantidade)
{
    // An empty quantity counts as whole; 2.5 has a fraction, 3.0 does not.
    return quantidade && std::floor(*quantidade) != *quantidade;
}

// The row of a work that takes the rounding residue: the largest sale total among the rows
// whose per-unit quantity has a fractional part, else the work's last item row.
class MemoriaResiduo
{
public:
    void observar(const LinhaOrcamento &linha, int indice)
    {
        m_ultima = indice;
        // The comparison is strict and starts from 0, so ties keep the earlier row, and a row
        // whose sale total is 0 or less is never chosen.
        if (temFracao(linha.quantidadeUnico) && linha.totalVenda > m_maiorVenda) {
            m_maiorVenda = linha.totalVenda;
            m_indice = indice;
        }
    }

    // -1 when no item row was observed; `distribuirResiduos` then touches no row.
    int linha() const { return m_indice >= 0 ? m_indice : m_ultima; }

private:
    double m_maiorVenda = 0;
    int m_indice = -1;
    int m_ultima = -1;
};

// The work's totals become round2(unit value x multiplier); the difference goes to one row.
void distribuirResiduos(ObraOrcamento &obra, int linha, int fator)
{
    // Example: a per-unit sale of 333.33 with multiplier 3 gives 999.99. If the priced rows summed
    // to 1000.00, the residual row loses 0.01.
    const double faturamento = R2(obra.faturamentoUnico * fator);
    const double custo = R2(obra.custoDiretoUnico * fator);
    if (linha >= 0) {
        LinhaOrcamento &residual = obra.linhas[linha];
        // The chosen row absorbs the gap between the work's multiplied total and the sum of its
        // rows. The work's totals are replaced even when no row is chosen.
        residual.totalVenda = R2(residual.totalVenda + faturamento - obra.faturamento);
        residual.totalCusto = R2(residual.totalCusto + custo - obra.custoDireto);
    }
    obra.faturamento = faturamento;
    obra.custoDireto = custo;
}

// One pass of a full run over a work: every item row priced, the work's sums and residues.
void precificarObra(ObraOrcamento &obra, const Orcamento &orcamento, bool primeiraPassagem)
{
    const ContextoPreco contexto = ContextoDaObra(orcamento, obra);
    Somas somas;
    Decimal custoBruto;
    MemoriaResiduo residuo;
    for (int i = 0; i < obra.linhas.size(); ++i) {
        LinhaOrcamento &linha = obra.linhas[i];
        if (linha.grupo)
            continue;
        // A service row with a source and a positive code takes its cost price from the budget's
        // service costs; a service missing there keeps the row's own cost price.
        if (linha.servicoInsumo == QLatin1Char('S') && !linha.fonte.isEmpty()
            && linha.codigoItem > 0) {
            const auto servico = orcamento.custoServicos.constFind({linha.fonte, linha.codigoItem});
            if (servico != orcamento.custoServicos.constEnd())
                linha.precoCusto = *servico;
        }
        linha = PrecificarLinhaOrcamento(std::move(linha), contexto);
        residuo.observar(linha, i);
        // '%' rows are left out of the gross cost, which is the basis they are priced on.
        if (linha.tipoValor != ValorPercentual)
            custoBruto += quatroCasas(linha.totalCusto);
        somas.somar(linha);
    }
    somas.aplicar(obra);
    // Only the first pass records the gross cost. The second pass prices '%' rows against it
    // through `ContextoDaObra`.
    if (primeiraPassagem)
        obra.custoBruto = custoBruto.toDouble();
    distribuirResiduos(obra, residuo.linha(), contexto.fator);
}

void totaisCompletos(Orcamento &orcamento)
{
    for (ObraOrcamento &obra : orcamento.obras)
        obra.fator = FatorMultiplicador(obra.fator);
    // In the first pass the budget's gross cost grows work by work, so a work's '%' rows see only
    // the works before it. The second pass prices every work against the full sum.
    orcamento.custoBruto = 0;
    for (int passagem = 1; passagem <= 2; ++passagem) {
        Decimal custoBruto, custoDireto, faturamento;
        for (ObraOrcamento &obra : orcamento.obras) {
            precificarObra(obra, orcamento, passagem == 1);
            if (passagem == 1) {
                custoBruto += quatroCasas(obra.custoBruto);
                orcamento.custoBruto = custoBruto.toDouble();
            }
            custoDireto += quatroCasas(obra.custoDireto);
            faturamento += quatroCasas(obra.faturamento);
        }
        orcamento.custoDireto = custoDireto.toDouble();
        orcamento.faturamento = faturamento.toDouble();
    }
}

ObraOrcamento *obraDeCodigo(Orcamento &orcamento, int codigo)
{
    for (ObraOrcamento &obra : orcamento.obras) {
        if (obra.codigo == codigo)
            return &obra;
    }
    return nullptr;
}

// New total = old total - the part's old value + its new value, rounded to 2 decimals.
double diferenca(double total, double antes, double depois)
{
    return R2(total - antes + depois);
}

// The current work's item rows are taken as already priced. Only its gross cost is summed again
// here, and the budget's gross cost is adjusted by the change.
void totaisParciais(Orcamento &orcamento, int obraAtual)
{
    ObraOrcamento *atual = obraDeCodigo(orcamento, obraAtual);
    if (!atual)
        return;
    Decimal custoBruto;
    for (const LinhaOrcamento &linha : std::as_const(atual->linhas)) {
        if (!linha.grupo && linha.tipoValor != ValorPercentual)
            custoBruto += quatroCasas(linha.totalCusto);
    }
    orcamento.custoBruto
        = diferenca(orcamento.custoBruto, atual->custoBruto, custoBruto.toDouble());
    atual->custoBruto = custoBruto.toDouble();
    // The repricing runs for the current work and for each work holding '%' rows, so those rows
    // follow the gross cost just updated.
    for (int codigo : QList<int> {obraAtual} + orcamento.obrasPercentuais) {
        ObraOrcamento *obra = obraDeCodigo(orcamento, codigo);
        if (!obra)
            continue;
        // The old totals are kept so the budget's totals change by the difference alone.
        const double custoDireto = obra->custoDireto;
        const double faturamento = obra->faturamento;
        // The '%' rows follow the new basis at once, as the full run would price them.
        const ContextoPreco contexto = ContextoDaObra(orcamento, *obra);
        Somas somas;
        for (LinhaOrcamento &linha : obra->linhas) {
            if (linha.grupo)
                continue;
            if (linha.tipoValor == ValorPercentual)
                linha = PrecificarLinhaOrcamento(std::move(linha), contexto);
            somas.somar(linha);
        }
        somas.aplicar(*obra);
        orcamento.custoDireto = diferenca(orcamento.custoDireto, custoDireto, obra->custoDireto);
        orcamento.faturamento = diferenca(orcamento.faturamento, faturamento, obra->faturamento);
    }
}

double percentualDe(double parte, double todo)
{
    // A whole of zero or less gives a share of 0.
    return todo > 0 ? R2(parte / todo * 100) : 0.0;
}

double porArea(double valor, double area)
{
    return area > 0 ? R2(valor / area) : 0.0;
}

// `alteradas`: the works whose rows or sums may have changed (all of them when null); the
// others keep their group totals, shares and inputs, which depend on nothing else.
void totaisDasObras(Orcamento &orcamento, const QList<int> *alteradas)
{
    Decimal percentuais;
    for (ObraOrcamento &obra : orcamento.obras) {
        if (!alteradas || alteradas->contains(obra.codigo)) {
            obra.linhas = TotalizarGruposOrcamento(std::move(obra.linhas), obra.custoDiretoUnico);
            ResultadoInsumos insumos = TotalizarInsumos(
                std::move(obra.insumos), obra.custoDireto, orcamento.encargoSocial);
            obra.insumos = std::move(insumos.insumos);
            obra.categorias = insumos.categorias;
        }
        // Shares and per-area values are computed for every work, because the budget's direct cost
        // may have changed.
        obra.percentual = percentualDe(obra.custoDireto, orcamento.custoDireto);
        obra.custoMetro2 = porArea(obra.custoDiretoUnico, obra.areaConstruida);
        obra.precoMetro2 = porArea(obra.faturamentoUnico, obra.areaConstruida);
        percentuais += quatroCasas(obra.percentual);
    }
    // The last work takes the residue. Example: shares 33.33, 33.33, 33.33 leave the last one at
    // 33.34. A positive sum implies at least one work exists.
    if (faltaResiduo(percentuais)) {
        ObraOrcamento &ultima = orcamento.obras.last();
        ultima.percentual = R2(ultima.percentual + 100 - percentuais.toDouble());
    }
}

// The share residue: the first item row and every group that holds it.
void distribuirResiduoPercentual(QList<LinhaOrcamento> &linhas, double residuo)
{
    // Skips the leading group rows to reach the first item row; nothing happens when there is
    // none.
    int primeiro = 0;
    while (primeiro < linhas.size() && linhas[primeiro].grupo)
        ++primeiro;
    if (primeiro == linhas.size())
        return;
    const QString numero = linhas[primeiro].numero;
    for (int i = 0; i <= primeiro; ++i) {
        // Besides the item itself, the groups before it whose prefix (`PrefixoItem`) begins the
        // item's number take the residue.
        if (i == primeiro || numero.startsWith(PrefixoItem(linhas[i].numero)))
            linhas[i].percentual = R2(linhas[i].percentual + residuo);
    }
}

void categorizar(TotaisCategoria &c, const InsumoOrcamento &insumo)
{
    switch (insumo.tipo.unicode()) {
    case u'E':
        c.equipamento += insumo.total;
        break;
    case u'M':
        c.material += insumo.total;
        break;
    case u'S':
        c.terceiro += insumo.total;
        break;
    case u'P': {
        // For labour, quantity x cost rounded is the labour part, and the rest of the charged
        // total is counted as social charges.
        const double maoDeObra = R2(insumo.quantidade * insumo.custoUnitario);
        c.maoDeObra += maoDeObra;
        c.encargoSocial += insumo.total - maoDeObra;
        break;
    }
    default:
        c.outros += insumo.total;
    }
    c.total += insumo.total;
}

TotaisCategoria arredondados(TotaisCategoria c)
{
    // Category sums are rounded only here, once every input has been added unrounded.
    for (double *valor : {&c.equipamento, &c.material, &c.maoDeObra, &c.encargoSocial, &c.terceiro,
             &c.outros, &c.total})
        *valor = R2(*valor);
    return c;
}

} // namespace

QDebug operator<<(QDebug debug, const InsumoOrcamento &insumo)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "InsumoOrcamento(" << insumo.fonte << ' ' << insumo.codigo << ' '
                    << insumo.tipo << ' ' << insumo.quantidade << " x " << insumo.custoUnitario
                    << " total " << insumo.total << ' ' << insumo.percentual << "%)";
    return debug;
}

QDebug operator<<(QDebug debug, const TotaisCategoria &t)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "TotaisCategoria(equipamento " << t.equipamento << " material " << t.material
                    << " mao de obra " << t.maoDeObra << " encargos " << t.encargoSocial
                    << " terceiros " << t.terceiro << " outros " << t.outros << " total " << t.total
                    << ')';
    return debug;
}

QList<int> ObrasComPercentual(const QList<ObraOrcamento> &obras)
{
    QList<int> codigos;
    for (const ObraOrcamento &obra : obras) {
        const bool temPercentual = std::any_of(obra.linhas.cbegin(), obra.linhas.cend(),
            [](const LinhaOrcamento &linha) { return linha.tipoValor == ValorPercentual; });
        // Each work code appears once, in the order of the works.
        if (temPercentual && !codigos.contains(obra.codigo))
            codigos.append(obra.codigo);
    }
    return codigos;
}

ContextoPreco ContextoDaObra(const Orcamento &orcamento, const ObraOrcamento &obra)
{
    ContextoPreco contexto;
    contexto.bdi = orcamento.bdi;
    contexto.fator = FatorMultiplicador(obra.fator);
    contexto.custoBruto = orcamento.custoBruto;
    contexto.adminLocal = orcamento.adminLocal;
    contexto.encargosComplementares = orcamento.encargosComplementares;
    contexto.fretes = obra.fretes;
    return contexto;
}

Orcamento CalcularTotaisPlanilha(Orcamento orcamento, bool todasObras, int obraAtual)
{
    if (todasObras)
        totaisCompletos(orcamento);
    else
        totaisParciais(orcamento, obraAtual);
    // The budget-level inputs are totalled against the budget's direct cost in both modes.
    ResultadoInsumos insumos = TotalizarInsumos(
        std::move(orcamento.insumos), orcamento.custoDireto, orcamento.encargoSocial);
    orcamento.insumos = std::move(insumos.insumos);
    orcamento.categorias = insumos.categorias;
    // The list of changed works is used only in the partial mode.
    const QList<int> alteradas = QList<int> {obraAtual} + orcamento.obrasPercentuais;
    totaisDasObras(orcamento, todasObras ? nullptr : &alteradas);
    return orcamento;
}

QList<LinhaOrcamento> TotalizarGruposOrcamento(
    QList<LinhaOrcamento> linhas, double custoDiretoUnico)
{
    Decimal percentuais;
    for (LinhaOrcamento &linha : linhas) {
        if (linha.grupo)
            continue;
        // A row's share is its per-unit cost against the work's per-unit direct cost. Groups are
        // skipped here and take their sums through `Somas`.
        linha.percentual = percentualDe(linha.totalCustoUnico, custoDiretoUnico);
        percentuais += quatroCasas(linha.percentual);
    }
    TotalizarNiveis<Somas>(
        linhas, [](const LinhaOrcamento &linha) { return linha.grupo; }, false);
    // The residue is measured on the item rows' shares only.
    if (faltaResiduo(percentuais))
        distribuirResiduoPercentual(linhas, 100 - percentuais.toDouble());
    return linhas;
}

double ValorTotalInsumo(const InsumoOrcamento &insumo, double encargoSocial)
{
    // Example: quantity 10, cost 15.50, charges 80 give round2(10 x 15.5 x 1.8) = 279.00.
    if (insumo.tipo == QLatin1Char('P'))
        return R2(insumo.quantidade * insumo.custoUnitario * (1 + encargoSocial / 100));
    if (insumo.tipo == QLatin1Char('E')) {
        return R2(insumo.quantidade * insumo.custoUnitario
            + insumo.quantidadeProdutiva * insumo.custoProdutivo
            + insumo.quantidadeImprodutiva * insumo.custoImprodutivo);
    }
    return R2(insumo.quantidade * insumo.custoUnitario);
}

ResultadoInsumos TotalizarInsumos(
    QList<InsumoOrcamento> insumos, double custoDireto, double encargoSocial)
{
    TotaisCategoria categorias;
    Decimal percentuais;
    int maior = -1;
    double maiorPercentual = 0;
    // The loop runs backwards, so the first input seen is the last one. Among inputs with equal
    // largest shares, the one with the highest index takes the residue.
    for (int i = insumos.size() - 1; i >= 0; --i) {
        InsumoOrcamento &insumo = insumos[i];
        insumo.total = ValorTotalInsumo(insumo, encargoSocial);
        insumo.percentual = percentualDe(insumo.total, custoDireto);
        if (maior < 0 || insumo.percentual > maiorPercentual) {
            maior = i;
            maiorPercentual = insumo.percentual;
        }
        // The sum uses the uncapped share, taken before the cap to 100 below.
        percentuais += quatroCasas(insumo.percentual);
        if (insumo.percentual > 100)
            insumo.percentual = 100;
        categorizar(categorias, insumo);
    }
    // The residue never turns the largest share negative: inputs valued past the direct cost
    // (a static source's service keeps its published cost while its inputs take the reference
    // period's prices) keep their own shares.
    if (faltaResiduo(percentuais) && maior >= 0) {
        InsumoOrcamento &residual = insumos[maior];
        const double comResiduo = R2(residual.percentual + 100 - percentuais.toDouble());
        if (comResiduo >= 0)
            residual.percentual = comResiduo;
    }
    // A gap of at least a cent between the direct cost and the category total is added, unrounded,
    // to `outros` before the final rounding.
    if (R2(custoDireto - categorias.total) != 0)
        categorias.outros += custoDireto - categorias.total;
    return {insumos, arredondados(categorias)};
}

} // namespace vosk::budget
