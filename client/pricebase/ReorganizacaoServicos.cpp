/*
 * Runs the batch composition calculation of one price source, period by period, against the
 * server. Executar calls CalcularComposicoes for each period in order. That call normalises the
 * source code, checks CalculoPermitido, and runs Calcular inside EmTransacao. Calcular calls the
 * two preparation procedures (unless recalcularExistentes is set), reads the period, levels its
 * services and prices them. A callback queues rows in GravacaoLote and sends them in batches as it
 * goes. Progress leaves only through AoProgredir, tagged with step 0 to 3.
 */
#include "client/pricebase/ReorganizacaoServicos.h"

#include "client/data/ConnectionBroker.h"
#include "client/pricebase/GravacaoLote.h"
#include "client/pricebase/LeituraPeriodo.h"
#include "client/pricebase/Transacao.h"
#include "client/pricebase/calc/CalculoLote.h"

#include <QSet>

#include <algorithm>

namespace vosk::pricebase {

namespace {

const QString ProvedorSql = QStringLiteral("dspSQL");

// Legacy components are re-pointed to their "VOSK" successors from July 2008 on.
bool RepontarLegados(const Periodo &periodo)
{
    // For example, 2008/6 gives false, while 2008/7 and 2009/1 give true.
    return (periodo.ano == 2008 && periodo.mes > 6) || periodo.ano > 2008;
}

packet::Params ParametrosPeriodo(const QString &fonte, const Periodo &periodo)
{
    // The keys match the :fonte, :ano, :mes and :ordem placeholders of the procedure calls, and
    // the numbers are widened to qint64.
    return {{QStringLiteral("fonte"), fonte}, {QStringLiteral("ano"), qint64(periodo.ano)},
        {QStringLiteral("mes"), qint64(periodo.mes)},
        {QStringLiteral("ordem"), qint64(periodo.ordem)}};
}

} // namespace

const QString ReorganizacaoServicos::MensagemRecusa = QStringLiteral(
    "O Calculo de composições não pode ser efetuado para esta fonte e este período!");
const QString ReorganizacaoServicos::MensagemSucesso
    = QStringLiteral("Calculo de composições efetuado com sucesso!");

ReorganizacaoServicos::ReorganizacaoServicos(data::ConnectionBroker &broker)
    : m_broker(broker)
{ }

void ReorganizacaoServicos::DefinirUsuario(const QString &login, const QString &computador)
{
    m_login = login;
    m_computador = computador;
}

// The fixed text takes 26 characters, so login and computer together keep at most 24 before the
// cut.
QString ReorganizacaoServicos::Responsavel(const QString &login, const QString &computador)
{
    // The column holds 50 characters: a long login or computer name is cut, never refused.
    return QStringLiteral("Usuário: (%1) na Máquina: (%2)").arg(login, computador).left(50);
}

void ReorganizacaoServicos::Progredir(
    int etapa, const QString &texto, qint64 posicao, qint64 total, bool concluida) const
{
    // With no handler set, progress is dropped and the calculation runs the same.
    if (AoProgredir)
        AoProgredir({etapa, texto, posicao, total, concluida});
}

QList<ResultadoPeriodo> ReorganizacaoServicos::Executar(
    const QString &fonte, const QList<Periodo> &periodos)
{
    QList<ResultadoPeriodo> resultados;
    // An exception from any period leaves this loop, so the caller gets no list at all.
    for (const Periodo &periodo : periodos)
        resultados.append(CalcularComposicoes(fonte, periodo));
    return resultados;
}

ResultadoPeriodo ReorganizacaoServicos::CalcularComposicoes(
    const QString &fonte, const Periodo &periodo)
{
    // The source is trimmed and upper-cased before both the check and the calculation, so " vosk"
    // and "VOSK" run alike.
    const QString sigla = fonte.trimmed().toUpper();
    Progredir(0, QStringLiteral("Período: ") + TextoPeriodo(periodo));
    // A refused period returns before any transaction opens, with every count at zero.
    if (!CalculoPermitido(sigla, periodo)) {
        ResultadoPeriodo recusado;
        recusado.periodo = periodo;
        recusado.recusado = true;
        return recusado;
    }
    return EmTransacao(m_broker, [&] { return Calcular(sigla, periodo); });
}

ResultadoPeriodo ReorganizacaoServicos::Calcular(const QString &fonte, const Periodo &periodo)
{
    ResultadoPeriodo resultado;
    resultado.periodo = periodo;
    const packet::Params parametros = ParametrosPeriodo(fonte, periodo);

    // Step 1: the inputs (prices, equipment records and crews copied into the period).
    Progredir(1, QStringLiteral("Preparando insumos para serem utilizados no calculo..."), 0, 2);
    // When recalcularExistentes is set, neither procedure runs, so the rows the period already
    // holds are read and priced.
    if (!recalcularExistentes)
        m_broker.Execute(ProvedorSql, parametros,
            QStringLiteral("EXECUTE PROCEDURE spu_reorg_insumos(:fonte, :ano, :mes, :ordem)"));
    Progredir(
        1, QStringLiteral("Efetuando o calculo do custo prod/improd dos equipamentos..."), 1, 2);

    // Step 2: the services (price rows and compositions copied, legacy components
    // re-pointed), then their levels.
    Progredir(1, QString(), 2, 2, true);
    Progredir(2, QStringLiteral("Preparando serviços para serem nivelados..."));
    if (!recalcularExistentes) {
        packet::Params p = parametros;
        p.emplace_back(QStringLiteral("responsavel"), Responsavel(m_login, m_computador));
        p.emplace_back(QStringLiteral("repontar"),
            RepontarLegados(periodo) ? QStringLiteral("S") : QStringLiteral("N"));
        m_broker.Execute(ProvedorSql, p,
            QStringLiteral("EXECUTE PROCEDURE spu_reorg_servicos(:fonte, :ano, :mes, :ordem, "
                           ":responsavel, :repontar)"));
    }
    LeituraPeriodo leitura = LerPeriodo(m_broker, fonte, periodo);
    const QHash<ChaveItem, int> niveis = NivelarServicos(leitura.base, fonte, periodo);
    // Starting at 1 means the level loop below reports at least one level, even when no service
    // was levelled.
    int nivelMaximo = 1;
    for (int nivel : niveis)
        nivelMaximo = std::max(nivelMaximo, nivel);
    for (int nivel = 1; nivel <= nivelMaximo; ++nivel)
        Progredir(2, QStringLiteral("Preparando serviços de nível %1...").arg(nivel), nivel,
            nivelMaximo, nivel == nivelMaximo);

    // Step 3: every service, level by level, with the equipment costs just computed.
    GravacaoLote gravacao(fonte, periodo);
    QSet<int> nivelados;
    // The bar's total is the number of levelled services, and the final report sets it to total of
    // total.
    const qint64 total = niveis.size();
    const bool estatica = leitura.fontesEstaticas.contains(fonte);
    const ResultadoLote lote = pricebase::CalcularComposicoes(
        std::move(leitura.base), fonte, periodo, estatica, [&](const ServicoCalculado &calculado) {
            const int codigo = calculado.servico.codigo;
            const auto armazenado = leitura.servicos.constFind(codigo);
            // A calculated service with no stored row in the period is neither counted nor
            // written.
            if (armazenado == leitura.servicos.cend())
                return;
            ++resultado.servicos;
            Progredir(3,
                QStringLiteral("Calculando serviço: %1/%2 - %3")
                    .arg(QString::number(codigo), fonte, armazenado->descricao),
                resultado.servicos, total);
            gravacao.Nivel(codigo, calculado.nivel, armazenado->nivel);
            // Recording the code here keeps the level-1 loop below from overwriting the level just
            // set.
            nivelados.insert(codigo);
            gravacao.Servico(calculado, *armazenado);
            // This is called after every service, so queued rows reach the server while pricing
            // continues.
            gravacao.Enviar(m_broker, linhasPorEnvio);
        });
    // Services without a price row in the period stay at level 1.
    for (auto s = leitura.servicos.cbegin(); s != leitura.servicos.cend(); ++s) {
        if (!nivelados.contains(s.key()))
            gravacao.Nivel(s.key(), 1, s->nivel);
    }
    for (const EquipamentoCalculado &e : lote.equipamentos)
        gravacao.Equipamento(e, leitura.equipamentos.value(e.insumo.codigo));
    // Sends whatever rows remain queued after the last batch.
    gravacao.Gravar(m_broker);

    resultado.equipamentos = int(lote.equipamentos.size());
    resultado.linhasGravadas = gravacao.linhas();
    // The calculation's errors are passed on unchanged as the period's warnings.
    resultado.avisos = lote.erros;
    Progredir(3, QString(), total, total, true);
    return resultado;
}

} // namespace vosk::pricebase
