/*
 * Fits the main charts and their side groups to the device model held in the device object.
 * setupModelViews reads the type code and the 2Pt alarm flag. It then recolours and re-places
 * every channel through placeOf, shows as many charts as chartsUsed gives, and titles the
 * axis-limit groups. Next it calls setTitles for axis, series and filter captions, runs the two
 * hooks of other pages when they are set, refreshes the side panel's channel list and queues a
 * replot. setTitles must run after the common step, because only its RHTP branch shows the third
 * filter group again after that step hid it.
 */
#include "gui/views/ModelViews.h"

#include "core/device/Dorvat.h"
#include "core/device/ModelCode.h"
#include "core/measure/ChannelLabels.h"
#include "gui/app/TMainForm.h"
#include "gui/monitor/MainFormUi.h"
#include "gui/views/ChartSidePanel.h"

#include <qcustomplot.h>

namespace modelviews {

// Channel 0 always goes on the top chart. Channel 1 gets the middle chart for PT and RHTP, and the
// top chart with the flag clear for an alarm-variant 2Pt (both channels on one axis). Any other
// model puts it on the top chart with the flag set. Only RHTP places channel 2, on the bottom
// chart; every other channel gets a default Place.
ChartPanel::Place placeOf(std::uint8_t typeCode, bool alarm2Pt, int channel)
{
    switch (channel) {
    case 0:
        return {ChartPanel::Top, false};
    case 1:
        if (typeCode == model::kPT || typeCode == model::kRHTP)
            return {ChartPanel::Middle, false};
        if (typeCode == model::k2Pt && alarm2Pt)
            return {ChartPanel::Top, false};
        return {ChartPanel::Top, true};
    case 2:
        if (typeCode == model::kRHTP)
            return {ChartPanel::Bottom, false};
        return {};
    default:
        return {};
    }
}

// Any other code, unknown ones included, uses one chart, which matches placeOf putting only
// channels 0 and 1 there for those models.
int chartsUsed(std::uint8_t typeCode)
{
    if (typeCode == model::kRHTP)
        return 3;
    if (typeCode == model::kPT)
        return 2;
    return 1;
}

} // namespace modelviews

ModelViews::ModelViews(TMainForm& window, Dorvat& dorvat, ChartPanel& charts, ChartSidePanel& side, QObject* parent)
    : QObject(parent), window_(window), dorvat_(dorvat), charts_(charts), side_(side)
{
}

void ModelViews::arrangeCharts(int used)
{
    charts_.showCharts(used);
}

void ModelViews::setupModelViews()
{
    Ui::TMainForm* ui = window_.ui();
    const Dictionary& d = window_.dictionary();
    const std::uint8_t type = dorvat_.typeCode;
    // True only for a 2Pt, so placeOf and setSharedLimits get false for every other model whatever
    // the stored flag says.
    const bool alarm2Pt = type == model::k2Pt && dorvat_.alarmVariant2Pt;

    // Common: default colours, every channel back on its chart, the third filter group hidden.
    const std::array<QColor, ChartPanel::kChannels> colors{Qt::red, Qt::blue, Qt::darkGreen};
    // Every channel up to kChannels is coloured and placed, including channels the model lacks, so
    // a channel left over from the previous model gets placeOf's default Place rather than keeping
    // its old chart.
    for (int c = 0; c < ChartPanel::kChannels; ++c) {
        charts_.graph(c).setColor(colors[std::size_t(c)]);
        charts_.place(c, modelviews::placeOf(type, alarm2Pt, c));
    }
    // Follows the same flag that puts both 2Pt channels on one axis.
    charts_.setSharedLimits(alarm2Pt);
    charts_.setHourSuffix(d.hour_suffix);
    // Hidden here for every model; only setTitles' RHTP branch shows it again, so that call has to
    // stay after this line.
    ui->GraphY3GroupBox->setVisible(false);
    const int used = modelviews::chartsUsed(type);
    arrangeCharts(used);

    if (type == model::kRHTP) {
        // Each title is the dictionary's y_axis text plus a channel letter, e.g. y_axis followed
        // by ",T", ",R" and ",P"; the third limit group is shown only in this branch.
        ui->GraphYLGroupBox->setTitle(d.y_axis + QStringLiteral(",T"));
        ui->GraphYRGroupBox->setTitle(d.y_axis + QStringLiteral(",R"));
        ui->GraphY3Limits->setTitle(d.y_axis + QStringLiteral(",P"));
        ui->GraphY3Limits->setVisible(true);
    } else if (type == model::kPT) {
        ui->GraphYLGroupBox->setTitle(d.y_axis + QStringLiteral(",T"));
        ui->GraphYRGroupBox->setTitle(d.y_axis + QLatin1Char(',') + window_.pressureSymbol());
        ui->GraphY3Limits->setVisible(false);
    } else {
        ui->GraphYLGroupBox->setTitle(d.left_y_axis);
        ui->GraphYRGroupBox->setTitle(d.right_y_axis);
        ui->GraphY3Limits->setVisible(false);
    }
    setTitles(type);

    // Each hook runs only when assigned; the user adjustment grid is rebuilt only for the three
    // models that have one.
    if (updateReportLimitRows)
        updateReportLimitRows();
    if ((type == model::k2Pt || type == model::kK || type == model::kPT) && rebuildUserAdjustment)
        rebuildUserAdjustment();

    // The PT unit text is read from the PT adjustment image whatever the current model, and
    // channelLabels receives it together with the pressure symbol.
    const QString ptUnit = measure::ptUnitText(dorvat_.adjustmentImage(model::kPT));
    side_.setChannels(dorvat_.deviceName, measure::channelLabels(type, d, window_.pressureSymbol(), ptUnit),
                      int(model::channelCount(type)));
    charts_.replotCharts();
}

void ModelViews::setTitles(std::uint8_t type)
{
    Ui::TMainForm* ui = window_.ui();
    const Dictionary& d = window_.dictionary();
    QCustomPlot* top = charts_.chart(ChartPanel::Top);
    QCustomPlot* middle = charts_.chart(ChartPanel::Middle);
    QCustomPlot* bottom = charts_.chart(ChartPanel::Bottom);
    auto filters = [ui](const QString& one, const QString& two, bool twoShown) {
        ui->GraphYGroupBox->setTitle(one);
        ui->GraphY2GroupBox->setTitle(two);
        ui->GraphY2GroupBox->setVisible(twoShown);
    };
    auto series = [this](const QString& one, const QString& two) {
        charts_.graph(0).setTitle(one);
        charts_.graph(1).setTitle(two);
    };
    auto rightAxis = [top](const QString& title, bool shown) {
        top->yAxis2->setLabel(title);
        top->yAxis2->setVisible(shown);
    };
    const QString degrees = QStringLiteral(",°C");
    switch (type) {
    case model::kT:
        top->yAxis->setLabel(QStringLiteral("T"));
        rightAxis(QString(), false);
        charts_.graph(0).setTitle(QStringLiteral("T,°C"));
        // A T model has one channel, so the second filter group keeps its old title, is hidden and
        // has both of its boxes unchecked.
        filters(d.filter_temp, ui->GraphY2GroupBox->title(), false);
        ui->Filter2Max->setChecked(false);
        ui->Filter2Min->setChecked(false);
        break;
    case model::kRHT:
        top->yAxis->setLabel(QStringLiteral("T"));
        rightAxis(QStringLiteral("RH"), true);
        series(QStringLiteral("T,°C"), QStringLiteral("RH,%"));
        filters(d.filter_temp, d.filter_hum, true);
        break;
    case model::k2Pt: {
        const bool alarm = dorvat_.alarmVariant2Pt;
        top->yAxis->setLabel(QStringLiteral("T1"));
        // In the alarm variant both channels share the left axis, so the right axis is hidden and
        // its label emptied.
        rightAxis(alarm ? QString() : QStringLiteral("T2"), !alarm);
        series(QStringLiteral("T1,°C"), QStringLiteral("T2,°C"));
        filters(d.filter_temp + QStringLiteral(" 1"), d.filter_temp + QStringLiteral(" 2"), true);
        break;
    }
    case model::kK:
        top->yAxis->setLabel(d._th);
        rightAxis(d._tc, true);
        series(d._th + degrees, d._tc + degrees);
        filters(d.filter_th, d.filter_tc, true);
        break;
    case model::kPT:
        // Channel 1 sits on the middle chart here, so both right axes are hidden and the series
        // titles are left as the last model set them.
        top->yAxis->setLabel(QStringLiteral("T"));
        middle->yAxis->setLabel(window_.pressureSymbol());
        top->yAxis2->setVisible(false);
        middle->yAxis2->setVisible(false);
        filters(d.filter_temp, d.filter_pressure, true);
        break;
    case model::kRHTP:
        top->yAxis->setLabel(QStringLiteral("T  "));
        middle->yAxis->setLabel(QStringLiteral("Rh"));
        bottom->yAxis->setLabel(QStringLiteral("P"));
        // The label is set, but the axis stays hidden because RH is drawn on the middle chart.
        top->yAxis2->setLabel(QStringLiteral("RH"));
        top->yAxis2->setVisible(false);
        series(QStringLiteral("T,°C"), QStringLiteral("RH,%"));
        filters(d.filter_temp, d.filter_hum, true);
        ui->GraphY3GroupBox->setTitle(d.filter_pressure);
        ui->GraphY3GroupBox->setVisible(true);
        break;
    default:
        break; // "MA", "2MV" and unknown models keep what the last model left
    }
}
