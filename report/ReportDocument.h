#pragma once
// A built report laid out on A4 pages: the title pages (document texts, statistics, chart
// pictures) and the table pages with their repeated header and page footer. Any page can be
// painted on its own in constant time, so a preview of ten thousand pages paints only the page it
// shows and a PDF is written page by page.
#include "report/ListingText.h"
#include "report/ReportCharts.h"
#include "report/ReportContent.h"
#include "report/RowTexts.h"
#include "report/ShapedText.h"
#include "report/TablePage.h"

#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <memory>
#include <vector>

class QCPPainter;

namespace reports {

class ReportDocument
{
public:
    // Page units are tenths of a millimetre.
    static constexpr double kPageWidth = 2100.0;
    static constexpr double kPageHeight = 2970.0;
    static constexpr double kMargin = 100.0;

    explicit ReportDocument(ReportContent content);

    const ReportContent& content() const { return content_; }
    int pageCount() const { return titlePages_ + tablePages_; }
    int titlePages() const { return titlePages_; }
    int rowsPerPage() const { return rowsPerPage_; }
    std::size_t chartPictures() const { return charts_.size(); }

    // Paints page `page` (from 0) with the painter's coordinates in page units from the page corner.
    // The painter is the chart library's, so that the charts are drawn in vectors on the page at
    // the device's own resolution.
    void paintPage(QCPPainter& painter, int page) const;

    // What table page `tablePage` (from 0, after the title pages) shows, its page number included.
    TablePage tablePage(int tablePage) const { return this->tablePage(tablePage, *rowTexts_); }
    // The same with the row texts kept in `texts` (one per thread, when pages are made on several).
    TablePage tablePage(int tablePage, RowTexts& texts) const;

private:
    struct TitleItem
    {
        enum Kind { Text, Picture } kind = Text;
        int page = 0;
        double y = 0.0;
        double height = 0.0;
        QString left;
        QString right;
        double leftWidth = 0.0; // the left text's column
        int style = 0;       // 0 plain, 1 document name
        std::size_t picture = 0;
    };

    void layoutTitle();
    void addLines(const QStringList& left, const QStringList& right, double leftWidth);
    void place(TitleItem item);
    void paintTitle(QCPPainter& painter, int page) const;
    void paintFooter(QPainter& painter, int page) const;
    static QRectF footerRect();

    ReportContent content_;
    std::vector<std::unique_ptr<ReportChart>> charts_;
    QFont plain_;
    QFont bold_;
    QFont heading_;
    ListingText listing_;
    std::unique_ptr<RowTexts> rowTexts_ = std::make_unique<RowTexts>(); // of content_
    // The headings every table page repeats.
    struct TableHeadings
    {
        ShapedText title;
        ShapedText number;
        ShapedText dateTime;
        ShapedText parameter;
        std::vector<ShapedText> columns;
    } headings_;
    double lineHeight_ = 0.0;
    std::vector<TitleItem> title_;
    int titlePages_ = 1;
    double cursor_ = kMargin;
    int tablePages_ = 0;
    int rowsPerPage_ = 1;
    std::vector<double> columns_; // left edges of №, date-time, values..., then the right edge
};

} // namespace reports
