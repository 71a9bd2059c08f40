#pragma once

#include "client/pricebase/PrecosJanela.h"
#include "client/pricebase/calc/CalculoComposicao.h"

#include <QHash>

namespace vosk::data {
class ClientDataSet;
}

namespace vosk::pricebase {

// The composition the services window shows, priced by the engine: read from the synthetic
// rows as the grid holds them, with its prices read once into the window's caches; what the
// calculated fields show and the stored costs and analytic rows written back. No widgets.
class ComposicaoServico
{
public:
    explicit ComposicaoServico(data::ConnectionBroker &broker);

    const PrecosJanela &precos() const { return m_precos; }
    PrecosJanela &precos() { return m_precos; }
    const ResultadoComposicao &resultado() const { return m_resultado; }

    // The composition of the service's price row (standard, crew production) priced as the
    // synthetic rows hold it now; nothing without a price row or composition.
    void Recalcular(const ChaveItem &servico, data::ClientDataSet *preco,
        data::ClientDataSet *composicao, const Periodo &p);
    void Limpar();
    // The prices read again from the database from the next Recalcular on (the result, which
    // points into the caches, is cleared with them).
    void LerPrecosDeNovo();

    // The calculated fields of the current synthetic row and analytic row.
    void CalcularLinha(data::ClientDataSet &composicao, const Periodo &p) const;
    void CalcularResumo(data::ClientDataSet &resumo) const;
    // The stored costs of the synthetic row being posted (and its item's source upper-cased).
    void GravarCustosLinha(data::ClientDataSet &composicao) const;
    // The analytic rows become the engine's: changed in place, added, or deleted.
    void SincronizarResumo(
        data::ClientDataSet &resumo, const ChaveItem &servico, const Periodo &p) const;
    // The price row's six totals.
    void GravarTotais(data::ClientDataSet &preco) const;

    // Whether the item of a row is a direct item of the composition (the analytic grid's
    // thumbnails are those of direct inputs).
    bool ItemDireto(QChar tipo, const QString &fonte, int codigo) const;
    // Whether an analytic row has productive or unproductive hours (the analytic grid's
    // equipment-hours layout).
    bool ComHorasEquipamento() const;
    // Why a code typed on a row of kind `tipo` is refused in P; empty when accepted.
    QString RecusaCodigo(QChar tipo, const ChaveItem &item, const Periodo &p);

private:
    PrecosJanela m_precos;
    ResultadoComposicao m_resultado;
    QHash<QString, qsizetype> m_linhaPorChave; // "T|FONTE|codigo" -> m_resultado.linhas
    QHash<QString, qsizetype> m_resumoPorChave; // "I|FONTE|codigo" -> m_resultado.resumo
};

// The synthetic rows of a composition dataset (its current row as it is being edited), those
// with a code.
QList<LinhaComposicao> LerComposicao(data::ClientDataSet &composicao);

// The key of a composition row in the engine's result.
QString ChaveLinha(QChar tipo, const QString &fonte, int codigo);

} // namespace vosk::pricebase
