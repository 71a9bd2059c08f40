#pragma once

#include "client/pricebase/calc/AnaliseColeta.h"
#include "client/pricebase/calc/BasePrecos.h"
#include "client/pricebase/calc/ColetaManual.h"
#include "packet/Packet.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

namespace vosk::data {
class ConnectionBroker;
}

// The manual collection of one supplier's prices and the collection history of one input,
// over the server connection (the windows show and edit what these read and write).
namespace vosk::pricebase {

class ColetaManual
{
public:
    explicit ColetaManual(data::ConnectionBroker &broker);

    // The supplier's collection rows (dspColetaManual): one per input of its relation with
    // font_sg_fonte, insu_nr_codigo, insu_tx_descricao_coleta, insu_sg_unidade_coleta,
    // frip_dt_coleta, frip_vl_unitario, forn_nr_codigo, frip_in_tipo_coleta, gpin_nr_codigo,
    // gpin_tx_descricao_tree and inpr_vl_adotado (the last closed period's adopted price),
    // by group and description; the quote of the open period as stored (its type kept).
    packet::Dataset Ler(int fornecedor);

    // The stored quotes among rows read by Ler, by input.
    static QHash<ChaveItem, PrecoArmazenado> Armazenados(const packet::Dataset &linhas);

    // "Salvar": the plan (PlanejarGravacaoColeta) written to the supplier's quotes of the open
    // period, then the collection calculation (spu_calculo_coleta), in one server transaction.
    // A quote the server refuses throws vosk::Erro with its message and nothing is stored.
    void Salvar(int fornecedor, const Periodo &aberto, const QList<AlteracaoColeta> &plano);

    // "Atualizar Preços": the collection calculation alone, in a transaction of its own.
    void Calcular();

private:
    data::ConnectionBroker &m_broker;
};

// A row of the collection history ("Histórico de Coleta").
struct LinhaHistorico
{
    int fornecedor = 0; // "Código"
    QString fantasia; // "Fornecedor"
    double cotado = 0; // frip_vl_unitario as quoted
    double precoColetado = 0; // "Preço Coletado": per unit of the input
    QDateTime data; // "Data da Coleta"
    QString tipo; // frip_in_tipo_coleta
};

// Every supplier's quote of the input in the period, by supplier name, with its price per
// unit of the input (PrecoColetadoHistorico, the input's conversion factor given).
QList<LinhaHistorico> LerHistoricoColeta(data::ConnectionBroker &broker, const ChaveItem &insumo,
    const Periodo &periodo, double fatorInsumo);

} // namespace vosk::pricebase
