// bench_servico_janela: the services window opening a service of 60 composition rows (57 inputs
// and 3 priced auxiliary services, one of them with its own auxiliary service) from a real server,
// timed from AbrirServico until the window has painted: in a window just opened (its price caches
// empty) and again in the same window. The service is priced as the batch calculation leaves it
// (the batch runs on its period first), and the window must show that price. Usage:
// bench_servico_janela [vezes]
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/pricebase/ReorganizacaoServicos.h"
#include "client/pricebase/ServicoFrm.h"
#include "client/shell/Sessao.h"
#include "core/Formatos.h"
#include "tests/data/EntrarComBroker.h"
#include "tests/fixtures/BasePrecosPequena.h"
#include "tests/server/ServidorDeTeste.h"
#include "tests/shell/ClienteDeTeste.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>

#include <algorithm>
#include <cstdio>

using namespace vosk;

namespace {

constexpr int Servico = 60;

// 57 inputs of their own, priced in every period, and service VOSK 60 in February (the last
// closed period) using them and the auxiliary services VOSK 10, 11 and 20, not priced yet.
void preencher(ServidorDeTeste &srv)
{
    srv.executar(QStringLiteral(
        "INSERT INTO tb_insumo (font_sg_fonte, insu_nr_codigo, insu_tx_descricao, "
        "insu_tx_descricao_coleta, insu_sg_unidade, insu_sg_unidade_coleta, "
        "insu_vl_fator_conversao, gpin_nr_codigo, insu_dt_cadastro, insu_in_desativado) "
        "SELECT FIRST 57 'VOSK', 1000 + n, 'Material de teste ' || n, 'Material ' || n, 'un', "
        "'un', 1, 11, CURRENT_TIMESTAMP, 'N' FROM (SELECT ROW_NUMBER() OVER () AS n FROM "
        "rdb$types a CROSS JOIN rdb$types b)"));
    for (int mes = 1; mes <= 3; ++mes) {
        srv.executar(QStringLiteral(
            "INSERT INTO tb_insumo_preco (font_sg_fonte, insu_nr_codigo, peri_nr_ano, "
            "peri_nr_mes, peri_nr_ordem, inpr_vl_previsto, inpr_vl_adotado, inpr_dt_revisao, "
            "inpr_nm_responsavel) SELECT font_sg_fonte, insu_nr_codigo, 2024, %1, 1, 0, "
            "insu_nr_codigo / 100.0, CURRENT_TIMESTAMP, 'Coleta' FROM tb_insumo "
            "WHERE font_sg_fonte = 'VOSK' AND insu_nr_codigo >= 1000")
                         .arg(mes));
    }
    srv.executar(QStringLiteral(
        "INSERT INTO tb_servico (font_sg_fonte, serv_nr_codigo, serv_tx_descricao, "
        "serv_sg_unidade, gpsv_nr_codigo, serv_dt_criacao, serv_nr_nivel, serv_in_desativado) "
        "VALUES ('VOSK', %1, 'Serviço de 60 itens', 'm2', 11, CURRENT_TIMESTAMP, 3, 'N')")
                     .arg(Servico));
    srv.executar(QStringLiteral(
        "INSERT INTO tb_servico_preco (font_sg_fonte, serv_nr_codigo, peri_nr_ano, peri_nr_mes, "
        "peri_nr_ordem, svpr_vl_unitario, svpr_vl_equipamento, svpr_vl_material, "
        "svpr_vl_maodeobra, svpr_vl_encargosocial, svpr_vl_terceiro, svpr_in_padrao, "
        "svpr_vl_prod_equipe, svpr_nr_revisao, svpr_nm_responsavel, svpr_dt_revisao) "
        "VALUES ('VOSK', %1, 2024, 2, 1, 0, 0, 0, 0, 0, 0, 'U', 0, 1, 'Engª Ana', "
        "CURRENT_TIMESTAMP)")
                     .arg(Servico));
    const QString linha = QStringLiteral(
        "INSERT INTO tb_composicao (comp_sg_fonte, comp_nr_codigo, font_sg_fonte, "
        "serv_nr_codigo, peri_nr_ano, peri_nr_mes, peri_nr_ordem, comp_in_tipo, "
        "comp_qn_quantidade, comp_vl_produtividade, comp_vl_improdutividade, comp_in_insumo) ");
    srv.executar(linha
        + QStringLiteral("SELECT 'VOSK', insu_nr_codigo, 'VOSK', %1, 2024, 2, 1, 'I', 1.5, 0, 0, "
                         "'M' FROM tb_insumo WHERE font_sg_fonte = 'VOSK' AND "
                         "insu_nr_codigo >= 1000")
              .arg(Servico));
    for (const int auxiliar : {10, 11, 20}) {
        srv.executar(linha
            + QStringLiteral("VALUES ('VOSK', %1, 'VOSK', %2, 2024, 2, 1, 'S', 0.25, 0, 0, 'O')")
                  .arg(QString::number(auxiliar), QString::number(Servico)));
    }
}

// February of "VOSK" priced by the batch calculation, as the price base holds a period after
// it: the service's stored price, as the window's totals band shows it.
QString calcularFevereiro(data::ConnectionBroker &broker, ServidorDeTeste &srv)
{
    pricebase::ReorganizacaoServicos lote(broker);
    lote.DefinirUsuario(QStringLiteral("engenheira"), QStringLiteral("BENCH"));
    lote.CalcularComposicoes(QStringLiteral("VOSK"), {2024, 2, 1});
    const packet::Dataset d = srv.consultar(
        QStringLiteral("SELECT svpr_vl_unitario FROM tb_servico_preco WHERE font_sg_fonte = "
                       "'VOSK' AND serv_nr_codigo = %1 AND peri_nr_ano = 2024 AND "
                       "peri_nr_mes = 2 AND peri_nr_ordem = 1")
            .arg(Servico));
    if (d.rows.empty())
        return QString();
    return formatarNumero(
        packet::toText(d.rows.front().at(0)).toDouble(), QStringLiteral("##,##0.00"));
}

double mediana(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int vezes = argc > 1 ? std::max(1, atoi(argv[1])) : 7;

    ServidorDeTeste srv(fixtures::BancoModeloBasePequena());
    if (!srv.pronto()) {
        std::fprintf(stderr, "servidor: %s\n", qPrintable(srv.erro()));
        return 1;
    }
    preencher(srv);
    srv.criarUsuario(
        QStringLiteral("engenheira"), QStringLiteral("orcar"), QStringLiteral("ro_servico"));
    data::ConnectionBroker broker;
    entrarComBroker(broker, srv.porta(), QStringLiteral("engenheira"), QStringLiteral("orcar"));
    shell::Sessao().UsuarioPerfil = QStringLiteral("ro_servico");
    const QString armazenado = calcularFevereiro(broker, srv);
    if (armazenado.isEmpty() || armazenado == QLatin1String("0,00")) {
        std::fprintf(
            stderr, "o cálculo em lote deixou o serviço com o preço %s\n", qPrintable(armazenado));
        return 1;
    }

    QList<double> novas, repetidas;
    int linhas = 0;
    QElapsedTimer relogio;
    for (int i = 0; i < vezes; ++i) {
        pricebase::TServicoForm janela(broker);
        janela.resize(1200, 800);
        exibir(&janela);
        for (QList<double> *tempos : {&novas, &repetidas}) {
            relogio.restart();
            janela.AbrirServico(QStringLiteral("VOSK"), Servico);
            janela.repaint();
            tempos->append(relogio.nsecsElapsed() / 1e9);
        }
        // what the window shows: the synthetic grid's rows and the service's stored price
        linhas = janela.findChild<QAbstractItemView *>(QStringLiteral("gridSintetica"))
                     ->model()
                     ->rowCount();
        const QString total = janela.findChild<QWidget *>(QStringLiteral("tabSintetica"))
                                  ->findChild<QLabel *>(QStringLiteral("txtsvpr_vl_unitario"))
                                  ->text();
        if (linhas != 60 || total != armazenado) {
            std::fprintf(stderr, "serviço aberto com %d linhas, total %s (armazenado %s)\n", linhas,
                qPrintable(total), qPrintable(armazenado));
            return 1;
        }
    }
    std::printf("serviço de %d linhas de composição, %d aberturas de cada\n", linhas, vezes);
    std::printf("janela recém-aberta (preços lidos do servidor): mediana %.3f s, primeira %.3f s\n",
        mediana(novas), novas.first());
    std::printf("a mesma janela de novo (preços em memória): mediana %.3f s\n", mediana(repetidas));
    return 0;
}
