#pragma once
// The user adjustment grid `useradjTable` of the settings tab ("2Pt" and "K"): the user offset
// and slope of each channel, set from a reference temperature and a fresh measurement
// (automatic mode) or typed in (manual mode), and the "Юстировка"/"Вых. параметры" menu items.
#include <QObject>

class CalibrationLink;
class FactoryPage;
class TMainForm;
class UserAdjustmentDelegate;

class UserAdjustmentPage : public QObject
{
    Q_OBJECT
public:
    enum Mode { Automatic = 0, Manual = 1 };

    UserAdjustmentPage(TMainForm& window, CalibrationLink& link, FactoryPage& factory,
                       QObject* parent = nullptr);

    // Reads the block of a connected "2Pt", "K" or "PT" logger and lays the grid out in automatic
    // mode ("PT": only the menu item); the caller holds the busy guard. Without a logger, nothing.
    void rebuildUserTable();
    Mode mode() const { return mode_; }

public slots:
    void useradjTableButtonClick(int column, int row);
    void useradjTableComboChange(int mode);

private:
    int resetRow() const;
    int checksumRow() const;
    int coefficientRows() const;
    void runAction(int column, int row);
    // The grid in automatic mode from the held image, the factory grid's checksum, the labels.
    void showHeldBlock();

    TMainForm& window_;
    CalibrationLink& link_;
    FactoryPage& factory_;
    UserAdjustmentDelegate* delegate_;
    Mode mode_ = Automatic;
};
