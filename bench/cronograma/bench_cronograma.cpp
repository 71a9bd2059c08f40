// bench_cronograma: the largest file of each shape the readers take, opened, calculated and saved
// as a user does. A contractor file (.GRV) of LINHAS budget rows over PERIODOS periods, every
// cell of its schedule stored (up to the rows its schedule member may hold), is read and stored
// as the import stores it; or that work repeated OBRAS times as an exchange file (.VSK), read back
// with every check and stored. Then, in the undertaking window offscreen, served by the built
// vosk_svr in a process of its own: the undertaking opened (a contractor's restructured and so
// calculated, as its user accepts when it opens), the work's schedule page shown (its grid built,
// its stored rows brought in line), the calculation with "Cálculo do Cronograma" (every work's
// schedule and the undertaking's grid), the undertaking's schedule page shown and the whole saved
// (one request). Each step's time, the client's CPU time (which the machine's load stretches
// less) and its peak resident memory above what it held before the window opened the
// undertaking; then, against the aim, the client's CPU from the open to the save and the peaks of
// the whole client process and of the server over the same steps. A file the readers refuse is
// told so.
//
// Usage: bench_cronograma [forma ...]
//   forma: LINHASxPERIODOS (a contractor file) or OBRASxLINHASxPERIODOS (an exchange file, whose
//   work is made as a contractor file first), ":longo" after it for every text at its longest
//   (its figures ordinary: the widest ones the readers take overflow the calculation's sums);
//   by default the largest of each shape the readers take (calc/LimitesOrcamento.h): the
//   contractor file of the most rows, its texts at their longest, and of the most periods; the
//   exchange file of one work of the most rows (short texts and long), of two works over 999
//   periods, of the most works without rows over 999 periods and over one, and of the most works
//   sharing the most rows.

#include "bench/comum/EmpreendimentoBench.h"
#include "bench/comum/JanelaEmpreendimentoBench.h"
#include "bench/comum/ServidorSeparado.h"
#include "bench/comum/SessaoBench.h"
#include "client/budget-io/ArquivoEmpreendimento.h"
#include "client/budget-io/ArquivoGaruv.h"
#include "client/budget-io/ImportacaoEmpreendimento.h"
#include "client/budget-io/calc/LimitesOrcamento.h"
#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/EmpreendimentoFrm.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/shell/Mensagem.h"
#include "core/Aplicacao.h"
#include "core/Erro.h"
#include "packet/PacketCodec.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"
#include "tests/budget-io/ArquivosGaruvTeste.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstdio>

using namespace vosk;

namespace {

using bench::ms;

struct Forma
{
    int obras = 0; // 0: a contractor file
    int linhas = 0;
    int periodos = 0;
    bool longo = false; // every text at its longest
};

// "16384x7", "2x64x999" or "1x16384x7:longo".
Forma lerForma(const QString &texto)
{
    const bool longo = texto.endsWith(QLatin1String(":longo"));
    const QStringList p = texto.section(u':', 0, 0).split(QLatin1Char('x'));
    if (p.size() == 2)
        return {0, p[0].toInt(), p[1].toInt(), longo};
    if (p.size() == 3)
        return {p[0].toInt(), p[1].toInt(), p[2].toInt(), longo};
    return {};
}

QString textoForma(const Forma &f)
{
    return (f.obras > 0 ? QStringLiteral("%1x%2x%3")
                              .arg(QString::number(f.obras), QString::number(f.linhas),
                                  QString::number(f.periodos))
                        : QStringLiteral("%1x%2").arg(
                            QString::number(f.linhas), QString::number(f.periodos)))
        + (f.longo ? QStringLiteral(":longo") : QString());
}

// The most periods (up to 999) over which `obras` works of `linhas` budget rows each, every
// work over the undertaking's periods, keep the schedule within its bound.
int maisPeriodos(qint64 obras, qint64 linhas)
{
    const QList<budgetio::ObraCronogramaContada> uma(qsizetype(obras), {linhas, 1});
    const qint64 porPeriodo = budgetio::ContarCelulasCronograma(uma, 1).total();
    return int(std::min<qint64>(
        budgetio::MaximoPeriodosCronograma, budgetio::MaximoCelulasCronograma / porPeriodo));
}

// The most works of `linhas` budget rows each over `periodos` periods within the schedule's bound.
int maisObras(qint64 linhas, qint64 periodos)
{
    int obras = 1;
    while (obras < budgetio::MaximoCodigoObra
        && budgetio::ForaDoCronograma(
            QList<budgetio::ObraCronogramaContada>(obras + 1, {linhas, periodos}), periodos)
               .isEmpty())
        ++obras;
    return obras;
}

// The most budget rows each of `obras` works may have over `periodos` periods within the
// schedule's bound.
int maisLinhas(qint64 obras, qint64 periodos)
{
    qint64 linhas = 0;
    while (budgetio::ForaDoCronograma(
               QList<budgetio::ObraCronogramaContada>(qsizetype(obras), {linhas + 1, periodos}),
               periodos)
               .isEmpty()
        && (linhas + 1) * obras <= budgetio::MaximoLinhasOrcamento)
        ++linhas;
    return int(linhas);
}

// The largest file of each shape the readers take.
QList<Forma> formasMaiores()
{
    const int linhas = int(budgetio::MaximoLinhasOrcamento);
    const int periodos = maisPeriodos(1, linhas);
    const int porObra = int(budgetio::MaximoLinhasOrcamento / budgetio::MaximoCodigoObra);
    return {
        {0, linhas, periodos, true},
        {0, maisLinhas(1, 999), 999, false},
        {1, linhas, periodos, false},
        {1, linhas, periodos, true},
        {2, maisLinhas(2, 999), 999, false},
        {maisObras(0, 999), 0, 999, false},
        {maisObras(0, 1), 0, 1, false},
        {int(budgetio::MaximoCodigoObra), porObra,
            maisPeriodos(budgetio::MaximoCodigoObra, porObra), false},
    };
}

QString gravar(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return caminho;
}

// A deep copy of the work row `linha` of the works' table, its code and its nested rows' made
// `codigo`.
packet::Row copiaDaObra(const packet::Dataset &obras, size_t linha, qint64 codigo)
{
    packet::Dataset uma;
    uma.fields = obras.fields;
    uma.rows.push_back(obras.rows[linha]);
    packet::Dataset copia;
    QString erro;
    packet::decodeDataset(packet::encodeDataset(uma), &copia, &erro);
    packet::Row r = std::move(copia.rows.front());
    const auto definir = [codigo](const packet::Dataset &d, packet::Row &l) {
        if (const int i = d.indexOf(QStringLiteral("obra_nr_codigo")); i >= 0)
            l[size_t(i)] = codigo;
    };
    definir(obras, r);
    for (qsizetype c = 0; c < obras.fields.size(); ++c) {
        if (auto *n = std::get_if<packet::DatasetPtr>(&r[size_t(c)]); n && *n) {
            for (packet::Row &l : (*n)->rows)
                definir(**n, l);
        }
    }
    return r;
}

// The contractor's source made an exchange file of `obras` works alike, of an undertaking of
// this system's own (not one imported from a contractor, which its window offers to restructure
// and calculate when it opens).
packet::Dataset comoTroca(packet::Dataset fonte, int obras)
{
    fonte.rows[0][size_t(fonte.indexOf(QStringLiteral("empr_in_imported")))] = QStringLiteral("N");
    const int i = fonte.indexOf(QStringLiteral("qryEmpreendimentoObra"));
    packet::Dataset &o = *std::get<packet::DatasetPtr>(fonte.rows[0][size_t(i)]);
    for (int k = 2; k <= obras; ++k)
        o.rows.push_back(copiaDaObra(o, 0, k));
    return fonte;
}

struct Passo
{
    const char *nome;
    double ms = 0;
    double cpuMs = 0; // the client's own (a loaded machine stretches the time, not this)
    double picoMib = 0; // above what the client held before the window opened the undertaking
};

// A shape's figures against the aim, from the open to the save.
struct Resumo
{
    QString forma;
    QString recusa; // the reader's refusal; empty when the file was taken
    double cpuCliente = 0; // ms
    double picoCliente = 0; // MiB, the whole process
    double cpuServidor = 0; // ms
    double picoServidor = 0; // MiB, the whole process
    double tempo = 0; // ms
    bool salvo = false;
};

constexpr double AlvoCpuMs = 5000;
constexpr double AlvoMib = 500;

// The page named `pagina` chosen in the window's navigation menu, and painted.
void mostrarPagina(budget::TEmpreendimentoForm &janela, const char *pagina)
{
    auto *caderno = janela.findChild<QTabWidget *>(QStringLiteral("nbkEmpreendimento"));
    QWidget *p = janela.findChild<QWidget *>(QLatin1String(pagina));
    const QList<QAction *> entradas
        = janela.findChild<QMenu *>(QStringLiteral("mmiNavegacao"))->actions();
    entradas.at(caderno->indexOf(p))->trigger();
    bench::pintar();
}

// The bytes of what the window's save sends (its delta, as the request carries it).
qint64 bytesDoSalvamento(budget::TEmpreendimentoForm &janela)
{
    const auto *doc
        = janela.findChild<budget::DocumentoEmpreendimento *>(QStringLiteral("docEmpreendimento"));
    return packet::encodeDelta(doc->Conjuntos().cdsCadastro->delta()).size();
}

// The stored schedule rows of every undertaking; -1 when the server no longer answers.
qint64 linhasGuardadas(data::ConnectionBroker &broker)
{
    try {
        const packet::Dataset d = broker.GetRecords(QStringLiteral("dspSQL"), {},
            QStringLiteral("SELECT COUNT(*) FROM tb_empreendimento_obra_cron"));
        const auto *n = std::get_if<qint64>(&d.rows.front().front());
        return n ? *n : 0;
    } catch (const Erro &) {
        return -1;
    }
}

int medir(const Forma &f, std::vector<Resumo> &resumos)
{
    Resumo resumo;
    resumo.forma = textoForma(f);
    QTemporaryDir pasta;
    const QString banco = pasta.filePath("bench.fdb");
    bench::criarBancoBench(banco, [](fb::Attachment &anexo) {
        bench::preencherEmpreendimento(anexo, {1, 1, 1, 1});
        // The installation's default source: a row without a service or input becomes one of its
        // inputs when the undertaking is calculated.
        fb::Transaction t(anexo);
        fb::executar(
            t, "INSERT INTO tb_fonte (font_sg_fonte, font_tx_descricao) VALUES ('VOSK', 'V')");
        fb::executar(t, "UPDATE tb_config SET conf_sg_fonte_padrao = 'VOSK'");
        t.commit();
    });
    bench::ServidorSeparado servidor(pasta.path(), banco, "SYSDBA");
    data::ConnectionBroker broker;
    if (!bench::entrar(broker, servidor))
        return 1;
    bench::sessaoBench();

    // Every budget row in every period, as far as the schedule member holds them.
    const qint64 gravadas
        = std::min(qint64(f.linhas) * f.periodos, budgetio::MaximoLinhasCronogramaGaruv);
    const qint64 celulas = budgetio::ContarCelulasCronograma(
        QList<budgetio::ObraCronogramaContada>(std::max(1, f.obras), {f.linhas, f.periodos}),
        f.periodos)
                               .total();
    const QString senha = garuv_teste::Senha();
    const QString grv = gravar(pasta.filePath("OBRA.GRV"),
        garuv_teste::Zip(
            garuv_teste::MembrosGrandes(f.linhas, gravadas, f.longo, f.periodos, false), senha));
    constexpr qint64 Codigo = 31;
    double ler = 0, guardar = 0, tamanho = 0;
    try {
        packet::Dataset fonte;
        ler = ms([&] { fonte = budgetio::CarregarArquivoGaruv(broker, grv, senha, false); });
        tamanho = double(QFile(grv).size());
        if (f.obras > 0) {
            const QString vsk = budgetio::CaminhoArquivoEmpreendimento(pasta.path(), Codigo);
            budgetio::SalvarArquivoEmpreendimento(vsk, comoTroca(std::move(fonte), f.obras));
            tamanho = double(QFile(vsk).size());
            const QList<packet::FieldDef> campos = budgetio::CamposEmpreendimento(broker);
            ler = ms([&] { fonte = budgetio::LerArquivoEmpreendimento(vsk, campos); });
        }
        guardar = ms([&] { budgetio::ImportarEmpreendimento(broker, fonte, Codigo, false); });
    } catch (const Erro &e) {
        std::printf("%s %s: recusado: %s\n", f.obras > 0 ? "troca" : "contratada",
            qPrintable(resumo.forma), qPrintable(e.mensagem()));
        resumo.recusa = e.mensagem();
        resumos.push_back(resumo);
        return 0;
    }
    bench::sessaoBench();
    // The restructuring of the imported undertaking accepted, as its user does; the calculation
    // before the save declined (it was just calculated); the messages told on standard error.
    shell::DefinirSinkMensagem([](const QString &texto, shell::TipoMensagem, shell::Botoes) {
        std::fprintf(stderr, "mensagem: %s\n", qPrintable(texto));
        return texto.contains(QStringLiteral("reestruture")) ? int(shell::BotaoSim)
                                                             : int(shell::BotaoNao);
    });

    std::vector<Passo> passos;
    bool salvo = false;
    {
        budget::TEmpreendimentoForm janela(broker);
        janela.resize(1400, 900);
        janela.show();
        bench::pintar();
        bench::devolverMemoriaLivre();
        const qint64 antes = bench::residenteProprio();
        bench::zerarPicoProprio();
        servidor.zerarPico();
        const double cpuServidor = servidor.cpuMs();
        qint64 pico = 0; // before the peak was set back, below
        qint64 picoProcesso = 0; // the whole process's, over every step
        const auto passo = [&](const char *nome, const std::function<void()> &fazer) {
            double t = 0;
            const double cpu = bench::cpuMs([&] { t = ms(fazer); });
            pico = std::max(pico, bench::picoProprio());
            picoProcesso = std::max(picoProcesso, bench::picoProprio());
            passos.push_back({nome, t, cpu, double(pico - antes) / 1024.0});
        };
        passo("abrir o empreendimento", [&] {
            janela.AbrirEmpreendimento(int(Codigo));
            bench::pintar();
        });
        passo("página do cronograma da obra", [&] { mostrarPagina(janela, "pagCronogramaObra"); });
        passo("calcular com o cronograma", [&] {
            bench::responderOpcoes();
            janela.findChild<QToolButton *>(QStringLiteral("btnCalcularEmpreendimento1"))->click();
            bench::pintar();
        });
        passo("página do cronograma do empreendimento",
            [&] { mostrarPagina(janela, "pagCronogramaEmp"); });
        const qint64 requisicao = bytesDoSalvamento(janela);
        std::printf("o salvamento envia %.1f MiB\n", double(requisicao) / 1048576.0);
        // The delta just encoded is no step's.
        bench::devolverMemoriaLivre();
        bench::zerarPicoProprio();
        passo("salvar (uma requisição)", [&] {
            janela.findChild<QAction *>(QStringLiteral("actSalvar"))->trigger();
            bench::pintar();
        });
        salvo = !janela.HaAlteracoesPendentes();
        for (const Passo &p : passos) {
            resumo.cpuCliente += p.cpuMs;
            resumo.tempo += p.ms;
        }
        resumo.picoCliente = double(picoProcesso) / 1024.0;
        resumo.cpuServidor = servidor.cpuMs() - cpuServidor;
        resumo.picoServidor = double(servidor.pico()) / 1024.0;
        resumo.salvo = salvo;
    }
    const qint64 gravados = linhasGuardadas(broker);
    if (f.obras > 0)
        std::printf("arquivo de troca %s: %d obras de %d linhas x %d períodos (%lld células do "
                    "cronograma), %.1f MiB\n",
            qPrintable(resumo.forma), f.obras, f.linhas, f.periodos, celulas, tamanho / 1048576.0);
    else
        std::printf("arquivo de contratada %s: %d linhas x %d períodos (%lld células do "
                    "cronograma; %lld linhas de cronograma no arquivo), %.1f MiB\n",
            qPrintable(resumo.forma), f.linhas, f.periodos, celulas, gravadas, tamanho / 1048576.0);
    std::printf("  %-44s %13s %13s %14s\n", "", "tempo", "CPU", "pico");
    std::printf("  %-44s %10.1f ms\n", "ler o arquivo", ler);
    std::printf("  %-44s %10.1f ms\n", "guardá-lo (a importação)", guardar);
    Passo montar {"abrir e montar o cronograma (até aqui)"};
    for (const Passo &p : passos) {
        if (p.nome == passos.back().nome) // the save
            std::printf("  %-44s %10.1f ms %10.1f ms %10.1f MiB\n", montar.nome, montar.ms,
                montar.cpuMs, montar.picoMib);
        else {
            montar.ms += p.ms;
            montar.cpuMs += p.cpuMs;
            montar.picoMib = std::max(montar.picoMib, p.picoMib);
        }
        std::printf("  %-44s %10.1f ms %10.1f ms %10.1f MiB\n", p.nome, p.ms, p.cpuMs, p.picoMib);
    }
    std::printf("  linhas de cronograma guardadas: %lld\n", gravados);
    if (!salvo)
        std::printf("  O EMPREENDIMENTO NÃO FOI SALVO\n");
    std::printf("  da abertura ao salvamento: %.1f s, CPU do cliente %.2f s, pico do cliente "
                "%.0f MiB, CPU do servidor %.2f s, pico do servidor %.0f MiB\n",
        resumo.tempo / 1000, resumo.cpuCliente / 1000, resumo.picoCliente,
        resumo.cpuServidor / 1000, resumo.picoServidor);
    std::fflush(stdout);
    resumos.push_back(resumo);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    vosk::ReterMemoriaLiberada(); // as the client does
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QList<Forma> formas;
    for (int i = 1; i < argc; ++i) {
        const Forma f = lerForma(QString::fromLocal8Bit(argv[i]));
        if (f.linhas < 0 || f.periodos <= 0 || (f.obras == 0 && f.linhas == 0)) {
            std::fprintf(stderr, "forma inválida: %s\n", argv[i]);
            return 2;
        }
        formas.append(f);
    }
    if (formas.isEmpty())
        formas = formasMaiores();
    std::vector<Resumo> resumos;
    for (const Forma &f : formas) {
        if (medir(f, resumos) != 0)
            return 1;
    }
    std::printf("\nda abertura ao salvamento (alvo: CPU do cliente abaixo de %.0f s, cliente e "
                "servidor abaixo de %.0f MiB cada):\n",
        AlvoCpuMs / 1000, AlvoMib);
    std::printf("  %-22s %9s %13s %13s %13s %13s\n", "forma", "tempo", "CPU cliente",
        "pico cliente", "CPU servidor", "pico servidor");
    for (const Resumo &r : resumos) {
        if (!r.recusa.isEmpty()) {
            std::printf("  %-22s recusado\n", qPrintable(r.forma));
            continue;
        }
        const bool dentro = r.salvo && r.cpuCliente < AlvoCpuMs && r.picoCliente < AlvoMib
            && r.picoServidor < AlvoMib;
        std::printf("  %-22s %7.1f s %11.2f s %9.0f MiB %11.2f s %9.0f MiB  %s\n",
            qPrintable(r.forma), r.tempo / 1000, r.cpuCliente / 1000, r.picoCliente,
            r.cpuServidor / 1000, r.picoServidor,
            !r.salvo     ? "NÃO SALVO"
                : dentro ? "dentro do alvo"
                         : "FORA DO ALVO");
    }
    return 0;
}
