// Save while the link is lost part-way through the configuration block: the window says the block
// is incomplete and sends nothing after it; the next identification finds the broken checksum and
// offers to write the settings again, which mends the block.
#include "core/device/Checksum.h"
#include "tests/gui/config/CellEditing.h"
#include "tests/gui/config/SettingsFixture.h"

#include <QLineEdit>
#include <QTimeEdit>
#include <gtest/gtest.h>

namespace {

VirtualLoggerSetup plainT()
{
    VirtualLoggerSetup s;
    s.typeCode = 1;
    s.startType = 1;
    return s;
}

// Name and period typed, then Save answered with Yes.
void editAndSave(SettingsFixture& f)
{
    CellEditing edit(*f.page);
    ASSERT_TRUE(edit.type<QLineEdit>("nm", [](QLineEdit& e) { e.setText(QStringLiteral("Новое")); }));
    ASSERT_TRUE(edit.type<QTimeEdit>("pr", [](QTimeEdit& e) { e.setTime(QTime(0, 0, 20)); }));
    f.messages.answers = {true};
    f.clickButton("save");
}

// Requests from the Save click to the second chunk of the configuration block.
std::uint64_t secondConfigChunk()
{
    SettingsFixture f(SettingsFixture::makeLogger(plainT()));
    EXPECT_TRUE(f.connect());
    f.logger->clearRequests();
    editAndSave(f);
    const auto& log = f.logger->requests();
    for (std::uint64_t i = 0; i < log.size(); ++i)
        if (log[i][1] == Dorvat::CmdWriteConfigChunk && log[i][3] == Dorvat::kMaxChunk)
            return i;
    ADD_FAILURE() << "no second configuration chunk";
    return 0;
}

} // namespace

TEST(DamagedConfiguration, ALinkLostPartWayIsToldAndTheNextIdentificationOffersToWriteAgain)
{
    const std::uint64_t at = secondConfigChunk();
    SettingsFixture f(SettingsFixture::makeLogger(plainT()));
    ASSERT_TRUE(f.connect());
    const Dictionary& d = f.form.dictionary();
    f.logger->clearRequests();
    f.logger->scheduleFault(Fault::Unplug, at, 1);
    editAndSave(f);

    EXPECT_EQ(f.messages.shown.back().kind, ScriptedMessages::Kind::Error);
    EXPECT_EQ(f.messages.shown.back().text, d.config_incomplete);
    EXPECT_FALSE(f.logger->config().checksumValid()) << "new first chunk, old rest";
    for (const auto& request : f.logger->requests()) {
        EXPECT_NE(request[1], Dorvat::CmdSetClock);
        EXPECT_NE(request[1], Dorvat::CmdRestart);
    }

    // Plugged in again: found damaged, said so; No leaves it as it is.
    f.logger->plug();
    ASSERT_TRUE(f.connect());
    EXPECT_TRUE(f.dorvat.configSealBroken);
    f.messages.shown.clear();
    f.messages.answers = {false};
    f.page->offerRewrite();
    ASSERT_EQ(f.messages.texts(), QStringList{d.config_damaged + QLatin1Char('\n') + d.config_rewrite_question});
    EXPECT_FALSE(f.logger->config().checksumValid());

    // Yes, and Yes to the usual question: the settings shown are written whole.
    f.messages.shown.clear();
    f.messages.answers = {true, true};
    f.page->offerRewrite();
    EXPECT_EQ(f.messages.shown.back().text, d.saved);
    EXPECT_TRUE(f.logger->config().checksumValid());
    EXPECT_EQ(f.logger->config().period(), 20u);
    EXPECT_EQ(f.logger->config().name(), QByteArray("\xcd\xee\xe2\xee\xe5"));
    ASSERT_TRUE(f.connect());
    EXPECT_FALSE(f.dorvat.configSealBroken);
    f.messages.shown.clear();
    f.page->offerRewrite();
    EXPECT_TRUE(f.messages.shown.isEmpty()) << "a sound block is not offered";
}
