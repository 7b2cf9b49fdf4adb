#include "ReportRig.h"

#include "core/reports/ReportLabels.h"
#include "core/text/Dictionary.h"
#include "report/ReportCharts.h"
#include "report/ReportContent.h"

#include <qcustomplot.h>

#include <QLocale>
#include <gtest/gtest.h>

using namespace reports;

// Every series and limit title on a chart is drawn whole inside the plot: a mark over a point at
// the right or left end, or at the top, is turned inwards instead of being cut at the edge.
TEST(ReportChartMarks, EveryMarkLiesWholeInsideThePlot)
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    struct Case
    {
        const char* fixture;
        float userSlope; // 0: as the file has it
    };
    const Case cases[] = {{"RHT-A", 0.0f}, {"RHTP", 0.0f}, {"T", 0.0f}, {"2Pt", 1e30f}};
    const Dictionary dict;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        ReportRig rig;
        ASSERT_TRUE(rig.loadFixture(c.fixture));
        if (c.userSlope != 0.0f)
            setUserSlopes(rig.dorvat, c.userSlope);
        ReportSettings s = ReportSettings::defaults();
        s.checks[Upper1] = true;
        s.limits[Upper1] = QStringLiteral("23,7");
        const ReportInput in{rig.dorvat, rig.store, dict, s, limitRowLabels(rig.dorvat.typeCode, dict, {})};
        const BuildResult built = buildReportContent(in);
        ASSERT_EQ(built.outcome, BuildOutcome::Built);
        const auto charts = buildReportCharts(built.content);
        ASSERT_FALSE(charts.empty());
        int marks = 0;
        for (const auto& chart : charts) {
            const QCustomPlot& plot = chart->plot();
            const QRectF inside = QRectF(plot.axisRect()->rect()).adjusted(-1, -1, 1, 1);
            for (int i = 0; i < plot.itemCount(); ++i) {
                const auto* mark = qobject_cast<const QCPItemText*>(plot.item(i));
                if (!mark)
                    continue;
                ++marks;
                const QRectF drawn(mark->topLeft->pixelPosition(), mark->bottomRight->pixelPosition());
                EXPECT_TRUE(inside.contains(drawn)) << mark->text().toStdString() << " at " << drawn.x() << ","
                                                    << drawn.y() << " " << drawn.width() << "x" << drawn.height();
            }
        }
        EXPECT_GT(marks, 3);
    }
    QLocale::setDefault(QLocale::c());
}
