// bench_select_janelas: the Select road as the windows take it, against the built vosk_svr in a
// process of its own over the schema's tables, offscreen. For each road the statement the window
// sends is fetched straight from libfbclient (a child process, on a copy of the database) and
// the same statement read into a dataset as the windows read it (setData(broker.Select(sql))),
// in pairs; beside them the window's whole reaction (its Select, the dataset, the grid's sort and
// layout):
//   - the re-enabling of inputs: the window opened on LINHAS disabled inputs;
//   - the group allocation: an origin group of LINHAS inputs chosen;
//   - the search dialog: a search of the inputs returning LINHAS rows, from the click on
//     "Localizar" until its dataset holds them;
//   - the calculation's reading of the base: LINHAS inputs the undertaking lacks read with their
//     prices and equipment records (BaseServidor::Precarregar), against the statements it sends
//     (budget::ConsultasInsumos) fetched straight;
//   - beside them, for reference, every column of those tables (SELECT *) read the same way.
// Medians of the pairs and the median of their ratios; the client's memory at the peak of the
// plain Select against its packet.
//
// Usage: bench_select_janelas [linhas=10000,100000] [execucoes=5]
#include "bench/comum/DialogoPesquisa.h"
#include "bench/comum/Medicao.h"
#include "bench/comum/ServidorSeparado.h"
#include "bench/server/FetchDireto.h"
#include "client/budget/BaseServidor.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/pricebase/AlocInsumoGrupoFrm.h"
#include "client/pricebase/ReabilitacaoInsumoFrm.h"
#include "client/shell/DBTreeView.h"
#include "client/shell/Mensagem.h"
#include "client/shell/Sessao.h"
#include "core/Aplicacao.h"
#include "packet/PacketCodec.h"
#include "server/firebird/Attachment.h"
#include "server/firebird/CriarBanco.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

using namespace vosk;

namespace {

const QString Usuario = QStringLiteral("SYSDBA");
constexpr int GrupoAtivos = 1;
constexpr int GrupoDesativados = 2;
const pricebase::Periodo Periodo {2024, 1, 1};

// The statements the windows send (their own texts).
const QString SqlReabilitacao
    = QStringLiteral("SELECT a.font_sg_fonte, a.insu_nr_codigo, a.insu_tx_descricao, "
                     "a.insu_sg_unidade FROM tb_insumo a, tb_config b WHERE "
                     "a.insu_in_desativado = 'S' AND a.font_sg_fonte = b.conf_sg_fonte_padrao");
const QString SqlAlocacao
    = QStringLiteral("SELECT a.font_sg_fonte, a.insu_nr_codigo, a.insu_tx_descricao, "
                     "a.insu_sg_unidade, a.gpin_nr_codigo FROM tb_insumo a, tb_config b WHERE "
                     "a.gpin_nr_codigo = %1 AND a.font_sg_fonte = b.conf_sg_fonte_padrao AND "
                     "a.insu_in_desativado = 'N'")
          .arg(GrupoAtivos);
const QStringList SqlPesquisa = {QStringLiteral("SELECT font_sg_fonte, insu_nr_codigo, "
                                                "insu_tx_descricao, insu_sg_unidade, "
                                                "insu_dt_cadastro, insu_in_desativado "),
    QStringLiteral("  FROM tb_insumo ")};
// Every column of the inputs with their prices, and of the equipment prices.
const QString SqlBaseInsumos = QStringLiteral(
    "SELECT * FROM tb_insumo a, tb_insumo_preco b WHERE a.font_sg_fonte = b.font_sg_fonte AND "
    "a.insu_nr_codigo = b.insu_nr_codigo AND b.peri_nr_ano = 2024 AND b.peri_nr_mes = 1 AND "
    "b.peri_nr_ordem = 1 AND a.insu_in_desativado = 'N'");
const QString SqlBaseEquipamentos
    = QStringLiteral("SELECT * FROM tb_insumo_preco_equipamento b WHERE b.peri_nr_ano = 2024 "
                     "AND b.peri_nr_mes = 1 AND b.peri_nr_ordem = 1");

// `linhas` active inputs of group 1 with their prices (one equipment in ten with its record)
// and `linhas` disabled inputs of group 2, of the default source.
void preparar(const QString &banco, int linhas)
{
    fb::criarBanco(banco, Usuario, QString());
    fb::Attachment a = bench::conectar(banco, Usuario);
    fb::Transaction t(a);
    fb::executar(t, "UPDATE tb_config SET conf_sg_fonte_padrao = 'VOSK'");
    fb::executar(t, "INSERT INTO tb_fonte (font_sg_fonte, font_tx_descricao) VALUES ('VOSK', 'V')");
    fb::executar(t,
        "INSERT INTO tb_grupo_insumo (gpin_nr_codigo, gpin_nr_codigo_pai, gpin_tx_descricao, "
        "gpin_tx_estrutura, gpin_in_tipo) VALUES (1, 0, 'Materiais', '01', 'M')");
    fb::executar(t,
        "INSERT INTO tb_grupo_insumo (gpin_nr_codigo, gpin_nr_codigo_pai, gpin_tx_descricao, "
        "gpin_tx_estrutura, gpin_in_tipo) VALUES (2, 0, 'Desativados', '02', 'M')");
    fb::executar(t,
        "INSERT INTO tb_periodo (peri_nr_ano, peri_nr_mes, peri_nr_ordem, peri_pr_juros, "
        "peri_pr_encargo_social) VALUES (2024, 1, 1, 12, 120.5)");
    fb::Statement s(t,
        QStringLiteral(
            "EXECUTE BLOCK (n INTEGER = ?) AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= 2 * n) DO "
            "BEGIN INSERT INTO tb_insumo (font_sg_fonte, insu_nr_codigo, insu_tx_descricao, "
            "insu_tx_descricao_coleta, insu_sg_unidade, insu_sg_unidade_coleta, gpin_nr_codigo, "
            "insu_dt_cadastro, insu_in_desativado, insu_tx_responsavel) VALUES ('VOSK', :i, "
            "'Tijolo cerâmico furado 9x19x19 cm, lote ' || :i, 'Tijolo', 'mil', 'mil', "
            "IIF(:i <= :n, 1, 2), CURRENT_TIMESTAMP, IIF(:i <= :n, 'N', 'S'), 'Engª Ana Souza'); "
            "IF (i <= n) THEN BEGIN INSERT INTO tb_insumo_preco (font_sg_fonte, insu_nr_codigo, "
            "peri_nr_ano, peri_nr_mes, peri_nr_ordem, inpr_vl_previsto, inpr_vl_adotado, "
            "inpr_dt_revisao, inpr_nm_responsavel) VALUES ('VOSK', :i, 2024, 1, 1, 123.45 + "
            "MOD(:i, 1000), 123.45 + MOD(:i, 1000), CURRENT_TIMESTAMP, 'Engª Ana Souza'); "
            "IF (MOD(i, 10) = 0) THEN INSERT INTO tb_insumo_preco_equipamento (font_sg_fonte, "
            "insu_nr_codigo, peri_nr_ano, peri_nr_mes, peri_nr_ordem, ipeq_vl_produtivo, "
            "ipeq_vl_improdutivo, ineq_vl_potencia, ineq_nr_vida_util, ineq_nr_horas_trab_ano, "
            "ineq_vl_coef_manutencao, ineq_vl_residual, font_sg_fonte_comb, insu_nr_codigo_comb, "
            "ineq_pr_uso_material) VALUES ('VOSK', :i, 2024, 1, 1, 80.5, 20.25, 100, 10, 2000, "
            "0.5, 20, 'VOSK', 1, 10); END i = i + 1; END END"),
        false);
    s.definir(0, qint64(linhas));
    s.executar();
    t.commit();
    a.desconectar();
}

struct Medidas
{
    std::vector<double> direto, select, janela, razoes;
};

void imprimir(const char *oque, const Medidas &m)
{
    const double d = bench::mediana(m.direto), s = bench::mediana(m.select);
    std::printf("  %-34s direto %8.3f s  Select no conjunto %8.3f s  razão %.2f (mediana das "
                "razões %.2f; alvo <= 1,5)",
        oque, d, s, s / d, bench::mediana(m.razoes));
    if (!m.janela.empty())
        std::printf("  a janela inteira %8.3f s (%.2fx)", bench::mediana(m.janela),
            bench::mediana(m.janela) / d);
    std::printf("\n");
}

double segundos(const std::function<void()> &f)
{
    QElapsedTimer relogio;
    relogio.start();
    f();
    return relogio.nsecsElapsed() / 1e9;
}

// The straight fetch of `sqls`, then the same statements into datasets as the windows read them;
// `janela` (when given) the window's whole reaction.
void par(FetchEmOutroProcesso &direto, data::ConnectionBroker &broker, const QStringList &sqls,
    const std::function<double()> &janela, Medidas &m)
{
    double d = 0;
    for (const QString &sql : sqls)
        d += direto.medir(sql);
    bench::devolverMemoriaLivre();
    const double s = segundos([&] {
        for (const QString &sql : sqls) {
            data::ClientDataSet cds;
            cds.setData(broker.Select(sql));
        }
    });
    bench::devolverMemoriaLivre();
    m.direto.push_back(d);
    m.select.push_back(s);
    m.razoes.push_back(s / d);
    if (janela) {
        m.janela.push_back(janela());
        bench::devolverMemoriaLivre();
    }
}

double reabilitacao(data::ConnectionBroker &broker)
{
    pricebase::TReabilitacaoInsumoForm janela(broker);
    janela.resize(1000, 700);
    const double s = segundos([&] {
        janela.Criar();
        QApplication::processEvents();
    });
    if (janela.findChild<data::ClientDataSet *>(QStringLiteral("cdsLista"))->recordCount() == 0)
        std::fprintf(stderr, "a reabilitação não listou nada\n");
    return s;
}

double alocacao(data::ConnectionBroker &broker)
{
    pricebase::TAlocInsumoGrupoForm janela(broker);
    janela.resize(1000, 700);
    janela.Criar();
    QApplication::processEvents();
    auto *arvore = janela.findChild<shell::TDBTreeView *>(QStringLiteral("treeOrigem"));
    QTreeWidgetItem *no = arvore->noDoId(GrupoAtivos);
    const double s = segundos([&] {
        arvore->setCurrentItem(no);
        QApplication::processEvents();
    });
    if (janela.findChild<data::ClientDataSet *>(QStringLiteral("cdsInsumo"))->recordCount() == 0)
        std::fprintf(stderr, "a alocação não listou nada\n");
    return s;
}

// The search of the inputs whose description has "tijolo": every active and disabled one.
double pesquisa(data::ConnectionBroker &broker, QString *sql)
{
    const bench::PesquisaFeita feita = bench::pesquisarNoDialogo(
        broker, SqlPesquisa, QStringLiteral("insu_tx_descricao"), QStringLiteral("tijolo"), false);
    *sql = feita.sql;
    return feita.segundos;
}

double leituraDaBase(data::ConnectionBroker &broker, const QList<budget::ChaveItem> &chaves)
{
    return segundos([&] {
        budget::BaseServidor base(broker, Periodo);
        base.Precarregar({}, chaves);
    });
}

struct Memoria
{
    double pico = 0; // KiB
    qint64 pacote = 0; // bytes
};

// The client's memory at the peak of the plain Select of `sql`, against its packet.
Memoria memoria(data::ConnectionBroker &broker, const QString &sql)
{
    Memoria m;
    bench::devolverMemoriaLivre();
    const qint64 antes = bench::residenteProprio();
    bench::zerarPicoProprio();
    data::ClientDataSet cds;
    cds.setData(broker.Select(sql));
    m.pico = double(bench::picoProprio() - antes) / 1024.0;
    m.pacote = packet::encodeDataset(cds.data()).size();
    return m;
}

void imprimirMemoria(const char *oque, const Memoria &m)
{
    const double mPacote = double(m.pacote) / 1048576.0;
    std::printf("  memória do cliente no pico do Select %s: %.1f MiB, %.2fx o pacote de %.1f MiB "
                "(alvo <= 2)\n",
        oque, m.pico, m.pico / mPacote, mPacote);
}

void medir(int linhas, int execucoes)
{
    QTemporaryDir pasta;
    const QString banco = pasta.filePath(QStringLiteral("bench.gdb"));
    const QString copia = pasta.filePath(QStringLiteral("direto.gdb"));
    const double preparo = segundos([&] { preparar(banco, linhas); });
    bench::criarUsuario(banco, Usuario, QStringLiteral("bench"), QStringLiteral("bench"));
    QFile::copy(banco, copia);
    std::printf("\n%d insumos ativos e %d desativados (banco preparado em %.1f s)\n", linhas,
        linhas, preparo);
    bench::ServidorSeparado servidor(pasta.path(), banco, Usuario);
    data::ConnectionBroker broker;
    if (!bench::entrar(broker, servidor))
        return;
    FetchEmOutroProcesso direto(copia);

    QList<budget::ChaveItem> chaves;
    chaves.reserve(linhas);
    for (int i = 1; i <= linhas; ++i)
        chaves.append({QStringLiteral("VOSK"), i});
    const QStringList sqlBase = budget::ConsultasInsumos(chaves, Periodo);
    const Memoria doLargo = memoria(broker, SqlBaseInsumos);
    const Memoria daBase = memoria(broker, sqlBase.first());
    QString sqlPesquisa;
    pesquisa(broker, &sqlPesquisa); // the statement the dialog sends
    Medidas aquecimento, reab, aloc, pesq, base, largo;
    const auto janelaReab = [&] { return reabilitacao(broker); };
    const auto janelaAloc = [&] { return alocacao(broker); };
    const auto janelaPesq = [&] { return pesquisa(broker, &sqlPesquisa); };
    const auto janelaBase = [&] { return leituraDaBase(broker, chaves); };
    for (int i = 0; i <= execucoes; ++i) {
        const bool aquece = i == 0; // the first round warms both sides up
        par(direto, broker, {SqlReabilitacao}, janelaReab, aquece ? aquecimento : reab);
        par(direto, broker, {SqlAlocacao}, janelaAloc, aquece ? aquecimento : aloc);
        par(direto, broker, {sqlPesquisa}, janelaPesq, aquece ? aquecimento : pesq);
        par(direto, broker, sqlBase, janelaBase, aquece ? aquecimento : base);
        par(direto, broker, {SqlBaseInsumos, SqlBaseEquipamentos}, {},
            aquece ? aquecimento : largo);
    }
    std::printf("  medianas de %d pares:\n", execucoes);
    imprimir("reabilitação de insumos", reab);
    imprimir("alocação em grupos", aloc);
    imprimir("diálogo de pesquisa", pesq);
    imprimir("leitura da base para o cálculo", base);
    imprimir("SELECT * das tabelas da base", largo);
    imprimirMemoria("da leitura da base", daBase);
    imprimirMemoria("do SELECT * das tabelas", doLargo);
}

} // namespace

int main(int argc, char *argv[])
{
    vosk::ReterMemoriaLiberada(); // as the client does
    if (servirFetchDireto(argc, argv, Usuario))
        return 0;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QList<int> contagens = bench::contagens(argc, argv, {10000, 100000});
    const int execucoes = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    shell::EstadoSessao &s = shell::Sessao();
    s.UsuarioLogin = QStringLiteral("bench");
    s.TipoBanco = QStringLiteral("FIREBIRD");
    s.UsuarioPerfil = QStringLiteral("ro_admin");
    shell::DefinirSinkMensagem([](const QString &texto, shell::TipoMensagem, shell::Botoes) {
        std::fprintf(stderr, "%s\n", qPrintable(texto));
        return int(shell::BotaoSim);
    });
    std::printf("O Select das janelas pelo vosk_svr em outro processo, contra o fetch direto "
                "pela libfbclient\n");
    for (const int n : contagens)
        medir(n, execucoes);
    return 0;
}
