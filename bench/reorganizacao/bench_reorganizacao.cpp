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
#include "bench/reorganizacao/ComumLote.h"
#include "client/pricebase/ReorganizacaoServicos.h"
#include "core/Erro.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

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
    const pricebase::Periodo periodo {base.ano, base.mes, 1};
    try {
        ServidorDoLote servidor(banco, pasta.path());
        pricebase::ReorganizacaoServicos lote(servidor.broker());
        lote.DefinirUsuario(QStringLiteral("bench"), QStringLiteral("BENCH"));

        const Medida primeira = Calcular(lote, periodo);
        const Leitura direto = LerDireto(banco, base.ano, base.mes);
        if (direto.linhas < 0)
            return 1;
        const Medida igual = Calcular(lote, periodo);
        Executar(banco,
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
    return 0;
}
