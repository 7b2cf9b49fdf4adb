#include "core/reports/ReportLimits.h"
#include "core/reports/ReportSettingsStore.h"
#include "core/text/Cp1251.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace reports;

namespace {

class ReportIni : public ::testing::Test
{
protected:
    QString path() const { return dir.filePath(QStringLiteral("report.ini")); }
    void write(const QByteArray& bytes) const
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString read() const
    {
        QFile f(path());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll());
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(ReportIni, MissingFileIsNoErrorAndSaveWritesEveryKey)
{
    const auto loaded = ReportSettingsStore::load(path());
    EXPECT_FALSE(loaded.exists);
    EXPECT_FALSE(loaded.failed);
    EXPECT_FALSE(loaded.pressureSymbol.has_value());

    ASSERT_TRUE(ReportSettingsStore::save(path(), ReportSettings{}));
    const QString text = read();
    for (const char* key : {"[заголовки]", "имя=", "объект=", "организация=", "исполнитель=", "[границы]", "верх1=",
                            "низ1=", "верх2=", "низ2=", "верх3=", "низ3=", "[время]", "мин=", "макс=", "[галки]"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(key))) << key;
    for (int n = 0; n <= 6; ++n)
        EXPECT_TRUE(text.contains(QStringLiteral("\n%1=0").arg(n))) << n;
    EXPECT_FALSE(text.contains(QStringLiteral("символ_давления")));
    EXPECT_LT(text.indexOf(QStringLiteral("[заголовки]")), text.indexOf(QStringLiteral("[границы]")));
    EXPECT_LT(text.indexOf(QStringLiteral("[границы]")), text.indexOf(QStringLiteral("[время]")));
}

TEST_F(ReportIni, MissingKeysTakeTheirDefaults)
{
    write(QStringLiteral("[заголовки]\nимя=Акт\n").toUtf8());
    const auto loaded = ReportSettingsStore::load(path());
    ASSERT_TRUE(loaded.exists);
    ReportSettings expected = ReportSettings::defaults();
    expected.docName = QStringLiteral("Акт");
    EXPECT_EQ(loaded.settings, expected);
    EXPECT_EQ(loaded.settings.object, QStringLiteral("Объект 1"));
    EXPECT_EQ(loaded.settings.limits[Lower3], QStringLiteral("0,00"));
    EXPECT_EQ(loaded.settings.timeTo, QStringLiteral("01.12.2014"));
    EXPECT_FALSE(loaded.pressureSymbol.has_value());
}

TEST_F(ReportIni, ReadsCp1251AndTheChecks)
{
    write(Cp1251::encode(QStringLiteral("[заголовки]\nобъект=Склад №2\nсимвол_давления=Q\n[галки]\n0=1\n3=1\n6=1\n")));
    const auto loaded = ReportSettingsStore::load(path());
    EXPECT_EQ(loaded.settings.object, QStringLiteral("Склад №2"));
    EXPECT_EQ(loaded.pressureSymbol, QStringLiteral("Q"));
    const std::array<bool, 7> checks{true, false, false, true, false, false, true};
    EXPECT_EQ(loaded.settings.checks, checks);
    EXPECT_TRUE(loaded.settings.timeWindowOn());
}

TEST_F(ReportIni, SaveKeepsWhatItDoesNotOwnAndRoundTrips)
{
    write(QStringLiteral("; comment\n[заголовки]\nсимвол_давления=Q\nимя=Старое\n[чужое]\nключ=значение\n").toUtf8());
    ReportSettings s = ReportSettings::defaults();
    s.docName = QStringLiteral("Новое");
    s.limits[Upper2] = QStringLiteral("-12,5");
    s.checks[Upper2] = true;
    ASSERT_TRUE(ReportSettingsStore::save(path(), s));
    const QString text = read();
    EXPECT_TRUE(text.contains(QStringLiteral("; comment")));
    EXPECT_TRUE(text.contains(QStringLiteral("символ_давления=Q")));
    EXPECT_TRUE(text.contains(QStringLiteral("[чужое]\nключ=значение")));
    EXPECT_FALSE(text.contains(QStringLiteral("Старое")));
    const auto loaded = ReportSettingsStore::load(path());
    EXPECT_EQ(loaded.settings, s);
    EXPECT_EQ(loaded.pressureSymbol, QStringLiteral("Q"));
}

TEST_F(ReportIni, UnwritablePlaceFailsWithAReason)
{
    QString error;
    EXPECT_FALSE(ReportSettingsStore::save(dir.filePath(QStringLiteral("no/such/dir/report.ini")), ReportSettings{}, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ReportLimitsParse, EnabledTextsMustConvert)
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    ReportSettings s = ReportSettings::defaults();
    EXPECT_TRUE(parseReportLimits(s).has_value()) << "nothing enabled";
    s.limits[Upper1] = QStringLiteral("abc");
    EXPECT_TRUE(parseReportLimits(s).has_value()) << "a bad text that is not ticked does not matter";
    s.checks[Upper1] = true;
    EXPECT_FALSE(parseReportLimits(s).has_value());
    s.limits[Upper1] = QStringLiteral("25,5");
    const auto parsed = parseReportLimits(s);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_DOUBLE_EQ(*parsed->limits[Upper1], 25.5);
    EXPECT_FALSE(parsed->limits[Lower1].has_value());
    EXPECT_TRUE(parsed->anyLimit());

    s.checks[kLimitSlots] = true;
    s.timeFrom = QStringLiteral("01.12.2014");
    s.timeTo = QStringLiteral("завтра");
    EXPECT_FALSE(parseReportLimits(s).has_value()) << "a bad window end";
    QLocale::setDefault(QLocale::c());
}

TEST(ReportLimitsParse, NumbersAndTimes)
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const std::pair<const char*, std::optional<double>> numbers[] = {
        {"0,00", 0.0}, {"-3,25", -3.25}, {" 7 ", 7.0}, {"1.5", 1.5}, {"", std::nullopt}, {"1,2,3", std::nullopt},
        {"nan", std::nullopt}, {"inf", std::nullopt}, {"12abc", std::nullopt},
    };
    for (const auto& [text, value] : numbers)
        EXPECT_EQ(parseLimitNumber(QString::fromUtf8(text)), value) << text;

    const std::pair<const char*, std::optional<std::int64_t>> times[] = {
        {"01.12.2014", 1417392000},
        {"01.12.2014 10:30:15", 1417392000 + 10 * 3600 + 30 * 60 + 15},
        {"2014-12-01T10:30:15", 1417392000 + 10 * 3600 + 30 * 60 + 15},
        {"2014-12-01T10:30:15+03:00", 1417392000 + 10 * 3600 + 30 * 60 + 15},
        {"", std::nullopt},
        {"32.12.2014", std::nullopt},
        {"01.12.2014 25:00", std::nullopt},
    };
    for (const auto& [text, value] : times)
        EXPECT_EQ(parseWindowTime(QString::fromUtf8(text)), value) << text;
    QLocale::setDefault(QLocale::c());
}
