/*
 * A preview dialog for a built report. PageView paints one page of the shared document at a zoom
 * inside a scroll area, and a toolbar drives paging, zoom, printing and PDF export. The spin box
 * and every navigation action go through showPage. It clamps the page and updates the box without
 * triggering itself again. Printing and PDF export paint the chosen pages through the report
 * output functions, with a progress dialog that can cancel.
 */
#include "gui/reports/ReportPreview.h"

#include "core/files/FileProblem.h"
#include "core/text/Dictionary.h"
#include "core/text/MessageSeam.h"
#include "gui/app/FileDialogSeam.h"
#include "report/ReportDocument.h"
#include "report/ReportOutput.h"

#include <qcustomplot.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>
#include <functional>

namespace reports {

// Paints the current page at the current zoom, and nothing else.
class PageView : public QWidget
{
public:
    explicit PageView(const ReportDocument& document, QWidget* parent)
        : QWidget(parent)
        , document_(document)
    {
        // The paint event fills its whole rectangle white, so Qt need not clear the background
        // first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        resizeToZoom();
    }

    int page() const { return page_; }
    // No range check here; ReportPreview::showPage clamps before calling.
    void setPage(int page)
    {
        page_ = page;
        update();
    }
    double zoom() const { return zoom_; }
    void setZoom(double zoom)
    {
        zoom_ = zoom;
        resizeToZoom();
        update();
    }
    // Screen pixels per page unit at zoom 1: the page at its real size on a 96 dpi screen.
    static constexpr double kPixelsPerUnit = 96.0 / 254.0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QCPPainter painter(this); // the charts draw in vectors through it
        painter.fillRect(rect(), Qt::white);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // One scale maps page units to screen pixels: at zoom 1 a unit is 96/254 ≈ 0.378 pixels,
        // at zoom 2 about 0.756.
        painter.scale(zoom_ * kPixelsPerUnit, zoom_ * kPixelsPerUnit);
        document_.paintPage(painter, page_);
    }

private:
    void resizeToZoom()
    {
        // The fixed size gives the scroll area the page's full extent, so its scroll bars follow
        // the zoom.
        setFixedSize(static_cast<int>(ReportDocument::kPageWidth * kPixelsPerUnit * zoom_),
                     static_cast<int>(ReportDocument::kPageHeight * kPixelsPerUnit * zoom_));
    }

    const ReportDocument& document_;
    int page_ = 0;
    double zoom_ = 1.0;
};

namespace {

// Each zoom step multiplies or divides by 1.25, e.g. 1 → 1.25 → 1.5625; setZoom keeps the result
// between 0.25 and 5.
constexpr double kZoomStep = 1.25;
constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 5.0;

QAction* addToolAction(QToolBar* bar, const QString& text, const QKeySequence& key, QObject* target,
                   const std::function<void()>& run)
{
    QAction* action = bar->addAction(text);
    action->setShortcut(key);
    // The tooltip adds the shortcut in the platform's notation, e.g. "text (Ctrl+P)". Callers that
    // pass a glyph as the text replace this tooltip with a dictionary caption.
    action->setToolTip(text + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) + QLatin1Char(')'));
    // The target is the connection's context, so `run` is no longer called once the target is
    // destroyed.
    QObject::connect(action, &QAction::triggered, target, run);
    return action;
}

} // namespace

ReportPreview::ReportPreview(std::shared_ptr<const ReportDocument> document, const Dictionary& dict,
                             MessageSeam& messages, FileDialogSeam& fileDialogs, QWidget* parent)
    : QDialog(parent)
    , document_(std::move(document))
    , dict_(dict)
    , messages_(messages)
    , fileDialogs_(fileDialogs)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(dict_.preview_title);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // The dialog deletes itself when closed, which clears any QPointer that holds it.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* bar = new QToolBar(this);
    addToolAction(bar, dict_.preview_print, QKeySequence::Print, this, [this] { print(); });
    addToolAction(bar, dict_.preview_pdf, QKeySequence::Save, this, [this] { saveAsPdf(); });
    bar->addSeparator();
    addToolAction(bar, QStringLiteral("|<"), QKeySequence(Qt::CTRL | Qt::Key_Home), this, [this] { firstPage(); })
        ->setToolTip(dict_.preview_first);
    addToolAction(bar, QStringLiteral("<"), QKeySequence(Qt::Key_PageUp), this, [this] { previousPage(); })
        ->setToolTip(dict_.preview_prev);
    pageBox_ = new QSpinBox(bar);
    // The box counts pages from 1 and keeps a range of at least 1, even for a document without
    // pages.
    pageBox_->setRange(1, std::max(1, document_->pageCount()));
    // valueChanged fires only when editing finishes, not on every digit typed.
    pageBox_->setKeyboardTracking(false);
    bar->addWidget(pageBox_);
    pageCount_ = new QLabel(QLatin1Char(' ') + dict_.preview_page_of.arg(document_->pageCount()) + QLatin1Char(' '), bar);
    bar->addWidget(pageCount_);
    addToolAction(bar, QStringLiteral(">"), QKeySequence(Qt::Key_PageDown), this, [this] { nextPage(); })
        ->setToolTip(dict_.preview_next);
    addToolAction(bar, QStringLiteral(">|"), QKeySequence(Qt::CTRL | Qt::Key_End), this, [this] { lastPage(); })
        ->setToolTip(dict_.preview_last);
    bar->addSeparator();
    addToolAction(bar, QStringLiteral("−"), QKeySequence::ZoomOut, this, [this] { zoomOut(); })
        ->setToolTip(dict_.preview_zoom_out);
    addToolAction(bar, QStringLiteral("+"), QKeySequence::ZoomIn, this, [this] { zoomIn(); })
        ->setToolTip(dict_.preview_zoom_in);
    addToolAction(bar, dict_.preview_fit_width, QKeySequence(Qt::CTRL | Qt::Key_0), this, [this] { fitWidth(); });
    bar->addSeparator();
    addToolAction(bar, dict_.preview_close, QKeySequence(Qt::Key_Escape), this, [this] { close(); });

    view_ = new PageView(*document_, this);
    scroll_ = new QScrollArea(this);
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setAlignment(Qt::AlignHCenter);
    scroll_->setWidget(view_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(scroll_);
    // Box values start at 1; showPage takes pages counted from 0.
    connect(pageBox_, &QSpinBox::valueChanged, this, [this](int value) { showPage(value - 1); });
    resize(900, 1000);
}

ReportPreview::~ReportPreview() = default;

int ReportPreview::currentPage() const
{
    return view_->page();
}

double ReportPreview::zoom() const
{
    return view_->zoom();
}

void ReportPreview::showPage(int page)
{
    // Clamps into 0..pageCount-1, or 0 for an empty document, so "next" on the last page and
    // "previous" on the first change nothing.
    page = std::clamp(page, 0, std::max(0, document_->pageCount() - 1));
    view_->setPage(page);
    // The blocker keeps the box's valueChanged from calling showPage again while the value is set.
    const QSignalBlocker block(pageBox_);
    pageBox_->setValue(page + 1);
    // Each page shown starts at its top.
    scroll_->verticalScrollBar()->setValue(0);
}

void ReportPreview::nextPage() { showPage(currentPage() + 1); }
void ReportPreview::previousPage() { showPage(currentPage() - 1); }
void ReportPreview::firstPage() { showPage(0); }
void ReportPreview::lastPage() { showPage(document_->pageCount() - 1); }
void ReportPreview::zoomIn() { setZoom(zoom() * kZoomStep); }
void ReportPreview::zoomOut() { setZoom(zoom() / kZoomStep); }

void ReportPreview::fitWidth()
{
    // 20 pixels are left free beside the page. For example, an 800-pixel viewport gives zoom 780 /
    // (kPageWidth × 96/254), still clamped by setZoom.
    const double available = scroll_->viewport()->width() - 20.0;
    setZoom(available / (ReportDocument::kPageWidth * PageView::kPixelsPerUnit));
}

void ReportPreview::setZoom(double zoom)
{
    view_->setZoom(std::clamp(zoom, kMinZoom, kMaxZoom));
}

void ReportPreview::print()
{
    QPrinter printer(QPrinter::HighResolution);
    // The dialog offers pages 1..pageCount, and the user's choice comes back counted from 1.
    printer.setFromTo(1, document_->pageCount());
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, document_->pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    int from = 0;
    int to = document_->pageCount() - 1;
    // A page range is converted to count from 0, "current page" prints the page on screen, and any
    // other choice prints the whole document. printReport clamps the ends.
    if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage() - 1;
        to = printer.toPage() - 1;
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        from = to = currentPage();
    }
    QProgressDialog progress(dict_.preview_print, dict_.cancel_button, 0, to - from + 1, this);
    progress.setWindowModality(Qt::WindowModal);
    // The progress dialog appears only if the run lasts longer than 500 ms. Its cancel button
    // stops painting through the callback returning false.
    progress.setMinimumDuration(500);
    printReport(*document_, printer, from, to, [&](int done, int) {
        progress.setValue(done);
        return !progress.wasCanceled();
    });
}

bool ReportPreview::saveAsPdf()
{
    FileDialogRequest request;
    request.title = dict_.preview_pdf;
    request.filter = dict_.pdf_filter;
    request.defaultSuffix = QStringLiteral("pdf");
    request.fileName = document_->content().docName + QStringLiteral(".pdf");
    const QString path = fileDialogs_.saveFileName(request);
    // An empty path means the save dialog was cancelled.
    if (path.isEmpty())
        return false;
    QProgressDialog progress(dict_.pdf_writing, dict_.cancel_button, 0, document_->pageCount(), this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    FileProblem problem;
    const bool written = writeReportPdf(*document_, path, nullptr, [&](int done, int) {
        progress.setValue(done);
        return !progress.wasCanceled();
    }, &problem);
    // The progress dialog is closed before any error message appears.
    progress.reset();
    // Only a failure recorded in `problem` is reported, with the path in native separators and its
    // cause text.
    if (!written && problem.failed())
        messages_.error(dict_.pdf_write_failed + QDir::toNativeSeparators(path) + QStringLiteral(" (")
                        + fileCauseText(problem, dict_) + QLatin1Char(')'));
    return written;
}

} // namespace reports
