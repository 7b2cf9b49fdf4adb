// What the value cells accept as the user types: the name only what the logger can store, a
// limit never left empty.
#include "core/config/CellFormat.h"
#include "sim/RawCodes.h"
#include "tests/gui/config/CellEditing.h"
#include "tests/gui/config/SettingsFixture.h"
#include "tests/support/KeyboardEditing.h"

#include <QLineEdit>
#include <QTimeEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

std::shared_ptr<VirtualLogger> alarmLoggerWithHighLimit()
{
    VirtualLoggerSetup s;
    s.typeCode = 1;
    s.idFlags = 0x08;
    s.extFlags = 0x01;
    s.period = 60;
    auto logger = SettingsFixture::makeLogger(s);
    logger->config().setLimitCodes(7024, sim::rawcodes::sixteenthLimitCode(30), 0, 10);
    return logger;
}

} // namespace

TEST(CellInput, NameTakesOnlyCharactersTheLoggerCanStore)
{
    struct Case
    {
        const char* what;
        const char16_t* typed;
        const char16_t* kept;
    } const cases[] = {
        {"Latin and Cyrillic", u"Камера 2 (Box)", u"Камера 2 (Box)"},
        {"code page symbols", u"№5 «Склад» €", u"№5 «Склад» €"},
        {"Chinese refused", u"Склад仓库", u"Склад"},
        {"Greek refused", u"Αβγ", u""},
        {"emoji refused", u"A😀B", u"AB"},
    };
    for (const Case& c : cases) {
        SettingsFixture f(alarmLoggerWithHighLimit());
        ASSERT_TRUE(f.connect());
        CellEditing edit(*f.page);
        ASSERT_TRUE(edit.type<QLineEdit>("nm", [&](QLineEdit& e) {
            e.clear();
            // One character at a time, as typing inserts them.
            const QString typed = QString::fromUtf16(c.typed);
            for (qsizetype i = 0; i < typed.size(); ++i) {
                const qsizetype n = typed[i].isHighSurrogate() ? 2 : 1;
                e.insert(typed.mid(i, n));
                i += n - 1;
            }
        })) << c.what;
        EXPECT_EQ(f.text("nm"), QString::fromUtf16(c.kept)) << c.what;
    }
}

TEST(CellInput, AnEmptiedLimitCellGetsItsValueBack)
{
    for (const char* key : {"thi"}) {
        SettingsFixture f(alarmLoggerWithHighLimit());
        ASSERT_TRUE(f.connect());
        ASSERT_EQ(f.text(key), "30");
        CellEditing edit(*f.page);
        // Enter on the empty editor closes it with the shown value.
        ASSERT_TRUE(edit.type<QLineEdit>(key, [](QLineEdit& e) { e.clear(); }));
        EXPECT_EQ(f.text(key), "30");
        EXPECT_EQ(f.page->pTable().indexWidget(f.page->pTable().currentIndex()), nullptr) << "editor still open";

        // Save with the emptied editor still open keeps the value too, and writes it.
        auto* open = qobject_cast<QLineEdit*>(edit.open(key));
        ASSERT_NE(open, nullptr);
        open->clear();
        f.messages.answers = {true};
        f.clickButton("save");
        EXPECT_EQ(f.text(key), "30");
        EXPECT_EQ(f.messages.texts().back(), "Сохранено") << f.messages.texts().join('|').toStdString();
        // Read back from the logger.
        ASSERT_TRUE(f.connect());
        EXPECT_EQ(f.text(key), "30");
    }
}

// A user opens the cell from the keyboard and types the time as digits; the editor takes them
// section by section.
TEST(CellInput, DigitsTypedIntoATimeCellOpenedWithF2)
{
    SettingsFixture f(alarmLoggerWithHighLimit());
    ASSERT_TRUE(f.connect());
    f.form.show();
    f.form.activateWindow();
    QWidget* editor = openWithF2(f.page->pTable(), f.page->rows().row(QStringLiteral("pr")), SettingsGrid::kValueColumn);
    ASSERT_NE(qobject_cast<QTimeEdit*>(editor), nullptr);
    typeAndCommit(editor, QStringLiteral("001530"));
    EXPECT_EQ(f.text("pr"), "00:15:30");
}
