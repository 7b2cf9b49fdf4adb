#pragma once
// The chart pictures of a report, drawn with the chart library into vector pictures once when the
// report is built; every page paint (screen, printer, PDF) replays them.
#include <QPicture>
#include <QSize>
#include <QString>
#include <vector>

namespace reports {

struct ReportContent;

struct ChartPicture
{
    QPicture picture;
    QSize size; // the plot's own size in its pixels
};

// "PT" and "RHTP": one picture per channel; every other model one picture of all channels, and none
// for fewer than 3 points.
std::vector<ChartPicture> buildChartPictures(const ReportContent& content);

// Time label format for a visible span of `days`.
QString timeLabelFormat(double days, bool sameDay);

} // namespace reports
