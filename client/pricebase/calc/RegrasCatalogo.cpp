/*
 * Small checks for the services window: the source an item takes by period, refusals of a
 * composition row's kind or code, the period the price column shows, and the refusal of moving a
 * price row between periods. Each refusal is a message, empty when accepted.
 */
#include "client/pricebase/calc/RegrasCatalogo.h"

#include "client/pricebase/calc/BuscaPreco.h"

namespace vosk::pricebase {

QString FonteDoPeriodo(const Periodo &periodo)
{
    // Periods compare in order; anything before {2008, 7, 0} takes the older source.
    return periodo < Periodo {2008, 7, 0} ? QStringLiteral("DUVAK") : QStringLiteral("VOSK");
}

QString RecusaTipoComposicao(const QString &tipo)
{
    if (tipo == QLatin1String("I") || tipo == QLatin1String("S"))
        return {};
    return QStringLiteral("O tipo de composição foi informado incorretamente, favor digitar [I] "
                          "para Insumo ou [S] para Serviço Auxiliar.");
}

QString RecusaCodigoComposicao(
    const BasePrecos &base, QChar tipo, const ChaveItem &item, const Periodo &periodo)
{
    if (item.codigo <= 0)
        return {};
    // A service counts as priced when the search returns a value; an input when its result is
    // encontrado().
    const bool temPreco = tipo == u'S'
        ? BuscarPrecoServico(base, item, periodo, Variante::Janela).has_value()
        : BuscarPrecoInsumo(base, item, periodo, Variante::Janela).encontrado();
    return temPreco ? QString() : MensagemItemSemPreco(tipo, periodo);
}

QString MensagemItemSemPreco(QChar tipo, const Periodo &periodo)
{
    return QStringLiteral("O %1 informado não existe ou não tem preço para o período de <%2>, "
                          "favor corrigir.")
        .arg(tipo == u'S' ? QStringLiteral("serviço auxiliar") : QStringLiteral("insumo"),
            TextoPeriodo(periodo));
}

Periodo PeriodoDaColunaPreco(const BasePrecos &base, const Periodo &mostrado)
{
    const DadosPeriodo *d = base.dadosPeriodo(mostrado);
    // A period with no data or already closed shows its own prices; an open one shows the last
    // closed period's.
    return !d || d->fechado ? mostrado : base.ultimoFechado;
}

QString RecusaTrocaPeriodo(const Periodo &antes, const Periodo &escolhido, int itens)
{
    // Unchanged period, or zero or fewer items: no refusal.
    if (antes == escolhido || itens <= 0)
        return {};
    return QStringLiteral(
        "Não é possível alterar o período quando já existe pelo menos um item de composição.");
}

} // namespace vosk::pricebase
