// bench_pesquisa: a search of the search dialog that returns LINHAS inputs from the server,
// timed from the click on "Localizar" until the result grid has painted, beside the bare Select
// of the same rows into a dataset. Paired runs, their medians and the median of their ratios.
//
// Usage: bench_pesquisa [linhas=10000] [execucoes=5]
#include "bench/comum/DialogoPesquisa.h"
#include "bench/comum/Medicao.h"
#include "bench/comum/ServidorSeparado.h"
#include "client/data/ClientDataSet.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"
#include "tests/shell/ClienteDeTeste.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

using namespace vosk;

namespace {

// Two pieces of one query with no WHERE: joined by a line break they make the bare Select, and as
// a list they go to the dialog. Both therefore read every row of tb_insumo, the same rows.
const QStringList Sql = {"SELECT font_sg_fonte, insu_nr_codigo, insu_tx_descricao, "
                         "insu_sg_unidade, insu_dt_cadastro ",
    "  FROM tb_insumo "};

// Writes straight to the database file as SYSDBA, in one EXECUTE BLOCK that inserts `linhas`
// inputs coded 1 to `linhas`. Every description starts with "Tijolo", and main requires the search
// for "tijolo" to find exactly `linhas` rows.
void preencher(ServidorDeTeste &srv, int linhas)
{
    fb::Attachment a = bench::conectar(srv.caminhoBanco(), QStringLiteral("SYSDBA"));
    {
        // The inner block ends the statement and the transaction before the attachment
        // disconnects.
        fb::Transaction t(a);
        fb::Statement s(t,
            QStringLiteral(
                "EXECUTE BLOCK (n INTEGER = ?) AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= n) DO "
                "BEGIN INSERT INTO tb_insumo (font_sg_fonte, insu_nr_codigo, insu_tx_descricao, "
                "insu_tx_descricao_coleta, insu_sg_unidade, insu_sg_unidade_coleta, "
                "gpin_nr_codigo, insu_dt_cadastro) VALUES ('VOSK', :i, 'Tijolo cerâmico furado "
                "9x19x19 cm, lote ' || :i, 'Tijolo', 'mil', 'mil', 1, CURRENT_TIMESTAMP); "
                "i = i + 1; END END"),
            false);
        // Parameter 0 is the block's `n`, the count of rows to insert.
        s.definir(0, qint64(linhas));
        s.executar();
        // Committed here, so the client's connection sees the rows.
        t.commit();
    }
    a.desconectar();
}

double segundos(const QElapsedTimer &relogio)
{
    return relogio.nsecsElapsed() / 1e9;
}

// The baseline: the broker's Select of the same rows, loaded into a dataset with no grid or
// dialog.
double selecionar(data::ConnectionBroker &broker)
{
    QElapsedTimer relogio;
    relogio.start();
    data::ClientDataSet cds;
    cds.setData(broker.Select(Sql.join(QLatin1Char('\n'))));
    return segundos(relogio);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A count that is not a number reads as 0 from atoi, and std::max raises it to 1.
    const int linhas = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    const int execucoes = argc > 2 ? std::max(1, atoi(argv[2])) : 5;

    // Covers starting the server and filling the table, printed once below.
    QElapsedTimer relogio;
    relogio.start();
    ClienteDeTeste cliente;
    if (!cliente.pronto()) {
        std::fprintf(stderr, "servidor: %s\n", qPrintable(cliente.erro()));
        return 1;
    }
    preencher(cliente.servidor(), linhas);
    std::printf("banco com %d insumos preparado em %.1f s\n", linhas, segundos(relogio));

    std::vector<double> selects, pesquisas, razoes;
    int achadas = 0;
    // Runs execucoes + 1 pairs and drops the first, so 5 gives 6 pairs and keeps 5.
    for (int i = 0; i <= execucoes; ++i) {
        const double s = selecionar(cliente.broker());
        const bench::PesquisaFeita feita = bench::pesquisarNoDialogo(cliente.broker(), Sql,
            QStringLiteral("insu_tx_descricao"), QStringLiteral("tijolo"), true);
        const double p = feita.segundos;
        achadas = feita.linhas;
        // A search that found fewer rows would be timing a smaller job than the Select, so the run
        // stops.
        if (achadas != linhas) {
            std::fprintf(stderr, "a pesquisa achou %d linhas de %d\n", achadas, linhas);
            return 1;
        }
        if (i == 0)
            continue; // the first pair warms both sides up
        std::printf("  par %d: Select %.3f s, pesquisa %.3f s (%.2fx)\n", i, s, p, p / s);
        selects.push_back(s);
        pesquisas.push_back(p);
        // Each pair's own ratio is kept, and its median is printed beside the ratio of the two
        // medians.
        razoes.push_back(p / s);
    }
    const double s = bench::mediana(selects), p = bench::mediana(pesquisas);
    std::printf("medianas de %d pares: Select de %d linhas no conjunto %.3f s; pesquisa do "
                "clique em Localizar à grade pintada %.3f s; razão %.2f (mediana das razões "
                "%.2f)\n",
        execucoes, linhas, s, p, p / s, bench::mediana(razoes));
    return 0;
}
