#pragma once

#include "client/pricebase/calc/BasePrecos.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace vosk::data {
class ConnectionBroker;
}

// The batch composition calculation of one price source over closed periods, through the
// server: for each period, (1) prepare the source's inputs and compute the equipment hourly
// costs, (2) prepare the services, re-point legacy components and level the services,
// (3) price every service, level by level, and store the composition rows, the analytic
// rows and the price rows. A period runs in one server transaction: all of it is stored, or
// none of it. No widgets: the window shows the progress it reports.
namespace vosk::pricebase {

// Where a period's run is, as the window's labels and bars show it.
struct ProgressoReorganizacao
{
    int etapa = 0; // 0: a period begins (texto "Período: ..."); 1, 2, 3: the three steps
    QString texto; // the label
    qint64 posicao = 0; // the step's bar: posicao of total
    qint64 total = 0;
    bool concluida = false; // the step is done (its check mark)
};

struct ResultadoPeriodo
{
    Periodo periodo;
    bool recusado = false; // a legacy source from July 2008 on: not calculated
    int servicos = 0; // services priced
    int equipamentos = 0; // equipment records with their costs computed
    qsizetype linhasGravadas = 0; // rows inserted, changed or deleted
    // Equipment records and services left as they were (a life or hours of 0, a crew
    // production of 0, a service that uses itself), one message each.
    QStringList avisos;
};

class ReorganizacaoServicos
{
public:
    explicit ReorganizacaoServicos(data::ConnectionBroker &broker);

    // Who runs it, for the responsible of the price rows the batch creates.
    void DefinirUsuario(const QString &login, const QString &computador);
    // "Recalcular Existentes": price what each period holds, preparing and copying nothing.
    bool recalcularExistentes = false;
    // The rows of a table sent to the server at a time while the calculation goes on, so that
    // the server writes them meanwhile; the rest go once every service is priced.
    qsizetype linhasPorEnvio = 1000;
    std::function<void(const ProgressoReorganizacao &)> AoProgredir;

    // "Iniciar": CalcularComposicoes for every period, in the order given. A period refused
    // by the legacy rule is skipped; a failure rolls its period back and ends the run
    // (vosk::Erro with the server's message; the periods before it stay stored).
    QList<ResultadoPeriodo> Executar(const QString &fonte, const QList<Periodo> &periodos);
    // One period, in a server transaction of its own.
    ResultadoPeriodo CalcularComposicoes(const QString &fonte, const Periodo &periodo);

    // The responsible written on a price row the batch creates, at most 50 characters.
    static QString Responsavel(const QString &login, const QString &computador);

    static const QString MensagemRecusa; // a legacy source from July 2008 on
    static const QString MensagemSucesso; // after a run without refused periods

private:
    void Progredir(int etapa, const QString &texto, qint64 posicao = 0, qint64 total = 0,
        bool concluida = false) const;
    ResultadoPeriodo Calcular(const QString &fonte, const Periodo &periodo);

    data::ConnectionBroker &m_broker;
    QString m_login;
    QString m_computador;
};

} // namespace vosk::pricebase
