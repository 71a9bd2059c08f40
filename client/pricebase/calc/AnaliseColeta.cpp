#include "client/pricebase/calc/AnaliseColeta.h"

#include "core/Formatos.h"
#include "core/Numeros.h"

#include <cmath>

namespace vosk::pricebase {

namespace {

// Prices have 2 decimals: in whole cents the quotients are exact, so the halves of the
// rounding (half away from zero) are judged on the true figures.
qint64 EmCentavos(double v)
{
    return std::llround(v * 100.0);
}

// n / d rounded half away from zero; d > 0.
qint64 Dividir(qint64 n, qint64 d)
{
    const qint64 q = (2 * (n < 0 ? -n : n) + d) / (2 * d);
    return n < 0 ? -q : q;
}

// The variation from `de` (above 0) to `para`, in percent with 2 decimals.
double Percentual(double de, double para)
{
    const qint64 a = EmCentavos(de);
    return double(Dividir((EmCentavos(para) - a) * 10000, a)) / 100.0;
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
    // The factor has 4 decimals: in ten-thousandths the quotient is exact.
    const qint64 f = std::llround(fator * 10000.0);
    if (f <= 0)
        return std::nullopt;
    return double(Dividir(EmCentavos(preco) * 10000, f)) / 100.0;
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
    QString texto = QString::number(Arredondar(fator, 4), 'f', 4);
    while (texto.endsWith(u'0'))
        texto.chop(1);
    if (texto.endsWith(u'.'))
        texto.chop(1);
    return texto.replace(u'.', u',');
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
