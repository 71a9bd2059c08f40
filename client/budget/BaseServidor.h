#pragma once

#include "client/budget/calc/BaseReferencia.h"

#include <QHash>
#include <QStringList>

#include <memory>

namespace vosk::data {
class ConnectionBroker;
}

namespace vosk::budget {

struct Lote;

// The price base at the undertaking's reference period read from the server, one service or
// input at a time (dspGetServico with its composition and summary, dspGetInsumo with its
// equipment price, dspGrupoInsumo once for the groups' kinds, dspServicoAnt2 and dspInsumoAnt2
// for the successors). Every answer is kept: a calculation asks each item once.
class BaseServidor : public BaseReferencia
{
public:
    BaseServidor(data::ConnectionBroker &broker, const pricebase::Periodo &periodo);
    ~BaseServidor() override;

    const ServicoBase *Servico(const ChaveItem &chave) override;
    const InsumoBase *Insumo(const ChaveItem &chave) override;
    std::optional<ChaveItem> SucessorServico(const ChaveItem &chave) override;
    std::optional<ChaveItem> SucessorInsumo(const ChaveItem &chave) override;
    void PrepararInsumos(const QList<ChaveItem> &chaves) override { Precarregar({}, chaves); }

    // Reads at once the services named (and, level by level, their auxiliary services) with
    // their compositions and summaries, and the inputs named and those the compositions and
    // summaries use, so that a calculation's questions are answered from what was read: per
    // level, one statement per table for every source (up to 1,000 listed codes), a run of
    // consecutive codes read as one range, any other item's rows found through the table's key;
    // only the columns the calculation uses.
    // Items already asked are not read again.
    void Precarregar(const QList<ChaveItem> &servicos, const QList<ChaveItem> &insumos);
    // What a calculation of `empreendimento` will ask: the services and inputs of its budget
    // rows, the auxiliary services and inputs of its services' compositions, that it lacks.
    void PrecarregarFaltantes(const Empreendimento &empreendimento);

private:
    void carregarServicos(
        const Lote &lote, QList<ChaveItem> &auxiliares, QList<ChaveItem> &insumos);
    void carregarInsumos(const Lote &lote);
    void lerGrupos();
    std::optional<ChaveItem> sucessor(
        const char *provedor, QLatin1String campo, const ChaveItem &c);

    data::ConnectionBroker &m_broker;
    pricebase::Periodo m_periodo;
    QHash<ChaveItem, std::shared_ptr<ServicoBase>> m_servicos; // null: not in the base
    QHash<ChaveItem, std::shared_ptr<InsumoBase>> m_insumos;
    std::optional<QHash<int, QChar>> m_tiposGrupo; // gpin_nr_codigo -> gpin_in_tipo
};

// The statements Precarregar sends to read the inputs `chaves` (each once) at `periodo`: per lot,
// the inputs with their prices, then their equipment prices.
QStringList ConsultasInsumos(const QList<ChaveItem> &chaves, const pricebase::Periodo &periodo);

} // namespace vosk::budget
