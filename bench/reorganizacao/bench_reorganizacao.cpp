// bench_reorganizacao [FATOR]: the batch composition calculation of "VOSK" over the last
// closed period of the synthetic base (bench/gerar_base, FATOR 1 = a real state base), end to
// end through the server, beside the time to read the same rows straight from the database.
// The period is generated as the batch finds it before its first calculation (its rows hold
// what the period before was calculated with). Three runs: the first calculation of the period
// (every row takes its costs), a run with nothing changed, and a run after every input price of
// the period rose 1 %. Each round takes a fresh copy of the base and reads it straight too,
// before the batch in one round and after it in the next; each run is set against its round's
// read, and the medians of the rounds are printed.
//
// Usage: bench_reorganizacao [FATOR=1] [BASE] [RODADAS=3]
// BASE keeps the generated base between runs: a file that does not exist receives a copy of
// the base just generated; one that exists is copied and used instead of generating the
// base again (it must have been made with the same FATOR), so a profile of the batch is not
// drowned by the generator.
#include "bench/reorganizacao/ComumLote.h"
#include "client/pricebase/ReorganizacaoServicos.h"
#include "core/Erro.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vosk;
using namespace bancada;

namespace {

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

double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A run's medians over the rounds; its ratio is the median of the rounds' ratios to their read.
struct Serie
{
    std::vector<double> total, preparo, calculo, gravacao, razao;
    qsizetype linhas = 0;

    void somar(const Medida &m, double leitura)
    {
        total.push_back(m.total);
        preparo.push_back(m.preparo);
        calculo.push_back(m.calculo);
        gravacao.push_back(m.gravacao);
        razao.push_back(m.total / leitura);
        linhas = m.resultado.linhasGravadas;
    }
    void imprimir(const char *nome) const
    {
        std::printf("%-34s %8.3f s  (preparo e leitura %.3f, cálculo %.3f, gravação %.3f)  "
                    "%lld linhas gravadas  razão %.2f\n",
            nome, Mediana(total), Mediana(preparo), Mediana(calculo), Mediana(gravacao),
            static_cast<long long>(linhas), Mediana(razao));
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const double fator = argc > 1 ? std::max(0.01, atof(argv[1])) : 1.0;
    gerador::Escala escala = gerador::Escala().vezes(fator);
    escala.ultimoFechadoPorCalcular = true; // its first calculation is the one measured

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
    const pricebase::Periodo periodo {base.ano, base.mes, 1};
    const int rodadas = argc > 3 ? std::max(1, atoi(argv[3])) : 3;
    const QString trabalho = pasta.filePath(QStringLiteral("trabalho.gdb"));
    try {
        std::vector<double> leituras;
        qint64 linhasLidas = 0;
        Serie primeira, igual, precos;
        int servicos = 0, equipamentos = 0;
        for (int r = 0; r < rodadas; ++r) {
            QFile::remove(trabalho);
            if (!QFile::copy(banco, trabalho))
                throw Erro(QStringLiteral("não foi possível copiar a base"));
            Leitura direto;
            const auto ler = [&] {
                direto = LerDireto(trabalho, base.ano, base.mes);
                if (direto.linhas < 0)
                    throw Erro(QStringLiteral("a leitura direta falhou"));
            };
            if (r % 2 == 1)
                ler();
            ServidorDoLote servidor(trabalho, pasta.path());
            pricebase::ReorganizacaoServicos lote(servidor.broker());
            lote.DefinirUsuario(QStringLiteral("bench"), QStringLiteral("BENCH"));
            const Medida m1 = Calcular(lote, periodo);
            if (r % 2 == 0)
                ler();
            const Medida m2 = Calcular(lote, periodo);
            Executar(trabalho,
                QStringLiteral("UPDATE tb_insumo_preco SET inpr_vl_adotado = inpr_vl_adotado * "
                               "1.01 WHERE peri_nr_ano = :a AND peri_nr_mes = :m"),
                {{QStringLiteral("a"), qint64(base.ano)}, {QStringLiteral("m"), qint64(base.mes)}});
            const Medida m3 = Calcular(lote, periodo);
            leituras.push_back(direto.segundos);
            linhasLidas = direto.linhas;
            primeira.somar(m1, direto.segundos);
            igual.somar(m2, direto.segundos);
            precos.somar(m3, direto.segundos);
            servicos = m1.resultado.servicos;
            equipamentos = m1.resultado.equipamentos;
        }
        std::printf("período %s, fonte VOSK: %d serviços, %d equipamentos; medianas de %d "
                    "rodadas\n",
            qPrintable(pricebase::TextoPeriodo(periodo)), servicos, equipamentos, rodadas);
        std::printf("%-34s %8.3f s  %lld linhas\n", "leitura direta (libfbclient)",
            Mediana(leituras), static_cast<long long>(linhasLidas));
        primeira.imprimir("primeiro cálculo do período");
        igual.imprimir("recálculo sem mudanças");
        precos.imprimir("recálculo após preços +1 %");
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
