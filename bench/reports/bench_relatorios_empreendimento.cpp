// bench_relatorios_empreendimento [execucoes=3] [linhas=5000]: an undertaking's reports as the
// report chooser prints them, over an undertaking of 5 works of `linhas` budget rows each shaped
// as a user's budget (EmpreendimentoVariado.h: groups on three levels, items on levels 2 to 4
// priced from 500 services and 200 inputs of the synthetic base, by hand and as a share of the
// direct cost, each row its own description, unit and quantity), calculated and saved through
// the undertaking window before the rounds, so the sheet prints its item numbers, group totals,
// totals and the amount in words; served by the built vosk_svr in a process of its own,
// offscreen. Each round, on the same data: opening the undertaking in its window; the sale sheet
// from the click on "&Imprimir" to the PDF file the printer writes; the same sheet from the click
// on "&Visualizar" (the chooser's preview of the chosen layout) to the preview's first page; the
// composition report of the undertaking's services from "&Imprimir" to the PDF. The ratios are
// taken per round against that round's open; medians.
//
// Aims: the first page under 1 s; the whole sheet under 3x the open.

#include "bench/comum/EmpreendimentoVariado.h"
#include "bench/comum/JanelaEmpreendimentoBench.h"
#include "bench/comum/Medicao.h"
#include "client/budget/EmpreendimentoFrm.h"
#include "client/data/ConnectionBroker.h"
#include "client/reports/RptEmpreendimentoFrm.h"
#include "client/reports/engine/Devices.h"
#include "client/reports/engine/Document.h"
#include "client/reports/engine/PreviewDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace vosk;
using namespace vosk::reports;

namespace {

// The print dialog answered with a PDF file; the preview closed as soon as its first page is
// laid out, the moment noted.
class Dialogos : public ReportDialogs
{
public:
    QString arquivo;
    QElapsedTimer *relogio = nullptr;
    double primeiraPagina = 0; // ms from the click
    int paginas = 0;

    bool printSetup(QPrinter &printer, bool) override
    {
        printer.setOutputFileName(arquivo);
        return true;
    }
    QString fileName(const QString &, const QString &) override { return arquivo; }
    void preview(PreviewDialog &dialog, const std::function<void()> &layout) override
    {
        // The preview lets events through as soon as its first page is laid out.
        QTimer::singleShot(0, &dialog, [this, &dialog] {
            primeiraPagina = relogio->nsecsElapsed() / 1e6;
            paginas = dialog.document().pageCount();
            dialog.reject();
        });
        layout();
    }
};

// A report printed to its PDF from the click on "&Imprimir": milliseconds and the file's bytes.
struct Impressao
{
    double ms = 0;
    qint64 bytes = 0;
};

Impressao imprimir(QPushButton *botao, const QString &arquivo)
{
    QFile::remove(arquivo);
    Impressao i;
    i.ms = bench::ms([botao] { botao->click(); });
    i.bytes = QFileInfo(arquivo).size();
    return i;
}

void razao(const char *oque, const std::vector<double> &valores, const std::vector<double> &abrir)
{
    std::printf("%-52s %10.1f ms  (%.2fx a abertura, mediana das rodadas)\n", oque,
        bench::mediana(valores), bench::medianaDasRazoes(valores, abrir));
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int execucoes = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    bench::Variado variado;
    variado.linhasPorObra = std::clamp(argc > 2 ? atoi(argv[2]) : 5000, 100, 9900);
    bench::AmbienteVariado ambiente(variado);
    if (!ambiente.pronto())
        return 1;
    data::ConnectionBroker &broker = ambiente.broker();
    Dialogos dialogos;
    dialogos.arquivo = ambiente.arquivo(QStringLiteral("relatorio.pdf"));
    setReportDialogs(&dialogos);

    budget::TEmpreendimentoForm janela(broker);
    janela.resize(1400, 900);
    janela.show();
    if (!bench::calcularESalvar(janela, 1))
        return 1;
    TRptEmpreendimentoForm relatorios(broker);
    relatorios.resize(1280, 1000);
    relatorios.show();
    QApplication::processEvents();
    relatorios.AbrirEmpreendimento(1);
    const auto caixa = [&relatorios](const char *nome) {
        return relatorios.findChild<QCheckBox *>(QLatin1String(nome));
    };
    // The sale sheet alone, or the composition report of every service alone.
    const auto escolher = [&](bool planilha) {
        caixa("chkEmprPlanilhaOrcamentaria")->setChecked(planilha);
        caixa("chkEmprRelacaoServicosAnalitico")->setChecked(!planilha);
        relatorios.findChild<QRadioButton *>(QStringLiteral("rdbPlanilhaVenda"))->setChecked(true);
        relatorios.findChild<QRadioButton *>(QStringLiteral("rdbEmprRelacaoServicosTodos"))
            ->setChecked(true);
    };

    auto *btnImprimir = relatorios.findChild<QPushButton *>(QStringLiteral("btnImprimir"));
    auto *btnVisualizar = relatorios.findChild<QPushButton *>(QStringLiteral("btnVisualizar"));
    std::vector<double> abrir, planilha, primeira, composicoes;
    Impressao folha, relacao;
    int paginas = 0;
    for (int rodada = 0; rodada <= execucoes; ++rodada) {
        bench::pintar();
        const double a = bench::ms([&] { janela.AbrirEmpreendimento(1); });
        escolher(true);
        folha = imprimir(btnImprimir, dialogos.arquivo);
        QElapsedTimer relogio;
        dialogos.relogio = &relogio;
        dialogos.paginas = 0;
        relogio.start();
        btnVisualizar->click();
        escolher(false);
        relacao = imprimir(btnImprimir, dialogos.arquivo);
        if (folha.bytes == 0 || relacao.bytes == 0 || dialogos.paginas == 0) {
            std::fprintf(stderr, "um relatório não foi impresso\n");
            return 1;
        }
        paginas = dialogos.paginas;
        if (rodada == 0)
            continue; // the first round warms every side up
        abrir.push_back(a);
        planilha.push_back(folha.ms);
        primeira.push_back(dialogos.primeiraPagina);
        composicoes.push_back(relacao.ms);
    }
    setReportDialogs(nullptr);
    std::printf("Relatórios do empreendimento: %d obras, %d linhas calculadas, %d serviços (%d "
                "rodadas, medianas)\n",
        variado.obras, variado.obras * variado.linhasPorObra, variado.servicos, execucoes);
    std::printf("%-52s %10.1f ms\n", "abrir o empreendimento na janela", bench::mediana(abrir));
    razao("planilha de venda em PDF, do clique ao arquivo", planilha, abrir);
    std::printf("%-52s %10lld KiB\n", "  o PDF da planilha", folha.bytes / 1024);
    std::printf("%-52s %10.1f ms  (%d página(s) prontas então)\n",
        "primeira página da visualização da planilha", bench::mediana(primeira), paginas);
    razao("relação de composições em PDF, do clique ao arquivo", composicoes, abrir);
    std::printf("%-52s %10lld KiB\n", "  o PDF da relação", relacao.bytes / 1024);
    std::printf("(alvos: primeira página < 1000 ms; planilha < 3x a abertura)\n");
    return 0;
}
