#pragma once

#include "client/pricebase/calc/BasePrecos.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The manual collection of one supplier's prices: what "Salvar" writes of the working copy,
// and the collection date that the rows the user types take.
namespace vosk::pricebase {

// A quote of the supplier stored for the open period (tb_fornecedor_insumo_preco).
struct PrecoArmazenado
{
    QString tipo; // frip_in_tipo_coleta: "M" manual, "E" electronic
    QDateTime data; // frip_dt_coleta
    std::optional<double> preco; // frip_vl_unitario
};

// A row of the working copy as the user left it.
struct LinhaColeta
{
    ChaveItem insumo; // font_sg_fonte, insu_nr_codigo
    QDateTime data; // "Data da Coleta"
    std::optional<double> preco; // "Preço Coleta"; empty when erased
    bool alterada = false; // the user changed its price or date since the supplier was loaded
};

enum class TipoAlteracaoColeta { Inserir, Alterar, Excluir };

// One write of "Salvar" (a written quote is always "M": the user typed it).
struct AlteracaoColeta
{
    TipoAlteracaoColeta tipo = TipoAlteracaoColeta::Inserir;
    ChaveItem insumo;
    QDateTime data;
    double preco = 0;

    friend bool operator==(const AlteracaoColeta &, const AlteracaoColeta &) = default;
};

// What "Salvar" writes: only rows the user changed. A changed row with a price above 0
// inserts the quote, or changes the stored one when its price or date differ; a changed row
// without a price above 0 (erased, or 0) deletes the stored quote. Rows left as they were
// are not written, so electronically collected quotes keep their "E".
QList<AlteracaoColeta> PlanejarGravacaoColeta(
    const QHash<ChaveItem, PrecoArmazenado> &armazenados, const QList<LinhaColeta> &linhas);

// The current collection date of the window: today when the supplier is loaded, then the date
// of the last row posted (today when that row has none). A row the user edits without a
// date, and every new row, take it.
class DataCorrenteColeta
{
public:
    explicit DataCorrenteColeta(const QDateTime &hoje = {});

    const QDateTime &atual() const { return m_atual; }
    // The date an edited row takes: its own, or the current one when it has none.
    QDateTime paraLinha(const QDateTime &dataDaLinha) const;
    // After a row is posted with `dataDaLinha` (empty: none).
    void aoGravar(const QDateTime &dataDaLinha, const QDateTime &hoje);
    // On loading a supplier.
    void reiniciar(const QDateTime &hoje) { m_atual = hoje; }

private:
    QDateTime m_atual;
};

} // namespace vosk::pricebase
