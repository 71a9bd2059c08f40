/*
 * Turns row values into the texts the budget reports print. Item numbers are dotted by walking
 * their counters from the deepest level up. One-letter kinds and units are mapped to captions by
 * switches. Numbers and dates go through the masks of core/Formatos. The functions keep no state
 * and need no call order.
 */
#include "client/reports/calc/TextosRelatorio.h"

#include "core/Formatos.h"
#include "core/Numeros.h"

namespace vosk::reports {

QString ItemPontuado(const QString &item)
{
    QString texto = item;
    // Levels run from the deepest counter up, so cutting a "000" tail or inserting a point never
    // moves the positions still to visit, which all lie to the left. For "01002005000": position 8
    // holds "000", so the text is cut to "01002005". Then "005" at 5 gets a point, giving
    // "01002.005". Then "002" at 2 gives "01.002.005".
    for (int n = 3; n >= 1; --n) {
        const qsizetype posicao = 3 * n - 1; // 0-based start of the counter
        // On a text shorter than the position, mid gives no "000", and std::min puts the point at
        // the text's end instead of past it.
        if (texto.mid(posicao, 3) == QLatin1String("000"))
            texto.truncate(posicao);
        else
            texto.insert(std::min(posicao, texto.size()), QLatin1Char('.'));
    }
    // An empty item picks up one point per level, "...", and that alone is turned into the empty
    // text.
    return texto == QLatin1String("...") ? QString() : texto;
}

QString CodigoItemEmpreendimento(qint64 obra, const QString &item)
{
    // The field width pads but never cuts: work 7 gives "07.", and work 123 stays "123.".
    return QStringLiteral("%1.").arg(obra, 2, 10, QLatin1Char('0')) + ItemPontuado(item);
}

QString CodigoComFonte(qint64 codigo, const QString &fonte)
{
    return QStringLiteral("%1/").arg(codigo, 5, 10, QLatin1Char('0')) + fonte;
}

QString GrupoInsumo(QChar tipo)
{
    switch (tipo.unicode()) {
    case u'E':
        return QStringLiteral("EQUIPAMENTO");
    case u'M':
        return QStringLiteral("MATERIAIS");
    case u'P':
        return QStringLiteral("PESSOAL");
    case u'S':
        return QStringLiteral("SERVIÇO DE TERCEIRO");
    default:
        return QStringLiteral("OUTROS");
    }
}

double CustoComEncargo(QChar tipo, double custoUnitario, double encargoSocial)
{
    // Only labour carries the charges, read as a percentage. A cost of 10,00 at 80 gives round(10
    // × 1.8, 2) = 18,00.
    if (tipo != u'P')
        return custoUnitario;
    return Arredondar(custoUnitario * (1 + encargoSocial / 100), 2);
}

QString UnidadeTempo(QChar unidade)
{
    switch (unidade.unicode()) {
    case u'A':
        return QStringLiteral("ANOS");
    case u'D':
        return QStringLiteral("DIAS");
    case u'E':
        return QStringLiteral("SEMESTRES");
    case u'H':
        return QStringLiteral("HORAS");
    case u'M':
        return QStringLiteral("MESES");
    case u'Q':
        return QStringLiteral("QUINZENAS");
    case u'S':
        return QStringLiteral("SEMANAS");
    case u'T':
        return QStringLiteral("TRIMESTRES");
    default:
        return QString();
    }
}

QString TipoCalculo(QChar tipo)
{
    return tipo == u'C' ? QStringLiteral("CALCULADO") : QStringLiteral("ARBITRADO");
}

QString DataProposta(
    const LinhaProposta &mostrar, double percentualBDI, const std::optional<QDate> &proposta)
{
    QString texto;
    // Each part ends in a blank that trimmed() removes from the last one; with nothing asked for,
    // the line is empty.
    if (mostrar.bdi)
        texto += QStringLiteral("BDI: ")
            + formatarNumero(percentualBDI, QStringLiteral("##,##0.####%")) + QLatin1Char(' ');
    // An absent or invalid date prints nothing even when asked for. Midnight only supplies the
    // time the date-time formatter needs.
    if (mostrar.data && proposta && proposta->isValid())
        texto += formatarDataHora(QDateTime(*proposta, QTime(0, 0)), QStringLiteral("dd/mm/yyyy"))
            + QLatin1Char(' ');
    if (mostrar.convenio)
        texto += QStringLiteral("PEDIDO CONVÊNIO ");
    return texto.trimmed();
}

QString EnderecoObra(const QString &endereco, const QString &bairro, const QString &povoado,
    const QString &municipio, const QString &estado)
{
    return endereco + QStringLiteral(", ") + bairro + QLatin1Char(' ') + povoado + QLatin1Char(' ')
        + municipio + QLatin1Char('-') + estado;
}

QString TextoQuatroDecimais(const Decimal &valor)
{
    // The mask is built once, on the first call, and reused by every later call.
    static const MascaraNumero mascara(QStringLiteral("##,##0.00##"));
    return formatarDecimal(valor, mascara);
}

CelulasPlanilha CelulasDaLinha(const LinhaPlanilha &linha)
{
    // A '+' group prints as one unit priced at its total. This case is checked before its own unit
    // and quantity.
    if (linha.grupo && linha.identacao == u'+')
        return {QStringLiteral("un"), QStringLiteral("1,00"), TextoQuatroDecimais(linha.total)};
    CelulasPlanilha c;
    c.unidade = linha.unidade;
    if (linha.quantidade)
        c.quantidade = TextoQuatroDecimais(*linha.quantidade);
    // Groups never show a unit price here, even when one is set.
    if (!linha.grupo && linha.preco)
        c.preco = TextoQuatroDecimais(*linha.preco);
    return c;
}

QString SeparadorServico(bool grupo, std::optional<qint64> codigo)
{
    return !grupo && codigo ? QStringLiteral("/") : QStringLiteral(" ");
}

QString TituloInsumoComposicao(QChar tipo, const QString &encargoSocial)
{
    switch (tipo.unicode()) {
    case u'E':
        return QStringLiteral("EQUIPAMENTO");
    case u'M':
        return QStringLiteral("MATERIAL");
    case u'O':
        return QStringLiteral("SERVIÇO AUXILIAR");
    case u'P':
        return QStringLiteral("MÃO-DE-OBRA (") + encargoSocial + QLatin1Char(')');
    case u'S':
        return QStringLiteral("SERVIÇOS DE TERCEIROS");
    default:
        return QString();
    }
}

bool LayoutProdutivo(QChar padrao, QChar tipo)
{
    // Standard 'U' gives false for any kind. Standard 'D' gives true only for kind 'E'. Any other
    // standard gives true for every kind.
    return padrao != u'U' && (padrao != u'D' || tipo == u'E');
}

QString FormatarPercentual(const QString &texto, const QString &flag)
{
    // Zero is tested on the bare text before the flag is applied, so a zero never prints as "0%".
    // An empty text with flag "S" becomes "%" and is dropped next.
    if (texto == QLatin1String("0") || texto == QLatin1String("0,00"))
        return QString();
    const QString resultado = flag == QLatin1String("S") ? texto + QLatin1Char('%') : texto;
    return resultado == QLatin1String("%") ? QString() : resultado;
}

} // namespace vosk::reports
