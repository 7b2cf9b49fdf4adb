#pragma once
// The maker's factory tab: the adjustment block grid `adjustTable` with its buttons, ReadADJ,
// the warning labels and the pressure readout lTemp. Every action edits a copy of the block,
// seals and writes it and shows what the logger then holds.
#include "gui/calibration/FactoryTable.h"

#include <QObject>

class CalibrationLink;
class ButtonCellDelegate;
class TMainForm;

class FactoryPage : public QObject
{
    Q_OBJECT
public:
    FactoryPage(TMainForm& window, CalibrationLink& link, QObject* parent = nullptr);

    // Re-reads configuration and block from a connected logger (the caller holds the busy guard;
    // without a logger only the held image is shown) and refills the grid and labels.
    void rebuildFactoryTable();
    // Both warning labels from the held image of the current model.
    void checkAdjustmentState();

    const factorytable::RhtpReferences& rhtpReferences() const { return rhtp_; }

public slots:
    // "ReadADJ": the rebuild, when a logger is connected.
    void readAdjustment();
    void adjustTableButtonClick(int column, int row);
    // The grid, its checksum and the labels from the held image, without asking the logger (after
    // another page wrote the block). A data file without the model's block empties the grid.
    void showHeldBlock();

private:
    void runAction(int column, int row);
    void showUserChecksum();

    TMainForm& window_;
    CalibrationLink& link_;
    ButtonCellDelegate* delegate_;
    factorytable::RhtpReferences rhtp_;
};
