/*
 * Builds the main window and its controller around one virtual logger of a chosen type, attaches
 * the calibration pages and the output-parameters form, and by default ticks once so the logger
 * connects. Tests reach widgets by object name across both windows and read or set grid cells as
 * text. They log the logger's requests from a chosen moment to ask whether a command code went
 * out. They also edit the logger's adjustment block directly, resealing it after each change.
 */
#pragma once
// The main window with its controller and the calibration pages around one virtual logger.
#include "gui/app/TpUserForm.h"
#include "gui/calibration/CalibrationPages.h"
#include "gui/calibration/ClockCorrectionPanel.h"
#include "gui/calibration/FactoryPage.h"
#include "gui/calibration/OutputParameters.h"
#include "gui/calibration/UserAdjustmentPage.h"
#include "gui/wiring/CalibrationWiring.h"
#include "tests/gui/monitor/WindowRig.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>

// Only the type code is set; serial, name and the rest keep their defaults.
inline VirtualLoggerSetup loggerOf(std::uint8_t typeCode)
{
    VirtualLoggerSetup s;
    s.typeCode = typeCode;
    return s;
}

class CalibrationRig : public WindowRig
{
public:
    // With connect false no tick runs, so a test can change the logger first, such as its state or
    // plugging, before the window ever sees it.
    explicit CalibrationRig(std::uint8_t typeCode, bool connect = true) : WindowRig(loggerOf(typeCode))
    {
        window.attachWindows(nullptr, nullptr, &pUserForm);
        pages = &attachCalibrationPages(controller);
        if (connect)
            tick();
    }

    // A widget of the main window or of the output-parameters window, by its name.
    template <typename T>
    T* w(const char* name) const
    {
        T* found = window.findChild<T*>(QLatin1String(name));
        if (!found)
            found = pUserForm.findChild<T*>(QLatin1String(name));
        // A name found in neither window fails the test, naming it, and null is returned.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    FactoryPage& factory() { return pages->factory(); }
    UserAdjustmentPage& user() { return pages->userAdjustment(); }
    OutputParameters& output() { return *pages->outputParameters(); }

    static QString cell(const QTableWidget* grid, int row, int column)
    {
        const QTableWidgetItem* item = grid->item(row, column);
        // An empty slot reads as empty text rather than failing.
        return item ? item->text() : QString();
    }
    QString factoryCell(int row, int column) const { return cell(w<QTableWidget>("adjustTable"), row, column); }
    QString userCell(int row, int column) const { return cell(w<QTableWidget>("useradjTable"), row, column); }
    void setFactoryCell(int row, int column, const QString& text) const
    {
        w<QTableWidget>("adjustTable")->item(row, column)->setText(text);
    }
    void setUserCell(int row, int column, const QString& text) const
    {
        w<QTableWidget>("useradjTable")->item(row, column)->setText(text);
    }

    // Every cell text of a grid, row by row.
    static QStringList texts(const QTableWidget* grid)
    {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c)
                out << cell(grid, r, c);
        return out;
    }

    // Requests from now on are logged.
    void watchRequests() const
    {
        logger->clearRequests();
        logger->setRequestLogging(true);
    }
    bool sent(std::uint8_t command) const
    {
        const auto& r = logger->requests();
        // Matches the second byte of each logged request against the command code.
        return std::any_of(r.begin(), r.end(), [command](const auto& q) { return q[1] == command; });
    }

    float blockFloat(std::size_t offset) const { return logger->adjustment().floatAt(offset); }
    void setBlockFloat(std::size_t offset, float value) const
    {
        logger->adjustment().setFloat(offset, value);
        // Resealed after every change so the block carries a valid checksum again and reads as
        // undamaged.
        logger->adjustment().seal();
    }

    TpUserForm pUserForm;
    CalibrationPages* pages = nullptr;
};
