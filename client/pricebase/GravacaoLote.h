#pragma once

#include "client/pricebase/LeituraPeriodo.h"
#include "client/pricebase/calc/CalculoLote.h"
#include "packet/CborWriter.h"
#include "packet/DeltaWriter.h"
#include "packet/Packet.h"

#include <QSet>
#include <QString>

#include <memory>

namespace vosk::data {
class ConnectionBroker;
struct ResultadoAplicacao;
} // namespace vosk::data

// What the batch calculation writes of one source and period: the rows whose stored values
// differ from the engine's, as one delta per table applied through the batch providers.
namespace vosk::pricebase {

// A field of a delta: its name as the provider's field, kind, size and scale.
packet::FieldDef CampoDelta(
    const QString &nome, packet::FieldType tipo, int tamanho = 0, int escala = 0);

// The rows of one table that change, sent as one delta of `provedor` (a key-only provider):
// the first `chaves` fields are the key. Each row is encoded into the delta when it is given
// (the row is read, not kept), so a large delta is held once, as the bytes the request carries.
class DeltaTabela
{
public:
    DeltaTabela(const QString &provedor, QList<packet::FieldDef> campos, int chaves);

    void Inserir(const packet::Row &linha); // every field
    void Alterar(const packet::Row &linha); // the key, then the new values of the other fields
    void Excluir(const packet::Row &chave); // the key only
    qsizetype tamanho() const { return m_total; } // every row given

    // Applies the delta in the broker's transaction; a refused row throws vosk::Erro with the
    // server's message (the server has then undone the whole delta).
    void Aplicar(data::ConnectionBroker &broker) const;
    // Sends the rows given since the last time ahead, as a delta of their own
    // (ConnectionBroker::AdiantarApplyUpdates), and goes on with none waiting; false, and
    // nothing sent, when none waits. The answer is read with Conferir.
    bool Adiantar(data::ConnectionBroker &broker);
    qsizetype aEnviar() const { return m_tamanho; }
    // Throws vosk::Erro with the server's message when the apply refused a row.
    static void Conferir(const data::ResultadoAplicacao &resultado);

private:
    void gravar();
    void escreverDelta(packet::CborWriter &escritor) const;

    QString m_provedor;
    QList<packet::FieldDef> m_campos;
    int m_chaves;
    // The delta's rows, encoded, with the writers that encode them (their scratch serves
    // every row); held apart so that the delta moves.
    struct Linhas
    {
        QByteArray bytes;
        packet::CborWriter escritor {bytes};
        packet::DeltaWriter delta {escritor};
    };
    std::unique_ptr<Linhas> m_linhas = std::make_unique<Linhas>();
    qsizetype m_tamanho = 0; // rows in m_linhas
    qsizetype m_total = 0;
    packet::DeltaRow m_linha; // the row being encoded: its memory serves every row
};

class GravacaoLote
{
public:
    GravacaoLote(const QString &fonte, const Periodo &periodo);
    ~GravacaoLote(); // the answers still due are read and dropped
    GravacaoLote(const GravacaoLote &) = delete;
    GravacaoLote &operator=(const GravacaoLote &) = delete;

    // An equipment record of the source with its new costs. A value past what its column
    // holds, computed so or found by the pricing, is refused (vosk::Erro naming the item and
    // the field), here and in Servico.
    void Equipamento(const EquipamentoCalculado &calculado, const packet::Row &armazenado);
    // serv_nr_nivel of service `codigo`.
    void Nivel(int codigo, int nivel, const packet::Value &armazenado);
    // A priced service: its composition rows' costs, its analytic rows and, when the price row
    // takes them, its totals. A service whose composition could not be priced is left as it is,
    // but one with a cost past its column is refused.
    void Servico(const ServicoCalculado &calculado, const ServicoArmazenado &armazenado);

    // Sends ahead, in the broker's transaction, every delta holding at least `minimo` rows,
    // so that the server writes them while the calculation goes on.
    void Enviar(data::ConnectionBroker &broker, qsizetype minimo);
    // Sends the rows left and reads every answer; a refused row throws vosk::Erro with the
    // server's message once every answer is read (the caller then rolls back).
    void Gravar(data::ConnectionBroker &broker);
    // Rows inserted, changed or deleted.
    qsizetype linhas() const;

private:
    // The key of the source's row `codigo` in the period, in the row kept for the rows written
    // (its memory serves every row): the caller appends the rest.
    packet::Row &Linha(int codigo);
    void GravarEquipamento(const EquipamentoCalculado &calculado, const packet::Row &armazenado);
    void GravarServico(const ServicoCalculado &calculado, const ServicoArmazenado &armazenado);

    QString m_fonte;
    Periodo m_periodo;
    data::ConnectionBroker *m_broker = nullptr; // where the deltas went ahead
    int m_respostas = 0; // answers due
    DeltaTabela m_equipamentos;
    DeltaTabela m_niveis;
    DeltaTabela m_precos;
    DeltaTabela m_composicao;
    DeltaTabela m_resumo;
    packet::Row m_linha;
    packet::Row m_valores; // the values a row compares with what is stored
    QSet<ChaveItem> m_presentes; // the analytic rows of the service being written
};

} // namespace vosk::pricebase
