#pragma once
// What shows the values under the cursor line of time charts and the ranges they show: the side
// panel of "График", the value line of the archive's history chart. ChartMouse tells it.
class CursorReadout
{
public:
    virtual ~CursorReadout() = default;
    // The time at the cursor (clock seconds) and the values there.
    virtual void showCursorValues(double time) = 0;
    // After the ranges moved, or the mouse left the charts.
    virtual void refreshSidePanel() = 0;
};
