/*
 * Lays out the search dialogs' result list. The constructor builds the page header, the shaded
 * detail and the footer once. ImprimirResultado then binds the dialog's data set, builds the
 * columns on its first call only, and prints. Columns are placed in 96-dpi screen pixels and
 * turned into millimetres by mm(). TReportColumn keeps a caption in the header band and a field in
 * the detail band moving together.
 */
#include "client/reports/ImpressaoResultado.h"

#include "client/reports/RelatorioPadrao.h"

namespace vosk::reports {

namespace {

// 25.4 mm per inch over 96 pixels per inch: 100 pixels become about 26.46 mm.
constexpr double MmPorPixel = 25.4 / 96.0;
constexpr int FimDaLinha = 1020; // pixels: where the last column ends
constexpr double TopoTitulos = 85; // pixels

double mm(double pixels)
{
    return pixels * MmPorPixel;
}

} // namespace

// Both texts start empty and unplaced. aplicar() then places them from the defaults (left 1, width
// 10, both tops 1 pixel). A memo column's detail text wraps and stretches the row.
TReportColumn::TReportColumn(Band &cabecalho, Band &detalhe, bool memo)
    : m_rotulo(cabecalho.addText(0, 0, 0, 4, QString()))
    , m_item(detalhe.addText(0, 0, 0, 4, QString()))
{
    m_rotulo->font = FonteCabecalho(true);
    m_item->font = FonteDetalhe();
    m_item->wordWrap = memo;
    m_item->stretch = memo;
    aplicar();
}

// Copies every stored property onto both texts. Each setter calls this, so the order of the
// setters does not matter and the last value of each wins.
void TReportColumn::aplicar()
{
    m_rotulo->text = m_caption;
    m_rotulo->left = m_item->left = mm(m_left);
    m_rotulo->width = m_item->width = mm(m_width);
    m_rotulo->top = mm(m_headerTop);
    m_item->top = mm(m_detailTop);
    m_rotulo->align = m_item->align = m_alinhamento;
    m_item->field = m_campo;
    m_item->source = m_fonte;
    m_item->displayFormat = m_formato;
}

ImpressaoResultado::ImpressaoResultado(data::ConnectionBroker &broker)
{
    PrepararEmpresa(cdsEmpresa, broker, NumeroEmpresa::Formatado);
    Report &r = m_report;
    r.setPaper(QPageSize::A4, QPageLayout::Landscape);
    r.page.setMargins(QMarginsF(6.35, 6.35, 6.35, 6.35));
    r.documentName = QStringLiteral("Resultado da Pesquisa");
    r.SetDeviceType(QStringLiteral("Printer"));
    const double w = LarguraUtil(r);
    const Cabecalho c = CabecalhoEmpresa(r.pageHeader, w, m_empresa, QString());
    m_titulo = c.titulo;
    Text *argumento
        = r.pageHeader.addText(w / 2 - 50, 10, 100, 4, QStringLiteral("ARGUMENTO DE PESQUISA"));
    argumento->font = FonteCabecalho(true);
    argumento->align = Align::Center;
    m_filtro = r.pageHeader.addText(w / 2 - 80, 14, 160, 7.5, QString());
    m_filtro->font = FonteCabecalho(false, 7);
    m_filtro->align = Align::Center;
    m_filtro->wordWrap = true;
    // The caption bar sits at 85 pixels, about 22.5 mm, the same top montarColunas gives the
    // captions. The header ends 5 mm below it.
    Barra(r.pageHeader, mm(TopoTitulos) - 0.5, w, 5);
    r.pageHeader.height = mm(TopoTitulos) + 5;

    r.detail.height = 4.5;
    SombrearLinha(r.detail, w, LinhaBranca);
    RodapePadrao(r, QString::fromUtf8(ProdutoOrcamento), QStringLiteral("DBFindFrm"));
}

ImpressaoResultado::~ImpressaoResultado() = default;

void ImpressaoResultado::montarColunas(const std::vector<ColunaResultado> &colunas)
{
    // Columns run left to right from pixel 1, with 10 pixels between them: widths 64 and 100 give
    // lefts 1 and 75.
    int esquerda = 1;
    for (const ColunaResultado &c : colunas) {
        auto col = std::make_unique<TReportColumn>(m_report.pageHeader, m_report.detail, c.memo);
        col->setLeft(esquerda);
        col->setWidth(c.largura);
        col->setHeaderTop(int(TopoTitulos));
        col->setDetailTop(2);
        col->setCaption(c.titulo.toUpper());
        col->setDataPipeline(m_resultado.get());
        col->setDataField(c.campo);
        col->setDisplayFormat(c.formato);
        col->setAlignment(c.alinhamento);
        esquerda += c.largura + 10;
        m_colunas.push_back(std::move(col));
    }
    if (m_colunas.empty())
        return;
    const TReportColumn &ultima = *m_colunas.back();
    // For example, a last column ending at pixel 1000 gives falta = 20. The value is negative when
    // the grid is wider than the page.
    const int falta = FimDaLinha - (ultima.left() + ultima.width());
    if (falta == 0)
        return;
    // The widest column (the first of equal ones) takes the difference; the columns from the
    // last back to it are placed again from the right.
    size_t larga = 0;
    for (size_t i = 1; i < m_colunas.size(); ++i) {
        if (m_colunas[i]->width() > m_colunas[larga]->width())
            larga = i;
    }
    // Widths 64, 200 and 64 with falta 20 make the middle one 220. A large negative falta is held
    // at 1 pixel.
    m_colunas[larga]->setWidth(std::max(1, m_colunas[larga]->width() + falta));
    int fim = FimDaLinha;
    // Counting down from the last column: it ends at 1020, and each earlier one ends 10 pixels
    // before the next begins, down to the widened column. The columns before that one keep their
    // lefts.
    for (size_t i = m_colunas.size(); i-- > larga;) {
        m_colunas[i]->setLeft(fim - m_colunas[i]->width());
        fim = m_colunas[i]->left() - 10;
    }
}

bool ImpressaoResultado::ImprimirResultado(const QString &dispositivo,
    data::ClientDataSet &resultado, const std::vector<ColunaResultado> &colunas,
    const QString &tituloBanda, const QString &descricaoFiltro)
{
    // Reopened on every print, so each print reads the company row as it stands now.
    cdsEmpresa.close();
    cdsEmpresa.open();
    // A different data set gets a new source. The columns already laid out are pointed at it,
    // because their layout is kept from the first print.
    if (m_dataSetResultado != &resultado) {
        m_resultado = std::make_unique<DataSetSource>(resultado);
        m_dataSetResultado = &resultado;
        for (const auto &c : m_colunas)
            c->setDataPipeline(m_resultado.get());
    }
    m_report.dataSource = m_resultado.get();
    // `colunas` is read only while no column exists. Later calls ignore it.
    if (m_colunas.empty())
        montarColunas(colunas);
    m_filtro->text = descricaoFiltro;
    // mid(15) drops the 15 characters of "Localização de ", so "Localização de Insumo" gives the
    // title ending in "INSUMO".
    m_titulo->text = QStringLiteral("RESULTADO DA PESQUISA DE ") + tituloBanda.mid(15).toUpper();
    // The shading restarts on a white row at each print.
    LinhaBranca = true;
    m_report.SetDeviceType(dispositivo);
    // Only the PDF device may write a file. The file name is cleared so that no name from an
    // earlier print is reused.
    m_report.AllowPrintToFile = m_report.DeviceType() == QLatin1String("PDFFile");
    m_report.ShowPrintDialog = true;
    m_report.TextFileName.clear();
    return m_report.Print();
}

} // namespace vosk::reports
