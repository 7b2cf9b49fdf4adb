#include "report/ReportCharts.h"

#include "core/text/ClockSeconds.h"
#include "report/ReportContent.h"
#include "core/text/TimeLabels.h"

#include <qcustomplot.h>

#include <QImage>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <limits>

namespace reports {

namespace {

const QColor kChannelColours[3] = {Qt::red, Qt::blue, QColor(0, 160, 0)};
// Text sizes in plot units (a plot 760 units wide fills the page's 190 mm, so 12 units are 3 mm).
// Pixel sizes, not points: a point size would be resolved again at the device's resolution and
// come out many times larger on a 600 dpi page.
constexpr int kTickFontUnits = 12;
constexpr int kMarkFontUnits = 12;

QFont plotFont(int units)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(units);
    return f;
}

void usePlotFonts(QCustomPlot& plot)
{
    const QFont font = plotFont(kTickFontUnits);
    plot.setFont(font);
    for (QCPAxis* axis : plot.axisRect()->axes()) {
        axis->setTickLabelFont(font);
        axis->setSelectedTickLabelFont(font);
        axis->setLabelFont(font);
        axis->setSelectedLabelFont(font);
    }
}

struct Range
{
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    void add(double v)
    {
        if (!std::isfinite(v))
            return;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    bool valid() const { return lo <= hi; }
};

// The channel's points with a break (NaN) between sessions, so no line crosses a pause. A value
// that is not finite (an overflowing conversion) is a break as well: it has no place on the axis.
QSharedPointer<QCPGraphDataContainer> channelData(const ReportSeries& s, std::size_t channel, Range& range)
{
    auto data = QSharedPointer<QCPGraphDataContainer>::create();
    QVector<QCPGraphData> points;
    points.reserve(static_cast<qsizetype>(s.size() + s.sessionStarts.size()));
    std::size_t nextStart = 1;
    const std::vector<float>& values = s.values[channel];
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (nextStart < s.sessionStarts.size() && i == s.sessionStarts[nextStart]) {
            const double gap = (static_cast<double>(s.times[i - 1]) + static_cast<double>(s.times[i])) / 2.0;
            points.append(QCPGraphData(gap, std::numeric_limits<double>::quiet_NaN()));
            ++nextStart;
        }
        const double v = std::isfinite(values[i]) ? values[i] : std::numeric_limits<double>::quiet_NaN();
        points.append(QCPGraphData(static_cast<double>(s.times[i]), v));
        range.add(v);
    }
    data->set(points, true);
    return data;
}

// A series title over a point, in the series' colour. `side` keeps a mark at the left end of the
// time axis wholly inside the plot; keepMarksInside() moves any other one that would be cut.
void addMark(QCustomPlot& plot, QCPAxis* y, double key, double value, const QString& text, const QColor& colour,
             Qt::Alignment side = Qt::AlignHCenter)
{
    if (!std::isfinite(value))
        return;
    auto* mark = new QCPItemText(&plot);
    mark->setClipToAxisRect(true);
    mark->position->setAxes(plot.xAxis, y);
    mark->position->setCoords(key, value);
    mark->setPositionAlignment(side | Qt::AlignBottom);
    mark->setFont(plotFont(kMarkFontUnits));
    mark->setText(text);
    mark->setColor(colour);
    mark->setPadding(QMargins(2, 0, 2, 1));
}

// A mark centred over a point near the plot's right or left edge, or above a point near its top,
// would be clipped there ("R" of "RH"): it is turned to lie on the inner side of its point.
void keepMarksInside(QCustomPlot& plot)
{
    // The axes' pixel positions hold once the plot has been laid out at its own size, the size the
    // pages draw it at; a hidden widget is laid out only by drawing it.
    QImage scratch(plot.size(), QImage::Format_ARGB32_Premultiplied);
    {
        QCPPainter painter(&scratch);
        plot.toPainter(&painter, plot.width(), plot.height());
    }
    // The axis ends themselves belong to the plot: the last point lies on the right edge.
    const QRectF plotArea = QRectF(plot.axisRect()->rect());
    const QRectF onPlot = plotArea.adjusted(-1, -1, 1, 1);
    for (int i = 0; i < plot.itemCount(); ++i) {
        auto* mark = qobject_cast<QCPItemText*>(plot.item(i));
        if (!mark || !onPlot.contains(mark->position->pixelPosition()))
            continue; // outside the time window: clipped away whole
        const QRectF drawn(mark->topLeft->pixelPosition(), mark->bottomRight->pixelPosition());
        Qt::Alignment horizontal = mark->positionAlignment() & Qt::AlignHorizontal_Mask;
        if (drawn.right() > plotArea.right())
            horizontal = Qt::AlignRight;
        else if (drawn.left() < plotArea.left())
            horizontal = Qt::AlignLeft;
        Qt::Alignment vertical = mark->positionAlignment() & Qt::AlignVertical_Mask;
        if (drawn.top() < plotArea.top())
            vertical = Qt::AlignTop;
        mark->setPositionAlignment(horizontal | vertical);
    }
}

class ChartBuilder
{
public:
    ChartBuilder(const ReportContent& c, QSize size)
        : c_(c)
    {
        plot_->resize(size);
        plot_->setBackground(Qt::white);
        usePlotFonts(*plot_);
        auto ticker = QSharedPointer<QCPAxisTickerDateTime>::create();
        ticker->setTimeZone(QTimeZone::utc()); // clock seconds are wall-clock time
        ticker_ = ticker;
        plot_->xAxis->setTicker(ticker);
    }

    void addChannel(std::size_t channel, bool rightAxis)
    {
        QCPAxis* y = rightAxis ? plot_->yAxis2 : plot_->yAxis;
        if (rightAxis)
            plot_->yAxis2->setVisible(true);
        Range& range = rightAxis ? right_ : left_;
        const QColor colour = kChannelColours[channel];
        QCPGraph* graph = plot_->addGraph(plot_->xAxis, y);
        graph->setPen(QPen(colour, 1));
        graph->setData(channelData(c_.series, channel, range));
        // The series' name on every (points / 3)-th point; the first one starts at the left edge.
        const std::size_t n = c_.series.size();
        const std::size_t step = std::max<std::size_t>(1, n / 3);
        for (std::size_t i = 0; i < n; i += step)
            addMark(*plot_, y, static_cast<double>(c_.series.times[i]), c_.series.values[channel][i],
                    c_.channelNames[channel], colour, i == 0 ? Qt::AlignLeft : Qt::AlignHCenter);
        addLimits(channel, y, range, colour);
    }

    std::unique_ptr<ReportChart> finish()
    {
        const ReportSeries& s = c_.series;
        double from = static_cast<double>(s.times.front());
        double to = static_cast<double>(s.times.back());
        if (c_.limits.window) {
            from = static_cast<double>(c_.limits.from);
            to = static_cast<double>(c_.limits.to);
        }
        if (to <= from)
            to = from + 1.0;
        plot_->xAxis->setRange(from, to);
        const QDate first = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(from), QTimeZone::utc()).date();
        const QDate last = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(to), QTimeZone::utc()).date();
        static_cast<QCPAxisTickerDateTime*>(ticker_.data())->setDateTimeFormat(
            timeLabelFormat((to - from) / clockseconds::kSecondsPerDay, first == last, c_.hourSuffix));
        fitAxis(plot_->yAxis, left_);
        if (plot_->yAxis2->visible())
            fitAxis(plot_->yAxis2, right_);
        keepMarksInside(*plot_);
        return std::make_unique<ReportChart>(std::move(plot_));
    }

private:
    void addLimits(std::size_t channel, QCPAxis* y, Range& range, const QColor& colour)
    {
        const ReportSeries& s = c_.series;
        const double x0 = c_.limits.window ? static_cast<double>(c_.limits.from) : static_cast<double>(s.times.front());
        const double x1 = c_.limits.window ? static_cast<double>(c_.limits.to) : static_cast<double>(s.times.back());
        const QColor lineColour = c_.twoPtAlarm ? QColor(Qt::black) : colour;
        for (const auto* limit : {&c_.limits.upper(static_cast<int>(channel)), &c_.limits.lower(static_cast<int>(channel))}) {
            if (!*limit)
                continue;
            QCPGraph* line = plot_->addGraph(plot_->xAxis, y);
            line->setPen(QPen(lineColour, 1, Qt::DashLine));
            line->setData(QVector<double>{x0, x1}, QVector<double>{**limit, **limit}, true);
            range.add(**limit);
            if (c_.limitTitles[channel])
                addMark(*plot_, y, x0, **limit, c_.boundTitle + QLatin1Char(' ') + c_.channelNames[channel], lineColour,
                        Qt::AlignLeft);
        }
    }

    static void fitAxis(QCPAxis* axis, const Range& r)
    {
        if (!r.valid()) {
            axis->setRange(0, 1);
            return;
        }
        const auto [lower, upper] = axisRange(r.lo, r.hi);
        axis->setRange(lower, upper);
    }

    const ReportContent& c_;
    std::unique_ptr<QCustomPlot> plot_ = std::make_unique<QCustomPlot>();
    QSharedPointer<QCPAxisTicker> ticker_;
    Range left_;
    Range right_;
};

} // namespace

ReportChart::ReportChart(std::unique_ptr<QCustomPlot> plot)
    : plot_(std::move(plot))
{}

ReportChart::~ReportChart() = default;

QSize ReportChart::size() const
{
    return plot_->size();
}

void ReportChart::draw(QCPPainter& painter, const QRectF& box) const
{
    const QSize size = plot_->size();
    if (size.isEmpty() || box.isEmpty())
        return;
    painter.save();
    painter.translate(box.topLeft());
    painter.scale(box.width() / size.width(), box.height() / size.height());
    const int type = painter.device() ? painter.device()->devType() : QInternal::Image;
    const bool raster = type == QInternal::Widget || type == QInternal::Pixmap || type == QInternal::Image;
    painter.setMode(QCPPainter::pmVectorized, !raster);
    plot_->toPainter(&painter, size.width(), size.height());
    painter.restore();
}

std::pair<double, double> axisRange(double lo, double hi)
{
    // Far from zero two units vanish in a double: the room grows with the values, so the ends stay
    // apart and the chart library takes the range (it keeps its old one for an empty range, and
    // the points would then land far off the page).
    const double room = std::max(2.0, std::max(std::abs(lo), std::abs(hi)) * 1e-6);
    return {std::floor(lo) - room, std::ceil(hi) + room};
}

QString timeLabelFormat(double days, bool sameDay, const QString& hourSuffix)
{
    const QString hour = QStringLiteral("hh ") + timelabels::quoted(hourSuffix);
    if (days >= 5.0)
        return QStringLiteral("dd-MMM");
    if (days >= 1.0)
        return QStringLiteral("dd-MMM ") + hour;
    if (days >= 0.25)
        return sameDay ? hour : QStringLiteral("dd-MMM ") + hour;
    if (days >= 1.0 / 96.0)
        return QStringLiteral("hh:mm");
    return QStringLiteral("hh:mm:ss");
}

std::vector<std::unique_ptr<ReportChart>> buildReportCharts(const ReportContent& c)
{
    std::vector<std::unique_ptr<ReportChart>> pictures;
    const ReportSeries& s = c.series;
    if (s.empty() || s.channels == 0)
        return pictures;
    if (c.design == ReportDesign::OneChart) {
        if (s.size() <= 2)
            return pictures;
        ChartBuilder chart(c, QSize(760, 400));
        chart.addChannel(0, false);
        // A second channel of another quantity gets the right axis; two thermometers of an alarm
        // logger share one axis and one set of limits.
        if (s.channels > 1 && c.typeCode != 1)
            chart.addChannel(1, !c.twoPtAlarm);
        pictures.push_back(chart.finish());
        return pictures;
    }
    const std::size_t channels = std::min<std::size_t>(s.channels, c.design == ReportDesign::PT ? 2 : 3);
    const QSize size(760, c.design == ReportDesign::PT ? 330 : 260);
    for (std::size_t ch = 0; ch < channels; ++ch) {
        ChartBuilder chart(c, size);
        chart.addChannel(ch, false);
        pictures.push_back(chart.finish());
    }
    return pictures;
}

} // namespace reports
