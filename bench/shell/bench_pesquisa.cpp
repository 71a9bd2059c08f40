// bench_pesquisa: a search of the search dialog that returns 10,000 rows from the server, timed
// from the click on "Localizar" until the result grid has painted. Usage: bench_pesquisa [linhas]
#include "client/data/ClientDataSet.h"
#include "client/shell/DBFindFrm.h"
#include "tests/shell/ClienteDeTeste.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

using namespace vosk;

namespace {

const QStringList Sql = {"SELECT font_sg_fonte, insu_nr_codigo, insu_tx_descricao, "
                         "insu_sg_unidade, insu_dt_cadastro ",
    "  FROM tb_insumo "};

void preencher(ServidorDeTeste &srv, int linhas)
{
    // numbered by ROW_NUMBER over a cross join of a system table with itself
    srv.executar(QStringLiteral(
        "INSERT INTO tb_insumo (font_sg_fonte, insu_nr_codigo, insu_tx_descricao, "
        "insu_tx_descricao_coleta, insu_sg_unidade, insu_sg_unidade_coleta, gpin_nr_codigo, "
        "insu_dt_cadastro) SELECT FIRST %1 'VOSK', n, 'Tijolo cerâmico furado 9x19x19 cm, lote ' "
        "|| n, 'Tijolo', 'mil', 'mil', 1, CURRENT_TIMESTAMP FROM (SELECT ROW_NUMBER() OVER () AS "
        "n FROM rdb$types a CROSS JOIN rdb$types b)")
                     .arg(linhas));
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int linhas = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;

    QElapsedTimer relogio;
    relogio.start();
    ClienteDeTeste cliente;
    if (!cliente.pronto()) {
        std::fprintf(stderr, "servidor: %s\n", qPrintable(cliente.erro()));
        return 1;
    }
    preencher(cliente.servidor(), linhas);
    std::printf("banco com %d insumos preparado em %.1f s\n", linhas, relogio.nsecsElapsed() / 1e9);

    relogio.restart();
    const packet::Dataset bruto = cliente.broker().Select(Sql.join(QLatin1Char('\n')));
    const double select = relogio.nsecsElapsed() / 1e9;

    shell::TDBFindForm dialogo(cliente.broker());
    dialogo.SQLFind = Sql;
    dialogo.FieldSearch = QStringLiteral("insu_tx_descricao");
    dialogo.resize(1000, 700);
    double pesquisa = 0;
    int achadas = 0;
    QTimer::singleShot(0, &dialogo, [&] {
        QApplication::processEvents();
        dialogo.edtArgumento->setText(QStringLiteral("tijolo"));
        relogio.restart();
        dialogo.btnLocalizar->click();
        dialogo.repaint(); // the grid painted with its first rows
        pesquisa = relogio.nsecsElapsed() / 1e9;
        achadas = dialogo.cdsFind->recordCount();
        dialogo.btnCancela->click();
    });
    dialogo.Executar();
    std::printf("Select de %zu linhas pelo protocolo: %.3f s\n", bruto.rows.size(), select);
    std::printf("pesquisa com %d linhas, do clique em Localizar à grade pintada: %.3f s\n", achadas,
        pesquisa);
    return achadas == linhas ? 0 : 1;
}
