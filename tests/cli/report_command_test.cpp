#include "CliRunner.h"
#include "tests/support/PdfText.h"

#include <QFile>
#include <QTemporaryDir>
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
        f.write(QStringLiteral("[заголовки]\nимя=Протокол 7\nорганизация=Лаборатория\n").toUtf8());
    }
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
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
        EXPECT_FALSE(QFile::exists(pdf));
    }
    const CliResult misplaced = cli.run({QStringLiteral("dump"), kFixture, QStringLiteral("--upper1"), QStringLiteral("5")});
    EXPECT_EQ(misplaced.exitCode, 2);
}
