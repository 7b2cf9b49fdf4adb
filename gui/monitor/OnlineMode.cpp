#include "gui/monitor/OnlineMode.h"

#include "core/config/DateTimeText.h"
#include "core/device/Dorvat.h"
#include "core/device/ModelCode.h"
#include "core/measure/ChannelLabels.h"
#include "core/measure/Conversions.h"
#include "core/measure/OnlineSample.h"
#include "gui/app/TMainForm.h"
#include "gui/monitor/LiveChartSink.h"
#include "gui/monitor/MainFormUi.h"
#include "gui/monitor/OnlineCaptions.h"
#include "gui/monitor/PinnedHeaderRow.h"
#include "gui/monitor/ViolationRows.h"

#include <QHeaderView>
#include <QPalette>
#include <algorithm>
#include <array>

namespace {

constexpr int kOnlineCellPadding = 10;

LiveChartSink& nullSink()
{
    static LiveChartSink sink;
    return sink;
}

void setCell(QTableWidget* table, int row, int column, const QString& text)
{
    QTableWidgetItem* item = table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        table->setItem(row, column, item);
    }
    item->setText(text);
}

// Channels whose lines are broken when the mode starts: every channel the model draws.
int chartChannels(std::uint8_t typeCode)
{
    return static_cast<int>(std::min<std::uint32_t>(model::channelCount(typeCode), 3));
}

} // namespace

OnlineMode::OnlineMode(Dorvat& dorvat, TMainForm& window, QObject* parent)
    : QObject(parent), dorvat_(dorvat), window_(window), sink_(&nullSink())
{
    pinHeaderRow(*window_.ui()->onlineTable);
}

void OnlineMode::setChartSink(LiveChartSink* sink)
{
    sink_ = sink ? sink : &nullSink();
}

bool OnlineMode::sampleDue(const Dorvat& dorvat, std::optional<std::uint32_t> lastSampled)
{
    return lastSampled != dorvat.loggerClock && measure::onlineSampleDue(dorvat);
}

void OnlineMode::switchOnline(bool on)
{
    if (!on)
        return; // the next tick empties the labels
    Ui::TMainForm* ui = window_.ui();
    const std::array<QLabel*, 3> labels{ui->labch1, ui->labch2, ui->labch3};
    for (int c = 0; c < 3; ++c) {
        QPalette palette = labels[c]->palette();
        palette.setColor(QPalette::WindowText, sink_->seriesColor(c));
        labels[c]->setPalette(palette);
    }
    if (dorvat_.loggerState != Dorvat::StateOn || !sink_->hasDownloadedCurve())
        return;
    for (int c = 0; c < chartChannels(dorvat_.typeCode); ++c)
        sink_->appendGap(c, dorvat_.loggerClock);
}

void OnlineMode::sampleIfDue()
{
    if (window_.ui()->m_online->isChecked() && sampleDue(dorvat_, lastSampled_))
        takeOnlineSample();
}

void OnlineMode::takeOnlineSample()
{
    lastSampled_ = dorvat_.loggerClock;
    if (dorvat_.adjustmentUnknown) {
        // A reading would be converted with coefficients that may not be the logger's.
        window_.showProgress(0, 0, 0, window_.dictionary().adj_must_reread);
        return;
    }
    if (dorvat_.alarmVariantT || dorvat_.alarmVariant2Pt || dorvat_.alarmVariantRHT) {
        if (dorvat_.rereadConfig() != IoStatus::Ok) {
            dorvat_.connected = false;
            return;
        }
        showViolationRows(dorvat_, window_.dictionary(), *window_.ui()->infoTable);
    }
    if (dorvat_.readCurrent() != IoStatus::Ok) {
        dorvat_.connected = false;
        return;
    }

    const measure::OnlineValues sample = measure::currentValues(dorvat_);
    const auto& values = sample.values;
    const int channels = sample.channels;

    for (int c = 0; c < channels; ++c)
        sink_->appendPoint(c, dorvat_.loggerClock, values[static_cast<std::size_t>(c)]);
    writeRow(values.data(), channels);
    writeLabels(values.data(), channels);
    sink_->afterSample(window_.ui()->AZonline->isChecked());
}

void OnlineMode::restartRows()
{
    rows_ = 0;
}

void OnlineMode::writeRow(const float* values, int channels)
{
    QTableWidget* table = window_.ui()->onlineTable;
    const QList<OnlineCaption> captions = onlineCaptions(
        dorvat_.typeCode, window_.dictionary(), window_.pressureSymbol(),
        measure::ptUnitText(dorvat_.adjustmentImage(6)));
    const int columns = table->columnCount();
    setCell(table, 0, 0, window_.dictionary()._time);
    for (int c = 1; c < columns; ++c)
        setCell(table, 0, c, c - 1 < captions.size() ? captions[c - 1].column : QString());

    const int row = ++rows_;
    table->setRowCount(row + 1);
    const QString time = dateTimeText(dorvat_.loggerClock);
    setCell(table, row, 0, time);
    fitColumn(0, time);
    for (int c = 1; c < columns; ++c) {
        const QString value = c - 1 < channels ? onlineValueText(values[c - 1]) : QString();
        setCell(table, row, c, value);
        fitColumn(c, value);
    }
    // The newest row, selected, is always in sight; the table has no vertical scroll bar, which
    // would take its width from the last column and cut that column's caption.
    table->selectRow(row);
}

void OnlineMode::fitColumn(int column, const QString& text)
{
    // The window's font may be wider than the columns were laid out for, and raw values and unit
    // captions longer than a temperature: neither the value nor its caption may be cut.
    QTableWidget* table = window_.ui()->onlineTable;
    const QTableWidgetItem* header = table->item(0, column);
    const int captionWidth = header ? table->horizontalHeader()->fontMetrics().horizontalAdvance(header->text()) : 0;
    const int needed = std::max(table->fontMetrics().horizontalAdvance(text), captionWidth) + kOnlineCellPadding;
    if (table->columnWidth(column) < needed)
        table->setColumnWidth(column, needed);
}

void OnlineMode::writeLabels(const float* values, int channels)
{
    Ui::TMainForm* ui = window_.ui();
    const QList<OnlineCaption> captions = onlineCaptions(
        dorvat_.typeCode, window_.dictionary(), window_.pressureSymbol(),
        measure::ptUnitText(dorvat_.adjustmentImage(6)));
    const std::array<QLabel*, 3> labels{ui->labch1, ui->labch2, ui->labch3};
    for (int c = 0; c < 3; ++c) {
        const bool shown = c < channels && c < captions.size();
        const QString value = shown ? onlineValueText(values[c]) : QString();
        labels[c]->setText(value.isEmpty() ? QString()
                                            : captions[c].labelBefore + value + captions[c].labelAfter);
    }
}
