// bench_relatorios_empreendimento [execucoes=3] [linhas=5000]: the undertaking's sale sheet of 5
// works of `linhas` budget rows each (EmpreendimentoBench.h), served by the built vosk_svr in a
// process of its own, offscreen, as the report chooser prints it: from the click on "&Imprimir" to
// the PDF file the printer writes, and from the click on "&Visualizar" to the preview's first page;
// beside them, opening the same undertaking in the undertaking window. Paired runs, medians.
//
// Aims: the first page under 1 s; the whole sheet under 3x the open.

#include "bench/comum/EmpreendimentoBench.h"
#include "bench/comum/Medicao.h"
#include "bench/comum/ServidorSeparado.h"
#include "bench/comum/SessaoBench.h"
#include "client/budget/EmpreendimentoFrm.h"
#include "client/data/ConnectionBroker.h"
#include "client/reports/RptEmpreendimentoFrm.h"
#include "client/reports/engine/Devices.h"
#include "client/reports/engine/Document.h"
#include "client/reports/engine/PreviewDialog.h"
#include "client/shell/Mensagem.h"
#include "client/shell/Rotinas.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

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

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int execucoes = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath("bench.fdb");
    bench::TamanhoEmpreendimento tamanho;
    tamanho.linhasPorObra = argc > 2 ? std::max(10, atoi(argv[2])) : 5000;
    bench::criarBancoBench(caminho, tamanho);
    bench::ServidorSeparado servidor(pasta.path(), caminho, "SYSDBA");
    if (servidor.porta() == 0)
        return 1;
    data::ConnectionBroker broker;
    if (!bench::entrar(broker, servidor.porta(), "bench", "bench"))
        return 1;
    bench::sessaoBench();
    shell::DefinirPastaPrograma(pasta.path());
    shell::DefinirSinkMensagem([](const QString &texto, shell::TipoMensagem, shell::Botoes) {
        std::fprintf(stderr, "%s\n", qPrintable(texto));
        return int(shell::BotaoNao);
    });
    Dialogos dialogos;
    dialogos.arquivo = pasta.filePath(QStringLiteral("planilha.pdf"));
    setReportDialogs(&dialogos);

    budget::TEmpreendimentoForm janela(broker);
    janela.resize(1400, 900);
    janela.show();
    TRptEmpreendimentoForm relatorios(broker);
    relatorios.resize(1280, 1000);
    relatorios.show();
    QApplication::processEvents();
    relatorios.AbrirEmpreendimento(1);
    relatorios.findChild<QCheckBox *>(QStringLiteral("chkEmprPlanilhaOrcamentaria"))
        ->setChecked(true);
    relatorios.findChild<QRadioButton *>(QStringLiteral("rdbPlanilhaVenda"))->setChecked(true);

    std::vector<double> abrir, pdf, primeira;
    int paginas = 0;
    qint64 bytes = 0;
    for (int rodada = 0; rodada <= execucoes; ++rodada) {
        QApplication::processEvents();
        const double a = bench::ms([&] { janela.AbrirEmpreendimento(1); });
        QFile::remove(dialogos.arquivo);
        const double p = bench::ms([&] { relatorios.btnImprimir->click(); });
        bytes = QFileInfo(dialogos.arquivo).size();
        QElapsedTimer relogio;
        dialogos.relogio = &relogio;
        relogio.start();
        relatorios.dxButton2->click();
        if (bytes == 0 || dialogos.paginas == 0) {
            std::fprintf(stderr, "a planilha não foi impressa\n");
            return 1;
        }
        paginas = dialogos.paginas;
        if (rodada == 0)
            continue; // the first round warms both sides up
        abrir.push_back(a);
        pdf.push_back(p);
        primeira.push_back(dialogos.primeiraPagina);
    }
    setReportDialogs(nullptr);
    const double a = bench::mediana(abrir), p = bench::mediana(pdf), f = bench::mediana(primeira);
    std::printf("Planilha orçamentária do empreendimento: %d obras, %d linhas (%d rodadas, "
                "medianas)\n",
        tamanho.obras, tamanho.obras * tamanho.linhasPorObra, execucoes);
    std::printf("%-45s %10.1f ms\n", "abrir o empreendimento na janela", a);
    std::printf("%-45s %10.1f ms  (%.2fx a abertura; PDF de %lld KiB)\n",
        "planilha de venda em PDF, do clique ao arquivo", p, p / a, bytes / 1024);
    std::printf("%-45s %10.1f ms  (%d página(s) prontas então)\n",
        "primeira página da visualização", f, paginas);
    std::printf("(alvos: primeira página < 1000 ms; planilha < 3x a abertura)\n");
    return 0;
}
