// gerar_base BANCO [FATOR]: fills BANCO (created from the schema when it does not exist) with
// the synthetic price base, its own part under the installation's own source; FATOR scales its
// sizes (1 = a real state base).
#include "bench/gerar_base/GeradorBase.h"
#include "core/Erro.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "uso: gerar_base BANCO [FATOR]\n");
        return 2;
    }
    gerador::Escala escala;
    if (args.size() == 3) {
        bool ok = false;
        const double fator = args.at(2).toDouble(&ok);
        if (!ok || fator <= 0 || fator > 10) {
            std::fprintf(stderr, "FATOR deve ser um número entre 0 e 10.\n");
            return 2;
        }
        escala = escala.vezes(fator);
    }
    std::printf("base sintética: %d insumos, %d serviços, cerca de %d linhas de composição por "
                "período, %d períodos\n",
        escala.insumos, escala.servicos, escala.linhasPorPeriodo, escala.periodos);
    try {
        const gerador::Resumo r
            = gerador::GerarBase(args.at(1), escala, [](const QString &tabela, qint64 linhas) {
                  std::printf("  %-30s %9lld linhas\n", qPrintable(tabela), linhas);
                  std::fflush(stdout);
              });
        std::printf("%lld linhas em %.1f s; último período fechado: %02d/%d\n", r.linhas,
            r.segundos, r.mes, r.ano);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
