/*
 * Prices the rows of a budget sheet. precificar is the core step: it applies the value-kind rules,
 * derives the work's quantity from the per-unit quantity and the multiplier, and then sets the
 * sale price and four totals. PrecificarLinhaOrcamento and RecalcularFatorMultiplicador call it at
 * the undertaking's BDI. GravarLinhaOrcamento calls it at the row's own BDI, then makes the row an
 * item or a group by its unit. RecalcularLinhaDigitada updates an edited row without the
 * value-kind rules. Further helpers resolve a typed code to a source and to an item with its unit
 * cost.
 */
#include "client/budget/calc/PrecoOrcamento.h"

#include "client/pricebase/calc/Arredondamento.h"
#include "client/pricebase/calc/RegrasCatalogo.h"

#include <QDebug>

namespace vosk::budget {

namespace {

// The rounding of every figure here, half away from zero (Arredondar), without its text.
using pricebase::R2;
using pricebase::R4;

double custoAdminLocal(QChar tipo, const ContextoPreco &contexto)
{
    // Maps kinds '1', '2' and '3' to indices 0, 1 and 2 of adminLocal; it is called only after
    // ehAdminLocal accepts the kind.
    return contexto.adminLocal[tipo.unicode() - u'1'];
}

bool ehAdminLocal(QChar tipo)
{
    return tipo == ValorEquipeDirigente || tipo == ValorManutencaoCanteiro
        || tipo == ValorApoioProducao;
}

// A figure that already holds the multiplied works is the work's quantity; the per-unit
// quantity is its share of one unit.
void quantidadeDaObra(LinhaOrcamento &linha, double figura, int fator)
{
    // A figure of 10 under multiplier 4 gives quantity 10 and per-unit 2.5. A multiplier of 0 or
    // below skips the division.
    if (fator > 0) {
        linha.quantidade = figura;
        linha.quantidadeUnico = R4(figura / fator);
    } else {
        linha.quantidade = 0.0;
        linha.quantidadeUnico = figura;
    }
}

double total(const std::optional<double> &quantidade, double preco)
{
    // An empty quantity counts as 0.
    return R2(quantidade.value_or(0.0) * preco);
}

void limparComoGrupo(LinhaOrcamento &linha)
{
    linha.grupo = true;
    linha.fonte.clear();
    linha.codigoItem = 0;
    linha.unidade.clear();
    linha.quantidadeUnico.reset();
    linha.quantidade.reset();
    linha.precoCusto = 0;
    linha.precoVenda = 0;
}

} // namespace

QDebug operator<<(QDebug debug, const LinhaOrcamento &linha)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "LinhaOrcamento(#" << linha.codigo << ' ' << linha.numero
                    << (linha.grupo ? " G " : " I ") << linha.tipoValor << " q "
                    << linha.quantidadeUnico.value_or(-1) << '/' << linha.quantidade.value_or(-1)
                    << " custo " << linha.precoCusto << " venda " << linha.precoVenda << " totais "
                    << linha.totalCustoUnico << '/' << linha.totalVendaUnico << '/'
                    << linha.totalCusto << '/' << linha.totalVenda << ')';
    return debug;
}

int FatorMultiplicador(std::optional<int> fator)
{
    // An empty multiplier reads as 1.
    return fator.value_or(1);
}

double BDIDaLinha(const LinhaOrcamento &linha, double bdiEmpreendimento)
{
    // A row BDI of 0 or below takes the undertaking's.
    return linha.bdi > 0 ? linha.bdi : bdiEmpreendimento;
}

QString FontePorPeriodo(int ano, int mes)
{
    return pricebase::FonteDoPeriodo({ano, mes, 0});
}

double CustoUnitarioDoItem(double custo, bool maoDeObra, double encargoSocial)
{
    // A labour cost of 10.00 with 80% social charges gives 18.00.
    return maoDeObra ? R2(custo * (1 + encargoSocial / 100)) : custo;
}

ChaveDigitada ChaveDoCodigoDigitado(const QString &fonte, const QString &marca, int ano, int mes)
{
    // Any mark other than "I", empty included, names a service.
    return {fonte.isEmpty() ? FontePorPeriodo(ano, mes) : fonte, marca != QLatin1String("I")};
}

std::optional<ItemConhecido> ItemDoCodigoDigitado(const std::optional<ItemConhecido> &proprio,
    const std::optional<ItemConhecido> &base, double encargoSocial)
{
    // The undertaking's item wins over the base's. The social charges apply to whichever is
    // chosen, and only when it has a cost.
    std::optional<ItemConhecido> item = proprio ? proprio : base;
    if (item && item->custo)
        item->custo = CustoUnitarioDoItem(*item->custo, item->maoDeObra, encargoSocial);
    return item;
}

namespace {

// The price of an item row, its sale price at `bdi`.
LinhaOrcamento precificar(LinhaOrcamento linha, const ContextoPreco &contexto, double bdi)
{
    const int fator = contexto.fator;
    // Set for the 'E' and 'F' rows, whose figure is already the whole work's quantity, so the
    // multiplier is not applied again below.
    bool contaUmaVez = false;
    if (linha.tipoValor == ValorPercentual) {
        linha.quantidadeUnico = 1.0;
        linha.precoCusto = R2(contexto.custoBruto * linha.percentualCusto / 100);
    } else if (ehAdminLocal(linha.tipoValor)) {
        linha.quantidadeUnico = 1.0;
        linha.precoCusto = custoAdminLocal(linha.tipoValor, contexto);
    } else if (linha.tipoValor == ValorEncargosComplementares) {
        linha.precoCusto = contexto.encargosComplementares;
        quantidadeDaObra(linha, 1.0, fator);
        contaUmaVez = true;
    } else if (linha.tipoValor == ValorFrete && contexto.fretes.contains(linha.codigo)) {
        const FreteLinha frete = contexto.fretes.value(linha.codigo);
        linha.precoCusto = frete.custo;
        quantidadeDaObra(linha, frete.quantidade, fator);
        contaUmaVez = true;
    }
    if (!contaUmaVez) {
        // Per-unit 2.5 under multiplier 4 gives quantity 10.
        if (linha.quantidadeUnico)
            linha.quantidade = R4(fator * *linha.quantidadeUnico);
        else
            linha.quantidade.reset();
    }
    // A cost of 100.00 at BDI 25 gives 125.00. The totals below use this rounded price.
    linha.precoVenda = R2(linha.precoCusto * (1 + bdi / 100));
    linha.totalCusto = total(linha.quantidade, linha.precoCusto);
    linha.totalVenda = total(linha.quantidade, linha.precoVenda);
    linha.totalCustoUnico = total(linha.quantidadeUnico, linha.precoCusto);
    linha.totalVendaUnico = total(linha.quantidadeUnico, linha.precoVenda);
    return linha;
}

} // namespace

LinhaOrcamento PrecificarLinhaOrcamento(LinhaOrcamento linha, const ContextoPreco &contexto)
{
    return precificar(std::move(linha), contexto, contexto.bdi);
}

LinhaOrcamento GravarLinhaOrcamento(LinhaOrcamento linha, const ContextoPreco &contexto)
{
    const double bdi = BDIDaLinha(linha, contexto.bdi);
    linha = precificar(std::move(linha), contexto, bdi);
    // A unit makes a priced row, at any level: a first row typed with a unit and a cost is an
    // item of the sheet, never a group whose figures the totals leave out.
    if (!linha.unidade.isEmpty())
        linha.grupo = false;
    else
        limparComoGrupo(linha);
    return linha;
}

LinhaOrcamento RecalcularLinhaDigitada(
    LinhaOrcamento linha, bool quantidadeDigitada, const ContextoPreco &contexto)
{
    const int fator = contexto.fator;
    // Only a typed quantity re-derives the work's quantity and a '%' row's cost; a typed cost is
    // used exactly as the row holds it.
    if (quantidadeDigitada) {
        if (linha.quantidadeUnico)
            linha.quantidade = R4(*linha.quantidadeUnico * fator);
        else
            linha.quantidade.reset();
        if (linha.tipoValor == ValorPercentual)
            linha.precoCusto = R2(contexto.custoBruto * linha.percentualCusto / 100);
    }
    const double q = linha.quantidadeUnico.value_or(0.0);
    const double c = linha.precoCusto;
    linha.precoVenda = R2(c * (1 + contexto.bdi / 100));
    linha.totalCustoUnico = R2(q * c);
    linha.totalVendaUnico = R2(q * linha.precoVenda);
    // The work totals multiply the per-unit quantity by the multiplier directly, rather than
    // reading linha.quantidade.
    linha.totalCusto = R2(c * q * fator);
    linha.totalVenda = R2(q * fator * linha.precoVenda);
    return linha;
}

QList<LinhaOrcamento> RecalcularFatorMultiplicador(
    QList<LinhaOrcamento> linhas, const ContextoPreco &contexto)
{
    for (LinhaOrcamento &linha : linhas) {
        // Group rows, rows without a unit and rows whose per-unit quantity is empty, 0 or negative
        // are left unchanged.
        if (linha.grupo || linha.unidade.isEmpty() || linha.quantidadeUnico.value_or(0) <= 0)
            continue;
        linha = PrecificarLinhaOrcamento(std::move(linha), contexto);
    }
    return linhas;
}

} // namespace vosk::budget
