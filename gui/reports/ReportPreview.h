#pragma once
// The report's preview window: one page at a time, painted when it is shown, with page
// navigation, zoom, printing through the system's print dialog and "Save as PDF".
#include <QDialog>
#include <memory>

class Dictionary;
class FileDialogSeam;
class MessageSeam;
class QLabel;
class QScrollArea;
class QSpinBox;

namespace reports {

class ReportDocument;
class PageView;

class ReportPreview : public QDialog
{
    Q_OBJECT
public:
    ReportPreview(std::shared_ptr<const ReportDocument> document, const Dictionary& dict,
                  MessageSeam& messages, FileDialogSeam& fileDialogs, QWidget* parent = nullptr);
    ~ReportPreview() override;

    int currentPage() const;
    double zoom() const;
    const ReportDocument& document() const { return *document_; }

public slots:
    void showPage(int page);
    void nextPage();
    void previousPage();
    void firstPage();
    void lastPage();
    void zoomIn();
    void zoomOut();
    void fitWidth();
    void print();
    // Asks for a file name and writes every page; true when a file was written.
    bool saveAsPdf();

private:
    void setZoom(double zoom);

    std::shared_ptr<const ReportDocument> document_;
    const Dictionary& dict_;
    MessageSeam& messages_;
    FileDialogSeam& fileDialogs_;
    PageView* view_;
    QScrollArea* scroll_;
    QSpinBox* pageBox_;
    QLabel* pageCount_;
};

} // namespace reports
