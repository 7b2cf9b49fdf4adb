// The report's pages as a PDF reader shows them must be the pages of the preview: the chart drawn
// at the PDF's resolution, not a screen picture blown up on a 600 dpi page.
#include "ReportRig.h"

#include "core/reports/ReportLabels.h"
#include "core/text/Dictionary.h"
#include "report/ReportContent.h"
#include "report/ReportDocument.h"
#include "report/ReportOutput.h"
#include "tests/support/PdfPage.h"

#include <qcustomplot.h>

#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <climits>
#include <functional>

using namespace reports;

namespace {

constexpr int kDpi = 100;
constexpr int kTolerance = 3; // pixels at kDpi: anti-aliasing and hinting differ between renderers

struct Box
{
    int left = INT_MAX;
    int top = INT_MAX;
    int right = -1;
    int bottom = -1;
    bool empty() const { return right < 0; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

Box boxOf(const QImage& image, const std::function<bool(QRgb)>& ink, const QRect& within)
{
    Box b;
    const QRect r = within.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
            if (!ink(line[x]))
                continue;
            b.left = std::min(b.left, x);
            b.right = std::max(b.right, x);
            b.top = std::min(b.top, y);
            b.bottom = std::max(b.bottom, y);
        }
    }
    return b;
}

bool isRed(QRgb c)
{
    return qRed(c) > 170 && qGreen(c) < 120 && qBlue(c) < 120;
}

bool isDark(QRgb c)
{
    return qGray(c) < 100;
}

// The page as the preview paints it, at the size of `like`.
QImage previewPage(const ReportDocument& document, int page, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QCPPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(size.width() / ReportDocument::kPageWidth, size.height() / ReportDocument::kPageHeight);
    document.paintPage(painter, page);
    painter.end();
    return image;
}

void expectNear(const Box& pdf, const Box& preview, const char* what)
{
    ASSERT_FALSE(pdf.empty()) << what << ": nothing in the PDF";
    ASSERT_FALSE(preview.empty()) << what << ": nothing in the preview";
    EXPECT_NEAR(pdf.left, preview.left, kTolerance) << what;
    EXPECT_NEAR(pdf.right, preview.right, kTolerance) << what;
    EXPECT_NEAR(pdf.top, preview.top, kTolerance) << what;
    EXPECT_NEAR(pdf.bottom, preview.bottom, kTolerance) << what;
}

class ReportRenderTest : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    QTemporaryDir dir;
    ReportRig rig;
    Dictionary dict;
};

} // namespace

TEST_P(ReportRenderTest, PdfPageShowsTheWholeChartAsThePreviewDoes)
{
    const std::string model = GetParam();
    if (model == "ramp") {
        std::vector<float> values;
        for (int i = 0; i < 200; ++i)
            values.push_back(2.0f + 6.0f * static_cast<float>(i % 50) / 49.0f);
        rig.makeT(values, 600);
    } else {
        ASSERT_TRUE(rig.loadFixture(model.c_str()));
    }
    const ReportSettings settings;
    ReportInput in{rig.dorvat, rig.store, dict, settings, limitRowLabels(rig.dorvat.typeCode, dict, {})};
    BuildResult built = buildReportContent(in);
    ASSERT_EQ(built.outcome, BuildOutcome::Built);
    const ReportDocument document(std::move(built.content));
    ASSERT_GE(document.chartPictures(), 1u);

    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    QString error;
    ASSERT_TRUE(writeReportPdf(document, path, &error)) << error.toStdString();
    QString messages;
    const QImage pdf = pdfPageImage(path, 1, kDpi, &messages);
    ASSERT_FALSE(pdf.isNull());
    EXPECT_TRUE(messages.isEmpty()) << messages.toStdString();
    const QImage preview = previewPage(document, 0, pdf.size());

    // The channel-1 curve: where it lies and how far it reaches.
    const Box pdfCurve = boxOf(pdf, isRed, pdf.rect());
    const Box previewCurve = boxOf(preview, isRed, preview.rect());
    expectNear(pdfCurve, previewCurve, "curve");
    EXPECT_GT(previewCurve.width(), pdf.width() * 6 / 10) << "the curve spans the chart box";

    // The chart with its axes and labels: the ink around the curve has the same extent, so the
    // labels have the preview's size.
    const QRect around(0, previewCurve.top - pdf.height() / 20, pdf.width(), previewCurve.height() + pdf.height() / 10);
    expectNear(boxOf(pdf, isDark, around), boxOf(preview, isDark, around), "chart ink");

    // And the page as a whole: few pixels differ beyond anti-aliasing.
    int differing = 0;
    for (int y = 0; y < pdf.height(); ++y)
        for (int x = 0; x < pdf.width(); ++x)
            differing += isDark(pdf.pixel(x, y)) != isDark(preview.pixel(x, y));
    EXPECT_LT(differing, pdf.width() * pdf.height() / 100) << "dark pixels that differ";
}

INSTANTIATE_TEST_SUITE_P(Models, ReportRenderTest, ::testing::Values("ramp", "RHTP", "T-A"));
