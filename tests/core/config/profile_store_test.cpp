#include "core/config/ProfileStore.h"
#include "core/text/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const Dictionary kDictionary;
const ChoiceTexts kRussian = ChoiceTexts::of(kDictionary);
const ChoiceTexts kEnglish{QStringLiteral("Cyclic"), QStringLiteral("Until full"),
                           QStringLiteral("By time"), QStringLiteral("By button")};

const QStringList kScheduleRows{QStringLiteral("sch"), QStringLiteral("tbeg"), QStringLiteral("tend"),
                                QStringLiteral("ttbeg"), QStringLiteral("ttend")};

class ProfileStoreTest : public ::testing::Test
{
protected:
    QString path() const { return dir.filePath(QStringLiteral("profiles.ini")); }
    void writeFile(const QByteArray& bytes) const
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readFile() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    ProfileCells englishCells() const
    {
        ProfileCells c;
        c.nm = QStringLiteral("Склад 1");
        c.tw = kEnglish.recordCyclic;
        c.pr = QStringLiteral("0:00:10");
        c.ts = kEnglish.startByTime;
        c.sch = true;
        c.tbeg = QStringLiteral("6/1/25");
        c.tend = QStringLiteral("6/2/25");
        c.ttbeg = QStringLiteral("8:00:00 AM");
        c.ttend = QStringLiteral("9:00:00 PM");
        c.ind = false;
        c.lhi = true;
        c.thi = QStringLiteral("30.5");
        c.tmhi = QStringLiteral("0:10:00");
        c.tlo = QStringLiteral("typed while hidden");
        return c;
    }
    QTemporaryDir dir;
    ProfileStore store{path()};
};

} // namespace

TEST_F(ProfileStoreTest, EnglishProfileLoadsUnderRussian)
{
    writeFile("[mine]\r\nnm=kept\r\n");
    const ProfileCells saved = englishCells();
    ASSERT_TRUE(store.saveLastProfile(saved, kEnglish));

    // The file's CR LF line ends are kept, and new lines take them too.
    EXPECT_EQ(readFile(), QStringLiteral("[mine]\nnm=kept\n[last_profile]\nnm=Склад 1\ntw=tw_cycl\n"
                                         "pr=0:00:10\nts=ts_time\nsch=1\ntbeg=6/1/25\ntend=6/2/25\n"
                                         "ttbeg=8:00:00 AM\nttend=9:00:00 PM\nind=0\nlhi=1\nthi=30.5\n"
                                         "rhhi=\ntmhi=0:10:00\nllo=0\ntlo=typed while hidden\nrhlo=\n"
                                         "tmlo=\n")
                              .replace(QStringLiteral("\n"), QStringLiteral("\r\n"))
                              .toUtf8());

    const auto loaded = store.loadProfile(QStringLiteral("last_profile"), kRussian, AlarmKind::T);
    ASSERT_TRUE(loaded);
    ProfileCells expected = saved;
    expected.tw = QStringLiteral("Циклическая");
    expected.ts = QStringLiteral("По времени");
    EXPECT_EQ(loaded->cells, expected);
    // By time: the schedule shows; T logger with only the high limit on.
    EXPECT_EQ(loaded->hiddenRows, (QStringList{QStringLiteral("rhhi"), QStringLiteral("tlo"),
                                               QStringLiteral("tmlo"), QStringLiteral("rhlo")}));

    // A second save rewrites the section in place and leaves the other one alone.
    ProfileCells full = saved;
    full.tw = kEnglish.recordFull;
    full.ts = kEnglish.startByButton;
    ASSERT_TRUE(store.saveLastProfile(full, kEnglish));
    EXPECT_EQ(store.listProfiles(), (QStringList{QStringLiteral("mine"), QStringLiteral("last_profile")}));
    IniFile ini(path());
    ASSERT_EQ(ini.load(), IniFile::LoadResult::Loaded);
    EXPECT_EQ(ini.readString(QStringLiteral("last_profile"), QStringLiteral("tw")), QStringLiteral("tw_full"));
    EXPECT_EQ(ini.readString(QStringLiteral("last_profile"), QStringLiteral("ts")), QStringLiteral("ts_butt"));
    EXPECT_EQ(ini.readString(QStringLiteral("mine"), QStringLiteral("nm")), QStringLiteral("kept"));
}

TEST_F(ProfileStoreTest, MissingKeysTakeDefaults)
{
    writeFile("[last_profile]\nnm=Test\n");
    const auto loaded = store.loadProfile(QStringLiteral("last_profile"), kRussian, AlarmKind::None);
    ASSERT_TRUE(loaded);
    ProfileCells expected;
    expected.nm = QStringLiteral("Test");
    expected.tw = QStringLiteral("Циклическая");
    expected.pr = QStringLiteral("0:00:01");
    expected.ts = QStringLiteral("По кнопке");
    expected.ind = true;
    EXPECT_EQ(loaded->cells, expected);
    const QStringList limitRows{QStringLiteral("lhi"), QStringLiteral("thi"), QStringLiteral("rhhi"),
                                QStringLiteral("tmhi"), QStringLiteral("llo"), QStringLiteral("tlo"),
                                QStringLiteral("rhlo"), QStringLiteral("tmlo")};
    EXPECT_EQ(loaded->hiddenRows, kScheduleRows + limitRows);
}

TEST_F(ProfileStoreTest, RowVisibilityFollowsStoredCodesAndLogger)
{
    struct Case
    {
        const char* section;
        AlarmKind alarm;
        QString ts;
        QStringList hidden;
    };
    const QStringList allLimits{QStringLiteral("lhi"), QStringLiteral("thi"), QStringLiteral("rhhi"),
                                QStringLiteral("tmhi"), QStringLiteral("llo"), QStringLiteral("tlo"),
                                QStringLiteral("rhlo"), QStringLiteral("tmlo")};
    const Case cases[] = {
        // An unknown start-type code reads as by time and keeps the schedule visible.
        {"[last_profile]\nts=bogus\nlhi=1\nllo=5\n", AlarmKind::None, QStringLiteral("По времени"), allLimits},
        {"[last_profile]\nts=ts_time\nlhi=1\nllo=1\n", AlarmKind::RHT, QStringLiteral("По времени"), {}},
        {"[last_profile]\nts=ts_time\nlhi=1\nllo=0\n", AlarmKind::TwoPt, QStringLiteral("По времени"),
         {QStringLiteral("rhhi"), QStringLiteral("tlo"), QStringLiteral("tmlo"), QStringLiteral("rhlo")}},
        {"[last_profile]\nts=ts_butt\nlhi=0\nllo=1\n", AlarmKind::RHT, QStringLiteral("По кнопке"),
         kScheduleRows + QStringList{QStringLiteral("thi"), QStringLiteral("tmhi"), QStringLiteral("rhhi")}},
    };
    for (const Case& c : cases) {
        writeFile(c.section);
        const auto loaded = store.loadProfile(QStringLiteral("last_profile"), kRussian, c.alarm);
        ASSERT_TRUE(loaded) << c.section;
        EXPECT_EQ(loaded->cells.ts, c.ts) << c.section;
        EXPECT_EQ(loaded->hiddenRows, c.hidden) << c.section;
    }
}

TEST_F(ProfileStoreTest, NothingToLoadOrList)
{
    EXPECT_FALSE(store.listProfiles());
    EXPECT_FALSE(store.loadProfile(QStringLiteral("last_profile"), kRussian, AlarmKind::None));

    writeFile("[b]\nx=1\n[a]\n");
    EXPECT_EQ(store.listProfiles(), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
    for (const QString& name : {QString(), QStringLiteral("null"), QStringLiteral("last_profile")})
        EXPECT_FALSE(store.loadProfile(name, kRussian, AlarmKind::None)) << name.toStdString();
    // A listed section loads even when it holds no key.
    EXPECT_TRUE(store.loadProfile(QStringLiteral("a"), kRussian, AlarmKind::None));
}
