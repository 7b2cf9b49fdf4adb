#pragma once
// The right-hand panel of "График" (Panel5): the time under the mouse (labTime), the channel table
// gTable (colour, name, parameter, value at the cursor, unit), the axis edits and the X pickers.
// Edits and pickers change the charts only with usable values; anything else changes nothing.
#include "core/measure/ChannelLabels.h"
#include "gui/views/CursorReadout.h"

#include <QColor>
#include <QObject>
#include <functional>

class ChartPanel;
class TMainForm;

class ChartSidePanel : public QObject, public CursorReadout
{
    Q_OBJECT
public:
    enum Column { ColorColumn = 0, NameColumn, ParamColumn, MarkColumn, UnitColumn };

    ChartSidePanel(TMainForm& window, ChartPanel& charts, QObject* parent = nullptr);

    // Asks the user for a colour (the default shows the colour dialog); tests answer here.
    std::function<QColor(const QColor& current)> pickColor;

    // Channel rows of gTable, `channels` of them: the device name and the labels of each channel
    // (models shown unconverted have rows without labels).
    void setChannels(const QString& deviceName, const QList<measure::ChannelLabel>& labels, int channels);
    // Rewrites the rows (colours, names, parameters, units) from what setChannels gave.
    void refillTable();
    // Copies the charts' ranges into the axis edits and the X pickers.
    void refreshSidePanel() override;
    // The time at the cursor in labTime and each channel's value there in gTable.
    void showCursorValues(double time) override;
    // gTable colour cell of `row` chosen: the channel's series takes the colour.
    void chooseColor(int row);

    // Axis edits, on every change (tests call them directly).
    void applyLeftAxisEdits();
    void applyRightAxisEdits();
    void applyThirdAxisEdits();
    void applyTimePickers();

    // Fixed-point text with `digits` decimals of `value` rounded to `precision` significant digits.
    static QString fixedText(double value, int precision, int digits);

private:
    void setCell(int row, int column, const QString& text);
    int channelRows() const;

    TMainForm& window_;
    ChartPanel& charts_;
    QString deviceName_;
    QList<measure::ChannelLabel> labels_;
    int channels_ = 0;
};
