// A write of the adjustment block that fails at any of its chunks or at the read-back, from each
// page that writes it: a lost answer is made good by sending the chunk again; a chunk that never
// gets through leaves the window showing what the logger holds and saying so, or marking the
// block unknown, and no data file is saved with an unknown block.
#include "gui/calibration/FactoryMessages.h"
#include "tests/gui/calibration/CalibrationRig.h"

#include <QTableView>
#include <gtest/gtest.h>
#include <functional>

namespace {

constexpr std::uint8_t kReadAdjustment = 23;
constexpr std::uint8_t kWriteAdjustment = 24;
constexpr std::size_t kChunk = 56;

struct Messages
{
    QString unchanged;
    QString partial;
    QString unknown;
};

struct WriteAction
{
    const char* name;
    std::uint8_t typeCode;
    std::function<void(CalibrationRig&)> run; // edits on the page and writes
    std::function<Messages(const Dictionary&)> messages;
};

// 2Pt: coefficients typed in the user grid's manual mode; K: the factory grid's Save; PT: the
// output parameters' Save (two chunks).
const WriteAction kActions[] = {
    {"2Pt user Save", 3,
     [](CalibrationRig& rig) {
         rig.user().useradjTableComboChange(UserAdjustmentPage::Manual);
         const char* typed[] = {"0,5", "1,1", "-0,25", "0,9"};
         for (int row = 1; row <= 4; ++row)
             rig.setUserCell(row, 1, QString::fromLatin1(typed[row - 1]));
         rig.user().useradjTableButtonClick(1, 5);
     },
     [](const Dictionary& d) { return Messages{d.adj_write_failed, d.adj_write_partial, d.adj_write_unknown}; }},
    {"K factory Save", 4,
     [](CalibrationRig& rig) {
         rig.setFactoryCell(1, 1, QStringLiteral("0,5"));
         rig.setFactoryCell(2, 1, QStringLiteral("0,1"));
         rig.setFactoryCell(4, 1, QStringLiteral("1,01"));
         rig.factory().adjustTableButtonClick(1, 7);
     },
     [](const Dictionary&) {
         return Messages{factorymessages::writeFailed(), factorymessages::writePartial(),
                         factorymessages::writeUnknown()};
     }},
    {"PT output Save", 6,
     [](CalibrationRig& rig) {
         rig.output().showCurrentValues();
         rig.w<QLineEdit>("measvalue")->setText(QStringLiteral("Уровень"));
         rig.w<QLineEdit>("umin")->setText(QStringLiteral("5"));
         rig.w<QLineEdit>("umax")->setText(QStringLiteral("150"));
         rig.w<QPushButton>("SaveChanges")->click();
     },
     [](const Dictionary& d) { return Messages{d.adj_write_failed, d.adj_write_partial, d.adj_write_unknown}; }},
};

// Where the action's requests fall, counted from its start, and the block before and after.
struct Plan
{
    std::vector<std::uint64_t> chunks; // the write's requests
    std::uint64_t readBack = 0;        // the first read after the write
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> after;
};

Plan planOf(const WriteAction& action)
{
    CalibrationRig rig(action.typeCode);
    Plan plan;
    plan.before = rig.logger->adjustment().bytes();
    rig.watchRequests();
    action.run(rig);
    const auto& log = rig.logger->requests();
    for (std::uint64_t i = 0; i < log.size(); ++i) {
        if (log[i][1] == kWriteAdjustment)
            plan.chunks.push_back(i);
        else if (log[i][1] == kReadAdjustment && !plan.chunks.empty() && plan.readBack == 0)
            plan.readBack = i;
    }
    plan.after = rig.logger->adjustment().bytes();
    return plan;
}

// The old block with the new one's first `chunks` chunks.
std::vector<std::uint8_t> partlyWritten(const Plan& plan, std::size_t chunks)
{
    std::vector<std::uint8_t> block = plan.before;
    const std::size_t end = std::min(block.size(), chunks * kChunk);
    std::copy(plan.after.begin(), plan.after.begin() + static_cast<std::ptrdiff_t>(end), block.begin());
    return block;
}

std::vector<std::uint8_t> heldImage(CalibrationRig& rig)
{
    const std::span<std::uint8_t> image = rig.controller.device().adjustmentImage();
    return {image.begin(), image.end()};
}

QStringList errorsShown(const CalibrationRig& rig)
{
    QStringList out;
    for (const auto& shown : rig.messages.shown)
        if (shown.kind == ScriptedMessages::Kind::Error)
            out << shown.text;
    return out;
}

} // namespace

TEST(AdjustmentWriteFault, AFailedChunkShowsWhatTheLoggerHolds)
{
    for (const WriteAction& action : kActions) {
        const Plan plan = planOf(action);
        ASSERT_FALSE(plan.chunks.empty()) << action.name;
        ASSERT_NE(plan.before, plan.after) << action.name;
        for (std::size_t k = 0; k < plan.chunks.size(); ++k) {
            // IoError: the chunk never arrives. Silent: it arrives and is written, its answer is lost.
            // One such request is sent again; a chunk that fails every attempt ends the write.
            for (const Fault fault : {Fault::IoError, Fault::Silent})
            for (const std::uint64_t failing : {std::uint64_t{1}, std::uint64_t{Dorvat::kChunkAttempts}}) {
                SCOPED_TRACE(testing::Message() << action.name << ", chunk " << k + 1 << ", "
                                                << (fault == Fault::IoError ? "not sent" : "not answered")
                                                << " " << failing << " times");
                CalibrationRig rig(action.typeCode);
                const Messages texts = action.messages(rig.window.dictionary());
                rig.logger->scheduleFault(fault, plan.chunks[k], failing);
                action.run(rig);

                const bool givenUp = failing == Dorvat::kChunkAttempts;
                const std::size_t arrived = !givenUp ? plan.chunks.size() : fault == Fault::Silent ? k + 1 : k;
                const std::vector<std::uint8_t> expected = partlyWritten(plan, arrived);
                EXPECT_EQ(rig.logger->adjustment().bytes(), expected);
                EXPECT_EQ(heldImage(rig), expected) << "the window holds what the logger holds";
                EXPECT_FALSE(rig.controller.device().adjustmentUnknown);
                const QStringList errors = errorsShown(rig);
                if (expected == plan.after) {
                    EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral(" | ")).toStdString();
                } else {
                    ASSERT_EQ(errors.size(), 1);
                    EXPECT_EQ(errors[0], expected == plan.before ? texts.unchanged : texts.partial);
                }
            }
        }
    }
}

TEST(AdjustmentWriteFault, AFailedReadBackMarksTheBlockUnknownUntilItIsRead)
{
    for (const WriteAction& action : kActions) {
        SCOPED_TRACE(action.name);
        const Plan plan = planOf(action);
        {
            // A wrong answer to the read-back is asked once more: the write is known.
            CalibrationRig rig(action.typeCode);
            rig.logger->scheduleFault(Fault::WrongLengths, plan.readBack, 1);
            action.run(rig);
            EXPECT_EQ(heldImage(rig), plan.after);
            EXPECT_TRUE(errorsShown(rig).isEmpty());
        }

        CalibrationRig rig(action.typeCode);
        rig.logger->addSession(1705000000, 5);
        rig.controller.downloadSessions();
        ASSERT_EQ(rig.controller.sessions().size(), 1u);
        const Dictionary& d = rig.window.dictionary();
        rig.logger->scheduleFault(Fault::Silent, plan.readBack, 1000);
        action.run(rig);

        // The write went through, but nothing could confirm it.
        EXPECT_EQ(rig.logger->adjustment().bytes(), plan.after);
        EXPECT_EQ(heldImage(rig), plan.before);
        EXPECT_TRUE(rig.controller.device().adjustmentUnknown);
        EXPECT_EQ(errorsShown(rig), QStringList{action.messages(d).unknown});
        EXPECT_EQ(rig.w<QLabel>("labcheckadj")->text(), d.adj_unknown);
        EXPECT_EQ(rig.w<QLabel>("labfactcheck")->text(), d.adj_unknown);
        // Nothing converts with it: the data table is empty and says why, and so does a download.
        EXPECT_EQ(rig.w<QTableView>("dataTable")->model()->rowCount(), 0);
        EXPECT_EQ(rig.status(), d.adj_must_reread);
        rig.controller.downloadSessions();
        EXPECT_EQ(rig.status(), d.adj_must_reread);
        rig.output().showCurrentValues();
        EXPECT_TRUE(rig.w<QLabel>("lbUnknown")->isVisibleTo(&rig.pUserForm));
        EXPECT_EQ(rig.w<QLabel>("lbUnknown")->text(), d.adj_unknown);

        rig.messages.shown.clear();
        rig.controller.saveDataFile();
        EXPECT_EQ(errorsShown(rig), QStringList{d.error_adjustment_unknown});
        EXPECT_TRUE(rig.dialogs.saveRequests.isEmpty()) << "refused before a file is asked for";

        // Read again once the logger answers: the block is known, the labels follow it.
        rig.logger->clearFaults();
        rig.pages->rereadLogger();
        EXPECT_FALSE(rig.controller.device().adjustmentUnknown);
        EXPECT_EQ(heldImage(rig), plan.after);
        EXPECT_NE(rig.w<QLabel>("labfactcheck")->text(), d.adj_unknown);
        EXPECT_GT(rig.w<QTableView>("dataTable")->model()->rowCount(), 0) << "converted again";
        rig.output().showCurrentValues();
        EXPECT_FALSE(rig.w<QLabel>("lbUnknown")->isVisibleTo(&rig.pUserForm));
    }
}
