#pragma once

#include "client/pricebase/calc/BasePrecos.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace vosk::data {
class ClientDataSet;
class ConnectionBroker;
} // namespace vosk::data

// Closing a collection over the server connection: the adopted prices the user reviewed are
// saved and the hourly cost of every equipment input of the default source is recomputed for
// the open period with the closing's rules, all in one server transaction: everything is
// stored, or nothing. No widgets: the closing window asks its questions, shows the progress
// reported here and its messages.
namespace vosk::pricebase {

struct ProgressoFechamento
{
    QString texto;
    qint64 posicao = 0;
    qint64 total = 0;
};

struct ResultadoFechamento
{
    int equipamentos = 0; // equipment records with their costs computed
    qsizetype linhasGravadas = 0; // equipment records whose stored costs changed
    // Equipment records left as they were (a life or hours of 0, an interest rate of 0),
    // one message each.
    QStringList avisos;
};

class FechamentoColeta
{
public:
    explicit FechamentoColeta(data::ConnectionBroker &broker);

    std::function<void(const ProgressoFechamento &)> AoProgredir;

    // "Salvar Alterações": pending edits posted, then the inputs' changes (the permanent
    // master flag) and the price rows' changes applied, in one server transaction. A row the
    // server refuses throws vosk::Erro with its message; nothing is stored and both datasets
    // keep their changes.
    void SalvarAlteracoes(data::ClientDataSet &insumos, data::ClientDataSet &precos);

    // "Fechar Coleta" once the user has answered yes twice: SalvarAlteracoes, then the
    // equipment hourly costs of `fonte` in `aberto` (closing variant, with the adopted prices
    // just saved), in one transaction. A failure throws vosk::Erro and nothing is stored.
    ResultadoFechamento Fechar(data::ClientDataSet &insumos, data::ClientDataSet &precos,
        const QString &fonte, const Periodo &aberto);

    // The two questions, with the period text between double quotes.
    static QString PrimeiraPergunta(const Periodo &aberto);
    static QString SegundaPergunta(const Periodo &aberto);
    // Told in the main window's status bar once the closing has ended.
    static QString AvisoConcluido(const Periodo &aberto);
    // Shown before the server's message when a price row is refused.
    static const QString MensagemErroNaoEsperado;
    // Asked when the window closes with changes not saved.
    static const QString PerguntaAlteracoesNaoSalvas;

private:
    void Progredir(const QString &texto, qint64 posicao, qint64 total) const;
    void Aplicar(data::ClientDataSet &insumos, data::ClientDataSet &precos);
    ResultadoFechamento CalcularEquipamentos(const QString &fonte, const Periodo &aberto);

    data::ConnectionBroker &m_broker;
};

} // namespace vosk::pricebase
