// bench_cronograma: the largest schedule a file from elsewhere may bring, opened and built as a
// user builds it. A contractor file (.GRV) of LINHAS budget rows over PERIODOS periods, every cell
// of its schedule stored (up to the rows its schedule member may hold), is read and stored as the
// import stores it; or that work repeated OBRAS times as an exchange file (.VSK), read back with
// every check and stored. Then, in the undertaking window offscreen, served by the built vosk_svr
// in a process of its own: the undertaking opened (a contractor's restructured and so calculated,
// as its user accepts when it opens), the work's schedule page shown (its grid built, its stored
// rows brought in line), the calculation with "Cálculo do Cronograma" (every work's schedule and
// the undertaking's grid), the undertaking's schedule page shown and the whole saved (one
// request). Each step's time, the client's CPU time (which the machine's load stretches less) and
// its peak resident memory above what it held before the window opened the undertaking; the aim
// is for the steps before the save. A file the readers refuse is told so.
//
// Usage: bench_cronograma [forma ...]
//   forma: LINHASxPERIODOS (a contractor file) or OBRASxLINHASxPERIODOS (an exchange file, whose
//   work is made as a contractor file first); by default the largest each reader takes: 32768x8
//   and 262x999 (contractor), 2x16384x8 and 2x131x999 (exchange).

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
};

// "32768x8" or "2x262x999".
Forma lerForma(const QString &texto)
{
    const QStringList p = texto.split(QLatin1Char('x'));
    if (p.size() == 2)
        return {0, p[0].toInt(), p[1].toInt()};
    if (p.size() == 3)
        return {p[0].toInt(), p[1].toInt(), p[2].toInt()};
    return {};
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

int medir(const Forma &f)
{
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

    const qint64 celulas = qint64(f.linhas) * f.periodos;
    const qint64 gravadas = std::min(celulas, budgetio::MaximoLinhasCronogramaGaruv);
    const QString senha = garuv_teste::Senha();
    const QString grv = gravar(pasta.filePath("OBRA.GRV"),
        garuv_teste::Zip(
            garuv_teste::MembrosGrandes(f.linhas, gravadas, false, f.periodos), senha));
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
        std::printf(
            "%s: recusado: %s\n", f.obras > 0 ? "troca" : "contratada", qPrintable(e.mensagem()));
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
        qint64 pico = 0; // before the peak was set back, below
        const auto passo = [&](const char *nome, const std::function<void()> &fazer) {
            double t = 0;
            const double cpu = bench::cpuMs([&] { t = ms(fazer); });
            pico = std::max(pico, bench::picoProprio());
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
    }
    const qint64 gravados = linhasGuardadas(broker);
    if (f.obras > 0)
        std::printf("arquivo de troca: %d obras de %d linhas x %d períodos (%lld células), "
                    "%.1f MiB\n",
            f.obras, f.linhas, f.periodos, celulas * f.obras, tamanho / 1048576.0);
    else
        std::printf("arquivo de contratada: %d linhas x %d períodos (%lld células, %lld delas no "
                    "arquivo), %.1f MiB\n",
            f.linhas, f.periodos, celulas, gravadas, tamanho / 1048576.0);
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
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    vosk::ReterMemoriaLiberada(); // as the client does
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList formas;
    for (int i = 1; i < argc; ++i)
        formas << QString::fromLocal8Bit(argv[i]);
    if (formas.isEmpty())
        formas = {"32768x8", "262x999", "2x16384x8", "2x131x999"};
    for (const QString &texto : formas) {
        const Forma f = lerForma(texto);
        if (f.linhas <= 0 || f.periodos <= 0) {
            std::fprintf(stderr, "forma inválida: %s\n", qPrintable(texto));
            return 2;
        }
        if (medir(f) != 0)
            return 1;
    }
    std::printf("(alvo: abrir e montar o cronograma em menos de 5 s e 500 MiB)\n");
    return 0;
}
