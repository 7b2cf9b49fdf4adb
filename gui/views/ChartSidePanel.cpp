/*
 * Keeps the side panel of the charts in step with them. The constructor sizes gTable's columns,
 * puts number-key filters on the axis edits and wires each edit and picker to an apply method,
 * which sets an axis or the time range and replots only when both values read as numbers in the
 * right order. refreshSidePanel writes the ranges back into the edits and pickers. The channel
 * table is rebuilt from what setChannels stored and from the series colours, and showCursorValues
 * fills its value column for one time.
 */
#include "gui/views/ChartSidePanel.h"

#include "core/measure/SessionTiming.h"
#include "gui/app/TMainForm.h"
#include "gui/monitor/MainFormUi.h"
#include "gui/views/ChartPanel.h"
#include "gui/views/DataTableModel.h"
#include "gui/views/FilterControls.h"
#include "gui/views/NumberKeyFilter.h"

#include <QColorDialog>
#include <QLocale>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>
#include <qcustomplot.h>

namespace {

// Row 0 of gTable holds the headers, so channel c sits on row c + 1.
constexpr int kTitleRows = 1;
// Pixels added to the text width when the value column must widen.
constexpr int kSideCellPadding = 10;

std::optional<double> number(const QLineEdit* edit)
{
    bool ok = false;
    // Read in the default locale, the same one fixedText writes with, so shown text parses back.
    const double value = QLocale().toDouble(edit->text().trimmed(), &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Sets [min, max] so that the axis never holds a maximum below its minimum on the way.
void setAxis(QCPAxis* axis, double min, double max)
{
    // Equal bounds, e.g. 5 and 5, become 5 and the next double above 5 so the axis gets a nonempty
    // range.
    if (max == min)
        max = std::nextafter(min, std::numeric_limits<double>::infinity()); // a zero-height range
    axis->setRange(min, max);
}

void setPickers(QDateEdit* date, QTimeEdit* time, double key)
{
    const QDateTime at = measure::clockDateTime(static_cast<std::int64_t>(std::floor(key)));
    // Without blocking, setting the date would emit dateTimeChanged and run applyTimePickers while
    // the time picker still held its old value.
    const QSignalBlocker blockDate(date);
    const QSignalBlocker blockTime(time);
    date->setDate(at.date());
    time->setTime(at.time());
}

} // namespace

ChartSidePanel::ChartSidePanel(TMainForm& window, ChartPanel& charts, QObject* parent)
    : QObject(parent), window_(window), charts_(charts)
{
    pickColor = [this](const QColor& current) {
        return QColorDialog::getColor(current, &window_);
    };
    Ui::TMainForm* ui = window_.ui();
    // One width per column, in Column order.
    const int widths[] = {30, 89, 52, 55, 86};
    for (int column = 0; column < 5; ++column)
        ui->gTable->setColumnWidth(column, widths[column]);
    for (QLineEdit* edit : {ui->GraphYLMax, ui->GraphYLMin, ui->GraphYRMax, ui->GraphYRMin, ui->GraphY3Max, ui->GraphY3Min})
        NumberKeyFilter::install(edit);
    for (QLineEdit* edit : {ui->GraphYLMax, ui->GraphYLMin})
        connect(edit, &QLineEdit::textEdited, this, &ChartSidePanel::applyLeftAxisEdits);
    for (QLineEdit* edit : {ui->GraphYRMax, ui->GraphYRMin})
        connect(edit, &QLineEdit::textEdited, this, &ChartSidePanel::applyRightAxisEdits);
    for (QLineEdit* edit : {ui->GraphY3Max, ui->GraphY3Min})
        connect(edit, &QLineEdit::textEdited, this, &ChartSidePanel::applyThirdAxisEdits);
    for (QDateTimeEdit* picker : {static_cast<QDateTimeEdit*>(ui->GraphXMaxDate), static_cast<QDateTimeEdit*>(ui->GraphXMaxTime),
                                  static_cast<QDateTimeEdit*>(ui->GraphXMinDate), static_cast<QDateTimeEdit*>(ui->GraphXMinTime)})
        connect(picker, &QDateTimeEdit::dateTimeChanged, this, &ChartSidePanel::applyTimePickers);
    // Clicks on the header row never open the colour dialog.
    connect(ui->gTable, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column == ColorColumn && row >= kTitleRows)
            chooseColor(row);
    });
}

QString ChartSidePanel::fixedText(double value, int precision, int digits)
{
    if (!std::isfinite(value))
        return {};
    // Zero is left alone because log10(0) is minus infinity.
    if (value != 0) {
        // One rounding to whichever is fewer: `precision` significant digits or `digits` decimals.
        const int magnitude = int(std::floor(std::log10(std::fabs(value)))) + 1;
        // E.g. 123.456 with precision 4 and digits 2: magnitude 3, scale 10^min(2, 1) = 10, giving
        // 123.5, written as "123.50".
        const double scale = std::pow(10.0, std::min(digits, precision - magnitude));
        value = std::round(value * scale) / scale;
    }
    QLocale locale;
    // No group separators, so number() can parse the text again.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', digits);
}

void ChartSidePanel::setCell(int row, int column, const QString& text)
{
    QTableWidget* table = window_.ui()->gTable;
    QTableWidgetItem* item = table->item(row, column);
    // Missing items are made on demand, enabled but neither selectable nor editable.
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled);
        table->setItem(row, column, item);
    }
    item->setText(text);
}

void ChartSidePanel::setChannels(const QString& deviceName, const QList<measure::ChannelLabel>& labels, int channels)
{
    deviceName_ = deviceName;
    labels_ = labels;
    channels_ = channels;
    refillTable();
}

int ChartSidePanel::channelRows() const
{
    // The larger of the channel count and the label count, kept within 0 .. kChannels.
    return std::clamp(std::max<int>(channels_, int(labels_.size())), 0, ChartPanel::kChannels);
}

void ChartSidePanel::refillTable()
{
    QTableWidget* table = window_.ui()->gTable;
    const Dictionary& d = window_.dictionary();
    const int rows = channelRows();
    table->setRowCount(kTitleRows + rows);
    const QStringList headers{d._color, d._name, d._param, d._mark, d._unit};
    for (int column = 0; column < headers.size(); ++column)
        setCell(0, column, headers[column]);
    for (int c = 0; c < rows; ++c) {
        const int row = kTitleRows + c;
        const QColor color = charts_.graph(c).color();
        setCell(row, ColorColumn, QString());
        table->item(row, ColorColumn)->setBackground(color);
        setCell(row, NameColumn, deviceName_);
        // Rows beyond the given labels show an empty parameter and unit.
        const measure::ChannelLabel label = c < labels_.size() ? labels_[c] : measure::ChannelLabel{};
        setCell(row, ParamColumn, label.parameter);
        // An existing value cell keeps its text; only its colour is renewed, so a refill does not
        // wipe the cursor value.
        if (!table->item(row, MarkColumn))
            setCell(row, MarkColumn, QString());
        table->item(row, MarkColumn)->setForeground(color);
        setCell(row, UnitColumn, label.unit);
    }
}

void ChartSidePanel::showCursorValues(double time)
{
    // The rows are rebuilt first so the values land in rows that match the current channels.
    refillTable();
    QTableWidget* table = window_.ui()->gTable;
    for (int c = 0; c < channelRows(); ++c) {
        const std::optional<double> value = charts_.valueAt(c, time);
        const QString text = value ? fixedText(*value, 6, 2) : QString();
        setCell(kTitleRows + c, MarkColumn, text);
        // Raw values of the unconverted models are longer than a temperature: never cut them.
        const int needed = table->fontMetrics().horizontalAdvance(text) + kSideCellPadding;
        // The value column only ever grows; shorter values later do not narrow it.
        if (table->columnWidth(MarkColumn) < needed)
            table->setColumnWidth(MarkColumn, needed);
    }
    window_.ui()->labTime->setText(DataTableModel::timeText(static_cast<std::int64_t>(std::floor(time))));
}

void ChartSidePanel::chooseColor(int row)
{
    const int channel = row - kTitleRows;
    // Rows outside the channels, or an unset pickColor, change nothing.
    if (channel < 0 || channel >= ChartPanel::kChannels || !pickColor)
        return;
    const QColor chosen = pickColor(charts_.graph(channel).color());
    // A cancelled dialog gives an invalid colour and leaves the series as it was.
    if (!chosen.isValid())
        return;
    charts_.graph(channel).setColor(chosen);
    refillTable();
    charts_.refreshLimitLines();
    charts_.replotCharts();
}

void ChartSidePanel::refreshSidePanel()
{
    Ui::TMainForm* ui = window_.ui();
    QCustomPlot* top = charts_.chart(ChartPanel::Top);
    const QCPRange x = top->xAxis->range();
    setPickers(ui->GraphXMaxDate, ui->GraphXMaxTime, x.upper);
    setPickers(ui->GraphXMinDate, ui->GraphXMinTime, x.lower);
    auto show = [](QLineEdit* max, QLineEdit* min, const QCPRange& r) {
        max->setText(fixedText(r.upper, 4, 2));
        min->setText(fixedText(r.lower, 4, 2));
    };
    show(ui->GraphYLMax, ui->GraphYLMin, top->yAxis->range());
    // When channel 1 sits on the Middle chart the right-axis edits show that chart's value axis,
    // otherwise Chart1's right axis.
    const bool pressureBelow = charts_.placeOf(1).chart == ChartPanel::Middle;
    show(ui->GraphYRMax, ui->GraphYRMin,
         pressureBelow ? charts_.chart(ChartPanel::Middle)->yAxis->range() : top->yAxis2->range());
    // With channel 2 elsewhere the third pair of edits keeps whatever text it had.
    if (charts_.placeOf(2).chart == ChartPanel::Bottom)
        show(ui->GraphY3Max, ui->GraphY3Min, charts_.chart(ChartPanel::Bottom)->yAxis->range());
}

void ChartSidePanel::applyLeftAxisEdits()
{
    Ui::TMainForm* ui = window_.ui();
    const auto max = number(ui->GraphYLMax);
    const auto min = number(ui->GraphYLMin);
    // Equal bounds are accepted here; setAxis widens them.
    if (!max || !min || *max < *min)
        return;
    setAxis(charts_.chart(ChartPanel::Top)->yAxis, *min, *max);
    charts_.replotCharts();
}

void ChartSidePanel::applyRightAxisEdits()
{
    Ui::TMainForm* ui = window_.ui();
    const auto max = number(ui->GraphYRMax);
    const auto min = number(ui->GraphYRMin);
    if (!max || !min || *max <= *min)
        return; // equal values are ignored here
    // Both axes that can carry channel 1 take the range, so the edit works wherever place() put
    // it.
    setAxis(charts_.chart(ChartPanel::Top)->yAxis2, *min, *max);
    setAxis(charts_.chart(ChartPanel::Middle)->yAxis, *min, *max);
    charts_.replotCharts();
}

void ChartSidePanel::applyThirdAxisEdits()
{
    Ui::TMainForm* ui = window_.ui();
    const auto max = number(ui->GraphY3Max);
    const auto min = number(ui->GraphY3Min);
    if (!max || !min || *max < *min)
        return;
    setAxis(charts_.chart(ChartPanel::Bottom)->yAxis, *min, *max);
    charts_.replotCharts();
}

void ChartSidePanel::applyTimePickers()
{
    Ui::TMainForm* ui = window_.ui();
    const std::int64_t end = filtercontrols::pickerSeconds(ui->GraphXMaxDate->date(), ui->GraphXMaxTime->time());
    const std::int64_t start = filtercontrols::pickerSeconds(ui->GraphXMinDate->date(), ui->GraphXMinTime->time());
    // An end before the start is ignored; equal times are allowed.
    if (end < start)
        return;
    // The range goes to TimeCharts, which holds it for all three charts.
    charts_.setTimeRange(double(start), double(end));
    charts_.chooseTimeLabels();
    charts_.replotCharts();
}
