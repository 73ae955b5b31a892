#include "Torvel/Card/SessionCardPresentation.h"
#include "Torvel/L10n/L10n.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

TextLookup in(std::string language) {
    return [language](std::string_view key) { return L10n::text(key, language); };
}

CardApproval bash(std::string command) {
    CardApproval approval;
    approval.queueIndex = 1;
    approval.queueLength = 3;
    approval.promptId = "p2";
    approval.toolName = "Bash";
    approval.toolInput = JSON{{"command", std::move(command)}};
    return approval;
}

TEST(SessionCardPresentation, wordsTheApprovalRowAndSaysWhatACutCommandLeavesOut) {
    const struct {
        const char* label;
        CardApproval approval;
        std::string language;
        std::string queueLabel;
        std::optional<std::string> summary;
        std::optional<std::string> hidden;
    } cases[] = {
        {"one line", bash("ls -la"), "en", "Approval 2/3: Bash", "ls -la", std::nullopt},
        {"a tail of one line", bash("ls\nrm -rf ~"), "en", "Approval 2/3: Bash", "ls", "+1 more line"},
        {"a tail of two lines", bash("cd /tmp\n\nrm -rf ~\necho ok"), "en", "Approval 2/3: Bash", "cd /tmp",
         "+2 more lines"},
        {"in German", bash("ls\nrm -rf ~\nexit"), "de", L10n::format(L10n::text("approval_queue_label", "de"), {"2", "3", "Bash"}),
         "ls", L10n::format(L10n::text("approval_hidden_lines_many", "de"), {"2"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto row = SessionCardPresentation::approvalRow(c.approval, in(c.language));
        EXPECT_EQ(row.queueLabel, c.queueLabel);
        ASSERT_TRUE(row.summary);
        EXPECT_EQ(row.summary->kind, ApprovalInlineSummary::Kind::command);
        EXPECT_EQ(row.summary->text, c.summary);
        EXPECT_EQ(row.hiddenLines, c.hidden);
        EXPECT_EQ(row.queueLabelSpoken, row.queueLabel);
    }

    CardApproval described = bash("ls\nrm -rf ~");
    described.toolDescription = "List the files";
    described.foldedChild = true;
    const auto row = SessionCardPresentation::approvalRow(described, in("en"));
    EXPECT_EQ(row.summary->kind, ApprovalInlineSummary::Kind::description);
    EXPECT_EQ(row.summary->text, "List the files");
    EXPECT_FALSE(row.hiddenLines);
    EXPECT_EQ(row.queueLabelSpoken, "Sub-task, Approval 2/3: Bash");

    described.toolDescription = "ls\nrm -rf ~";
    const auto echoed = SessionCardPresentation::approvalRow(described, in("en"));
    EXPECT_EQ(echoed.summary->text, "ls") << "a description that repeats the command is cut the same way";
    EXPECT_EQ(echoed.hiddenLines, "+1 more line");
}

TEST(SessionCardPresentation, showsTheDoneTickOnlyForADoneAlreadyKnown) {
    using Circle = PresentedCircle;
    const struct {
        Circle circle;
        bool isJustDone;
        std::optional<DoneTickPhase> phase;
    } cases[] = {
        {Circle::none, false, std::nullopt},      {Circle::ring, true, std::nullopt},
        {Circle::waiting, false, std::nullopt},   {Circle::tick, false, DoneTickPhase::done},
        {Circle::tick, true, DoneTickPhase::justDone}, {Circle::seal, false, DoneTickPhase::done},
        {Circle::seal, true, DoneTickPhase::justDone},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SessionCardPresentation::doneTick(c.circle, c.isJustDone), c.phase)
            << static_cast<int>(c.circle) << " just done " << c.isJustDone;
    }
}

TEST(SessionCardPresentation, theTickFollowsThePointerUntilItIsDoneAndSaysWhatAClickDoes) {
    using Circle = PresentedCircle;
    using Phase = DoneTickPhase;
    const struct {
        Circle circle;
        bool isJustDone, cardHovered, pointerInSeat, previewHover;
        Phase phase;
    } cases[] = {
        {Circle::ring, false, false, false, false, Phase::rest},
        {Circle::ring, false, true, false, false, Phase::cardHover},
        {Circle::ring, false, true, true, false, Phase::pointer},
        {Circle::ring, false, false, true, false, Phase::pointer},
        {Circle::none, false, false, false, true, Phase::cardHover},
        {Circle::waiting, false, false, false, false, Phase::rest},
        {Circle::tick, false, true, true, false, Phase::done},
        {Circle::seal, true, false, true, true, Phase::justDone},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SessionCardPresentation::tickPhase(c.circle, c.isJustDone, c.cardHovered, c.pointerInSeat, c.previewHover),
                  c.phase)
            << static_cast<int>(c.circle) << " hovered " << c.cardHovered << " in seat " << c.pointerInSeat;
    }

    const TextLookup english = in("en");
    EXPECT_EQ(SessionCardPresentation::tickLabel(Circle::waiting, english), "Available when the session rests");
    EXPECT_EQ(SessionCardPresentation::tickLabel(Circle::tick, english), "Marked done \u2014 click to undo");
    EXPECT_EQ(SessionCardPresentation::tickLabel(Circle::seal, english), "Marked done \u2014 click to undo");
    EXPECT_EQ(SessionCardPresentation::tickLabel(Circle::ring, english), "mark as done");
    EXPECT_EQ(SessionCardPresentation::tickLabel(Circle::none, english), "mark as done");
}

} // namespace
} // namespace torvel
