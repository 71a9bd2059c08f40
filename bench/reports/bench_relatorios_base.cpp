// bench_relatorios_base [FATOR] [BASE]: the price base's largest reports over the synthetic
// base (bench/gerar_base, FATOR 1 = a real state base: 10,500 services), through a server of
// their own, as the windows print them: the price table of the services of "VOSK" and the
// composition report of 500 of its services (analytic, with the synthetic part). For each: the
// time to the preview's first page (the data read by the window's generation, then the layout
// up to the first page and its drawing at screen size), the whole layout with its pages per
// second, and the PDF file.
//
// BASE keeps the generated base between runs, as in bench_reorganizacao.
#include "bench/reorganizacao/ComumLote.h"
#include "client/reports/ComposicoesRelatorio.h"
#include "client/reports/DadosRelatorios.h"
#include "client/reports/RptRelacaoComposicoesFonteFrm.h"
#include "client/reports/RptTabelaPrecosServicosFrm.h"
#include "client/reports/engine/Devices.h"
#include "client/reports/engine/Document.h"
#include "client/shell/Rotinas.h"
#include "client/shell/Sessao.h"
#include "core/Erro.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>

using namespace vosk;
using namespace vosk::reports;

namespace {

// The preview answered at once, without laying anything out: the window's generation is
// timed alone (its reads and its preparation).
class SemDialogos : public ReportDialogs
{
public:
    QString arquivo;
    void preview(PreviewDialog &, const std::function<void()> &) override { }
    QString fileName(const QString &, const QString &) override { return arquivo; }
};

struct Medida
{
    double leitura = 0; // the window's generation up to the print
    double primeiraPagina = 0; // the layout of the first page and its drawing
    double layout = 0; // every page
    int paginas = 0;
    double pdf = 0;
};

Medida Medir(TRptForm &janela, SemDialogos &dialogos)
{
    Medida m;
    QElapsedTimer relogio;
    janela.definirDispositivo(QStringLiteral("Screen"));
    relogio.start();
    janela.GerarRelatorio();
    m.leitura = relogio.nsecsElapsed() / 1e9;

    Document d;
    relogio.restart();
    janela.relatorio().layoutInto(d, [&](int paginas) {
        if (paginas == 1) {
            QImage tela(1123, 794, QImage::Format_ARGB32_Premultiplied);
            tela.fill(Qt::white);
            QPainter p(&tela);
            drawPage(p, d, 0, 1123 / 297.0);
            m.primeiraPagina = relogio.nsecsElapsed() / 1e9;
        }
        return true;
    });
    m.layout = relogio.nsecsElapsed() / 1e9;
    m.paginas = d.pageCount();
    relogio.restart();
    writePdf(d, dialogos.arquivo);
    m.pdf = relogio.nsecsElapsed() / 1e9;
    return m;
}

// A part of a window by its object name; none is an error of the benchmark.
template<class T> T &Parte(const QObject &janela, const char *nome)
{
    T *parte = janela.findChild<T *>(QLatin1String(nome));
    if (!parte)
        throw Erro(QStringLiteral("sem %1").arg(QLatin1String(nome)));
    return *parte;
}

void Imprimir(const char *nome, const Medida &m)
{
    std::printf("%s\n", nome);
    std::printf("  primeira página: %.3f s (leitura %.3f s, primeira página %.3f s)\n",
        m.leitura + m.primeiraPagina, m.leitura, m.primeiraPagina);
    std::printf("  layout completo: %d páginas em %.2f s, %.1f páginas/s\n", m.paginas, m.layout,
        m.layout > 0 ? m.paginas / m.layout : 0.0);
    std::printf("  PDF: %.2f s, %.1f páginas/s\n", m.pdf, m.pdf > 0 ? m.paginas / m.pdf : 0.0);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    const double fator = argc > 1 ? std::max(0.01, atof(argv[1])) : 1.0;
    const gerador::Escala escala = gerador::Escala().vezes(fator);
    QTemporaryDir pasta;
    const QString banco = pasta.filePath(QStringLiteral("db_vosk.gdb"));
    const QString guardada = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    try {
        if (!guardada.isEmpty() && QFile::exists(guardada)) {
            if (!QFile::copy(guardada, banco))
                throw Erro(QStringLiteral("não foi possível copiar ") + guardada);
            std::printf("base sintética copiada de %s\n", qPrintable(guardada));
        } else {
            const gerador::Resumo base = gerador::GerarBase(banco, escala);
            if (!guardada.isEmpty())
                QFile::copy(banco, guardada);
            std::printf("base sintética de %d insumos e %d serviços: %lld linhas em %.1f s\n",
                escala.insumos, escala.servicos, static_cast<long long>(base.linhas),
                base.segundos);
        }
        bancada::ServidorDoLote servidor(banco, pasta.path());
        shell::Sessao().TipoBanco = QStringLiteral("FIREBIRD");
        shell::Sessao().UsuarioPerfil = QStringLiteral("ro_admin");
        shell::DefinirPastaPrograma(pasta.path());
        SemDialogos dialogos;
        dialogos.arquivo = pasta.filePath(QStringLiteral("relatorio.pdf"));
        setReportDialogs(&dialogos);

        TRptTabelaPrecosServicosForm tabela(servidor.broker());
        Parte<SeletorLista>(tabela, "lkpFonte")
            .posicionar(QStringLiteral("font_sg_fonte"), QStringLiteral("VOSK"));
        const Medida t = Medir(tabela, dialogos);
        data::ClientDataSet &servicos = Parte<data::ClientDataSet>(tabela, "cdsTabela");
        const data::ClientDataSet &periodo = Parte<data::ClientDataSet>(tabela, "cdsPeriodo");
        std::printf("fonte VOSK, %s: %d serviços na tabela\n",
            qPrintable(Parte<SeletorLista>(tabela, "lkpPeriodo").currentText()),
            int(servicos.recordCount()));
        Imprimir("tabela de preço de serviços", t);

        TRptRelacaoComposicoesFonteForm composicoes(servidor.broker());
        Parte<SeletorLista>(composicoes, "lkpFonte")
            .posicionar(QStringLiteral("font_sg_fonte"), QStringLiteral("VOSK"));
        Parte<SeletorLista>(composicoes, "lkpPeriodo")
            .posicionar(QStringLiteral("peri_nr_ano;peri_nr_mes;peri_nr_ordem"),
                {qint64(AnoDe(periodo)), qint64(MesDe(periodo)), qint64(OrdemDe(periodo))});
        Parte<QCheckBox>(composicoes, "chkSintetica").setChecked(true);
        auto &lista = Parte<QListWidget>(composicoes, "lstIntervalos");
        int n = 0;
        for (servicos.first(); !servicos.eof() && n < 500; servicos.next()) {
            const data::Field *codigo = servicos.fieldByName(QStringLiteral("serv_nr_codigo"));
            if (codigo->isNull() || servicos.fieldByName(QStringLiteral("Valor"))->isNull())
                continue;
            lista.addItem(LinhaServico(codigo->asInteger(),
                servicos.fieldByName(QStringLiteral("serv_tx_descricao"))->asString()));
            ++n;
        }
        const Medida c = Medir(composicoes, dialogos);
        std::printf("%d serviços de VOSK\n",
            int(Parte<data::ClientDataSet>(composicoes, "cdsRptServico").recordCount()));
        Imprimir("relatório de composições", c);
        setReportDialogs(nullptr);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
