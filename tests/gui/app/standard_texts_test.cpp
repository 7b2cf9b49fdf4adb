// Qt's own message boxes as the program shows them: the destructive question answers No to Enter
// and Escape, and the standard buttons and file dialogs speak the chosen language.
#include "gui/app/QtMessageBoxes.h"
#include "gui/app/QtTranslations.h"
#include "tests/support/QStringPrinter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

TEST(StandardTexts, TheConfirmationAnswersNoToEnterAndEscape)
{
    struct Case
    {
        const char* what;
        Qt::Key key;
        bool expected;
    } const cases[] = {
        {"Enter", Qt::Key_Return, false},
        {"keypad Enter", Qt::Key_Enter, false},
        {"Escape", Qt::Key_Escape, false},
        {"Y mnemonic still answers Yes", Qt::Key_Y, true},
    };
    for (const Case& c : cases) {
        QWidget parent;
        QtMessageBoxes boxes(&parent);
        bool sawDefaultNo = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            sawDefaultNo = static_cast<QAbstractButton*>(box->defaultButton()) == box->button(QMessageBox::No);
            if (c.key == Qt::Key_Y) {
                box->button(QMessageBox::Yes)->click();
                return;
            }
            QTest::keyClick(box, c.key);
        });
        EXPECT_EQ(boxes.confirm(QStringLiteral("Все накопленные данные будут удалены. Хотите продолжить?")),
                  c.expected)
            << c.what;
        EXPECT_TRUE(sawDefaultNo) << c.what;
    }
}

TEST(StandardTexts, QtsOwnTextsFollowTheLanguage)
{
    struct Case
    {
        const char* context;
        const char* source;
        const char16_t* russian;
    } const cases[] = {
        {"QPlatformTheme", "&Yes", u"&Да"},
        {"QPlatformTheme", "&No", u"&Нет"},
        {"QFileDialog", "Look in:", u"Перейти к:"},
        {"QFileDialog", "File &name:", u"&Имя файла:"},
    };
    ASSERT_TRUE(qttranslations::use(QLocale::Russian)) << "Qt's Russian translation is not installed";
    for (const Case& c : cases)
        EXPECT_EQ(QCoreApplication::translate(c.context, c.source), QString::fromUtf16(c.russian)) << c.source;
    ASSERT_TRUE(qttranslations::use(QLocale::English));
    for (const Case& c : cases)
        EXPECT_EQ(QCoreApplication::translate(c.context, c.source), QLatin1String(c.source)) << c.source;
}
