#pragma once
// The "Таблица" tab: the data grid over the held sessions and its filter panel (Apply, Cancel).
// A filter never accumulates: every Apply starts again from the raw records.
#include "gui/views/DataTableModel.h"

#include <QObject>

class TMainForm;

class DataTablePage : public QObject
{
    Q_OBJECT
public:
    enum class ApplyResult { Nothing, Refused, Filtered };

    explicit DataTablePage(TMainForm& window, QObject* parent = nullptr);

    DataTableModel& model() { return model_; }

    // The unfiltered table of `data` (after a download, an opened file or a new session choice).
    // `ptUnit`: the unit text of a "PT" logger's adjustment block.
    void showSessions(ShownSessions data, const QString& ptUnit);
    void clear();
    // The headers in the language just chosen.
    void retranslate();

    // "Применить": with nothing checked or a bound that is not a number it does nothing; bounds
    // in the wrong order say so in a message box; otherwise only the records kept are shown.
    ApplyResult applyFilter();
    // "Отменить": every record again.
    void cancelFilter();

protected:
    // A resized table spreads its width again.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The widest a value column grows in a wide window.
    static constexpr int kMaxValueWidth = 160;

    void setColumnWidths();

    TMainForm& window_;
    DataTableModel model_;
    QString ptUnit_;
};
