#include "core/text/Dictionary.h"
#include "core/text/TextRegistry.h"

#include <gtest/gtest.h>

#include <QSet>

TEST(TextRegistry, FirstRegisteredPairWinsAndCaseIsIgnored)
{
    QString first = QStringLiteral("first"), second = QStringLiteral("second"), other = QStringLiteral("other");
    TextRegistry registry;
    registry.add(QStringLiteral("alpha"), &first);
    registry.add(QStringLiteral("Beta"), &other);
    registry.add(QStringLiteral("ALPHA"), &second);

    struct Case
    {
        const char* key;
        QString* expected;
    } const cases[] = {
        {"alpha", &first}, {"ALPHA", &first}, {"aLpHa", &first}, {"beta", &other}, {"gamma", nullptr}, {"", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(registry.find(QString::fromLatin1(c.key)), c.expected) << c.key;

    // Both lookups land on the first pair; the later duplicate is unreachable.
    EXPECT_TRUE(registry.translate(u"ALPHA", QStringLiteral("one")));
    EXPECT_TRUE(registry.translate(u"alpha", QStringLiteral("two")));
    EXPECT_FALSE(registry.translate(u"gamma", QStringLiteral("three")));
    EXPECT_EQ(first, QStringLiteral("two"));
    EXPECT_EQ(second, QStringLiteral("second"));
    EXPECT_EQ(other, QStringLiteral("other"));
}

TEST(Dictionary, EntriesStartWithTheirRussianDefaultsAndAreRegisteredByKey)
{
    Dictionary dict;
    struct Case
    {
        const char* key;
        QString Dictionary::*member;
        const char16_t* russian;
    } const cases[] = {
        {"DeviceName", &Dictionary::DeviceName, u"Имя устройства"},
        {"Save", &Dictionary::Save, u"Cохранить"}, // the first letter is Latin, as shipped
        {"OfChannel", &Dictionary::OfChannel, u" канала "},
        {"not_connected", &Dictionary::not_connected, u"Не подключено"},
        {"alldata_del", &Dictionary::alldata_del, u"Все накопленные данные будут удалены. Хотите продолжить?"},
        {"_TH", &Dictionary::_th, u"ТР"},
        {"_TC", &Dictionary::_tc, u"ТХ"},
        {"left_y_axis", &Dictionary::left_y_axis, u"Ось Y, слева"},
        {"right_y_axis", &Dictionary::right_y_axis, u"Ось Y, справа"},
        {"p_units", &Dictionary::p_units, u"мм.рт.ст."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dict.*c.member, QString::fromUtf16(c.russian)) << c.key;
        EXPECT_EQ(dict.registry().find(QString::fromLatin1(c.key)), &(dict.*c.member)) << c.key;
    }
}

TEST(Dictionary, RegistryKeepsTheFixedOrderWithUniqueKeys)
{
    Dictionary dict;
    const auto& pairs = dict.registry().pairs();
    ASSERT_EQ(pairs.size(), 371); // every entry but the start-delay error and the system's own file error
    EXPECT_EQ(pairs.first().key, QStringLiteral("DeviceName"));
    EXPECT_EQ(pairs[41].key, QStringLiteral("StartDelay"));
    EXPECT_EQ(pairs[42].key, QStringLiteral("WrongT")); // the unkeyed entry sits between these two
    EXPECT_EQ(pairs.last().key, QStringLiteral("report_program_alone"));

    QSet<QString> keys;
    for (const TextRegistry::Pair& pair : pairs) {
        EXPECT_FALSE(keys.contains(pair.key.toLower())) << "duplicate key " << qPrintable(pair.key);
        keys.insert(pair.key.toLower());
        EXPECT_FALSE(pair.text->isEmpty()) << qPrintable(pair.key);
        EXPECT_NE(pair.text, &dict.startDelayError);
    }
    EXPECT_EQ(keys.size(), pairs.size());
}

TEST(Dictionary, TranslationReachesTheEntryByKeyInAnyCaseAndRebuildRestoresDefaults)
{
    Dictionary dict;
    EXPECT_TRUE(dict.translate(u"NOT_CONNECTED", QStringLiteral("Not connected")));
    EXPECT_TRUE(dict.translate(u"left_y_axis", QStringLiteral("Y axis, left")));
    EXPECT_FALSE(dict.translate(u"no_such_key", QStringLiteral("x")));
    EXPECT_EQ(dict.not_connected, QStringLiteral("Not connected"));
    EXPECT_EQ(dict.left_y_axis, QStringLiteral("Y axis, left"));
    EXPECT_EQ(dict.right_y_axis, QStringLiteral("Ось Y, справа"));
    EXPECT_EQ(dict.reconnection, QStringLiteral("Переподключение"));

    dict.buildDictionary();
    EXPECT_EQ(dict.not_connected, QStringLiteral("Не подключено"));
    EXPECT_EQ(dict.registry().size(), 371);
}
