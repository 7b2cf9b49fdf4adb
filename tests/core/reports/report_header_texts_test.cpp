// The report's title texts as report.ini keeps them.
#include "core/reports/ReportHeaderTexts.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ReportHeaderTexts, FromTheFileWithDefaultsForMissingKeys)
{
    const QStringList defaults{QStringLiteral("Документ 1"), QStringLiteral("Объект 1"),
                               QStringLiteral("Организация 1"), QStringLiteral("Исполнитель 1")};
    const struct
    {
        const char* name;
        QByteArray content; // null: no file at all
        QStringList texts;
        QString symbol;
    } cases[] = {
        {"no file", QByteArray(), QStringList(4), QStringLiteral("P")},
        {"empty file", QByteArray(""), defaults, QStringLiteral("P")},
        {"one key, cp1251",
         QStringEncoder("windows-1251").encode(QStringLiteral("[заголовки]\nимя=Акт\n")),
         {QStringLiteral("Акт"), defaults[1], defaults[2], defaults[3]}, QStringLiteral("P")},
        {"all keys, UTF-8, other case",
         QStringLiteral("[ЗАГОЛОВКИ]\nимя=А\nобъект=Б; В\nорганизация=\nисполнитель=\"Г\"\nсимвол_давления=Q\n").toUtf8(),
         {QStringLiteral("А"), QStringLiteral("Б; В"), QString(), QStringLiteral("Г")}, QStringLiteral("Q")},
        {"keys in another section", QStringLiteral("[границы]\nимя=X\n").toUtf8(), defaults, QStringLiteral("P")},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.ini"));
        if (!c.content.isNull()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        }
        EXPECT_EQ(readReportHeaderTexts(path), c.texts) << c.name;
        EXPECT_EQ(readPressureSymbol(path), c.symbol) << c.name;
    }
}

} // namespace
