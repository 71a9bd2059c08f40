/*
 * Holds helpers the batch benchmarks share, each opening its own connection where it needs one.
 * Executar runs one statement in a committed transaction, and PeriodoDaBase reads the closed
 * period from tb_config. Leituras builds the read statements for a source and period, and
 * LerDireto fetches them all through one FetchDireto, adding up rows and seconds. ServidorDoLote
 * adds the bench user, writes the server's settings file, starts the server on a free local port
 * and connects a broker that logs in as soon as it connects.
 */
#include "bench/reorganizacao/ComumLote.h"

#include "bench/server/FetchDireto.h"
#include "core/Erro.h"
#include "core/SenhaHash.h"
#include "core/Versao.h"
#include "remote/Servidor.h"
#include "server/VOSKRdm.h"
#include "server/firebird/Attachment.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"

#include <QFile>
#include <QHostAddress>

using namespace vosk;

namespace bancada {

const QString Usuario = QStringLiteral("SYSDBA");

void Executar(const QString &banco, const QString &sql, const packet::Params &params)
{
    fb::ParametrosConexao p;
    p.banco = banco;
    p.usuario = Usuario;
    fb::Attachment a = fb::Attachment::conectar(p);
    {
        // The transaction's scope ends before desconectar, so the transaction is committed and
        // destroyed while the attachment is still open.
        fb::Transaction t(a);
        fb::executar(t, sql, params);
        t.commit();
    }
    a.desconectar();
}

QStringList Leituras(int ano, int mes)
{
    // periodo starts with a space so it can follow WHERE directly. With ano 7 and mes 3 it reads "
    // peri_nr_ano = 7 AND peri_nr_mes = 3 AND peri_nr_ordem = 1".
    const QString periodo
        = QStringLiteral(" peri_nr_ano = %1 AND peri_nr_mes = %2 AND peri_nr_ordem = 1")
              .arg(ano)
              .arg(mes);
    // fonte ends with AND, so WHERE + fonte + periodo joins both filters into one condition.
    const QString fonte = QStringLiteral(" font_sg_fonte = 'VOSK' AND");
    // The price query puts the alias p before every period column: the trimmed filter gets "p."
    // after each AND, and its first column gets it from "WHERE p.".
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
        // An empty tb_config leaves the Resumo as it was constructed. std::get throws
        // std::bad_variant_access if either column holds something other than qint64.
        if (!d.rows.empty()) {
            r.ano = int(std::get<qint64>(d.rows[0][0]));
            r.mes = int(std::get<qint64>(d.rows[0][1]));
        }
    }
    a.desconectar();
    return r;
}

Leitura LerDireto(const QString &banco, int ano, int mes)
{
    Leitura l;
    FetchDireto direto(banco, Usuario);
    // One FetchDireto connection reads every statement. A failing read returns -1 rows at once and
    // drops the sums gathered so far.
    for (const QString &sql : Leituras(ano, mes)) {
        const FetchMedido m = direto.medir(sql);
        if (m.linhas < 0)
            return {-1, 0};
        l.linhas += m.linhas;
        l.segundos += m.segundos;
    }
    return l;
}

ServidorDoLote::ServidorDoLote(const QString &banco, const QString &pasta)
    : m_monitor(QStringLiteral(VOSK_VERSAO))
{
    // The password is stored as HashSenha's hash and bound as the named parameter h.
    Executar(banco,
        QStringLiteral("INSERT INTO tb_usuario (user_tx_login, user_tx_role, user_tx_password) "
                       "VALUES ('bench', 'ro_admin', :h)"),
        {{QStringLiteral("h"), HashSenha(QStringLiteral("bench"))}});
    QFile ini(pasta + QStringLiteral("/vosk_svr.ini"));
    if (!ini.open(QIODevice::WriteOnly))
        throw Erro(QStringLiteral("não foi possível escrever ") + ini.fileName());
    // The settings file names the database and the owner who attaches to it.
    ini.write(
        QStringLiteral("[FIREBIRD]\nDatabaseName=%1\nuser_name=%2\n").arg(banco, Usuario).toUtf8());
    ini.close();
    // m_ambiente is built before the server because the factory below captures this and makes each
    // connection's object server from *m_ambiente.
    m_ambiente = std::make_unique<server::AmbienteServidor>(m_monitor, ini.fileName(), pasta);
    m_servidor = std::make_unique<remote::Servidor>([this](const remote::InfoConexao &info) {
        return std::make_unique<server::TVOSKObjectServer>(*m_ambiente, info);
    });
    // Port 0 lets the system pick a free port, which is read back through porta().
    m_servidor->iniciar(QHostAddress::LocalHost, 0);
    // AfterConnect is set before conectar, so the login runs on the connection conectar makes. Any
    // reply other than OK throws, so a refused login makes the constructor fail.
    m_broker.AfterConnect = [](data::ConnectionBroker &b) {
        const QCborArray r = b.chamar(QStringLiteral("Login"),
            {"bench", "bench", "BENCH", "127.0.0.1", QStringLiteral(VOSK_VERSAO), "", "", "", ""});
        if (r.at(0).toString() != QLatin1String("OK"))
            throw Erro(QStringLiteral("login recusado: ") + r.at(0).toString());
    };
    m_broker.conectar(QStringLiteral("127.0.0.1"), m_servidor->porta());
}

ServidorDoLote::~ServidorDoLote()
{
    // Disconnecting may throw. The exception is swallowed so the destructor still stops the
    // server.
    try {
        m_broker.desconectar();
    } catch (...) { }
    m_servidor->parar();
}

} // namespace bancada
