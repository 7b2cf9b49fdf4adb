#include "gui/views/NumberKeyFilter.h"

#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Case
{
    const char* text;
    int caret;
    char key;
    bool taken;
};

} // namespace

TEST(NumberKeyFilter, KeysTakenAndDropped)
{
    const Case cases[] = {
        {"", 0, '5', true},      {"12", 2, 'a', false}, {"12", 2, ' ', false}, {"12", 2, '\b', true},
        {"", 0, '-', true},      {"1", 1, '-', false},  // a minus after a digit
        {"5", 0, '-', true},     {"-5", 0, '1', false}, // nothing in front of a leading minus
        {"-5", 0, '-', false},   {"-5", 1, '3', true},  {"1,5", 3, ',', false}, // a second comma
        {"15", 1, ',', true},    {"15", 2, '.', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " | " + c.key);
        EXPECT_EQ(NumberKeyFilter::accepts(QString::fromLatin1(c.text), c.caret, QLatin1Char(c.key), QLatin1Char(',')),
                  c.taken);
    }
}

TEST(NumberKeyFilter, TypingIntoAnEdit)
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QWidget window;
    auto* edit = new QLineEdit(&window);
    NumberKeyFilter::install(edit);
    QTest::keyClicks(edit, QStringLiteral("1-2,5,x3"));
    EXPECT_EQ(edit->text(), QStringLiteral("12,53"));
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, QStringLiteral("-"));
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, QStringLiteral("9-"));
    EXPECT_EQ(edit->text(), QStringLiteral("-12,53"));
    // Editing keys without text still work.
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("-12,5"));

    // Where the locale reads numbers with a point, the point is the separator.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("2,5.5.1"));
    EXPECT_EQ(edit->text(), QStringLiteral("25.51"));
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}
