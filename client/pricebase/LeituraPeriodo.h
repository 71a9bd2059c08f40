#pragma once

#include "client/pricebase/calc/BasePrecos.h"
#include "packet/Packet.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace vosk::data {
class ConnectionBroker;
}

// What the batch calculation reads of one source and period through the server: the pricing
// engine's snapshot and, beside it, what is stored now, so that only what changes is written.
namespace vosk::pricebase {

// A composition row of the source as stored: its key and its six stored costs
// (comp_vl_custo_unitario, _encargo, _produtivo, _improdutivo, _total, comp_vl_total_encargo).
struct LinhaArmazenada
{
    QChar tipo;
    ChaveItem item;
    packet::Row custos;
};

struct ServicoArmazenado
{
    QString descricao;
    packet::Value nivel; // serv_nr_nivel
    bool temPreco = false; // a price row in the period
    packet::Row totais; // svpr_vl_equipamento, _material, _maodeobra, _encargosocial, _terceiro,
                        // _unitario
    std::vector<LinhaArmazenada> composicao; // in the order of the snapshot's composition
    // Analytic rows by input: insu_qn_quantidade, _produtiva, _improdutiva, comp_in_insumo and
    // the six stored costs.
    QHash<ChaveItem, packet::Row> resumo;
};

struct LeituraPeriodo
{
    BasePrecos base; // the period's prices of every source, the source's services and those
                     // of other sources its compositions use
    QHash<int, ServicoArmazenado> servicos; // every service of the source, by code
    // The stored outputs of the source's equipment records (ipeq_vl_depreciacao, _juros,
    // _manutencao, _material, _pessoal, _produtivo, _improdutivo), by input code.
    QHash<int, packet::Row> equipamentos;
    QStringList fontesEstaticas; // conf_tx_bases_estaticas split at ";"
};

// Reads the source and period in the broker's current transaction (the batch's bracket, so
// it sees what the preparation wrote).
LeituraPeriodo LerPeriodo(
    data::ConnectionBroker &broker, const QString &fonte, const Periodo &periodo);

// Only what the equipment hourly costs of the source need: the periods, every input's price
// in the period and the source's equipment records with their crews (no services).
LeituraPeriodo LerEquipamentos(
    data::ConnectionBroker &broker, const QString &fonte, const Periodo &periodo);

// A numeric value as read (exact decimal, integer, double); 0 for null.
double Numero(const packet::Value &valor);

// The first column of the first row of a COUNT through dspSQL (0 without rows).
qint64 ContarSql(data::ConnectionBroker &broker, const QString &sql);

} // namespace vosk::pricebase
