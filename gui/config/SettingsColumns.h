#pragma once
// Keeps the whole settings table in sight: when the tab is too low for the information table above
// the settings table with all its shown rows, the information table moves to the right of it, and
// back when there is room again. The settings table's Save and copy rows are then never below the
// visible part of the tab.
#include <QObject>

class QBoxLayout;
class QLabel;
class QSpacerItem;
class QTableWidget;
class QVBoxLayout;
class QWidget;

class SettingsColumns : public QObject
{
    Q_OBJECT
public:
    // `window` holds the settings tab's widgets and layouts (TMainForm.ui).
    explicit SettingsColumns(QWidget& window, QObject* parent = nullptr);

    bool infoBeside() const { return beside_; }
    // Chooses the arrangement for the tab's current height and the rows shown.
    void arrange();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Height the settings table needs for every row it shows.
    int tableHeightNeeded() const;
    // Height left for the settings table with the information table above it.
    int roomBelowInfo() const;
    void moveInfo(bool beside);

    // The settings scroll area's viewport, kept rather than asked for: its events may come while
    // the area itself is being destroyed, when it can no longer be asked.
    QWidget* viewport_;
    QBoxLayout* content_;
    QBoxLayout* column_;
    QLabel* infoTitle_;
    QTableWidget* infoTable_;
    QLabel* paramTitle_;
    QTableWidget* pTable_;
    QLabel* note_;
    // The gap between the information table and the settings table's title (settingsGap).
    QSpacerItem* gap_ = nullptr;
    QVBoxLayout* infoColumn_ = nullptr;
    bool beside_ = false;
};
