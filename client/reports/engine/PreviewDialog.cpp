/*
 * A preview window for a report's page model. It has a toolbar to page through, zoom, print or
 * save as PDF, and a scroll area holding a PageView that paints the current page with drawPage.
 * pagesChanged() brings the page box, count label and button states into line with the document,
 * then reapplies the zoom. While the document is not complete, printing and saving stay disabled
 * and the label says it is still being generated. Every page change goes through setCurrentPage,
 * and every zoom change goes through setZoom and aplicarZoom.
 */
#include "client/reports/engine/PreviewDialog.h"

#include "client/reports/engine/Devices.h"
#include "client/reports/engine/Document.h"
#include "core/Erro.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace vosk::reports {

// One page drawn at the zoom chosen.
class PageView : public QWidget
{
public:
    // Holds a reference only, so the document must outlive the view. The dialog keeps it alive
    // through its shared_ptr.
    explicit PageView(const Document &document)
        : m_document(document)
    { }

    // Paper millimetres times pixels per millimetre, plus one pixel so the right and bottom edges
    // of the gray frame fit. For example, 210 mm at 4 px/mm gives 841 px.
    void show(int page, double pixelsPerMm)
    {
        m_page = page;
        m_scale = pixelsPerMm;
        const QSizeF paper = m_document.paperSize();
        setFixedSize(int(paper.width() * m_scale) + 1, int(paper.height() * m_scale) + 1);
        update();
    }

protected:
    // The white sheet and gray frame are drawn first, then the page over them.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(Qt::gray);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        drawPage(painter, m_document, m_page, m_scale);
    }

private:
    const Document &m_document;
    int m_page = 0;
    double m_scale = 1;
};

namespace {

QToolButton *navButton(QWidget *parent, const QString &text, const QString &tip)
{
    auto *b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
}

} // namespace

PreviewDialog::PreviewDialog(
    std::shared_ptr<Document> document, std::shared_ptr<QPrinter> printer, QWidget *parent)
    : QDialog(parent)
    , m_document(std::move(document))
    , m_printer(std::move(printer))
{
    setWindowTitle(m_document->name.isEmpty()
            ? QStringLiteral("Visualização")
            : QStringLiteral("Visualização - ") + m_document->name);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);

    m_print = new QPushButton(QStringLiteral("&Imprimir"), this);
    m_savePdf = new QPushButton(QStringLiteral("Salvar como &PDF"), this);
    m_close = new QPushButton(QStringLiteral("&Fechar"), this);
    m_first = navButton(this, QStringLiteral("|<"), QStringLiteral("Primeira página"));
    m_prior = navButton(this, QStringLiteral("<"), QStringLiteral("Página anterior"));
    m_next = navButton(this, QStringLiteral(">"), QStringLiteral("Próxima página"));
    m_last = navButton(this, QStringLiteral(">|"), QStringLiteral("Última página"));
    m_pageBox = new QSpinBox(this);
    // pagesChanged() at the end of the constructor sets the real range.
    m_pageBox->setRange(1, 1);
    m_count = new QLabel(this);
    m_zoomBox = new QComboBox(this);
    // Item data is the zoom itself: 0 fits the page width, -1 fits the whole page, and positive
    // values are percentages. setZoom finds items by this data.
    m_zoomBox->addItem(QStringLiteral("Largura da página"), 0);
    m_zoomBox->addItem(QStringLiteral("Página inteira"), -1);
    for (int z : {50, 75, 100, 125, 150, 200})
        m_zoomBox->addItem(QStringLiteral("%1%").arg(z), z);

    auto *bar = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *> {
             m_print, m_savePdf, m_first, m_prior, m_pageBox, m_count, m_next, m_last, m_zoomBox})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(m_close);

    m_view = new PageView(*m_document);
    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_view);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(m_first, &QToolButton::clicked, this, [this] { setCurrentPage(0); });
    connect(m_prior, &QToolButton::clicked, this, [this] { setCurrentPage(m_page - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { setCurrentPage(m_page + 1); });
    connect(m_last, &QToolButton::clicked, this,
        [this] { setCurrentPage(m_document->pageCount() - 1); });
    // The spin box counts from 1, while pages count from 0.
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int v) { setCurrentPage(v - 1); });
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this,
        [this](int i) { setZoom(m_zoomBox->itemData(i).toInt()); });
    connect(m_print, &QPushButton::clicked, this, &PreviewDialog::imprimir);
    connect(m_savePdf, &QPushButton::clicked, this, &PreviewDialog::salvarPdf);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    resize(900, 700);
    // Must run last, because it uses every widget built above.
    pagesChanged();
}

PreviewDialog::~PreviewDialog() = default;

void PreviewDialog::done(int result)
{
    m_closed = true;
    QDialog::done(result);
}

void PreviewDialog::pagesChanged()
{
    const int count = m_document->pageCount();
    // Signals are blocked so that setting the range and value does not call setCurrentPage, and
    // through it this method, again.
    m_pageBox->blockSignals(true);
    m_pageBox->setRange(1, std::max(1, count));
    m_pageBox->setValue(m_page + 1);
    m_pageBox->blockSignals(false);
    m_count->setText(m_document->complete ? QStringLiteral("de %1").arg(count)
                                          : QStringLiteral("de %1 (gerando...)").arg(count));
    m_print->setEnabled(m_document->complete && count > 0);
    m_savePdf->setEnabled(m_document->complete && count > 0);
    m_first->setEnabled(m_page > 0);
    m_prior->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < count);
    m_last->setEnabled(m_page + 1 < count);
    aplicarZoom();
}

void PreviewDialog::setCurrentPage(int page)
{
    const int count = m_document->pageCount();
    if (count == 0)
        return;
    // Clamping keeps the prior button on the first page, and numbers past the end, in range. With
    // no pages nothing changes.
    m_page = std::clamp(page, 0, count - 1);
    pagesChanged();
    // Each newly shown page starts at its top.
    m_scroll->verticalScrollBar()->setValue(0);
}

void PreviewDialog::setZoom(int zoom)
{
    m_zoom = zoom;
    const int i = m_zoomBox->findData(zoom);
    // Signals are blocked so that selecting the item does not call setZoom a second time. A zoom
    // with no item still takes effect.
    if (i >= 0 && i != m_zoomBox->currentIndex()) {
        m_zoomBox->blockSignals(true);
        m_zoomBox->setCurrentIndex(i);
        m_zoomBox->blockSignals(false);
    }
    aplicarZoom();
}

void PreviewDialog::aplicarZoom()
{
    const QSizeF paper = m_document->paperSize();
    // Fitted zooms use the viewport less a 24-pixel margin.
    const QSize room = m_scroll->viewport()->size() - QSize(24, 24);
    // Percentages scale the screen's millimetre, logical dpi / 25.4 pixels: 96 dpi at 150% gives
    // about 5.67 px/mm. Fit width is at least 1 px/mm and whole page at least 0.5 px/mm.
    double scale = logicalDpiX() / 25.4 * (m_zoom > 0 ? m_zoom / 100.0 : 1.0);
    if (m_zoom == 0)
        scale = std::max(1.0, room.width() / paper.width());
    else if (m_zoom < 0)
        scale
            = std::max(0.5, std::min(room.width() / paper.width(), room.height() / paper.height()));
    m_view->show(m_page, scale);
}

void PreviewDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Fitted zooms depend on the viewport size, so every resize recomputes the scale.
    aplicarZoom();
}

// The print dialog offers the printers and a PDF file.
void PreviewDialog::imprimir()
{
    try {
        // When no printer was given, one is made on first use and kept, so the next print starts
        // from the same setup. A cancelled setup ends here.
        if (!m_printer)
            m_printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        if (!reportDialogs().printSetup(*m_printer, true))
            return;
        printJob(*m_document, *m_printer);
    } catch (const Erro &e) {
        QMessageBox::warning(this, windowTitle(), e.mensagem());
    }
}

void PreviewDialog::salvarPdf()
{
    try {
        // An empty name means the choice was cancelled, and errors of type Erro are shown as a
        // warning.
        const QString file = reportDialogs().fileName(QStringLiteral("PDFFile"), QString());
        if (!file.isEmpty())
            writePdf(*m_document, file);
    } catch (const Erro &e) {
        QMessageBox::warning(this, windowTitle(), e.mensagem());
    }
}

} // namespace vosk::reports
