/*
 * Turns the rows the user edited into the writes "Salvar" makes against the stored quotes, and
 * keeps the date that new or undated rows take. PlanejarGravacaoColeta depends only on its
 * arguments. DataCorrenteColeta holds one date: aoGravar moves it after each posted row and
 * reiniciar resets it.
 */
#include "client/pricebase/calc/ColetaManual.h"

namespace vosk::pricebase {

QList<AlteracaoColeta> PlanejarGravacaoColeta(
    const QHash<ChaveItem, PrecoArmazenado> &armazenados, const QList<LinhaColeta> &linhas)
{
    QList<AlteracaoColeta> plano;
    for (const LinhaColeta &linha : linhas) {
        if (!linha.alterada)
            continue;
        const auto armazenado = armazenados.constFind(linha.insumo);
        const bool existe = armazenado != armazenados.cend();
        // An empty price and a price of 0 or below both count as no price, so either one deletes a
        // stored quote.
        const bool comPreco = linha.preco && *linha.preco > 0;
        if (!comPreco) {
            if (existe)
                plano.append({TipoAlteracaoColeta::Excluir, linha.insumo, {}, 0});
            continue;
        }
        if (!existe) {
            plano.append({TipoAlteracaoColeta::Inserir, linha.insumo, linha.data, *linha.preco});
            continue;
        }
        // Compares the stored optional price with the row's, so a stored quote with no value
        // always differs and gets rewritten.
        const bool igual = armazenado->preco == linha.preco && armazenado->data == linha.data;
        if (!igual)
            plano.append({TipoAlteracaoColeta::Alterar, linha.insumo, linha.data, *linha.preco});
    }
    return plano;
}

DataCorrenteColeta::DataCorrenteColeta(const QDateTime &hoje)
    : m_atual(hoje)
{ }

QDateTime DataCorrenteColeta::paraLinha(const QDateTime &dataDaLinha) const
{
    return dataDaLinha.isValid() ? dataDaLinha : m_atual;
}

void DataCorrenteColeta::aoGravar(const QDateTime &dataDaLinha, const QDateTime &hoje)
{
    m_atual = dataDaLinha.isValid() ? dataDaLinha : hoje;
}

} // namespace vosk::pricebase
