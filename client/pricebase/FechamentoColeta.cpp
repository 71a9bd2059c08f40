/*
 * Saves the reviewed input and price edits and closes a collection, running each operation inside
 * EmTransacao on the broker. Aplicar posts both datasets before applying either one.
 * AplicarDataSet swaps in a reconcile handler that keeps the first refusal message, and turns any
 * refused row into an Erro. Fechar reports three progress steps through AoProgredir, applies the
 * edits, then has CalcularEquipamentos read the period again, compute the equipment costs with the
 * closing variant and write them through GravacaoLote. The static question and notice texts wrap
 * TextoPeriodo of the open period.
 */
#include "client/pricebase/FechamentoColeta.h"

#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/pricebase/GravacaoLote.h"
#include "client/pricebase/LeituraPeriodo.h"
#include "client/pricebase/Transacao.h"
#include "client/pricebase/calc/CalculoLote.h"
#include "core/Erro.h"

#include <QScopeGuard>

namespace vosk::pricebase {

namespace {

// Applies a dataset's changes in the open transaction; a refused row throws its message.
// The dataset's own reconcile handler is set aside meanwhile: the caller reports the refusal.
void AplicarDataSet(data::ClientDataSet &ds)
{
    // Posts a pending edit so that changeCount includes it. When nothing is pending, the method
    // returns before the reconcile handler is touched.
    ds.checkBrowseMode();
    if (ds.changeCount() == 0)
        return;
    QString mensagem;
    // The caller's handler is moved out here, and the scope guard restores it on every exit,
    // including the throw below.
    auto anterior = std::move(ds.OnReconcileError);
    const auto restaurar
        = qScopeGuard([&ds, &anterior] { ds.OnReconcileError = std::move(anterior); });
    ds.OnReconcileError = [&mensagem](data::ClientDataSet &, const data::ReconcileError &e) {
        // Only the first refusal's message is kept; later refused rows are skipped without a
        // message. With three refusals, recusadas is 3 and the error carries the first message.
        if (mensagem.isEmpty())
            mensagem = e.message;
        return data::ReconcileAction::Skip;
    };
    // The result counts the rows the server refused. Each of them was answered with Skip by the
    // handler above.
    const int recusadas = ds.applyUpdates(0);
    // If the server refused rows but sent no text, the fixed message stands in.
    if (recusadas > 0)
        throw Erro(mensagem.isEmpty() ? QStringLiteral("O servidor recusou a gravação dos preços.")
                                      : mensagem);
}

} // namespace

const QString FechamentoColeta::MensagemErroNaoEsperado
    = QStringLiteral("Erro não esperado pelo sistema, favor anotar o erro acima e passá-lo para "
                     "o administrador do sistema.");
const QString FechamentoColeta::PerguntaAlteracoesNaoSalvas
    = QStringLiteral("Foram feitas algumas modificações que ainda não foram salvas, deseja "
                     "salvá-las antes de sair?");

FechamentoColeta::FechamentoColeta(data::ConnectionBroker &broker)
    : m_broker(broker)
{ }

QString FechamentoColeta::PrimeiraPergunta(const Periodo &aberto)
{
    return QStringLiteral("Você está prestes a fechar a coleta do período \"%1\", deseja "
                          "continuar com este procedimento?")
        .arg(TextoPeriodo(aberto));
}

QString FechamentoColeta::SegundaPergunta(const Periodo &aberto)
{
    return QStringLiteral("Deseja realmente continuar com o fechamento da coleta do período "
                          "\"%1\"?")
        .arg(TextoPeriodo(aberto));
}

QString FechamentoColeta::AvisoConcluido(const Periodo &aberto)
{
    return QStringLiteral("Fechamento da coleta do período \"%1\" concluído: preços adotados "
                          "salvos e custos horários dos equipamentos recalculados.")
        .arg(TextoPeriodo(aberto));
}

void FechamentoColeta::Progredir(const QString &texto, qint64 posicao, qint64 total) const
{
    // AoProgredir is optional; with no listener set, the progress steps are simply dropped.
    if (AoProgredir)
        AoProgredir({texto, posicao, total});
}

void FechamentoColeta::Aplicar(data::ClientDataSet &insumos, data::ClientDataSet &precos)
{
    // Both are posted first, so a row that can't be posted stops the save before any apply.
    insumos.checkBrowseMode();
    precos.checkBrowseMode();
    // The input rows (the master flag) are applied before the price rows. A refusal in the inputs
    // throws before the price rows are sent.
    AplicarDataSet(insumos);
    AplicarDataSet(precos);
}

void FechamentoColeta::SalvarAlteracoes(data::ClientDataSet &insumos, data::ClientDataSet &precos)
{
    // Without Fechar's calculation, this is the same apply, so both buttons share the refusal
    // handling.
    EmTransacao(m_broker, [&] { Aplicar(insumos, precos); });
}

ResultadoFechamento FechamentoColeta::Fechar(data::ClientDataSet &insumos,
    data::ClientDataSet &precos, const QString &fonte, const Periodo &aberto)
{
    return EmTransacao(m_broker, [&] {
        // Progress runs 0/2 while saving, 1/2 while calculating, and 2/2 with empty text when
        // done.
        Progredir(QStringLiteral("Salvando os preços adotados..."), 0, 2);
        Aplicar(insumos, precos);
        Progredir(QStringLiteral("Calculando o custo horário dos equipamentos..."), 1, 2);
        // The source is normalised before the read, so " abc " becomes "ABC".
        ResultadoFechamento r = CalcularEquipamentos(fonte.trimmed().toUpper(), aberto);
        Progredir(QString(), 2, 2);
        return r;
    });
}

ResultadoFechamento FechamentoColeta::CalcularEquipamentos(
    const QString &fonte, const Periodo &aberto)
{
    // Read inside the transaction, so the fuel and crew prices are the adopted ones just saved.
    const LeituraPeriodo leitura = LerEquipamentos(m_broker, fonte, aberto);
    const DadosPeriodo *dados = leitura.base.dadosPeriodo(aberto);
    // A period missing from the read base aborts the whole transaction, including the prices just
    // applied.
    if (!dados)
        throw Erro(QStringLiteral("O período %1 da coleta não está cadastrado.")
                       .arg(TextoPeriodo(aberto)));
    ResultadoLote lote;
    pricebase::CalcularEquipamentos(leitura.base, fonte, *dados, VarianteCusto::Fechamento, lote);
    GravacaoLote gravacao(fonte, aberto);
    // Each computed equipment is paired with its stored record by input code, so that GravacaoLote
    // can tell which stored costs changed.
    for (const EquipamentoCalculado &e : lote.equipamentos)
        gravacao.Equipamento(e, leitura.equipamentos.value(e.insumo.codigo));
    gravacao.Gravar(m_broker);

    ResultadoFechamento resultado;
    // equipamentos counts every record computed. linhasGravadas counts only the records
    // GravacaoLote wrote, so it can be smaller.
    resultado.equipamentos = int(lote.equipamentos.size());
    resultado.linhasGravadas = gravacao.linhas();
    resultado.avisos = lote.erros;
    return resultado;
}

} // namespace vosk::pricebase
