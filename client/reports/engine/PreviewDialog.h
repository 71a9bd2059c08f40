#pragma once

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QPrinter;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace vosk::reports {

class Document;
class PageView;

// The "Screen" device: a modal preview of the pages, zoomed (the page width at first), paged
// through, printed (the print dialog offers a PDF file beside the printers) and saved as PDF,
// so a machine without printers gets its pages on paper through a PDF file. Pages show as soon
// as they are laid out; the count completes when the layout ends. The printer is the report's
// when it has one, else made when first used.
class PreviewDialog : public QDialog
{
    Q_OBJECT
public:
    PreviewDialog(std::shared_ptr<Document> document, std::shared_ptr<QPrinter> printer,
        QWidget *parent = nullptr);
    ~PreviewDialog() override;

    const Document &document() const { return *m_document; }
    int currentPage() const { return m_page; }
    void setCurrentPage(int page);
    // Zoom in percent of the page's real size; 0: the page width, -1: the whole page.
    void setZoom(int zoom);
    bool closed() const { return m_closed; }

    // The layout added pages (or ended): the navigation and the page shown follow.
    void pagesChanged();

    QPushButton *btnImprimir() const { return m_print; }
    QPushButton *btnSalvarPdf() const { return m_savePdf; }

    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void imprimir();
    void salvarPdf();
    void aplicarZoom();

    std::shared_ptr<Document> m_document;
    std::shared_ptr<QPrinter> m_printer;
    PageView *m_view = nullptr;
    QScrollArea *m_scroll = nullptr;
    QToolButton *m_first = nullptr, *m_prior = nullptr, *m_next = nullptr, *m_last = nullptr;
    QSpinBox *m_pageBox = nullptr;
    QLabel *m_count = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QPushButton *m_print = nullptr, *m_savePdf = nullptr, *m_close = nullptr;
    int m_page = 0;
    int m_zoom = 0;
    bool m_closed = false;
};

} // namespace vosk::reports
