/*
 * Builds DeltaTabela changes for the catalogue providers and applies each one inside EmTransacao.
 * Rehabilitation and the group move set one column on each marked item, keyed by source and code.
 * The supplier allocation reads the pairs that already exist, then inserts only the missing ones
 * within the same transaction. SeguinteAoUltimoMovido picks the row the list returns to after a
 * move.
 */
#include "client/pricebase/ManutencaoColeta.h"

#include "client/data/ConnectionBroker.h"
#include "client/pricebase/GravacaoLote.h"
#include "client/pricebase/LeituraPeriodo.h"
#include "client/pricebase/Transacao.h"

#include <QSet>
#include <QStringList>

namespace vosk::pricebase {

namespace {

using packet::FieldDef;
using packet::FieldType;

// A delta of `provedor` that sets one column of each item, keyed by its source and code.
DeltaTabela DeltaDeItens(const QString &provedor, const QString &campoCodigo, const FieldDef &campo,
    const QList<ChaveItem> &itens, const packet::Value &valor)
{
    // Source and code come first in the field list as the item's key; the column being set is the
    // third field.
    DeltaTabela delta(provedor,
        {CampoDelta(QStringLiteral("FONT_SG_FONTE"), FieldType::String, 8),
            CampoDelta(campoCodigo, FieldType::Integer), campo},
        2);
    for (const ChaveItem &item : itens)
        delta.Alterar({item.fonte, qint64(item.codigo), valor});
    return delta;
}

void Reabilitar(data::ConnectionBroker &broker, const QString &provedor, const QString &codigo,
    const QString &flag, const QList<ChaveItem> &itens)
{
    const DeltaTabela delta = DeltaDeItens(
        provedor, codigo, CampoDelta(flag, FieldType::String, 1), itens, QStringLiteral("N"));
    // Applying inside EmTransacao means the whole list is stored, or none of it.
    EmTransacao(broker, [&] { delta.Aplicar(broker); });
}

} // namespace

void ReabilitarInsumos(data::ConnectionBroker &broker, const QList<ChaveItem> &insumos)
{
    Reabilitar(broker, QStringLiteral("dspInsumo"), QStringLiteral("INSU_NR_CODIGO"),
        QStringLiteral("INSU_IN_DESATIVADO"), insumos);
}

void ReabilitarServicos(data::ConnectionBroker &broker, const QList<ChaveItem> &servicos)
{
    Reabilitar(broker, QStringLiteral("dspServico"), QStringLiteral("SERV_NR_CODIGO"),
        QStringLiteral("SERV_IN_DESATIVADO"), servicos);
}

void AlocarInsumosEmGrupo(
    data::ConnectionBroker &broker, int destino, const QList<ChaveItem> &insumos)
{
    const DeltaTabela delta = DeltaDeItens(QStringLiteral("dspInsumo"),
        QStringLiteral("INSU_NR_CODIGO"),
        CampoDelta(QStringLiteral("GPIN_NR_CODIGO"), FieldType::Integer), insumos, qint64(destino));
    EmTransacao(broker, [&] { delta.Aplicar(broker); });
}

std::optional<ChaveItem> SeguinteAoUltimoMovido(
    const QList<ChaveItem> &lista, const QList<ChaveItem> &movidos)
{
    // The loop keeps the highest index in lista of any moved item. For lista A, B, C, D and
    // movidos {B, C}, ultimo is 2 and D is returned. For movidos {D}, or for moved items not found
    // in lista, the result is empty.
    const QSet<ChaveItem> conjunto(movidos.cbegin(), movidos.cend());
    qsizetype ultimo = -1;
    for (qsizetype i = 0; i < lista.size(); ++i) {
        if (conjunto.contains(lista.at(i)))
            ultimo = i;
    }
    if (ultimo < 0 || ultimo + 1 >= lista.size())
        return std::nullopt;
    return lista.at(ultimo + 1);
}

int AlocarInsumosFornecedores(
    data::ConnectionBroker &broker, const QList<int> &fornecedores, const QList<ChaveItem> &insumos)
{
    // With no suppliers or no inputs, nothing is read or written and no transaction is opened.
    if (fornecedores.isEmpty() || insumos.isEmpty())
        return 0;
    QStringList codigos;
    for (int f : fornecedores)
        codigos.append(QString::number(f));
    return EmTransacao(broker, [&] {
        // The existing pairs are read inside the transaction, so the check and the inserts see the
        // same state.
        const packet::Dataset existentes = broker.GetRecords(QStringLiteral("dspSQL"), {},
            QStringLiteral("SELECT forn_nr_codigo, font_sg_fonte, insu_nr_codigo "
                           "FROM tb_fornecedor_insumo WHERE forn_nr_codigo IN (%1)")
                .arg(codigos.join(QStringLiteral(", "))));
        QSet<QPair<int, ChaveItem>> pares;
        for (const packet::Row &r : existentes.rows)
            pares.insert({int(Numero(r[0])),
                {std::get<QString>(r[1]).trimmed().toUpper(), int(Numero(r[2]))}});
        DeltaTabela delta(QStringLiteral("dspFornecedorInsumo"),
            {CampoDelta(QStringLiteral("FORN_NR_CODIGO"), FieldType::SmallInt),
                CampoDelta(QStringLiteral("FONT_SG_FONTE"), FieldType::String, 8),
                CampoDelta(QStringLiteral("INSU_NR_CODIGO"), FieldType::Integer)},
            3);
        for (int f : fornecedores) {
            for (const ChaveItem &i : insumos) {
                const QPair<int, ChaveItem> par {f, {i.fonte.trimmed().toUpper(), i.codigo}};
                if (pares.contains(par))
                    continue;
                // Adding the pair to the set also stops the same pair from being inserted twice
                // when a supplier or input appears twice in the marked lists.
                pares.insert(par);
                // The source is stored exactly as passed; only the duplicate check uses the
                // normalised form.
                delta.Inserir({qint64(f), i.fonte, qint64(i.codigo)});
            }
        }
        delta.Aplicar(broker);
        // The count is the number of inserted pairs. For example, 2 suppliers and 3 inputs with 1
        // pair already present give 5.
        return int(delta.tamanho());
    });
}

} // namespace vosk::pricebase
