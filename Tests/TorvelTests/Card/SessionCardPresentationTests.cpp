/*
 * Checks the functions that turn a session card's state into words and phases: the approval row
 * with its summary and tool details, and the phase and label of the done tick. The tests build
 * their input by hand, call SessionCardPresentation and compare the returned value, so they need
 * neither a store nor a drawn view. Two helpers feed them: one gives a text lookup for a language,
 * the other a Bash approval that waits in a queue.
 */
#include "Torvel/Card/SessionCardPresentation.h"
#include "Torvel/L10n/L10n.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

// The lambda keeps its own copy of the language, because the returned lookup is called after this
// function's parameter is gone.
TextLookup in(std::string language) {
    return [language](std::string_view key) { return L10n::text(key, language); };
}

// queueIndex counts from zero while the label counts from one, so index 1 of length 3 is expected
// to read "Approval 2/3".
CardApproval bash(std::string command) {
    CardApproval approval;
    approval.queueIndex = 1;
    approval.queueLength = 3;
    approval.promptId = "p2";
    approval.toolName = "Bash";
    approval.toolInput = JSON{{"command", std::move(command)}};
    return approval;
}

TEST(SessionCardPresentation, wordsTheApprovalRowAndEndsACutSummaryInAnEllipsis) {
    // A summary keeps the command's first line and gets an ellipsis when lines follow: "ls\nrm -rf
    // ~" becomes "ls…", while "ls -la" stays bare. The German case builds its expected label from
    // the same string table, so it checks the language and the order of the arguments, not the
    // German wording.
    const struct {
        const char* label;
        CardApproval approval;
        std::string language;
        std::string queueLabel;
        std::string summary;
    } cases[] = {
        {"one line", bash("ls -la"), "en", "Approval 2/3: Bash", "ls -la"},
        {"a tail of one line", bash("ls\nrm -rf ~"), "en", "Approval 2/3: Bash", "ls\u2026"},
        {"a tail of two lines", bash("cd /tmp\n\nrm -rf ~\necho ok"), "en", "Approval 2/3: Bash", "cd /tmp\u2026"},
        {"in German", bash("ls\nrm -rf ~\nexit"), "de", L10n::format(L10n::text("approval_queue_label", "de"), {"2", "3", "Bash"}),
         "ls\u2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto row = SessionCardPresentation::approvalRow(c.approval, in(c.language));
        EXPECT_EQ(row.queueLabel, c.queueLabel);
        // The summary is dereferenced below, so a missing one has to end the test here.
        ASSERT_TRUE(row.summary);
        EXPECT_EQ(row.summary->kind, ApprovalInlineSummary::Kind::command);
        EXPECT_EQ(row.summary->text, c.summary);
        EXPECT_EQ(row.queueLabelSpoken, row.queueLabel);
    }

    // A description takes the command's place as the summary and changes its kind. A folded child
    // puts "Sub-task, " before the spoken label, which for the cases above equals the shown one.
    CardApproval described = bash("ls\nrm -rf ~");
    described.toolDescription = "List the files";
    described.foldedChild = true;
    const auto row = SessionCardPresentation::approvalRow(described, in("en"));
    EXPECT_EQ(row.summary->kind, ApprovalInlineSummary::Kind::description);
    EXPECT_EQ(row.summary->text, "List the files");
    EXPECT_EQ(row.queueLabelSpoken, "Sub-task, Approval 2/3: Bash");

    // A shell call's description carries its command under it: the summary is the first line.
    described.toolDescription = "List the files\nCommand:\nls\nrm -rf ~";
    const auto echoed = SessionCardPresentation::approvalRow(described, in("en"));
    EXPECT_EQ(echoed.summary->text, "List the files\u2026");
}

TEST(SessionCardPresentation, theDetailsRowHoldsTheWholeInputUpToSixLinesAndCountsOnlyWhatItHides) {
    // The limit is six lines. Six lines a to f are shown whole with 0 hidden, and eight lines a to
    // h show a to f with 8 - 6 = 2 hidden.
    const struct {
        std::string command;
        std::string shown;
        std::size_t hidden;
    } cases[] = {
        {"npm test -- upload", "npm test -- upload", 0},
        {"a\nb\nc\nd\ne\nf", "a\nb\nc\nd\ne\nf", 0},
        {"a\nb\nc\nd\ne\nf\ng\nh", "a\nb\nc\nd\ne\nf", 2},
    };
    for (const auto& c : cases) {
        CardApproval approval = bash(c.command);
        // A second key in the tool input gives the details a second line, which has to come after
        // the command whatever the command's length.
        approval.toolInput->emplace("description", "Run it");
        const auto row = SessionCardPresentation::approvalRow(approval, in("en"));
        ASSERT_EQ(row.details.lines.size(), 2u) << "the command, then its description: " << c.command;
        EXPECT_EQ(row.details.lines[0].kind, ToolDetailLine::Kind::command);
        EXPECT_EQ(row.details.lines[0].text, c.shown);
        EXPECT_EQ(row.details.lines[0].lineLimit, 6);
        EXPECT_EQ(row.details.lines[0].hiddenLines, c.hidden);
        EXPECT_EQ(row.details.lines[1].text, "Run it");
    }
}

TEST(SessionCardPresentation, showsTheDoneTickOnlyForADoneAlreadyKnown) {
    using Circle = PresentedCircle;
    // The circle decides whether there is a phase at all, and isJustDone then picks between done
    // and justDone. A ring with isJustDone set still gives no phase.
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
    // The rows fix an order of precedence: a done circle beats the pointer, the pointer in the
    // seat beats the card's hover, and hover beats rest. The pointer counts even when cardHovered
    // is false, and previewHover acts as a card hover. In the last row a seal with isJustDone
    // stays justDone although the pointer and the preview are both set.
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

    // The five circles share three labels: tick and seal offer the undo, ring and none offer the
    // mark, and waiting says when the tick becomes available.
    const TextLookup english = in("en");
    EXPECT_EQ(SessionCardPresentation::tickLabel(Circle::waiting, english), "Available when the session rests");
    EXPECT_EQ(SessionCardPresentation::tickLabel(Circle::tick, english), "Marked done \u2014 click to undo");
    EXPECT_EQ(SessionCardPresentation::tickLabel(Circle::seal, english), "Marked done \u2014 click to undo");
    EXPECT_EQ(SessionCardPresentation::tickLabel(Circle::ring, english), "mark as done");
    EXPECT_EQ(SessionCardPresentation::tickLabel(Circle::none, english), "mark as done");
}

} // namespace
} // namespace torvel
