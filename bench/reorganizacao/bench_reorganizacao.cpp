// bench_reorganizacao [FATOR]: the batch composition calculation of "VOSK" over the last
// closed period of the synthetic base (bench/gerar_base, FATOR 1 = a real state base), end to
// end through the server, beside the time to read the same rows straight from the database.
// Three runs: the first calculation of the period (every row takes its costs), a run with
// nothing changed, and a run after every input price of the period rose 1 %.
//
// Usage: bench_reorganizacao [FATOR=1] [BASE]
// BASE keeps the generated base between runs: a file that does not exist receives a copy of
// the base just generated; one that exists is copied and used instead of generating the
// base again (it must have been made with the same FATOR), so a profile of the batch is not
// drowned by the generator.
#include "bench/gerar_base/GeradorBase.h"
#include "bench/server/FetchDireto.h"
#include "client/data/ConnectionBroker.h"
#include "client/pricebase/ReorganizacaoServicos.h"
#include "core/Erro.h"
#include "core/SenhaHash.h"
#include "core/Versao.h"
#include "remote/Servidor.h"
#include "server/AmbienteServidor.h"
#include "server/MonitorConexoes.h"
#include "server/VOSKRdm.h"
#include "server/firebird/Attachment.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QTemporaryDir>

#include <cstdio>

using namespace vosk;

namespace {

const QString Usuario = QStringLiteral("SYSDBA");

void executar(const QString &banco, const QString &sql, const packet::Params &params = {})
{
    fb::ParametrosConexao p;
    p.banco = banco;
    p.usuario = Usuario;
    fb::Attachment a = fb::Attachment::conectar(p);
    {
        fb::Transaction t(a);
        fb::executar(t, sql, params);
        t.commit();
    }
    a.desconectar();
}

// The statements the batch reads a source and period with (client/pricebase/LeituraPeriodo),
// the values written in.
QStringList Leituras(int ano, int mes)
{
    const QString periodo
        = QStringLiteral(" peri_nr_ano = %1 AND peri_nr_mes = %2 AND peri_nr_ordem = 1")
              .arg(ano)
              .arg(mes);
    const QString fonte = QStringLiteral(" font_sg_fonte = 'VOSK' AND");
    return {
        "SELECT peri_nr_ano, peri_nr_mes, peri_nr_ordem, peri_dt_fechamento, "
        "peri_pr_encargo_social, peri_pr_juros FROM tb_periodo ORDER BY 1, 2, 3",
        "SELECT conf_nr_ano_fechado, conf_nr_mes_fechado, conf_nr_ordem_fechado, "
        "conf_tx_bases_estaticas FROM tb_config",
        "SELECT p.font_sg_fonte, p.insu_nr_codigo, g.gpin_in_tipo, p.inpr_vl_adotado, "
        "p.inpr_vl_previsto FROM tb_insumo_preco p JOIN tb_insumo i ON i.font_sg_fonte = "
        "p.font_sg_fonte AND i.insu_nr_codigo = p.insu_nr_codigo LEFT JOIN tb_grupo_insumo g ON "
        "g.gpin_nr_codigo = i.gpin_nr_codigo WHERE p."
            + periodo.trimmed().replace(" AND ", " AND p."),
        "SELECT font_sg_fonte, insu_nr_codigo, ipeq_vl_depreciacao, ipeq_vl_juros, "
        "ipeq_vl_manutencao, ipeq_vl_material, ipeq_vl_pessoal, ipeq_vl_produtivo, "
        "ipeq_vl_improdutivo, ipeq_vl_aquisicao, ineq_vl_potencia, ineq_nr_vida_util, "
        "ineq_nr_horas_trab_ano, ineq_vl_coef_manutencao, ineq_vl_residual, ineq_pr_uso_material, "
        "ipeq_in_imp_seguro, font_sg_fonte_comb, insu_nr_codigo_comb FROM "
        "tb_insumo_preco_equipamento WHERE"
            + periodo,
        "SELECT insu_nr_codigo, font_sg_fonte_maodeobra, insu_nr_codigo_maodeobra, "
        "inem_qn_quantidade FROM tb_insumo_preco_equip_mao WHERE"
            + fonte + periodo,
        "SELECT serv_nr_codigo, serv_tx_descricao, serv_nr_nivel FROM tb_servico WHERE "
        "font_sg_fonte = 'VOSK'",
        "SELECT serv_nr_codigo, svpr_in_padrao, svpr_vl_prod_equipe, svpr_vl_equipamento, "
        "svpr_vl_material, svpr_vl_maodeobra, svpr_vl_encargosocial, svpr_vl_terceiro, "
        "svpr_vl_unitario FROM tb_servico_preco WHERE"
            + fonte + periodo,
        "SELECT serv_nr_codigo, comp_in_tipo, comp_sg_fonte, comp_nr_codigo, comp_qn_quantidade, "
        "comp_vl_produtividade, comp_vl_improdutividade, comp_in_insumo, comp_vl_custo_unitario, "
        "comp_vl_custo_encargo, comp_vl_custo_produtivo, comp_vl_custo_improdutivo, "
        "comp_vl_custo_total, comp_vl_total_encargo FROM tb_composicao WHERE"
            + fonte + periodo,
        "SELECT serv_nr_codigo, font_sg_fonte_insu, insu_nr_codigo, insu_qn_quantidade, "
        "insu_qn_produtiva, insu_qn_improdutiva, comp_in_insumo, comp_vl_custo_unitario, "
        "comp_vl_custo_encargo, comp_vl_custo_produtivo, comp_vl_custo_improdutivo, "
        "comp_vl_custo_total, comp_vl_total_encargo FROM tb_composicao_resumo WHERE"
            + fonte + periodo,
    };
}

// The period the batch calculates (the last closed one) of a base generated before.
gerador::Resumo PeriodoDaBase(const QString &banco)
{
    fb::ParametrosConexao p;
    p.banco = banco;
    p.usuario = Usuario;
    fb::Attachment a = fb::Attachment::conectar(p);
    gerador::Resumo r;
    {
        fb::Transaction t(a);
        const packet::Dataset d = fb::consultar(
            t, QStringLiteral("SELECT conf_nr_ano_fechado, conf_nr_mes_fechado FROM tb_config"));
        if (!d.rows.empty()) {
            r.ano = int(std::get<qint64>(d.rows[0][0]));
            r.mes = int(std::get<qint64>(d.rows[0][1]));
        }
    }
    a.desconectar();
    return r;
}

struct Leitura
{
    qint64 linhas = 0;
    double segundos = 0;
};

Leitura LerDireto(const QString &banco, int ano, int mes)
{
    Leitura l;
    FetchDireto direto(banco, Usuario);
    for (const QString &sql : Leituras(ano, mes)) {
        const FetchMedido m = direto.medir(sql);
        if (m.linhas < 0)
            return {-1, 0};
        l.linhas += m.linhas;
        l.segundos += m.segundos;
    }
    return l;
}

struct Medida
{
    double total = 0;
    double preparo = 0; // from the start to the first service priced: preparation and reading
    double calculo = 0; // pricing every service
    double gravacao = 0; // writing what changed and committing
    pricebase::ResultadoPeriodo resultado;
};

Medida Calcular(pricebase::ReorganizacaoServicos &lote, const pricebase::Periodo &periodo)
{
    Medida m;
    QElapsedTimer relogio;
    double inicioCalculo = -1, fimCalculo = -1;
    lote.AoProgredir = [&](const pricebase::ProgressoReorganizacao &p) {
        const double agora = relogio.nsecsElapsed() / 1e9;
        if (p.etapa == 3 && !p.concluida && inicioCalculo < 0)
            inicioCalculo = agora;
        if (p.etapa == 3 && !p.concluida && p.posicao == p.total)
            fimCalculo = agora;
    };
    relogio.start();
    m.resultado = lote.CalcularComposicoes(QStringLiteral("VOSK"), periodo);
    m.total = relogio.nsecsElapsed() / 1e9;
    m.preparo = inicioCalculo;
    m.calculo = fimCalculo - inicioCalculo;
    m.gravacao = m.total - fimCalculo;
    return m;
}

void Imprimir(const char *nome, const Medida &m, const Leitura &direto)
{
    std::printf("%-34s %7.2f s  (preparo e leitura %.2f, cálculo %.2f, gravação %.2f)  "
                "%lld linhas gravadas  razão %.1f\n",
        nome, m.total, m.preparo, m.calculo, m.gravacao,
        static_cast<long long>(m.resultado.linhasGravadas), m.total / direto.segundos);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const double fator = argc > 1 ? std::max(0.01, atof(argv[1])) : 1.0;
    const gerador::Escala escala = gerador::Escala().vezes(fator);

    QTemporaryDir pasta;
    const QString banco = pasta.filePath(QStringLiteral("db_vosk.gdb"));
    const QString guardada = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    gerador::Resumo base;
    try {
        if (!guardada.isEmpty() && QFile::exists(guardada)) {
            if (!QFile::copy(guardada, banco))
                throw Erro(QStringLiteral("não foi possível copiar ") + guardada);
            base = PeriodoDaBase(banco);
            std::printf("base sintética copiada de %s\n", qPrintable(guardada));
        } else {
            base = gerador::GerarBase(banco, escala);
            if (!guardada.isEmpty())
                QFile::copy(banco, guardada);
            std::printf("base sintética de %d insumos e %d serviços, %d períodos: %lld linhas "
                        "em %.1f s\n",
                escala.insumos, escala.servicos, escala.periodos,
                static_cast<long long>(base.linhas), base.segundos);
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    executar(banco,
        QStringLiteral("INSERT INTO tb_usuario (user_tx_login, user_tx_role, user_tx_password) "
                       "VALUES ('bench', 'ro_admin', :h)"),
        {{QStringLiteral("h"), HashSenha(QStringLiteral("bench"))}});

    QFile ini(pasta.filePath(QStringLiteral("vosk_svr.ini")));
    ini.open(QIODevice::WriteOnly);
    ini.write(
        QStringLiteral("[FIREBIRD]\nDatabaseName=%1\nuser_name=%2\n").arg(banco, Usuario).toUtf8());
    ini.close();
    server::MonitorConexoes monitor(QStringLiteral(VOSK_VERSAO));
    server::AmbienteServidor ambiente(monitor, ini.fileName(), pasta.path());
    remote::Servidor servidor([&ambiente](const remote::InfoConexao &info) {
        return std::make_unique<server::TVOSKObjectServer>(ambiente, info);
    });
    servidor.iniciar(QHostAddress::LocalHost, 0);

    data::ConnectionBroker broker;
    broker.AfterConnect = [](data::ConnectionBroker &b) {
        const QCborArray r = b.chamar(QStringLiteral("Login"),
            {"bench", "bench", "BENCH", "127.0.0.1", QStringLiteral(VOSK_VERSAO), "", "", "", ""});
        if (r.at(0).toString() != QLatin1String("OK"))
            throw Erro(QStringLiteral("login recusado: ") + r.at(0).toString());
    };
    const pricebase::Periodo periodo {base.ano, base.mes, 1};
    try {
        broker.conectar(QStringLiteral("127.0.0.1"), servidor.porta());
        pricebase::ReorganizacaoServicos lote(broker);
        lote.DefinirUsuario(QStringLiteral("bench"), QStringLiteral("BENCH"));

        const Medida primeira = Calcular(lote, periodo);
        const Leitura direto = LerDireto(banco, base.ano, base.mes);
        if (direto.linhas < 0)
            return 1;
        const Medida igual = Calcular(lote, periodo);
        executar(banco,
            QStringLiteral("UPDATE tb_insumo_preco SET inpr_vl_adotado = inpr_vl_adotado * 1.01 "
                           "WHERE peri_nr_ano = :a AND peri_nr_mes = :m"),
            {{QStringLiteral("a"), qint64(base.ano)}, {QStringLiteral("m"), qint64(base.mes)}});
        const Medida precos = Calcular(lote, periodo);

        std::printf("período %s, fonte VOSK: %d serviços, %d equipamentos\n",
            qPrintable(pricebase::TextoPeriodo(periodo)), primeira.resultado.servicos,
            primeira.resultado.equipamentos);
        std::printf("%-34s %7.2f s  %lld linhas\n", "leitura direta (libfbclient)", direto.segundos,
            static_cast<long long>(direto.linhas));
        Imprimir("primeiro cálculo do período", primeira, direto);
        Imprimir("recálculo sem mudanças", igual, direto);
        Imprimir("recálculo após preços +1 %", precos, direto);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    broker.desconectar();
    servidor.parar();
    return 0;
}
