/*
 * Runs the command line's report command end to end and reads back the PDF it writes with pdfText.
 * The cases cover limits from report.ini and from options, refused values and their exit codes,
 * and an alarm logger whose file must give what the window gives. They also cover English text
 * from a translation file, huge or infinite coefficients, and the time window from report.ini,
 * --from and --to. Files that need edited device settings come from ReportRig: a fixture is
 * loaded, fields are set, and savedFileBytes writes the file the command then reads.
 */
#include "CliRunner.h"
#include "core/reports/ReportNumbers.h"
#include "tests/gui/reports/ReportRig.h"
#include "tests/support/PdfPage.h"
#include "tests/support/PdfText.h"
#include "tests/support/SavedDataFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

const QString kFixture = QStringLiteral(DORVAT_FIXTURES_DIR "/dvt/RHT.dvt");

} // namespace

TEST(ReportCommand, WritesTheReportWithLimitsFromIniAndOptions)
{
    CliRunner cli;
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("custom.ini"));
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The [заголовки] section supplies the title and the organisation that must appear as the
        // PDF's heading lines.
        f.write(QStringLiteral("[заголовки]\nимя=Протокол 7\nорганизация=Лаборатория\n").toUtf8());
    }
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    // An upper limit of -100 puts every temperature record above it, so some records must be
    // reported outside. A --from far before the recording keeps all of it in the window.
    const CliResult r = cli.run({QStringLiteral("report"), kFixture, QStringLiteral("-o"), pdf, QStringLiteral("--report-ini"),
                                 ini, QStringLiteral("--upper1"), QStringLiteral("-100"), QStringLiteral("--from"),
                                 QStringLiteral("2000-01-01T00:00:00")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("records outside the limits")) << r.out.toStdString();
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Протокол 7")));
    EXPECT_TRUE(text.contains(QStringLiteral("Организация: Лаборатория")));
    EXPECT_TRUE(text.contains(QStringLiteral("Выход за установленные границы")));
    EXPECT_TRUE(text.contains(QStringLiteral("Температура,°C, верх: -100")));
}

TEST(ReportCommand, RefusesBadValues)
{
    CliRunner cli;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    struct Case
    {
        QStringList extra;
        int exitCode;
        const char* message;
    };
    // A bad number, a bad date or a missing value gives exit 2. An ini file that does not exist
    // gives 1.
    const Case cases[] = {
        {{QStringLiteral("--lower2"), QStringLiteral("abc")}, 2, "--lower2 is not a number: abc"},
        {{QStringLiteral("--to"), QStringLiteral("yesterday")}, 2, "not a date and time"},
        {{QStringLiteral("--upper1")}, 2, "--upper1 needs a value"},
        {{QStringLiteral("--report-ini"), dir.filePath(QStringLiteral("none.ini"))}, 1, "cannot read"},
    };
    for (const Case& c : cases) {
        const CliResult r = cli.run(QStringList{QStringLiteral("report"), kFixture, QStringLiteral("-o"), pdf} + c.extra);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.message;
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        // No refusal may leave a PDF behind.
        EXPECT_FALSE(QFile::exists(pdf));
    }
    // --upper1 belongs to the report command, so giving it to dump is a usage error.
    const CliResult misplaced = cli.run({QStringLiteral("dump"), kFixture, QStringLiteral("--upper1"), QStringLiteral("5")});
    EXPECT_EQ(misplaced.exitCode, 2);
}

// Without report.ini and with only the data file, the command line makes the report the window
// makes: the device's name, the alarm logger's own limits and permitted times, the whole
// recording as the window, in any locale.
TEST(ReportCommand, AlarmLoggerFileGivesWhatTheWindowGives)
{
    // The "RHT" alarm variant with an upper temperature limit it saw exceeded, 5 periods allowed.
    ReportRig rig;
    ASSERT_TRUE(rig.loadFixture("RHT-A"));
    ASSERT_FALSE(rig.dorvat.deviceName.isEmpty());
    // The report shows this 23.9 limit as "23" in the check below.
    field::set(rig.dorvat.configRHT, cfg::c::tempHighLimit, measure::encodeLimit(measure::LimitKind::RhtTemperature, 23.9f));
    // With the fixtures' 60-second period, 5 periods appear as "0:05:00".
    field::set(rig.dorvat.configRHT, cfg::c::highLimitTime, std::uint16_t{5});
    field::set(rig.dorvat.configRHT, cfg::c::alarmFlags, std::uint8_t{0x08});
    QTemporaryDir dir;
    const QString dvt = dir.filePath(QStringLiteral("alarm.dvt"));
    {
        QFile f(dvt);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(savedFileBytes(rig.dorvat, rig.store));
    }
    CliRunner cli;
    // The temporary folder holds no report.ini, so the report is made without one.
    cli.workingDirectory = dir.path();
    // The same text is required in each locale, so nothing in it may follow the process locale.
    for (const char* locale : {"C.UTF-8", "hu_HU.UTF-8", "ko_KR.UTF-8"}) {
        const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
        const CliResult r = cli.run({QStringLiteral("report"), dvt, QStringLiteral("-o"), pdf}, locale);
        ASSERT_EQ(r.exitCode, 0) << locale << r.err.toStdString();
        const QString text = pdfText(pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("Имя устройства: ") + rig.dorvat.deviceName)) << locale;
        EXPECT_TRUE(text.contains(QStringLiteral("Верхняя граница,°C: 23"))) << locale << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Макс. допустимое время: 0:05:00"))) << locale;
        EXPECT_TRUE(text.contains(QStringLiteral("Нарушение верхней границы T: ДА"))) << locale;
        EXPECT_FALSE(text.contains(QStringLiteral("Документ 1"))) << "no report.ini: the empty grid, as in the window";
    }
}

TEST(ReportCommand, EnglishFromTheTranslationFile)
{
    CliRunner cli;
    QTemporaryDir dir;
    cli.workingDirectory = dir.path();
    // The translation file is copied into the working directory, where --lang en is expected to
    // find it.
    QFile::copy(QStringLiteral(DORVAT_FIXTURES_DIR "/../../data/eng.xml"), dir.filePath(QStringLiteral("eng.xml")));
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    // "25,5" with a decimal comma is accepted, since the run must succeed.
    const CliResult r = cli.run({QStringLiteral("report"), kFixture, QStringLiteral("-o"), pdf, QStringLiteral("--lang"),
                                 QStringLiteral("en"), QStringLiteral("--upper1"), QStringLiteral("25,5")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Channel statistics:"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Статистика")));
    // The chart's time labels carry the English hour ("06-Mar 12 h").
    EXPECT_TRUE(text.contains(QStringLiteral(" h\n"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("ч"))) << text.toStdString();
    const CliResult wrong = cli.run({QStringLiteral("report"), kFixture, QStringLiteral("-o"), pdf, QStringLiteral("--lang"),
                                     QStringLiteral("de")});
    // A language with no translation file is a usage error.
    EXPECT_EQ(wrong.exitCode, 2);
}

// Coefficients that overflow the conversion (infinite values) or nearly so (huge ones) still give
// a valid PDF whose numbers fit their columns. With DORVAT_SHOTS_DIR set the PDFs are kept there.
TEST(ReportCommand, FileWithHugeOrInfiniteCoefficientsGivesAValidPdf)
{
    // Matches a digit followed by digits, separators, exponent letters and signs. A value such as
    // 1.5E+31 therefore counts as one 7-character number.
    static const QRegularExpression number(QStringLiteral("\\d[\\d,.eE+-]*"));
    for (const float slope : {std::numeric_limits<float>::infinity(), 1e30f}) {
        SCOPED_TRACE(slope);
        ReportRig rig;
        ASSERT_TRUE(rig.loadFixture("2Pt"));
        setUserSlopes(rig.dorvat, slope);
        QTemporaryDir dir;
        const QString dvt = dir.filePath(QStringLiteral("huge.dvt"));
        {
            QFile f(dvt);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // Must not be empty, because the saved file is the only way the huge slopes reach the
            // command.
            const QByteArray bytes = savedFileBytes(rig.dorvat, rig.store);
            ASSERT_FALSE(bytes.isEmpty());
            f.write(bytes);
        }
        CliRunner cli;
        const QString pdf = dir.filePath(QStringLiteral("huge.pdf"));
        const CliResult r = cli.run({QStringLiteral("report"), dvt, QStringLiteral("-o"), pdf, QStringLiteral("--upper1"),
                                     QStringLiteral("30")},
                                    "ru_RU.UTF-8");
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        QString messages;
        // The first page must render without any messages.
        EXPECT_FALSE(pdfPageImage(pdf, 1, 30, &messages).isNull());
        EXPECT_TRUE(messages.isEmpty()) << messages.toStdString();
        const QString text = pdfText(pdf);
        EXPECT_FALSE(text.contains(QStringLiteral("inf"), Qt::CaseInsensitive)) << text.toStdString();
        for (auto it = number.globalMatch(text); it.hasNext();)
            EXPECT_LE(it.next().capturedLength(), reports::kNumberChars) << text.toStdString();
        if (std::isfinite(slope)) {
            // A slope of 1e30 makes figures of the order of 1e31, which must appear in exponent
            // form.
            EXPECT_TRUE(text.contains(QStringLiteral("E+31"))) << text.toStdString();
        }
        const QString shots = qEnvironmentVariable("DORVAT_SHOTS_DIR");
        if (!shots.isEmpty()) {
            const QString kept = QDir(shots).filePath(std::isfinite(slope) ? QStringLiteral("huge.pdf") : QStringLiteral("inf.pdf"));
            // The old copy is removed first because QFile::copy does not overwrite an existing
            // file.
            QFile::remove(kept);
            QFile::copy(pdf, kept);
        }
    }
}

// The time window report.ini keeps applies when its box is ticked; --from and --to each replace
// their end of it; a bound the report uses that is not a time refuses the report and names its key.
TEST(ReportCommand, TimeWindowFromIniAndOptions)
{
    CliRunner cli;
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("report.ini"));
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    struct Case
    {
        const char* time; // the [время] section's lines
        bool ticked;
        QStringList options;
        int exitCode;
        const char* message; // on stdout for a report, on stderr for a refusal
    };
    const QStringList from{QStringLiteral("--from"), QStringLiteral("2024-03-06T13:00:00")};
    const QStringList to{QStringLiteral("--to"), QStringLiteral("2024-03-05T14:29:00")};
    // --upper1 -100 puts every record outside, so the count measures how many records the window
    // holds. Unticked, the ini window is ignored and the whole recording counts 35. Ticked, 14:25
    // to 13:05 counts 21. --from replaces the start, giving 6, even when мин is not a date. A
    // bound that is not a date is refused only when the report uses it.
    const Case cases[] = {
        {"мин=05.03.2024 14:25:00\nмакс=06.03.2024 13:05:00\n", false, {}, 0, "35 records outside"},
        {"мин=05.03.2024 14:25:00\nмакс=06.03.2024 13:05:00\n", true, {}, 0, "21 records outside"},
        {"мин=05.03.2024 14:25:00\nмакс=06.03.2024 13:05:00\n", true, from, 0, "6 records outside"},
        {"мин=это не дата\nмакс=06.03.2024 13:05:00\n", true, from, 0, "6 records outside"},
        {"мин=это не дата\nмакс=06.03.2024 13:05:00\n", false, to, 0, "10 records outside"},
        {"мин=это не дата\nмакс=06.03.2024 13:05:00\n", true, {}, 2, "[время] мин is not a date and time: это не дата"},
        {"мин=05.03.2024\nмакс=31.02.2024\n", true, to, 0, "10 records outside"},
        {"мин=05.03.2024\nмакс=31.02.2024\n", true, {}, 2, "[время] макс is not a date and time: 31.02.2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.time) + (c.ticked ? "ticked " : "") + c.options.join(u' ').toStdString());
        {
            QFile f(ini);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Rewrites the ini for each case. Box 6 under [галки] is the tick that applies the
            // [время] window.
            f.write(QStringLiteral("[время]\n%1[галки]\n6=%2\n")
                        .arg(QString::fromUtf8(c.time), c.ticked ? QStringLiteral("1") : QStringLiteral("0"))
                        .toUtf8());
        }
        // Removes the last case's PDF so the existence check reflects only this run.
        QFile::remove(pdf);
        const CliResult r = cli.run(QStringList{QStringLiteral("report"), kFixture, QStringLiteral("-o"), pdf,
                                                QStringLiteral("--report-ini"), ini, QStringLiteral("--upper1"),
                                                QStringLiteral("-100")}
                                    + c.options);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_TRUE((c.exitCode == 0 ? r.out : r.err).contains(c.message)) << r.out.toStdString() << r.err.toStdString();
        // A PDF must exist exactly when the run succeeded.
        EXPECT_EQ(QFile::exists(pdf), c.exitCode == 0);
    }
}

// A logger with alarm limits is judged by its own limits, as the window locks them: limits given
// on the command line are refused, and its alarm analysis follows the time window as the listing
// and the statistics do.
TEST(ReportCommand, AlarmLoggerKeepsItsOwnLimits)
{
    ReportRig rig;
    ASSERT_TRUE(rig.loadFixture("RHT-A"));
    field::set(rig.dorvat.configRHT, cfg::c::tempHighLimit, measure::encodeLimit(measure::LimitKind::RhtTemperature, 23.9f));
    field::set(rig.dorvat.configRHT, cfg::c::highLimitTime, std::uint16_t{5});
    field::set(rig.dorvat.configRHT, cfg::c::alarmFlags, std::uint8_t{0x08});
    QTemporaryDir dir;
    const QString dvt = dir.filePath(QStringLiteral("alarm.dvt"));
    {
        QFile f(dvt);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(savedFileBytes(rig.dorvat, rig.store));
    }
    CliRunner cli;
    cli.workingDirectory = dir.path();
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    const QString fileName = QStringLiteral("report");
    // Both an upper limit for channel 1 and a lower limit for channel 2 are refused with exit 2,
    // naming the option.
    for (const QStringList& limits : {QStringList{QStringLiteral("--upper1"), QStringLiteral("20")},
                                      QStringList{QStringLiteral("--lower2"), QStringLiteral("40")}}) {
        const CliResult r = cli.run(QStringList{fileName, dvt, QStringLiteral("-o"), pdf} + limits);
        EXPECT_EQ(r.exitCode, 2) << limits.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(limits.front().toUtf8() + ": a logger with alarm limits is judged by its own"))
            << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf));
    }
    // --from narrows the alarm analysis and the listing to start at 14:25 while the device's own
    // upper limit stays in force.
    const CliResult r = cli.run({fileName, dvt, QStringLiteral("-o"), pdf, QStringLiteral("--from"),
                                 QStringLiteral("2024-03-05T14:25:00")},
                                "ru_RU.UTF-8");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Верхняя граница,°C: 23"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Начало 05.03.2024 14:25:00"))) << text.toStdString();
    // 35 is the whole recording, the count the unticked case above gives, although --from narrows
    // the window.
    EXPECT_TRUE(text.contains(QStringLiteral("Количество измерений: 35")))
        << "the recording's own figures stay those of the whole recording";
}
