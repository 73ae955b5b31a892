#include "TorvelCore/Liveness/ArchiveUndoStack.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

const TimePoint at = timePointFromSecondsSince1970(1'738'000'000);

class ArchiveUndoStackTest : public ::testing::Test {
protected:
    SessionSnapshot& archived(const std::string& id, TimePoint when = at) {
        SessionSnapshot& session = sessions.insert_or_assign(id, SessionSnapshot(std::nullopt, TorvelClock([] { return at; }))).first->second;
        session.archived = true;
        session.archivedAt = when;
        return session;
    }

    ArchiveUndoStack::Sessions sessions;
    ArchiveUndoStack stack;
};

TEST_F(ArchiveUndoStackTest, takesAnOfferOnlyWhileTheArchiveItNamesStands) {
    archived("kept");
    archived("asking").status = AgentActivity::needsInput;
    archived("restored").archived = false;
    archived("rearchived", addingSeconds(at, 60));
    struct Case {
        const char* name;
        ArchiveUndoOffer offer;
        bool taken;
    };
    const Case cases[] = {
        {"standing archive", {"kept", at}, true},
        {"no such card", {"gone", at}, false},
        {"the card asks again", {"asking", at}, false},
        {"the card was restored", {"restored", at}, false},
        {"archived again since", {"rearchived", at}, false},
    };
    for (const Case& c : cases) {
        ArchiveUndoStack fresh;
        EXPECT_EQ(fresh.offer(c.offer, sessions), c.taken) << c.name;
        EXPECT_EQ(fresh.entries().size(), c.taken ? 1u : 0u) << c.name;
    }
}

TEST_F(ArchiveUndoStackTest, keepsTheNewestFiveAndRefusesARepeatOfTheNewest) {
    for (int i = 0; i < 7; ++i) archived("card-" + std::to_string(i));
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(stack.offer(ArchiveUndoOffer{"card-" + std::to_string(i), at}, sessions));
    EXPECT_FALSE(stack.offer(ArchiveUndoOffer{"card-6", at}, sessions)) << "already the newest candidate";
    ASSERT_EQ(stack.entries().size(), ArchiveUndoStack::capacity);
    EXPECT_EQ(stack.entries().front(), ArchiveUndoReceipt(ArchiveUndoOffer{"card-2", at}));
    EXPECT_EQ(stack.candidate(), ArchiveUndoReceipt(ArchiveUndoOffer{"card-6", at}));
}

TEST_F(ArchiveUndoStackTest, aBatchNeedsOneStandingCardAndOwesItsAnnouncementUnlessToldNow) {
    archived("a");
    const ArchiveUndoBatch gone{ArchiveUndoBatch::Gesture{}, {{"x", at}, {"y", at}}};
    EXPECT_FALSE(stack.offer(gone, true, sessions));

    const ArchiveUndoBatch tidy{ArchiveUndoBatch::FirstTidy{24}, {{"a", at}, {"x", at}}};
    EXPECT_TRUE(stack.offer(tidy, false, sessions));
    EXPECT_EQ(stack.owedAnnouncement(), ArchiveUndoReceipt(tidy));
    EXPECT_FALSE(stack.offer(tidy, false, sessions)) << "the same batch is already offered";

    const ArchiveUndoBatch gesture{ArchiveUndoBatch::Gesture{}, {{"a", at}}};
    EXPECT_TRUE(stack.offer(gesture, true, sessions));
    EXPECT_EQ(stack.owedAnnouncement(), ArchiveUndoReceipt(tidy)) << "an announced batch owes nothing";

    stack.clear();
    EXPECT_TRUE(stack.entries().empty());
    EXPECT_FALSE(stack.owedAnnouncement());
}

} // namespace
} // namespace torvel
