#include "core/text/Cp1251.h"
#include "core/text/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class IniFileTest : public ::testing::Test
{
protected:
    QString path(const QString& name = QStringLiteral("test.ini")) const { return dir.filePath(name); }
    void writeBytes(const QByteArray& bytes, const QString& name = QStringLiteral("test.ini")) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readBytes(const QString& name = QStringLiteral("test.ini")) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(IniFileTest, ReadsUtf8Cp1251AndBomAndSavesInTheSameEncoding)
{
    const QString body = QStringLiteral("[Профиль]\r\nnm=Склад №1\r\n");
    const QString edited = QStringLiteral("[Профиль]\r\nnm=Холодильник\r\n");
    const QByteArray bom("\xEF\xBB\xBF");
    struct Case
    {
        const char* what;
        QByteArray file;
        QByteArray afterWrite;
    };
    const Case cases[] = {
        {"UTF-8", body.toUtf8(), edited.toUtf8()},
        {"code page 1251", Cp1251::encode(body), Cp1251::encode(edited)},
        {"UTF-8 with BOM", bom + body.toUtf8(), bom + edited.toUtf8()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(c.file);
        IniFile ini(path());
        ASSERT_EQ(ini.load(), IniFile::LoadResult::Loaded);
        EXPECT_EQ(ini.sections(), QStringList{QStringLiteral("Профиль")});
        EXPECT_EQ(ini.readString(QStringLiteral("профиль"), QStringLiteral("NM")),
                  QStringLiteral("Склад №1"));
        ASSERT_TRUE(ini.save());
        EXPECT_EQ(readBytes(), c.file);
        ini.writeString(QStringLiteral("Профиль"), QStringLiteral("nm"), QStringLiteral("Холодильник"));
        ASSERT_TRUE(ini.save());
        EXPECT_EQ(readBytes(), c.afterWrite);
    }

    // A character code page 1251 lacks is not lost: the file becomes UTF-8.
    writeBytes(Cp1251::encode(body));
    IniFile ini(path());
    ASSERT_EQ(ini.load(), IniFile::LoadResult::Loaded);
    ini.writeString(QStringLiteral("Профиль"), QStringLiteral("nm"), QStringLiteral("Склад ✓"));
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readBytes(), QStringLiteral("[Профиль]\r\nnm=Склад ✓\r\n").toUtf8());
}

TEST_F(IniFileTest, ReadsValuesTheWindowsWay)
{
    writeBytes("; comment\n[s]\n  Key1 =  spaced value  \nq=\"quoted \"\nb1=1\nb0=0\nbt=TRUE\n"
               "bf=false\nb7=7\nbx=abc\nbe=\nhex=0x10\n[S]\nkey1=second section wins nothing\n");
    IniFile ini(path());
    ASSERT_EQ(ini.load(), IniFile::LoadResult::Loaded);
    EXPECT_EQ(ini.sections(), QStringList{QStringLiteral("s")});
    EXPECT_EQ(ini.readString(QStringLiteral("S"), QStringLiteral("key1")), QStringLiteral("spaced value"));
    EXPECT_EQ(ini.readString(QStringLiteral("s"), QStringLiteral("q")), QStringLiteral("quoted "));
    EXPECT_EQ(ini.readString(QStringLiteral("s"), QStringLiteral("none"), QStringLiteral("dflt")),
              QStringLiteral("dflt"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("s"), QStringLiteral("hex"), 0), 16);

    struct Case { const char* key; bool fallback; bool expected; };
    const Case cases[] = {
        {"b1", false, true}, {"b0", true, false}, {"bt", false, true}, {"bf", true, false},
        {"b7", false, true}, {"bx", true, true},  {"bx", false, false}, {"be", true, true},
        {"missing", true, true}, {"missing", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ini.readBool(QStringLiteral("s"), QString::fromLatin1(c.key), c.fallback), c.expected)
            << c.key;
    }
}

TEST_F(IniFileTest, WritingKeepsOrderAndOtherSections)
{
    const QByteArray original = "top=1\r\n[other]\r\n; keep me\r\nX = y \r\n\r\n[mine]\r\na=1\r\nb=2\r\n\r\n"
                                "[tail]\r\nz=9\r\n";
    writeBytes(original);
    IniFile ini(path());
    ASSERT_EQ(ini.load(), IniFile::LoadResult::Loaded);
    ini.writeString(QStringLiteral("MINE"), QStringLiteral("B"), QStringLiteral("two"));
    ini.writeString(QStringLiteral("mine"), QStringLiteral("c"), QStringLiteral("line\nbreak"));
    ini.writeBool(QStringLiteral("new"), QStringLiteral("flag"), true);
    ASSERT_TRUE(ini.save());

    // The key keeps the file's spelling; a line break in a value cannot start a new line; new
    // lines end as the file's lines do.
    EXPECT_EQ(QString::fromUtf8(readBytes()),
              QStringLiteral("top=1\r\n[other]\r\n; keep me\r\nX = y \r\n\r\n[mine]\r\na=1\r\nb=two\r\n"
                             "c=line break\r\n\r\n[tail]\r\nz=9\r\n[new]\r\nflag=1\r\n"));
    IniFile again(path());
    ASSERT_EQ(again.load(), IniFile::LoadResult::Loaded);
    EXPECT_EQ(again.sections(), (QStringList{QStringLiteral("other"), QStringLiteral("mine"),
                                             QStringLiteral("tail"), QStringLiteral("new")}));
    EXPECT_EQ(again.readString(QStringLiteral("other"), QStringLiteral("x")), QStringLiteral("y"));
}

TEST_F(IniFileTest, SaveReplacesTheFileAtomically)
{
    writeBytes("[a]\nk=old\n");
    // A second name for the old file: an in-place write would change what it shows.
    ASSERT_EQ(::link(QFile::encodeName(path()).constData(),
                     QFile::encodeName(path(QStringLiteral("old.ini"))).constData()), 0);
    IniFile ini(path());
    ASSERT_EQ(ini.load(), IniFile::LoadResult::Loaded);
    ini.writeString(QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("new"));
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readBytes(), QByteArray("[a]\nk=new\n"));
    EXPECT_EQ(readBytes(QStringLiteral("old.ini")), QByteArray("[a]\nk=old\n"));

    IniFile nowhere(dir.filePath(QStringLiteral("missing/dir/x.ini")));
    EXPECT_EQ(nowhere.load(), IniFile::LoadResult::Missing);
    nowhere.writeString(QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_FALSE(nowhere.save());
    EXPECT_FALSE(nowhere.errorString().isEmpty());
}

TEST_F(IniFileTest, RefusesOversizedFile)
{
    writeBytes(QByteArray(IniFile::kMaxFileSize + 1, 'x'));
    IniFile ini(path());
    EXPECT_EQ(ini.load(), IniFile::LoadResult::Failed);
    EXPECT_TRUE(ini.sections().isEmpty());
}

TEST_F(IniFileTest, ReadsAFileOfTheLargestSizeToItsLastLine)
{
    const QByteArray head("[s]\n;");
    const QByteArray tail("\nlast=end\n");
    writeBytes(head + QByteArray(IniFile::kMaxFileSize - head.size() - tail.size(), 'x') + tail);
    IniFile ini(path());
    ASSERT_EQ(ini.load(), IniFile::LoadResult::Loaded);
    EXPECT_EQ(ini.readString(QStringLiteral("s"), QStringLiteral("last")), QStringLiteral("end"));
}

TEST_F(IniFileTest, LineEndsSurviveReadAndWrite)
{
    struct Case
    {
        const char* what;
        QByteArray file;
        QByteArray afterWrite; // after writing k=new in section [a]
    };
    const Case cases[] = {
        {"CR LF", "[a]\r\nk=old\r\nx=1\r\n", "[a]\r\nk=new\r\nx=1\r\n"},
        {"LF", "[a]\nk=old\nx=1\n", "[a]\nk=new\nx=1\n"},
        {"lone CR", "[a]\rk=old\rx=1\r", "[a]\rk=new\rx=1\r"},
        {"CR CR LF untouched", "[a]\r\nk=old\r\n[b]\r\ny=2\r\r\n;c\r\r\n", "[a]\r\nk=new\r\n[b]\r\ny=2\r\r\n;c\r\r\n"},
        {"mixed", "[a]\nk=old\r\n[b]\ry=2\r\n", "[a]\nk=new\r\n[b]\ry=2\r\n"},
        {"no end on the last line", "[a]\r\nk=old", "[a]\r\nk=new"},
        {"new key after an unended last line", "[a]\r\nx=1", "[a]\r\nx=1\r\nk=new\r\n"},
        {"new section in an LF file", "[b]\ny=2\n", "[b]\ny=2\n[a]\nk=new\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(c.file);
        IniFile ini(path());
        ASSERT_EQ(ini.load(), IniFile::LoadResult::Loaded);
        ASSERT_TRUE(ini.save());
        EXPECT_EQ(readBytes(), c.file) << "a save without changes must not change the file";
        ASSERT_EQ(ini.load(), IniFile::LoadResult::Loaded);
        EXPECT_EQ(ini.readString(QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("none")),
                  c.file.contains("k=old") ? QStringLiteral("old") : QStringLiteral("none"));
        ini.writeString(QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("new"));
        ASSERT_TRUE(ini.save());
        EXPECT_EQ(readBytes(), c.afterWrite);
    }
}
