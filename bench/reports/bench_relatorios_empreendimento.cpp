// bench_relatorios_empreendimento [execucoes=3] [linhas=5000]: the undertaking's sale sheet of 5
// works of `linhas` budget rows each (EmpreendimentoBench.h), served by the built vosk_svr in a
// process of its own, offscreen, as the report chooser prints it: from the click on "&Imprimir" to
// the PDF file the printer writes, and from the click on "&Visualizar" to the preview's first page;
// beside them, opening the same undertaking in the undertaking window. Paired runs, medians.
// The rows are made to read like a real budget's: each its own description (a service with its
// characteristics and complements, 13 to 250 characters, 92 on average: 45 % on one line of the
// sheet, 38 % on two, 17 % on three or four), unit, quantity and price, so no row's texts or
// figures repeat another's.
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

// A budget row's description as budgets word them: a service, its characteristics and the
// complements of its composition, picked by the row's number.
QString descricao(quint32 linha)
{
    static const char *const servicos[] = {"Concreto estrutural", "Alvenaria de vedação",
        "Chapisco em parede", "Emboço paulista", "Reboco com argamassa", "Pintura látex acrílica",
        "Impermeabilização com manta asfáltica", "Forro de gesso", "Piso cerâmico",
        "Escavação manual de vala", "Reaterro compactado de vala",
        "Fornecimento e assentamento de tubo de PVC", "Armação de aço CA-50",
        "Fôrma de madeira compensada", "Instalação de luminária", "Demolição de alvenaria",
        "Porta de madeira", "Janela de alumínio", "Telhado com telha cerâmica",
        "Contrapiso em argamassa", "Caixa de inspeção em alvenaria", "Meio-fio de concreto",
        "Pavimentação em bloco intertravado", "Quadro de distribuição", "Cabo de cobre"};
    static const char *const especificacoes[] = {"fck = %1 MPa", "espessura %1 cm",
        "diâmetro %1 mm", "com blocos cerâmicos furados de 9x19x%1 cm",
        "traço 1:2:%1 (cimento, cal e areia)", "seção %1 mm²", "dimensões %1x60 cm", "classe %1",
        "altura até %1 m", "carga de ruptura %1 kN"};
    static const char *const complementos[] = {"preparo mecânico com betoneira de 400 l",
        "inclusive transporte, lançamento e adensamento", "em paredes internas e externas",
        "aplicado com rolo em duas demãos", "incluindo materiais e mão de obra",
        "conforme projeto executivo", "com retirada e carga do material", "sobre laje",
        "exclusive escoramento", "com acabamento desempenado", "assentado com argamassa",
        "em área urbana", "com reaproveitamento de duas vezes", "até 1,5 m de profundidade"};
    quint32 x = linha * 2654435761u + 12345u;
    const auto sorteio = [&x](quint32 n) {
        x = x * 1664525u + 1013904223u;
        return (x >> 8) % n;
    };
    QString texto = QString::fromUtf8(servicos[sorteio(std::size(servicos))]);
    const quint32 partes = sorteio(100) < 35 ? sorteio(2) : 2 + sorteio(5);
    for (quint32 p = 0; p < partes; ++p) {
        texto += p == 0 ? QStringLiteral(", ") : QStringLiteral("; ");
        texto += p % 2 == 0 ? QString::fromUtf8(especificacoes[sorteio(std::size(especificacoes))])
                                  .arg(5 + sorteio(95))
                            : QString::fromUtf8(complementos[sorteio(std::size(complementos))]);
    }
    return texto.left(250);
}

// Each row its own description, unit, quantity and price.
void variarLinhas(vosk::fb::Attachment &anexo, const bench::TamanhoEmpreendimento &n)
{
    using vosk::packet::Params;
    static const char *const unidades[] = {"m2", "m3", "m", "un", "kg", "vb", "h", "t"};
    vosk::fb::Transaction t(anexo);
    bench::repetir(t,
        "UPDATE tb_empreendimento_obra_orca SET orca_tx_descricao = :d, orca_sg_unidade = :u, "
        "orca_qn_quantidade = :q, orca_vl_preco_venda = :p, orca_vl_total_venda = :v "
        "WHERE empr_nr_codigo = 1 AND obra_nr_codigo = :o AND orca_nr_codigo = :c",
        n.obras * n.linhasPorObra, [&n](int i) {
            const qint64 q = 100 + (qint64(i) * 7919) % 2000000; // 0,0100 to 200,0099
            const qint64 p = 150 + (qint64(i) * 104729) % 900000; // 1,50 to 9.001,49
            const qint64 v = (q * p + 5000) / 10000;
            return Params {{"d", descricao(quint32(i))},
                {"u", QString::fromLatin1(unidades[i % std::size(unidades)])},
                {"q", vosk::Decimal {q, 4}}, {"p", vosk::Decimal {p, 2}},
                {"v", vosk::Decimal {v, 2}}, {"o", qint64(i / n.linhasPorObra + 1)},
                {"c", qint64(i % n.linhasPorObra + 1)}};
        });
    t.commit();
}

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
    bench::criarBancoBench(caminho, [&tamanho](vosk::fb::Attachment &anexo) {
        bench::preencherEmpreendimento(anexo, tamanho);
        variarLinhas(anexo, tamanho);
    });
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

    auto *imprimir = relatorios.findChild<QPushButton *>(QStringLiteral("btnImprimir"));
    auto *visualizar = relatorios.findChild<QPushButton *>(QStringLiteral("dxButton2"));
    std::vector<double> abrir, pdf, primeira, razoes;
    int paginas = 0;
    qint64 bytes = 0;
    for (int rodada = 0; rodada <= execucoes; ++rodada) {
        QApplication::processEvents();
        const double a = bench::ms([&] { janela.AbrirEmpreendimento(1); });
        QFile::remove(dialogos.arquivo);
        const double p = bench::ms([&] { imprimir->click(); });
        bytes = QFileInfo(dialogos.arquivo).size();
        QElapsedTimer relogio;
        dialogos.relogio = &relogio;
        relogio.start();
        visualizar->click();
        if (bytes == 0 || dialogos.paginas == 0) {
            std::fprintf(stderr, "a planilha não foi impressa\n");
            return 1;
        }
        paginas = dialogos.paginas;
        if (rodada == 0)
            continue; // the first round warms both sides up
        abrir.push_back(a);
        pdf.push_back(p);
        razoes.push_back(p / a); // each round's sheet against that round's open
        primeira.push_back(dialogos.primeiraPagina);
    }
    setReportDialogs(nullptr);
    const double a = bench::mediana(abrir), p = bench::mediana(pdf), f = bench::mediana(primeira);
    std::printf("Planilha orçamentária do empreendimento: %d obras, %d linhas (%d rodadas, "
                "medianas)\n",
        tamanho.obras, tamanho.obras * tamanho.linhasPorObra, execucoes);
    std::printf("%-45s %10.1f ms\n", "abrir o empreendimento na janela", a);
    std::printf("%-45s %10.1f ms  (%.2fx a abertura, %.2fx pela mediana das rodadas; PDF "
                "de %lld KiB)\n",
        "planilha de venda em PDF, do clique ao arquivo", p, p / a, bench::mediana(razoes),
        bytes / 1024);
    std::printf("%-45s %10.1f ms  (%d página(s) prontas então)\n",
        "primeira página da visualização", f, paginas);
    std::printf("(alvos: primeira página < 1000 ms; planilha < 3x a abertura)\n");
    return 0;
}
