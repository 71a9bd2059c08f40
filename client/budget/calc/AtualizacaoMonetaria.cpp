/*
 * Carries an undertaking's prices from one period to another. CalcularFatorAtualizacao derives the
 * factor from an index's values in the two periods, or a message when it cannot.
 * InsumosAtualizaveis lists the inputs to be read from the destination period. AtualizarPrecos
 * then updates each input with AtualizarInsumo, which uses the input's base price when the
 * destination has one, and each budget row with AtualizarLinha. Everything passes through
 * corrigido, so every corrected value is rounded to cents.
 */
#include "client/budget/calc/AtualizacaoMonetaria.h"

#include "client/budget/calc/Empreendimento.h"
#include "core/Decimal.h"

#include <cmath>

namespace vosk::budget {

namespace {

// Returns the first match as a pointer into `valores`, so it is valid only while that list lives;
// null when the period has no value.
const ValorIndice *valorNoPeriodo(const QList<ValorIndice> &valores, const pricebase::Periodo &p)
{
    for (const ValorIndice &v : valores) {
        if (v.periodo == p)
            return &v;
    }
    return nullptr;
}

QString semValor(const QString &indice, const pricebase::Periodo &periodo)
{
    return QStringLiteral("Não existe um valor cadastrado para o índice <%1> no período <%2>.")
        .arg(indice, TextoReferencia(periodo));
}

// The product at 2 decimals, half away from zero (Arredondar's rule: Decimal::fromDouble gives
// the same cents without writing the product as text).
double corrigido(double valor, double fator)
{
    const double produto = valor * fator;
    // An infinite or NaN product becomes 0. Example: 123.45 x 1.05 = 129.6225, which becomes
    // 129.62.
    if (!std::isfinite(produto))
        return 0.0;
    return Decimal::fromDouble(produto, 2).toDouble();
}

} // namespace

QString ValidarEscolhaAtualizacao(bool indiceEscolhido, bool destinoEscolhido)
{
    // The index is checked first, so with neither chosen only the index message is returned.
    if (!indiceEscolhido) {
        return QStringLiteral("Favor informar o índice a que servirá de fonte para a atualização "
                              "monetária de seu empreendimento.");
    }
    if (!destinoEscolhido) {
        return QStringLiteral(
            "Favor informar o período para o qual você deseja atualizar o seu empreendimento.");
    }
    return {};
}

QString TextoReferencia(const pricebase::Periodo &periodo)
{
    // A period with a zero or negative year, month or order has no text.
    if (periodo.ano <= 0 || periodo.mes <= 0 || periodo.ordem <= 0)
        return {};
    return pricebase::TextoPeriodo(periodo);
}

FatorAtualizacao CalcularFatorAtualizacao(const QList<ValorIndice> &valores, const QString &indice,
    const pricebase::Periodo &origem, const pricebase::Periodo &destino)
{
    // The origin is checked before the destination, so when both lack values only the origin's
    // message appears. Every error returns factor 0.
    const ValorIndice *o = valorNoPeriodo(valores, origem);
    if (!o)
        return {0, semValor(indice, origem)};
    const ValorIndice *d = valorNoPeriodo(valores, destino);
    if (!d)
        return {0, semValor(indice, destino)};
    if (o->valor == 0) {
        return {0,
            QStringLiteral("O valor do índice <%1> no período <%2> é zero: não há como calcular "
                           "o fator da atualização monetária.")
                .arg(indice, TextoReferencia(origem))};
    }
    // Example: O 200 and D 210 give (210 - 200) / 200 + 1 = 1.05.
    return {(d->valor - o->valor) / o->valor + 1, {}};
}

QList<ChaveItem> InsumosAtualizaveis(const QList<InsumoOrcamento> &insumos)
{
    QList<ChaveItem> chaves;
    chaves.reserve(insumos.size());
    for (const InsumoOrcamento &i : insumos) {
        // Inputs of kind '9' are skipped; any repeated keys are kept as given.
        if (i.tipo != u'9')
            chaves.append({i.fonte, i.codigo});
    }
    return chaves;
}

InsumoOrcamento AtualizarInsumo(InsumoOrcamento insumo, const InsumoBase *destino, double fator,
    const QStringList &fontesEstaticas)
{
    // A kind '9' input never takes the base path, even when `destino` is given; it falls through
    // to the static-source check.
    if (insumo.tipo != u'9' && destino) {
        insumo.custoUnitario = destino->adotado;
        if (insumo.tipo == u'E') {
            // The period's hourly costs of the equipment, 0 each when it has none for it.
            insumo.custoProdutivo = destino->precoEquipamento ? destino->produtivo : 0.0;
            insumo.custoImprodutivo = destino->precoEquipamento ? destino->improdutivo : 0.0;
        } else {
            insumo.custoProdutivo = corrigido(insumo.custoProdutivo, fator);
            insumo.custoImprodutivo = corrigido(insumo.custoImprodutivo, fator);
        }
        return insumo;
    }
    // Not priced there: a static source keeps its prices, any other is corrected.
    if (!FonteEstatica(fontesEstaticas, insumo.fonte)) {
        for (double *custo :
            {&insumo.custoUnitario, &insumo.custoProdutivo, &insumo.custoImprodutivo})
            *custo = corrigido(*custo, fator);
    }
    return insumo;
}

LinhaOrcamento AtualizarLinha(LinhaOrcamento linha, double fator)
{
    // Group rows, rows with a source and rows of another value kind keep their cost.
    if (!linha.grupo && linha.fonte.isEmpty() && linha.tipoValor == ValorPadrao)
        linha.precoCusto = corrigido(linha.precoCusto, fator);
    return linha;
}

Orcamento AtualizarPrecos(
    Orcamento orcamento, double fator, const QStringList &fontesEstaticas, BaseReferencia &destino)
{
    for (InsumoOrcamento &insumo : orcamento.insumos) {
        // Kind '9' inputs are not looked up in the destination base.
        const InsumoBase *base
            = insumo.tipo == u'9' ? nullptr : destino.Insumo({insumo.fonte, insumo.codigo});
        insumo = AtualizarInsumo(std::move(insumo), base, fator, fontesEstaticas);
    }
    for (ObraOrcamento &obra : orcamento.obras) {
        for (LinhaOrcamento &linha : obra.linhas)
            linha = AtualizarLinha(std::move(linha), fator);
    }
    return orcamento;
}

} // namespace vosk::budget
