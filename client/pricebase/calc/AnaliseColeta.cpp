#include "client/pricebase/calc/AnaliseColeta.h"

#include "core/Dinheiro.h"
#include "core/Formatos.h"

#include <cmath>

namespace vosk::pricebase {

namespace {

// The variation from `de` (above 0) to `para`, in percent with 2 decimals. Prices have 2
// decimals: as exact decimals the quotient is exact, so the half of the rounding (half away
// from zero) is judged on the true figures.
double Percentual(double de, double para)
{
    const Decimal a = Decimal::fromDouble(de, 2);
    // The ratio at 4 decimals is the percentage at 2.
    const Decimal razao = Quociente(Decimal::fromDouble(para, 2) - a, a, 4);
    return Decimal {razao.unidades, 2}.toDouble();
}

} // namespace

std::optional<double> VariacaoFechamento(double anterior, double adotado, double previsto)
{
    if (!(anterior > 0))
        return std::nullopt;
    if (adotado > 0)
        return Percentual(anterior, adotado);
    if (previsto > 0)
        return Percentual(anterior, previsto);
    return 0.0;
}

std::optional<double> VariacaoAnalise(double anterior, double adotado, double previsto)
{
    if (adotado > 0) {
        if (anterior > 0)
            return Percentual(anterior, adotado);
        return std::nullopt;
    }
    if (anterior > 0 && previsto > 0)
        return Percentual(anterior, previsto);
    return 0.0;
}

CorFechamento CorDaLinhaFechamento(double adotado, double previsto, const QString &coleta)
{
    if (adotado > 0)
        return CorFechamento::AdotadoPeloUsuario;
    if (previsto == 0)
        return CorFechamento::SemPreco;
    if (coleta == QLatin1String("B"))
        return CorFechamento::Indexado;
    return CorFechamento::Coletado;
}

std::optional<double> PrecoPorUnidade(double preco, double fator)
{
    if (!(fator > 0))
        return std::nullopt;
    // The factor has 4 decimals; the exact quotient is rounded to cents.
    const Decimal f = Decimal::fromDouble(fator, 4);
    if (f.unidades <= 0)
        return std::nullopt;
    return Quociente(Decimal::fromDouble(preco, 2), f, 2).toDouble();
}

double PrecoColetadoHistorico(double preco, double fatorRelacao, double fatorInsumo)
{
    if (fatorRelacao > 0)
        return preco / fatorRelacao;
    if (fatorInsumo > 1)
        return preco / fatorInsumo;
    return preco;
}

QString TextoFator(double fator)
{
    return formatarNumero(fator, QStringLiteral("0.####"));
}

QList<ColunaCotacao> ColunasDaAnalise(
    const QList<CotacaoAnalise> &cotacoes, int fornecedorDoPreco, double inferior, double superior)
{
    QList<ColunaCotacao> colunas;
    for (const CotacaoAnalise &c : cotacoes) {
        if (colunas.size() == 5)
            break;
        ColunaCotacao coluna;
        coluna.fornecedor = c.fantasia;
        coluna.unidadeFator = c.unidade + QLatin1Char('/') + TextoFator(c.fator);
        const std::optional<double> unitario = PrecoPorUnidade(c.preco, c.fator);
        if (unitario)
            coluna.preco = formatarNumero(*unitario, QStringLiteral("##,##0.00"));
        if (fornecedorDoPreco > 0 && c.fornecedor == fornecedorDoPreco)
            coluna.cor = CorCotacao::Azul;
        else if (cotacoes.size() > 1 && unitario && (*unitario < inferior || *unitario > superior))
            coluna.cor = CorCotacao::Vermelho;
        colunas.append(coluna);
    }
    return colunas;
}

} // namespace vosk::pricebase
