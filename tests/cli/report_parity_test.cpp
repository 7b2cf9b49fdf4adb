// The window and the command line make the same report from one report.ini. The user opens a data
// file in the window, sets the document name, a limit and a time window, saves the settings and
// makes the report, then gives the command line the same file and that report.ini.
#include "CliRunner.h"
#include "gui/app/TMainForm.h"
#include "gui/calibration/CalibrationPages.h"
#include "gui/reports/ReportPage.h"
#include "gui/reports/ReportPreview.h"
#include "gui/reports/ReportSettingsGrid.h"
#include "gui/wiring/AppController.h"
#include "gui/wiring/CalibrationWiring.h"
#include "gui/wiring/PageLinks.h"
#include "gui/wiring/ReportWiring.h"
#include "gui/wiring/SettingsWiring.h"
#include "sim/VirtualHidBackend.h"
#include "tests/gui/app/CurrentDirectory.h"
#include "tests/gui/reports/ReportRig.h"
#include "tests/support/PdfText.h"
#include "tests/support/SavedDataFile.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/ScriptedMessages.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace reports;

// The program as main() puts it together, without a logger.
struct WholeProgram
{
    WholeProgram()
    {
        window.timer1()->stop();
        window.setMessages(&messages);
        window.setFileDialogs(&dialogs);
        linkPages(controller, calibration, report);
    }

    CurrentDirectory cwd;
    QTemporaryDir lockDir;
    VirtualHidBackend backend{false};
    TMainForm window{AppSettings{}};
    ScriptedMessages messages;
    ScriptedFileDialogs dialogs;
    AppController controller{window, backend, lockDir.path()};
    SettingsPage& settings = attachSettingsPage(controller);
    CalibrationPages& calibration = attachCalibrationPages(controller, &settings);
    ReportPage& report = attachReportPage(controller);
};

// The "RHT" alarm variant holding an upper temperature limit it saw exceeded: its limit, and its
// time window over the whole recording, are locked in the window.
void holdAlarmLimit(Dorvat& d)
{
    field::set(d.configRHT, cfg::c::tempHighLimit, measure::encodeLimit(measure::LimitKind::RhtTemperature, 23.9f));
    field::set(d.configRHT, cfg::c::highLimitTime, std::uint16_t{5});
    field::set(d.configRHT, cfg::c::alarmFlags, std::uint8_t{0x08});
}

struct ParityCase
{
    const char* fixture;
    std::function<void(Dorvat&)> change; // the logger as the data file keeps it
    const char* expected;                // a line only this report has
};

} // namespace

TEST(ReportParity, WindowAndCommandLineMakeOneReportFromOneIni)
{
    const ParityCase cases[] = {
        // 20 of the 34 records above the limit lie inside the window.
        {"T", {}, "время выше 23,60: 0:20:00"},
        // No limit held: the window's time window applies, and the statistics follow it.
        {"RHT-A", {}, "Минимум: 05.03.2024 14:25:00"},
        // A limit held: the logger's limit and its whole recording, whatever report.ini says.
        {"RHT-A", holdAlarmLimit, "Начало 05.03.2024 14:20:00"},
    };
    for (const ParityCase& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + (c.change ? " with a limit" : ""));
        QTemporaryDir dir;
        ReportRig rig;
        ASSERT_TRUE(rig.loadFixture(c.fixture));
        if (c.change)
            c.change(rig.dorvat);
        const QString dvt = dir.filePath(QStringLiteral("data.dvt"));
        {
            QFile f(dvt);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_GT(f.write(savedFileBytes(rig.dorvat, rig.store)), 0);
        }

        WholeProgram p;
        ASSERT_TRUE(p.controller.openDataFileAt(dvt));
        ReportSettingsGrid& grid = p.report.grid();
        ReportSettings s = grid.settings();
        s.docName = QStringLiteral("Акт 12");
        if (!c.change) {
            s.limits[Upper1] = QStringLiteral("23,6");
            s.checks[Upper1] = true;
        }
        s.timeFrom = QStringLiteral("05.03.2024 14:25:00");
        s.timeTo = QStringLiteral("06.03.2024 13:05:00");
        s.checks[kLimitSlots] = true;
        grid.setSettings(s);
        grid.button(1, ReportSettingsGrid::kButtonRow)->click(); // "Сохранить настройки"
        ASSERT_TRUE(QFile::exists(p.report.iniPath()));

        grid.button(2, ReportSettingsGrid::kButtonRow)->click(); // "Cформировать отчет"
        ReportPreview* preview = p.report.preview();
        ASSERT_NE(preview, nullptr);
        const QString windowPdf = dir.filePath(QStringLiteral("window.pdf"));
        p.dialogs.saveAnswers = {windowPdf};
        ASSERT_TRUE(preview->saveAsPdf());

        CliRunner cli;
        const QString cliPdf = dir.filePath(QStringLiteral("cli.pdf"));
        const CliResult r = cli.run({QStringLiteral("report"), dvt, QStringLiteral("-o"), cliPdf,
                                     QStringLiteral("--report-ini"), p.report.iniPath()},
                                    "ru_RU.UTF-8");
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

        const QString windowText = pdfText(windowPdf);
        EXPECT_TRUE(windowText.contains(QStringLiteral("Акт 12")));
        EXPECT_TRUE(windowText.contains(QString::fromUtf8(c.expected))) << windowText.toStdString();
        EXPECT_EQ(pdfText(cliPdf), windowText);
    }
}
