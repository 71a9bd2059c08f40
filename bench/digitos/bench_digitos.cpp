// bench_digitos: what the database's hold on the NUMERIC columns' digits (fb::limitarDigitos)
// costs a save. Two databases made alike from the schema's scripts and filled with the same
// undertaking of 5 works of 1,000 budget rows: one as an earlier version left it, the other with
// its columns held. Each round, on each database in turn (which goes first alternates), every
// budget row has all its NUMERIC columns written, by one UPDATE prepared once in the server's own
// layer, and as many new budget rows are inserted, every NUMERIC column given; each in one
// transaction, rolled back, so that every round starts from the same rows and the engine's work
// on them is measured rather than the disk's (a commit of the database's forced writes, the
// versions of rounds before). The engine is embedded: its work is this process's CPU time,
// which other processes' load disturbs less than the clock. Medians of the rounds and of the
// pairs' ratios.
//
// Usage: bench_digitos [execucoes=15] [linhas por obra=1000]
#include "bench/comum/EmpreendimentoBench.h"
#include "bench/comum/Medicao.h"
#include "bench/comum/ServidorSeparado.h"
#include "server/firebird/CriarBanco.h"
#include "server/firebird/LimiteDigitos.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace vosk;

namespace {

constexpr int Obras = 5;

// A database as the schema's scripts alone make it, filled with the undertaking.
void criarSemLimites(const QString &caminho, int linhasPorObra)
{
    fb::ParametrosConexao p;
    p.banco = caminho;
    p.usuario = QStringLiteral("SYSDBA");
    fb::Attachment dono = fb::Attachment::criar(p);
    fb::rodarEsquema(dono);
    bench::preencherEmpreendimento(dono, {Obras, linhasPorObra, 500, 5});
}

QStringList colunasNumericas(fb::Attachment &anexo)
{
    fb::Transaction t(anexo);
    const packet::Dataset d = fb::consultar(t,
        QStringLiteral("SELECT TRIM(rf.rdb$field_name) FROM rdb$relation_fields rf "
                       "JOIN rdb$fields f ON f.rdb$field_name = rf.rdb$field_source "
                       "WHERE rf.rdb$relation_name = 'TB_EMPREENDIMENTO_OBRA_ORCA' "
                       "AND f.rdb$field_type = 16 AND f.rdb$field_scale < 0 "
                       "ORDER BY rf.rdb$field_position"));
    t.commit();
    QStringList colunas;
    for (const packet::Row &r : d.rows)
        colunas.append(packet::toText(r.at(0)));
    return colunas;
}

// A figure of the row and round: cents below the digits, another one each round.
Decimal valor(int linha, int rodada)
{
    return Decimal {100'000 + linha % 997 * 100 + rodada, 2};
}

struct Medida
{
    double parede = 0; // ms
    double cpu = 0; // ms of this process
};

// One statement for each of `linhas` rows, in a transaction rolled back; `antes` runs first in
// it, untimed.
Medida medir(fb::Attachment &anexo, const QString &sql, int linhas,
    const std::function<packet::Params(int)> &valores, const char *antes = nullptr)
{
    fb::Transaction t(anexo);
    if (antes)
        fb::executar(t, QString::fromLatin1(antes));
    Medida m;
    m.cpu = bench::cpuMs(
        [&] { m.parede = bench::ms([&] { bench::repetir(t, sql, linhas, valores); }); });
    t.rollback();
    return m;
}

struct Serie
{
    std::vector<double> parede, cpu;
};

void linha(const char *oque, const Serie &sem, const Serie &com, const std::vector<double> &razoes,
    int linhas)
{
    const auto m = [](const std::vector<double> &v) { return bench::mediana(v); };
    std::printf("%-28s %9.1f %9.1f ms %9.1f %9.1f ms %7.3fx %7.3fx %+7.2f µs\n", oque,
        m(sem.parede), m(sem.cpu), m(com.parede), m(com.cpu), m(com.cpu) / m(sem.cpu), m(razoes),
        (m(com.cpu) - m(sem.cpu)) * 1000 / linhas);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int execucoes = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    const int linhasPorObra = argc > 2 ? std::max(1, atoi(argv[2])) : 1000;
    const int linhas = Obras * linhasPorObra;
    QTemporaryDir pasta;
    const QString semLimites = pasta.filePath("sem.fdb");
    const QString comLimites = pasta.filePath("com.fdb");
    criarSemLimites(semLimites, linhasPorObra);
    criarSemLimites(comLimites, linhasPorObra);
    fb::Attachment sem = bench::conectar(semLimites, "SYSDBA");
    fb::Attachment com = bench::conectar(comLimites, "SYSDBA");
    const int limitadas = int(fb::limitarDigitos(com).size());
    const QStringList colunas = colunasNumericas(sem);

    QStringList sets;
    for (const QString &c : colunas)
        sets.append(c + QStringLiteral(" = :v"));
    const QString alterar
        = QStringLiteral("UPDATE tb_empreendimento_obra_orca SET %1 WHERE empr_nr_codigo = 1 "
                         "AND obra_nr_codigo = :o AND orca_nr_codigo = :c")
              .arg(sets.join(QStringLiteral(", ")));
    // New budget rows of a sixth work, the work written first.
    const QString inserir
        = QStringLiteral("INSERT INTO tb_empreendimento_obra_orca (empr_nr_codigo, "
                         "obra_nr_codigo, orca_nr_codigo, orca_nr_item, orca_tx_descricao, %1) "
                         "VALUES (1, 99, :c, :item, 'Linha nova', %2)")
              .arg(colunas.join(QStringLiteral(", ")),
                  QStringList(colunas.size(), QStringLiteral(":v")).join(QStringLiteral(", ")));
    const char *obraNova = "INSERT INTO tb_empreendimento_obra (empr_nr_codigo, obra_nr_codigo, "
                           "obra_tx_descricao, obra_nr_fator_multiplicador) "
                           "VALUES (1, 99, 'Nova', 1)";

    Serie alteradoSem, alteradoCom, inseridoSem, inseridoCom;
    std::vector<double> razoesAlterar, razoesInserir;
    for (int rodada = 0; rodada <= execucoes; ++rodada) {
        Medida as, ac, is, ic;
        const auto rodar = [&](bool limitado) {
            fb::Attachment &anexo = limitado ? com : sem;
            (limitado ? ac : as) = medir(anexo, alterar, linhas, [&](int i) {
                return packet::Params {{"v", valor(i, rodada)},
                    {"o", qint64(i / linhasPorObra + 1)}, {"c", qint64(i % linhasPorObra + 1)}};
            });
            (limitado ? ic : is) = medir(
                anexo, inserir, linhas,
                [&](int i) {
                    return packet::Params {{"v", valor(i, rodada)}, {"c", qint64(i + 1)},
                        {"item", QString::number(1000000000 + i).rightJustified(11, u'0')}};
                },
                obraNova);
        };
        rodar(rodada % 2 == 0);
        rodar(rodada % 2 != 0);
        if (rodada == 0)
            continue; // the first round warms both up
        for (auto [serie, m] : {std::pair {&alteradoSem, as}, std::pair {&alteradoCom, ac},
                 std::pair {&inseridoSem, is}, std::pair {&inseridoCom, ic}}) {
            serie->parede.push_back(m.parede);
            serie->cpu.push_back(m.cpu);
        }
        razoesAlterar.push_back(ac.cpu / as.cpu);
        razoesInserir.push_back(ic.cpu / is.cpu);
    }

    std::printf("%d linhas do orçamento, %lld colunas NUMERIC cada (%d limitadas no banco), "
                "%d rodadas, medianas\n",
        linhas, static_cast<long long>(colunas.size()), limitadas, execucoes);
    std::printf("%-28s %21s %21s %7s %8s %10s\n", "", "sem limite (relógio, CPU)", "com limite",
        "CPU", "pares", "CPU/linha");
    linha("alterar as colunas NUMERIC", alteradoSem, alteradoCom, razoesAlterar, linhas);
    linha("inserir com as NUMERIC", inseridoSem, inseridoCom, razoesInserir, linhas);
    return 0;
}
